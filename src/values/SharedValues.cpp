// The engine's shared constant values and type-name strings.
#include "values/SharedValues.h"

#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"
#include "values/UndefinedValue.h"

namespace zeljs::values {

namespace {

// ORDER TypeName: indexed by the TypeName enumeration.
constexpr const char* kTypeNameTexts[] = {"string", "boolean", "number", "null", "undefined", "object", "function"};
// The array takes its size from its initializers, so a type name added without a text fails here
// instead of letting createSharedValues read past the end.
static_assert(sizeof(kTypeNameTexts) / sizeof(kTypeNameTexts[0]) == kTypeNameCount,
              "one text per type name");

// Stores a new shared value with the engine's count; false when it was not made.
template <typename T>
bool keep(T*& slot, T* value)
{
    // The slot is written even when the allocation failed, so it then holds null, which
    // retainValue accepts and deleteShared deletes without effect.
    slot = value;
    retainValue(value);
    return value != nullptr;
}

template <typename T>
void deleteShared(T*& slot)
{
    // The value is deleted directly, not through dropRef, so its count plays no part. Clearing the
    // slot lets a second call do nothing.
    delete slot;
    slot = nullptr;
}

} // namespace

StringValue* sharedTypeName(TypeName name) { return engine().typeNameStrings[static_cast<int>(name)]; }

const char* typeNameText(TypeName name) { return kTypeNameTexts[static_cast<int>(name)]; }

bool createSharedValues()
{
    Engine& state = engine();
    // The first failure ends the chain, and values already made stay in their slots.
    bool made = keep(state.theTrue, BooleanValue::create(1)) && keep(state.theFalse, BooleanValue::create(0)) &&
                keep(state.theUndefined, UndefinedValue::create()) && keep(state.theNull, NullValue::create()) &&
                keep(state.theMinusOne, NumberValue::createUncached(-1.0)) &&
                keep(state.theOne, NumberValue::createUncached(1.0)) &&
                keep(state.theZero, NumberValue::createUncached(0.0));
    for (int index = 0; made && index < kTypeNameCount; ++index)
        made = keep(state.typeNameStrings[index], StringValue::create(kTypeNameTexts[index]));
    return made;
}

void destroySharedValues()
{
    Engine& state = engine();
    deleteShared(state.theTrue);
    deleteShared(state.theFalse);
    deleteShared(state.theUndefined);
    deleteShared(state.theNull);
    deleteShared(state.theMinusOne);
    deleteShared(state.theOne);
    deleteShared(state.theZero);
    for (StringValue*& name : state.typeNameStrings)
        deleteShared(name);
    for (NumberValue*& number : state.literalNumbers)
        deleteShared(number);
}

NumberValue* makeLiteralNumber(int32_t integer)
{
    // The slot is taken by reference so that keep fills the table itself. The index is not checked
    // here: the caller guarantees the range. After a failure the slot stays null, and the next use
    // of the literal tries again.
    NumberValue*& slot = engine().literalNumbers[integer];
    keep(slot, NumberValue::createUncached(static_cast<double>(integer)));
    return slot;
}

void destroyNumberCache()
{
    Engine& state = engine();
    // These numbers were already released into the cache, so they are deleted directly;
    // releaseValue could put them back.
    for (int32_t index = 0; state.numberCache && index < state.numberCacheCount; ++index)
        delete state.numberCache[index];
    state.numberCacheCount = 0;
}

} // namespace zeljs::values
