// Scopes: the with objects, a call's locals, arguments and receiver, and the global object.
#include "interp/Scope.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/EvalFrame.h"
#include "interp/ExecutionContext.h"
#include "interp/Handlers.h"
#include "objects/FunctionObject.h"
#include "objects/NativeFunctions.h"
#include "objects/ObjectValue.h"
#include "values/NativeIds.h"
#include "values/NullValue.h"
#include "values/PredefinedNames.h"

namespace zeljs::interp {

namespace {

using objects::ObjectValue;
using values::ScriptValue;

// The lookup of a call's scopes: own records, the constructor's prototype
// chain and the predefined members, without the refinements a class adds to
// getProperty (a host element's own-name search, a built-in served first).
// nameId carries the name's NameId from one scope to the next once known.
[[gnu::always_inline]] inline ScriptValue* plainLookup(ObjectValue* object, const char* name, int& nameId)
{
    return object ? object->lookupProperty(name, nameId) : nullptr;
}

// The with objects around frame inside the same call, innermost first. Frames
// pushed inside a with statement share its object; the first frame below with
// a different one belongs to the next enclosing with (or to none, which ends
// the search: a call's body starts without a with object).
ScriptValue* lookupInWithObjects(const char* name, int nameId, EvalFrame& frame)
{
    ObjectValue* with = frame.withObject();
    EvalFrame* scan = &frame;
    while (with) {
        EvalFrame* outside = scan->below();
        while (outside && outside->withObject() == with)
            outside = outside->below();
        if (ScriptValue* found = with->getNamedProperty(name, nameId))
            return found;
        if (!outside)
            break;
        with = outside->withObject();
        scan = outside;
    }
    return nullptr;
}

// The engine's eval, whose frames run code in its caller's locals. (An event
// handler may carry the same id, chosen by the host, but it is not eval.)
const objects::FunctionObject* evalFunction()
{
    return objects::nativeFunction(values::nativeIdValue(values::NativeId::Eval));
}

// lookupName, with the name's NameId carried from scope to scope (nameId as
// ObjectValue::lookupProperty takes it). Inline in both entry points, which
// run at nearly every step.
[[gnu::always_inline]] inline ScriptValue* findName(const char* name, int& nameId, EvalFrame& frame,
                                                    ExecutionContext& context)
{
    if (frame.withObject()) {
        if (ScriptValue* found = lookupInWithObjects(name, nameId, frame))
            return found;
    }
    ObjectValue* global = context.globalObject();
    if (frame.callee()) {
        if (ScriptValue* found = plainLookup(frame.locals(), name, nameId))
            return found;
        if (ScriptValue* found = plainLookup(frame.arguments(), name, nameId))
            return found;
        if (ScriptValue* found = plainLookup(asObject(frame.thisObject()), name, nameId))
            return found;
    } else if (ObjectValue* receiver = asObject(frame.thisObject()); receiver && receiver != global) {
        if (ScriptValue* found = receiver->getNamedProperty(name, nameId))
            return found;
    }
    if (global) {
        if (ScriptValue* found = global->getNamedProperty(name, nameId))
            return found;
    }
    return engine().theNull;
}

} // namespace

ScriptValue* lookupName(const char* name, EvalFrame& frame, ExecutionContext& context)
{
    int nameId = ObjectValue::kNameIdUnknown;
    return findName(name, nameId, frame, context);
}

int findIdentifierNameId(const frontend::SyntaxNode* identifier)
{
    const char* text = identifier->text();
    const int nameId = text ? static_cast<int>(values::findPredefinedName(text)) : ObjectValue::kNameIdUnknown;
    if (text)
        identifier->setEvaluationHint(static_cast<uint16_t>(nameId + 2));
    return nameId;
}

namespace {

// lookupIdentifier past its fast path. Apart, so that the fast path keeps
// few registers and reaches no call before the global object's lookup.
[[gnu::noinline]] ScriptValue* lookupIdentifierInScopes(const frontend::SyntaxNode* identifier, EvalFrame& frame,
                                                        ExecutionContext& context)
{
    int nameId = identifierNameId(identifier);
    return findName(identifier->text(), nameId, frame, context);
}

// What a call's locals or arguments answer for a name when their own search
// takes no call: the value, a miss that sends the walk on to the next scope,
// or Unsure when only plainLookup can tell.
enum class ScopeAnswer : uint8_t { Found, Missed, Unsure };

// The hint of an identifier whose name is known not to be predefined.
constexpr uint16_t kNotPredefinedHint = 2 + ObjectValue::kNameIdNotPredefined;

[[gnu::always_inline]] inline ScopeAnswer askScopeInPlace(ObjectValue* scope, const char* name, uint16_t hint,
                                                          ScriptValue*& value)
{
    values::PropertyRecord* record = nullptr;
    if (!scope->findOwnPropertyInPlace(name, record, engine().lastFoundPosition))
        return ScopeAnswer::Unsure;
    // A record without a value misses as lookupProperty does.
    if (record) {
        value = record->value();
        return value ? ScopeAnswer::Found : ScopeAnswer::Missed;
    }
    // No record: only a name no class serves on an object without a
    // prototype is a miss without going further.
    return hint == kNotPredefinedHint && !scope->constructorFunction() ? ScopeAnswer::Missed : ScopeAnswer::Unsure;
}

// lookupGlobalName for an identifier's hint.
[[gnu::always_inline]] inline ScriptValue* lookupGlobal(const char* name, uint16_t hint, ExecutionContext& context)
{
    return lookupGlobalName(context.globalObject(), name, static_cast<int>(hint) - 2);
}

} // namespace

// Apart, so that lookupGlobalName reaches it by a jump and the fast path
// around it saves no registers.
[[gnu::noinline]] ScriptValue* askGlobalObject(ObjectValue* global, const char* name, int nameId)
{
    ScriptValue* found = global ? global->getNamedProperty(name, nameId) : nullptr;
    return found ? found : engine().theNull;
}

ScriptValue* lookupIdentifier(const frontend::SyntaxNode* identifier, EvalFrame& frame, ExecutionContext& context)
{
    // Fast path: the walk of findName written out for the common scopes, with
    // no call before the global object's lookup. Wherever a scope cannot
    // answer without a call (with objects, a receiver, a long list, a name a
    // class may serve, a prototype, a name whose NameId is not known yet) the
    // whole walk is made from the start; the own searches made here have no
    // effect it does not repeat.
    const char* name = identifier->text();
    const uint16_t hint = identifier->evaluationHint(); // 2 plus the NameId once found
    if (frame.withObject() || !name || hint == 0)
        return lookupIdentifierInScopes(identifier, frame, context);
    if (!frame.callee()) {
        // Outside calls the receiver is asked first unless it is the global object.
        ScriptValue* receiver = frame.thisObject();
        if (receiver && receiver != context.globalObject())
            return lookupIdentifierInScopes(identifier, frame, context);
        return lookupGlobal(name, hint, context);
    }
    ScriptValue* value = nullptr;
    if (ObjectValue* locals = frame.locals()) {
        const ScopeAnswer answer = askScopeInPlace(locals, name, hint, value);
        if (answer != ScopeAnswer::Missed)
            return answer == ScopeAnswer::Found ? value : lookupIdentifierInScopes(identifier, frame, context);
    }
    if (ObjectValue* arguments = frame.arguments()) {
        const ScopeAnswer answer = askScopeInPlace(arguments, name, hint, value);
        if (answer != ScopeAnswer::Missed)
            return answer == ScopeAnswer::Found ? value : lookupIdentifierInScopes(identifier, frame, context);
    }
    if (frame.thisObject())
        return lookupIdentifierInScopes(identifier, frame, context);
    return lookupGlobal(name, hint, context);
}

namespace {

// The store into a call's locals (a plain object) or arguments (an array
// object), which never creates a record. A name that is not predefined is one
// neither class serves, so their putNamedProperty would only assign an own
// record; that assignment is made here without the calls through the classes.
inline ScriptValue* plainStore(ObjectValue* object, const char* name, int nameId, ScriptValue* value,
                               int operatorCode)
{
    if (!object)
        return nullptr;
    if (nameId == static_cast<int>(values::NameId::NotPredefined))
        return object->assignOwnProperty(name, value, operatorCode);
    return object->putNamedProperty(name, nameId, value, operatorCode, 0);
}

// assignName, with the name's NameId (or kNameIdUnknown) for the scopes.
// Inline in both entry points: every store to a bare name comes here.
[[gnu::always_inline]] inline ScriptValue* storeName(const char* name, int nameId, ScriptValue* value, int operatorCode, EvalFrame& frame,
                       ExecutionContext& context)
{
    if (frame.callee()) {
        if (ScriptValue* stored = plainStore(frame.locals(), name, nameId, value, operatorCode))
            return stored;
        if (ObjectValue* receiver = asObject(frame.thisObject())) {
            if (ScriptValue* stored = receiver->putNamedProperty(name, nameId, value, operatorCode, 0))
                return stored;
        }
        if (ScriptValue* stored = plainStore(frame.arguments(), name, nameId, value, operatorCode))
            return stored;
    }
    ObjectValue* global = context.globalObject();
    if (!global)
        return nullptr;
    // Fast path: a global the script made, stored into its record as the
    // global object's class would store it (see ownRecordsFirst).
    ScriptValue* stored = nullptr;
    if (nameId == ObjectValue::kNameIdNotPredefined && global->ownRecordsFirst() &&
        global->assignExistingProperty(name, value, operatorCode, stored))
        return stored;
    return global->putNamedProperty(name, nameId, value, operatorCode, operatorCode == frontend::Assign);
}

} // namespace

ScriptValue* assignName(const char* name, ScriptValue* value, int operatorCode, EvalFrame& frame,
                        ExecutionContext& context)
{
    return storeName(name, ObjectValue::kNameIdUnknown, value, operatorCode, frame, context);
}

ScriptValue* assignIdentifier(const frontend::SyntaxNode* identifier, ScriptValue* value, int operatorCode,
                              EvalFrame& frame, ExecutionContext& context)
{
    return storeName(identifier->text(), identifierNameId(identifier), value, operatorCode, frame, context);
}

bool declaresLocals(const EvalFrame& frame)
{
    const objects::FunctionObject* callee = frame.callee();
    if (!callee)
        return false;
    return callee != evalFunction() || frame.locals();
}

ObjectValue* makeCallLocals(EvalFrame& top)
{
    // Code outside calls has no locals.
    if (!top.callee())
        return nullptr;
    auto* locals = new (std::nothrow) ObjectValue;
    if (!locals)
        return nullptr;
    const objects::FunctionObject* eval = evalFunction();
    for (EvalFrame* frame = &top; frame && frame->callee(); frame = frame->below()) {
        frame->setLocals(locals);
        // The frame a call's body runs in is the lowest frame of the call.
        objects::FunctionObject* callee = frame->callee();
        if (callee != eval && frame->node() == callee->body())
            break;
    }
    return locals;
}

ScriptValue* declareLocal(const char* name, ScriptValue* value, int operatorCode, EvalFrame& frame)
{
    if (!frame.locals() && !makeCallLocals(frame))
        return nullptr;
    ObjectValue* scopes[] = {frame.locals(), asObject(frame.thisObject()), frame.arguments()};
    for (ObjectValue* scope : scopes) {
        if (!scope)
            continue;
        if (ScriptValue* stored = scope->putProperty(name, value, operatorCode, 1))
            return stored;
    }
    return nullptr;
}

// Identifier -> name
// In value mode the name's value; in reference mode the identifier hands
// itself to the parent as its referenceName and has no value.
int evaluateIdentifier(Evaluator& evaluator)
{
    EvalFrame& frame = evaluator.frame();
    const frontend::SyntaxNode* node = evaluator.node();
    if (frame.wantReference()) {
        frame.setReferenceName(node);
        return evaluator.ascend(nullptr);
    }
    if (!node->text())
        return evaluator.failHere();
    return evaluator.ascend(lookupIdentifier(node, frame, evaluator.context()));
}

} // namespace zeljs::interp
