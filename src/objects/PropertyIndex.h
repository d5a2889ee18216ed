// A hash index of an object's property records by name, kept beside the record list.
#pragma once

#include "util/ListLink.h"
#include "util/Memory.h"

#include <cstdint>

namespace zeljs::values {
class PropertyRecord;
}

namespace zeljs::objects {

// Finds the record a walk of a property list from its front would find,
// without the walk: for each distinct name, the earliest record of that name
// and its 1-based position in the list. A later record that repeats a name is
// counted in the positions but never indexed, so the first record keeps
// winning, as it does in the list.
//
// The index is only a shortcut. It stays exact while records are only appended
// (names never change, records leave the list only when the object is
// emptied); an owner that reorders its list or empties it deletes the index.
// When memory runs out the index is not made, or stops being complete and the
// owner deletes it: lookups then walk the list, with the same answers.
class PropertyIndex final : public util::Allocated {
public:
    PropertyIndex(const PropertyIndex&) = delete;
    PropertyIndex& operator=(const PropertyIndex&) = delete;
    ~PropertyIndex();

    // An index of every record of properties, in list order; null when memory runs out.
    [[nodiscard]] static PropertyIndex* build(const util::ListHead& properties);

    // The first record named name (exact bytes, as strcmp compares), with its
    // 1-based position stored in position; null, and position 0, when there is none.
    values::PropertyRecord* find(const char* name, int32_t& position) const;

    // Takes note of record, just appended at the end of the list. False when
    // memory ran out growing the table: the index then misses the record and
    // must be deleted.
    [[nodiscard]] bool noteAppended(values::PropertyRecord* record);

    // How many records the list holds, and how many distinct names are indexed.
    int32_t recordCount() const { return m_recordCount; }
    uint32_t nameCount() const { return m_nameCount; }

private:
    struct Slot {
        values::PropertyRecord* record; // null for a free slot
        uint32_t hash;
        int32_t position;
    };

    PropertyIndex() = default;
    // The slot holding name (whose hash is hash), or null.
    const Slot* findSlot(const char* name, uint32_t hash) const;
    // Makes room for one more name, doubling the table when it would pass half full.
    [[nodiscard]] bool reserveOneMore();
    [[nodiscard]] bool resize(uint32_t capacity);
    // Places a name known to be absent into a table with room for it.
    void place(values::PropertyRecord* record, uint32_t hash, int32_t position);

    Slot* m_slots = nullptr;
    uint32_t m_capacity = 0; // a power of two, or 0 before the first resize
    uint32_t m_nameCount = 0;
    int32_t m_recordCount = 0;
};

} // namespace zeljs::objects
