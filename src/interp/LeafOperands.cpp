// Fast path: an operator over two names or literals, evaluated with less bookkeeping than the operator subtrees' path.
#include "interp/Evaluator.h"

#include "api/Engine.h"
#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "interp/Handlers.h"
#include "interp/LeafOperands.h"
#include "interp/Scope.h"
#include "values/BooleanValue.h"

namespace zeljs::interp {

namespace {

using frontend::OperatorResult;
using frontend::SyntaxNode;
using values::ScriptValue;

ScriptValue* shared(bool truth) { return truth ? static_cast<ScriptValue*>(engine().theTrue) : engine().theFalse; }

// An operand of evaluateLeafOperandsInPlace, looked up or made as the leaf
// fast path does; false when a literal cannot be made.
inline bool leafOperand(const SyntaxNode* operand, EvalFrame& frame, ExecutionContext& context, ScriptValue*& value)
{
    if (operand->kind() == frontend::Identifier) {
        value = lookupIdentifier(operand, frame, context);
        return true;
    }
    return literalValue(operand, frame, context, value);
}

} // namespace

// The operator's push and its operands' are charged as their frames would
// make them, each operand looked up or made as the leaf fast path does and
// kept as the operator's frame would keep it, and the value made as its
// handler makes it. Wherever the frame machine would do anything else (the
// right operand's push would suspend the run, a literal or the value cannot
// be made) the parent and the operator take their frames, holding what they
// would hold, and the frame machine goes on from there. The global object is
// set once, after the left operand: the later pops would set it to the same
// home object again.
int Evaluator::evaluateLeafOperandsInPlace(const SyntaxNode* parent, const SyntaxNode* node, ScriptValue** handedValue)
{
    const Engine& state = engine();
    if (state.framePoolCount < 3 || m_context.stepBudget() - 2 <= state.workCharge)
        return kNotInPlace;
    const int kind = node->kind();
    const OperatorResult resultKind = frontend::operatorResult(kind);
    const SyntaxNode* left = node->firstChildNode();
    const SyntaxNode* right = left->nextSiblingNode();
    chargePushInPlace(); // the operator's
    ScriptValue* first = nullptr;
    ScriptValue* second = nullptr;
    const SyntaxNode* unmade = left; // a literal that cannot be made
    if (leafOperand(left, *m_frame, m_context, first)) {
        chargePushInPlace();
        m_context.setGlobalObject(m_frame->homeObject());
        values::retainValue(first);
        if (nextPushSuspends()) {
            takeLeafOperatorFrames(parent, node, first, nullptr);
            return pushInherited(right, 0);
        }
        unmade = leafOperand(right, *m_frame, m_context, second) ? nullptr : right;
    }
    if (unmade) {
        // It fails on its own frame, as without this path.
        takeLeafOperatorFrames(parent, node, first, nullptr);
        const int code = pushInherited(unmade, 0);
        return code == kKeepRunning ? failHere() : code;
    }
    chargePushInPlace();
    values::retainValue(second);
    ScriptValue* value;
    if (resultKind == OperatorResult::Comparison)
        value = shared(comparisonHolds(kind, first, second));
    else if (resultKind == OperatorResult::Arithmetic)
        value = arithmeticResult(kind, first, second);
    else
        value = bitwiseResult(kind, first, second);
    if (!value) {
        takeLeafOperatorFrames(parent, node, first, second);
        return failHere();
    }
    // The operator's ascent.
    if (handedValue) {
        values::retainValue(value);
        *handedValue = value;
    } else {
        m_frame->pushOperand(value);
        m_finishedChild = node;
    }
    values::dropRef(first);
    values::dropRef(second);
    return kKeepRunning;
}

void Evaluator::takeLeafOperatorFrames(const SyntaxNode* parent, const SyntaxNode* node, ScriptValue* first,
                                       ScriptValue* second)
{
    if (parent)
        linkUntakenFrame(takeFrame(), m_frame, parent);
    linkUntakenFrame(takeFrame(), m_frame, node);
    m_frame->setOperandA(first);
    m_frame->setOperandB(second);
    values::dropRef(first);
    values::dropRef(second);
}

} // namespace zeljs::interp
