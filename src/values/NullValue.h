// The null value.
#pragma once

#include "values/ScriptValue.h"

namespace zeljs::values {

// Null: false, numerically 0, and typed "null" (not "object"). The engine makes
// one, theNull, and hands it out wherever a result is null.
class NullValue final : public ScriptValue {
public:
    [[nodiscard]] static NullValue* create();

    int toBoolean() override { return 0; }
    double toNumber() override { return 0.0; }
    const char* toText() override;
    int isNull() override { return 1; }
    int isNumeric() override { return 1; }
    StringValue* typeName() override;

private:
    NullValue() = default;
};

} // namespace zeljs::values
