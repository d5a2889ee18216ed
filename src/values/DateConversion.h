// Date texts and calendar conversions through the C runtime's time functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeljs::objects {
class ObjectValue;
}

namespace zeljs::values {

// Seconds are 64-bit throughout, so that times after 2038 convert like any other.

// The local time a date text names ("1 Jan 1998", "Thu, 01 Jan 1998 10:00:00",
// "Jan 1, 1998 10:00"), in seconds since the epoch; 0 when the text (or a null
// text) is refused, -1 when the runtime cannot convert the fields.
[[nodiscard]] int64_t parseDateText(const char* text);

// The local time, in milliseconds, of the year, month (0-based), day and
// optional hours, minutes and seconds held in order by arguments (an argument
// list; may be null). 0 unless it holds three to six arguments.
[[nodiscard]] double timeFromComponents(objects::ObjectValue* arguments);

// Writes the local date text of seconds ("Thu Jan 1 02:00:00 GMT+0200 (EET) 1970")
// into buffer, which holds capacity bytes with the terminator. 1 on success; 0
// when the runtime cannot convert the time or the text does not fit.
[[nodiscard]] int formatLocalDate(int64_t seconds, char* buffer, std::size_t capacity);

} // namespace zeljs::values
