// The engine's object: named properties in creation order, an internal value and a constructor link.
#pragma once

#include "api/Engine.h"
#include "util/ListLink.h"
#include "values/PropertyRecord.h"
#include "values/ReferenceHolder.h"
#include "values/ScriptValue.h"

#include <cstdint>

namespace zeljs::objects {

class FunctionObject;
class PropertyIndex;

// Lists longer than this are searched through a name index once a search
// has walked past this many records.
constexpr int32_t kIndexedLength = 8;

// How the first bytes of two names compare. Property names are mostly a few
// bytes long, which a loop here compares in fewer instructions than a call to
// strcmp; names that agree in all their first kComparedHere bytes are left to strcmp.
constexpr int kComparedHere = 16;
enum class ShortMatch { Different, Same, SamePrefix };

inline ShortMatch compareShortName(const char* left, const char* right)
{
    for (int at = 0; at < kComparedHere; ++at) {
        if (left[at] != right[at])
            return ShortMatch::Different;
        if (left[at] == '\0')
            return ShortMatch::Same;
    }
    return ShortMatch::SamePrefix;
}

// Whether two names are the same text: compareShortName's loop, not bounded.
constexpr bool sameName(const char* left, const char* right)
{
    for (; *left == *right; ++left, ++right) {
        if (*left == '\0')
            return true;
    }
    return false;
}

// An object. Its properties are PropertyRecords kept in the order they were
// created and found by exact name: a linear search of a short list, and of a
// longer one a hash index that answers exactly what the search would (the
// first record of the name, at its position). The internal value is
// what a String, Date or Function object wraps; the constructor function is the
// one that built the object with `new`, and its prototype continues every lookup
// that misses on the object itself. Names the predefined-name table knows can
// also be answered by the object's class through getBuiltinProperty, without
// any stored record.
//
// The object owns its records and one count each of its internal value and its
// constructor. All three are given back through the reference protocol when the
// object is destroyed, so a chain of objects holding each other is released by
// the protocol's queue and never by nested destructors.
class ObjectValue : public values::ReferenceHolder {
public:
    // An empty object with no internal value and no constructor.
    ObjectValue() = default;
    // An object built by `new` with constructor (may be null) and the call's
    // argument list (an object whose properties are the arguments in order, or
    // null). The object counts the constructor; a native constructor with an id
    // above 2000 then initialises it through construct.
    ObjectValue(FunctionObject* constructor, ObjectValue* arguments);
    ~ObjectValue() override;

    // Gives back the records, the internal value and the constructor.
    void releaseReferences() override;
    void forEachCountedReference(values::ReferenceVisitor& visitor) override;

    // Value operations.
    int toBoolean() override { return 1; }
    // "object", unless the object wraps an internal value: then the prototype's
    // formatInternalValue for it (a Date's date), or else the value's own text.
    const char* toText() override;
    int isObject() override { return 1; }
    values::StringValue* typeName() override;
    // An object made by the Function constructor is called through the function it wraps.
    FunctionObject* asFunction() override;
    int isStringObject() override;

    // Object operations, in this order after the value operations.

    // The text an object of this class gives for internalValue, or null when the
    // class has no text of its own for it.
    virtual const char* formatInternalValue(values::ScriptValue* internalValue);
    // A property the class supplies without storing it (nameId is a NameId,
    // never negative), or null. Plain objects answer assign, eval, toString and
    // valueOf with the engine's shared native functions.
    virtual values::ScriptValue* getBuiltinProperty(int nameId);
    // A name whose NameId has not been looked up yet.
    static constexpr int kNameIdUnknown = -2;
    // The NameId of a name the predefined-name table does not hold.
    static constexpr int kNameIdNotPredefined = -1;
    // Own records first, then the constructor's prototype chain, then the
    // class's built-ins. The result is borrowed; null when there is none.
    values::ScriptValue* getProperty(const char* name) { return getNamedProperty(name, kNameIdUnknown); }
    // getProperty for a caller that may know the name's NameId already: nameId
    // is kNameIdUnknown, or the name's NameId (-1 when it is not predefined),
    // so a name read again and again is not looked up by its text each time.
    // A class that overrides it so that a name with NameId -1 may get an
    // answer other than lookupProperty's clears ownRecordsFirst.
    virtual values::ScriptValue* getNamedProperty(const char* name, int nameId);
    // Whether, for a name that is not predefined (NameId -1), getNamedProperty
    // answers an own record's value, when there is one, before anything else
    // (as lookupProperty does), and putNamedProperty assigns an own record,
    // when there is one, as assignExistingProperty does: a caller that found
    // the record by the own search has the class's answer without the call.
    bool ownRecordsFirst() const { return m_ownRecordsFirst; }
    // The lookup of ObjectValue::getProperty (own records, the prototype chain,
    // the class's built-ins), for callers that ask several objects for one
    // name: nameId is kNameIdUnknown or the name's NameId (-1 when it is not
    // predefined). An unknown id the lookup needs is found once and stored
    // back, so the name's text is measured and hashed at most once.
    // The own records are searched first, apart from the rest: a name found
    // there (most lookups) costs no more than the search, and so does a miss
    // on an object without a prototype for a name no class serves (the miss
    // has already left lastFoundPosition at 0). Inline: the scope walk asks
    // several objects for every bare name.
    values::ScriptValue* lookupProperty(const char* name, int& nameId)
    {
        if (!name)
            return nullptr;
        if (values::PropertyRecord* record = findOwnProperty(name))
            return record->value();
        if (nameId == kNameIdNotPredefined && !m_constructorFunction)
            return nullptr;
        return lookupBeyondOwnProperties(name, nameId);
    }
    // Fast path: the own search of findOwnProperty where it takes no call: on
    // a list without an index, a name whose first kComparedHere bytes decide
    // it, within the first kIndexedLength records (so the search would build
    // no index). True, with record the first record of that name or null and
    // position its 1-based position or 0, as the search leaves them; false,
    // with neither changed, when only the full search can tell.
    bool findOwnPropertyInPlace(const char* name, values::PropertyRecord*& record, int32_t& position) const;
    // Whether getNamedProperty(name, nameId) would find a value, told without
    // making the value, for a caller that only chooses where to look. Unknown
    // when that cannot be told without the lookup itself (then the caller
    // looks up as before): every class object answers Unknown unless its
    // answer can neither call the host nor differ from its lookup's. The own
    // records are searched as the lookup searches them.
    enum class Presence : uint8_t { Absent, Present, Unknown };
    virtual Presence namedPropertyPresence(const char* name, int nameId);
    // Assigns value to the property under operatorCode (a token code: 322 "=",
    // a compound assignment, or an increment code 291, 294, 301, 304 whose value
    // is the operand of a subtraction: -1 increments). A missing property is made
    // only when create is non-zero. Answers the property's value after the
    // assignment (the value before it for postfix codes), or null when the
    // assignment is refused or memory runs out.
    values::ScriptValue* putProperty(const char* name, values::ScriptValue* value, int operatorCode, int create)
    {
        return putNamedProperty(name, kNameIdUnknown, value, operatorCode, create);
    }
    // putProperty with the name's NameId as getNamedProperty takes it. A
    // class that overrides it so that a name with NameId -1 may be stored
    // other than into its own record clears ownRecordsFirst.
    virtual values::ScriptValue* putNamedProperty(const char* name, int nameId, values::ScriptValue* value,
                                                  int operatorCode, int create);
    // The plain object's putNamedProperty without create: the assignment to
    // the own record of that name, or null when there is none or the
    // assignment is refused. Not virtual, so no class refines it; the caller
    // knows no class of the object serves the name.
    // Inline: every store to a bare name inside a call tries the call's
    // locals and arguments this way, and most of them miss.
    values::ScriptValue* assignOwnProperty(const char* name, values::ScriptValue* value, int operatorCode)
    {
        if (!name)
            return nullptr;
        values::PropertyRecord* record = findOwnPropertyQuietly(name);
        return record ? assignRecord(record, value, operatorCode) : nullptr;
    }
    // assignOwnProperty that tells a missing record (false) from an
    // assignment the record refused (true, with stored null).
    bool assignExistingProperty(const char* name, values::ScriptValue* value, int operatorCode,
                                values::ScriptValue*& stored)
    {
        values::PropertyRecord* record = name ? findOwnPropertyQuietly(name) : nullptr;
        if (!record)
            return false;
        stored = assignRecord(record, value, operatorCode);
        return true;
    }
    // The name the host knows this object by in collections, or null.
    virtual const char* hostName();
    // Initialises a freshly built object for the native constructor nativeId
    // with the `new` call's arguments (may be null). Called once, by the
    // constructor above, never through the table.
    virtual void construct(int32_t nativeId, ObjectValue* arguments);

    // Keyed access: a number key names the decimal text of its integer part
    // (2.9 reads "2", -2 reads "-2"), any other key its text.
    values::ScriptValue* getPropertyByKey(values::ScriptValue* key);
    values::ScriptValue* putPropertyByKey(values::ScriptValue* key, values::ScriptValue* value, int operatorCode,
                                          int create);

    // Appends a new record holding value (stored as "=" stores it) without
    // looking for an existing one; an earlier record of the same name keeps
    // winning lookups. Answers the stored value, or null (and nothing appended)
    // when memory runs out or the value is refused.
    values::ScriptValue* defineProperty(const char* name, values::ScriptValue* value);
    // defineProperty for a list that only hands on what it was given (a
    // call's arguments): the record holds value itself (not null), counted,
    // also a number or a boolean, which "=" would copy. Sharing one cannot
    // be seen: a number or boolean is updated in place only while a single
    // record holds it. Null when memory runs out.
    values::ScriptValue* defineSharedProperty(const char* name, values::ScriptValue* value);

    values::ScriptValue* internalValue() const { return m_internalValue; }
    void setInternalValue(values::ScriptValue* value);
    FunctionObject* constructorFunction() const { return m_constructorFunction; }

    // The record at a 0-based index (a negative index gives the first), or null past the end.
    values::PropertyRecord* propertyAt(int32_t index) const;
    // The value at a 1-based position (1 or less gives the first), or null past
    // the end. Argument lists are read this way.
    values::ScriptValue* propertyValueAt(int32_t position) const;
    // One for-in step over the own records: the name after previousKey (the
    // first when previousKey is absent or null) as a new string, or theNull at
    // the end and when previousKey names no record. A record whose name an
    // earlier record already has is skipped. Null when memory runs out.
    values::ScriptValue* nextPropertyName(values::ScriptValue* previousKey) const;
    // The last record's name as a new string, theNull for an empty object.
    values::ScriptValue* lastPropertyName() const;
    // For the record the last own-list search by name found: how many records
    // before it hold the very same value. 0 after a miss.
    int32_t countEarlierSameValue() const;

    values::PropertyRecord* firstProperty() const { return static_cast<values::PropertyRecord*>(m_properties.first()); }
    values::PropertyRecord* lastProperty() const { return static_cast<values::PropertyRecord*>(m_properties.last()); }
    // The record after record in list order, or null.
    static values::PropertyRecord* nextProperty(const values::PropertyRecord* record)
    {
        return static_cast<values::PropertyRecord*>(record->nextElement());
    }

protected:
    // For a class whose getNamedProperty answers some names that are not
    // predefined before the own records (see ownRecordsFirst).
    void clearOwnRecordsFirst() { m_ownRecordsFirst = false; }
    // Subclasses that reorder their records (arrays) work on the list directly;
    // the name index no longer matches a reordered list, so it is dropped here
    // and rebuilt by a later search.
    util::ListHead& properties()
    {
        dropPropertyIndex();
        return m_properties;
    }
    // ObjectValue::putNamedProperty, inline for the classes whose stores end
    // in it: a window's globals are assigned through it at every store.
    values::ScriptValue* putPlainProperty(const char* name, values::ScriptValue* value, int operatorCode, int create)
    {
        if (!name)
            return nullptr;
        if (values::PropertyRecord* record = findOwnPropertyQuietly(name))
            return assignRecord(record, value, operatorCode);
        return create ? createProperty(name, value, operatorCode) : nullptr;
    }
    // Forgets the name index; lookups walk the list until a long walk builds it again.
    void dropPropertyIndex() const;
    // The own record of that exact name, or null. Leaves the engine's
    // lastFoundPosition at the record's 1-based position, 0 after a miss.
    values::PropertyRecord* findOwnProperty(const char* name) const;
    // The own record of that exact name without touching lastFoundPosition.
    values::PropertyRecord* findOwnPropertyQuietly(const char* name) const
    {
        int32_t position = 0;
        return searchOwnProperties(name, position);
    }
    // The prototype that continues a lookup missing on this object: the
    // constructor's functionPrototype, or null.
    ObjectValue* lookupPrototype() const;

private:
    // An assignment to an own record: postfix, prefix or compound as operatorCode says.
    values::ScriptValue* assignRecord(values::PropertyRecord* record, values::ScriptValue* value, int operatorCode);
    // The new record of putNamedProperty with create, holding value as
    // operatorCode assigns it (null when the assignment is refused).
    values::ScriptValue* createProperty(const char* name, values::ScriptValue* value, int operatorCode);
    // lookupProperty once the own records have missed.
    values::ScriptValue* lookupBeyondOwnProperties(const char* name, int& nameId);
    // Finds the first record of that exact name and its 1-based position (0
    // after a miss), through the index when there is one; a walk past
    // kIndexedLength records builds the index for the next search.
    values::PropertyRecord* searchOwnProperties(const char* name, int32_t& position) const;
    // searchOwnProperties where findOwnPropertyInPlace cannot tell: through
    // the index, or by a walk comparing whole names that builds the index
    // when it passes kIndexedLength records.
    values::PropertyRecord* searchOwnPropertiesFully(const char* name, int32_t& position) const;
    // Appends record at the end of the list and tells the index.
    void appendProperty(values::PropertyRecord* record);

    bool m_ownRecordsFirst = true;
    util::ListHead m_properties;
    values::ScriptValue* m_internalValue = nullptr;
    FunctionObject* m_constructorFunction = nullptr;
    // Owned; null for short lists and whenever it could not be made or kept.
    mutable PropertyIndex* m_propertyIndex = nullptr;
};

// Inline: every lookup and assignment of a property goes through them. The
// walk stops at the head by address and compares short names itself; it
// calls nothing, so it needs almost no registers saved. It finds what strcmp
// over the records in order finds.
inline bool ObjectValue::findOwnPropertyInPlace(const char* name, values::PropertyRecord*& found,
                                                int32_t& position) const
{
    if (m_propertyIndex)
        return false;
    int32_t walked = 0;
    const util::ListLink* head = &m_properties;
    for (util::ListLink* link = head->nextLink(); link != head; link = link->nextLink()) {
        if (++walked > kIndexedLength)
            return false;
        auto* record = static_cast<values::PropertyRecord*>(link);
        const char* recordName = record->name();
        if (recordName[0] != name[0])
            continue;
        // The first bytes agree, so the compare starts after them (an empty
        // name is then the same name).
        const ShortMatch match = name[0] ? compareShortName(recordName + 1, name + 1) : ShortMatch::Same;
        if (match == ShortMatch::SamePrefix)
            return false;
        if (match == ShortMatch::Same) {
            position = walked;
            found = record;
            return true;
        }
    }
    position = 0;
    found = nullptr;
    return true;
}

inline values::PropertyRecord* ObjectValue::searchOwnProperties(const char* name, int32_t& position) const
{
    values::PropertyRecord* record = nullptr;
    if (findOwnPropertyInPlace(name, record, position))
        return record;
    return searchOwnPropertiesFully(name, position);
}

inline values::PropertyRecord* ObjectValue::findOwnProperty(const char* name) const
{
    return searchOwnProperties(name, engine().lastFoundPosition);
}

} // namespace zeljs::objects
