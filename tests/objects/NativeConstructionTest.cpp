// What new does for the String, Date and Function constructors, and that the others leave objects plain.
#include "objects/NativeConstruction.h"

#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

namespace zeljs::objects::testing {

using values::ScriptValue;

// These tests check what constructing an object through a native constructor id leaves in its
// internal value, length, text and callable function. Each test packs its arguments into a list
// object and passes it with the constructor to ObjectValue, whose construction does the work of
// new. Ids 2003, 2008 and 2009 give the object an internal string or number, a time or a compiled
// function; the other ids tried leave it plain. A missing list and an empty list are separate
// cases, since callers can pass either.
class NativeConstructionTest : public ObjectsTest {
protected:
    // An argument list of the given values, in order (null for no list at all).
    ObjectValue* argumentList(const std::vector<ScriptValue*>& arguments)
    {
        ObjectValue* list = newObject();
        // Each argument is defined under the same name, so defineProperty has to add a further
        // property each time and not replace the last one; their order is the argument order.
        for (ScriptValue* argument : arguments)
            EXPECT_NE(list->defineProperty("", argument), nullptr);
        return list;
    }

    ObjectValue* construct(int nativeId, ObjectValue* arguments)
    {
        return hold(new (std::nothrow) ObjectValue(constructorFunction(nativeId), arguments));
    }
};

TEST_F(NativeConstructionTest, StringObjectWrapsItsArgumentAndKeepsItsLength)
{
    // Kept in variables because the rows compare the internal value by address: the wrapped string
    // must be the argument itself and not a copy.
    values::StringValue* abc = string("abc");
    values::NumberValue* fortyTwo = number(42);
    const struct {
        const char* name;
        ObjectValue* arguments;
        ScriptValue* internal;
        double length;
        const char* text;
    } rows[] = {
        {"abc", argumentList({abc}), abc, 3, "abc"},
        {"42", argumentList({fortyTwo}), nullptr, 2, "42"},
        {"no argument", nullptr, nullptr, 0, "object"},
        {"empty list", argumentList({}), nullptr, 0, "object"},
        {"only the first argument", argumentList({abc, fortyTwo}), abc, 3, "abc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectValue* made = construct(2003, row.arguments);
        // A null in the row means the internal value is not checked here, not that it must be
        // null; the number and missing-list cases are checked after the loop.
        if (row.internal) {
            EXPECT_EQ(made->internalValue(), row.internal);
        }
        // The length is that of the argument's text, so the number 42 gives 2.
        EXPECT_EQ(numberOf(made->getProperty("length")), row.length);
        EXPECT_EQ(textOf(made), row.text);
    }
    // The number argument itself is the internal value, not its text.
    ObjectValue* number42 = construct(2003, argumentList({fortyTwo}));
    ASSERT_NE(number42->internalValue(), nullptr);
    EXPECT_EQ(number42->internalValue()->isNumber(), 1);
    EXPECT_EQ(number42->internalValue()->toNumber(), 42.0);
    EXPECT_EQ(construct(2003, nullptr)->internalValue(), nullptr);
}

TEST_F(NativeConstructionTest, DateFromOneNumberHoldsThatNumber)
{
    // The single number is stored unchanged: 1.5 keeps its fraction, and 4102444800000 ms is
    // 4102444800 s, more than a signed 32-bit second count can hold (2147483647). Arguments that
    // are not numbers give 0, even true, which is not converted to 1.
    const struct {
        const char* name;
        std::vector<ScriptValue*> arguments;
        double time;
    } rows[] = {
        {"zero", {number(0)}, 0.0},
        {"after 2038", {number(4102444800000.0)}, 4102444800000.0},
        {"fraction", {number(1.5)}, 1.5},
        {"an object", {newObject()}, 0.0},
        {"a boolean", {engine().theTrue}, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectValue* date = construct(2008, argumentList(row.arguments));
        ScriptValue* time = date->internalValue();
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->isNumber(), 1);
        EXPECT_EQ(time->toNumber(), row.time);
    }
}

TEST_F(NativeConstructionTest, DateWithAnyOtherArgumentCountHoldsTheCurrentSecond)
{
    // noList tells a null list from an empty one, which the arguments vector alone cannot express.
    // The values in the longer rows are not read as year and month: the result is still the
    // current time.
    const struct {
        const char* name;
        bool noList;
        std::vector<ScriptValue*> arguments;
    } rows[] = {
        {"no list", true, {}},
        {"empty list", false, {}},
        {"two arguments", false, {number(1998), number(1)}},
        {"four arguments", false, {number(1998), number(1), number(1), number(1)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // std::time counts whole seconds, so the clock is read on both sides of the construction
        // and scaled to milliseconds.
        const double before = static_cast<double>(std::time(nullptr)) * 1000.0;
        ObjectValue* date = construct(2008, row.noList ? nullptr : argumentList(row.arguments));
        const double after = static_cast<double>(std::time(nullptr)) * 1000.0;
        ASSERT_NE(date->internalValue(), nullptr);
        const double time = date->internalValue()->toNumber();
        EXPECT_GE(time, before);
        // The bound leaves room for a millisecond part: if the second read after construction is
        // 5000, times up to 5999 belong to it.
        EXPECT_LT(time, after + 1000.0);
        // Takes off the whole seconds, so 5999 leaves 999. The checks accept any whole number of
        // milliseconds from 0 to 999.
        const double milliseconds = time - std::floor(time / 1000.0) * 1000.0;
        EXPECT_GE(milliseconds, 0.0);
        EXPECT_LT(milliseconds, 1000.0);
        EXPECT_EQ(milliseconds, std::floor(milliseconds));
    }
}

TEST_F(NativeConstructionTest, FunctionObjectIsCallableThroughTheFunctionItCompiled)
{
    // The last argument is the body and those before it are parameter names, in order.
    ObjectValue* made = construct(2009, argumentList({string("a"), string("b"), string("return a + b;")}));
    ScriptValue* internal = made->internalValue();
    ASSERT_NE(internal, nullptr);
    ASSERT_EQ(internal->isFunction(), 1);
    // asFunction on the object passes on to the internal value, which is how an object that is not
    // itself a function can be called.
    FunctionObject* function = made->asFunction();
    ASSERT_EQ(function, internal->asFunction());
    EXPECT_STREQ(function->parameterName(1), "a");
    EXPECT_STREQ(function->parameterName(2), "b");
    EXPECT_EQ(function->parameterName(3), nullptr);
    frontend::SyntaxNode* body = function->body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->kind(), frontend::Block);
    ASSERT_EQ(body->childCount(), 1u);
    EXPECT_EQ(body->firstChildNode()->kind(), frontend::Return);
    EXPECT_EQ(function->homeObject(), nullptr); // runs against its caller's global object

    // Without arguments the body is empty; a number argument is read as its text.
    FunctionObject* empty = construct(2009, nullptr)->asFunction();
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->body(), nullptr);
    EXPECT_EQ(empty->body()->childCount(), 0u);
    EXPECT_EQ(empty->parameterName(1), nullptr);
    // The text of a number is taken as a parameter name without checking that it is a valid
    // identifier.
    FunctionObject* numbered = construct(2009, argumentList({number(7), string("return 1;")}))->asFunction();
    ASSERT_NE(numbered, nullptr);
    EXPECT_STREQ(numbered->parameterName(1), "7");

    // A body with a syntax error still gives a callable object, without a body.
    FunctionObject* broken = construct(2009, argumentList({string("a"), string("var 1;")}))->asFunction();
    ASSERT_NE(broken, nullptr);
    // Callers get a function here too, so they have to allow for a null body when running it.
    EXPECT_EQ(broken->body(), nullptr);
}

TEST_F(NativeConstructionTest, OtherConstructorsMakePlainObjects)
{
    // The same two arguments go to each id, and neither may end up as an internal value or a
    // property.
    for (int nativeId : {2002, 2004, 2007, 2010}) {
        SCOPED_TRACE(nativeId);
        ObjectValue* made = construct(nativeId, argumentList({number(5), string("x")}));
        EXPECT_EQ(made->internalValue(), nullptr);
        EXPECT_EQ(made->firstProperty(), nullptr);
        EXPECT_STREQ(made->toText(), "object");
    }
    // A single number is what the Date constructor would store; here it still leaves a plain
    // object that prints as "object" and not as "5".
    ObjectValue* number5 = construct(2004, argumentList({number(5)}));
    EXPECT_STREQ(number5->toText(), "object");
}

} // namespace zeljs::objects::testing
