// Assignment operators applied to a property record's value.
#include "values/ValueAssignment.h"

#include "api/Engine.h"
#include "frontend/TokenCode.h"
#include "values/BooleanValue.h"
#include "values/NumberConversion.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"

#include <cstdio>
#include <cstring>

namespace zeljs::values {

namespace {

using frontend::Assign;
using frontend::PlusAssign;

bool pointsInto(const char* text, const char* buffer, int size)
{
    uintptr_t at = reinterpret_cast<uintptr_t>(text);
    uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
    return at >= start && at < start + static_cast<uintptr_t>(size);
}

// Texts of numbers, dates and functions live in buffers that the next such
// conversion overwrites.
bool inConversionBuffer(const char* text)
{
    Engine& state = engine();
    return pointsInto(text, state.numberText, kNumberTextSize) || pointsInto(text, state.dateText, kDateTextSize) ||
           pointsInto(text, state.functionText, kFunctionTextSize);
}

// Fast path: a string that only the record holds, extended by the text of a
// primitive, grows in place instead of being copied into a new string; no one
// else can see the difference. (An object's text may come from the host, which
// could run scripts meanwhile, so objects take the copying path.)
bool appendedInPlace(PropertyRecord* record, ScriptValue* left, ScriptValue* right)
{
    if (left->refCount() != 1 || record->value() != left || !left->isString() || left->isStringObject())
        return false;
    if (!right->isString() && !right->isNumber() && !right->isBoolean() && !right->isNull() && !right->isUndefined())
        return false;
    const char* text = right->toText();
    return static_cast<StringValue*>(left)->appendInPlace(text ? text : "", text ? std::strlen(text) : 0);
}

// The record receives left's text followed by right's: a new string, or left
// itself grown in place when nothing else holds it. Left's text is copied first
// when right's conversion could overwrite it.
int storeJoined(PropertyRecord* record, ScriptValue* left, ScriptValue* right)
{
    if (appendedInPlace(record, left, right))
        return 1;
    static_assert(kFunctionTextSize >= kNumberTextSize && kFunctionTextSize >= kDateTextSize,
                  "the copy holds any conversion buffer");
    char saved[kFunctionTextSize];
    const char* first = left->toText();
    if (first && inConversionBuffer(first)) {
        std::snprintf(saved, sizeof saved, "%s", first);
        first = saved;
    }
    StringValue* joined = StringValue::joinTexts(first, right->toText());
    if (!joined)
        return 0;
    record->setValue(joined);
    return 1;
}

// The numeric update: the record's number (0 when it holds nothing) combined
// with operand. A number the record holds alone is updated in place; otherwise
// the record first gets its own number, so other holders keep the old one.
int numericUpdate(PropertyRecord* record, ScriptValue* current, double operand, int operatorCode)
{
    double start = 0.0;
    if (current) {
        if (operatorCode != Assign && !current->isNumeric())
            return 0;
        start = current->toNumber();
    }
    if (!current || !current->isNumber() || current->refCount() != 1) {
        NumberValue* own = NumberValue::create(start);
        if (!own)
            return 0;
        record->setValue(own);
    }
    applyNumberOp(static_cast<NumberValue*>(record->value()), operand, operatorCode);
    return 1;
}

int32_t toSigned(uint32_t bits)
{
    if (bits <= 0x7FFFFFFFu)
        return static_cast<int32_t>(bits);
    return static_cast<int32_t>(bits - 0x80000000u) + INT32_MIN;
}

} // namespace

int applyAssignment(PropertyRecord* record, ScriptValue* operand, int operatorCode)
{
    if (!record || !operand)
        return 0;
    ScriptValue* current = record->value();
    // The common case first: a number the record holds alone, updated in place
    // by a number, neither of them NaN. It ends as the general path below
    // would, without asking either value what it is.
    if (current && current->isNumberValue() && operand->isNumberValue() && current->refCount() == 1) {
        NumberValue* held = static_cast<NumberValue*>(current);
        NumberValue* given = static_cast<NumberValue*>(operand);
        if (!held->nanFlag() && !given->nanFlag()) {
            applyNumberOp(held, given->number(), operatorCode);
            return 1;
        }
    }
    bool compound = operatorCode != Assign;
    if (compound && (!current || current->isNull()))
        return 0;
    if (current && current->holdsNaN()) {
        // NaN stays NaN under every compound operator; "=" stores as into an empty record.
        if (compound)
            return 1;
        current = nullptr;
    }
    bool ontoString = operatorCode == PlusAssign && current && current->isString();

    if (operand->isNumber()) {
        if (ontoString)
            return storeJoined(record, current, operand);
        if (operand->holdsNaN()) {
            NumberValue* nan = NumberValue::makeNaN();
            if (!nan)
                return 0;
            record->setValue(nan);
            return 1;
        }
        return numericUpdate(record, current, operand->toNumber(), operatorCode);
    }

    if (operand->isBoolean()) {
        if (ontoString)
            return storeJoined(record, current, operand);
        if (operatorCode != Assign)
            return numericUpdate(record, current, operand->toNumber(), operatorCode);
        if (!current || !current->isBoolean() || current->refCount() != 1) {
            BooleanValue* own = BooleanValue::create(0);
            if (!own)
                return 0;
            record->setValue(own);
        }
        applyBooleanOp(static_cast<BooleanValue*>(record->value()), operand->toBoolean(), Assign);
        return 1;
    }

    if (operand->isString()) {
        if (operatorCode == Assign) {
            record->setValue(operand);
            return 1;
        }
        if (operatorCode == PlusAssign)
            return storeJoined(record, current, operand);
        if (!operand->isNumeric())
            return 0;
        return numericUpdate(record, current, operand->toNumber(), operatorCode);
    }

    // Objects, functions, null and undefined are shared, and only concatenate.
    if (operatorCode == Assign) {
        record->setValue(operand);
        return 1;
    }
    if (operatorCode == PlusAssign && (ontoString || current->isStringObject()))
        return storeJoined(record, current, operand);
    return 0;
}

int storeNumber(PropertyRecord* record, double number)
{
    ScriptValue* current = record ? record->value() : nullptr;
    if (!current || current->isNull())
        return 0;
    if (current->holdsNaN())
        return 1;
    return numericUpdate(record, current, number, Assign);
}

void applyNumberOp(NumberValue* value, double operand, int operatorCode)
{
    double number = value->number();
    switch (operatorCode) {
    case frontend::Assign:
        value->setNumber(operand);
        return;
    case frontend::PlusAssign:
        value->setNumber(number + operand);
        return;
    case frontend::MinusAssign:
        value->setNumber(number - operand);
        return;
    case frontend::DivideAssign:
        value->setNumber(number / operand);
        return;
    case frontend::MultiplyAssign:
        value->setNumber(number * operand);
        return;
    default:
        break;
    }
    // The remaining operators work on the 32-bit integer parts.
    int32_t left = truncateToInt32(number);
    int32_t right = truncateToInt32(operand);
    uint32_t shift = static_cast<uint32_t>(right) & 31u;
    switch (operatorCode) {
    case frontend::ModuloAssign:
        // The integer remainder would fault on a zero divisor and on
        // -2147483648 % -1; the first makes NaN, the second is 0.
        if (right == 0)
            value->setNaN();
        else
            value->setNumber(right == -1 ? 0.0 : static_cast<double>(left % right));
        break;
    case frontend::BitAndAssign:
        value->setNumber(static_cast<double>(left & right));
        break;
    case frontend::BitOrAssign:
        value->setNumber(static_cast<double>(left | right));
        break;
    case frontend::BitXorAssign:
        value->setNumber(static_cast<double>(left ^ right));
        break;
    case frontend::ShiftLeftAssign:
        value->setNumber(static_cast<double>(toSigned(static_cast<uint32_t>(left) << shift)));
        break;
    case frontend::ShiftRightAssign:
        // Sign-filling, written without shifting a negative number.
        value->setNumber(static_cast<double>(left < 0 ? ~(~left >> shift) : left >> shift));
        break;
    case frontend::UnsignedShiftRightAssign:
        // The logical shift of the 32-bit value, as >>> computes it.
        value->setNumber(static_cast<double>(static_cast<uint32_t>(left) >> shift));
        break;
    default:
        break;
    }
}

void applyBooleanOp(BooleanValue* value, int32_t truth, int operatorCode)
{
    if (operatorCode == frontend::Assign)
        value->setTruth(truth);
}

} // namespace zeljs::values
