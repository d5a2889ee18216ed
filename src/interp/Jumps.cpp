// Break, continue and return: jumps made by discarding frames from the top of the stack.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Scope.h"

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using values::ScriptValue;

bool isLoop(const SyntaxNode* node)
{
    if (!node)
        return false;
    const int kind = node->kind();
    return kind == frontend::For || kind == frontend::While || kind == frontend::ForIn;
}

// Where a return stops: the call that is returning, an argument whose object
// value is being converted by its own toString, or the bottom frame (whose
// link below is its context's stack head).
bool catchesReturn(const EvalFrame& frame, const util::ListLink* stackHead)
{
    const SyntaxNode* node = frame.node();
    if (frame.previousLink() == stackHead || !node)
        return true;
    const int kind = node->kind();
    return kind == frontend::Call || kind == frontend::New || (kind == frontend::List && frame.savedArgument());
}

// A break or continue whose own frame is gone: frames are discarded from the
// top until the jump's target is on top (see evaluateBreakOrContinue).
int jumpFrom(Evaluator& evaluator, bool isContinue)
{
    for (;;) {
        EvalFrame& top = evaluator.frame();
        const SyntaxNode* node = top.node();
        if (isLoop(node)) {
            if (!isContinue)
                return evaluator.ascend(nullptr);
            // A continue that is the loop's own statement continues the loop.
            return evaluator.reenter(node->lastChildNode());
        }
        if (isContinue && node && isLoop(node->parentNode())) {
            top.setNode(node->parentNode()->lastChildNode());
            return evaluator.ascend(nullptr);
        }
        if (!top.below())
            return evaluator.ascend(nullptr);
        evaluator.discardTopFrame();
    }
}

// Whether an operator's first step is its left operand's frame: a
// two-operand operator whose left operand is a call of anything but a member
// (the operator path runs calls of members in place when it can).
bool takesLeftFrameFirst(const SyntaxNode* node)
{
    const SyntaxNode* left = node->firstChildNode();
    const SyntaxNode* callee = left && left->kind() == frontend::Call ? left->firstChildNode() : nullptr;
    return callee && callee->kind() != frontend::Member && frontend::operandCount(node->kind()) == 2;
}

} // namespace

// break -> "break"        continue -> "continue"
// Frames are discarded from the top, this one first, until a loop is on top
// (break ends it; continue goes on with its next test, key or update), or for
// continue a loop's current child (which then counts as the loop's completed
// statement), or the bottom frame (which ends the run with no frames left).
// Call frames do not stop the search: a jump in a function without a loop of
// its own acts on the loop around the call.
int evaluateBreakOrContinue(Evaluator& evaluator)
{
    const bool isContinue = evaluator.node()->kind() == frontend::Continue;
    if (!evaluator.frame().below())
        return evaluator.ascend(nullptr);
    evaluator.discardTopFrame();
    return jumpFrom(evaluator, isContinue);
}

// return -> "return" [expr]
// Frames are discarded from the top, this one first, holding the value, until
// the frame that catches it is on top; that frame gets the value as its only
// operand and continues as if the return had completed in it. A return outside
// any call stops at the bottom frame: the top-level statement containing it
// counts as completed with the returned value, and the script goes on with the
// next statement.
int evaluateReturn(Evaluator& evaluator)
{
    const SyntaxNode* node = evaluator.node();
    if (evaluator.isFresh() && node->firstChildNode())
        return evaluator.descend(node->firstChildNode());
    HeldValue value(evaluator.isFresh() ? nullptr : evaluator.frame().operandA());
    if (!evaluator.frame().below())
        return evaluator.ascend(value.get());
    // Compiled code run by eval belongs to a script its frame holds: once that
    // frame is gone the code's nodes (this return among them) may be gone too,
    // and the frame's own node (the native-body marker) stands in for them.
    const SyntaxNode* standIn = evaluator.frame().ownedScript() ? node : nullptr;
    evaluator.discardTopFrame();
    return unwindReturn(evaluator, node, value.get(), standIn);
}

// Fast path: the return's frame would take the value as its operand and its
// handler would at once hold it, discard that frame and unwind; so the
// current frame goes as its ascent would make it go, then the return's frame
// as its handler discards it, and the value goes to the unwinding.
int ascendIntoReturn(Evaluator& evaluator, ScriptValue* result)
{
    EvalFrame& frame = evaluator.frame();
    EvalFrame* below = frame.below();
    if (!evaluator.fastPaths() || !result || !below || !below->below() || below->operandA())
        return evaluator.ascend(result);
    const SyntaxNode* node = below->node();
    if (!node || node->kind() != frontend::Return || node->firstChildNode() != frame.node())
        return evaluator.ascend(result);
    HeldValue value(result);
    evaluator.discardTopFrame();
    const SyntaxNode* standIn = below->ownedScript() ? node : nullptr;
    evaluator.discardTopFrame();
    return unwindReturn(evaluator, node, value.get(), standIn);
}

// See evaluateReturn.
int unwindReturn(Evaluator& evaluator, const SyntaxNode* node, ScriptValue* value, const SyntaxNode* standIn)
{
    const SyntaxNode* lastRemoved = node;
    const util::ListLink* stackHead = &evaluator.context();
    while (!catchesReturn(evaluator.frame(), stackHead)) {
        lastRemoved = evaluator.frame().node();
        if (evaluator.frame().ownedScript())
            standIn = lastRemoved;
        evaluator.discardTopFrame();
    }
    EvalFrame& top = evaluator.frame();
    top.clearOperands();
    // A call that catches the return completes at once, as its handler
    // completes it on reentry: the node the reentry would name (the return, or
    // the stand-in for code run by eval) is never its callee or argument list.
    if (top.previousLink() != stackHead && !top.ownedScript() && top.node() && top.node()->kind() == frontend::Call)
        return finishReturnedCall(evaluator, value);
    if (value)
        top.pushOperand(value);
    if (top.below() && !top.ownedScript())
        return evaluator.reenter(standIn ? standIn : node);
    return evaluator.reenter(lastRemoved);
}

// Fast path: a break or a continue, or a return with no value or with a name
// or a literal (other than this) as its value, reached in value mode. Its
// frame would do nothing but hand the value over and be discarded first, so
// the jump starts here from the current frame: the pushes are charged (the
// statement's and its value's, when the budget covers both), the value looked
// up or made with the current frame's scopes, which are the ones the
// statement's frame would inherit, the global object set as that frame's
// discarding would set it, and the frames below discarded as the handler
// discards them. Only when a spare frame is at hand, so that a frame the
// statement would have taken could not have failed for memory. A literal that
// cannot be made fails on its own frame above the statement's, as without
// this path. A return of an operator over names and literals goes to the
// operator fast path with the return, and one of an operator whose left
// operand is a call (not of a member) takes the return's and the
// operator's frames at once; anything else takes the statement's frame
// before anything is done.
//
// As the branch of an if whose frame was not taken, the jump starts from the
// frame below the if's: the if's frame would only have been discarded first,
// unless a return stops right below it (it would be the return's last
// removed frame) or a continue has the if as its loop's statement with
// another frame below (the if's frame would stand for the statement).
int Evaluator::evaluateJumpInPlace(const SyntaxNode* node, const UntakenIf* untakenIf)
{
    Engine& state = engine();
    if (!state.framePool)
        return kNotInPlace;
    const int kind = node->kind();
    if (untakenIf) {
        const SyntaxNode* around = untakenIf->node->parentNode();
        if (kind == frontend::Return ? catchesReturn(*m_frame, &m_context)
                                     : kind == frontend::Continue && isLoop(around) && m_frame->node() != around)
            return kNotInPlace;
    }
    const SyntaxNode* child = kind == frontend::Return ? node->firstChildNode() : nullptr;
    values::ScriptValue* value = nullptr;
    int32_t pushes = 1;
    if (child) {
        if (m_context.stepBudget() - 2 <= state.workCharge)
            return kNotInPlace;
        switch (child->kind()) {
        case frontend::Identifier:
            if (!child->text())
                return kNotInPlace;
            value = lookupIdentifier(child, *m_frame, m_context);
            break;
#include "frontend/LiteralCases.h"
            if (!literalValue(child, *m_frame, m_context, value)) {
                int code = untakenIf ? takeIfFrame(*untakenIf) : kKeepRunning;
                if (code == kKeepRunning)
                    code = pushInherited(node, 0);
                if (code == kKeepRunning)
                    code = pushInherited(child, 0);
                return code == kKeepRunning ? failHere() : code;
            }
            break;
        default:
            if (untakenIf || !isOperatorInPlace(child->kind()))
                return kNotInPlace;
            if (takesLeftFrameFirst(child) && state.framePoolCount >= 3) {
                // What the operator path would do at once (return fib(n - 1)
                // + fib(n - 2)): the return and the operator take their
                // frames, their pushes charged, and the call is pushed from
                // the operator's frame.
                chargePushInPlace();
                chargePushInPlace();
                linkUntakenFrame(takeFrame(), m_frame, node);
                linkUntakenFrame(takeFrame(), m_frame, child);
                return pushInherited(child->firstChildNode(), 0);
            }
            return evaluateOperatorsInPlace(child, node);
        }
        pushes = 2;
    }
    HeldValue held(value);
    m_context.setStepBudget(m_context.stepBudget() - pushes);
    m_context.setGlobalObject(m_frame->homeObject());
    if (kind == frontend::Return)
        return unwindReturn(*this, node, held.get(), nullptr);
    return jumpFrom(*this, kind == frontend::Continue);
}

} // namespace zeljs::interp
