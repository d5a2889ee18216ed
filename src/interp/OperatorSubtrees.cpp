// Fast path: an operator over names, literals and other such operators, evaluated in one step without frames.
#include "interp/Evaluator.h"

#include "api/Engine.h"
#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Handlers.h"
#include "interp/MemberInPlace.h"
#include "interp/Scope.h"
#include "values/BooleanValue.h"
#include "values/NumberValue.h"

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using values::ScriptValue;

using frontend::OperatorResult;

// The one-operand operators the path takes: Negate, Not, BitNot and Typeof.
bool isUnaryOperator(int kind) { return frontend::operandCount(kind) == 1; }

bool isLogicalOperator(int kind) { return frontend::operatorResult(kind) == OperatorResult::Logical; }

// Whether a call's callee is a member, the only callees evaluateNativeCallInPlace takes.
bool isMemberCall(const SyntaxNode* call)
{
    const SyntaxNode* callee = call->firstChildNode();
    return callee && callee->kind() == frontend::Member;
}

// One operator under way: what its frame would hold. The operands are counted.
struct PendingOperator {
    const SyntaxNode* node;
    int stage; // 0 fresh, 1 the left operand is next to complete, 2 the last operand is
    ScriptValue* operandA;
    ScriptValue* operandB;

    // As EvalFrame::pushOperand.
    void pushOperand(ScriptValue* value)
    {
        if (!operandA) {
            values::retainValue(value);
            operandA = value;
        } else if (!operandB) {
            values::retainValue(value);
            operandB = value;
        } else {
            values::discardIfUnowned(value);
        }
    }
    void release()
    {
        values::dropRef(operandA);
        values::dropRef(operandB);
    }
};

// The operator's value once its operands are in; null when memory runs out.
ScriptValue* pendingResult(const PendingOperator& pending)
{
    const int kind = pending.node->kind();
    switch (frontend::operatorResult(kind)) {
    case OperatorResult::Comparison:
        return sharedTruth(comparisonHolds(kind, pending.operandA, pending.operandB));
    case OperatorResult::Logical:
        return sharedTruth(pending.operandB->toBoolean());
    case OperatorResult::Bitwise:
        return bitwiseResult(kind, pending.operandA, pending.operandB);
    case OperatorResult::Arithmetic:
        return arithmeticResult(kind, pending.operandA, pending.operandB);
    default:
        return unaryResult(kind, pending.operandA);
    }
}

} // namespace

bool addSpareFrames(int32_t count)
{
    Engine& state = engine();
    if (!state.framePoolOpen)
        return false;
    while (state.framePoolCount < count) {
        EvalFrame* frame = new (std::nothrow) EvalFrame;
        if (!frame)
            return false;
        returnFrame(frame);
    }
    return true;
}

namespace {

// The frames of the operators under way, for a call evaluated in place among
// them: a copy of their count and parent, so that the operators' own steps
// keep theirs to themselves, and the steps that give them frames.
template <typename Materialize>
class OperatorFrames final : public PendingFrames {
public:
    OperatorFrames(Materialize& materialize, const SyntaxNode* parent, PendingOperator* pending, int count)
        : m_materialize(materialize), m_parent(parent), m_pending(pending), m_count(count)
    {
    }
    int take() override
    {
        m_materialize(m_parent, m_pending, m_count);
        return kKeepRunning;
    }

private:
    Materialize& m_materialize;
    const SyntaxNode* m_parent;
    PendingOperator* m_pending;
    int m_count;
};

} // namespace

// Fast path: the operators of the subtree are evaluated in the order their
// handlers would evaluate them, each name and literal as the leaf fast path
// does, and every push their frames would make is charged to the budget as it
// would be made. Whenever the frame machine would do anything but go on (the
// next push would use up the budget, a child that is not a name, a literal or
// such an operator, nesting deeper than the pending list, a missing child, a
// value that cannot be made), the operators under way get the frames they
// would have had, holding the operands collected so far, and the frame
// machine goes on from there: the run is suspended, fails or continues
// exactly as it would without this path, and nothing is done twice.
//
// With a parent (a node whose push the budget covers along with root's but
// that has no frame), that node takes its frame below the operators' whenever
// they take theirs. Without handedValue the parent is a plain assignment to a
// name or a return whose value root is: its push is charged first, and once
// root's value is in an assignment stores the value as its handler would
// (taking its frame, holding the value, and failing there when the store is
// refused) and ascends with what was stored, and a return jumps with the
// value as its handler would. With handedValue it is an argument list whose push was
// already charged: root's value is handed to the caller in handedValue
// (counted) instead of to the current frame, and handedValue stays null when
// the frame machine went on.
int Evaluator::evaluateOperatorsInPlace(const SyntaxNode* root, const SyntaxNode* parent, ScriptValue** handedValue)
{
    if (!reserveSpareFrames(kMaxPendingOperators + 2))
        return kNotInPlace;
    PendingOperator pending[kMaxPendingOperators];
    int count = 0;

    // The parent and the operators under way take their frames, bottom first.
    auto materializeFrom = [this](const SyntaxNode*& under, PendingOperator* operators, int& underWay) {
        if (under) {
            EvalFrame* frame = takeFrame();
            if (frame) { // cannot fail: the pool holds enough frames
                frame->beginInherited(*m_frame, under, 0);
                frame->insertAfter(m_frame);
                m_frame = frame;
            }
            under = nullptr;
        }
        for (int at = 0; at < underWay; ++at) {
            EvalFrame* frame = takeFrame();
            if (!frame)
                break; // cannot happen: the pool holds enough frames
            frame->beginInherited(*m_frame, operators[at].node, 0);
            frame->setOperandA(operators[at].operandA);
            frame->setOperandB(operators[at].operandB);
            operators[at].release();
            frame->insertAfter(m_frame);
            m_frame = frame;
        }
        underWay = 0;
        m_finishedChild = nullptr;
    };
    auto materialize = [&]() { materializeFrom(parent, pending, count); };
    // An operator's frame push, and its handler's fresh step: a missing
    // operand fails with the operator on top.
    auto open = [&](const SyntaxNode* node) {
        m_context.setStepBudget(m_context.stepBudget() - 1);
        PendingOperator& opened = pending[count++];
        opened = {node, 0, nullptr, nullptr};
        if (!node->firstChildNode()) {
            materialize();
            return fail(node);
        }
        if (node->kind() == frontend::Negate)
            opened.pushOperand(engine().theZero);
        return kKeepRunning;
    };

    if (parent && !handedValue)
        m_context.setStepBudget(m_context.stepBudget() - 1); // the assignment's or the return's push
    int code = open(root);
    if (code != kKeepRunning)
        return code;
    for (;;) {
        PendingOperator& top = pending[count - 1];
        const int kind = top.node->kind();
        const SyntaxNode* child = nullptr;
        ScriptValue* result = nullptr;
        if (top.stage == 0) {
            child = top.node->firstChildNode();
            top.stage = isUnaryOperator(kind) ? 2 : 1;
        } else if (top.stage == 1) {
            // The left operand is in: the right one is missing, or decides
            // nothing, or is needed.
            const SyntaxNode* right = top.node->firstChildNode()->nextSiblingNode();
            if (!right) {
                materialize();
                return fail(top.node);
            }
            const bool truth = isLogicalOperator(kind) && top.operandA->toBoolean();
            if (kind == frontend::LogicalAnd && !truth)
                result = sharedTruth(false);
            else if (kind == frontend::LogicalOr && truth)
                result = sharedTruth(true);
            else
                child = right;
            top.stage = 2;
        } else {
            result = pendingResult(top);
            if (!result) {
                materialize();
                return fail(top.node);
            }
        }

        if (result) {
            // The operator's frame ascends with its result.
            PendingOperator done = top;
            --count;
            m_context.setGlobalObject(m_frame->homeObject());
            if (count == 0 && handedValue) {
                values::retainValue(result);
                *handedValue = result;
                done.release();
                return kKeepRunning;
            }
            if (count == 0 && parent) {
                HeldValue value(result);
                done.release();
                if (parent->kind() == frontend::Return)
                    return unwindReturn(*this, parent, value.get(), nullptr);
                const SyntaxNode* store = parent;
                ScriptValue* stored =
                    assignIdentifier(store->firstChildNode(), value.get(), frontend::Assign, *m_frame, m_context);
                if (!stored) {
                    materialize();
                    m_frame->setOperandC(value.get());
                    return failHere();
                }
                m_frame->pushOperand(stored);
                m_finishedChild = store;
                return kKeepRunning;
            }
            if (count == 0) {
                m_frame->pushOperand(result);
                done.release();
                m_finishedChild = root;
                return kKeepRunning;
            }
            pending[count - 1].pushOperand(result);
            done.release();
            continue;
        }

        const bool leaf = isValueLeaf(child);
        // A member of a name or of `this` whose two pushes the budget covers
        // (any other member takes its frame below).
        if (!leaf && (child->kind() == frontend::Member || child->kind() == frontend::Index) &&
            m_context.stepBudget() - 2 > engine().workCharge && isMemberInPlace(child)) {
            m_context.setStepBudget(m_context.stepBudget() - 1); // the member's push
            MemberRead read;
            lookUpMemberBase(read, child, *m_frame, m_context);
            m_context.setStepBudget(m_context.stepBudget() - 1); // the base's push
            m_context.setGlobalObject(m_frame->homeObject());
            readObjectMember(read, child, *m_frame, m_context);
            if (!read.value) {
                materialize();
                return resumeMemberAfterBase(*this, child, read.base);
            }
            top.pushOperand(read.value);
            continue;
        }
        // A call of a method whose pushes the budget covers.
        if (!leaf && child->kind() == frontend::Call && isMemberCall(child) && !nextPushSuspends()) {
            // Once it takes their frames, the operators' steps end here.
            OperatorFrames<decltype(materializeFrom)> frames(materializeFrom, parent, pending, count);
            ScriptValue* value = nullptr;
            code = evaluateNativeCallInPlace(*this, child, frames, value);
            if (code != kNotInPlace) {
                if (code != kKeepRunning || !value)
                    return code;
                top.pushOperand(value);
                values::dropRef(value);
                continue;
            }
        }
        // The child's push would use up the budget, or its work needs a frame:
        // the frame machine goes on from here.
        if (nextPushSuspends() ||
            (!leaf && !(isOperatorInPlace(child->kind()) && count < kMaxPendingOperators))) {
            materialize();
            return pushInherited(child, 0);
        }
        if (!leaf) {
            code = open(child);
            if (code != kKeepRunning)
                return code;
            continue;
        }
        ScriptValue* value = nullptr;
        if (child->kind() == frontend::Identifier) {
            value = lookupIdentifier(child, *m_frame, m_context);
        } else if (!literalValue(child, *m_frame, m_context, value)) {
            // The literal takes its frame and fails there, as without this path.
            materialize();
            code = pushInherited(child, 0);
            return code == kKeepRunning ? failHere() : code;
        }
        m_context.setStepBudget(m_context.stepBudget() - 1);
        m_context.setGlobalObject(m_frame->homeObject());
        top.pushOperand(value);
    }
}

} // namespace zeljs::interp
