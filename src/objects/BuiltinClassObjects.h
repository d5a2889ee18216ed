// The five built-in class objects: Object, String, Number, Math and Date.
#pragma once

#include "objects/ClassObject.h"
#include "values/NameIds.h"
#include "values/NativeIds.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeljs::objects {

// How a class serves one predefined name.
enum class MemberKind : uint8_t {
    Method,   // the shared native function of nativeId
    Number,   // a new number holding number
    NaN,      // a new NaN number
    Infinity, // a new number: twice the largest double, with the sign of number
};

// One name a built-in class object serves.
struct BuiltinMember {
    values::NameId id;
    MemberKind kind;
    values::NativeId nativeId; // Method rows only
    double number;             // Number and Infinity rows only
};

constexpr BuiltinMember method(values::NameId id, values::NativeId nativeId)
{
    return {id, MemberKind::Method, nativeId, 0.0};
}
constexpr BuiltinMember constant(values::NameId id, double number)
{
    return {id, MemberKind::Number, values::NativeId{}, number};
}

// The members of one class object: its rows and, for each NameId, the row that
// serves it or -1 (what a scan from the first row finds, without the scan).
// The libraries in builtins/ build one from their registration tables where
// they are compiled and hand it to createBuiltinClassObjects.
struct ClassMembers {
    const BuiltinMember* rows;
    std::size_t count;
    std::array<int8_t, values::kPredefinedNameCount> index;
};

template <std::size_t Count>
constexpr ClassMembers indexMembers(const std::array<BuiltinMember, Count>& table)
{
    static_assert(Count < 128, "rows fit the index");
    ClassMembers members{table.data(), Count, {}};
    for (int8_t& row : members.index)
        row = -1;
    // From the last row back, so that the first of two rows for one id wins.
    for (std::size_t row = Count; row-- > 0;)
        members.index[static_cast<std::size_t>(table[row].id)] = static_cast<int8_t>(row);
    return members;
}

// The method rows of a library's registration table, in its order: every row
// has a name and a native id.
template <typename Row, std::size_t Count>
constexpr std::array<BuiltinMember, Count> methodsOf(const Row (&rows)[Count])
{
    std::array<BuiltinMember, Count> members{};
    for (std::size_t row = 0; row < Count; ++row)
        members[row] = method(rows[row].name, rows[row].id);
    return members;
}

// Two member lists, the first one's rows first.
template <std::size_t First, std::size_t Second>
constexpr std::array<BuiltinMember, First + Second> joinMembers(const std::array<BuiltinMember, First>& first,
                                                                const std::array<BuiltinMember, Second>& second)
{
    std::array<BuiltinMember, First + Second> members{};
    for (std::size_t row = 0; row < First; ++row)
        members[row] = first[row];
    for (std::size_t row = 0; row < Second; ++row)
        members[First + row] = second[row];
    return members;
}

// A class object whose members a library hands it; made without them (as the
// object tests do), it serves no name.
class MemberTableClass : public ClassObject {
public:
    explicit MemberTableClass(const ClassMembers* members = nullptr) : m_members(members) {}
    // ClassObject's lookup, with the table's members read without a call
    // through the class: Math.floor and a Date's getters come here at every
    // call.
    values::ScriptValue* getNamedProperty(const char* name, int nameId) override;
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
    // Present for a method the table serves (Math.floor), which the class
    // answers before anything else; Unknown for everything else.
    Presence namedPropertyPresence(const char* name, int nameId) override;

private:
    const ClassMembers* m_members;
};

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
class StringClass final : public MemberTableClass {
public:
    using MemberTableClass::MemberTableClass;
    int classCode() override;
};

// Constructor 2004 Number: the number constants, a new number on every read.
class NumberClass final : public MemberTableClass {
public:
    NumberClass();
    int classCode() override;
};

// Constructor 2007 Math: the mathematical functions, and the constants as a new
// number on every read.
class MathClass final : public MemberTableClass {
public:
    using MemberTableClass::MemberTableClass;
    int classCode() override;
};

// Constructor 2008 Date: the date methods; a Date object prints its time as a
// local date text.
class DateClass final : public MemberTableClass {
public:
    using MemberTableClass::MemberTableClass;
    int classCode() override;
    // The local date text of a time in milliseconds, in the engine's one
    // date-text buffer until the next date is formatted; null for anything but
    // a number that is not NaN, and when the time cannot be formatted.
    const char* formatInternalValue(values::ScriptValue* internalValue) override;
};

// The members the libraries give the String, Math and Date class objects.
struct LibraryMembers {
    const ClassMembers* string;
    const ClassMembers* math;
    const ClassMembers* date;
};

// Makes the five class objects in start-up order (Object, String, Math, Date,
// Number), each counted once for the engine and stored in
// engine().classObjects at its class code. False when memory runs out; what was
// made stays registered and goes with the engine's other objects at tear-down.
[[nodiscard]] bool createBuiltinClassObjects(const LibraryMembers& members);

} // namespace zeljs::objects
