// Number conversions of the 32-bit runtime: truncation, strtoul, atof, literals and digit strings.
#include "values/NumberConversion.h"

#include "frontend/TokenCode.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zeljs::values {

// Checks the conversions with tables of rows. Each test walks its rows, names the current one with
// SCOPED_TRACE so that a failure tells which row broke, and compares exact results without a
// tolerance. The functions are called directly, with no engine started, so the tests share no
// state and can run in any order. Null text, empty text, overflow and bad bases stand beside
// ordinary input because each has a fixed answer that callers see.
TEST(NumberConversionTest, TruncationTowardZeroAndTheIndefiniteInteger)
{
    // The answer for NaN, the infinities and whatever lies outside the int64 range. -2^63 is in
    // range and gives the same bits, so the result alone cannot tell the two cases apart.
    constexpr int64_t kIndefinite = INT64_MIN;
    struct Row {
        const char* name;
        double number;
        int64_t integer;
        // The low half of the 64-bit result, read as signed. 4294967297 is 2^32 + 1 and gives 1;
        // 2^63 - 1024 gives -1024. The indefinite integer has a zero low half, so NaN becomes 0
        // here and not INT32_MIN.
        int32_t low32;
    };
    const Row rows[] = {
        {"zero", 0.0, 0, 0},
        {"positive fraction", 2.9, 2, 2},
        {"negative fraction", -2.9, -2, -2},
        {"int32 limit", 2147483647.0, 2147483647, 2147483647},
        {"past int32 wraps", 2147483648.0, 2147483648LL, INT32_MIN},
        {"2^32 + 1 keeps the low bits", 4294967297.0, 4294967297LL, 1},
        {"-2^31", -2147483648.0, -2147483648LL, INT32_MIN},
        {"largest below 2^63", 9223372036854774784.0, 9223372036854774784LL, -1024},
        {"2^63", 9223372036854775808.0, kIndefinite, 0},
        {"-2^63 is exact", -9223372036854775808.0, INT64_MIN, 0},
        {"2^64", 18446744073709551616.0, kIndefinite, 0},
        {"-2^64", -18446744073709551616.0, kIndefinite, 0},
        {"NaN", std::nan(""), kIndefinite, 0},
        {"infinity", INFINITY, kIndefinite, 0},
        {"minus infinity", -INFINITY, kIndefinite, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(truncateToInt64(row.number), row.integer);
        EXPECT_EQ(truncateToInt32(row.number), row.low32);
    }
}

TEST(NumberConversionTest, Strtoul32FollowsThe32BitRuntime)
{
    struct Row {
        const char* text;
        int base;
        uint32_t value;
        // Counts leading spaces, sign and prefix as well as digits: "  +42x" gives 2 + 1 + 2 = 5.
        // It is 0 when no digit was read, even if a sign was.
        int consumed; // bytes before *end
    };
    // Overflow clamps to 4294967295 but still consumes every digit. Base 0 takes the base from the
    // prefix, so "019" is octal, stops at the 9 and yields 1 after two bytes. Bases 1, 37 and -1
    // give 0 and consume nothing.
    const Row rows[] = {
        {"123", 10, 123u, 3},
        {"4294967295", 10, 4294967295u, 10},
        {"4294967296", 10, 4294967295u, 10},
        {"99999999999999999999", 10, 4294967295u, 20},
        {"-1", 10, 4294967295u, 2},
        {"-4294967296", 10, 1u, 11}, // the clamped magnitude, negated modulo 2^32
        {"  +42x", 10, 42u, 5},
        {"0x1F", 0, 31u, 4},
        {"0X1f", 0, 31u, 4},
        {"0x1F", 16, 31u, 4},
        {"1F", 16, 31u, 2},
        {"017", 0, 15u, 3},
        {"019", 0, 1u, 2},
        {"0", 0, 0u, 1},
        {"17", 0, 17u, 2},
        {"zz", 36, 1295u, 2},
        {"12", 2, 1u, 1},
        {"abc", 10, 0u, 0},
        {"", 10, 0u, 0},
        {"-", 10, 0u, 0},
        {"10", 1, 0u, 0},
        {"10", 37, 0u, 0},
        {"10", -1, 0u, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " base " + std::to_string(row.base));
        // Starts as null, so the subtraction below has a meaning only if the function sets it for
        // every row, bad bases included.
        const char* end = nullptr;
        EXPECT_EQ(strtoul32(row.text, row.base, &end), row.value);
        EXPECT_EQ(end - row.text, row.consumed);
    }
    // Null text gives 0, and the end argument may be left out.
    EXPECT_EQ(strtoul32(nullptr, 10), 0u);
}

TEST(NumberConversionTest, Atof32ReadsDecimalOnly)
{
    struct Row {
        const char* text;
        double value;
    };
    // Reading stops at the first byte that does not fit: "0x1A" is the 0 before the x, and "1e"
    // drops the exponent that has no digits. The words "inf" and "nan" are not numbers here.
    const Row rows[] = {
        {"1.5", 1.5}, {"  -2e3x", -2000.0}, {"+.25", 0.25}, {"12abc", 12.0}, {"0x1A", 0.0}, {"-0x10", 0.0},
        {"inf", 0.0},   {"nan", 0.0},        {"abc", 0.0},   {"", 0.0},       {".", 0.0},    {"1e", 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(atof32(row.text), row.value);
    }
    // -0.0 compares equal to 0.0, so the table cannot see that the minus sign survives; only the
    // sign bit shows it.
    EXPECT_TRUE(std::signbit(atof32("-0x10")));
    EXPECT_EQ(atof32(nullptr), 0.0);
}

TEST(NumberConversionTest, NumberFromLiteralByKind)
{
    using namespace frontend;
    struct Row {
        const char* text;
        int kind;
        double value;
    };
    // The token kind picks the base, not the look of the text: "09" as a decimal is 9, while "017"
    // as an octal is 15. Hex digits past 32 bits clamp to 4294967295, a bare "0x" is 0, and kinds
    // that are not numbers give 0 whatever the text.
    const Row rows[] = {
        {"42", DecimalNumber, 42.0},      {"09", DecimalNumber, 9.0},      {"1.25e2", FloatNumber, 125.0},
        {".5", FloatNumber, 0.5},         {"017", OctalNumber, 15.0},      {"0", OctalNumber, 0.0},
        {"0x1F", HexNumber, 31.0},        {"0x", HexNumber, 0.0},          {"0xFFFFFFFFFF", HexNumber, 4294967295.0},
        {"42", Identifier, 0.0},          {"42", String, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(numberFromLiteral(row.text, row.kind), row.value);
    }
    EXPECT_EQ(numberFromLiteral(nullptr, DecimalNumber), 0.0);
}

TEST(NumberConversionTest, IsDigitString)
{
    // An empty text passes because no byte in it fails, while null does not. A caller that needs
    // at least one digit has to check for that itself.
    EXPECT_EQ(isDigitString(""), 1);
    EXPECT_EQ(isDigitString("0123456789"), 1);
    EXPECT_EQ(isDigitString("12a"), 0);
    EXPECT_EQ(isDigitString("-1"), 0);
    EXPECT_EQ(isDigitString(" 1"), 0);
    EXPECT_EQ(isDigitString("\xb2"), 0); // a superscript two in Latin-1 is no digit
    EXPECT_EQ(isDigitString(nullptr), 0);
}

TEST(NumberConversionTest, WriteDecimalMatchesPrintf)
{
    // INT64_MIN has no positive counterpart, so code that simply negates its input would overflow
    // on it. INT64_MIN + 1 is the nearest value that can be negated.
    std::vector<int64_t> values = {0, 7, -7, 1234567890, -9999999999999999, INT64_MAX, INT64_MIN, INT64_MIN + 1};
    // Every digit count, at both of its ends.
    for (int64_t power = 10; power <= INT64_MAX / 10; power *= 10) {
        // For power 100 this adds 99, 100, 101 and their negatives, where the digit count changes.
        // The bound of the outer loop keeps power * 10 from overflowing.
        for (int64_t value : {power - 1, power, power + 1})
            values.insert(values.end(), {value, -value});
    }
    for (int64_t value : values) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%" PRId64, value);
        // Must have room for the longest text, INT64_MIN: a sign, 19 digits and the terminator, 21
        // bytes. The returned length leaves the terminator out.
        char written[kDecimalTextSize];
        EXPECT_EQ(writeDecimal(value, written), static_cast<int>(std::strlen(expected)));
        EXPECT_STREQ(written, expected);
    }
}

} // namespace zeljs::values
