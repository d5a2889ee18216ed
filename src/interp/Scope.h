// Name resolution: reading, assigning and declaring a bare name from a frame.
#pragma once

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "interp/EvalFrame.h"
#include "objects/ObjectValue.h"
#include "values/PropertyRecord.h"

namespace zeljs::values {
class ScriptValue;
}

namespace zeljs::interp {

class ExecutionContext;

// A name is resolved every time it is evaluated, by searching the objects a
// frame reaches, in this order: the objects of the enclosing with statements of
// the same call (innermost first, each asked once, with its own class's
// lookup); inside a call, the call's locals, arguments and receiver (with the
// plain object lookup, no class refinements); outside calls, the object the
// context was created with as `this` when it is not the global object (so an
// event handler's bare names reach its element); and last the context's global
// object. Nothing is cached between evaluations.

// The value of name; theNull when no scope holds it (an undeclared name reads
// as null, not undefined). Never null. The result is borrowed, or fresh (count
// 0) when a host object made it: a caller that keeps it counts it, and one that
// does not releases a fresh one.
[[nodiscard]] values::ScriptValue* lookupName(const char* name, EvalFrame& frame, ExecutionContext& context);

// The NameId of the name an identifier node (a bare name or the member name
// after a dot) holds, -1 when it is not predefined. It is found by its text
// once and kept in the node's evaluation hint, so that the scopes and the
// classes asked for the name later never look it up again.
[[nodiscard]] int findIdentifierNameId(const frontend::SyntaxNode* identifier);
[[nodiscard]] inline int identifierNameId(const frontend::SyntaxNode* identifier)
{
    const uint16_t hint = identifier->evaluationHint(); // 2 plus the id once found
    return hint ? static_cast<int>(hint) - 2 : findIdentifierNameId(identifier);
}

// lookupName for an identifier node, with the node's NameId.
[[nodiscard]] values::ScriptValue* lookupIdentifier(const frontend::SyntaxNode* identifier, EvalFrame& frame,
                                                    ExecutionContext& context);

// The global object's answer for a name no nearer scope holds: theNull when
// it has none (or there is no global object). Never null; borrowed, or fresh
// when a host object made it, as lookupName's. A name that is not predefined
// (a script's own global, a function it declared) whose record the global
// object's own search finds with a value is answered from that record when
// the object's lookup takes its own records first (the search leaves
// lastFoundPosition as the lookup's would); anything else, a miss among them
// (which may ask the host), goes through the object's lookup. Inline for
// every global name read inside a call; askGlobalObject is the lookup.
[[nodiscard]] values::ScriptValue* askGlobalObject(objects::ObjectValue* global, const char* name, int nameId);
[[gnu::always_inline]] inline values::ScriptValue* lookupGlobalName(objects::ObjectValue* global, const char* name,
                                                                    int nameId)
{
    if (global && nameId == objects::ObjectValue::kNameIdNotPredefined && global->ownRecordsFirst()) {
        values::PropertyRecord* record = nullptr;
        if (global->findOwnPropertyInPlace(name, record, engine().lastFoundPosition) && record && record->value())
            return record->value();
    }
    return askGlobalObject(global, name, nameId);
}

// Assigns value to name under operatorCode (322 "=", a compound code, or an
// increment code whose value is the subtrahend). Inside a call it tries, without
// creating anything, the locals, then the receiver, then the arguments (note:
// reading prefers a parameter over a property of `this`, assigning prefers the
// property of `this`); then the global object, where only a plain "=" creates
// the name. with objects are never assigned through. Answers the stored value
// (the value before the update for postfix codes), or null when every scope
// refused, which the caller reports as a run-time error.
[[nodiscard]] values::ScriptValue* assignName(const char* name, values::ScriptValue* value, int operatorCode,
                                              EvalFrame& frame, ExecutionContext& context);
// assignName for an identifier node, with the node's NameId.
[[nodiscard]] values::ScriptValue* assignIdentifier(const frontend::SyntaxNode* identifier,
                                                    values::ScriptValue* value, int operatorCode, EvalFrame& frame,
                                                    ExecutionContext& context);

// The local declaration of a call: assigns with create on the first of locals,
// receiver and arguments that is present and accepts it (normally the locals
// take the name). A call whose locals are not made yet gets them first
// (makeCallLocals); frame is the top frame. Null when none did or memory ran out.
[[nodiscard]] values::ScriptValue* declareLocal(const char* name, values::ScriptValue* value, int operatorCode,
                                                EvalFrame& frame);

// A call's locals are made by its first declaration, not by the call: most
// calls declare nothing. Makes an empty locals object and gives it to every
// frame of the call that top (the top frame) is in, from top down to the
// call's body frame, passing through the frames of code that eval runs for the
// call. Null when memory runs out (no frame changed).
[[nodiscard]] objects::ObjectValue* makeCallLocals(EvalFrame& top);

// Whether a var declaration in frame makes a local (declareLocal) rather than
// a global: inside a call, except in code that eval runs for the top level.
// eval borrows its caller's locals, and top-level code has none, so its var
// declares a global as a top-level var does.
[[nodiscard]] bool declaresLocals(const EvalFrame& frame);

} // namespace zeljs::interp
