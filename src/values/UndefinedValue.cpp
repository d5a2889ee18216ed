// The undefined value.
#include "values/UndefinedValue.h"

#include "values/SharedValues.h"
#include "values/StringValue.h"

namespace zeljs::values {

UndefinedValue* UndefinedValue::create() { return new (std::nothrow) UndefinedValue; }

// The shared type-name string's own text; the same spelling while it does not exist.
const char* UndefinedValue::toText()
{
    StringValue* name = sharedTypeName(TypeName::Undefined);
    return name ? name->toText() : typeNameText(TypeName::Undefined);
}

StringValue* UndefinedValue::typeName() { return sharedTypeName(TypeName::Undefined); }

} // namespace zeljs::values
