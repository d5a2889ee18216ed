// Break, continue and return: jumps made by discarding frames from the top of the stack.
#include "interp/Handlers.h"

#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;

bool isLoop(const SyntaxNode* node)
{
    if (!node)
        return false;
    const int kind = node->kind();
    return kind == frontend::For || kind == frontend::While || kind == frontend::ForIn;
}

// Where a return stops: the call that is returning, an argument whose object
// value is being converted by its own toString, or the bottom frame.
bool catchesReturn(const EvalFrame& frame)
{
    const SyntaxNode* node = frame.node();
    if (!frame.below() || !node)
        return true;
    const int kind = node->kind();
    return kind == frontend::Call || kind == frontend::New || (kind == frontend::List && frame.savedArgument());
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
    while (evaluator.frame().below()) {
        evaluator.discardTopFrame();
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
    }
    return evaluator.ascend(nullptr);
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

    const SyntaxNode* lastRemoved = node;
    // Compiled code run by eval belongs to a script its frame holds: once that
    // frame is gone the code's nodes (this return among them) may be gone too,
    // and the frame's own node (the native-body marker) stands in for them.
    const SyntaxNode* standIn = nullptr;
    while (evaluator.frame().below()) {
        lastRemoved = evaluator.frame().node();
        if (evaluator.frame().ownedScript())
            standIn = lastRemoved;
        evaluator.discardTopFrame();
        if (catchesReturn(evaluator.frame()))
            break;
    }
    EvalFrame& top = evaluator.frame();
    top.clearOperands();
    if (value)
        top.pushOperand(value.get());
    if (top.below() && !top.ownedScript())
        return evaluator.reenter(standIn ? standIn : node);
    return evaluator.reenter(lastRemoved);
}

} // namespace zeljs::interp
