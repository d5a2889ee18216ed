// Branches and loops: if and the conditional expression, while, for, for-in, with.
#include "interp/Handlers.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Scope.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using objects::ObjectValue;
using values::ScriptValue;

// The object a for-in loop or a with statement works on: an object as it is,
// a function's own-property object (or its prototype when it has none).
ObjectValue* scopeObject(ScriptValue* value)
{
    if (value && value->isFunction()) {
        objects::FunctionObject* function = value->asFunction();
        return function->ownProperties() ? function->ownProperties() : function->functionPrototype();
    }
    return asObject(value);
}

// The for-in loop's state object, held in operandC: "1" the object being
// enumerated, "2" the current key, "3" unused (holds null).
constexpr const char* kEnumeratedSlot = "1";
constexpr const char* kKeySlot = "2";
constexpr const char* kSpareSlot = "3";

// The variable's name: a name, or the name a var declares; null for a member
// or index variable, which is assigned through reference mode.
const char* loopVariableName(const SyntaxNode* variable)
{
    if (variable->kind() == frontend::Identifier)
        return variable->text();
    if (variable->kind() == frontend::Var) {
        const SyntaxNode* declared = variable->firstChildNode();
        if (declared && declared->kind() == frontend::Identifier)
            return declared->text();
    }
    return nullptr;
}

bool isMemberVariable(const SyntaxNode* variable)
{
    return variable->kind() == frontend::Member || variable->kind() == frontend::Index;
}

struct ForInParts {
    const SyntaxNode* variable;
    const SyntaxNode* object;
    const SyntaxNode* statement;
};

ForInParts forInParts(const SyntaxNode* node)
{
    ForInParts parts{node->firstChildNode(), nullptr, nullptr};
    if (parts.variable)
        parts.object = parts.variable->nextSiblingNode();
    if (parts.object)
        parts.statement = parts.object->nextSiblingNode();
    return parts;
}

// The loop body runs next; a loop without one ends with the last key.
int runForInStatement(Evaluator& evaluator, const ForInParts& parts, ObjectValue* enumerated)
{
    if (parts.statement)
        return evaluator.descend(parts.statement);
    ScriptValue* last = enumerated->lastPropertyName();
    return last ? evaluator.ascend(last) : evaluator.failHere();
}

// The statement completed (or the loop starts with a member variable): the
// next key goes to the variable.
int nextForInKey(Evaluator& evaluator, const ForInParts& parts)
{
    EvalFrame& frame = evaluator.frame();
    ObjectValue* state = asObject(frame.operandC());
    ObjectValue* enumerated = state ? asObject(state->getProperty(kEnumeratedSlot)) : nullptr;
    ScriptValue* key = state ? state->getProperty(kKeySlot) : nullptr;
    if (!enumerated || !key)
        return evaluator.failHere();
    HeldValue next(enumerated->nextPropertyName(key));
    if (!next)
        return evaluator.failHere();
    if (next->isNull())
        return evaluator.ascend(key);
    if (!state->putProperty(kKeySlot, next.get(), frontend::Assign, 1))
        return evaluator.failHere();
    frame.clearOperands();
    if (const char* name = loopVariableName(parts.variable)) {
        if (!storeAccepted(assignName(name, next.get(), frontend::Assign, frame, evaluator.context())))
            return evaluator.failHere();
        return runForInStatement(evaluator, parts, enumerated);
    }
    return evaluator.descend(parts.variable, 1);
}

// The object expression completed: build the state and assign the first key.
int startForIn(Evaluator& evaluator, const ForInParts& parts)
{
    EvalFrame& frame = evaluator.frame();
    ObjectValue* enumerated = scopeObject(frame.operandA());
    if (!enumerated)
        return evaluator.failHere();
    ObjectValue* state = new (std::nothrow) ObjectValue;
    if (!state)
        return evaluator.failHere();
    ScriptValue* null = engine().theNull;
    if (!state->putProperty(kEnumeratedSlot, enumerated, frontend::Assign, 1) ||
        !state->putProperty(kKeySlot, null, frontend::Assign, 1) ||
        !state->putProperty(kSpareSlot, null, frontend::Assign, 1)) {
        values::discardIfUnowned(state);
        return evaluator.failHere();
    }
    frame.setOperandC(state);
    frame.clearOperands();

    const char* name = loopVariableName(parts.variable);
    if (!name)
        return nextForInKey(evaluator, parts);
    HeldValue first(enumerated->nextPropertyName(nullptr));
    if (!first)
        return evaluator.failHere();
    // An object without properties: the statement never runs and the
    // variable is not assigned.
    if (first->isNull())
        return evaluator.ascend(first.get());
    if (!state->putProperty(kKeySlot, first.get(), frontend::Assign, 1))
        return evaluator.failHere();
    ScriptValue* stored = nullptr;
    if (declaresLocals(frame)) {
        stored = declareLocal(name, first.get(), frontend::Assign, frame);
    } else if (ObjectValue* global = evaluator.context().globalObject()) {
        stored = global->putProperty(name, first.get(), frontend::Assign, 1);
    }
    if (!storeAccepted(stored))
        return evaluator.failHere();
    return runForInStatement(evaluator, parts, enumerated);
}

// A member or index variable completed in reference mode: store the key.
int storeForInKey(Evaluator& evaluator, const ForInParts& parts)
{
    EvalFrame& frame = evaluator.frame();
    ObjectValue* state = asObject(frame.operandC());
    ScriptValue* key = state ? state->getProperty(kKeySlot) : nullptr;
    ObjectValue* enumerated = state ? asObject(state->getProperty(kEnumeratedSlot)) : nullptr;
    ObjectValue* target = asObject(frame.operandA());
    if (!key || !enumerated || !target)
        return evaluator.failHere();
    ScriptValue* stored = nullptr;
    if (const SyntaxNode* name = frame.referenceName()) {
        if (name->text())
            stored = target->putProperty(name->text(), key, frontend::Assign, 1);
    } else if (ScriptValue* index = frame.operandB()) {
        stored = target->putPropertyByKey(index, key, frontend::Assign, 1);
    }
    if (!storeAccepted(stored))
        return evaluator.failHere();
    frame.clearOperands();
    return runForInStatement(evaluator, parts, enumerated);
}

} // namespace

namespace {

// One step of an if or a conditional expression (see evaluateChoice).
int choiceStep(Evaluator& evaluator, const SyntaxNode* condition)
{
    if (evaluator.isFresh()) {
        if (!condition)
            return evaluator.failHere();
        return evaluator.descend(condition);
    }
    EvalFrame& frame = evaluator.frame();
    if (evaluator.finishedChild() != condition)
        return evaluator.ascend(frame.operandB());

    ScriptValue* value = frame.operandA();
    const SyntaxNode* consequent = condition->nextSiblingNode();
    if (!value || !consequent)
        return evaluator.failHere();
    if (value->toBoolean())
        return evaluator.descend(consequent);
    const SyntaxNode* alternative = consequent->nextSiblingNode();
    if (alternative && alternative->kind() == frontend::Else)
        alternative = alternative->firstChildNode();
    return evaluator.descend(alternative);
}

// One step of a while loop (see evaluateWhile).
int whileStep(Evaluator& evaluator, const SyntaxNode* condition)
{
    EvalFrame& frame = evaluator.frame();
    if (evaluator.isFresh()) {
        if (!condition)
            return evaluator.failHere();
        return evaluator.descend(condition);
    }
    if (evaluator.finishedChild() != condition) {
        frame.clearOperands();
        return evaluator.descend(condition);
    }
    ScriptValue* value = frame.operandA();
    const SyntaxNode* statement = condition->nextSiblingNode();
    if (!value || !statement)
        return evaluator.failHere();
    if (value->toBoolean())
        return evaluator.descend(statement);
    return evaluator.ascend(nullptr);
}

struct ForParts {
    const SyntaxNode* init;
    const SyntaxNode* condition;
    const SyntaxNode* update;
    const SyntaxNode* statement;
};

// One step of a for loop (see evaluateFor); parts.update is present.
int forStep(Evaluator& evaluator, const ForParts& parts)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* finished = evaluator.finishedChild();
    if (evaluator.isFresh())
        return evaluator.descend(parts.init);
    if (finished == parts.init || finished == parts.update) {
        frame.clearOperands();
        return evaluator.descend(parts.condition);
    }
    if (finished == parts.condition) {
        ScriptValue* value = frame.operandA();
        const bool omitted = parts.condition->kind() == frontend::Empty;
        if (!omitted) {
            if (!value)
                return evaluator.failHere();
            if (!value->toBoolean())
                return evaluator.ascend(value);
        }
        if (parts.statement)
            return evaluator.descend(parts.statement);
    }
    frame.clearOperands();
    return evaluator.descend(parts.update);
}

} // namespace

// if -> "if" "(" expr ")" statement ["else" statement]
// conditional -> expr "?" expr ":" expr
// The value is the branch's that ran; none when no branch ran. The Else node
// is never entered itself: its statement is.
int evaluateChoice(Evaluator& evaluator)
{
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* condition = node->firstChildNode();
    int code;
    do
        code = choiceStep(evaluator, condition);
    while (evaluator.stepsAgain(code, node));
    return code;
}

namespace {

// An operand of the lean comparison, looked up or made as the leaf fast path
// does; false when a literal cannot be made.
inline bool comparisonOperand(const SyntaxNode* operand, EvalFrame& frame, ExecutionContext& context,
                              ScriptValue*& value)
{
    if (operand->kind() == frontend::Identifier) {
        value = lookupIdentifier(operand, frame, context);
        return true;
    }
    return literalValue(operand, frame, context, value);
}

} // namespace

// The comparison's push and its operands' are charged as their frames would
// make them, each operand looked up or made as the leaf fast path does and
// kept as the comparison's frame would keep it. Wherever the frame machine
// would do anything else (the right operand's push would suspend the run, a
// literal cannot be made) the if and the comparison take their frames,
// holding what they would hold, and the frame machine goes on from there.
// The global object is set once, after the left operand: the later pops
// would set it to the same home object again.
int Evaluator::evaluateComparisonInPlace(const SyntaxNode* ifNode, const SyntaxNode* comparison,
                                         ScriptValue** handedValue)
{
    const SyntaxNode* left = comparison->firstChildNode();
    const SyntaxNode* right = left ? left->nextSiblingNode() : nullptr;
    const Engine& state = engine();
    if (frontend::operatorResult(comparison->kind()) != frontend::OperatorResult::Comparison || !right ||
        !isValueLeaf(left) || !isValueLeaf(right) || state.framePoolCount < 3 ||
        m_context.stepBudget() - 2 <= state.workCharge)
        return kNotInPlace;
    chargePushInPlace(); // the comparison's
    ScriptValue* first = nullptr;
    ScriptValue* second = nullptr;
    const SyntaxNode* unmade = left; // a literal that cannot be made
    if (comparisonOperand(left, *m_frame, m_context, first)) {
        chargePushInPlace();
        m_context.setGlobalObject(m_frame->homeObject());
        values::retainValue(first);
        if (nextPushSuspends())
            return takeComparisonFrames(ifNode, comparison, first, right);
        unmade = comparisonOperand(right, *m_frame, m_context, second) ? nullptr : right;
    }
    if (unmade) {
        // It fails on its own frame, as without this path.
        const int code = takeComparisonFrames(ifNode, comparison, first, unmade);
        return code == kKeepRunning ? failHere() : code;
    }
    chargePushInPlace();
    values::retainValue(second);
    ScriptValue* value = comparisonHolds(comparison->kind(), first, second)
                             ? static_cast<ScriptValue*>(state.theTrue)
                             : state.theFalse;
    // The comparison's ascent.
    if (handedValue) {
        values::retainValue(value);
        *handedValue = value;
    } else {
        m_frame->pushOperand(value);
        m_finishedChild = comparison;
    }
    values::dropRef(first);
    values::dropRef(second);
    return kKeepRunning;
}

int Evaluator::takeComparisonFrames(const SyntaxNode* ifNode, const SyntaxNode* comparison, ScriptValue* held,
                                    const SyntaxNode* operand)
{
    if (ifNode)
        linkUntakenFrame(takeFrame(), m_frame, ifNode);
    linkUntakenFrame(takeFrame(), m_frame, comparison);
    m_frame->setOperandA(held);
    values::dropRef(held);
    return pushInherited(operand, 0);
}

// Fast path: the if's push and its condition's are charged and the condition
// evaluated: a name looked up as the leaf fast path would, an operator by the
// operator fast path, with the if as the node that takes its frame below the
// operators whenever they take theirs. With the condition's value in hand
// the if goes on as its handler would: a missing value fails in the if's
// frame, a missing branch ends the if as its frame's ascent with no value
// would, a jump its frame would change nothing for is made from here, and
// any other branch is pushed from the if's frame, taken then, holding the
// value.
int Evaluator::evaluateIfInPlace(const SyntaxNode* node)
{
    const SyntaxNode* condition = node->firstChildNode();
    if (!condition || !engine().framePool || m_context.stepBudget() - 2 <= engine().workCharge)
        return kNotInPlace;
    const bool name = condition->kind() == frontend::Identifier && condition->text();
    if (!name && !isOperatorInPlace(condition->kind()))
        return kNotInPlace;
    chargePushInPlace(); // the if's push
    ScriptValue* value = nullptr;
    int code = kKeepRunning;
    if (name) {
        chargePushInPlace(); // the name's
        value = lookupIdentifier(condition, *m_frame, m_context);
        m_context.setGlobalObject(m_frame->homeObject());
        if (!value) {
            code = takeChargedFrame(node);
            return code == kKeepRunning ? failHere() : code;
        }
        values::retainValue(value);
    } else {
        code = evaluateComparisonInPlace(node, condition, &value);
        if (code == kNotInPlace)
            code = evaluateOperatorsInPlace(condition, node, &value);
        if (code == kNotInPlace) {
            // Nothing was done: the if goes on in its frame, from its first step.
            code = takeChargedFrame(node);
            return code == kKeepRunning ? descend(condition) : code;
        }
        if (code != kKeepRunning || !value)
            return code;
    }

    UntakenIf untaken{node, value};
    const SyntaxNode* consequent = condition->nextSiblingNode();
    const SyntaxNode* branch = nullptr;
    if (consequent) {
        branch = consequent;
        if (!value->toBoolean()) {
            branch = consequent->nextSiblingNode();
            if (branch && branch->kind() == frontend::Else)
                branch = branch->firstChildNode();
            if (!branch) {
                values::dropRef(value);
                return ascendInPlace(node, nullptr);
            }
        }
        const int kind = branch->kind();
        if ((kind == frontend::Return || kind == frontend::Break || kind == frontend::Continue) &&
            !nextPushSuspends()) {
            code = evaluateJumpInPlace(branch, &untaken);
            if (code != kNotInPlace) {
                values::dropRef(value);
                return code;
            }
        }
        if (kind == frontend::Block && engine().framePoolCount >= 3 && !nextPushSuspends()) {
            EvalFrame* below = m_frame;
            untaken.frame = takeFrame();
            code = evaluateBlockInPlace(branch, &untaken);
            if (untaken.frame && code == kNotInPlace) {
                // Nothing was done: the branch is pushed from the if's frame.
                linkIfFrame(untaken, below);
                values::dropRef(value);
                return descend(branch);
            }
            if (untaken.frame) {
                // The block ran in place, its value handed over as the if's ascent would.
                returnFrame(untaken.frame);
                m_finishedChild = node;
            }
            values::dropRef(value);
            return code;
        }
    }
    code = takeIfFrame(untaken);
    values::dropRef(value);
    if (code != kKeepRunning)
        return code;
    return branch ? descend(branch) : failHere();
}

// while -> "while" "(" expr ")" statement
// No value.
int evaluateWhile(Evaluator& evaluator)
{
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* condition = node->firstChildNode();
    int code;
    do
        code = whileStep(evaluator, condition);
    while (evaluator.stepsAgain(code, node));
    return code;
}

// for -> "for" "(" [expr] ";" [expr] ";" [expr] ")" [statement]
// The value is the condition's value at the moment it was false (the value
// itself, not a boolean). An omitted condition counts as true.
int evaluateFor(Evaluator& evaluator)
{
    const SyntaxNode* node = evaluator.node();
    ForParts parts{node->firstChildNode(), nullptr, nullptr, nullptr};
    parts.condition = parts.init ? parts.init->nextSiblingNode() : nullptr;
    parts.update = parts.condition ? parts.condition->nextSiblingNode() : nullptr;
    if (!parts.update)
        return evaluator.failHere();
    parts.statement = parts.update->nextSiblingNode();
    int code;
    do
        code = forStep(evaluator, parts);
    while (evaluator.stepsAgain(code, node));
    return code;
}

// forin -> "for" "(" ["var"] variable "in" expr ")" statement
// Visits the object's own properties in creation order, assigning each name
// to the variable; properties added during the loop are visited too. The
// value is the last key assigned, or null when there was none.
int evaluateForIn(Evaluator& evaluator)
{
    const ForInParts parts = forInParts(evaluator.node());
    if (evaluator.isFresh()) {
        if (!parts.variable || !parts.object)
            return evaluator.failHere();
        if (!loopVariableName(parts.variable) && !isMemberVariable(parts.variable))
            return evaluator.failHere();
        return evaluator.descend(parts.object);
    }
    const SyntaxNode* finished = evaluator.finishedChild();
    if (finished == parts.object)
        return startForIn(evaluator, parts);
    if (finished == parts.variable)
        return storeForInKey(evaluator, parts);
    return nextForInKey(evaluator, parts);
}

// with -> "with" "(" expr ")" statement
// The statement runs with the object searched first for every name read in it
// (not for names assigned). No value.
int evaluateWith(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* objectExpression = evaluator.node()->firstChildNode();
    if (evaluator.isFresh()) {
        if (!objectExpression)
            return evaluator.failHere();
        return evaluator.descend(objectExpression);
    }
    if (evaluator.finishedChild() != objectExpression)
        return evaluator.ascend(nullptr);
    const SyntaxNode* statement = objectExpression->nextSiblingNode();
    ObjectValue* object = scopeObject(frame.operandA());
    if (!statement || !object)
        return evaluator.failHere();
    FrameFields fields = evaluator.inheritedFields();
    fields.withObject = object;
    return evaluator.descendWith(statement, fields);
}

} // namespace zeljs::interp
