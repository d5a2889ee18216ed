// The built-in class objects: registration at start-up, the names each serves, and own properties they hide.
#include "objects/BuiltinClassObjects.h"

#include "ObjectTestSupport.h"
#include "util/Memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zeljs::objects::testing {

using values::ScriptValue;

using BuiltinClassObjectsTest = ObjectsTest;

// The position in the table is also the class code and the offset of the constructor's id, so
// entry 3 belongs to the constructor kFirstConstructorId + 3. Places without a class object must
// hold null, because code that walks the table tells the two apart that way.
TEST_F(BuiltinClassObjectsTest, StartUpRegistersFiveClassObjectsAsTheirConstructorsPrototypes)
{
    for (int index = 0; index < kConstructorCount; ++index) {
        SCOPED_TRACE(index);
        ClassObject* object = engine().classObjects[index];
        const bool builtin = index == 2 || index == 3 || index == 4 || index == 7 || index == 8;
        if (!builtin) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->classCode(), index);
        // The count is 1 although the object can be reached both from the table and as its
        // constructor's prototype.
        EXPECT_EQ(object->refCount(), 1);
        EXPECT_EQ(object->isClassObject(), 1);
        EXPECT_EQ(constructorFunction(kFirstConstructorId + index)->functionPrototype(), object);
    }
}

TEST_F(BuiltinClassObjectsTest, EachClassServesItsOwnNames)
{
    const struct {
        int classCode;
        const char* name;
        int nativeId; // 0: the class serves nothing under that name
    } rows[] = {
        {JS_CLASS_STRING, "anchor", 1026}, {JS_CLASS_STRING, "charAt", 1030}, {JS_CLASS_STRING, "fontsize", 1033},
        {JS_CLASS_STRING, "lastIndexOf", 1036},
        {JS_CLASS_STRING, "split", 1039},  {JS_CLASS_STRING, "toUpperCase", 1045}, {JS_CLASS_STRING, "valueOf", 1046},
        {JS_CLASS_MATH, "abs", 1047}, {JS_CLASS_MATH, "max", 1056}, {JS_CLASS_MATH, "random", 1059},
        {JS_CLASS_MATH, "tan", 1063},
        {JS_CLASS_DATE, "getDate", 1064}, {JS_CLASS_DATE, "getTimezoneOffset", 1071}, {JS_CLASS_DATE, "parse", 1073},
        {JS_CLASS_DATE, "setYear", 1080}, {JS_CLASS_DATE, "toLocaleString", 1082}, {JS_CLASS_DATE, "UTC", 1083},
        // Names of other classes, and the plain object's methods, which no class object serves.
        {JS_CLASS_OBJECT, "toString", 0}, {JS_CLASS_OBJECT, "valueOf", 0}, {JS_CLASS_STRING, "PI", 0},
        {JS_CLASS_STRING, "toString", 0}, {JS_CLASS_NUMBER, "abs", 0},
        {JS_CLASS_MATH, "charAt", 0}, {JS_CLASS_MATH, "eval", 0}, {JS_CLASS_DATE, "join", 0},
        {JS_CLASS_DATE, "notPredefined", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.classCode) + " " + row.name);
        // Asks the class object directly, so nothing that an ordinary object adds can answer. That
        // is why "toString" gives null for the String class here, yet is found on an object made
        // by its constructor.
        ScriptValue* found = engine().classObjects[row.classCode]->getProperty(row.name);
        if (row.nativeId == 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, method(row.nativeId));
    }
}

TEST_F(BuiltinClassObjectsTest, ConstantsAreANewNumberOnEveryRead)
{
    const struct {
        int classCode;
        const char* name;
        double value;
    } rows[] = {
        {JS_CLASS_MATH, "E", 2.71828},
        {JS_CLASS_MATH, "PI", 3.141592653589793},
        {JS_CLASS_MATH, "LN2", 0.6931471805599453},
        {JS_CLASS_MATH, "LN10", 2.302585092994046},
        {JS_CLASS_MATH, "LOG2E", 1.4426950408889634},
        {JS_CLASS_MATH, "LOG10E", 0.4342944819032518},
        {JS_CLASS_MATH, "SQRT2", 1.4142135623730951},
        {JS_CLASS_MATH, "SQRT1_2", 0.7071067811865476},
        {JS_CLASS_NUMBER, "MAX_VALUE", 1.7976931348623157e308},
        {JS_CLASS_NUMBER, "MIN_VALUE", 2.2250738585072014e-308},
        {JS_CLASS_NUMBER, "POSITIVE_INFINITY", std::numeric_limits<double>::infinity()},
        {JS_CLASS_NUMBER, "NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClassObject* object = engine().classObjects[row.classCode];
        // Both numbers are held at the same time. If the first were released before the second
        // read, its memory could be used again, and the two addresses might match even though each
        // read made a new number.
        ScriptValue* first = hold(object->getProperty(row.name));
        ScriptValue* second = hold(object->getProperty(row.name));
        EXPECT_NE(first, second);
        EXPECT_EQ(first->isNumber(), 1);
        EXPECT_EQ(first->holdsNaN(), 0);
        EXPECT_EQ(first->toNumber(), row.value);
        EXPECT_EQ(second->toNumber(), row.value);
    }
    EXPECT_STREQ(hold(engine().classObjects[7]->getProperty("E"))->toText(), "2.71828");

    // NaN is checked outside the table because it compares unequal to itself, so the equality
    // check used for the other constants would fail on the right answer.
    ScriptValue* notANumber = hold(engine().classObjects[4]->getProperty("NaN"));
    EXPECT_EQ(notANumber->holdsNaN(), 1);
    EXPECT_STREQ(notANumber->toText(), "NaN");
}

TEST_F(BuiltinClassObjectsTest, BuiltinNameIgnoresAnOwnPropertyOfThatName)
{
    ClassObject* math = engine().classObjects[7];
    // The assignment is not served: it stores an own property, which reads never reach.
    ScriptValue* stored = math->putProperty("PI", number(3), frontend::Assign, 1);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(math->firstProperty(), nullptr);
    EXPECT_STREQ(math->firstProperty()->name(), "PI");
    EXPECT_EQ(math->firstProperty()->value()->toNumber(), 3.0);
    ScriptValue* pi = hold(math->getProperty("PI"));
    EXPECT_EQ(pi->toNumber(), 3.141592653589793);

    ClassObject* stringClass = engine().classObjects[3];
    ASSERT_NE(stringClass->putProperty("charAt", string("own"), frontend::Assign, 1), nullptr);
    EXPECT_EQ(stringClass->getProperty("charAt"), method(1030));
    // A name the class does not serve reads back as stored.
    values::StringValue* custom = string("custom");
    ASSERT_NE(stringClass->putProperty("custom", custom, frontend::Assign, 1), nullptr);
    EXPECT_EQ(stringClass->getProperty("custom"), custom);
}

// A lookup tries the plain object's own built-ins and also reaches the class object behind the
// constructor. On a String object "charAt" comes from the class, while "toString", which the class
// does not serve, comes from the plain object. The Object class adds no names, so "charAt" stays
// unknown there.
TEST_F(BuiltinClassObjectsTest, ObjectsOfNativeConstructorsFindTheirClassesMembers)
{
    ObjectValue* text = hold(new (std::nothrow) ObjectValue(constructorFunction(2003), nullptr));
    EXPECT_EQ(text->getProperty("charAt"), method(1030));
    EXPECT_EQ(text->getProperty("toString"), method(1024)); // the plain object's own built-in
    ObjectValue* date = hold(new (std::nothrow) ObjectValue(constructorFunction(2008), nullptr));
    EXPECT_EQ(date->getProperty("getYear"), method(1072));
    ObjectValue* plain = hold(new (std::nothrow) ObjectValue(constructorFunction(2002), nullptr));
    EXPECT_EQ(plain->getProperty("valueOf"), method(1025));
    EXPECT_EQ(plain->getProperty("charAt"), nullptr);
}

TEST_F(BuiltinClassObjectsTest, DateFormatsOnlyNumbersThatAreNotNaN)
{
    ClassObject* dateClass = engine().classObjects[8];
    EXPECT_EQ(dateClass->formatInternalValue(nullptr), nullptr);
    // The text "0" could be read as a number, but the kind of the value decides, so it is refused
    // like a missing value. The loop below passes a real number to the other four classes, which
    // format nothing.
    EXPECT_EQ(dateClass->formatInternalValue(string("0")), nullptr);
    EXPECT_EQ(dateClass->formatInternalValue(hold(values::NumberValue::makeNaN())), nullptr);
    for (int code : {2, 3, 4, 7})
        EXPECT_EQ(engine().classObjects[code]->formatInternalValue(number(0)), nullptr);
}

// Start-up that runs out of memory at any point while it builds the natives and
// class objects leaves no engine and nothing allocated.
TEST(BuiltinClassObjectsStartUpTest, StartUpThatRunsOutOfMemoryLeavesNothing)
{
    bool started = false;
    // Start-up is repeated with the failure one allocation later each time, until it gets through.
    // Each failed round must clean up completely, because the next one starts on what it left
    // behind. If 399 rounds are not enough, the assertion after the loop fails.
    for (uint64_t failAt = 1; !started && failAt < 400; ++failAt) {
        SCOPED_TRACE(failAt);
        const uint64_t liveBefore = util::allocationStats().live;
        util::resetAllocationCount();
        util::setAllocationFailure(failAt, false);
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The failure is switched off before any check, so that it cannot hit an allocation
        // outside start-up.
        util::setAllocationFailure(0, false);
        started = engine().ready;
        if (!started) {
            for (ClassObject* object : engine().classObjects)
                EXPECT_EQ(object, nullptr);
            EXPECT_EQ(util::allocationStats().live, liveBefore);
        }
    }
    ASSERT_TRUE(started);
    for (int code : {2, 3, 4, 7, 8})
        EXPECT_NE(engine().classObjects[code], nullptr);
    // Only the last round leaves a running engine, so it is shut down once, here. This test does
    // not use the fixture and has to do that itself.
    JS_Destroy();
}

} // namespace zeljs::objects::testing
