// Objects: built-ins and own properties, assignment codes, keyed access, enumeration, prototypes and release.
#include "objects/ObjectValue.h"

#include "ObjectTestSupport.h"
#include "util/Memory.h"

#include <gtest/gtest.h>

#include <string>

namespace zeljs::objects::testing {

using values::PropertyRecord;
using values::ScriptValue;

using ObjectValueTest = ObjectsTest;

TEST_F(ObjectValueTest, PlainObjectAnswersTheValueOperations)
{
    ObjectValue* object = newObject();
    ObjectValue* other = newObject();
    EXPECT_EQ(object->isObject(), 1);
    EXPECT_EQ(object->toBoolean(), 1);
    EXPECT_EQ(object->toNumber(), -2147483648.0);
    EXPECT_EQ(object->toInteger(), 0);
    EXPECT_EQ(object->isClassObject() + object->isHostObject() + object->isFunction() + object->isNumeric() +
                  object->isString() + object->isNull() + object->isStringObject(),
              0);
    EXPECT_STREQ(object->toText(), "object");
    EXPECT_EQ(object->typeName(), values::sharedTypeName(TypeName::Object));
    EXPECT_EQ(object->asFunction(), nullptr);
    EXPECT_EQ(object->compare(object), 0);
    EXPECT_EQ(object->compare(other), 1);
    EXPECT_EQ(object->hostName(), nullptr);
    EXPECT_EQ(object->firstProperty(), nullptr);
}

TEST_F(ObjectValueTest, NewObjectAnswersBuiltinMethodsWithoutStoringThem)
{
    ObjectValue* object = newObject();
    const struct {
        const char* name;
        int nativeId;
    } rows[] = {{"assign", 1022}, {"eval", 1023}, {"toString", 1024}, {"valueOf", 1025}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(object->getProperty(row.name), method(row.nativeId));
    }
    EXPECT_EQ(object->getProperty("noSuchName"), nullptr); // neither stored nor predefined
    EXPECT_EQ(object->getProperty("length"), nullptr);     // predefined, but not an object's built-in
    EXPECT_EQ(object->getProperty("tostring"), nullptr);   // names are case-sensitive
    EXPECT_EQ(object->firstProperty(), nullptr);
}

TEST_F(ObjectValueTest, OwnPropertyHidesTheBuiltinOfTheSameName)
{
    ObjectValue* object = newObject();
    values::StringValue* mine = string("mine");
    EXPECT_EQ(object->putProperty("toString", mine, frontend::Assign, 1), mine);
    EXPECT_EQ(object->getProperty("toString"), mine);
    EXPECT_EQ(object->getProperty("valueOf"), method(1025));
}

TEST_F(ObjectValueTest, AssignmentWithoutCreateToAMissingNameIsRefusedAndMakesNothing)
{
    ObjectValue* object = newObject();
    values::NumberValue* one = number(1);
    EXPECT_EQ(object->putProperty("x", one, frontend::PlusAssign, 0), nullptr);
    EXPECT_EQ(object->putProperty("x", one, frontend::Assign, 0), nullptr);
    EXPECT_EQ(object->putProperty("x", one, frontend::PostIncrement, 0), nullptr);
    EXPECT_EQ(object->firstProperty(), nullptr);
}

TEST_F(ObjectValueTest, AssignmentUpdatesTheExistingRecordInPlace)
{
    ObjectValue* object = newObject();
    ASSERT_NE(object->putProperty("x", number(1), frontend::Assign, 1), nullptr);
    ScriptValue* stored = object->putProperty("x", number(2), frontend::PlusAssign, 1);
    EXPECT_EQ(numberOf(stored), 3.0);
    EXPECT_EQ(object->firstProperty(), object->lastProperty()); // still one record
    // A refused compound assignment leaves the record as it was.
    ObjectValue* plain = newObject();
    EXPECT_EQ(object->putProperty("x", plain, frontend::MinusAssign, 1), nullptr);
    EXPECT_EQ(numberOf(object->getProperty("x")), 3.0);
}

TEST_F(ObjectValueTest, IncrementCodesUpdateBySubtractionAndAnswerBeforeOrAfter)
{
    const struct {
        const char* name;
        int operatorCode;
        double operand;
        double answered;
        double stored;
    } rows[] = {
        {"postfix increment", frontend::PostIncrement, -1, 5, 6},
        {"postfix decrement", frontend::PostDecrement, 1, 5, 4},
        {"prefix increment", frontend::PreIncrement, -1, 6, 6},
        {"prefix decrement", frontend::PreDecrement, 1, 4, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectValue* object = newObject();
        ASSERT_NE(object->putProperty("n", number(5), frontend::Assign, 1), nullptr);
        ScriptValue* answer = object->putProperty("n", number(row.operand), row.operatorCode, 0);
        ASSERT_NE(answer, nullptr);
        hold(answer);
        EXPECT_EQ(numberOf(answer), row.answered);
        EXPECT_EQ(numberOf(object->getProperty("n")), row.stored);
    }
}

TEST_F(ObjectValueTest, PostfixAnswerIsAFreshValueOrTheValueStillHeldElsewhere)
{
    ObjectValue* object = newObject();
    ASSERT_NE(object->putProperty("n", number(5), frontend::Assign, 1), nullptr);
    // Only the record held the 5: the answer belongs to the caller alone.
    ScriptValue* answer = object->putProperty("n", number(-1), frontend::PostIncrement, 0);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->refCount(), 0);
    EXPECT_NE(answer, object->getProperty("n"));
    values::discardIfUnowned(answer);

    // A string held elsewhere too is answered as that very value.
    values::StringValue* text = string("7");
    ASSERT_EQ(object->putProperty("s", text, frontend::Assign, 1), text);
    ASSERT_EQ(object->getProperty("s"), text);
    EXPECT_EQ(object->putProperty("s", number(-1), frontend::PostIncrement, 0), text);
    EXPECT_EQ(numberOf(object->getProperty("s")), 8.0);
    EXPECT_EQ(text->refCount(), 1);

    // A refused update answers null and keeps the value.
    ObjectValue* inner = newObject();
    ASSERT_EQ(object->putProperty("o", inner, frontend::Assign, 1), inner);
    EXPECT_EQ(object->putProperty("o", number(-1), frontend::PostIncrement, 0), nullptr);
    EXPECT_EQ(object->getProperty("o"), inner);
    EXPECT_EQ(inner->refCount(), 2);
}

TEST_F(ObjectValueTest, KeyedAccessNamesANumberByItsIntegerPart)
{
    ObjectValue* object = newObject();
    for (const char* name : {"2", "-2", "1", "key"})
        ASSERT_NE(object->putProperty(name, string(name), frontend::Assign, 1), nullptr);
    const struct {
        const char* name;
        ScriptValue* key;
        const char* expected;
    } rows[] = {
        {"2.9 reads 2", number(2.9), "2"},
        {"-2 reads -2", number(-2), "-2"},
        {"-2.5 reads -2", number(-2.5), "-2"},
        {"a string key reads its text", string("key"), "key"},
        {"a numeric string is not truncated", string("2.9"), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptValue* found = object->getPropertyByKey(row.key);
        if (row.expected)
            EXPECT_EQ(textOf(found), row.expected);
        else
            EXPECT_EQ(found, nullptr);
    }
    EXPECT_EQ(object->getPropertyByKey(nullptr), nullptr);

    ASSERT_NE(object->putPropertyByKey(number(1.5), string("one"), frontend::Assign, 1), nullptr);
    EXPECT_EQ(textOf(object->getProperty("1")), "one");
}

TEST_F(ObjectValueTest, DefinePropertyAppendsWithoutSearchingAndTheFirstRecordWins)
{
    ObjectValue* object = newObject();
    values::NumberValue* first = number(1);
    ASSERT_NE(object->defineProperty("a", first), nullptr);
    ASSERT_NE(object->defineProperty("a", number(2)), nullptr);
    EXPECT_NE(object->firstProperty(), object->lastProperty());
    EXPECT_EQ(numberOf(object->getProperty("a")), 1.0);
    // Numbers are copied into the record, as "=" copies them.
    EXPECT_NE(object->firstProperty()->value(), first);
    EXPECT_EQ(object->defineProperty("b", nullptr), nullptr);
    EXPECT_EQ(object->getProperty("b"), nullptr);
}

TEST_F(ObjectValueTest, PositionalReadsClampTheStartAndEndPastTheLastRecord)
{
    ObjectValue* object = newObject();
    EXPECT_EQ(object->propertyAt(0), nullptr);
    EXPECT_EQ(object->propertyValueAt(1), nullptr);
    for (const char* name : {"x", "y", "z"})
        ASSERT_NE(object->defineProperty(name, string(name)), nullptr);
    EXPECT_STREQ(object->propertyAt(-5)->name(), "x");
    EXPECT_STREQ(object->propertyAt(0)->name(), "x");
    EXPECT_STREQ(object->propertyAt(2)->name(), "z");
    EXPECT_EQ(object->propertyAt(3), nullptr);
    EXPECT_EQ(textOf(object->propertyValueAt(0)), "x");
    EXPECT_EQ(textOf(object->propertyValueAt(1)), "x");
    EXPECT_EQ(textOf(object->propertyValueAt(3)), "z");
    EXPECT_EQ(object->propertyValueAt(4), nullptr);
}

TEST_F(ObjectValueTest, EnumerationFollowsCreationOrderAndEndsWithNull)
{
    ObjectValue* object = newObject();
    EXPECT_EQ(object->nextPropertyName(nullptr), engine().theNull);
    EXPECT_EQ(object->lastPropertyName(), engine().theNull);
    for (const char* name : {"a", "b", "c"})
        ASSERT_NE(object->putProperty(name, number(1), frontend::Assign, 1), nullptr);

    std::string seen;
    ScriptValue* key = engine().theNull;
    for (int step = 0; step < 10; ++step) {
        ScriptValue* next = object->nextPropertyName(key);
        ASSERT_NE(next, nullptr);
        if (next == engine().theNull)
            break;
        seen += textOf(next);
        key = hold(next);
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(textOf(hold(object->lastPropertyName())), "c");
    // A key that names no record ends the loop.
    EXPECT_EQ(object->nextPropertyName(string("gone")), engine().theNull);
    // Prototype properties and built-ins are not enumerated.
    EXPECT_EQ(object->nextPropertyName(string("c")), engine().theNull);
}

TEST_F(ObjectValueTest, EnumerationOfRepeatedNamesEnds)
{
    // An argument list keeps every surplus argument under the empty name.
    ObjectValue* arguments = newObject();
    for (const char* name : {"a", "", "", "b", "a"})
        ASSERT_NE(arguments->defineProperty(name, number(1)), nullptr);
    std::vector<std::string> seen;
    ScriptValue* key = nullptr;
    for (int step = 0; step < 10; ++step) {
        ScriptValue* next = arguments->nextPropertyName(key);
        ASSERT_NE(next, nullptr);
        if (next == engine().theNull)
            break;
        seen.push_back(textOf(next));
        key = hold(next);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(ObjectValueTest, TextOfAnObjectIsItsInternalValueOrItsPrototypesFormat)
{
    ObjectValue* object = newObject();
    EXPECT_STREQ(object->toText(), "object");
    object->setInternalValue(number(12));
    EXPECT_STREQ(object->toText(), "12");
    object->setInternalValue(string("abc"));
    EXPECT_STREQ(object->toText(), "abc");

    // A constructor whose prototype formats internal values (as dates do).
    FunctionObject* constructor = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    TestClass* prototype = hold(new (std::nothrow) TestClass);
    constructor->setPrototypeObject(prototype);
    ObjectValue* formatted = hold(new (std::nothrow) ObjectValue(constructor, nullptr));
    EXPECT_STREQ(formatted->toText(), "object");
    formatted->setInternalValue(number(0));
    EXPECT_STREQ(formatted->toText(), "formatted");
}

TEST_F(ObjectValueTest, ObjectWrappingAFunctionIsCalledThroughIt)
{
    ObjectValue* object = newObject();
    FunctionObject* function = hold(FunctionObject::createNativeFunction(1024, nullptr));
    object->setInternalValue(function);
    EXPECT_EQ(object->asFunction(), function);
    object->setInternalValue(string("not callable"));
    EXPECT_EQ(object->asFunction(), nullptr);
}

TEST_F(ObjectValueTest, StringConstructorMakesStringObjects)
{
    ObjectValue* made = hold(new (std::nothrow) ObjectValue(constructorFunction(2003), nullptr));
    ObjectValue* other = hold(new (std::nothrow) ObjectValue(constructorFunction(2002), nullptr));
    EXPECT_EQ(made->constructorFunction(), constructorFunction(2003));
    EXPECT_EQ(made->isStringObject(), 1);
    EXPECT_EQ(other->isStringObject(), 0);
}

TEST_F(ObjectValueTest, CountEarlierSameValueCountsRecordsBeforeTheLastFound)
{
    ObjectValue* group = newObject();
    ObjectValue* g = newObject();
    ObjectValue* h = newObject();
    ASSERT_NE(group->putProperty("p0", g, frontend::Assign, 1), nullptr);
    ASSERT_NE(group->putProperty("p1", h, frontend::Assign, 1), nullptr);
    ASSERT_NE(group->putProperty("p2", g, frontend::Assign, 1), nullptr);
    const struct {
        const char* name;
        int32_t position;
        int32_t count;
    } rows[] = {{"p2", 3, 1}, {"p0", 1, 0}, {"p1", 2, 0}, {"missing", 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        group->getProperty(row.name);
        EXPECT_EQ(engine().lastFoundPosition, row.position);
        EXPECT_EQ(group->countEarlierSameValue(), row.count);
    }
    // Assignment does not search on lastFoundPosition's behalf.
    group->getProperty("p2");
    ASSERT_NE(group->putProperty("p0", g, frontend::Assign, 1), nullptr);
    EXPECT_EQ(engine().lastFoundPosition, 3);
}

TEST_F(ObjectValueTest, ArrayConstructorKeepsAStoredLengthPastTheHighestIndex)
{
    FunctionObject* arrayConstructor = constructorFunction(2006);
    ASSERT_EQ(arrayConstructor->nativeId(), 2006);
    ObjectValue* array = hold(new (std::nothrow) ObjectValue(arrayConstructor, nullptr));
    ASSERT_NE(array->putProperty("length", number(0), frontend::Assign, 1), nullptr);
    const struct {
        const char* name;
        double length;
    } rows[] = {
        {"3", 4},    // a new index past the length raises it
        {"1", 4},    // a lower index leaves it
        {"3", 4},    // assigning an existing index makes no record and changes nothing
        {"", 4},     // the empty name is index 0
        {"x", 4},    // not an index
        {"10", 11},
        {"99999999999", 2147483648.0}, // read as the largest 32-bit long, not overflowed
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(array->putProperty(row.name, string("v"), frontend::Assign, 1), nullptr);
        EXPECT_EQ(numberOf(array->getProperty("length")), row.length);
    }

    // Without a number in "length", or without the Array constructor, nothing is kept.
    ObjectValue* withNull = hold(new (std::nothrow) ObjectValue(arrayConstructor, nullptr));
    ASSERT_NE(withNull->putProperty("length", engine().theNull, frontend::Assign, 1), nullptr);
    ASSERT_NE(withNull->putProperty("5", string("v"), frontend::Assign, 1), nullptr);
    EXPECT_EQ(withNull->getProperty("length"), engine().theNull);
    ObjectValue* plain = newObject();
    ASSERT_NE(plain->putProperty("length", number(0), frontend::Assign, 1), nullptr);
    ASSERT_NE(plain->putProperty("5", string("v"), frontend::Assign, 1), nullptr);
    EXPECT_EQ(numberOf(plain->getProperty("length")), 0.0);
}

TEST_F(ObjectValueTest, LookupContinuesInTheConstructorsPrototype)
{
    FunctionObject* constructor = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    ObjectValue* prototype = constructor->prototypeObject();
    ASSERT_NE(prototype, nullptr);
    values::StringValue* shared = string("shared");
    ASSERT_NE(prototype->putProperty("shared", shared, frontend::Assign, 1), nullptr);
    ASSERT_NE(prototype->putProperty("toString", shared, frontend::Assign, 1), nullptr);

    ObjectValue* made = hold(new (std::nothrow) ObjectValue(constructor, nullptr));
    EXPECT_EQ(made->getProperty("shared"), shared);
    EXPECT_EQ(made->getProperty("toString"), shared); // the prototype's own property beats the built-in
    EXPECT_EQ(made->getProperty("valueOf"), method(1025));
    EXPECT_EQ(made->getProperty("missing"), nullptr);
    EXPECT_EQ(engine().lastFoundPosition, 0);
    values::StringValue* own = string("own");
    ASSERT_NE(made->putProperty("shared", own, frontend::Assign, 1), nullptr);
    EXPECT_EQ(made->getProperty("shared"), own);
    EXPECT_EQ(prototype->getProperty("shared"), shared); // assignment never writes the prototype
}

TEST_F(ObjectValueTest, LookupReachesAClassObjectPrototypeOfANativeConstructor)
{
    TestClass* classObject = hold(new (std::nothrow) TestClass);
    classObject->serve(string("served"));
    ClassObject*& slot = engine().classObjects[10];
    ASSERT_EQ(slot, nullptr);
    slot = classObject;
    ObjectValue* made = hold(new (std::nothrow) ObjectValue(constructorFunction(2010), nullptr));
    EXPECT_EQ(textOf(made->getProperty("length")), "served");
    EXPECT_EQ(made->getProperty("item3"), engine().theTrue); // the class's fallback
    EXPECT_EQ(made->getProperty("toString"), method(1024));
    slot = nullptr;
}

TEST_F(ObjectValueTest, LongPrototypeChainIsWalkedWithoutRecursion)
{
    constexpr int kDepth = 200000;
    FunctionObject* base = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    ASSERT_NE(base->prototypeObject()->putProperty("root", string("root"), frontend::Assign, 1), nullptr);
    ObjectValue* object = nullptr;
    FunctionObject* constructor = base;
    for (int level = 0; level < kDepth; ++level) {
        object = new (std::nothrow) ObjectValue(constructor, nullptr);
        ASSERT_NE(object, nullptr);
        constructor = FunctionObject::createScriptFunction(nullptr, nullptr, nullptr);
        ASSERT_NE(constructor, nullptr);
        constructor->setPrototypeObject(object); // the function now holds the object, and the object the one before
    }
    ObjectValue* top = hold(new (std::nothrow) ObjectValue(constructor, nullptr));
    EXPECT_EQ(textOf(top->getProperty("root")), "root");
    EXPECT_EQ(top->getProperty("toString"), method(1024));
    EXPECT_EQ(top->getProperty("missing"), nullptr);
}

TEST_F(ObjectValueTest, PrototypeChainThatLeadsBackIntoItselfEndsTheLookup)
{
    FunctionObject* first = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    FunctionObject* second = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    ObjectValue* madeByFirst = hold(new (std::nothrow) ObjectValue(first, nullptr));
    ObjectValue* madeBySecond = hold(new (std::nothrow) ObjectValue(second, nullptr));
    ASSERT_NE(madeBySecond->putProperty("deep", string("deep"), frontend::Assign, 1), nullptr);
    for (int length : {1, 2}) {
        SCOPED_TRACE(length);
        // length 1: first's prototype is its own object; 2: the two point at each other.
        first->setPrototypeObject(length == 1 ? madeByFirst : madeBySecond);
        second->setPrototypeObject(madeByFirst);
        EXPECT_EQ(madeByFirst->getProperty("missing"), nullptr);
        EXPECT_EQ(madeByFirst->getProperty("valueOf"), method(1025));
        if (length == 2) {
            EXPECT_EQ(textOf(madeByFirst->getProperty("deep")), "deep");
        }
    }
    // Break the cycles so that the objects can go.
    first->setPrototypeObject(nullptr);
    second->setPrototypeObject(nullptr);
}

TEST_F(ObjectValueTest, ReleasingAMillionLongChainOfPropertiesDoesNotRecurse)
{
    constexpr int kLength = 1000000;
    const uint64_t liveBefore = util::allocationStats().live;
    ObjectValue* top = nullptr;
    for (int index = 0; index < kLength; ++index) {
        auto* object = new (std::nothrow) ObjectValue;
        ASSERT_NE(object, nullptr);
        if (top) {
            ASSERT_EQ(object->putProperty("next", top, frontend::Assign, 1), top);
        }
        top = object;
    }
    values::retainValue(top);
    values::dropRef(top);
    EXPECT_EQ(util::allocationStats().live, liveBefore);
}

TEST_F(ObjectValueTest, DestroyingAnObjectGivesBackItsValuesAndConstructor)
{
    ObjectValue* held = newObject();
    values::StringValue* inner = string("inner");
    FunctionObject* constructor = hold(FunctionObject::createScriptFunction(nullptr, nullptr, nullptr));
    auto* object = new (std::nothrow) ObjectValue(constructor, nullptr);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->putProperty("held", held, frontend::Assign, 1), nullptr);
    object->setInternalValue(inner);
    EXPECT_EQ(held->refCount(), 2);
    EXPECT_EQ(inner->refCount(), 2);
    EXPECT_EQ(constructor->refCount(), 2);
    values::retainValue(object);
    values::dropRef(object);
    EXPECT_EQ(held->refCount(), 1);
    EXPECT_EQ(inner->refCount(), 1);
    EXPECT_EQ(constructor->refCount(), 1);
}

} // namespace zeljs::objects::testing
