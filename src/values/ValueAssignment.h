// Storing a value into a property record under an assignment operator.
#pragma once

#include "values/PropertyRecord.h"

#include <cstdint>

namespace zeljs::values {

class BooleanValue;
class NumberValue;

// Stores operand into record under operatorCode (an assignment token code: 322
// "=", or a compound code such as 302 "+=" and 305 "-="). Answers 1 when the
// record now holds the result and 0 when the operation is refused (or memory ran
// out), with the record unchanged. Numbers and booleans are copied: the record
// keeps or gets its own value object and only its contents change. Strings,
// objects and functions are shared by reference. The operand is only counted
// when the record takes it; a fresh operand that was not taken is still the
// caller's. A null operand is refused.
[[nodiscard]] int applyAssignment(PropertyRecord* record, ScriptValue* operand, int operatorCode);

// Stores number as "=" of a number does, but refuses (0) when the record holds
// no value or null, and leaves a NaN value as it is (answering 1).
int storeNumber(PropertyRecord* record, double number);

// Updates value's number in place by operatorCode with operand (the NaN flag is
// kept). The integer operators work on the (int) conversions of both numbers; a
// remainder by zero makes the value NaN, and an unknown operator changes nothing.
void applyNumberOp(NumberValue* value, double operand, int operatorCode);

// With 322 sets value's truth to truth; any other operator changes nothing.
void applyBooleanOp(BooleanValue* value, int32_t truth, int operatorCode);

} // namespace zeljs::values
