// Boolean values.
#pragma once

#include "values/ScriptValue.h"

#include <cstdint>

namespace zeljs::values {

// A boolean. Code that answers true or false hands out the engine's theTrue and
// theFalse; separate booleans exist only where a record holds its own copy,
// which assignment then updates in place.
class BooleanValue final : public ScriptValue {
public:
    // A boolean with count 0 (any non-zero truth is 1); null when memory runs out.
    [[nodiscard]] static BooleanValue* create(int32_t truth);

    int32_t truth() const { return m_truth; }
    void setTruth(int32_t truth) { m_truth = truth != 0; }

    int toBoolean() override { return m_truth; }
    double toNumber() override { return m_truth ? 1.0 : 0.0; }
    const char* toText() override { return m_truth ? "true" : "false"; }
    int isBoolean() override { return 1; }
    int isNumeric() override { return 1; }
    StringValue* typeName() override;
    // 0 when other has the same truth, else 1; 1 when there is no other.
    int compare(ScriptValue* other) override;

private:
    explicit BooleanValue(int32_t truth) : m_truth(truth != 0) {}

    int32_t m_truth;
};

} // namespace zeljs::values
