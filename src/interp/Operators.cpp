// The unary, arithmetic, bitwise and logical operators.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/BinaryOperands.h"
#include "values/BooleanValue.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"

#include <cstdint>

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using values::ScriptValue;
using values::truncateToInt32;

int32_t toSigned(uint32_t bits)
{
    if (bits <= 0x7FFFFFFFu)
        return static_cast<int32_t>(bits);
    return static_cast<int32_t>(bits - 0x80000000u) + INT32_MIN;
}

// A string on either side of + concatenates: the other side's text follows or
// precedes it. Null when memory runs out.
ScriptValue* concatenate(ScriptValue* left, ScriptValue* right)
{
    if (left->isString()) {
        auto* leftString = static_cast<values::StringValue*>(left);
        if (right->isString())
            return values::StringValue::concatenate(leftString, static_cast<values::StringValue*>(right));
        return values::StringValue::concatenate(leftString, right->toText());
    }
    return values::StringValue::concatenate(left->toText(), static_cast<values::StringValue*>(right));
}

// A shift of left by count (0 to 31) bits.
ScriptValue* shifted(int kind, int32_t left, uint32_t count)
{
    switch (kind) {
    case frontend::ShiftLeft:
        return makeNumber(toSigned(static_cast<uint32_t>(left) << count));
    case frontend::ShiftRight:
        // Sign-filling, written without shifting a negative number.
        return makeNumber(left < 0 ? ~(~left >> count) : left >> count);
    case frontend::UnsignedShiftRight:
        // The logical shift of the 32-bit value by the low 5 bits of the count:
        // the result is never negative (-1 >>> 0 is 4294967295).
        return makeNumber(static_cast<double>(static_cast<uint32_t>(left) >> count));
    default:
        return nullptr;
    }
}

// Both operands are in: L + R by the rules of the operator.
int computeArithmetic(Evaluator& evaluator, int kind, ScriptValue* left, ScriptValue* right)
{
    if (!left || !right)
        return evaluator.failHere();
    ScriptValue* result = arithmeticResult(kind, left, right);
    return result ? ascendIntoReturn(evaluator, result) : evaluator.failHere();
}

} // namespace

// The number the operator makes of a and b. Division by zero and a remainder by
// an integer zero give NaN, never an infinity or a fault.
ScriptValue* numberArithmetic(int kind, double a, double b)
{
    switch (kind) {
    case frontend::Plus:
        return makeNumber(a + b);
    case frontend::Subtract:
    case frontend::Negate:
        return makeNumber(a - b);
    case frontend::Multiply:
        return makeNumber(a * b);
    case frontend::Divide:
        return b == 0.0 ? values::NumberValue::makeNaN() : makeNumber(a / b);
    case frontend::Modulo: {
        const int32_t left = truncateToInt32(a);
        const int32_t right = truncateToInt32(b);
        if (right == 0)
            return values::NumberValue::makeNaN();
        // -2147483648 % -1 would overflow the integer division; every
        // remainder by -1 is 0.
        return makeNumber(right == -1 ? 0.0 : static_cast<double>(left % right));
    }
    default:
        return shifted(kind, truncateToInt32(a), static_cast<uint32_t>(truncateToInt32(b)) & 31u);
    }
}

ScriptValue* valueArithmetic(int kind, ScriptValue* left, ScriptValue* right)
{
    if (kind == frontend::Plus && (left->isString() || right->isString()))
        return concatenate(left, right);
    if (left->holdsNaN())
        return left;
    if (right->holdsNaN())
        return right;
    return numberArithmetic(kind, left->toNumber(), right->toNumber());
}

ScriptValue* bitwiseResult(int kind, ScriptValue* left, ScriptValue* right)
{
    if (left->holdsNaN())
        return left;
    if (right->holdsNaN())
        return right;
    const int32_t a = truncateToInt32(left->toNumber());
    const int32_t b = truncateToInt32(right->toNumber());
    switch (kind) {
    case frontend::BitAnd:
        return makeNumber(a & b);
    case frontend::BitOr:
        return makeNumber(a | b);
    default:
        return makeNumber(a ^ b);
    }
}

ScriptValue* unaryResult(int kind, ScriptValue* operand)
{
    switch (kind) {
    case frontend::Not:
        return sharedTruth(!operand->toBoolean());
    case frontend::BitNot:
        return operand->holdsNaN() ? operand : makeNumber(~truncateToInt32(operand->toNumber()));
    default:
        return operand->typeName();
    }
}

// unary -> "!" expr | "~" expr | "-" expr | "typeof" expr | "void" expr
// The operand is evaluated in the frame's own mode. Unary minus is 0 - operand
// under the arithmetic rules; typeof answers a shared type-name string; void
// evaluates its operand and has no value.
int evaluateUnary(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    const int kind = node->kind();
    if (evaluator.isFresh()) {
        const SyntaxNode* operand = node->firstChildNode();
        if (!operand)
            return evaluator.failHere();
        if (kind == frontend::Negate)
            frame.pushOperand(engine().theZero);
        return evaluator.descend(operand);
    }
    if (kind == frontend::Negate)
        return computeArithmetic(evaluator, kind, frame.operandA(), frame.operandB());
    if (kind == frontend::Void)
        return evaluator.ascend(nullptr);
    ScriptValue* value = frame.operandA();
    if (!value)
        return evaluator.failHere();
    ScriptValue* result = unaryResult(kind, value);
    return result ? evaluator.ascend(result) : evaluator.failHere();
}

// arithmetic -> expr ("+" | "-" | "*" | "/" | "%" | "<<" | ">>" | ">>>") expr
// Left, then right. A string on either side of + concatenates; otherwise a NaN
// operand is the result (left first), and numbers combine as doubles or, for
// % and the shifts, as 32-bit integers.
int evaluateArithmetic(Evaluator& evaluator)
{
    const int code = descendIntoOperands(evaluator);
    if (code != kOperandsIn)
        return code;
    EvalFrame& frame = evaluator.frame();
    return computeArithmetic(evaluator, evaluator.node()->kind(), frame.operandA(), frame.operandB());
}

// bitwise -> expr ("&" | "|" | "^") expr
// logical -> expr ("&&" | "||") expr
// The logical operators skip the right operand when the left decides, and
// always yield a shared boolean, never an operand.
int evaluateBitwiseOrLogical(Evaluator& evaluator)
{
    const int kind = evaluator.node()->kind();
    const int code = descendIntoOperands(evaluator, [kind](Evaluator& at, ScriptValue* left, int& answer) {
        if (!left) {
            answer = at.failHere();
            return true;
        }
        if (kind == frontend::LogicalAnd && !left->toBoolean()) {
            answer = at.ascend(engine().theFalse);
            return true;
        }
        if (kind == frontend::LogicalOr && left->toBoolean()) {
            answer = at.ascend(engine().theTrue);
            return true;
        }
        return false;
    });
    if (code != kOperandsIn)
        return code;
    EvalFrame& frame = evaluator.frame();
    ScriptValue* leftValue = frame.operandA();
    ScriptValue* rightValue = frame.operandB();
    if (kind == frontend::LogicalAnd || kind == frontend::LogicalOr)
        return evaluator.ascend(sharedTruth(rightValue->toBoolean()));
    ScriptValue* result = bitwiseResult(kind, leftValue, rightValue);
    return result ? evaluator.ascend(result) : evaluator.failHere();
}

} // namespace zeljs::interp
