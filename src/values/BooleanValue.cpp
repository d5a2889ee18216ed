// Boolean values.
#include "values/BooleanValue.h"

#include "values/SharedValues.h"

namespace zeljs::values {

BooleanValue* BooleanValue::create(int32_t truth) { return new (std::nothrow) BooleanValue(truth); }

StringValue* BooleanValue::typeName() { return sharedTypeName(TypeName::Boolean); }

int BooleanValue::compare(ScriptValue* other)
{
    if (!other)
        return 1;
    return other->toBoolean() != m_truth;
}

} // namespace zeljs::values
