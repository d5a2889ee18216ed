// The five built-in class objects: Object, String, Number, Math and Date.
#pragma once

#include "objects/ClassObject.h"

namespace zeljs::objects {

// Each built-in class object is the prototype of the objects its native
// constructor builds and the holder of the constructor's members (Math.PI,
// Number.MAX_VALUE, Date.parse), because a member read on a function looks in
// the function's prototype. The engine makes one of each; none of them serves
// assignments, so an assignment to a member stores an own property that a read
// never reaches (the built-in answers first).

// Constructor 2002 Object: serves no name at all.
class ObjectClass final : public ClassObject {
public:
    int classCode() override;
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
};

// Constructor 2003 String: the string methods, as the shared native functions.
class StringClass final : public ClassObject {
public:
    int classCode() override;
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
};

// Constructor 2004 Number: the number constants, a new number on every read.
class NumberClass final : public ClassObject {
public:
    int classCode() override;
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
};

// Constructor 2007 Math: the mathematical functions, and the constants as a new
// number on every read.
class MathClass final : public ClassObject {
public:
    int classCode() override;
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
};

// Constructor 2008 Date: the date methods; a Date object prints its time as a
// local date text.
class DateClass final : public ClassObject {
public:
    int classCode() override;
    // The local date text of a time in milliseconds, in the engine's one
    // date-text buffer until the next date is formatted; null for anything but
    // a number that is not NaN, and when the time cannot be formatted.
    const char* formatInternalValue(values::ScriptValue* internalValue) override;
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
};

// Makes the five class objects in start-up order (Object, String, Math, Date,
// Number), each counted once for the engine and stored in
// engine().classObjects at its class code. False when memory runs out; what was
// made stays registered and goes with the engine's other objects at tear-down.
[[nodiscard]] bool createBuiltinClassObjects();

} // namespace zeljs::objects
