// Number conversions that reproduce the 32-bit C runtime and processor.
#include "values/NumberConversion.h"

#include "frontend/TokenCode.h"
#include "values/WorkCharge.h"

#include <cstddef>
#include <cstdlib>

namespace zeljs::values {

namespace {

// Character classes of the C locale, independent of the host's locale settings.
bool isSpaceByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c)
{
    if (isDigitByte(c))
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 36; // no digit of any base
}

} // namespace

uint32_t strtoul32(const char* text, int base, const char** end) noexcept
{
    if (end)
        *end = text;
    if (!text || base < 0 || base == 1 || base > 36)
        return 0;
    const char* cursor = text;
    while (isSpaceByte(*cursor))
        ++cursor;
    bool negative = false;
    if (*cursor == '-' || *cursor == '+')
        negative = *cursor++ == '-';
    bool hexPrefix = cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X');
    if (base == 0)
        base = cursor[0] != '0' ? 10 : hexPrefix ? 16 : 8;
    if (base == 16 && hexPrefix)
        cursor += 2;

    uint64_t magnitude = 0;
    bool readDigit = false;
    for (int digit; (digit = digitValue(*cursor)) < base; ++cursor) {
        readDigit = true;
        if (magnitude <= 0xFFFFFFFFu)
            magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    if (!readDigit)
        return 0;
    if (end)
        *end = cursor;
    uint32_t result = magnitude > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(magnitude);
    return negative ? 0u - result : result;
}

double atof32(const char* text, const char** end) noexcept
{
    if (end)
        *end = text;
    if (!text)
        return 0.0;
    const char* cursor = text;
    while (isSpaceByte(*cursor))
        ++cursor;
    bool negative = *cursor == '-';
    if (*cursor == '-' || *cursor == '+')
        ++cursor;
    // strtod reads exactly the period's decimal syntax except for the hexadecimal
    // and the "inf"/"nan" forms, which start with "0x" or a letter: those stop here.
    const uint64_t spaceAndSign = static_cast<uint64_t>(cursor - text);
    if (cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X')) {
        chargeReading(spaceAndSign);
        return negative ? -0.0 : 0.0;
    }
    if (!isDigitByte(*cursor) && *cursor != '.') {
        chargeReading(spaceAndSign);
        return 0.0;
    }
    char* consumed = nullptr;
    const double number = std::strtod(text, &consumed);
    chargeReading(static_cast<uint64_t>((consumed > cursor ? consumed : cursor) - text));
    if (end)
        *end = consumed;
    return number;
}

double numberFromLiteral(const char* text, int kind) noexcept
{
    if (!text)
        return 0.0;
    switch (kind) {
    case frontend::DecimalNumber: {
        // Fast path: a literal of up to 15 digits is an integer that a double
        // holds exactly, which is what atof32 would read; loops evaluate their
        // literals on every pass.
        constexpr int kExactDigits = 15;
        uint64_t value = 0;
        int digits = 0;
        for (; digits <= kExactDigits && isDigitByte(text[digits]); ++digits)
            value = value * 10 + static_cast<uint64_t>(text[digits] - '0');
        if (digits > 0 && digits <= kExactDigits && text[digits] == '\0')
            return static_cast<double>(value);
        return atof32(text);
    }
    case frontend::FloatNumber:
        return atof32(text);
    case frontend::OctalNumber:
    case frontend::HexNumber:
        return static_cast<double>(strtoul32(text, 0));
    default:
        return 0.0;
    }
}

int isDigitString(const char* text) noexcept
{
    if (!text)
        return 0;
    for (; *text; ++text) {
        if (!isDigitByte(*text))
            return 0;
    }
    return 1;
}

int writeDecimal(int64_t value, char (&buffer)[kDecimalTextSize]) noexcept
{
    // Digits come from the unsigned magnitude, so INT64_MIN needs no special
    // case; their count is found first, and then they are written right to
    // left, two at a time, straight into place.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int length = value < 0 ? 1 : 0;
    buffer[0] = '-';
    // Fast path: the numbers below 1000 that indices and counters mostly are.
    if (magnitude < 1000) {
        char* digit = buffer + length;
        if (magnitude >= 100) {
            *digit++ = static_cast<char>('0' + magnitude / 100);
            magnitude %= 100;
            *digit++ = kPairs[magnitude * 2];
            *digit++ = kPairs[magnitude * 2 + 1];
        } else if (magnitude >= 10) {
            *digit++ = kPairs[magnitude * 2];
            *digit++ = kPairs[magnitude * 2 + 1];
        } else {
            *digit++ = static_cast<char>('0' + magnitude);
        }
        *digit = '\0';
        return static_cast<int>(digit - buffer);
    }
    int digits = 1;
    for (uint64_t bound = 10; digits < 20 && magnitude >= bound; bound *= 10)
        ++digits;
    length += digits;
    char* at = buffer + length;
    *at = '\0';
    while (magnitude >= 100) {
        const std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        at -= 2;
        at[0] = kPairs[pair];
        at[1] = kPairs[pair + 1];
    }
    if (magnitude >= 10) {
        at[-2] = kPairs[magnitude * 2];
        at[-1] = kPairs[magnitude * 2 + 1];
    } else {
        at[-1] = static_cast<char>('0' + magnitude);
    }
    return length;
}

} // namespace zeljs::values
