// The evaluator: JS_Evaluate's main loop, and the four ways a node handler ends.
#pragma once

#include "api/Engine.h"
#include "interp/EvalFrame.h"
#include "interp/ExecutionContext.h"
#include "values/ScriptValue.h"
#include "zeljs32.h"

#include <cstdint>

namespace zeljs::frontend {
class SyntaxNode;
}

namespace zeljs::interp {

// The number of frames one JS_Evaluate call may push before the run is suspended.
constexpr int32_t kStepBudget = 8000;

// Whether the evaluator takes its fast paths (work done without the frames the
// plain frame machine would push, with the same budget charged, the same
// results and the same suspension points). A build with ZELJS_PLAIN_EVALUATOR
// is the plain frame machine only; otherwise the differential test can switch
// them off at run time.
inline bool fastPathsEnabled()
{
#ifdef ZELJS_PLAIN_EVALUATOR
    return false;
#else
    return engine().fastPathsEnabled;
#endif
}

// What a handler step answers when the loop goes on; every other answer is a
// result code that ends the JS_Evaluate call.
constexpr int kKeepRunning = 0;
// What a fast path answers when the node takes its frame after all; every
// result code is positive.
constexpr int kNotInPlace = -1;

// Runs the context as JS_Evaluate does: refuses with 1234 while the context is
// already running or a modal host call is active, and otherwise runs it until
// it ends (7777, 9000, 1789), is suspended (1234) or fails (1001). The text of
// the final value goes to *resultText (null for no value, null and undefined);
// it stays valid until the context's next run or its deletion, except that the
// text of a number (or a function, or a date) is one of the engine's shared
// conversion buffers, overwritten by the next such conversion anywhere.
// resultText may be null. Records the context as
// the one being run for the duration of the call and restores the previous one.
[[nodiscard]] int evaluate(ExecutionContext* context, const char** resultText);

// One JS_Evaluate call's walk over a context's frames. The top frame's node
// kind selects a handler; each handler ends in exactly one of descend, ascend,
// reenter or a result code (fail, endRun, suspension), and answers what that
// operation answered. Nothing recurses: nesting grows only the frame list.
class Evaluator {
public:
    explicit Evaluator(ExecutionContext& context) : m_context(context) {}

    // Runs from the top frame, entered fresh, until a result code comes up.
    [[nodiscard]] int run();

    ExecutionContext& context() const { return m_context; }
    EvalFrame& frame() const { return *m_frame; }
    const frontend::SyntaxNode* node() const { return m_frame->node(); }
    // Null when the handler starts its node; otherwise the child (or, for the
    // sequences a jump lands in, the node) whose frame just completed.
    const frontend::SyntaxNode* finishedChild() const { return m_finishedChild; }
    bool isFresh() const { return m_finishedChild == nullptr; }

    // The inherited fields a child of the current frame normally gets.
    FrameFields inheritedFields() const;

    // Pushes a frame for node with the current frame's inherited fields (and
    // wantReference as given, or the current frame's own). A null node ascends
    // with no value. Suspends the run (1234) when the step budget is used up,
    // with the new frame on top, not yet started.
    // Inline: every handler descends, most of them at every step.
    [[nodiscard]] int descend(const frontend::SyntaxNode* node)
    {
        return descendInherited(node, m_frame->wantReference());
    }
    [[nodiscard]] int descend(const frontend::SyntaxNode* node, int32_t wantReference)
    {
        return descendInherited(node, wantReference);
    }
    [[nodiscard]] int descendWith(const frontend::SyntaxNode* node, const FrameFields& fields);
    // descendWith for the body of a call's function: the current frame's
    // fields with callee as the callee, in value mode. The current frame has
    // no with object (the body's frame would have none either).
    [[nodiscard]] int descendIntoBody(const frontend::SyntaxNode* body, objects::FunctionObject* callee);

    // Pops the current frame and hands result (counted; null for no value) to
    // the frame below. Popping the bottom frame ends the run with 1789 and no
    // frames left; the result is then lost.
    [[nodiscard]] int ascend(values::ScriptValue* result);

    // Continues with the current frame still on top, as if finishedChild's
    // frame had just completed.
    [[nodiscard]] int reenter(const frontend::SyntaxNode* finishedChild);

    // Reports a run-time error on node through callback 6 and ends the run with 1001.
    [[nodiscard]] int fail(const frontend::SyntaxNode* node);
    [[nodiscard]] int failHere() { return fail(node()); }

    // The bottom frame's sequence is complete: finalValue (may be null) becomes
    // the run's final value, and the code says whether it is true, false or
    // anything else. The bottom frame stays.
    [[nodiscard]] int endRun(values::ScriptValue* finalValue);

    // Fast paths outside the evaluator's own: whether the next push may be
    // done in place of its frame (fast paths on, and the push does not
    // suspend the run). Such a push is charged with chargePushInPlace, does
    // the child's work, and ends with ascendInPlace.
    bool nextPushInPlace() const { return m_fastPaths && !nextPushSuspends(); }
    // Whether the fast paths are on for this run.
    bool fastPaths() const { return m_fastPaths; }
    // Whether the handler of node, whose step answered code, may take its
    // next step at once instead of going back to the run loop: the fast paths
    // are on, the run goes on, and a frame of node is still on top (its child
    // was done in place), so that the loop's dispatch would run that handler
    // next. The step must read everything it needs from the evaluator.
    bool stepsAgain(int code, const frontend::SyntaxNode* node) const
    {
        return code == kKeepRunning && m_fastPaths && m_frame->node() == node;
    }
    void chargePushInPlace() { m_context.setStepBudget(m_context.stepBudget() - 1); }
    // What the ascent of child's frame with result (counted; null for no
    // value) would leave: the current frame's home object the global object,
    // result its operand and child its finished child.
    [[nodiscard]] int ascendInPlace(const frontend::SyntaxNode* child, values::ScriptValue* result);
    // Gives a node whose push was charged in place its frame after all, in
    // value mode with the inherited fields, without charging or checking the
    // budget again; it becomes the current frame, not yet started. Fails the
    // current frame when memory runs out.
    [[nodiscard]] int takeChargedFrame(const frontend::SyntaxNode* node);
    // An argument that is an operator over names and literals, evaluated in
    // place under its argument list, whose push was charged but whose frame
    // was not taken: the list takes its frame only if the operators need
    // theirs. Answers kKeepRunning with the argument's value in value
    // (counted) when it was evaluated here, kKeepRunning with value null when
    // the frame machine went on, kNotInPlace when nothing was done, or a result code.
    [[nodiscard]] int evaluateArgumentInPlace(const frontend::SyntaxNode* list, const frontend::SyntaxNode* argument,
                                              values::ScriptValue*& value)
    {
        value = nullptr;
        return evaluateOperatorsInPlace(argument, list, &value);
    }

    // Removes the top frame without handing anything down (a jump discarding
    // frames); the frame below becomes current and its home object the
    // context's global object. Precondition: there is a frame below.
    void discardTopFrame();

private:
    // Whether the next push suspends the run: it leaves no more budget than
    // the built-ins' work still owes. A push that would suspend always takes
    // its frame, so a run stops exactly where it would with every node on a
    // frame.
    bool nextPushSuspends() const { return m_context.stepBudget() - 1 <= engine().workCharge; }

    // descend with the inherited fields and wantReference as given.
    [[nodiscard]] int descendInherited(const frontend::SyntaxNode* node, int32_t wantReference)
    {
        if (m_fastPaths && node && !nextPushSuspends())
            return evaluateLeafInPlace(node, wantReference);
        return pushInherited(node, wantReference);
    }
    // descendInherited's frame push, without its fast paths.
    [[nodiscard]] int pushInherited(const frontend::SyntaxNode* node, int32_t wantReference);
    // Links child, filled for its node, on top of the current frame and charges its push.
    [[nodiscard]] int pushFrame(EvalFrame* child);
    // Fast path for descendInherited: a literal or an identifier evaluated in
    // place of its frame, or one of the two fast paths below. Answers as
    // descend: a node that needs its frame after all gets it here.
    [[nodiscard]] int evaluateLeafInPlace(const frontend::SyntaxNode* node, int32_t wantReference);
    // Fast path for descendInherited: an operator over names, literals and
    // such operators in value mode, evaluated without frames
    // (OperatorSubtrees.cpp), alone, as the value of a plain assignment to
    // a name or of a return, or as an argument (evaluateArgumentInPlace). Answers
    // kKeepRunning when it did the node's work, kNotInPlace when the node
    // needs its frame after all, or a result code.
    [[nodiscard]] int evaluateOperatorsInPlace(const frontend::SyntaxNode* node,
                                               const frontend::SyntaxNode* parent = nullptr,
                                               values::ScriptValue** handedValue = nullptr);
    // Fast path for descendInherited: an increment of a name, or a name
    // assigned a name, a literal or a member of a name or of `this`, in value
    // mode; a member target goes to
    // evaluateMemberStoreInPlace. Answers as evaluateOperatorsInPlace.
    [[nodiscard]] int evaluateNameStoreInPlace(const frontend::SyntaxNode* node);
    // An if whose push was charged and whose condition was evaluated in
    // place, but whose frame was not taken: the frame it takes, holding the
    // condition's value as after the condition's ascent, before any frame is
    // pushed above it.
    struct UntakenIf {
        const frontend::SyntaxNode* node;
        values::ScriptValue* condition;
        // A spare frame held out of the pool for the if while a block branch
        // runs in place; null once linked, and for a jump branch.
        EvalFrame* frame = nullptr;
    };
    // Fast path for descendInherited: a break, a continue, or a return of
    // nothing, a name, a literal or such an operator, in value mode
    // (Jumps.cpp). Answers as evaluateOperatorsInPlace. With untakenIf the
    // jump is that if's chosen branch, and the jump is made only where the
    // if's frame would change nothing it does (a return of an operator is
    // left to the if's frame).
    [[nodiscard]] int evaluateJumpInPlace(const frontend::SyntaxNode* node, const UntakenIf* untakenIf = nullptr);
    // Takes untaken's frame (see UntakenIf) as the current frame.
    [[nodiscard]] int takeIfFrame(const UntakenIf& untaken);
    // Links untaken's held frame above below as linkUntakenFrame does,
    // holding the condition's value, and answers it.
    EvalFrame* linkIfFrame(UntakenIf& untaken, EvalFrame* below);
    // Fast path for descendInherited: a var statement (Statements.cpp). Its
    // push is charged and it declares from the current frame, whose scopes
    // are the ones its frame would inherit; an initialising assignment is then
    // descended from here, and when that runs in place its value goes to the
    // current frame as the var's ascent would hand it over. Whatever takes a
    // frame meanwhile (the assignment, a failed declaration) gets the var's
    // frame below it. Answers as evaluateOperatorsInPlace.
    [[nodiscard]] int evaluateVarInPlace(const frontend::SyntaxNode* node);
    // Fast path for descendInherited: a block (Statements.cpp). Its push is
    // charged and its statements are descended from the current frame while
    // they run in place, each value handed to the current frame in the slot
    // the block's ascent would fill (the one before released as the block's
    // next step would release it). Statements are taken this way only while
    // they are expressions or declarations, which hold no jump that could
    // look for the block's frame. At the first statement that takes a frame,
    // or that is anything else, the block gets its frame below. Answers as
    // evaluateOperatorsInPlace. With around, the block is that if's branch:
    // the if's held frame is linked first, below the block's, and around's
    // frame is null afterwards.
    [[nodiscard]] int evaluateBlockInPlace(const frontend::SyntaxNode* node, UntakenIf* around = nullptr);
    // For those two: takes a spare frame, held out of the pool for node so
    // that linking it later cannot fail, and charges node's push. Null when
    // the pool cannot spare one beyond the frame the next push may take.
    EvalFrame* chargeUntakenFrame();
    // Gives node, charged by chargeUntakenFrame while below was current, its
    // frame: filled as pushed on below and linked right above it, under any
    // frames taken since; the current frame when nothing was taken.
    void linkUntakenFrame(EvalFrame* frame, EvalFrame* below, const frontend::SyntaxNode* node);
    // A comparison of two names or literals (n < 2, i < 100), evaluated as
    // the operator fast path evaluates it with less bookkeeping (ControlFlow.cpp):
    // alone, or as the condition of ifNode, which then takes its frame below
    // the comparison's and gets the value in handedValue (counted; null when
    // the frame machine went on). Answers as evaluateOperatorsInPlace.
    [[nodiscard]] int evaluateComparisonInPlace(const frontend::SyntaxNode* ifNode,
                                                const frontend::SyntaxNode* comparison,
                                                values::ScriptValue** handedValue);
    // evaluateComparisonInPlace where the frame machine goes on: ifNode's
    // frame (if any) and the comparison's, holding held (counted, handed
    // over; may be null) as its first operand, then operand's push.
    [[nodiscard]] int takeComparisonFrames(const frontend::SyntaxNode* ifNode, const frontend::SyntaxNode* comparison,
                                           values::ScriptValue* held, const frontend::SyntaxNode* operand);
    // Fast path for descendInherited: an if whose condition is a name or an
    // operator over names and literals, in value mode (ControlFlow.cpp). The
    // if's push and the condition's are charged and the condition evaluated
    // in place; the if takes its frame only when its chosen branch needs one
    // (a branch that is missing, a jump its frame would change nothing for,
    // or a block whose statements run in place, runs without it). Answers as
    // evaluateOperatorsInPlace.
    [[nodiscard]] int evaluateIfInPlace(const frontend::SyntaxNode* node);

    ExecutionContext& m_context;
    bool m_fastPaths = fastPathsEnabled();
    EvalFrame* m_frame = nullptr;
    const frontend::SyntaxNode* m_finishedChild = nullptr;
};

// A count held on a value for the length of a scope: lookups answer borrowed
// values, and host objects may answer fresh ones that nobody else holds, so a
// handler that uses such a value without handing it on holds it here and lets
// it go (releasing a fresh one) when done.
class HeldValue {
public:
    explicit HeldValue(values::ScriptValue* value) : m_value(value) { values::retainValue(value); }
    ~HeldValue() { values::dropRef(m_value); }
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;

    values::ScriptValue* get() const { return m_value; }
    values::ScriptValue* operator->() const { return m_value; }
    explicit operator bool() const { return m_value != nullptr; }

private:
    values::ScriptValue* m_value;
};

} // namespace zeljs::interp
