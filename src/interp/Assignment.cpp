// Assignment: "=", the compound assignments and the four increments, to names and members.
#include "interp/Handlers.h"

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

bool isIncrement(int kind)
{
    return kind == frontend::PreIncrement || kind == frontend::PostIncrement || kind == frontend::PreDecrement ||
           kind == frontend::PostDecrement;
}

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

} // namespace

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
