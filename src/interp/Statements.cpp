// Statement sequences, declarations, and the comma list.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/OperatorLevel.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Scope.h"
#include "objects/ObjectValue.h"
#include "values/NullValue.h"

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using values::ScriptValue;

bool globalHas(Evaluator& evaluator, const char* name)
{
    objects::ObjectValue* global = evaluator.context().globalObject();
    HeldValue existing(global ? global->getProperty(name) : nullptr);
    return static_cast<bool>(existing);
}

// var name: inside a call (declaresLocals) the name becomes a local (the first of locals,
// receiver and arguments takes it, set to null even when it existed); outside
// calls a global of that name is left as it is, and a missing one is made
// holding null. False when the store refused.
bool declareVariable(Evaluator& evaluator, const char* name)
{
    EvalFrame& frame = evaluator.frame();
    ScriptValue* null = engine().theNull;
    if (declaresLocals(frame))
        return storeAccepted(declareLocal(name, null, frontend::Assign, frame));
    if (globalHas(evaluator, name))
        return true;
    objects::ObjectValue* global = evaluator.context().globalObject();
    return global && storeAccepted(global->putProperty(name, null, frontend::Assign, 1));
}

// A name of a declaration list: left alone when the global object has it,
// otherwise assigned null through the scopes, which make no locals, so inside a
// function it becomes a global unless the call already has it.
bool declareListedName(Evaluator& evaluator, const char* name)
{
    if (globalHas(evaluator, name))
        return true;
    return storeAccepted(assignName(name, engine().theNull, frontend::Assign, evaluator.frame(), evaluator.context()));
}

bool isNamedAssignment(const SyntaxNode* node)
{
    const SyntaxNode* target = node->firstChildNode();
    return node->kind() == frontend::Assign && target && target->kind() == frontend::Identifier && target->text();
}

// var a, b = 1, c: the items in order, each declared; a bare name completes
// without a frame of its own.
int evaluateDeclarationList(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* item = evaluator.isFresh() ? node->firstChildNode() : evaluator.finishedChild()->nextSiblingNode();
    for (; item; item = item->nextSiblingNode()) {
        if (item->previousSiblingNode())
            frame.clearOperands();
        if (item->kind() == frontend::Identifier) {
            if (!item->text() || !declareListedName(evaluator, item->text()))
                return evaluator.failHere();
            continue;
        }
        if (isNamedAssignment(item) && !declareListedName(evaluator, item->firstChildNode()->text()))
            return evaluator.fail(item);
        return evaluator.descend(item);
    }
    return evaluator.ascend(frame.operandA());
}

// After one item of a list of siblings has run: the next item, with the
// frame's operands cleared so that only the last item's value is left; null
// after the last.
const SyntaxNode* nextItem(Evaluator& evaluator)
{
    const SyntaxNode* next = evaluator.finishedChild()->nextSiblingNode();
    if (next)
        evaluator.frame().clearOperands();
    return next;
}

// a, b, c outside declarations and argument lists: the items left to right in
// the frame's own mode; the value is the last item's.
int evaluateComma(Evaluator& evaluator)
{
    if (evaluator.isFresh())
        return evaluator.descend(evaluator.node()->firstChildNode());
    if (const SyntaxNode* next = nextItem(evaluator))
        return evaluator.descend(next);
    return evaluator.ascend(evaluator.frame().operandA());
}

} // namespace

// script -> statement*        block -> "{" statement* "}"
// The statements in order; the value is the last one's. As the bottom frame
// the sequence ends the run with that value and stays; an empty one is popped.
int evaluateSequence(Evaluator& evaluator)
{
    const SyntaxNode* node = evaluator.node();
    int code;
    do {
        if (evaluator.isFresh()) {
            code = evaluator.descend(node->firstChildNode());
        } else if (const SyntaxNode* next = nextItem(evaluator)) {
            code = evaluator.descend(next);
        } else {
            EvalFrame& frame = evaluator.frame();
            return frame.below() ? evaluator.ascend(frame.operandA()) : evaluator.endRun(frame.operandA());
        }
    } while (evaluator.stepsAgain(code, node));
    return code;
}

// empty -> ";"        function -> "function" name "(" params ")" block
// No value. Top-level declarations were defined when the context was made; a
// declaration anywhere else defines nothing.
int evaluateNothing(Evaluator& evaluator) { return evaluator.ascend(nullptr); }

// var -> "var" (name | name "=" expr | list)
// The value of the initialising assignment, of the list's last item, or none.
int evaluateVar(Evaluator& evaluator)
{
    const SyntaxNode* declared = evaluator.node()->firstChildNode();
    if (!evaluator.isFresh())
        return evaluator.ascend(evaluator.frame().operandA());
    if (!declared)
        return evaluator.failHere();
    switch (declared->kind()) {
    case frontend::Identifier:
        if (!declared->text() || !declareVariable(evaluator, declared->text()))
            return evaluator.failHere();
        return evaluator.ascend(nullptr);
    case frontend::Assign:
        if (!isNamedAssignment(declared) || !declareVariable(evaluator, declared->firstChildNode()->text()))
            return evaluator.failHere();
        return evaluator.descend(declared);
    case frontend::List:
        return evaluator.descend(declared);
    default:
        return evaluator.failHere();
    }
}

int Evaluator::evaluateVarInPlace(const SyntaxNode* node)
{
    const SyntaxNode* declared = node->firstChildNode();
    if (!declared)
        return kNotInPlace;
    const bool bare = declared->kind() == frontend::Identifier && declared->text();
    if (!bare && !isNamedAssignment(declared))
        return kNotInPlace;
    EvalFrame* below = m_frame;
    EvalFrame* frame = chargeUntakenFrame();
    if (!frame)
        return kNotInPlace;
    if (!declareVariable(*this, bare ? declared->text() : declared->firstChildNode()->text())) {
        linkUntakenFrame(frame, below, node);
        return failHere();
    }
    if (bare) {
        returnFrame(frame);
        return ascendInPlace(node, nullptr);
    }
    const int code = descendInherited(declared, 0);
    if (code == kKeepRunning && m_frame == below) {
        // The assignment ran in place and handed its value to the frame below.
        returnFrame(frame);
        m_finishedChild = node;
        return kKeepRunning;
    }
    linkUntakenFrame(frame, below, node);
    return code;
}

// An expression or a declaration holds no statement, so no break, continue
// or return run inside it can reach the block: the frames it takes sit above
// the current frame until it completes, and the block's frame can be linked
// below them afterwards. Any other statement gets the block's frame first.
int Evaluator::evaluateBlockInPlace(const SyntaxNode* node, UntakenIf* around)
{
    EvalFrame* below = m_frame;
    if (below->operandB())
        return kNotInPlace;
    EvalFrame* frame = chargeUntakenFrame();
    if (!frame)
        return kNotInPlace;
    auto link = [&]() { linkUntakenFrame(frame, around ? linkIfFrame(*around, below) : below, node); };
    // Whether the statements' values land in the second operand slot of the
    // frame below (the first one holds a value) or in the first.
    const bool intoB = below->operandA() != nullptr;
    const SyntaxNode* first = node->firstChildNode();
    for (const SyntaxNode* statement = first; statement; statement = statement->nextSiblingNode()) {
        if (statement != first) {
            if (intoB)
                below->setOperandB(nullptr);
            else
                below->setOperandA(nullptr);
        }
        const int kind = statement->kind();
        if (kind != frontend::Var && frontend::operatorLevel(kind) == frontend::kNoOperatorLevel) {
            link();
            return descend(statement);
        }
        const int code = descendInherited(statement, 0);
        if (code != kKeepRunning || m_frame != below) {
            link();
            return code;
        }
    }
    returnFrame(frame);
    return ascendInPlace(node, nullptr);
}

// list -> expr ("," expr)*
// Under var a declaration list, under a call its argument list, elsewhere the
// comma operator.
int evaluateList(Evaluator& evaluator)
{
    const SyntaxNode* parent = evaluator.node()->parentNode();
    const int parentKind = parent ? parent->kind() : 0;
    if (parentKind == frontend::Var)
        return evaluateDeclarationList(evaluator);
    if (parentKind == frontend::Call)
        return evaluateArgumentList(evaluator);
    return evaluateComma(evaluator);
}

} // namespace zeljs::interp
