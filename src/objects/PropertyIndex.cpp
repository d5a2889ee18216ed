// The property index: an open-addressing table of first records by name, probed linearly.
#include "objects/PropertyIndex.h"

#include "values/PropertyRecord.h"

#include <cstring>

namespace zeljs::objects {

using values::PropertyRecord;

namespace {

// The table doubles before it would pass half full, which keeps probe runs
// short. Past the largest table (8M names, a size that fits a 32-bit size_t)
// the index gives up and lookups walk the list.
constexpr uint32_t kSmallestCapacity = 16;
constexpr uint32_t kLargestCapacity = 0x01000000u;

// 32-bit FNV-1a over the bytes of a NUL-terminated name.
uint32_t hashName(const char* name)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(name); *byte; ++byte) {
        hash ^= *byte;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

PropertyIndex::~PropertyIndex() { util::freeBytes(m_slots); }

PropertyIndex* PropertyIndex::build(const util::ListHead& properties)
{
    auto* index = new (std::nothrow) PropertyIndex;
    if (!index)
        return nullptr;
    uint32_t records = 0;
    for (util::ListLink* link = properties.first(); link; link = link->nextElement())
        ++records;
    uint32_t capacity = kSmallestCapacity;
    while (capacity < kLargestCapacity && capacity / 2 <= records)
        capacity *= 2;
    if (!index->resize(capacity)) {
        delete index;
        return nullptr;
    }
    for (util::ListLink* link = properties.first(); link; link = link->nextElement()) {
        if (!index->noteAppended(static_cast<PropertyRecord*>(link))) {
            delete index;
            return nullptr;
        }
    }
    return index;
}

PropertyRecord* PropertyIndex::find(const char* name, int32_t& position) const
{
    const Slot* slot = findSlot(name, hashName(name));
    position = slot ? slot->position : 0;
    return slot ? slot->record : nullptr;
}

const PropertyIndex::Slot* PropertyIndex::findSlot(const char* name, uint32_t hash) const
{
    if (m_capacity == 0)
        return nullptr;
    const uint32_t mask = m_capacity - 1;
    for (uint32_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (!slot.record)
            return nullptr;
        if (slot.hash == hash && std::strcmp(slot.record->name(), name) == 0)
            return &slot;
    }
}

bool PropertyIndex::noteAppended(PropertyRecord* record)
{
    const int32_t position = m_recordCount + 1;
    const uint32_t hash = hashName(record->name());
    if (!findSlot(record->name(), hash)) {
        if (!reserveOneMore())
            return false;
        place(record, hash, position);
    }
    // A record repeating an earlier name takes a position but is never
    // indexed: the earlier record keeps answering.
    m_recordCount = position;
    return true;
}

bool PropertyIndex::reserveOneMore()
{
    if ((m_nameCount + 1) * 2 <= m_capacity)
        return true;
    if (m_capacity >= kLargestCapacity)
        return false;
    return resize(m_capacity ? m_capacity * 2 : kSmallestCapacity);
}

bool PropertyIndex::resize(uint32_t capacity)
{
    auto* slots = static_cast<Slot*>(util::allocateBytes(sizeof(Slot) * capacity));
    if (!slots)
        return false;
    for (uint32_t at = 0; at < capacity; ++at)
        slots[at] = Slot{nullptr, 0, 0};
    Slot* old = m_slots;
    const uint32_t oldCapacity = m_capacity;
    m_slots = slots;
    m_capacity = capacity;
    m_nameCount = 0;
    for (uint32_t at = 0; at < oldCapacity; ++at) {
        if (old[at].record)
            place(old[at].record, old[at].hash, old[at].position);
    }
    util::freeBytes(old);
    return true;
}

void PropertyIndex::place(PropertyRecord* record, uint32_t hash, int32_t position)
{
    const uint32_t mask = m_capacity - 1;
    uint32_t at = hash & mask;
    while (m_slots[at].record)
        at = (at + 1) & mask;
    m_slots[at] = Slot{record, hash, position};
    ++m_nameCount;
}

} // namespace zeljs::objects
