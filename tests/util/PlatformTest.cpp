// The platform layer: number formatting and time-zone settings agree everywhere.
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Number texts come from the C library's "%.16g"; the Windows build must print
// them as the Unix C library does (two-digit exponents, "inf", "-0").
TEST(PlatformTest, NumberFormatMatchesTheUnixCLibrary)
{
    struct Row {
        const char* name;
        double value;
        const char* expected;
    };
    const Row rows[] = {
        {"fraction", 0.1, "0.1"},
        {"third", 1.0 / 3.0, "0.3333333333333333"},
        {"large exponent", 1e21, "1e+21"},
        {"small exponent", 1.5e-7, "1.5e-07"},
        {"seventeen digits rounded", 123456789012345680000.0, "1.234567890123457e+20"},
        {"two to the 53", 9007199254740992.0, "9007199254740992"},
        {"negative zero", -0.0, "-0"},
        {"minimum 32-bit integer", -2147483648.0, "-2147483648"},
        {"infinity", std::numeric_limits<double>::infinity(), "inf"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        char text[64];
        std::snprintf(text, sizeof text, "%.16g", row.value);
        EXPECT_STREQ(text, row.expected);
    }
}

void setZoneVariable(const char* value)
{
#if defined(_WIN32)
    std::string assignment = std::string("TZ=") + (value ? value : "");
    _putenv(assignment.c_str());
#else
    if (value)
        setenv("TZ", value, 1);
    else
        unsetenv("TZ");
#endif
}

// Puts TZ back as it was, so that later tests in the same process see the
// machine's zone.
class ZoneVariableRestorer {
public:
    ZoneVariableRestorer()
    {
        const char* value = std::getenv("TZ");
        m_wasSet = value != nullptr;
        if (value)
            m_value = value;
    }
    ~ZoneVariableRestorer()
    {
        setZoneVariable(m_wasSet ? m_value.c_str() : nullptr);
        zeljs::util::refreshTimeZone();
    }

private:
    bool m_wasSet = false;
    std::string m_value;
};

TEST(PlatformTest, TimeZoneFollowsTheTzVariable)
{
    struct Row {
        const char* zone;
        int offsetWest;
        const char* standardName;
    };
    const Row rows[] = {
        {"EST5EDT", 5 * 3600, "EST"},
        {"PST8PDT", 8 * 3600, "PST"},
        {"UTC0", 0, "UTC"},
    };
    ZoneVariableRestorer restorer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        setZoneVariable(row.zone);
        zeljs::util::refreshTimeZone();
#if defined(__EMSCRIPTEN__)
        // The runtime keeps the zone the process started in (ctest runs this
        // test in each of the zones): only that zone's row applies.
        if (zeljs::util::standardZoneOffsetSeconds() != row.offsetWest)
            continue;
#endif
        EXPECT_EQ(zeljs::util::standardZoneOffsetSeconds(), row.offsetWest);
#if defined(_WIN32)
        // wine's C runtime keeps only the first two letters of a zone name
        // taken from TZ (Windows keeps all three); the tests run under wine.
        EXPECT_EQ(std::string(zeljs::util::standardZoneName()).substr(0, 2),
                  std::string(row.standardName).substr(0, 2));
#else
        EXPECT_STREQ(zeljs::util::standardZoneName(), row.standardName);
#endif
    }
}

} // namespace
