// Date texts and calendar conversions: the parser of date texts, times from components and the local date text.
#include "values/DateConversion.h"

namespace zeljs::values {

// FIXME: the date-text parser is not written yet: every text is refused.
int64_t parseDateText(const char*) { return 0; }

// FIXME: the conversion of components through mktime is not written yet: every
// list gives the time of a wrong argument count.
double timeFromComponents(objects::ObjectValue*) { return 0.0; }

// FIXME: the local date text (localtime and the zone's offset and name) is not
// written yet: every time fails to format, so a Date object prints its number.
int formatLocalDate(int64_t, char*, std::size_t) { return 0; }

} // namespace zeljs::values
