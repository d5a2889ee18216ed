// The operator-level table: how tightly each node kind binds its operands.
#pragma once

#include "frontend/TokenCode.h"

namespace zeljs::frontend {

// Smaller binds tighter. Leaves are -1 so that every operator takes them as an
// operand; 100 marks kinds that no operator climbs past (statements, containers,
// the grouping paren). BitNot is one of them, so ~a + b complements a + b.
constexpr int kLeafLevel = -1;
constexpr int kAssignmentLevel = 13;
constexpr int kNoOperatorLevel = 100;

constexpr bool isAssignmentOperator(int kind)
{
    switch (kind) {
    case Assign:
    case PlusAssign:
    case MinusAssign:
    case MultiplyAssign:
    case DivideAssign:
    case ModuloAssign:
    case BitAndAssign:
    case BitOrAssign:
    case BitXorAssign:
    case ShiftLeftAssign:
    case ShiftRightAssign:
    case UnsignedShiftRightAssign:
        return true;
    default:
        return false;
    }
}

constexpr int operatorLevel(int kind)
{
    switch (kind) {
    case Identifier:
    case Null:
    case False:
    case True:
    case This:
    case DecimalNumber:
    case OctalNumber:
    case HexNumber:
    case FloatNumber:
    case String:
        return kLeafLevel;
    case Member:
    case Index:
    case Call:
        return 0;
    case PostIncrement:
    case PostDecrement:
    case PreIncrement:
    case PreDecrement:
    case Negate:
    case Not:
    case Typeof:
    case New:
    case Void:
        return 1;
    case Multiply:
    case Divide:
    case Modulo:
        return 2;
    case Plus:
    case Subtract:
        return 3;
    case ShiftLeft:
    case ShiftRight:
    case UnsignedShiftRight:
        return 4;
    case Less:
    case LessEqual:
    case Greater:
    case GreaterEqual:
        return 5;
    case Equal:
    case NotEqual:
        return 6;
    case BitAnd:
        return 7;
    case BitXor:
        return 8;
    case BitOr:
        return 9;
    case LogicalAnd:
        return 10;
    case LogicalOr:
        return 11;
    case Conditional:
        return 12;
    default:
        return isAssignmentOperator(kind) ? kAssignmentLevel : kNoOperatorLevel;
    }
}

// The two-operand operators other than the assignments: levels 2 to 11.
constexpr bool isBinaryOperator(int kind)
{
    const int level = operatorLevel(kind);
    return level >= 2 && level <= 11;
}

static_assert(operatorLevel(BitNot) == kNoOperatorLevel, "BitNot is not an operand-taking operator level");
static_assert(operatorLevel(UnsignedShiftRightAssign) == kAssignmentLevel, "assignments share one level");

} // namespace zeljs::frontend
