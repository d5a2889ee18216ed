// The engine's shared constant values and type-name strings, made by JS_Init and deleted by JS_Destroy.
#pragma once

#include "api/Engine.h"

#include <cstdint>

namespace zeljs::values {

class NumberValue;
class StringValue;

// The shared type-name string for name (what typeName answers); null only while
// the engine is not initialised.
StringValue* sharedTypeName(TypeName name);

// The text of a type name, spelled the same whether or not the shared strings exist.
const char* typeNameText(TypeName name);

// Makes theTrue, theFalse, theUndefined, theNull, theMinusOne, theOne, theZero
// (the numbers allocated directly, not from the cache) and the seven type-name
// strings, in that order, each counted once for the engine. False when memory
// ran out; whatever was made stays in the engine for destroySharedValues.
[[nodiscard]] bool createSharedValues();

// Deletes every shared value that exists, whatever its count, and clears the
// engine's pointers. References still held elsewhere are invalid afterwards.
void destroySharedValues();

// The shared value of the number literal of an integer from 0 to
// kSharedLiteralNumbers - 1, made at its first use; null when memory runs out.
// A literal's value is never changed in place: its count, the engine's and
// its holders', keeps assignments from updating it.
[[nodiscard]] NumberValue* makeLiteralNumber(int32_t integer);
inline NumberValue* sharedLiteralNumber(int32_t integer)
{
    NumberValue* shared = engine().literalNumbers[integer];
    return shared ? shared : makeLiteralNumber(integer);
}

// Deletes the numbers waiting in the number cache and empties it; the cache's
// array itself stays.
void destroyNumberCache();

} // namespace zeljs::values
