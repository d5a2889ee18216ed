// Class objects: built-ins before own properties, served assignments and the fallback.
#include "objects/ClassObject.h"

#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace zeljs::objects::testing {

using values::ScriptValue;

using ClassObjectTest = ObjectsTest;

TEST_F(ClassObjectTest, ClassObjectIsAnObjectOfItsClass)
{
    TestClass* object = hold(new (std::nothrow) TestClass);
    EXPECT_EQ(object->isObject(), 1);
    EXPECT_EQ(object->isClassObject(), 1);
    EXPECT_EQ(object->isHostObject(), 0);
    EXPECT_EQ(object->classCode(), 99);
    EXPECT_STREQ(object->toText(), "object");
}

TEST_F(ClassObjectTest, BuiltinAnswersComeBeforeOwnPropertiesOfTheSameName)
{
    TestClass* object = hold(new (std::nothrow) TestClass);
    values::StringValue* served = string("served");
    values::StringValue* stored = string("stored");
    object->serve(served);
    // "length" is served for reading only: the assignment is stored, and never read back.
    EXPECT_EQ(object->putProperty("length", stored, frontend::Assign, 1), stored);
    EXPECT_STREQ(object->firstProperty()->name(), "length");
    EXPECT_EQ(object->getProperty("length"), served);
    // Without a served answer the own property is found.
    object->serve(nullptr);
    EXPECT_EQ(object->getProperty("length"), stored);
}

TEST_F(ClassObjectTest, LookupFallsThroughOwnPropertiesToTheFallback)
{
    TestClass* object = hold(new (std::nothrow) TestClass);
    values::StringValue* own = string("own");
    ASSERT_NE(object->putProperty("title", own, frontend::Assign, 1), nullptr);
    ASSERT_NE(object->putProperty("custom", own, frontend::Assign, 1), nullptr);
    EXPECT_EQ(object->getProperty("title"), own);  // predefined but not served
    EXPECT_EQ(object->getProperty("custom"), own); // not predefined

    const struct {
        const char* name;
        ScriptValue* expected;
        int fallbackId;
    } rows[] = {
        {"item7", engine().theTrue, -1},
        {"missing", nullptr, -1},
        {"status", nullptr, static_cast<int>(values::NameId::Status)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(object->getProperty(row.name), row.expected);
        EXPECT_EQ(object->lastFallbackName, row.name);
        EXPECT_EQ(object->lastFallbackId, row.fallbackId);
    }
}

TEST_F(ClassObjectTest, ServedAssignmentTakesTheValueAndStoresNothing)
{
    TestClass* object = hold(new (std::nothrow) TestClass);
    values::NumberValue* value = number(3);
    EXPECT_EQ(object->putProperty("value", value, frontend::Assign, 1), value);
    EXPECT_EQ(object->served(), value);
    EXPECT_EQ(object->firstProperty(), nullptr);
    // A name the class does not serve is stored as on a plain object, and
    // without create a missing one is refused.
    EXPECT_EQ(object->putProperty("other", value, frontend::Assign, 0), nullptr);
    EXPECT_EQ(object->firstProperty(), nullptr);
    EXPECT_NE(object->putProperty("other", value, frontend::Assign, 1), nullptr);
    EXPECT_EQ(numberOf(object->getProperty("other")), 3.0);
}

} // namespace zeljs::objects::testing
