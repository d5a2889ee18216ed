// The built-in class objects: what each serves by predefined name, and their creation at start-up.
#include "objects/BuiltinClassObjects.h"

#include "api/Engine.h"
#include "objects/FunctionObject.h"
#include "objects/NativeFunctions.h"
#include "values/DateConversion.h"
#include "values/NameIds.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace zeljs::objects {

using values::NameId;
using values::ScriptValue;

namespace {

// The largest double and the smallest normal one (not the smallest denormal);
// the infinities are computed from the first when they are read.
constexpr std::array<BuiltinMember, 5> kNumberRows = {{
    {NameId::NaN, MemberKind::NaN, values::NativeId{}, 0.0},
    constant(NameId::MaxValue, 1.7976931348623157e308),
    constant(NameId::MinValue, 2.2250738585072014e-308),
    {NameId::NegativeInfinity, MemberKind::Infinity, values::NativeId{}, -1.0},
    {NameId::PositiveInfinity, MemberKind::Infinity, values::NativeId{}, 1.0},
}};

// Computed when read rather than written as a constant: the product overflows
// to the infinity of its sign, which a constant expression may not do.
double twiceTheLargestDouble(double sign) { return sign * std::numeric_limits<double>::max() * 2.0; }

// The value of a member: borrowed for a method, new (count 0) for a number.
ScriptValue* memberValue(const BuiltinMember& member)
{
    switch (member.kind) {
    case MemberKind::Method:
        return nativeFunction(values::nativeIdValue(member.nativeId));
    case MemberKind::Number:
        return values::NumberValue::create(member.number);
    case MemberKind::NaN:
        return values::NumberValue::makeNaN();
    case MemberKind::Infinity:
        return values::NumberValue::create(twiceTheLargestDouble(member.number));
    }
    return nullptr;
}

constexpr ClassMembers kNumberMembers = indexMembers(kNumberRows);

template <typename Class, typename... Members>
bool registerClassObject(int32_t classCode, Members... members)
{
    ClassObject* object = new (std::nothrow) Class(members...);
    if (!object)
        return false;
    values::retainValue(object);
    engine().classObjects[classCode] = object;
    return true;
}

} // namespace

int ObjectClass::classCode() { return classcode::Object; }
ScriptValue* ObjectClass::getBuiltinProperty(int) { return nullptr; }
ScriptValue* ObjectClass::putBuiltinProperty(int, ScriptValue*, int) { return nullptr; }

ScriptValue* MemberTableClass::getNamedProperty(const char* name, int nameId)
{
    if (!name || nameId < 0)
        return ClassObject::getNamedProperty(name, nameId);
    if (ScriptValue* member = MemberTableClass::getBuiltinProperty(nameId))
        return member;
    return getPropertyPastBuiltins(name, nameId);
}

ScriptValue* MemberTableClass::getBuiltinProperty(int nameId)
{
    if (!m_members || nameId < 0 || nameId >= values::kPredefinedNameCount)
        return nullptr;
    const int row = m_members->index[static_cast<std::size_t>(nameId)];
    return row < 0 ? nullptr : memberValue(m_members->rows[row]);
}

ScriptValue* MemberTableClass::putBuiltinProperty(int, ScriptValue*, int) { return nullptr; }

ObjectValue::Presence MemberTableClass::namedPropertyPresence(const char* name, int nameId)
{
    if (!name || !m_members || nameId < 0 || nameId >= values::kPredefinedNameCount)
        return Presence::Unknown;
    const int row = m_members->index[static_cast<std::size_t>(nameId)];
    if (row < 0 || m_members->rows[row].kind != MemberKind::Method)
        return Presence::Unknown;
    return nativeFunction(values::nativeIdValue(m_members->rows[row].nativeId)) ? Presence::Present
                                                                                 : Presence::Unknown;
}

int StringClass::classCode() { return classcode::String; }

NumberClass::NumberClass() : MemberTableClass(&kNumberMembers) {}
int NumberClass::classCode() { return classcode::Number; }

int MathClass::classCode() { return classcode::Math; }

int DateClass::classCode() { return classcode::Date; }

const char* DateClass::formatInternalValue(ScriptValue* internalValue)
{
    if (!internalValue || !internalValue->isNumber() || internalValue->holdsNaN())
        return nullptr;
    // Whole seconds, kept in 64 bits so that times after 2038 print as well.
    const int64_t seconds = values::truncateToInt64(internalValue->toNumber() * 0.001);
    char* buffer = engine().dateText;
    if (!values::formatLocalDate(seconds, buffer, sizeof engine().dateText))
        return nullptr;
    return buffer;
}

bool createBuiltinClassObjects(const LibraryMembers& members)
{
    return registerClassObject<ObjectClass>(classcode::Object) &&
           registerClassObject<StringClass>(classcode::String, members.string) &&
           registerClassObject<MathClass>(classcode::Math, members.math) &&
           registerClassObject<DateClass>(classcode::Date, members.date) &&
           registerClassObject<NumberClass>(classcode::Number);
}

} // namespace zeljs::objects
