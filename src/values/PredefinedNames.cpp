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

} // namespace

NameId findPredefinedName(const char* bytes, std::size_t count)
{
    if (count > kLongestPredefinedName)
        return NameId::NotPredefined;
    const uint16_t key = nameHash(bytes, count);
    // Names of one length run by strictly ascending hash, so a binary search
    // finds the only id that can match; up to 38 names share a length.
    int low = kNameLengthIndex[count];
    int high = kNameLengthIndex[count + 1];
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const uint16_t stored = kPredefinedNameHashes[middle];
        if (stored < key) {
            low = middle + 1;
        } else if (stored > key) {
            high = middle;
        } else {
            // Hashes are unique within a length, so one comparison decides.
            if (std::memcmp(kPredefinedNames[middle], bytes, count) == 0)
                return static_cast<NameId>(middle);
            break;
        }
    }
    return NameId::NotPredefined;
}

const char* predefinedNameText(NameId id)
{
    const int index = static_cast<int>(id);
    if (index < 0 || index >= kPredefinedNameCount)
        return nullptr;
    return kPredefinedNames[index];
}

} // namespace zeljs::values
