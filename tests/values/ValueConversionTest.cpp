// Conversions, type tests, type names and comparison of the primitive values.
#include "support/ValueTestSupport.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"
#include "values/UndefinedValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zeljs::values::testing {

namespace {

using Make = std::function<ScriptValue*()>;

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
Make trueValue()
{
    return [] { return engine().theTrue; };
}
Make falseValue()
{
    return [] { return engine().theFalse; };
}
Make nullValue()
{
    return [] { return engine().theNull; };
}
Make undefinedValue()
{
    return [] { return engine().theUndefined; };
}

int sign(int n) { return (n > 0) - (n < 0); }

} // namespace

using ValueConversionTest = ValuesTest;

TEST_F(ValueConversionTest, ConversionsOfPrimitives)
{
    constexpr double kNone = -2147483648.0;
    struct Row {
        const char* name;
        Make make;
        double number;
        const char* text; // null: toText answers null
        int truth;
        int numeric;
    };
    const Row rows[] = {
        {"number 0", number(0), 0, "0", 0, 1},
        {"number 100", number(100), 100, "100", 1, 1},
        {"number -7.5", number(-7.5), -7.5, "-7.5", 1, 1},
        {"NaN", nanNumber(), 0, "NaN", 0, 1},
        {"digits", string("42"), 42, "42", 1, 1},
        {"leading space", string(" 5"), kNone, " 5", 1, 0},
        {"number then letters", string("12abc"), 12, "12abc", 1, 1},
        {"minus", string("-7"), -7, "-7", 1, 1},
        {"plus period", string("+.5"), 0.5, "+.5", 1, 1},
        {"minus period", string("-.5"), -0.5, "-.5", 1, 1},
        {"empty", string(""), kNone, "", 0, 0},
        {"null text", string(nullptr), kNone, "", 0, 0},
        {"hexadecimal is read as 0", string("0x1A"), 0, "0x1A", 1, 1},
        {"lone period", string("."), kNone, ".", 1, 0},
        {"lone sign", string("-"), kNone, "-", 1, 0},
        {"two signs", string("--1"), kNone, "--1", 1, 0},
        {"letters", string("abc"), kNone, "abc", 1, 0},
        {"exponent", string("1e3"), 1000, "1e3", 1, 1},
        {"trailing period", string("5."), 5, "5.", 1, 1},
        {"octal-looking digits stay decimal", string("010"), 10, "010", 1, 1},
        {"word zero", string("0"), 0, "0", 1, 1},
        {"infinity word", string("Infinity"), kNone, "Infinity", 1, 0},
        {"true", trueValue(), 1, "true", 1, 1},
        {"false", falseValue(), 0, "false", 0, 1},
        {"null", nullValue(), 0, "null", 0, 1},
        {"undefined", undefinedValue(), kNone, "undefined", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptValue* value = hold(row.make());
        EXPECT_EQ(value->toNumber(), row.number);
        EXPECT_STREQ(value->toText(), row.text);
        EXPECT_EQ(value->toBoolean(), row.truth);
        EXPECT_EQ(value->isNumeric(), row.numeric);
    }
}

TEST_F(ValueConversionTest, TypeTestsAndTypeNames)
{
    struct Row {
        const char* name;
        Make make;
        const char* typeName;
        int string, number, boolean, null, undefined;
    };
    const Row rows[] = {
        {"number", number(1), "number", 0, 1, 0, 0, 0},
        {"NaN", nanNumber(), "number", 0, 1, 0, 0, 0},
        {"string", string("s"), "string", 1, 0, 0, 0, 0},
        {"boolean", falseValue(), "boolean", 0, 0, 1, 0, 0},
        {"null is not an object", nullValue(), "null", 0, 0, 0, 1, 0},
        {"undefined", undefinedValue(), "undefined", 0, 0, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptValue* value = hold(row.make());
        StringValue* name = value->typeName();
        EXPECT_STREQ(name->toText(), row.typeName);
        EXPECT_EQ(name->refCount(), 1); // shared, never a new string
        EXPECT_EQ(value->isString(), row.string);
        EXPECT_EQ(value->isNumber(), row.number);
        EXPECT_EQ(value->isBoolean(), row.boolean);
        EXPECT_EQ(value->isNull(), row.null);
        EXPECT_EQ(value->isUndefined(), row.undefined);
        EXPECT_EQ(value->isObject() + value->isFunction() + value->isClassObject() + value->isHostObject(), 0);
        EXPECT_EQ(value->reservedWord(), 0u);
    }
    EXPECT_EQ(engine().theNull->toText(), sharedTypeName(TypeName::Null)->toText());
    EXPECT_EQ(engine().theUndefined->toText(), sharedTypeName(TypeName::Undefined)->toText());
}

TEST_F(ValueConversionTest, CompareRules)
{
    struct Row {
        const char* name;
        Make left;
        Make right; // empty: no value
        int sign;
    };
    const Row rows[] = {
        {"number less", number(1), number(2), -1},
        {"number greater", number(2), number(1), 1},
        {"number equal", number(2), number(2), 0},
        {"number against no value", number(0), Make(), 1},
        {"NaN against a number", nanNumber(), number(0), 1},
        {"number against NaN", number(0), nanNumber(), 1},
        {"number against null compares with 0", number(0), nullValue(), 0},
        {"number against equal digits", number(1), string("1"), 0},
        {"number against a non-numeric string", number(1), string("abc"), 1},
        {"number against true", number(1), trueValue(), 0},
        {"digit string against a number is numeric", string("10"), number(9), 1},
        {"digit string against a smaller text", string("10"), string("9"), -1},
        {"digit string equal to a number", string("9"), number(9), 0},
        {"mixed string against a number is textual", string("12abc"), number(12), 1},
        {"equal strings", string("abc"), string("abc"), 0},
        {"empty against empty", string(""), string(""), 0},
        {"empty against text", string(""), string("a"), -1},
        {"text against empty", string("a"), string(""), 1},
        {"string against no value", string("a"), Make(), 1},
        {"string against null's text", string("abc"), nullValue(), -1},
        {"string against true's text", string("true"), trueValue(), 0},
        {"true against true", trueValue(), trueValue(), 0},
        {"true against a nonzero number", trueValue(), number(5), 0},
        {"true against zero", trueValue(), number(0), 1},
        {"false against the empty string", falseValue(), string(""), 0},
        {"false against null", falseValue(), nullValue(), 0},
        {"boolean against no value", trueValue(), Make(), 1},
        {"null against itself", nullValue(), nullValue(), 0},
        {"null against another null", nullValue(), [] { return NullValue::create(); }, 1},
        {"undefined against itself", undefinedValue(), undefinedValue(), 0},
        {"undefined against null", undefinedValue(), nullValue(), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptValue* left = hold(row.left());
        ScriptValue* right = row.right ? hold(row.right()) : nullptr;
        EXPECT_EQ(sign(left->compare(right)), row.sign);
    }
}

} // namespace zeljs::values::testing
