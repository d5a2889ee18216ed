// The value base class's answers and the reference protocol: counting, release, and release without recursion.
#include "values/ScriptValue.h"

#include "support/ValueTestSupport.h"
#include "util/Memory.h"
#include "values/BooleanValue.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"

#include <gtest/gtest.h>

namespace zeljs::values::testing {

namespace {

// A value that overrides only what every concrete class must.
class PlainValue final : public ScriptValue {
public:
    const char* toText() override { return "plain"; }
    StringValue* typeName() override { return sharedTypeName(TypeName::Object); }
};

} // namespace

using ScriptValueTest = ValuesTest;

TEST_F(ScriptValueTest, BaseAnswersOfTheValueOperations)
{
    PlainValue* value = hold(new (std::nothrow) PlainValue);
    PlainValue* other = hold(new (std::nothrow) PlainValue);
    EXPECT_EQ(value->holdsNaN(), 0);
    EXPECT_EQ(value->toBoolean(), 1);
    // The base answers for number and integer are independent: toInteger() gives 0 and is not
    // derived from this value.
    EXPECT_EQ(value->toNumber(), -2147483648.0);
    EXPECT_EQ(value->toInteger(), 0);
    // Adds up the type questions, so a single nonzero answer makes the check fail, though not
    // saying which one it was.
    EXPECT_EQ(value->isString() + value->isNumber() + value->isBoolean() + value->isObject() +
                  value->isClassObject() + value->isHostObject() + value->isFunction() + value->isNull() +
                  value->isUndefined() + value->isNumeric() + value->isStringObject(),
              0);
    EXPECT_EQ(value->reservedWord(), 0u);
    EXPECT_EQ(value->asFunction(), nullptr);
    // Compares by identity: both objects have the text "plain", yet only the same object gives 0.
    // Null counts as different.
    EXPECT_EQ(value->compare(value), 0);
    EXPECT_EQ(value->compare(other), 1);
    EXPECT_EQ(value->compare(nullptr), 1);
}

TEST_F(ScriptValueTest, NewValueStartsUncountedAndEachHolderCountsOnce)
{
    StringValue* string = StringValue::create("s");
    ASSERT_NE(string, nullptr);
    // Making a value counts nothing. It must be handed to a holder or discarded, or it stays
    // allocated.
    EXPECT_EQ(string->refCount(), 0);
    ScriptValue* first = nullptr;
    ScriptValue* second = nullptr;
    assignRef(first, string);
    assignRef(second, string);
    EXPECT_EQ(string->refCount(), 2);
    // Assigning what the slot already holds must leave the count at 2; one taken without one given
    // back would leak or free the string too early.
    assignRef(first, string); // already held: nothing changes
    EXPECT_EQ(string->refCount(), 2);
    assignRef(first, static_cast<ScriptValue*>(nullptr));
    EXPECT_EQ(string->refCount(), 1);
    // The last holder lets go and the string is released here, so only the slot is looked at
    // afterwards.
    assignRef(second, static_cast<ScriptValue*>(nullptr));
    EXPECT_EQ(second, nullptr);
}

// The old value can be the only owner of the new one: counting the new value
// before dropping the old keeps it alive.
TEST_F(ScriptValueTest, ReplacingAnOwnerByWhatItOwnsKeepsTheOwnedValue)
{
    // The counter is static and shared by the tests, so each test that reads it sets it to zero
    // first.
    HolderValue::destroyed = 0;
    StringValue* inner = StringValue::create("inner");
    ScriptValue* slot = nullptr;
    // The slot owns the holder and the holder owns inner, which gives inner its count of 1.
    assignRef(slot, HolderValue::create(inner));
    ASSERT_EQ(inner->refCount(), 1);
    // inner goes from 1 to 2, the holder is destroyed and takes it back to 1. In the other order
    // it would reach 0 and be freed before the slot could count it.
    assignRef(slot, inner);
    EXPECT_EQ(HolderValue::destroyed, 1);
    EXPECT_EQ(slot, inner);
    EXPECT_EQ(inner->refCount(), 1);
    EXPECT_STREQ(inner->toText(), "inner");
    // The slot is a plain pointer and releases nothing by itself, so its count is given back by
    // hand.
    dropRef(slot);
}

TEST_F(ScriptValueTest, DiscardIfUnownedReleasesOnlyAFreshValue)
{
    HolderValue::destroyed = 0;
    // hold() raises the count to 1, which is what makes the discard below leave the object alone.
    HolderValue* counted = hold(HolderValue::create(nullptr));
    discardIfUnowned(counted);
    EXPECT_EQ(HolderValue::destroyed, 0);
    discardIfUnowned(HolderValue::create(nullptr));
    EXPECT_EQ(HolderValue::destroyed, 1);
    // All three calls accept null and do nothing, so callers need no check of their own.
    discardIfUnowned(nullptr);
    dropRef(nullptr);
    retainValue(nullptr);
}

TEST_F(ScriptValueTest, DroppingAnUncountedValueReleasesIt)
{
    HolderValue::destroyed = 0;
    // The count is still 0 here. A drop treats that as the last owner leaving and releases the
    // value.
    dropRef(HolderValue::create(nullptr));
    EXPECT_EQ(HolderValue::destroyed, 1);
}

TEST_F(ScriptValueTest, SharedValuesSurviveReleasesByHolders)
{
    ScriptValue* slot = nullptr;
    // Each round takes and gives back one count on both values. A drift of even one per round
    // would be plain after a thousand; the remaining 1 is the engine's own.
    for (int round = 0; round < 1000; ++round) {
        assignRef(slot, engine().theTrue);
        assignRef(slot, engine().theFalse);
    }
    assignRef(slot, static_cast<ScriptValue*>(nullptr));
    EXPECT_EQ(engine().theTrue->refCount(), 1);
    EXPECT_EQ(engine().theFalse->refCount(), 1);
    EXPECT_STREQ(engine().theTrue->toText(), "true");
}

// Each value's destructor gives back the next; the whole chain goes in the one
// release loop with constant machine stack.
TEST_F(ScriptValueTest, ReleasingAMillionLongChainDoesNotRecurse)
{
    // Long enough that a nested destructor call for each link would exhaust the machine stack.
    constexpr int kLength = 1000000;
    HolderValue::destroyed = 0;
    std::uint64_t liveBefore = util::allocationStats().live;
    HolderValue* head = nullptr;
    for (int i = 0; i < kLength; ++i) {
        // The new link becomes the owner of the previous head, so at the end only the last link
        // made has no owner.
        HolderValue* link = HolderValue::create(head);
        ASSERT_NE(link, nullptr);
        head = link;
    }
    retainValue(head);
    dropRef(head);
    EXPECT_EQ(HolderValue::destroyed, kLength);
    EXPECT_EQ(util::allocationStats().live, liveBefore);
    // The release loop must end with its list empty and its flag lowered, the state from which the
    // next release starts.
    EXPECT_EQ(engine().pendingRelease, nullptr);
    EXPECT_FALSE(engine().drainingReleases);
}

// Numbers given back during a cascade still go to the cache.
TEST_F(ScriptValueTest, NumbersReleasedByADestructorGoToTheCache)
{
    NumberValue* number = NumberValue::create(4.0);
    // The holder is uncounted, so this drop destroys it at once, and its destructor gives back the
    // only count on the number.
    dropRef(HolderValue::create(number));
    // Asserted first, because the entry read below is meaningful only when the cache holds
    // something.
    ASSERT_EQ(engine().numberCacheCount, 1);
    EXPECT_EQ(engine().numberCache[0], number);
}

} // namespace zeljs::values::testing
