// The undefined value.
#pragma once

#include "values/ScriptValue.h"

namespace zeljs::values {

// Undefined: false and without a numeric meaning (toNumber answers the
// sentinel, isNumeric 0). The engine makes one, theUndefined.
class UndefinedValue final : public ScriptValue {
public:
    [[nodiscard]] static UndefinedValue* create();

    int toBoolean() override { return 0; }
    const char* toText() override;
    int isUndefined() override { return 1; }
    StringValue* typeName() override;

private:
    UndefinedValue() = default;
};

} // namespace zeljs::values
