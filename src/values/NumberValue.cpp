// Number values, their conversions and the number cache's reuse.
#include "values/NumberValue.h"

#include "api/Engine.h"
#include "util/Platform.h"
#include "values/NumberConversion.h"
#include "values/SharedValues.h"

#include <cstdio>

namespace zeljs::values {

NumberValue* NumberValue::create(double number)
{
    Engine& state = engine();
    if (state.numberCache && state.numberCacheCount > 0) {
        // Last in, first out. Rebuilding the object in place resets every field,
        // the count and the pending link included.
        NumberValue* reused = state.numberCache[--state.numberCacheCount];
        reused->~NumberValue();
        return new (static_cast<void*>(reused)) NumberValue(number, 0);
    }
    return new (std::nothrow) NumberValue(number, 0);
}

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
    if (m_nanFlag)
        std::snprintf(buffer, kNumberTextSize, "NaN");
    else
        std::snprintf(buffer, kNumberTextSize, "%.16g", m_number);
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
