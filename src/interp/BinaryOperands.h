// The steps every two-operand operator's handler takes before its own: the left operand, then the right.
#pragma once

#include "frontend/SyntaxNode.h"
#include "interp/EvalFrame.h"
#include "interp/Evaluator.h"

namespace zeljs::interp {

// What descendIntoOperands answers once both operands are in the frame, as
// values (operandA the left, operandB the right). Every other answer is
// kKeepRunning or a result code, which are never negative.
constexpr int kOperandsIn = -2;

// The decision of an operator that never decides on its left operand alone.
struct RightOperandNeeded {
    bool operator()(Evaluator&, values::ScriptValue*, int&) const { return false; }
};

// binary -> expr op expr
// Fresh, the operator descends into its left operand; once that is in, into
// its right one, unless decideOnLeft answers true for the left operand's value
// (which may be null), having set code to the handler's answer: && and ||
// decide there. A missing operand, or one without a value once both are in,
// is a run-time error on the operator. Answers kOperandsIn once both values
// are in, else what the handler answers now. Inline, as the handlers run it on
// every step.
template <typename DecideOnLeft = RightOperandNeeded>
[[nodiscard]] inline int descendIntoOperands(Evaluator& evaluator, DecideOnLeft decideOnLeft = {})
{
    const frontend::SyntaxNode* left = evaluator.node()->firstChildNode();
    if (evaluator.isFresh()) {
        if (!left)
            return evaluator.failHere();
        return evaluator.descend(left);
    }
    if (evaluator.finishedChild() != left) {
        EvalFrame& frame = evaluator.frame();
        if (!frame.operandA() || !frame.operandB())
            return evaluator.failHere();
        return kOperandsIn;
    }
    const frontend::SyntaxNode* right = left->nextSiblingNode();
    if (!right)
        return evaluator.failHere();
    int code = kKeepRunning;
    if (decideOnLeft(evaluator, evaluator.frame().operandA(), code))
        return code;
    return evaluator.descend(right);
}

} // namespace zeljs::interp
