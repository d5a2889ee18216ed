// The String, Date and Function constructors' initialisation of the objects new builds.
#include "objects/NativeConstruction.h"

#include "frontend/TokenCode.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "util/Memory.h"
#include "values/DateConversion.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/PropertyRecord.h"
#include "values/StringValue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zeljs::objects {

using values::PropertyRecord;
using values::ScriptValue;

namespace {

int32_t argumentCount(const ObjectValue* arguments)
{
    int32_t count = 0;
    if (arguments) {
        for (PropertyRecord* record = arguments->firstProperty(); record; record = ObjectValue::nextProperty(record))
            ++count;
    }
    return count;
}

// "Now" as Date objects of the period made it: the clock's whole seconds in
// milliseconds, plus a pseudo-random millisecond from a generator seeded from
// the same clock, so two dates made within one second are equal. The seed is
// the low 32 bits of the tenths of seconds; the seconds stay 64-bit.
double currentTimeMilliseconds()
{
    const int64_t seconds = static_cast<int64_t>(std::time(nullptr));
    const double base = static_cast<double>(seconds) * 1000.0;
    const uint64_t seed = static_cast<uint64_t>(values::truncateToInt64(base * 0.01));
    std::srand(static_cast<unsigned>(seed & 0xFFFFFFFFu));
    return base + static_cast<double>(std::rand() % 1000);
}

// The time of a single Date argument: a number as it is, a date text as the
// parser reads it, anything else (and no value) the epoch.
double timeOfSingleArgument(ScriptValue* argument)
{
    if (!argument)
        return 0.0;
    if (argument->isNumber())
        return argument->toNumber();
    if (argument->isString())
        return static_cast<double>(values::parseDateText(argument->toText())) * 1000.0;
    return 0.0;
}

// The text of the argument at a 1-based position, or null.
const char* argumentText(ObjectValue* arguments, int32_t position)
{
    ScriptValue* argument = arguments->propertyValueAt(position);
    return argument ? argument->toText() : nullptr;
}

} // namespace

void constructStringObject(ObjectValue& object, ObjectValue* arguments)
{
    uint64_t length = 0;
    if (ScriptValue* argument = arguments ? arguments->propertyValueAt(1) : nullptr) {
        if (argument->isString()) {
            object.setInternalValue(argument);
            length = static_cast<values::StringValue*>(argument)->length();
        } else if (const char* text = argument->toText()) {
            // The object keeps the argument itself: a String made from 42 wraps the number.
            length = std::strlen(text);
            object.setInternalValue(argument);
        }
    }
    // A snapshot: the property is not kept in step with anything later.
    values::NumberValue* lengthValue = values::NumberValue::create(static_cast<double>(length));
    if (!lengthValue)
        return;
    (void)object.putProperty("length", lengthValue, frontend::Assign, 1);
    values::discardIfUnowned(lengthValue);
}

void constructDateObject(ObjectValue& object, ObjectValue* arguments)
{
    const int32_t count = argumentCount(arguments);
    double milliseconds = 0.0;
    if (count == 1)
        milliseconds = timeOfSingleArgument(arguments->propertyValueAt(1));
    else if (count == 3 || count == 6)
        milliseconds = values::timeFromComponents(arguments);
    else
        milliseconds = currentTimeMilliseconds();
    object.setInternalValue(values::NumberValue::create(milliseconds));
}

void constructFunctionObject(ObjectValue& object, ObjectValue* arguments)
{
    const int32_t count = argumentCount(arguments);
    // The body's text may sit in a buffer that the parameters' texts overwrite.
    const char* bodyText = count > 0 ? argumentText(arguments, count) : "";
    char* body = util::copyText(bodyText ? bodyText : "", bodyText ? std::strlen(bodyText) : 0);
    if (!body)
        return;
    // The shared constructor has no home object, so the function runs against
    // the global object of whoever calls it.
    FunctionObject* constructor = object.constructorFunction();
    SourceFunction* function = compileSourceFunction(body, constructor ? constructor->homeObject() : nullptr);
    util::freeBytes(body);
    if (!function)
        return;
    for (int32_t position = 1; position < count; ++position) {
        // A body that did not compile has no declaration to take parameters.
        (void)function->addParameter(argumentText(arguments, position));
    }
    object.setInternalValue(function);
}

} // namespace zeljs::objects
