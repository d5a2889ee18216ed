// Number values, their conversions and the number cache's reuse.
#include "values/NumberValue.h"

#include "api/Engine.h"
#include "util/Platform.h"
#include "values/NumberConversion.h"
#include "values/SharedValues.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zeljs::values {

NumberValue* NumberValue::createUncached(double number) { return new (std::nothrow) NumberValue(number, 0); }

NumberValue* NumberValue::makeNaN() { return new (std::nothrow) NumberValue(0.0, 1); }

// A true IEEE NaN compares unordered with 0.0 and counts as false, as the
// period's processor comparison did.
int NumberValue::toBoolean() { return m_number < 0.0 || m_number > 0.0; }

int64_t NumberValue::toInteger() { return truncateToInt64(m_number); }

const char* NumberValue::toText()
{
    char* buffer = engine().numberText;
    buffer[0] = '\0';
    // Fast path: an integral number of at most 16 digits prints under %.16g as
    // its plain decimal digits; negative zero keeps its sign through printf.
    constexpr double kExactDigitsLimit = 1e16;
    // A NaN that arithmetic made (an infinity times zero, an infinity minus
    // itself) carries no flag; it prints as "NaN" too rather than as the C
    // runtime's platform-dependent "nan", "-nan" or "-1.#IND".
    // Infinities likewise print the same on every platform, not as "inf" or
    // "1.#INF".
    if (m_nanFlag || std::isnan(m_number)) {
        std::snprintf(buffer, kNumberTextSize, "NaN");
    } else if (std::isinf(m_number)) {
        std::snprintf(buffer, kNumberTextSize, "%s", m_number > 0 ? "Infinity" : "-Infinity");
    } else if (m_number > -kExactDigitsLimit && m_number < kExactDigitsLimit &&
               m_number == static_cast<double>(static_cast<int64_t>(m_number)) &&
               !(m_number == 0.0 && std::signbit(m_number))) {
        char digits[kDecimalTextSize];
        const int length = writeDecimal(static_cast<int64_t>(m_number), digits);
        std::memcpy(buffer, digits, static_cast<std::size_t>(length) + 1);
    } else {
        std::snprintf(buffer, kNumberTextSize, "%.16g", m_number);
    }
    return buffer;
}

StringValue* NumberValue::typeName() { return sharedTypeName(TypeName::Number); }

int NumberValue::compare(ScriptValue* other)
{
    if (!other || m_nanFlag || other->holdsNaN())
        return 1;
    double y = other->toNumber();
    if (m_number < y)
        return -1;
    if (m_number == y)
        return 0;
    return 1; // greater, or unordered
}

} // namespace zeljs::values
