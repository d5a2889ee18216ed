// Date objects, their methods and the date texts, through scripts run by the C interface, in fixed time zones.
#include "support/InterpreterTestSupport.h"
#include "zeljs32ext.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zeljs::interp::testing {
namespace {

// POSIX zone strings that need no zone database: UTC, eight hours west with US
// daylight saving, two hours east.
constexpr const char* kUtc = "UTC0";
constexpr const char* kPacific = "PST8PDT";
constexpr const char* kEastern = "EET-2";

void setZoneVariable(const char* zone)
{
#if defined(_WIN32)
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

#if defined(__EMSCRIPTEN__)
// The WebAssembly runtime ignores TZ set by the program: the zone is the one
// the process started in (node reads TZ from its environment; a browser has
// its own), so ctest runs this program once in each zone the tests use, and
// the rows of every other zone are left out. Zones are told apart by their
// offset; the name is the short one dates show of the browser's zone.
struct EnvironmentZone {
    const char* zone;      // as the tests name it
    std::int32_t offsetWest; // seconds
    const char* shownName;
};
constexpr EnvironmentZone kEnvironmentZones[] = {
    {"UTC0", 0, "UTC"}, {"PST8PDT", 8 * 3600, "PST"}, {"EET-2", -2 * 3600, "GMT"}, {"IST-5:30", -19800, "IST"}};

const EnvironmentZone* environmentZone()
{
    tzset();
    for (const EnvironmentZone& zone : kEnvironmentZones)
        if (zone.offsetWest == static_cast<std::int32_t>(timezone))
            return &zone;
    return nullptr;
}

bool isEnvironmentZone(const char* zone)
{
    const EnvironmentZone* current = environmentZone();
    return current && zone && std::string(current->zone) == zone;
}
#endif

// The C runtime's name of standard time in the zone set last, as date texts
// show it. Runtimes differ in how much of a name they keep (wine's keeps two
// letters).
std::string runtimeZoneName()
{
#if defined(_WIN32)
    return _tzname[0];
#elif defined(__EMSCRIPTEN__)
    const EnvironmentZone* zone = environmentZone();
    return zone ? zone->shownName : "";
#else
    return tzname[0];
#endif
}

// Whether the C runtime applies daylight saving to noon UTC on 15 June 2040 in
// the zone set last. Windows runtimes take the rules for a TZ variable from the
// system's settings, or apply none.
bool runtimeKeepsSummerTime()
{
    std::tm fields{};
#if defined(_WIN32)
    const __time64_t time = 2223374400;
    if (_localtime64_s(&fields, &time) != 0)
        return false;
#else
    // A 32-bit time_t (the WebAssembly build) ends in 2038: 15 June 2037 there.
    const std::int64_t seconds = sizeof(std::time_t) < sizeof(std::int64_t) ? 2128593600 : 2223374400;
    const std::time_t time = static_cast<std::time_t>(seconds);
    if (!localtime_r(&time, &fields))
        return false;
#endif
    return fields.tm_isdst > 0;
}

// The Windows runtime converts no time before 1970, in UTC or in local time;
// the methods then give their failure results.
#if defined(_WIN32)
constexpr bool kRefusesTimesBeforeTheEpoch = true;
#else
constexpr bool kRefusesTimesBeforeTheEpoch = false;
#endif

// Every test chooses its zone; the machine's own setting comes back afterwards.
class Dates : public InterpreterTest {
protected:
    void SetUp() override
    {
        const char* saved = std::getenv("TZ");
        m_hadZone = saved != nullptr;
        m_savedZone = saved ? saved : "";
        InterpreterTest::SetUp();
    }

    void TearDown() override
    {
        InterpreterTest::TearDown();
        setZoneVariable(m_hadZone ? m_savedZone.c_str() : nullptr);
    }

#if defined(__EMSCRIPTEN__)
    void useZone(const char* zone) { m_zoneUsable = isEnvironmentZone(zone); }
    // Rows of a zone other than the environment's are left out.
    void checkRows(const std::vector<Row>& rows)
    {
        if (m_zoneUsable)
            InterpreterTest::checkRows(rows);
    }
#else
    static void useZone(const char* zone) { setZoneVariable(zone); }
#endif

    // The rows run once in each zone named.
    void checkRowsInZones(std::initializer_list<const char*> zones, const std::vector<Row>& rows)
    {
        for (const char* zone : zones) {
            SCOPED_TRACE(zone);
            useZone(zone);
            checkRows(rows);
        }
    }

private:
#if defined(__EMSCRIPTEN__)
    bool m_zoneUsable = true;
#endif
    bool m_hadZone = false;
    std::string m_savedZone;
};

// Winter dates read back through the getters do not depend on the zone: the
// components are local time, and so are the getters.
TEST_F(Dates, ComponentsReadBackThroughTheGettersInEveryZone)
{
    checkRowsInZones({kUtc, kPacific, kEastern},
                     {
                         {"getYear is the full year", "(new Date(1998, 0, 1)).getYear()", kOther, "1998", nullptr},
                         {"a two-digit year is of the 1900s", "(new Date(98, 0, 1)).getYear()", kOther, "1998",
                          nullptr},
                         {"a year after 2000", "(new Date(2005, 0, 1)).getYear()", kOther, "2005", nullptr},
                         {"getMonth of January is 0", "(new Date(1998, 0, 1)).getMonth()", kOther, "0", nullptr},
                         {"getDate", "(new Date(1998, 0, 17)).getDate()", kOther, "17", nullptr},
                         {"getDay of a Sunday is 0", "(new Date(1998, 0, 4)).getDay()", kOther, "0", nullptr},
                         {"getDay of a Thursday", "(new Date(1998, 0, 1)).getDay()", kOther, "4", nullptr},
                         {"six components set the time of day",
                          "d = new Date(1998, 0, 1, 10, 30, 15);"
                          " '' + d.getHours() + ':' + d.getMinutes() + ':' + d.getSeconds()",
                          kOther, "10:30:15", nullptr},
                         {"three components are midnight",
                          "d = new Date(1998, 0, 1); d.getHours() + d.getMinutes() + d.getSeconds()", kOther, "0",
                          nullptr},
                         {"components out of range are normalised",
                          "d = new Date(1998, 1, 31); d.getMonth() * 100 + d.getDate()", kOther, "203", nullptr},
                         {"2040 is after the 32-bit seconds run out",
                          "d = new Date(2040, 1, 29, 23, 59, 58);"
                          " '' + d.getYear() + '/' + d.getMonth() + '/' + d.getDate() + ' ' + d.getDay() + ' '"
                          " + d.getHours() + ':' + d.getMinutes() + ':' + d.getSeconds()",
                          kOther, "2040/1/29 3 23:59:58", nullptr},
                         {"2100", "d = new Date(2100, 2, 1, 8, 5, 9); '' + d.getYear() + '/' + d.getMonth() + '/'"
                                  " + d.getDate() + ' ' + d.getDay() + ' ' + d.getHours()",
                          kOther, "2100/2/1 1 8", nullptr},
                         {"the same date made twice has the same time",
                          "(new Date(2040, 0, 1)).getTime() == (new Date(140, 0, 1)).getTime()", kTrue, "true",
                          nullptr},
                     });
}

TEST_F(Dates, TimesAreMillisecondsSinceTheEpochInUtc)
{
    useZone(kUtc);
    checkRows({
        {"the epoch", "(new Date(0)).getTime()", kOther, "0", nullptr},
        {"a number argument is kept as it is", "(new Date(1.5)).getTime()", kOther, "1.5", nullptr},
        {"three components", "(new Date(1998, 0, 1)).getTime()", kOther, "883612800000", nullptr},
        {"six components", "(new Date(1998, 0, 1, 10, 30, 15)).getTime()", kOther, "883650615000", nullptr},
        {"a date in 2040", "(new Date(2040, 5, 15, 12, 0, 0)).getTime()", kOther, "2223374400000", nullptr},
        {"a date in 2100", "(new Date(2100, 2, 1, 8, 5, 9)).getTime()", kOther, "4107571509000", nullptr},
        {"a time in 2040 read by the getters",
         "d = new Date(2223374400000); '' + d.getYear() + '/' + d.getMonth() + '/' + d.getDate() + ' ' + d.getHours()",
         kOther, "2040/5/15 12", nullptr},
        {"the epoch's fields", "d = new Date(0); '' + d.getYear() + d.getMonth() + d.getDate() + d.getDay()", kOther,
         "1970014", nullptr},
        {"a text argument is parsed", "(new Date('15 Jun 2040 12:00:00')).getTime()", kOther, "2223374400000", nullptr},
        {"a refused text gives the epoch", "(new Date('no date')).getTime()", kOther, "0", nullptr},
        {"an absent argument gives the epoch", "(new Date(undefined)).getTime()", kOther, "0", nullptr},
        {"an object argument gives the epoch", "(new Date(new Date(5))).getTime()", kOther, "0", nullptr},
    });
}

TEST_F(Dates, LocalTimeFollowsTheZoneWestOfUtc)
{
    useZone(kPacific);
    checkRows({
        {"the epoch is the last evening of 1969",
         "d = new Date(0); '' + d.getYear() + '/' + d.getMonth() + '/' + d.getDate() + ' ' + d.getHours()", kOther,
         "1969/11/31 16", nullptr},
        {"components are local standard time", "(new Date(1998, 0, 1)).getTime()", kOther, "883641600000", nullptr},
        {"the zone offset is in minutes west", "(new Date(0)).getTimezoneOffset()", kOther, "480", nullptr},
        {"the zone offset ignores daylight saving", "(new Date(2040, 6, 1)).getTimezoneOffset()", kOther, "480",
         nullptr},
        {"the offset does not need a date", "Date.getTimezoneOffset()", kOther, "480", nullptr},
    });
    useZone(kEastern);
    checkRows({
        {"east of UTC the offset is negative", "(new Date(0)).getTimezoneOffset()", kOther, "-120", nullptr},
        {"the epoch at two in the morning", "(new Date(0)).getHours()", kOther, "2", nullptr},
    });
}

TEST_F(Dates, GettersWithoutATimeHaveNoValue)
{
    useZone(kUtc);
    checkRows({
        {"a getter called on the Date function", "typeof Date.getDate()", kOther, "undefined", nullptr},
        {"getTime on the Date function", "typeof Date.getTime()", kOther, "undefined", nullptr},
        {"a getter on an object without a time",
         "o = new Object(); o.f = (new Date(0)).getYear; typeof o.f()", kOther, "undefined", nullptr},
        {"toGMTString without a time", "typeof Date.toGMTString()", kOther, "undefined", nullptr},
        {"toLocaleString without a time", "typeof Date.toLocaleString()", kOther, "undefined", nullptr},
        // Far beyond any calendar year: the runtime refuses it and the getter
        // answers the null value.
        {"a time too far for the calendar", "d = new Date(1e300); d.getDate() == null", kTrue, "true", nullptr},
        {"its type", "typeof (new Date(1e300)).getYear()", kOther, "null", nullptr},
        {"a time no 64-bit count holds", "d = new Date(-8.64e25); d.getHours() == null", kTrue, "true", nullptr},
        {"getTime of such a time is the number", "(new Date(1e300)).getTime()", kOther, "1e+300", nullptr},
    });
}

TEST_F(Dates, SettersChangeOneLocalField)
{
    useZone(kUtc);
    checkRows({
        {"setMonth above 11 sets December", "d = new Date(1998, 0, 10); d.setMonth(15); d.getMonth()", kOther, "11",
         nullptr},
        {"setDate above 31 sets 31, which is normalised",
         "d = new Date(1998, 1, 10); d.setDate(40); d.getMonth() * 100 + d.getDate()", kOther, "203", nullptr},
        {"setHours below 0 sets 0", "d = new Date(1998, 0, 1, 10, 0, 0); d.setHours(-5); d.getHours()", kOther, "0",
         nullptr},
        {"setMinutes above 59 sets 59", "d = new Date(1998, 0, 1); d.setMinutes(75); d.getMinutes()", kOther, "59",
         nullptr},
        {"setSeconds above 59 sets 59", "d = new Date(1998, 0, 1); d.setSeconds(99); d.getSeconds()", kOther, "59",
         nullptr},
        {"a fraction is cut", "d = new Date(1998, 0, 1); d.setDate(5.9); d.getDate()", kOther, "5", nullptr},
        {"the other fields stay",
         "d = new Date(1998, 0, 1, 10, 30, 15); d.setMinutes(7); d.getTime()", kOther, "883649235000", nullptr},
        {"setYear of a two-digit year", "d = new Date(2005, 0, 1); d.setYear(98); d.getYear()", kOther, "1998",
         nullptr},
        {"setYear of a full year", "d = new Date(2005, 0, 1); d.setYear(1998); d.getYear()", kOther, "1998", nullptr},
        {"setYear of 2040", "d = new Date(1998, 0, 1); d.setYear(2040); d.getTime()", kOther, "2208988800000",
         nullptr},
        {"setYear of 2100", "d = new Date(2040, 5, 15); d.setYear(2100); '' + d.getYear() + d.getMonth() + d.getDate()",
         kOther, "2100515", nullptr},
        {"setYear below 70 is ignored", "d = new Date(1998, 0, 1); d.setYear(50); d.getYear()", kOther, "1998",
         nullptr},
        {"setYear of a full year before 1970 is ignored", "d = new Date(1998, 0, 1); d.setYear(1969); d.getYear()",
         kOther, "1998", nullptr},
        {"setYear of a year the calendar may not hold changes nothing else",
         "d = new Date(0); d.setYear(2147483647); y = d.getYear(); y == 2147483647 || y == 1970", kTrue, "true",
         nullptr},
        {"setters in 2040", "d = new Date(2040, 0, 1); d.setMonth(6); d.getTime()", kOther, "2224713600000",
         nullptr},
        {"setTime keeps a fraction", "d = new Date(0); d.setTime(1.5); d.getTime()", kOther, "1.5", nullptr},
        {"setTime of a time in 2100", "d = new Date(0); d.setTime(4107571509000); d.getYear()", kOther, "2100",
         nullptr},
        {"the milliseconds are lost", "d = new Date(1500); d.setSeconds(3); d.getTime()", kOther, "3000", nullptr},
        {"a setter answers the null value", "typeof (new Date(0)).setDate(2)", kOther, "null", nullptr},
        {"setTime answers the null value too", "(new Date(0)).setTime(5) == null", kTrue, "true", nullptr},
        {"without an argument nothing changes", "d = new Date(5000); d.setHours(); d.getTime()", kOther, "5000",
         nullptr},
        {"a null argument is 0", "d = new Date(1998, 0, 1, 10, 0, 0); d.setHours(null); d.getHours()", kOther, "0",
         nullptr},
        {"a Date argument passes its time", "d = new Date(0); d.setTime(new Date(7)); d.getTime()", kOther, "7",
         nullptr},
        {"a String object passes its number", "d = new Date(1998, 0, 1); d.setDate(new String('7')); d.getDate()",
         kOther, "7", nullptr},
        {"an object without an internal value is 0",
         "d = new Date(1998, 2, 15); d.setDate(new Object()); d.getMonth() * 100 + d.getDate()", kOther, "128",
         nullptr},
        {"setTime of such an object is the epoch", "d = new Date(5000); d.setTime(new Object()); d.getTime()", kOther,
         "0", nullptr},
        {"a time the calendar refuses is left as it is", "d = new Date(1e300); d.setDate(1); d.getTime()", kOther,
         "1e+300", nullptr},
        {"setTime mends such a time", "d = new Date(1e300); d.setTime(0); d.getYear()", kOther, "1970", nullptr},
        {"a setter without a time does nothing", "typeof Date.setDate(3)", kOther, "null", nullptr},
    });
}

TEST_F(Dates, SummerTimeFollowsDaylightSaving)
{
    useZone(kPacific);
    if (!runtimeKeepsSummerTime())
        GTEST_SKIP() << "the C runtime applies no daylight saving to " << kPacific;
    checkRows({
        {"a summer time reads daylight saving time", "(new Date(2223374400000)).getHours()", kOther, "5", nullptr},
        // Components are read with the daylight-saving flag cleared, so a
        // summer date's noon is taken as standard time and reads 13:00.
        {"summer components are taken as standard time", "(new Date(2040, 5, 15, 12, 0, 0)).getHours()", kOther, "13",
         nullptr},
        // localtime's daylight-saving flag stays in the fields a setter hands
        // to mktime, so changing the minutes of a summer time keeps its hour.
        {"a setter keeps the flag", "d = new Date(2223374400000); d.setMinutes(30); d.getTime()", kOther,
         "2223376200000", nullptr},
        {"and the hour", "d = new Date(2223374400000); d.setSeconds(1); d.getHours()", kOther, "5", nullptr},
        {"the text keeps the standard label", "'' + new Date(2223374400000)", kOther,
         ("Fri Jun 15 05:00:00 GMT-0800 (" + runtimeZoneName() + ") 2040").c_str(), nullptr},
        {"a winter setter", "d = new Date(1998, 0, 1); d.setHours(9); d.getTime()", kOther, "883674000000", nullptr},
    });
#if !defined(_WIN32)
    checkRows({{"the locale text shows daylight saving time", "(new Date(2223374400000)).toLocaleString()", kOther,
                "06/15/40 05:00:00", nullptr}});
#endif
}

TEST_F(Dates, ParseReadsTheDateForms)
{
    useZone(kUtc);
    checkRows({
        {"day first", "Date.parse('1 Jan 1998')", kOther, "883612800000", nullptr},
        {"a day name and a comma", "Date.parse('Thu, 1 Jan 1998')", kOther, "883612800000", nullptr},
        {"a day name and a space", "Date.parse('thu 1 Jan 1998')", kOther, "883612800000", nullptr},
        {"month first", "Date.parse('Jan 1, 1998')", kOther, "883612800000", nullptr},
        {"a two-digit year", "Date.parse('1 Jan 98')", kOther, "883612800000", nullptr},
        {"leading white space and a long month name", "Date.parse('  January 1 1998')", kOther, "883612800000",
         nullptr},
        {"a month prefix of four letters, any case", "Date.parse('sEPT 5 2040')", kOther, "2230416000000", nullptr},
        {"a whole month name in capitals", "Date.parse('MARCH 1 1998')", kOther, "888710400000", nullptr},
        {"a time of day", "Date.parse('Thu, 01 Jan 1998 10:00:00')", kOther, "883648800000", nullptr},
        {"hours and minutes only", "Date.parse('Jan 1, 1998 10:00')", kOther, "883648800000", nullptr},
        {"a numeric offset is added", "Date.parse('January 1 98 10:00:00 -0100')", kOther, "883645200000", nullptr},
        {"an offset with minutes", "Date.parse('1 Jan 1998 10:30 -0100')", kOther, "883647000000", nullptr},
        {"a plus sign is no offset", "Date.parse('1 Jan 1998 10:00 +0100')", kOther, "883648800000", nullptr},
        {"the word GMT is ignored", "Date.parse('1 Jan 2040 00:00:00 GMT')", kOther, "2208988800000", nullptr},
        {"a date in 2040", "Date.parse('15 Jun 2040 12:00:00')", kOther, "2223374400000", nullptr},
        {"a date in 2100", "Date.parse('Mon, 1 Mar 2100 08:05:09')", kOther, "4107571509000", nullptr},
        {"a day name before the month is refused", "Date.parse('Thu Jan 1 1998')", kOther, "0", nullptr},
        {"a whole day name is refused", "Date.parse('Thursday, 1 Jan 1998')", kOther, "0", nullptr},
        {"a two-letter month is refused", "Date.parse('Ja 1 1998')", kOther, "0", nullptr},
        {"a run longer than the month name is refused", "Date.parse('Mayo 1 1998')", kOther, "0", nullptr},
        {"an unknown month is refused", "Date.parse('1 Foo 1998')", kOther, "0", nullptr},
        {"day 32 is refused", "Date.parse('32 Jan 1998')", kOther, "0", nullptr},
        {"day 0 is refused", "Date.parse('Jan 0 1998')", kOther, "0", nullptr},
        {"a number is refused", "Date.parse(19980101)", kOther, "0", nullptr},
        {"the empty text is refused", "Date.parse('')", kOther, "0", nullptr},
        {"null reads as the text null and is refused", "Date.parse(null)", kOther, "0", nullptr},
        {"without an argument the null value", "typeof Date.parse()", kOther, "null", nullptr},
        {"a huge day number is refused", "Date.parse('99999999999 Jan 1998')", kOther, "0", nullptr},
        {"huge time fields are normalised",
         "Date.parse('1 Jan 1998 99999999999:99999999999:99999999999 -99999999999') != 0", kTrue, "true", nullptr},
    });
}

TEST_F(Dates, ParseReadsLocalTime)
{
    useZone(kPacific);
    checkRows({
        {"local midnight", "Date.parse('1 Jan 1998')", kOther, "883641600000", nullptr},
        {"every form gives the same midnight",
         "t = Date.parse('1 Jan 1998'); t == Date.parse('Thu, 1 Jan 1998') && t == Date.parse('Jan 1, 1998')", kTrue,
         "true", nullptr},
        {"an offset is added to the local time", "Date.parse('1 Jan 1998 10:30 -0100')", kOther, "883675800000" ,
         nullptr},
        {"the constructor parses the same way", "(new Date('1 Jan 1998')).getTime()", kOther, "883641600000", nullptr},
    });
}

TEST_F(Dates, UtcReadsComponentsAsUniversalTime)
{
    checkRowsInZones({kUtc, kPacific, kEastern},
                     {
                         {"a full year", "Date.UTC(1998, 0, 1)", kOther, "883612800000", nullptr},
                         {"four components", "Date.UTC(1998, 0, 1, 10)", kOther, "883648800000", nullptr},
                         {"2040, in summer", "Date.UTC(2040, 5, 15, 12, 0, 0)", kOther, "2223374400000", nullptr},
                         {"2100", "Date.UTC(2100, 2, 1, 8, 5, 9)", kOther, "4107571509000", nullptr},
                         {"a new Date of the result reads back",
                          "(new Date(Date.UTC(2040, 5, 15, 12, 0, 0))).toGMTString() != ''", kTrue, "true", nullptr},
                     });
    checkRowsInZones({kUtc, kPacific}, {{"the epoch", "Date.UTC(70, 0, 1)", kOther, "0", nullptr}});
    const std::vector<Row> wrongCounts = {
        {"two components", "Date.UTC(1998, 0)", kOther, nullptr, nullptr},
        {"no components", "Date.UTC()", kOther, nullptr, nullptr},
        {"seven components", "Date.UTC(1998, 0, 1, 0, 0, 0, 0)", kOther, nullptr, nullptr},
    };
    const std::pair<const char*, const char*> zoneOffsets[] = {
        {kUtc, "0"}, {kPacific, "-28800000"}, {kEastern, "7200000"}};
    for (const auto& [zone, minusOffset] : zoneOffsets) {
        SCOPED_TRACE(zone);
        useZone(zone);
        std::vector<Row> rows = wrongCounts;
        for (Row& row : rows)
            row.text = minusOffset;
        checkRows(rows);
    }
}

// The label shows standard time's offset east of UTC and the runtime's name
// of standard time, in summer as in winter (see SummerTimeFollowsDaylightSaving).
TEST_F(Dates, LocalTextShowsTheStandardZone)
{
    useZone(kUtc);
    const std::string utcName = runtimeZoneName();
    checkRows({
        {"the epoch", "new Date(0)", kOther, ("Thu Jan 1 00:00:00 GMT-0000 (" + utcName + ") 1970").c_str(), nullptr},
        {"a date in 2040", "new Date(2040, 5, 15, 12, 0, 0)", kOther,
         ("Fri Jun 15 12:00:00 GMT-0000 (" + utcName + ") 2040").c_str(), nullptr},
        {"a date in 2100", "new Date(2100, 2, 1, 8, 5, 9)", kOther,
         ("Mon Mar 1 08:05:09 GMT-0000 (" + utcName + ") 2100").c_str(), nullptr},
        {"joined to a string", "'at ' + new Date(0)", kOther,
         ("at Thu Jan 1 00:00:00 GMT-0000 (" + utcName + ") 1970").c_str(), nullptr},
        {"a time the calendar refuses prints its number", "new Date(1e300)", kOther, "1e+300", nullptr},
    });
    useZone(kEastern);
    checkRows({{"east of UTC", "new Date(0)", kOther,
                ("Thu Jan 1 02:00:00 GMT+0200 (" + runtimeZoneName() + ") 1970").c_str(), nullptr}});
    useZone("IST-5:30");
    checkRows({{"half an hour", "new Date(0)", kOther,
                ("Thu Jan 1 05:30:00 GMT+0530 (" + runtimeZoneName() + ") 1970").c_str(), nullptr}});
    useZone(kPacific);
    checkRows({{"west of UTC", "new Date(1998, 0, 1, 10, 30, 15)", kOther,
                ("Thu Jan 1 10:30:15 GMT-0800 (" + runtimeZoneName() + ") 1998").c_str(), nullptr}});
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // Names as the POSIX zone strings give them, where the runtime keeps them whole.
    EXPECT_EQ(utcName, "UTC");
    EXPECT_EQ(runtimeZoneName(), "PST");
#endif
}

// The text of a date is 35 characters and the zone name, at most 63 with the
// terminator: a longer name fails the text, and the object prints its number.
TEST_F(Dates, LocalTextOfALongZoneNameDoesNotOverrun)
{
    for (const std::size_t length : {std::size_t{28}, std::size_t{29}, std::size_t{200}}) {
        const std::string name(length, 'Z');
        const std::string zone = "<" + name + ">0";
        useZone(zone.c_str());
#if defined(_WIN32)
        const std::string reported = _tzname[0];
#else
        const std::string reported = tzname[0];
#endif
        SCOPED_TRACE(reported);
        const std::string expected =
            reported.size() <= 28 ? "Thu Jan 1 00:00:00 GMT-0000 (" + reported + ") 1970" : std::string("0");
        checkRows({
            {"printed", "new Date(0)", kOther, expected.c_str(), nullptr},
            {"the GMT text needs no zone name", "(new Date(0)).toGMTString()", kOther, "Thu, 1 Jan 1970 00:00:00 GMT",
             nullptr},
        });
    }
}

// toGMTString shows local standard time under the label GMT, which parse
// reads back to the same second.
TEST_F(Dates, GmtTextShowsStandardTime)
{
    useZone(kUtc);
    checkRows({
        {"the epoch", "(new Date(0)).toGMTString()", kOther, "Thu, 1 Jan 1970 00:00:00 GMT", nullptr},
        {"2040", "(new Date(2223374400000)).toGMTString()", kOther, "Fri, 15 Jun 2040 12:00:00 GMT", nullptr},
        {"2100", "(new Date(4107571509000)).toGMTString()", kOther, "Mon, 1 Mar 2100 08:05:09 GMT", nullptr},
        {"a time the calendar refuses gives the empty text", "(new Date(1e300)).toGMTString()", kOther, "", nullptr},
        {"which is a string", "typeof (new Date(-1e300)).toGMTString()", kOther, "string", nullptr},
    });
    useZone(kPacific);
    checkRows({
        {"west of UTC", "(new Date(1998, 0, 1, 10, 30, 15)).toGMTString()", kOther, "Thu, 1 Jan 1998 10:30:15 GMT",
         nullptr},
        {"summer shows standard time", "(new Date(2223374400000)).toGMTString()", kOther,
         "Fri, 15 Jun 2040 04:00:00 GMT", nullptr},
        {"winter reads back", "d = new Date(1998, 0, 1, 10, 30, 15); Date.parse(d.toGMTString()) == d.getTime()",
         kTrue, "true", nullptr},
        {"summer in 2040 reads back", "d = new Date(2223374400000); Date.parse(d.toGMTString()) == d.getTime()",
         kTrue, "true", nullptr},
        {"2100 reads back", "d = new Date(4107571509000); (new Date(d.toGMTString())).getTime() == d.getTime()", kTrue,
         "true", nullptr},
    });
    useZone(kEastern);
    checkRows({{"east of UTC", "(new Date(0)).toGMTString()", kOther, "Thu, 1 Jan 1970 02:00:00 GMT", nullptr}});
}

TEST_F(Dates, LocaleTextJoinsTheLocaleDateAndTime)
{
    useZone(kUtc);
#if defined(_WIN32)
    // The user's default locale chooses the formats; only their shape is known.
    checkRows({
        {"a date and a time",
         "s = (new Date(2223374400000)).toLocaleString(); s.indexOf(' ') > 0 && s.indexOf('40') >= 0", kTrue, "true",
         nullptr},
    });
#else
    // The C locale's %x and %X, since the engine never changes the locale.
    checkRows({
        {"the epoch", "(new Date(0)).toLocaleString()", kOther, "01/01/70 00:00:00", nullptr},
        {"2040", "(new Date(2223374400000)).toLocaleString()", kOther, "06/15/40 12:00:00", nullptr},
        {"2100", "(new Date(4107571509000)).toLocaleString()", kOther, "03/01/00 08:05:09", nullptr},
    });
#endif
    checkRows({{"a time the calendar refuses has no value", "typeof (new Date(1e300)).toLocaleString()", kOther,
                "undefined", nullptr}});
}

// Times before 1970 convert where the runtime converts negative seconds, and
// give the failure results where it does not.
TEST_F(Dates, TimesBeforeTheEpochConvertOrFailCleanly)
{
    useZone(kPacific);
    checkRows({
        {"toGMTString of the epoch west of UTC shifts it before 1970", "(new Date(0)).toGMTString()", kOther,
         kRefusesTimesBeforeTheEpoch ? "" : "Wed, 31 Dec 1969 16:00:00 GMT", nullptr},
        {"a getter of a time before 1970", "d = (new Date(-86400000)).getDate(); typeof d + d", kOther,
         kRefusesTimesBeforeTheEpoch ? "nullnull" : "number30", nullptr},
    });
    useZone(kEastern);
    // The local epoch east of UTC is before 1970 in UTC: where mktime refuses
    // it, its -1 seconds are read as the time, as the components always are.
    checkRows({{"UTC of the epoch east of UTC", "Date.UTC(70, 0, 1)", kOther,
                kRefusesTimesBeforeTheEpoch ? "7199000" : "0", nullptr}});
}

// Year 275000 is beyond what some runtimes convert; where it converts, every
// text of it fits its buffer, and where it does not, the methods fail as
// named rather than reading or writing past anything.
TEST_F(Dates, FarYearsConvertOrFailCleanly)
{
    useZone(kUtc);
#if defined(_WIN32)
    checkRows({
        {"getYear", "typeof (new Date(8615994624000000)).getYear()", kOther, "null", nullptr},
        {"printed", "new Date(8615994624000000)", kOther, "8615994624000000", nullptr},
        {"toGMTString", "(new Date(8615994624000000)).toGMTString()", kOther, "", nullptr},
        {"toLocaleString", "typeof (new Date(8615994624000000)).toLocaleString()", kOther, "undefined", nullptr},
    });
#else
    checkRows({
        {"components", "Date.UTC(275000, 0, 1)", kOther, "8615994624000000", nullptr},
        {"parse", "Date.parse('1 Jan 275000')", kOther, "8615994624000000", nullptr},
        {"getYear", "(new Date(8615994624000000)).getYear()", kOther, "275000", nullptr},
        {"setYear", "d = new Date(0); d.setYear(275000); d.getTime()", kOther, "8615994624000000", nullptr},
        {"printed", "new Date(8615994624000000)", kOther, "Wed Jan 1 00:00:00 GMT-0000 (UTC) 275000", nullptr},
        {"toGMTString", "(new Date(8615994624000000)).toGMTString()", kOther, "Wed, 1 Jan 275000 00:00:00 GMT",
         nullptr},
        {"toLocaleString", "(new Date(8615994624000000)).toLocaleString()", kOther, "01/01/00 00:00:00", nullptr},
    });
#endif
}


// The page clock the next test sets: milliseconds since the epoch.
double g_pageClock = 0.0;

double JS_CALL readPageClock() { return g_pageClock; }

// With a host clock, "now" is the clock's whole second plus the period's
// pseudo-random millisecond, which is the same for every date of one second;
// without it, the machine's clock again.
TEST_F(Dates, NowFollowsTheHostClock)
{
    useZone("UTC0");
    ZELJS_SetClock(readPageClock);
    g_pageClock = 851472000123.0; // 25 December 1996, 00:00:00.123 UTC
    checkRows({
        {"the clock's second", "Math.floor(new Date().getTime() / 1000)", kOther, "851472000", nullptr},
        {"two dates of one second are equal", "a = new Date(); b = new Date(); a.getTime() == b.getTime()",
         kTrue, "true", nullptr},
        {"the local text of the clock's day", "d = new Date(); d.getYear() * 10000 + d.getMonth() * 100 + d.getDate()",
         kOther, "19961125", nullptr},
        {"a date of one argument ignores the clock", "new Date(0).getTime()", kOther, "0", nullptr},
    });
    g_pageClock += 61000.0;
    checkRows({
        {"the clock moved on", "(new Date()).getMinutes() * 100 + (new Date()).getSeconds()", kOther, "101", nullptr},
    });
    g_pageClock = std::numeric_limits<double>::quiet_NaN();
    checkRows({
        {"a clock without a time gives way to the machine's",
         "(new Date()).getTime() > 1700000000000", kTrue, "true", nullptr},
    });
    ZELJS_SetClock(nullptr);
    checkRows({
        {"the machine's clock is back", "(new Date()).getTime() > 1700000000000", kTrue, "true", nullptr},
    });
}

} // namespace
} // namespace zeljs::interp::testing
