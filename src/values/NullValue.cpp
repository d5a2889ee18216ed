// The null value.
#include "values/NullValue.h"

#include "values/SharedValues.h"
#include "values/StringValue.h"

namespace zeljs::values {

NullValue* NullValue::create() { return new (std::nothrow) NullValue; }

// The shared type-name string's own text; the same spelling while it does not exist.
const char* NullValue::toText()
{
    StringValue* name = sharedTypeName(TypeName::Null);
    return name ? name->toText() : typeNameText(TypeName::Null);
}

StringValue* NullValue::typeName() { return sharedTypeName(TypeName::Null); }

} // namespace zeljs::values
