// What differs between the platforms the engine is built for, kept in one place.
#pragma once

// Numbers are printed with "%.16g" and pages compare the text, so every build
// must format like the C library of a Unix system ("1e+21", not "1e+021").
// mingw-w64 does that only with its own stdio, which the build turns on for
// every file, C and C++ alike.
#if defined(__MINGW32__) && !(defined(__USE_MINGW_ANSI_STDIO) && __USE_MINGW_ANSI_STDIO)
#error "build with __USE_MINGW_ANSI_STDIO=1 so that number texts match other platforms"
#endif

#include <cstdint>
#include <ctime>

namespace zeljs::util {

#if defined(_WIN32)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The 32-bit Windows build is the one hosts load; its callbacks and exports
// are __stdcall and its syntax nodes have the record size hosts rely on.
constexpr bool kWindows32 = kWindows && sizeof(void*) == 4;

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

// The C runtime's name of the local standard-time zone (for example "EET").
inline const char* standardZoneName()
{
#if defined(_WIN32)
    return _tzname[0];
#else
    return tzname[0];
#endif
}

} // namespace zeljs::util
