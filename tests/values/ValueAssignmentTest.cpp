// Property records and assignment operators: what a record holds after "=", "+=" and the other compound operators.
#include "values/ValueAssignment.h"

#include "frontend/TokenCode.h"
#include "support/ValueTestSupport.h"
#include "util/Memory.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"
#include "values/UndefinedValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zeljs::values::testing {

namespace {

using namespace frontend;
using Make = std::function<ScriptValue*()>;

// Stands in for an object: shared by reference, and, when built as a String
// object, concatenated onto by "+=". Its text may come from a conversion buffer.
class ObjectStandIn final : public ScriptValue {
public:
    ObjectStandIn(int stringObject, std::function<const char*()> text) : m_stringObject(stringObject), m_text(text) {}
    const char* toText() override { return m_text(); }
    int isObject() override { return 1; }
    int isStringObject() override { return m_stringObject; }
    StringValue* typeName() override { return sharedTypeName(TypeName::Object); }

private:
    int m_stringObject;
    std::function<const char*()> m_text;
};

Make number(double n)
{
    return [n] { return NumberValue::create(n); };
}
Make string(const char* text)
{
    return [text] { return StringValue::create(text); };
}
Make nanNumber()
{
    return [] { return NumberValue::makeNaN(); };
}
template <typename T>
Make shared(T* Engine::*slot)
{
    return [slot]() -> ScriptValue* { return engine().*slot; };
}
Make object(int stringObject, const char* text)
{
    return [=] { return new (std::nothrow) ObjectStandIn(stringObject, [text] { return text; }); };
}

// A record named "p" whose value is made by initial (no value when empty).
PropertyRecord* recordHolding(const Make& initial)
{
    PropertyRecord* record = PropertyRecord::create("p");
    record->setValue(initial ? initial() : nullptr);
    return record;
}

} // namespace

class ValueAssignmentTest : public ValuesTest {
protected:
    void TearDown() override
    {
        for (PropertyRecord* record : m_records)
            delete record;
        ValuesTest::TearDown();
    }
    PropertyRecord* record(const Make& initial)
    {
        m_records.push_back(recordHolding(initial));
        return m_records.back();
    }

private:
    std::vector<PropertyRecord*> m_records;
};

TEST_F(ValueAssignmentTest, RecordStartsHoldingNullAndOwnsItsName)
{
    char name[] = "title";
    PropertyRecord* created = PropertyRecord::create(name);
    name[0] = 'T';
    EXPECT_STREQ(created->name(), "title");
    EXPECT_EQ(created->value(), engine().theNull);
    EXPECT_EQ(engine().theNull->refCount(), 2);
    StringValue* text = hold(StringValue::create("x"));
    created->setValue(text);
    EXPECT_EQ(engine().theNull->refCount(), 1);
    EXPECT_EQ(text->refCount(), 2);
    delete created;
    EXPECT_EQ(text->refCount(), 1);
}

TEST_F(ValueAssignmentTest, OperatorTable)
{
    auto theNull = shared(&Engine::theNull);
    auto theUndefined = shared(&Engine::theUndefined);
    auto theTrue = shared(&Engine::theTrue);
    auto theFalse = shared(&Engine::theFalse);
    struct Row {
        const char* name;
        Make initial; // empty: the record holds no value
        Make operand;
        int op;
        int result;
        const char* type; // the type of the record's value after success
        const char* text;
    };
    const Row rows[] = {
        // number operands
        {"= into no value", Make(), number(5), Assign, 1, "number", "5"},
        {"= into null", theNull, number(5), Assign, 1, "number", "5"},
        {"= into a string", string("x"), number(4), Assign, 1, "number", "4"},
        {"= into undefined", theUndefined, number(1), Assign, 1, "number", "1"},
        {"number += number", number(1), number(2), PlusAssign, 1, "number", "3"},
        {"number -= number", number(5), number(2), MinusAssign, 1, "number", "3"},
        {"number *= number", number(5), number(2), MultiplyAssign, 1, "number", "10"},
        {"number /= number", number(7), number(2), DivideAssign, 1, "number", "3.5"},
        {"number &= number", number(6), number(3), BitAndAssign, 1, "number", "2"},
        {"number |= number", number(6), number(1), BitOrAssign, 1, "number", "7"},
        {"number ^= number", number(6), number(5), BitXorAssign, 1, "number", "3"},
        {"bit operators take the low 32 bits", number(4294967297.0), number(0), BitOrAssign, 1, "number", "1"},
        {"<<= uses the low five bits of the count", number(1), number(33), ShiftLeftAssign, 1, "number", "2"},
        {"<<= into the sign bit", number(1), number(31), ShiftLeftAssign, 1, "number", "-2147483648"},
        {">>= fills with the sign", number(-8), number(1), ShiftRightAssign, 1, "number", "-4"},
        {"%=", number(7), number(3), ModuloAssign, 1, "number", "1"},
        {"%= keeps the dividend's sign", number(-7), number(3), ModuloAssign, 1, "number", "-1"},
        {"%= by zero gives NaN", number(4), number(0), ModuloAssign, 1, "number", "NaN"},
        {"%= of the int32 minimum by -1 gives 0", number(-2147483648.0), number(-1), ModuloAssign, 1, "number", "0"},
        {"boolean += number", theTrue, number(1), PlusAssign, 1, "number", "2"},
        {"boolean -= number", theTrue, number(1), MinusAssign, 1, "number", "0"},
        {"number += string concatenates", number(1), string("2"), PlusAssign, 1, "string", "12"},
        {"string += number concatenates", string("a"), number(1), PlusAssign, 1, "string", "a1"},
        {"string -= number is refused", string("abc"), number(1), MinusAssign, 0, nullptr, nullptr},
        {"numeric string -= number", string("9"), number(1), MinusAssign, 1, "number", "8"},
        {"null -= number is refused", theNull, number(1), MinusAssign, 0, nullptr, nullptr},
        {"no value -= number is refused", Make(), number(1), MinusAssign, 0, nullptr, nullptr},
        {"undefined -= number is refused", theUndefined, number(1), MinusAssign, 0, nullptr, nullptr},
        {"object -= number is refused", object(0, "o"), number(1), MinusAssign, 0, nullptr, nullptr},
        {"NaN stays NaN under -=", nanNumber(), number(1), MinusAssign, 1, "number", "NaN"},
        {"NaN stays NaN under += of a string", nanNumber(), string("x"), PlusAssign, 1, "number", "NaN"},
        {"= into NaN stores the number", nanNumber(), number(5), Assign, 1, "number", "5"},
        {"+= NaN gives NaN", number(2), nanNumber(), PlusAssign, 1, "number", "NaN"},
        {"string += NaN concatenates", string("a"), nanNumber(), PlusAssign, 1, "string", "aNaN"},
        // boolean operands
        {"= true into null", theNull, theTrue, Assign, 1, "boolean", "true"},
        {"= false into a number", number(5), theFalse, Assign, 1, "boolean", "false"},
        {"= true into NaN", nanNumber(), theTrue, Assign, 1, "boolean", "true"},
        {"number += true", number(1), theTrue, PlusAssign, 1, "number", "2"},
        {"number -= true", number(3), theTrue, MinusAssign, 1, "number", "2"},
        {"string += true concatenates", string("x"), theTrue, PlusAssign, 1, "string", "xtrue"},
        {"null += true is refused", theNull, theTrue, PlusAssign, 0, nullptr, nullptr},
        // string operands
        {"= string into a number", number(1), string("s"), Assign, 1, "string", "s"},
        {"string += string", string("ab"), string("cd"), PlusAssign, 1, "string", "abcd"},
        {"boolean += string", theTrue, string("x"), PlusAssign, 1, "string", "truex"},
        {"number -= numeric string", number(8), string("5"), MinusAssign, 1, "number", "3"},
        {"string -= numeric string", string("9"), string("4"), MinusAssign, 1, "number", "5"},
        {"number -= non-numeric string is refused", number(8), string("abc"), MinusAssign, 0, nullptr, nullptr},
        {"string -= non-numeric string is refused", string("abc"), string("1"), MinusAssign, 0, nullptr, nullptr},
        // objects, null and undefined as operands
        {"= null", number(1), theNull, Assign, 1, "null", "null"},
        {"= object", number(1), object(0, "o"), Assign, 1, "object", "o"},
        {"string += null", string("a"), theNull, PlusAssign, 1, "string", "anull"},
        {"string += undefined", string("a"), theUndefined, PlusAssign, 1, "string", "aundefined"},
        {"string += object", string("a"), object(0, "[o]"), PlusAssign, 1, "string", "a[o]"},
        {"String object += undefined", object(1, "S"), theUndefined, PlusAssign, 1, "string", "Sundefined"},
        {"plain object += undefined is refused", object(0, "o"), theUndefined, PlusAssign, 0, nullptr, nullptr},
        {"number += null is refused", number(1), theNull, PlusAssign, 0, nullptr, nullptr},
        {"numeric string -= null is refused", string("1"), theNull, MinusAssign, 0, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PropertyRecord* target = record(row.initial);
        ScriptValue* before = target->value();
        ScriptValue* operand = hold(row.operand());
        EXPECT_EQ(applyAssignment(target, operand, row.op), row.result);
        if (!row.result) {
            EXPECT_EQ(target->value(), before);
            continue;
        }
        ASSERT_NE(target->value(), nullptr);
        EXPECT_STREQ(target->value()->typeName()->toText(), row.type);
        EXPECT_STREQ(target->value()->toText(), row.text);
    }
}

TEST_F(ValueAssignmentTest, NumberHeldElsewhereIsReplacedNotChanged)
{
    NumberValue* seven = hold(NumberValue::create(7));
    PropertyRecord* target = record([seven] { return seven; });
    ASSERT_EQ(applyAssignment(target, hold(NumberValue::create(3)), Assign), 1);
    EXPECT_NE(target->value(), seven);
    EXPECT_EQ(seven->number(), 7);
    EXPECT_EQ(seven->refCount(), 1);
    EXPECT_EQ(target->value()->toNumber(), 3);
}

TEST_F(ValueAssignmentTest, NumbersAndBooleansHeldOnlyByTheRecordChangeInPlace)
{
    PropertyRecord* counter = record(number(7));
    ScriptValue* own = counter->value();
    ASSERT_EQ(applyAssignment(counter, hold(NumberValue::create(2)), MinusAssign), 1);
    ASSERT_EQ(applyAssignment(counter, hold(NumberValue::create(10)), MultiplyAssign), 1);
    EXPECT_EQ(counter->value(), own);
    EXPECT_EQ(own->toNumber(), 50);

    PropertyRecord* flag = record([] { return BooleanValue::create(0); });
    ScriptValue* ownFlag = flag->value();
    ASSERT_EQ(applyAssignment(flag, engine().theTrue, Assign), 1);
    EXPECT_EQ(flag->value(), ownFlag);
    EXPECT_EQ(ownFlag->toBoolean(), 1);

    // The shared true is never changed: the record gets a boolean of its own.
    PropertyRecord* sharedFlag = record(shared(&Engine::theTrue));
    ASSERT_EQ(applyAssignment(sharedFlag, engine().theFalse, Assign), 1);
    EXPECT_NE(sharedFlag->value(), engine().theTrue);
    EXPECT_NE(sharedFlag->value(), engine().theFalse);
    EXPECT_STREQ(engine().theTrue->toText(), "true");
}

TEST_F(ValueAssignmentTest, StringsAndObjectsAreSharedByReference)
{
    PropertyRecord* target = record(number(1));
    StringValue* text = hold(StringValue::create("t"));
    ASSERT_EQ(applyAssignment(target, text, Assign), 1);
    EXPECT_EQ(target->value(), text);
    EXPECT_EQ(text->refCount(), 2);
}

// The String object's text and the operand's text both come from the number
// buffer here: the first must be copied before the second is made.
TEST_F(ValueAssignmentTest, ConcatenationKeepsTheFirstTextWhenTheSecondReusesItsBuffer)
{
    NumberValue* twelve = hold(NumberValue::create(12));
    NumberValue* three = hold(NumberValue::create(3));
    PropertyRecord* target = record([twelve] {
        return new (std::nothrow) ObjectStandIn(1, [twelve] { return twelve->toText(); });
    });
    ScriptValue* operand = hold(new (std::nothrow) ObjectStandIn(0, [three] { return three->toText(); }));
    ASSERT_EQ(applyAssignment(target, operand, PlusAssign), 1);
    EXPECT_STREQ(target->value()->toText(), "123");
}

TEST_F(ValueAssignmentTest, RefusalsLeaveTheRecordUnchanged)
{
    PropertyRecord* target = record(string("a"));
    ScriptValue* before = target->value();
    EXPECT_EQ(applyAssignment(target, nullptr, Assign), 0);
    EXPECT_EQ(applyAssignment(nullptr, engine().theTrue, Assign), 0);
    ScriptValue* one = hold(NumberValue::createUncached(1));
    util::resetAllocationCount();
    util::setAllocationFailure(1, true);
    int concatenated = applyAssignment(target, one, PlusAssign);
    util::setAllocationFailure(0, false);
    EXPECT_EQ(concatenated, 0);
    EXPECT_EQ(target->value(), before);
    EXPECT_STREQ(before->toText(), "a");
}

TEST_F(ValueAssignmentTest, StoreNumber)
{
    struct Row {
        const char* name;
        Make initial;
        int result;
        const char* text; // the record's value afterwards; null: no value
    };
    const Row rows[] = {
        {"number", number(2), 1, "5"},
        {"string", string("x"), 1, "5"},
        {"boolean", shared(&Engine::theTrue), 1, "5"},
        {"no value is refused", Make(), 0, nullptr},
        {"null is refused", shared(&Engine::theNull), 0, "null"},
        {"NaN is left alone", nanNumber(), 1, "NaN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PropertyRecord* target = record(row.initial);
        EXPECT_EQ(storeNumber(target, 5), row.result);
        if (row.text)
            EXPECT_STREQ(target->value()->toText(), row.text);
        else
            EXPECT_EQ(target->value(), nullptr);
    }
}

TEST_F(ValueAssignmentTest, NumberOpKeepsTheNaNFlagAndIgnoresUnknownOperators)
{
    NumberValue* nan = hold(NumberValue::makeNaN());
    applyNumberOp(nan, 4, Assign);
    EXPECT_EQ(nan->holdsNaN(), 1);
    EXPECT_EQ(nan->number(), 4);
    NumberValue* five = hold(NumberValue::create(5));
    applyNumberOp(five, 1, Plus);
    applyNumberOp(five, 1, 999);
    EXPECT_EQ(five->number(), 5);
    applyNumberOp(five, 1, UnsignedShiftRightAssign); // the logical shift
    EXPECT_EQ(five->number(), 2);
    BooleanValue* truth = hold(BooleanValue::create(1));
    applyBooleanOp(truth, 0, PlusAssign);
    EXPECT_EQ(truth->truth(), 1);
    applyBooleanOp(truth, 0, Assign);
    EXPECT_EQ(truth->truth(), 0);
}

} // namespace zeljs::values::testing
