// The equality and order comparisons.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/BinaryOperands.h"
#include "values/BooleanValue.h"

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

} // namespace

bool valueComparisonHolds(int kind, ScriptValue* left, ScriptValue* right)
{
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
        return orderHolds(mirrored(kind), right->compare(left));
    return orderHolds(kind, left->compare(right));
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
    return evaluator.ascend(sharedTruth(truth));
}

} // namespace zeljs::interp
