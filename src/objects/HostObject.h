// Host objects: browser objects whose state lives in the host, reached through its callbacks.
#pragma once

#include "objects/ClassObject.h"
#include "values/NameIds.h"
#include "values/NativeIds.h"
#include "zeljs32.h"

#include <cstdint>

namespace zeljs::objects {

// How a host class serves one predefined name.
enum class HostPropertyKind : uint8_t {
    Host,   // a plain value read through callback 1, written through callback 3 as text
    Object, // an object read through callback 2, written through callback 3 as an object
    Method, // a native method or constructor: functionId names it
    Ready,  // a value the engine supplies itself (the class's readyValue)
};

// One row of a host class's property table.
struct HostProperty {
    values::NameId id;
    HostPropertyKind kind;
    bool writable;
    int16_t functionId; // Method rows only; -1 elsewhere
};

// Rows of the property tables, named as the tables are read: a plain host
// property, an object-valued one, an event handler (object-valued and
// writable), a native method or constructor, a value the engine makes.
namespace hostTable {
constexpr HostProperty host(values::NameId id, bool writable) { return {id, HostPropertyKind::Host, writable, -1}; }
constexpr HostProperty object(values::NameId id, bool writable)
{
    return {id, HostPropertyKind::Object, writable, -1};
}
constexpr HostProperty handler(values::NameId id) { return {id, HostPropertyKind::Object, true, -1}; }
constexpr HostProperty method(values::NameId id, values::NativeId function)
{
    return {id, HostPropertyKind::Method, false, static_cast<int16_t>(values::nativeIdValue(function))};
}
constexpr HostProperty ready(values::NameId id) { return {id, HostPropertyKind::Ready, false, -1}; }

// A whole table and its row count, for propertyTable.
template <int32_t Count>
const HostProperty* rowsOf(const HostProperty (&rows)[Count], int32_t& count)
{
    count = Count;
    return rows;
}
} // namespace hostTable

// Fast path: every read and write of a host property looks up its name's row,
// and the window's table has some fifty rows. Each class table gets a direct
// index from NameId to its first row naming it, built the first time the
// table is searched; it answers exactly as scanTable does. The tables are
// constant data, so the index never goes stale and is shared by every engine;
// each host object keeps a pointer to its class's.
struct HostTableIndex {
    const HostProperty* table = nullptr;
    int32_t count = 0;
    uint8_t rowPlusOne[values::kPredefinedNameCount] = {}; // 0: no row names the id

    // The first row naming nameId, or null.
    const HostProperty* rowOf(int nameId) const
    {
        if (nameId < 0 || nameId >= values::kPredefinedNameCount || rowPlusOne[nameId] == 0)
            return nullptr;
        return &table[rowPlusOne[nameId] - 1];
    }
};

// What describeProperty tells about one name.
struct PropertyDescription {
    bool hasReadyValue = false; // the class's readyValue is the property's value
    bool writable = false;      // assignments are served (by the host, or for methods by an own property)
    int32_t functionId = -1;    // the NativeId of a method or constructor property
    bool objectValued = false;  // reads go to callback 2, writes pass the value as an object
};

// A browser object. The engine keeps the host's handle and answers every
// predefined name through the class's property table: methods and constructors
// are the engine's shared native functions, a few values the engine makes
// itself, and everything else is asked of the host on every read. Nothing the
// host answers is cached.
class HostObject : public ClassObject {
public:
    explicit HostObject(JS_Handle hostHandle) : m_hostHandle(hostHandle) {}

    int isHostObject() override { return 1; }
    JS_Handle hostHandle() const { return m_hostHandle; }

    // The road of every host property read and write.
    values::ScriptValue* getBuiltinProperty(int nameId) override;
    values::ScriptValue* putBuiltinProperty(int nameId, values::ScriptValue* value, int operatorCode) override;
    // The name the host gives this object (callback 1 with the own-name id), or null.
    const char* hostName() override;

    // Whether nameId is a property of the class, and how it is served.
    bool describeProperty(int nameId, PropertyDescription& description);

    // Host-class operation, after the class operations: the first row of the
    // class's tables that names nameId, or null.
    virtual const HostProperty* propertyRow(int nameId);

protected:
    // Whether a lookup handed on may come back to the object that handed it on.
    enum class Reentry : uint8_t { Allowed, Refused };

    // Guards the lookups that hand a name on to other objects the host chose
    // (a window to its document and frames, a document to its forms, a radio
    // group to its button). A host may wire such objects back into each other:
    // a lookup that nests deeper than a page's objects ever do is refused and
    // ends as a miss, so a loop never exhausts the machine stack. With
    // Reentry::Refused a lookup that comes back to an object already busy with
    // one misses at once, so that an object listed in its own collections
    // several times cannot multiply the work at every level; a script run from
    // inside a callback of such a lookup that asks the same object again then
    // misses too.
    class NestedLookup {
    public:
        NestedLookup(HostObject& object, Reentry reentry);
        ~NestedLookup();
        NestedLookup(const NestedLookup&) = delete;
        NestedLookup& operator=(const NestedLookup&) = delete;

        bool allowed() const { return m_entered; }

    private:
        HostObject& m_object;
        bool m_wasBusy; // restored on leaving: an allowed re-entry ends inside the outer lookup
        bool m_entered;
    };

    // Every name the class describes is served by the class alone, also when
    // the host has no answer (an absent callback, an object property the host
    // answers with null): reads never reach a stored property of that name.
    bool ownsName(int nameId) override;

    // HostObject's own propertyRow, inline once the class's index is known,
    // for a class that keeps that propertyRow (the window's lookup).
    const HostProperty* ownPropertyRow(int nameId)
    {
        return m_tableIndex ? m_tableIndex->rowOf(nameId) : HostObject::propertyRow(nameId);
    }
    // The class's property table; propertyRow searches it.
    virtual const HostProperty* propertyTable(int32_t& count) const = 0;
    // The first of the count rows of table that names nameId, or null.
    static const HostProperty* rowInTable(const HostProperty* table, int32_t count, int nameId);
    // The value of a Ready row, made when it is read (fresh or borrowed), or null.
    virtual values::ScriptValue* readyValue(int nameId);
    // Assignment through callback 3 (the host put).
    values::ScriptValue* hostPut(int nameId, values::ScriptValue* value, int operatorCode, bool objectValued);

private:
    JS_Handle m_hostHandle;
    // The index of propertyTable's rows, found at the first row lookup: a
    // class's table is constant, and so is its index.
    const HostTableIndex* m_tableIndex = nullptr;
    bool m_lookupBusy = false; // a NestedLookup of this object is running
};

// A plain host property as host callback 1 answers it for (hostHandle, nameId,
// classCode): a new string, number, boolean or null value (count 0), or null
// when the callback is absent or memory runs out.
[[nodiscard]] values::ScriptValue* readHostProperty(JS_Handle hostHandle, int nameId, int32_t classCode);

} // namespace zeljs::objects
