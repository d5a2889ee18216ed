// The operator-level table: how tightly each node kind binds its operands, and how many it takes.
#pragma once

#include "frontend/TokenCode.h"

namespace zeljs::frontend {

// Smaller binds tighter. Leaves are -1 so that every operator takes them as an
// operand; 100 marks kinds that no operator climbs past (statements, containers,
// the grouping paren). BitNot is one of them, so ~a + b complements a + b.
constexpr int kLeafLevel = -1;
constexpr int kAssignmentLevel = 13;
constexpr int kNoOperatorLevel = 100;

// The result column of TokenCodeList.h: the shared function that computes an
// operator's value from its operands, Logical for && and ||, or None.
enum class OperatorResult : int8_t { None, Arithmetic, Bitwise, Logical, Comparison, Unary };

namespace detail {

// The level, operands and result columns, indexed by code: the parser and the
// evaluator's fast paths ask for them on every node.
// Four bytes, so that a row is found with a shift.
struct alignas(4) OperatorTraits {
    int8_t level;
    int8_t operands;
    OperatorResult result;
};

constexpr int kLargestCode = kCodes[sizeof kCodes / sizeof kCodes[0] - 1];

struct OperatorTraitTable {
    OperatorTraits byCode[kLargestCode + 1];
};

constexpr OperatorTraitTable makeOperatorTraits()
{
    OperatorTraitTable table{};
    for (OperatorTraits& traits : table.byCode)
        traits = {kNoOperatorLevel, 0, OperatorResult::None};
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) \
    table.byCode[code] = {level, operands, OperatorResult::result};
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    return table;
}

inline constexpr OperatorTraitTable kOperatorTraits = makeOperatorTraits();

constexpr OperatorTraits operatorTraits(int kind)
{
    if (kind < 0 || kind > kLargestCode)
        return {kNoOperatorLevel, 0, OperatorResult::None};
    return kOperatorTraits.byCode[kind];
}

} // namespace detail

constexpr int operatorLevel(int kind) { return detail::operatorTraits(kind).level; }

// The children a complete operand of this kind has (0 for a leaf and for a
// kind that is no operand).
constexpr int operandCount(int kind) { return detail::operatorTraits(kind).operands; }

constexpr OperatorResult operatorResult(int kind) { return detail::operatorTraits(kind).result; }

constexpr bool isAssignmentOperator(int kind) { return operatorLevel(kind) == kAssignmentLevel; }

// The two-operand operators other than the assignments: levels 2 to 11.
constexpr bool isBinaryOperator(int kind)
{
    const int level = operatorLevel(kind);
    return level >= 2 && level <= 11;
}

// The names and the literals.
constexpr bool isLeaf(int kind) { return operatorLevel(kind) == kLeafLevel; }

namespace detail {

// Operators and leaves agree with their operand counts: every binary
// operator and assignment takes two operands, a leaf none; every literal is a
// leaf.
constexpr bool levelsMatchOperands()
{
    for (const int16_t kind : kCodes) {
        const bool twoOperands = isBinaryOperator(kind) || isAssignmentOperator(kind);
        if (twoOperands && operandCount(kind) != 2)
            return false;
        if (isLeaf(kind) && operandCount(kind) != 0)
            return false;
        switch (kind) {
#include "frontend/LiteralCases.h"
            if (!isLeaf(kind))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::levelsMatchOperands(), "operand counts or literal rows disagree with the levels");
static_assert(operatorLevel(BitNot) == kNoOperatorLevel, "BitNot is not an operand-taking operator level");
static_assert(operatorLevel(UnsignedShiftRightAssign) == kAssignmentLevel, "assignments share one level");
static_assert(isAssignmentOperator(Assign) && isAssignmentOperator(PlusAssign) && !isAssignmentOperator(PreIncrement),
              "the twelve assignments, not the increments, have the assignment level");

} // namespace zeljs::frontend
