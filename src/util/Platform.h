// What differs between the platforms the engine is built for, kept in one place.
#pragma once

// Numbers are printed with "%.16g" and pages compare the text, so every build
// must format like the C library of a Unix system ("1e+21", not "1e+021").
// mingw-w64 does that only with its own stdio, which the build turns on for
// every file, C and C++ alike.
#if defined(__MINGW32__) && !(defined(__USE_MINGW_ANSI_STDIO) && __USE_MINGW_ANSI_STDIO)
#error "build with __USE_MINGW_ANSI_STDIO=1 so that number texts match other platforms"
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <type_traits>

#if defined(_WIN32)
// Only for the locale's date and time formats (toLocaleString).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

// The size of a heap block, which the heap bound counts.
#if defined(_WIN32) || !defined(__APPLE__)
#include <malloc.h>
#else
#include <malloc/malloc.h>
#endif

namespace zeljs::util {

#if defined(_WIN32)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The 32-bit Windows build is the one hosts load; its callbacks and exports
// are __stdcall and its syntax nodes have the record size hosts rely on.
constexpr bool kWindows32 = kWindows && sizeof(void*) == 4;

// The bytes the C runtime set aside for a block from malloc or realloc (at
// least what was asked for): what the engine's heap bound counts.
inline std::size_t heapBlockSize(void* block)
{
#if defined(_WIN32)
    return _msize(block);
#elif defined(__APPLE__)
    return malloc_size(block);
#else
    return malloc_usable_size(block);
#endif
}

// Whether the build runs under AddressSanitizer, whose quarantine of freed
// blocks is what finds a use after free; the allocator then keeps no free
// lists of its own, which would hand a freed block to its next owner at once.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Reads the time-zone settings of the C runtime again (TZ and the system's zone).
inline void refreshTimeZone()
{
#if defined(_WIN32)
    _tzset();
#else
    tzset();
#endif
}

// Seconds west of UTC of local standard time, as the C runtime last read it.
inline std::int32_t standardZoneOffsetSeconds()
{
#if defined(_WIN32)
    return static_cast<std::int32_t>(_timezone);
#else
    return static_cast<std::int32_t>(timezone);
#endif
}

#if defined(__EMSCRIPTEN__)
namespace emscripten {

// The browser's runtime names zones in full ("Eastern European Standard
// Time"), which would fill most of a date text; dates show the short name the
// way other runtimes write it: the initials ("EET", "PST"), the word Standard
// left out of names of four words or more, and UTC as UTC.
inline const char* shortZoneName(const char* fullName)
{
    static char shortName[16];
    if (!fullName || !std::strchr(fullName, ' '))
        return fullName;
    if (std::strcmp(fullName, "Coordinated Universal Time") == 0)
        return "UTC";
    int words = 0;
    for (const char* at = fullName; *at; ++at)
        words += (at == fullName || at[-1] == ' ') && *at != ' ';
    std::size_t length = 0;
    for (const char* at = fullName; *at && length + 1 < sizeof shortName; ++at) {
        if ((at != fullName && at[-1] != ' ') || *at == ' ')
            continue;
        if (words > 3 && std::strncmp(at, "Standard ", 9) == 0)
            continue;
        shortName[length++] = *at;
    }
    shortName[length] = '\0';
    return shortName;
}

} // namespace emscripten
#endif

// The C runtime's name of the local standard-time zone (for example "EET").
inline const char* standardZoneName()
{
#if defined(_WIN32)
    return _tzname[0];
#elif defined(__EMSCRIPTEN__)
    return emscripten::shortZoneName(tzname[0]);
#else
    return tzname[0];
#endif
}

// The seconds the calendar functions below work on. mingw-w64 maps time_t,
// localtime_s, gmtime_s and mktime to their 64-bit forms only while
// _USE_32BIT_TIME_T is unset; the Windows build calls the __time64_t functions
// by name so that no setting can bring the 32-bit ones back.
#if defined(_WIN32)
using CalendarSeconds = __time64_t;
#else
using CalendarSeconds = std::time_t;
#endif
static_assert(std::is_integral_v<CalendarSeconds> && std::is_signed_v<CalendarSeconds>,
              "calendar seconds are a signed integer");

// Whether seconds can be handed to the runtime's calendar functions at all;
// a time_t of 32 bits ends on 2038-01-19 (the WebAssembly build, whose time_t
// has 32 bits, goes round it with the equivalent years below).
[[nodiscard]] inline bool fitsCalendarSeconds(std::int64_t seconds)
{
    if constexpr (sizeof(CalendarSeconds) < sizeof(std::int64_t)) {
        return seconds >= std::numeric_limits<CalendarSeconds>::min() &&
               seconds <= std::numeric_limits<CalendarSeconds>::max();
    } else {
        (void)seconds;
        return true;
    }
}

#if defined(__EMSCRIPTEN__)
namespace emscripten {

// The WebAssembly runtime's time_t has 32 bits, and its mktime wraps silently
// past them (2040 comes back as 1903). Times outside that range are converted
// through an equivalent year inside it: one that starts on the same day of the
// week and has the same length, so every date falls on the same weekday and
// the zone's rules (the browser's, which it extends to every year) give the
// same offset. The calendar arithmetic is done here in 64 bits.
constexpr std::int64_t kSecondsPerDay = 86400;

constexpr std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    return value / divisor - (value % divisor != 0 && (value < 0) != (divisor < 0));
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (month 1 to 12).
constexpr std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year -= month <= 2;
    const std::int64_t era = floorDivide(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

// The year (full) of a day counted from 1970-01-01.
constexpr std::int64_t yearOfDay(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = floorDivide(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    return yearOfEra + era * 400 + (shiftedMonth >= 10);
}

constexpr bool isLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Weekday (Sunday 0) of 1 January of year.
constexpr std::int64_t firstWeekday(std::int64_t year) { return (daysFromCivil(year, 1, 1) % 7 + 11) % 7; }

// A year of 2010 to 2037 with year's calendar; every combination of length
// and first weekday occurs in any 28 years without a century year.
constexpr std::int64_t equivalentYear(std::int64_t year)
{
    for (std::int64_t candidate = 2010; candidate < 2038; ++candidate)
        if (isLeapYear(candidate) == isLeapYear(year) && firstWeekday(candidate) == firstWeekday(year))
            return candidate;
    return 2010;
}

// Years the tm record can hold, with a margin for normalising.
constexpr std::int64_t kFarthestYear = 2000000000;

// Seconds to add to a time of year to reach the same date in its equivalent year.
constexpr std::int64_t equivalentShift(std::int64_t year, std::int64_t& equivalent)
{
    equivalent = equivalentYear(year);
    return (daysFromCivil(equivalent, 1, 1) - daysFromCivil(year, 1, 1)) * kSecondsPerDay;
}

inline bool runtimeLocalTime(std::int64_t seconds, std::tm& fields)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    return localtime_r(&time, &fields) != nullptr;
}

// The 32-bit range with a day's margin, within which the runtime converts
// seconds itself, whatever the zone's offset.
constexpr bool withinRuntimeRange(std::int64_t seconds)
{
    return seconds > std::numeric_limits<std::int32_t>::min() + kSecondsPerDay &&
           seconds < std::numeric_limits<std::int32_t>::max() - kSecondsPerDay;
}

inline bool localTime(std::int64_t seconds, std::tm& fields)
{
    if (withinRuntimeRange(seconds))
        return runtimeLocalTime(seconds, fields);
    const std::int64_t year = yearOfDay(floorDivide(seconds, kSecondsPerDay));
    if (year < -kFarthestYear || year > kFarthestYear)
        return false;
    std::int64_t equivalent = 0;
    const std::int64_t shift = equivalentShift(year, equivalent);
    if (!runtimeLocalTime(seconds + shift, fields))
        return false;
    fields.tm_year += static_cast<int>(year - equivalent);
    return true;
}

inline bool universalTime(std::int64_t seconds, std::tm& fields)
{
    const std::int64_t days = floorDivide(seconds, kSecondsPerDay);
    const std::int64_t year = yearOfDay(days);
    if (year < -kFarthestYear || year > kFarthestYear)
        return false;
    const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
    const std::int64_t dayOfYear = days - daysFromCivil(year, 1, 1);
    int month = 1;
    while (month < 12 && daysFromCivil(year, month + 1, 1) <= days)
        ++month;
    fields = std::tm{};
    fields.tm_year = static_cast<int>(year - 1900);
    fields.tm_mon = month - 1;
    fields.tm_mday = static_cast<int>(days - daysFromCivil(year, month, 1) + 1);
    fields.tm_hour = static_cast<int>(secondOfDay / 3600);
    fields.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    fields.tm_sec = static_cast<int>(secondOfDay % 60);
    fields.tm_wday = static_cast<int>((days % 7 + 11) % 7);
    fields.tm_yday = static_cast<int>(dayOfYear);
    return true;
}

// mktime over 64 bits: the fields are first normalised as if they were UTC,
// which places them within a day of their time; the runtime's mktime then
// reads them in their year or, out of its range, in the equivalent year. The
// fields are written back from the result, as mktime normalises them.
inline bool makeLocal(std::tm& fields, std::int64_t& seconds)
{
    const std::int64_t months = static_cast<std::int64_t>(fields.tm_mon);
    const std::int64_t year = static_cast<std::int64_t>(fields.tm_year) + 1900 + floorDivide(months, 12);
    const std::int64_t month = months - floorDivide(months, 12) * 12 + 1;
    if (year < -kFarthestYear || year > kFarthestYear)
        return false;
    const std::int64_t asUniversal =
        (daysFromCivil(year, month, 1) + fields.tm_mday - 1) * kSecondsPerDay +
        static_cast<std::int64_t>(fields.tm_hour) * 3600 + static_cast<std::int64_t>(fields.tm_min) * 60 +
        fields.tm_sec;
    std::int64_t shift = 0;
    std::int64_t equivalent = 0;
    if (!withinRuntimeRange(asUniversal))
        shift = equivalentShift(yearOfDay(floorDivide(asUniversal, kSecondsPerDay)), equivalent);
    std::tm shifted{};
    if (!universalTime(asUniversal + shift, shifted))
        return false;
    shifted.tm_isdst = fields.tm_isdst;
    shifted.tm_wday = -1;
    const std::time_t time = std::mktime(&shifted);
    if (time == static_cast<std::time_t>(-1) && shifted.tm_wday == -1)
        return false;
    seconds = static_cast<std::int64_t>(time) - shift;
    return localTime(seconds, fields);
}

} // namespace emscripten
#endif

// The local time of seconds, daylight saving included, through the runtime's
// reentrant localtime. False when the runtime cannot convert it (a year beyond
// the range of tm_year, or on Windows a time before 1970 or after 3000).
[[nodiscard]] inline bool localCalendarTime(std::int64_t seconds, std::tm& fields)
{
#if defined(__EMSCRIPTEN__)
    return emscripten::localTime(seconds, fields);
#else
    if (!fitsCalendarSeconds(seconds))
        return false;
    const CalendarSeconds time = static_cast<CalendarSeconds>(seconds);
#if defined(_WIN32)
    return _localtime64_s(&fields, &time) == 0;
#else
    return localtime_r(&time, &fields) != nullptr;
#endif
#endif
}

// The UTC fields of seconds through the runtime's reentrant gmtime; false when
// the runtime cannot convert it.
[[nodiscard]] inline bool universalCalendarTime(std::int64_t seconds, std::tm& fields)
{
#if defined(__EMSCRIPTEN__)
    return emscripten::universalTime(seconds, fields);
#else
    if (!fitsCalendarSeconds(seconds))
        return false;
    const CalendarSeconds time = static_cast<CalendarSeconds>(seconds);
#if defined(_WIN32)
    return _gmtime64_s(&fields, &time) == 0;
#else
    return gmtime_r(&time, &fields) != nullptr;
#endif
#endif
}

// mktime: the seconds of local fields, which it normalises in place (31
// February becomes 3 March). False when the fields name no representable time.
// mktime's -1 is also the second before the epoch, so success is told by
// mktime rewriting the day of the week, which it does only then.
[[nodiscard]] inline bool makeLocalSeconds(std::tm& fields, std::int64_t& seconds)
{
#if defined(__EMSCRIPTEN__)
    return emscripten::makeLocal(fields, seconds);
#else
    fields.tm_wday = -1;
#if defined(_WIN32)
    const CalendarSeconds time = _mktime64(&fields);
#else
    const CalendarSeconds time = std::mktime(&fields);
#endif
    if (time == static_cast<CalendarSeconds>(-1) && fields.tm_wday == -1)
        return false;
    seconds = static_cast<std::int64_t>(time);
    return true;
#endif
}

// The date of fields in the locale's default short format (Windows: the
// user's default locale; elsewhere the C library's current LC_TIME locale,
// which the engine never changes), written with its terminator into buffer.
// Answers the length written, or -1 when the text does not fit or the platform
// refuses the date.
[[nodiscard]] inline std::int32_t formatLocaleDate(const std::tm& fields, char* buffer, std::size_t capacity);
// The same for the time of day.
[[nodiscard]] inline std::int32_t formatLocaleTime(const std::tm& fields, char* buffer, std::size_t capacity);

#if defined(_WIN32)
namespace windows {

// The calendar record of local fields, milliseconds 0; false for a year the
// record cannot hold.
inline bool systemTimeOf(const std::tm& fields, SYSTEMTIME& time)
{
    const std::int64_t year = static_cast<std::int64_t>(fields.tm_year) + 1900;
    if (year < 0 || year > 0xFFFF || fields.tm_mon < 0 || fields.tm_mon > 11)
        return false;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(fields.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    time.wDay = static_cast<WORD>(fields.tm_mday);
    time.wHour = static_cast<WORD>(fields.tm_hour);
    time.wMinute = static_cast<WORD>(fields.tm_min);
    time.wSecond = static_cast<WORD>(fields.tm_sec);
    time.wMilliseconds = 0;
    return true;
}

// GetDateFormatA and GetTimeFormatA count the terminator and answer 0 on failure.
inline std::int32_t lengthOfFormatted(int written) { return written > 0 ? written - 1 : -1; }

inline int capacityOf(std::size_t capacity)
{
    return capacity > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                   : static_cast<int>(capacity);
}

} // namespace windows

inline std::int32_t formatLocaleDate(const std::tm& fields, char* buffer, std::size_t capacity)
{
    SYSTEMTIME time;
    if (capacity == 0 || !windows::systemTimeOf(fields, time))
        return -1;
    return windows::lengthOfFormatted(
        GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, windows::capacityOf(capacity)));
}

inline std::int32_t formatLocaleTime(const std::tm& fields, char* buffer, std::size_t capacity)
{
    SYSTEMTIME time;
    if (capacity == 0 || !windows::systemTimeOf(fields, time))
        return -1;
    return windows::lengthOfFormatted(
        GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, windows::capacityOf(capacity)));
}
#elif defined(__EMSCRIPTEN__)
// The C locale's %x and %X, written here: the WebAssembly runtime's %y writes
// every digit after the first two of the year (year 275000 as "5000").
inline std::int32_t formatLocaleDate(const std::tm& fields, char* buffer, std::size_t capacity)
{
    const int written = std::snprintf(buffer, capacity, "%02d/%02d/%02d", fields.tm_mon + 1, fields.tm_mday,
                                      (fields.tm_year % 100 + 100) % 100);
    return written > 0 && static_cast<std::size_t>(written) < capacity ? written : -1;
}

inline std::int32_t formatLocaleTime(const std::tm& fields, char* buffer, std::size_t capacity)
{
    const int written =
        std::snprintf(buffer, capacity, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
    return written > 0 && static_cast<std::size_t>(written) < capacity ? written : -1;
}
#else
// strftime answers 0 both for a text that does not fit and for an empty one;
// neither is a usable date.
inline std::int32_t formatLocaleDate(const std::tm& fields, char* buffer, std::size_t capacity)
{
    const std::size_t written = capacity > 0 ? std::strftime(buffer, capacity, "%x", &fields) : 0;
    return written > 0 ? static_cast<std::int32_t>(written) : -1;
}

inline std::int32_t formatLocaleTime(const std::tm& fields, char* buffer, std::size_t capacity)
{
    const std::size_t written = capacity > 0 ? std::strftime(buffer, capacity, "%X", &fields) : 0;
    return written > 0 ? static_cast<std::int32_t>(written) : -1;
}
#endif

} // namespace zeljs::util
