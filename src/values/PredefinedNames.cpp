// The predefined-name table as constant data, its hash and its lookup.
#include "values/PredefinedNames.h"

#include "values/PredefinedNameTable.h"

#include <cstring>

namespace zeljs::values {

namespace {

constexpr std::size_t textLength(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// The table's invariants, checked where it is compiled: every stored hash is
// its name's, names run by length and then by strictly ascending hash, and
// each length-index entry is the first id of its length.
constexpr bool tableIsConsistent()
{
    std::size_t nextLength = 0;
    for (int id = 0; id < kPredefinedNameCount; ++id) {
        const std::size_t length = textLength(kPredefinedNames[id]);
        if (length > kLongestPredefinedName || nameHash(kPredefinedNames[id], length) != kPredefinedNameHashes[id])
            return false;
        if (id > 0) {
            const std::size_t previousLength = textLength(kPredefinedNames[id - 1]);
            if (length < previousLength)
                return false;
            if (length == previousLength && kPredefinedNameHashes[id] <= kPredefinedNameHashes[id - 1])
                return false;
        }
        for (; nextLength <= length; ++nextLength) {
            if (kNameLengthIndex[nextLength] != id)
                return false;
        }
    }
    for (; nextLength < kNameLengthIndexSize; ++nextLength) {
        if (kNameLengthIndex[nextLength] != kPredefinedNameCount)
            return false;
    }
    return true;
}

static_assert(tableIsConsistent(), "hashes, order and length index agree with the names");

// An open-addressing index of the ids by length and hash, built where it is
// compiled: a length and a hash together name at most one id (hashes are
// unique within a length), so a lookup probes a slot or two and compares at
// most one text.
constexpr uint32_t kNameSlotCount = 512; // nameSlot keeps the top 9 bits
static_assert(kNameSlotCount >= 2 * kPredefinedNameCount, "the index stays at most half full");

constexpr uint32_t nameSlot(uint16_t hash, std::size_t length)
{
    // Multiplicative mixing: the hashes themselves crowd into a few runs of
    // slots when their low bits are used directly.
    return (static_cast<uint32_t>(hash) * 0x9E3779B1u ^ static_cast<uint32_t>(length) * 0x85EBCA6Bu) >> 23;
}

struct NameSlots {
    int16_t ids[kNameSlotCount];
};

constexpr NameSlots buildNameSlots()
{
    NameSlots slots{};
    for (int16_t& id : slots.ids)
        id = -1;
    for (int id = 0; id < kPredefinedNameCount; ++id) {
        uint32_t at = nameSlot(kPredefinedNameHashes[id], textLength(kPredefinedNames[id]));
        while (slots.ids[at] >= 0)
            at = (at + 1) & (kNameSlotCount - 1);
        slots.ids[at] = static_cast<int16_t>(id);
    }
    return slots;
}

constexpr NameSlots kNameSlots = buildNameSlots();

} // namespace

NameId findPredefinedName(const char* bytes, std::size_t count)
{
    if (count > kLongestPredefinedName)
        return NameId::NotPredefined;
    const uint16_t key = nameHash(bytes, count);
    const int first = kNameLengthIndex[count];
    const int end = kNameLengthIndex[count + 1];
    for (uint32_t at = nameSlot(key, count);; at = (at + 1) & (kNameSlotCount - 1)) {
        const int id = kNameSlots.ids[at];
        if (id < 0)
            return NameId::NotPredefined;
        if (kPredefinedNameHashes[id] == key && id >= first && id < end) {
            // The only id of this length and hash: one comparison decides.
            if (std::memcmp(kPredefinedNames[id], bytes, count) == 0)
                return static_cast<NameId>(id);
            return NameId::NotPredefined;
        }
    }
}

NameId findPredefinedName(const char* text)
{
    // Measured here, so that a name longer than every predefined one is
    // refused without reading it to its end.
    std::size_t count = 0;
    while (text[count] != '\0') {
        if (++count > kLongestPredefinedName)
            return NameId::NotPredefined;
    }
    return findPredefinedName(text, count);
}

const char* predefinedNameText(NameId id)
{
    const int index = static_cast<int>(id);
    if (index < 0 || index >= kPredefinedNameCount)
        return nullptr;
    return kPredefinedNames[index];
}

} // namespace zeljs::values
