// The equality and order comparisons.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/BinaryOperands.h"
#include "values/BooleanValue.h"
#include "values/NumberValue.h"

namespace zeljs::interp {

namespace {

using values::ScriptValue;

// The comparison that holds with its operands exchanged.
int mirrored(int kind)
{
    switch (kind) {
    case frontend::Less:
        return frontend::Greater;
    case frontend::Greater:
        return frontend::Less;
    case frontend::LessEqual:
        return frontend::GreaterEqual;
    case frontend::GreaterEqual:
        return frontend::LessEqual;
    default:
        return kind;
    }
}

bool holds(int kind, int order)
{
    switch (kind) {
    case frontend::Equal:
        return order == 0;
    case frontend::NotEqual:
        return order != 0;
    case frontend::Less:
        return order < 0;
    case frontend::LessEqual:
        return order <= 0;
    case frontend::Greater:
        return order > 0;
    default:
        return order >= 0;
    }
}

} // namespace

bool comparisonHolds(int kind, ScriptValue* left, ScriptValue* right)
{
    // The common case first: two numbers, ordered as NumberValue::compare
    // orders them (unordered counts as greater) without virtual calls.
    if (left->isNumberValue() && right->isNumberValue()) {
        const auto* a = static_cast<values::NumberValue*>(left);
        const auto* b = static_cast<values::NumberValue*>(right);
        if (a->nanFlag() || b->nanFlag())
            return kind == frontend::NotEqual;
        const double x = a->number();
        const double y = b->number();
        return holds(kind, x < y ? -1 : x == y ? 0 : 1);
    }
    if (left->holdsNaN() || right->holdsNaN())
        return kind == frontend::NotEqual;
    if (left->isObject() && right->isObject()) {
        if (kind == frontend::Equal)
            return left == right;
        if (kind == frontend::NotEqual)
            return left != right;
        return false;
    }
    // A number never sits on the right of compare when the other side is not a
    // number, so that its own numeric comparison decides ("10" < 9 is false).
    if (!left->isNumber() && right->isNumber())
        return holds(mirrored(kind), right->compare(left));
    return holds(kind, left->compare(right));
}

// comparison -> expr ("==" | "!=" | "<" | "<=" | ">" | ">=") expr
// NaN on either side makes every comparison false except !=; two objects are
// equal only when they are the same object and have no order; otherwise the
// left operand's compare decides, with a number moved to the left.
int evaluateComparison(Evaluator& evaluator)
{
    const int code = descendIntoOperands(evaluator);
    if (code != kOperandsIn)
        return code;
    EvalFrame& frame = evaluator.frame();
    const bool truth = comparisonHolds(evaluator.node()->kind(), frame.operandA(), frame.operandB());
    return evaluator.ascend(truth ? static_cast<ScriptValue*>(engine().theTrue) : engine().theFalse);
}

} // namespace zeljs::interp
