// Number conversions that reproduce the 32-bit C runtime and processor the engine's pages were written against.
#pragma once

#include <cstdint>

namespace zeljs::values {

// Truncates toward zero. NaN, the infinities and magnitudes of 2^63 and more give
// 0x8000000000000000, the "integer indefinite" value the 32-bit x86 processor
// stores for a conversion it cannot represent; the cast itself would be undefined.
[[nodiscard]] inline int64_t truncateToInt64(double number) noexcept
{
    // Written so that NaN fails the test as well.
    if (!(number >= -0x1p63 && number < 0x1p63))
        return INT64_MIN;
    return static_cast<int64_t>(number);
}

// The engine's (int) conversion: the low 32 bits of truncateToInt64 as a signed
// integer, so 4294967297.0 gives 1 and every unrepresentable number gives 0.
[[nodiscard]] inline int32_t truncateToInt32(double number) noexcept
{
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(truncateToInt64(number)));
    if (low <= 0x7FFFFFFFu)
        return static_cast<int32_t>(low);
    return static_cast<int32_t>(low - 0x80000000u) + INT32_MIN;
}

// strtoul as the 32-bit runtime answers it: leading white space, then one sign,
// then digits of the base (0 detects a "0x" or "0X" prefix and a leading 0 for
// octal; 16 skips such a prefix). A magnitude above 4294967295 gives 4294967295,
// and a minus sign then negates modulo 2^32 ("-1" gives 4294967295). A base below
// 0, of 1 or above 36 gives 0. With end, *end receives the first byte not
// consumed, or text itself when no digit was read. A null text gives 0.
[[nodiscard]] uint32_t strtoul32(const char* text, int base, const char** end = nullptr) noexcept;

// atof as the 32-bit runtime answers it: leading white space, one sign, then a
// decimal number with optional fraction and exponent; anything else reads as 0.
// Unlike a modern runtime it reads no hexadecimal ("0x1A" gives 0) and no
// "inf" or "nan" words. A null text gives 0. With end, *end receives the first
// byte not consumed, or text itself when no number was read.
[[nodiscard]] double atof32(const char* text, const char** end = nullptr) noexcept;

// The value of a number literal's text: atof32 for DecimalNumber and FloatNumber,
// strtoul32 with base 0 for OctalNumber and HexNumber, 0 for a null text or any
// other kind.
[[nodiscard]] double numberFromLiteral(const char* text, int kind) noexcept;

// 1 when every byte before the terminator is a decimal digit (the empty text
// included), 0 otherwise and for a null text.
[[nodiscard]] int isDigitString(const char* text) noexcept;

// The longest decimal text writeDecimal produces, terminator included.
constexpr int kDecimalTextSize = 21;

// Writes value in decimal ("-" and digits, as printf's %lld) with its terminator
// into buffer and gives the text's length. Used on the hot paths where printf's
// format parsing would dominate: index names and integral number texts.
int writeDecimal(int64_t value, char (&buffer)[kDecimalTextSize]) noexcept;

} // namespace zeljs::values
