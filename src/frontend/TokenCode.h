// The one numeric code space of tokens, parser statuses and syntax-node kinds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeljs::frontend {

// Codes are part of the engine's interface: assignment-operator codes (322 for
// "=") double as the operator argument of property writes, and 1111, 700 and
// 1000 are also the results of JS_LoadScript. The rows of TokenCodeList.h give
// every code and what each part of the engine does with it.
enum TokenCode : int16_t {
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) enumerator = code,
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
    // The token "," makes the List node that holds the items after the first comma.
    Comma = List,
};

namespace detail {

constexpr int16_t kCodes[] = {
#define ZELJS_CODE(enumerator, code, level, operands, handler, result, parse, print, text) code,
#include "frontend/TokenCodeList.h"
#undef ZELJS_CODE
};

constexpr bool codesAscend()
{
    for (std::size_t at = 1; at < sizeof kCodes / sizeof kCodes[0]; ++at) {
        if (kCodes[at - 1] >= kCodes[at])
            return false;
    }
    return true;
}

constexpr bool hasCode(int code)
{
    for (const int16_t row : kCodes) {
        if (row == code)
            return true;
    }
    return false;
}

} // namespace detail

// Ascending rows cannot repeat a code, so each code names one row.
static_assert(detail::codesAscend(), "the rows of TokenCodeList.h run by ascending code");
// 510 is not a code, and no token, status or node kind may take it.
static_assert(!detail::hasCode(510), "no code is 510");

// The four number-literal kinds are contiguous.
constexpr bool isNumberKind(int kind) { return kind >= DecimalNumber && kind <= FloatNumber; }
static_assert(OctalNumber == DecimalNumber + 1 && HexNumber == DecimalNumber + 2 && FloatNumber == DecimalNumber + 3,
              "the number kinds are contiguous");

} // namespace zeljs::frontend
