// Number values: a double with a NaN flag, recycled through the engine's number cache.
#pragma once

#include "api/Engine.h"
#include "values/ScriptValue.h"

#include <cstdint>

namespace zeljs::values {

// A number. NaN is only the flag: the stored double of a NaN value is 0.0, and
// operations that look at the number (toNumber, toBoolean, toInteger) ignore the
// flag. A number held by exactly one record is updated in place by assignment
// operators (see applyAssignment).
class NumberValue final : public ScriptValue {
public:
    // A number with count 0, reusing the most recently released number when the
    // cache holds one (every field set afresh); null when memory runs out.
    [[nodiscard]] static NumberValue* create(double number)
    {
        Engine& state = engine();
        if (state.numberCacheCount > 0) {
            // Last in, first out. A cached number is whole (only its release
            // put it there, which changes nothing but the count), so setting
            // the count and the two number fields makes it new.
            NumberValue* reused = state.numberCache[--state.numberCacheCount];
            reused->restartCount();
            reused->m_number = number;
            reused->m_nanFlag = 0;
            return reused;
        }
        return createUncached(number);
    }
    // Always freshly allocated: the engine's shared constants are made this way.
    [[nodiscard]] static NumberValue* createUncached(double number);
    // A new NaN value (0.0 with the flag set), always freshly allocated.
    [[nodiscard]] static NumberValue* makeNaN();

    double number() const { return m_number; }
    int32_t nanFlag() const { return m_nanFlag; }
    void setNumber(double number) { m_number = number; }
    // Turns the value into NaN: the flag set, the stored double 0.0.
    void setNaN()
    {
        m_number = 0.0;
        m_nanFlag = 1;
    }

    int holdsNaN() override { return m_nanFlag; }
    int toBoolean() override;
    double toNumber() override { return m_number; }
    int64_t toInteger() override;
    // The text lives in the engine's one number-text buffer until the next
    // number is converted anywhere.
    const char* toText() override;
    int isNumber() override { return 1; }
    int isNumeric() override { return 1; }
    StringValue* typeName() override;
    int compare(ScriptValue* other) override;

private:
    NumberValue(double number, int32_t nanFlag) : ScriptValue(NumberKind{}), m_number(number), m_nanFlag(nanFlag) {}

    double m_number;
    int32_t m_nanFlag;
};

} // namespace zeljs::values
