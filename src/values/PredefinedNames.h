// Predefined names: hashing a name, finding its NameId and the text of an id.
#pragma once

#include "values/NameIds.h"

#include <cstddef>
#include <cstdint>

namespace zeljs::values {

// The 16-bit hash of count bytes (no terminator needed): the complete
// little-endian 32-bit groups XORed together, XORed with the remaining bytes
// (each sign-extended, shifted in from the right), then the magnitude of that
// as a signed 32-bit number, modulo 65534. The empty name hashes to 0.
constexpr uint16_t nameHash(const char* bytes, std::size_t count)
{
    uint32_t mixed = 0;
    std::size_t position = 0;
    for (; position + 4 <= count; position += 4) {
        mixed ^= uint32_t{static_cast<unsigned char>(bytes[position])}
            | uint32_t{static_cast<unsigned char>(bytes[position + 1])} << 8
            | uint32_t{static_cast<unsigned char>(bytes[position + 2])} << 16
            | uint32_t{static_cast<unsigned char>(bytes[position + 3])} << 24;
    }
    uint32_t rest = 0;
    for (; position < count; ++position) {
        // A byte of 128 or more sets every bit above its own.
        const int32_t extended = static_cast<signed char>(bytes[position]);
        rest = rest << 8 | static_cast<uint32_t>(extended);
    }
    mixed ^= rest;
    // The magnitude of -2^31 is 2^31, which unsigned arithmetic holds.
    const uint32_t magnitude = (mixed & 0x80000000u) != 0 ? 0u - mixed : mixed;
    return static_cast<uint16_t>(magnitude % 65534u);
}

// The id of the name made of exactly these count bytes (case-sensitive), or
// NameId::NotPredefined. Probes an index by length and hash and compares one
// text at most.
NameId findPredefinedName(const char* bytes, std::size_t count);
// The same for a NUL-terminated name.
NameId findPredefinedName(const char* text);

// The text of a predefined name; null for NotPredefined or an id out of range.
const char* predefinedNameText(NameId id);

} // namespace zeljs::values
