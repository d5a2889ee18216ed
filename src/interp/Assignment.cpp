// Assignment: "=", the compound assignments and the four increments, to names and members.
#include "interp/Handlers.h"
#include "interp/MemberInPlace.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/Scope.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"

#include <cstdio>

namespace zeljs::interp {

namespace {

using frontend::SyntaxNode;
using objects::ObjectValue;
using values::ScriptValue;

// The property name a member target written as a literal stands for. A key
// written as an octal, hexadecimal or float literal names the number's text,
// so a[0x10] = v stores "16" and a[1.50] = v stores "1.5"; a decimal literal,
// a name or a string is used as written. (Reading a[0x10] reads "0x10": pages
// depend on both.)
const char* targetName(const SyntaxNode* name, char (&buffer)[64])
{
    const int kind = name->kind();
    if (kind != frontend::OctalNumber && kind != frontend::HexNumber && kind != frontend::FloatNumber)
        return name->text();
    std::snprintf(buffer, sizeof buffer, "%.16g", values::numberFromLiteral(name->text(), kind));
    return buffer;
}

// The target completed (or is a bare name): store operandC into it.
int store(Evaluator& evaluator, const SyntaxNode* target)
{
    EvalFrame& frame = evaluator.frame();
    const int code = evaluator.node()->kind();
    const int create = code == frontend::Assign;
    ScriptValue* value = frame.operandC();
    ScriptValue* stored = nullptr;

    if (target->kind() == frontend::Identifier) {
        if (!target->text())
            return evaluator.failHere();
        stored = assignIdentifier(target, value, code, frame, evaluator.context());
    } else {
        ScriptValue* holder = frame.operandA();
        if (!holder)
            return evaluator.failHere();
        ObjectValue* object = asObject(holder);
        // Members assigned to a function are kept in its own-property object.
        if (!object && holder->isFunction())
            object = holder->asFunction()->ownProperties();
        if (!object)
            return evaluator.failHere();
        if (const SyntaxNode* name = frame.referenceName()) {
            char buffer[64];
            const char* text = targetName(name, buffer);
            if (!text)
                return evaluator.failHere();
            const int nameId =
                name->kind() == frontend::Identifier ? identifierNameId(name) : ObjectValue::kNameIdUnknown;
            stored = object->putNamedProperty(text, nameId, value, code, create);
        } else {
            ScriptValue* key = frame.operandB();
            if (!key)
                return evaluator.failHere();
            stored = object->putPropertyByKey(key, value, code, create);
        }
    }
    // Refused: a compound or increment assignment to a name or member that does
    // not exist, an operand the operator does not take, or memory ran out.
    if (!stored)
        return evaluator.failHere();
    return evaluator.ascend(stored);
}

// The value is in operandA: keep it in operandC while the target is evaluated.
int valueCompleted(Evaluator& evaluator, const SyntaxNode* target)
{
    EvalFrame& frame = evaluator.frame();
    ScriptValue* value = frame.operandA();
    if (!value)
        return evaluator.failHere();
    frame.setOperandC(value);
    frame.clearOperands();
    if (target->kind() == frontend::Identifier)
        return store(evaluator, target);
    return evaluator.descend(target, 1);
}

// The assignment's frame, its value in and its target not yet pushed, as
// valueCompleted leaves it: taken when the in-place store stops.
int takeAssignmentFrame(Evaluator& evaluator, const SyntaxNode* node, ScriptValue* value)
{
    const int code = evaluator.takeChargedFrame(node);
    if (code == kKeepRunning)
        evaluator.frame().setOperandC(value);
    return code;
}

// The frames a store taken in place owes once its value is in: the
// assignment's, holding the value, and above it the target's, fresh, in
// reference mode.
class TargetFrames final : public PendingFrames {
public:
    TargetFrames(Evaluator& evaluator, const SyntaxNode* node, const SyntaxNode* target, ScriptValue* value)
        : m_evaluator(evaluator), m_node(node), m_target(target), m_value(value)
    {
    }
    int take() override
    {
        int code = takeAssignmentFrame(m_evaluator, m_node, m_value);
        if (code == kKeepRunning)
            code = m_evaluator.takeChargedFrame(m_target);
        if (code == kKeepRunning)
            m_evaluator.frame().setWantReference(1);
        return code;
    }

private:
    Evaluator& m_evaluator;
    const SyntaxNode* m_node;
    const SyntaxNode* m_target;
    ScriptValue* m_value;
};

// A literal whose value cannot be made: it takes its frame above the current
// one and fails there, as its handler would.
int failLiteralInFrame(Evaluator& evaluator, const SyntaxNode* literal)
{
    FrameFields fields = evaluator.inheritedFields();
    fields.wantReference = 0;
    const int code = evaluator.descendWith(literal, fields);
    return code == kKeepRunning ? evaluator.failHere() : code;
}

// Whether an assignment's value is taken in place: a name, a literal
// other than `this` (which may have no value), a member of a name or of
// `this` or a chain of them, or an operator over names and literals.
bool isValueInPlace(const SyntaxNode* source)
{
    switch (source->kind()) {
    case frontend::Identifier:
        return source->text() != nullptr;
#include "frontend/LiteralCases.h"
        return true;
    case frontend::Member:
    case frontend::Index:
        return isMemberChainInPlace(source);
    default:
        return isOperatorInPlace(source->kind());
    }
}

// The value of an assignment taken in place, the assignment's push
// charged: the value's pushes are charged and value is set (counted) as the
// value's ascent would hand it over. Answers kKeepRunning with value null when
// the frame machine goes on instead (the assignment having taken its frame),
// or a result code.
int storedValueInPlace(Evaluator& evaluator, const SyntaxNode* node, const SyntaxNode* source, ScriptValue*& value)
{
    value = nullptr;
    // The value's push would suspend the run: the assignment's handler makes it.
    if (!evaluator.nextPushInPlace())
        return evaluator.takeChargedFrame(node);
    EvalFrame& frame = evaluator.frame();
    switch (source->kind()) {
    case frontend::Identifier:
        value = lookupIdentifier(source, frame, evaluator.context());
        break;
#include "frontend/LiteralCases.h"
        if (!literalValue(source, frame, evaluator.context(), value)) {
            value = nullptr;
            const int code = evaluator.takeChargedFrame(node);
            return code == kKeepRunning ? failLiteralInFrame(evaluator, source) : code;
        }
        break;
    case frontend::Member:
    case frontend::Index: {
        MemberRead read;
        const int code = memberValueInPlace(evaluator, node, source, read);
        value = read.value;
        values::retainValue(value);
        return code;
    }
    default: {
        // An operator over names and literals; its frames, should it need
        // them, go above the assignment's.
        const int code = evaluator.evaluateArgumentInPlace(node, source, value);
        return code == kNotInPlace ? evaluator.takeChargedFrame(node) : code;
    }
    }
    values::retainValue(value);
    evaluator.chargePushInPlace();
    evaluator.context().setGlobalObject(frame.homeObject());
    return kKeepRunning;
}

// The store of evaluateMemberStoreInPlace once value (held by the caller) is
// in: the target's push in reference mode, its base's (a name or `this`, or
// with chainBase a chain of members), and the store its handler would make.
int storeMemberInPlace(Evaluator& evaluator, const SyntaxNode* node, const SyntaxNode* target, bool chainBase,
                       ScriptValue* value)
{
    int code = kKeepRunning;
    if (!evaluator.nextPushInPlace()) {
        code = takeAssignmentFrame(evaluator, node, value);
        return code == kKeepRunning ? evaluator.descend(target, 1) : code;
    }
    evaluator.chargePushInPlace();
    const SyntaxNode* baseNode = target->firstChildNode();
    if (!evaluator.nextPushInPlace()) {
        code = TargetFrames(evaluator, node, target, value).take();
        return code == kKeepRunning ? evaluator.descend(baseNode, 0) : code;
    }

    ExecutionContext& context = evaluator.context();
    EvalFrame& frame = evaluator.frame();
    MemberRead base;
    ScriptValue* baseValue = nullptr;
    if (!chainBase) {
        lookUpMemberBase(base, target, frame, context);
        evaluator.chargePushInPlace();
        context.setGlobalObject(frame.homeObject());
        baseValue = base.base;
    } else {
        // A chain as the base (document.forms[0].name = v), read as the
        // target's frame would read it, with the frames it would have.
        TargetFrames owed(evaluator, node, target, value);
        code = memberValueInPlace(evaluator, &owed, baseNode, base);
        if (code != kKeepRunning || !base.value)
            return code;
        baseValue = base.value;
    }
    ObjectValue* object = asObject(baseValue);
    if (!object) {
        code = takeAssignmentFrame(evaluator, node, value);
        return code == kKeepRunning ? resumeMemberAfterBase(evaluator, target, baseValue, 1) : code;
    }

    const int operatorCode = node->kind();
    const int create = operatorCode == frontend::Assign;
    const SyntaxNode* member = baseNode->nextSiblingNode();
    ScriptValue* stored = nullptr;
    if (target->kind() == frontend::Index && member->kind() == frontend::Identifier) {
        // A bracketed name is looked up after the base; its value is the key.
        HeldValue key(lookupIdentifier(member, frame, context));
        stored = object->putPropertyByKey(key.get(), value, operatorCode, create);
        if (!stored) {
            code = takeAssignmentFrame(evaluator, node, value);
            if (code != kKeepRunning)
                return code;
            evaluator.frame().setOperandA(object);
            evaluator.frame().setOperandB(key.get());
            return evaluator.failHere();
        }
    } else {
        char buffer[64];
        const int nameId =
            member->kind() == frontend::Identifier ? identifierNameId(member) : ObjectValue::kNameIdUnknown;
        stored = object->putNamedProperty(targetName(member, buffer), nameId, value, operatorCode, create);
        if (!stored) {
            code = takeAssignmentFrame(evaluator, node, value);
            if (code != kKeepRunning)
                return code;
            evaluator.frame().setOperandA(object);
            evaluator.frame().setReferenceName(member);
            return evaluator.failHere();
        }
    }
    return evaluator.ascendInPlace(node, stored);
}

} // namespace

int evaluateMemberStoreInPlace(Evaluator& evaluator, const SyntaxNode* node)
{
    const SyntaxNode* target = node->firstChildNode();
    if (!target)
        return kNotInPlace;
    // A member of a name or of `this`, or of a chain of them.
    const bool chainBase = !isMemberInPlace(target);
    if ((chainBase && !(hasDirectMember(target) && isMemberChainInPlace(target->firstChildNode()))) ||
        !evaluator.nextPushInPlace() || !reserveSpareFrames(kMemberFramesOwed))
        return kNotInPlace;
    const int kind = node->kind();
    ScriptValue* value = nullptr;
    if (kind == frontend::Assign || !isIncrement(kind)) {
        const SyntaxNode* source = target->nextSiblingNode();
        if (!source || source->nextSiblingNode())
            return kNotInPlace;
        if (!isValueInPlace(source))
            return kNotInPlace;
        evaluator.chargePushInPlace();
        const int code = storedValueInPlace(evaluator, node, source, value);
        if (code != kKeepRunning || !value)
            return code;
    } else {
        Engine& state = engine();
        const bool increment = kind == frontend::PreIncrement || kind == frontend::PostIncrement;
        value = increment ? static_cast<ScriptValue*>(state.theMinusOne) : state.theOne;
        values::retainValue(value);
        evaluator.chargePushInPlace();
    }
    const int code = storeMemberInPlace(evaluator, node, target, chainBase, value);
    values::dropRef(value);
    return code;
}

// assignment -> target ("=" | "+=" | "-=" | "*=" | "/=" | "%=" | "&=" | "|=" | "^=" | "<<=" | ">>=" | ">>>=") expr
//             | ("++" | "--") target | target ("++" | "--")
// The value is evaluated first, then the target's object and key in reference
// mode. An increment's value is the subtrahend -1 (or 1 for a decrement), which
// the store subtracts. The result is the stored value, or for the postfix forms
// the value before. Only a plain "=" creates a missing name or member.
int evaluateAssignment(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const SyntaxNode* node = evaluator.node();
    const SyntaxNode* target = node->firstChildNode();
    if (evaluator.isFresh()) {
        if (!target)
            return evaluator.failHere();
        const int kind = node->kind();
        if (isIncrement(kind)) {
            const bool increment = kind == frontend::PreIncrement || kind == frontend::PostIncrement;
            Engine& state = engine();
            frame.pushOperand(increment ? state.theMinusOne : state.theOne);
            return valueCompleted(evaluator, target);
        }
        const SyntaxNode* value = target->nextSiblingNode();
        if (!value || value->nextSiblingNode())
            return evaluator.failHere();
        return evaluator.descend(value);
    }
    if (!frame.operandC())
        return valueCompleted(evaluator, target);
    return store(evaluator, target);
}

} // namespace zeljs::interp
