// Number values: the number cache, the shared text buffer and the number conversions.
#include "values/NumberValue.h"

#include "support/ValueTestSupport.h"
#include "util/Memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zeljs::values::testing {

using NumberValueTest = ValuesTest;

namespace {

// Makes count fresh numbers and releases them all, oldest first.
void releaseNumbers(int count)
{
    // All numbers are made before the first is released. Releasing each one at once would hand the
    // same object back on the next create, and the cache would not fill.
    std::vector<NumberValue*> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(NumberValue::create(i));
        // A failed ASSERT leaves only this helper; the calling test goes on, which is why callers
        // check the cache count themselves.
        ASSERT_NE(numbers.back(), nullptr);
    }
    for (NumberValue* number : numbers)
        discardIfUnowned(number);
}

} // namespace

TEST_F(NumberValueTest, NumberMadeAfterAReleaseIsThatObjectWithEveryFieldReset)
{
    NumberValue* first = NumberValue::create(5.0);
    // Dirties the object, so that a field left over from its first life would show after reuse.
    first->setNaN();
    // Two retains and two drops take the count from 0 to 2 and back. Only the second drop reaches
    // zero and puts the object into the cache.
    retainValue(first);
    retainValue(first);
    dropRef(first);
    dropRef(first);
    ASSERT_EQ(engine().numberCacheCount, 1);

    // Both pointers now name one object, so it is given back once, through second.
    NumberValue* second = NumberValue::create(2.5);
    EXPECT_EQ(second, first);
    EXPECT_EQ(engine().numberCacheCount, 0);
    EXPECT_EQ(second->refCount(), 0);
    EXPECT_EQ(second->nanFlag(), 0);
    EXPECT_EQ(second->number(), 2.5);
    EXPECT_EQ(second->reservedWord(), 0u);
    discardIfUnowned(second);
}

TEST_F(NumberValueTest, CacheIsLastInFirstOut)
{
    NumberValue* a = NumberValue::create(1);
    NumberValue* b = NumberValue::create(2);
    discardIfUnowned(a);
    discardIfUnowned(b);
    // b was released last and comes out first: the number 3 reuses b and the number 4 reuses a.
    NumberValue* first = NumberValue::create(3);
    NumberValue* second = NumberValue::create(4);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    discardIfUnowned(first);
    discardIfUnowned(second);
}

TEST_F(NumberValueTest, ReleaseBeyondTheCacheCapacityDestroysTheNumber)
{
    releaseNumbers(kNumberCacheCapacity);
    ASSERT_EQ(engine().numberCacheCount, kNumberCacheCapacity);
    // Has to bypass the cache: create() would take a number out of the full cache, and releasing
    // it would just refill that place instead of going over the limit.
    NumberValue* extra = NumberValue::createUncached(7);
    // Read while extra still exists, so destroying it shows as exactly one less.
    std::uint64_t live = util::allocationStats().live;
    discardIfUnowned(extra);
    EXPECT_EQ(engine().numberCacheCount, kNumberCacheCapacity);
    EXPECT_EQ(util::allocationStats().live, live - 1);
}

TEST_F(NumberValueTest, AfterThreeHundredReleasesTheNext256NumbersAllocateNothing)
{
    releaseNumbers(300);
    ASSERT_EQ(engine().numberCacheCount, kNumberCacheCapacity);
    // Reset after the cache is filled, so that only the numbers made below are counted.
    util::resetAllocationCount();
    std::vector<NumberValue*> numbers;
    for (int i = 0; i < kNumberCacheCapacity; ++i)
        numbers.push_back(NumberValue::create(i));
    EXPECT_EQ(util::allocationStats().allocations, 0u);
    // With the cache emptied by the loop, one more number costs exactly one allocation.
    numbers.push_back(NumberValue::create(-1));
    EXPECT_EQ(util::allocationStats().allocations, 1u);
    for (NumberValue* number : numbers)
        discardIfUnowned(number);
}

TEST_F(NumberValueTest, NaNAndUncachedNumbersAreAlwaysFresh)
{
    // A number is put into the cache first so that there is something to reuse. The count staying
    // at 1 then shows that neither factory took it.
    NumberValue* cached = NumberValue::create(1);
    discardIfUnowned(cached);
    NumberValue* nan = NumberValue::makeNaN();
    NumberValue* direct = NumberValue::createUncached(2);
    EXPECT_NE(nan, cached);
    EXPECT_NE(direct, cached);
    EXPECT_EQ(engine().numberCacheCount, 1);
    EXPECT_EQ(nan->holdsNaN(), 1);
    // NaN is kept as a flag beside a stored 0.0, so number() alone does not reveal it.
    EXPECT_EQ(nan->number(), 0.0);
    discardIfUnowned(nan);
    discardIfUnowned(direct);
}

TEST_F(NumberValueTest, TextsShareOneBuffer)
{
    NumberValue* a = hold(NumberValue::create(1.0 / 3.0));
    NumberValue* b = hold(NumberValue::create(100));
    NumberValue* nan = hold(NumberValue::makeNaN());
    // Points into the engine's buffer, not into the number. It holds this text only until another
    // number is turned into text, so a caller that needs it longer must copy it.
    const char* first = a->toText();
    EXPECT_STREQ(first, "0.3333333333333333");
    EXPECT_EQ(first, engine().numberText);
    EXPECT_STREQ(b->toText(), "100");
    EXPECT_STREQ(first, "100"); // the first pointer now shows the second number
    EXPECT_STREQ(nan->toText(), "NaN");
    EXPECT_STREQ(hold(NumberValue::create(1e21))->toText(), "1e+21");
    EXPECT_STREQ(hold(NumberValue::create(-2.5))->toText(), "-2.5");
    // Integral numbers take a shortcut that must print exactly as %.16g does.
    EXPECT_STREQ(hold(NumberValue::create(-0.0))->toText(), "-0");
    EXPECT_STREQ(hold(NumberValue::create(-42.0))->toText(), "-42");
    // Sixteen digits are the most %.16g prints without an exponent. 1e16 has seventeen and
    // switches to the exponent form, so the shortcut has to stop below it; the last row is rounded
    // to sixteen significant digits.
    EXPECT_STREQ(hold(NumberValue::create(9999999999999998.0))->toText(), "9999999999999998");
    EXPECT_STREQ(hold(NumberValue::create(1e16))->toText(), "1e+16");
    EXPECT_STREQ(hold(NumberValue::create(123456789012345678.0))->toText(), "1.234567890123457e+17");
}

TEST_F(NumberValueTest, BooleanIntegerAndNumberIgnoreTheNaNFlag)
{
    // The flag plays no part in these answers: they come from the stored 0.0, which is false and
    // zero.
    NumberValue* nan = hold(NumberValue::makeNaN());
    EXPECT_EQ(nan->toBoolean(), 0);
    EXPECT_EQ(nan->toNumber(), 0.0);
    NumberValue* flagged = hold(NumberValue::create(3.0));
    flagged->setNaN();
    EXPECT_EQ(flagged->toNumber(), 0.0); // becoming NaN clears the stored number

    // An IEEE NaN given to create() is stored as it is and does not set the flag, so holdsNaN()
    // reports 0 for it. Code that must catch both forms cannot rely on the flag alone.
    NumberValue* ieeeNaN = hold(NumberValue::create(std::nan("")));
    EXPECT_EQ(ieeeNaN->holdsNaN(), 0);
    EXPECT_EQ(ieeeNaN->toBoolean(), 0); // unordered against 0 counts as false
    // NaN and infinity have no integer, so both give the indefinite integer.
    EXPECT_EQ(ieeeNaN->toInteger(), INT64_MIN);

    // Truth is decided on the number, not its integer part: -0.5 truncates to 0 and is still true,
    // while -0.0 equals zero and is false.
    EXPECT_EQ(hold(NumberValue::create(-0.5))->toBoolean(), 1);
    EXPECT_EQ(hold(NumberValue::create(-0.0))->toBoolean(), 0);
    EXPECT_EQ(hold(NumberValue::create(2.9))->toInteger(), 2);
    EXPECT_EQ(hold(NumberValue::create(-2.9))->toInteger(), -2);
    EXPECT_EQ(hold(NumberValue::create(INFINITY))->toInteger(), INT64_MIN);
}

} // namespace zeljs::values::testing
