// Objects: own-property lookup and assignment, the prototype chain, keyed access and enumeration.
#include "objects/ObjectValue.h"

#include "api/Engine.h"
#include "frontend/TokenCode.h"
#include "objects/FunctionObject.h"
#include "objects/NativeConstruction.h"
#include "objects/PropertyIndex.h"
#include "values/BooleanValue.h"
#include "values/NativeIds.h"
#include "values/NullValue.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/PredefinedNames.h"
#include "values/SharedValues.h"
#include "values/StringValue.h"
#include "values/ValueAssignment.h"
#include "values/WorkCharge.h"

#include <cstring>

namespace zeljs::objects {

using values::PropertyRecord;
using values::ScriptValue;

namespace {

using values::NativeId;
using values::nativeIdValue;

constexpr int32_t kStringConstructorId = nativeIdValue(NativeId::StringConstructor);
constexpr int32_t kArrayConstructorId = nativeIdValue(NativeId::ArrayConstructor);
constexpr int32_t kDateConstructorId = nativeIdValue(NativeId::DateConstructor);
constexpr int32_t kFunctionConstructorId = nativeIdValue(NativeId::FunctionConstructor);

// A decimal integer has at most 20 characters with its sign.
constexpr int kKeyTextSize = values::kDecimalTextSize;

// The digits of an all-digit name as atol of the 32-bit runtime reads them:
// saturated at the largest 32-bit long instead of overflowing. The empty name is 0.
int64_t digitNameValue(const char* name)
{
    constexpr int64_t kLongMax = 2147483647;
    int64_t value = 0;
    for (const char* digit = name; *digit; ++digit) {
        value = value * 10 + (*digit - '0');
        if (value > kLongMax)
            return kLongMax;
    }
    return value;
}

// The name a key selects: a number names the decimal text of its integer part,
// anything else its own text (null when it has none). A long name is charged
// as read byte by byte: the search hashes it and compares it with the record
// it finds, and arrays check it for digits.
const char* keyName(ScriptValue* key, char (&buffer)[kKeyTextSize])
{
    if (!key)
        return nullptr;
    if (key->isString()) {
        values::TextChunk* chunk = static_cast<values::StringValue*>(key)->firstChunk();
        values::chargeReading(chunk ? chunk->length() : 0);
        return key->toText();
    }
    if (!key->isNumber()) {
        const char* text = key->toText();
        values::chargeReading(text ? std::strlen(text) : 0);
        return text;
    }
    values::writeDecimal(key->toInteger(), buffer);
    return buffer;
}

// A value equal to before that the caller of a postfix update owns alone (count
// 0), for when the holder that kept before alive is its last one. Only numbers,
// numeric strings and booleans survive a subtraction update, so only they are
// copied.
ScriptValue* freshCopyOf(ScriptValue* before)
{
    if (before->isNumber())
        return before->holdsNaN() ? values::NumberValue::makeNaN() : values::NumberValue::create(before->toNumber());
    if (before->isBoolean())
        return before->toBoolean() ? static_cast<ScriptValue*>(engine().theTrue) : engine().theFalse;
    if (before->isString())
        return values::StringValue::create(before->toText());
    return nullptr;
}

// x++ and x--: the record is updated by subtraction and the result is the value
// it held before. Keeping that value counted while the update runs keeps it
// alive and stops an in-place update of a number held only by the record.
ScriptValue* applyPostfix(PropertyRecord* record, ScriptValue* operand)
{
    ScriptValue* before = record->value();
    // The common case: a number only the record holds, updated by a number,
    // neither of them NaN. The old value is copied for the caller and the
    // record's number updated in place, as applyAssignment would update it,
    // instead of the record getting a new number and the old one a copy.
    if (before && before->isNumberValue() && operand->isNumberValue() && before->refCount() == 1) {
        auto* held = static_cast<values::NumberValue*>(before);
        auto* given = static_cast<values::NumberValue*>(operand);
        if (!held->nanFlag() && !given->nanFlag()) {
            values::NumberValue* copy = values::NumberValue::create(held->number());
            if (copy)
                values::applyNumberOp(held, given->number(), frontend::MinusAssign);
            return copy;
        }
    }
    values::retainValue(before);
    if (!values::applyAssignment(record, operand, frontend::MinusAssign)) {
        values::dropRef(before);
        return nullptr;
    }
    ScriptValue* result = before;
    if (before && before->refCount() == 1)
        result = freshCopyOf(before);
    values::dropRef(before);
    return result;
}

} // namespace

ObjectValue::ObjectValue(FunctionObject* constructor, ObjectValue* arguments)
{
    values::assignRef(m_constructorFunction, constructor);
    if (constructor && constructor->nativeId() > nativeIdValue(NativeId::FirstConstructor))
        construct(constructor->nativeId(), arguments);
}

ObjectValue::~ObjectValue() { ObjectValue::releaseReferences(); }

void ObjectValue::releaseReferences()
{
    // Each record gives back its value's count as it is deleted; values whose
    // last count goes are queued by the protocol, not destroyed here.
    dropPropertyIndex();
    m_properties.deleteAll();
    FunctionObject* constructor = m_constructorFunction;
    values::ScriptValue* internal = m_internalValue;
    m_constructorFunction = nullptr;
    m_internalValue = nullptr;
    values::dropRef(constructor);
    values::dropRef(internal);
}

void ObjectValue::forEachCountedReference(values::ReferenceVisitor& visitor)
{
    for (values::PropertyRecord* record = firstProperty(); record; record = nextProperty(record))
        if (values::ScriptValue* value = record->value())
            visitor.visit(value);
    if (m_constructorFunction)
        visitor.visit(m_constructorFunction);
    if (m_internalValue)
        visitor.visit(m_internalValue);
}

const char* ObjectValue::toText()
{
    if (m_internalValue) {
        if (ObjectValue* prototype = lookupPrototype()) {
            if (const char* text = prototype->formatInternalValue(m_internalValue))
                return text;
        }
        return m_internalValue->toText();
    }
    return values::typeNameText(TypeName::Object);
}

values::StringValue* ObjectValue::typeName() { return values::sharedTypeName(TypeName::Object); }

FunctionObject* ObjectValue::asFunction() { return m_internalValue ? m_internalValue->asFunction() : nullptr; }

int ObjectValue::isStringObject()
{
    return m_constructorFunction && m_constructorFunction->nativeId() == kStringConstructorId;
}

const char* ObjectValue::formatInternalValue(ScriptValue*) { return nullptr; }

ScriptValue* ObjectValue::getBuiltinProperty(int nameId)
{
    NativeId methodId = NativeId::Assign;
    switch (static_cast<values::NameId>(nameId)) {
    case values::NameId::Assign:
        methodId = NativeId::Assign;
        break;
    case values::NameId::Eval:
        methodId = NativeId::Eval;
        break;
    case values::NameId::ToString:
        methodId = NativeId::ToString;
        break;
    case values::NameId::ValueOf:
        methodId = NativeId::ValueOf;
        break;
    default:
        return nullptr;
    }
    return engine().methodFunctions[nativeIdValue(methodId) - kFirstMethodId];
}

// The prototype chain is walked in a loop: prototypes that are plain objects
// are searched here in turn, and the first prototype that is a class object
// answers through its own getProperty (class objects have no constructor, so
// that call goes no deeper). A chain that leads back into itself ends once
// every object on it has been searched.
ScriptValue* ObjectValue::getNamedProperty(const char* name, int nameId) { return lookupProperty(name, nameId); }

ObjectValue::Presence ObjectValue::namedPropertyPresence(const char* name, int nameId)
{
    if (!name)
        return Presence::Absent;
    if (PropertyRecord* record = findOwnProperty(name))
        return record->value() ? Presence::Present : Presence::Absent;
    if (nameId == static_cast<int>(values::NameId::NotPredefined) && !m_constructorFunction)
        return Presence::Absent;
    return Presence::Unknown;
}

ScriptValue* ObjectValue::lookupBeyondOwnProperties(const char* name, int& nameId)
{
    ObjectValue* object = this;
    ObjectValue* trailing = this; // moves at half speed; meeting it means a cycle
    bool advanceTrailing = false;
    bool walkedPlainPrototype = false;
    for (;;) {
        if (object != this) {
            if (PropertyRecord* record = object->findOwnProperty(name))
                return record->value();
        }
        ObjectValue* prototype = object->lookupPrototype();
        if (!prototype)
            break;
        if (prototype->isClassObject()) {
            if (ScriptValue* found = prototype->getNamedProperty(name, nameId))
                return found;
            break;
        }
        object = prototype;
        walkedPlainPrototype = true;
        if (advanceTrailing)
            trailing = trailing->lookupPrototype();
        advanceTrailing = !advanceTrailing;
        if (object == trailing)
            break;
    }
    engine().lastFoundPosition = 0;

    if (nameId == kNameIdUnknown)
        nameId = static_cast<int>(values::findPredefinedName(name));
    if (nameId < 0)
        return nullptr;
    // Every plain prototype answers the built-ins every plain object answers;
    // the deepest one is asked first, then this object's class.
    if (walkedPlainPrototype) {
        if (ScriptValue* found = ObjectValue::getBuiltinProperty(nameId))
            return found;
    }
    return getBuiltinProperty(nameId);
}

ScriptValue* ObjectValue::assignRecord(PropertyRecord* record, ScriptValue* value, int operatorCode)
{
    switch (operatorCode) {
    case frontend::PostIncrement:
    case frontend::PostDecrement:
        return applyPostfix(record, value);
    case frontend::PreIncrement:
    case frontend::PreDecrement:
        operatorCode = frontend::MinusAssign;
        break;
    default:
        break;
    }
    return values::applyAssignment(record, value, operatorCode) ? record->value() : nullptr;
}

ScriptValue* ObjectValue::putNamedProperty(const char* name, int, ScriptValue* value, int operatorCode, int create)
{
    return putPlainProperty(name, value, operatorCode, create);
}

ScriptValue* ObjectValue::createProperty(const char* name, ScriptValue* value, int operatorCode)
{
    PropertyRecord* record = PropertyRecord::create(name);
    if (!record)
        return nullptr;
    // A refused assignment still makes the property: it then holds null.
    (void)values::applyAssignment(record, value, operatorCode);
    appendProperty(record);

    // Objects built by the Array native function through this class keep a
    // stored "length" one past the highest index assigned.
    if (m_constructorFunction && m_constructorFunction->nativeId() == kArrayConstructorId &&
        values::isDigitString(name)) {
        const int64_t index = digitNameValue(name);
        for (PropertyRecord* other = firstProperty(); other; other = nextProperty(other)) {
            if (std::strcmp(other->name(), "length") != 0 || !other->value())
                continue;
            if (!(other->value()->toNumber() > static_cast<double>(index)))
                (void)values::storeNumber(other, static_cast<double>(index + 1));
        }
    }
    return record->value();
}

const char* ObjectValue::hostName() { return nullptr; }

// Only String, Date and Function initialise what they build; every other
// native constructor leaves the object plain.
void ObjectValue::construct(int32_t nativeId, ObjectValue* arguments)
{
    switch (nativeId) {
    case kStringConstructorId:
        constructStringObject(*this, arguments);
        break;
    case kDateConstructorId:
        constructDateObject(*this, arguments);
        break;
    case kFunctionConstructorId:
        constructFunctionObject(*this, arguments);
        break;
    default:
        break;
    }
}

ScriptValue* ObjectValue::getPropertyByKey(ScriptValue* key)
{
    char buffer[kKeyTextSize];
    return getProperty(keyName(key, buffer));
}

ScriptValue* ObjectValue::putPropertyByKey(ScriptValue* key, ScriptValue* value, int operatorCode, int create)
{
    char buffer[kKeyTextSize];
    return putProperty(keyName(key, buffer), value, operatorCode, create);
}

ScriptValue* ObjectValue::defineProperty(const char* name, ScriptValue* value)
{
    PropertyRecord* record = PropertyRecord::create(name);
    if (!record)
        return nullptr;
    if (!values::applyAssignment(record, value, frontend::Assign)) {
        delete record;
        return nullptr;
    }
    appendProperty(record);
    return record->value();
}

ScriptValue* ObjectValue::defineSharedProperty(const char* name, ScriptValue* value)
{
    PropertyRecord* record = PropertyRecord::create(name);
    if (!record)
        return nullptr;
    record->setValue(value);
    appendProperty(record);
    return value;
}

void ObjectValue::setInternalValue(ScriptValue* value) { values::assignRef(m_internalValue, value); }

PropertyRecord* ObjectValue::propertyAt(int32_t index) const
{
    PropertyRecord* record = firstProperty();
    for (int32_t skipped = 0; record && skipped < index; ++skipped)
        record = nextProperty(record);
    return record;
}

ScriptValue* ObjectValue::propertyValueAt(int32_t position) const
{
    PropertyRecord* record = propertyAt(position - 1);
    return record ? record->value() : nullptr;
}

ScriptValue* ObjectValue::nextPropertyName(ScriptValue* previousKey) const
{
    PropertyRecord* candidate = nullptr;
    if (!previousKey || previousKey->isNull()) {
        candidate = firstProperty();
    } else if (const char* previousName = previousKey->toText()) {
        if (PropertyRecord* previous = findOwnPropertyQuietly(previousName))
            candidate = nextProperty(previous);
    }
    // The loop knows where it is only by the name it was given last, and a name
    // is always found at its first record. A later record of the same name (an
    // argument list keeps every surplus argument under the empty name) would
    // send the loop back there for ever, so it is skipped: each name comes once.
    while (candidate && findOwnPropertyQuietly(candidate->name()) != candidate)
        candidate = nextProperty(candidate);
    if (!candidate)
        return engine().theNull;
    return values::StringValue::create(candidate->name());
}

ScriptValue* ObjectValue::lastPropertyName() const
{
    PropertyRecord* last = lastProperty();
    if (!last)
        return engine().theNull;
    return values::StringValue::create(last->name());
}

int32_t ObjectValue::countEarlierSameValue() const
{
    const int32_t position = engine().lastFoundPosition;
    if (position <= 0)
        return 0;
    PropertyRecord* found = propertyAt(position - 1);
    if (!found)
        return 0;
    int32_t count = 0;
    for (auto* earlier = static_cast<PropertyRecord*>(found->previousElement()); earlier;
         earlier = static_cast<PropertyRecord*>(earlier->previousElement())) {
        if (earlier->value() == found->value())
            ++count;
    }
    return count;
}

void ObjectValue::dropPropertyIndex() const
{
    delete m_propertyIndex;
    m_propertyIndex = nullptr;
}

PropertyRecord* ObjectValue::searchOwnPropertiesFully(const char* name, int32_t& position) const
{
    if (m_propertyIndex)
        return m_propertyIndex->find(name, position);
    int32_t walked = 0;
    PropertyRecord* found = nullptr;
    const util::ListLink* head = &m_properties;
    for (util::ListLink* link = head->nextLink(); link != head; link = link->nextLink()) {
        ++walked;
        auto* record = static_cast<PropertyRecord*>(link);
        if (std::strcmp(record->name(), name) == 0) {
            found = record;
            break;
        }
    }
    position = found ? walked : 0;
    // The index is a shortcut only: when it cannot be made, searches go on walking.
    if (walked > kIndexedLength)
        m_propertyIndex = PropertyIndex::build(m_properties);
    return found;
}

void ObjectValue::appendProperty(PropertyRecord* record)
{
    m_properties.append(record);
    if (m_propertyIndex && !m_propertyIndex->noteAppended(record))
        dropPropertyIndex();
}

ObjectValue* ObjectValue::lookupPrototype() const
{
    return m_constructorFunction ? m_constructorFunction->functionPrototype() : nullptr;
}

} // namespace zeljs::objects
