// The Date methods: getters and setters of local-time fields, the two date texts, parse and UTC.
#include "builtins/DateMethods.h"

#include "api/Engine.h"
#include "builtins/NativeLibrary.h"
#include "objects/NativeConstruction.h"
#include "objects/ObjectValue.h"
#include "util/Platform.h"
#include "values/DateConversion.h"
#include "values/NameIds.h"
#include "values/NativeIds.h"
#include "values/NullValue.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/ScriptValue.h"
#include "values/StringValue.h"

#include <cstdint>
#include <ctime>

namespace zeljs::builtins {

using values::formatGmtDate;
using values::localFieldsOf;
using values::localSecondsOf;
using values::NameId;
using values::NativeCall;
using values::NativeId;
using values::nativeIdValue;
using values::NumberValue;
using values::parseDateText;
using values::ScriptValue;
using values::secondsOfTime;
using values::standardZoneOffset;
using values::StringValue;
using values::truncateToInt32;

namespace {

ScriptValue* getField(NativeId id, NativeCall& call);
ScriptValue* getTime(NativeId, NativeCall& call);
ScriptValue* getTimezoneOffset(NativeId, NativeCall&);
ScriptValue* parse(NativeId, NativeCall& call);
ScriptValue* setField(NativeId id, NativeCall& call);
ScriptValue* toGmtString(NativeId, NativeCall& call);
ScriptValue* toLocaleString(NativeId, NativeCall& call);
ScriptValue* utc(NativeId, NativeCall& call);

// A row of the registration table: the name the Date class object serves, the
// function's native id and its handler, which is given the id.
struct DateMethod {
    NameId name;
    NativeId id;
    ScriptValue* (*handler)(NativeId id, NativeCall& call);
};

// ORDER NATIVE ID: one row per Date function, in id order.
constexpr DateMethod kDateMethods[] = {
    {NameId::GetDate, NativeId::GetDate, getField},
    {NameId::GetDay, NativeId::GetDay, getField},
    {NameId::GetHours, NativeId::GetHours, getField},
    {NameId::GetMinutes, NativeId::GetMinutes, getField},
    {NameId::GetMonth, NativeId::GetMonth, getField},
    {NameId::GetSeconds, NativeId::GetSeconds, getField},
    {NameId::GetTime, NativeId::GetTime, getTime},
    {NameId::GetTimezoneOffset, NativeId::GetTimezoneOffset, getTimezoneOffset},
    {NameId::GetYear, NativeId::GetYear, getField},
    {NameId::Parse, NativeId::Parse, parse},
    {NameId::SetDate, NativeId::SetDate, setField},
    {NameId::SetHours, NativeId::SetHours, setField},
    {NameId::SetMinutes, NativeId::SetMinutes, setField},
    {NameId::SetMonth, NativeId::SetMonth, setField},
    {NameId::SetSeconds, NativeId::SetSeconds, setField},
    {NameId::SetTime, NativeId::SetTime, setField},
    {NameId::SetYear, NativeId::SetYear, setField},
    {NameId::ToGMTString, NativeId::ToGMTString, toGmtString},
    {NameId::ToLocaleString, NativeId::ToLocaleString, toLocaleString},
    {NameId::Utc, NativeId::Utc, utc},
};

static_assert(idsAscend(kDateMethods), "the Date rows ascend by id");

constexpr auto kDateMethodIds = idsOf(kDateMethods);
constexpr auto kDateMemberRows = objects::methodsOf(kDateMethods);
constexpr objects::ClassMembers kDateMembers = objects::indexMembers(kDateMemberRows);

// toGMTString's text has at most 50 or so characters; the buffer leaves room
// for years of many digits and fails cleanly beyond.
constexpr std::size_t kGmtTextSize = 64;
// toLocaleString: the date goes into the first 90 bytes, then one space and
// the time into what remains of 100.
constexpr std::size_t kLocaleDateSize = 90;
constexpr std::size_t kLocaleTextSize = 100;

ScriptValue* nullValue() { return engine().theNull; }

// The object a method was called on, when it holds a time. Only objects have
// an internal value; every value that answers isObject is an ObjectValue.
objects::ObjectValue* receiverWithTime(const NativeCall& call)
{
    ScriptValue* receiver = call.thisObject;
    if (!receiver || !receiver->isObject())
        return nullptr;
    auto* object = static_cast<objects::ObjectValue*>(receiver);
    return object->internalValue() ? object : nullptr;
}

double timeOf(const objects::ObjectValue& date) { return date.internalValue()->toNumber(); }

// A field of the receiver's local time: getDate to getSeconds and getYear.
ScriptValue* getField(NativeId id, NativeCall& call)
{
    objects::ObjectValue* date = receiverWithTime(call);
    if (!date)
        return nullptr;
    std::tm fields{};
    if (!localFieldsOf(secondsOfTime(timeOf(*date)), fields))
        return nullValue();
    int64_t field = 0;
    switch (id) {
    case NativeId::GetDate:
        field = fields.tm_mday;
        break;
    case NativeId::GetDay:
        field = fields.tm_wday;
        break;
    case NativeId::GetHours:
        field = fields.tm_hour;
        break;
    case NativeId::GetMinutes:
        field = fields.tm_min;
        break;
    case NativeId::GetMonth:
        field = fields.tm_mon;
        break;
    case NativeId::GetSeconds:
        field = fields.tm_sec;
        break;
    case NativeId::GetYear:
        // The full year, 1998 rather than 98.
        field = static_cast<int64_t>(fields.tm_year) + 1900;
        break;
    default:
        return nullptr;
    }
    return NumberValue::create(static_cast<double>(field));
}

ScriptValue* getTime(NativeId, NativeCall& call)
{
    objects::ObjectValue* date = receiverWithTime(call);
    return date ? NumberValue::create(timeOf(*date)) : nullptr;
}

// Minutes west of UTC of standard time, in summer as in winter; the receiver
// is not consulted.
ScriptValue* getTimezoneOffset(NativeId, NativeCall&) { return NumberValue::create(static_cast<double>(standardZoneOffset() / 60)); }

// The number a setter is given. An object passes its internal value's number
// (a Date or a Number object its time or number); an object without one counts
// as 0. A null argument is 0 like any null.
double setterNumber(ScriptValue* argument)
{
    if (argument->isObject()) {
        ScriptValue* inner = static_cast<objects::ObjectValue*>(argument)->internalValue();
        return inner ? inner->toNumber() : 0.0;
    }
    return argument->toNumber();
}

// Changes one local-time field to n (never negative), held to the field's
// largest value. setYear takes 98 and 1998 alike and ignores years before 1970.
void changeField(NativeId id, std::tm& fields, int32_t n)
{
    switch (id) {
    case NativeId::SetDate:
        fields.tm_mday = n > 31 ? 31 : n;
        break;
    case NativeId::SetHours:
        fields.tm_hour = n > 23 ? 23 : n;
        break;
    case NativeId::SetMinutes:
        fields.tm_min = n > 59 ? 59 : n;
        break;
    case NativeId::SetMonth:
        fields.tm_mon = n > 11 ? 11 : n;
        break;
    case NativeId::SetSeconds:
        fields.tm_sec = n > 59 ? 59 : n;
        break;
    case NativeId::SetYear: {
        const int32_t year = n > 99 ? n - 1900 : n;
        if (year >= 70)
            fields.tm_year = year;
        break;
    }
    default:
        break;
    }
}

// setDate to setYear: the new time is mktime of the changed local fields, the
// daylight-saving flag localtime gave included, in whole seconds (the old
// milliseconds are lost). setTime stores its number as it is. Nothing changes
// without a receiver, without an argument, or when the runtime cannot convert
// the old time or the changed fields.
ScriptValue* setField(NativeId id, NativeCall& call)
{
    objects::ObjectValue* date = receiverWithTime(call);
    ScriptValue* argument = call.argument(1);
    if (!date || !argument)
        return nullValue();
    const double number = setterNumber(argument);
    double time = number;
    if (id != NativeId::SetTime) {
        const int32_t n = truncateToInt32(number);
        std::tm fields{};
        if (!localFieldsOf(secondsOfTime(timeOf(*date)), fields))
            return nullValue();
        changeField(id, fields, n < 0 ? 0 : n);
        int64_t seconds = 0;
        if (!localSecondsOf(fields, seconds))
            return nullValue();
        time = static_cast<double>(seconds) * 1000.0;
    }
    if (NumberValue* value = NumberValue::create(time))
        date->setInternalValue(value);
    return nullValue();
}

// Date.parse: the local time of a date text in milliseconds; a refused text
// (the null value's text "null" among them) gives 0, not NaN.
ScriptValue* parse(NativeId, NativeCall& call)
{
    ScriptValue* text = call.argument(1);
    if (!text)
        return nullValue();
    return NumberValue::create(static_cast<double>(parseDateText(text->toText())) * 1000.0);
}

// Date.UTC: the components read as local standard time, moved by the zone's
// offset; a wrong argument count gives minus the offset.
ScriptValue* utc(NativeId, NativeCall& call)
{
    // One slot more than a date has components, so that a seventh argument
    // shows as a count of seven and is refused.
    constexpr int32_t kSlots = 7;
    ScriptValue* components[kSlots] = {};
    int32_t count = 0;
    while (count < kSlots && (components[count] = call.argument(count + 1)) != nullptr)
        ++count;
    const double local = values::timeFromComponents(components, count);
    return NumberValue::create(local - static_cast<double>(standardZoneOffset()) * 1000.0);
}

// A time the runtime cannot convert gives the empty text rather than no value,
// so that pages concatenating it keep a string.
ScriptValue* toGmtString(NativeId, NativeCall& call)
{
    objects::ObjectValue* date = receiverWithTime(call);
    if (!date)
        return nullptr;
    char text[kGmtTextSize];
    if (!formatGmtDate(secondsOfTime(timeOf(*date)), text, sizeof text))
        text[0] = '\0';
    return StringValue::create(text);
}

// The locale's short date and time of the receiver's local time, one space
// between them.
ScriptValue* toLocaleString(NativeId, NativeCall& call)
{
    objects::ObjectValue* date = receiverWithTime(call);
    if (!date)
        return nullptr;
    std::tm fields{};
    if (!localFieldsOf(secondsOfTime(timeOf(*date)), fields))
        return nullptr;
    char text[kLocaleTextSize];
    const int32_t dateLength = util::formatLocaleDate(fields, text, kLocaleDateSize);
    if (dateLength < 0)
        return nullptr;
    const std::size_t used = static_cast<std::size_t>(dateLength);
    text[used] = ' ';
    if (util::formatLocaleTime(fields, text + used + 1, kLocaleTextSize - used - 1) < 0)
        return nullptr;
    return StringValue::create(text);
}

ScriptValue* callDateRow(std::size_t row, NativeCall& call)
{
    const DateMethod& method = kDateMethods[row];
    return method.handler(method.id, call);
}

} // namespace

extern const NativeLibrary kDateLibrary = {kDateMethodIds.data(), kDateMethodIds.size(), callDateRow, &kDateMembers};

ScriptValue* callDateMethod(int32_t nativeId, NativeCall& call) { return callLibrary(kDateLibrary, nativeId, call); }

} // namespace zeljs::builtins
