// The shared values and the number cache across JS_Init and JS_Destroy, including a JS_Init that runs out of memory.
#include "values/SharedValues.h"

#include "api/Engine.h"
#include "util/Memory.h"
#include "values/BooleanValue.h"
#include "values/NullValue.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"
#include "values/UndefinedValue.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

namespace zeljs::values {

namespace {

// Starts and stops the engine by hand, without a fixture, because what JS_Init builds and
// JS_Destroy takes down is itself under test. The tests work on the one state that engine()
// returns, so each start is followed by a JS_Destroy, even a start that failed. Leaks show by
// comparing the number of live allocations before and after. The last test relies on allocation
// failures being armed just before a start and disarmed right after it.
void init() { JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

} // namespace

TEST(SharedValuesTest, InitMakesEachSharedValueCountedOnceForTheEngine)
{
    init();
    // Still read after JS_Destroy: the state object outlives the shutdown, and only what it points
    // to is released.
    Engine& state = engine();
    ASSERT_TRUE(state.ready);
    struct Row {
        const char* name;
        ScriptValue* value;
        const char* text;
    };
    const Row rows[] = {
        {"true", state.theTrue, "true"},         {"false", state.theFalse, "false"},
        {"undefined", state.theUndefined, "undefined"}, {"null", state.theNull, "null"},
        {"minus one", state.theMinusOne, "-1"},  {"one", state.theOne, "1"},
        {"zero", state.theZero, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.value, nullptr);
        EXPECT_EQ(row.value->refCount(), 1);
        EXPECT_STREQ(row.value->toText(), row.text);
    }
    // Must stand in the order of TypeName, because the loop turns each index into that enum.
    const char* names[] = {"string", "boolean", "number", "null", "undefined", "object", "function"};
    for (int index = 0; index < kTypeNameCount; ++index) {
        SCOPED_TRACE(names[index]);
        ASSERT_NE(state.typeNameStrings[index], nullptr);
        EXPECT_STREQ(state.typeNameStrings[index]->toText(), names[index]);
        EXPECT_EQ(state.typeNameStrings[index]->refCount(), 1);
        EXPECT_STREQ(typeNameText(static_cast<TypeName>(index)), names[index]);
    }
    // Building the shared values must leave no spare number behind in the cache.
    EXPECT_EQ(state.numberCacheCount, 0);
    JS_Destroy();
    // The pointers are cleared, not only released, so that later code can see that the values are
    // gone.
    EXPECT_EQ(state.theTrue, nullptr);
    EXPECT_EQ(state.typeNameStrings[0], nullptr);
    EXPECT_FALSE(state.ready);
}

TEST(SharedValuesTest, SharedNumbersDoNotComeFromTheCache)
{
    init();
    // Leaves one number in the cache at shutdown, to be deleted along with it.
    NumberValue* spare = NumberValue::create(8);
    discardIfUnowned(spare);
    ASSERT_EQ(engine().numberCacheCount, 1);
    JS_Destroy();
    init(); // a new cache: the shared numbers could not take a number from the old one
    EXPECT_NE(engine().theZero, nullptr);
    EXPECT_EQ(engine().numberCacheCount, 0);
    JS_Destroy();
}

TEST(SharedValuesTest, DestroyDeletesCachedNumbersAndLeaksNothing)
{
    // Taken before any start, so each round must come back to exactly this number.
    std::uint64_t live = util::allocationStats().live;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        init();
        ASSERT_TRUE(engine().ready);
        // More than the cache can hold: of 300 released numbers 256 stay cached and 44 are
        // destroyed at once. Both ways of ending a number are covered, and JS_Destroy has to
        // delete the cached ones.
        NumberValue* numbers[300];
        for (NumberValue*& number : numbers)
            number = NumberValue::create(round);
        for (NumberValue* number : numbers)
            discardIfUnowned(number);
        EXPECT_EQ(engine().numberCacheCount, kNumberCacheCapacity);
        JS_Destroy();
        EXPECT_EQ(engine().numberCache, nullptr);
        EXPECT_EQ(engine().numberCacheCount, 0);
        EXPECT_EQ(util::allocationStats().live, live);
    }
}

// Every allocation JS_Init makes is failed in turn: the engine then stays not
// ready, holds nothing, and JS_Destroy on it is harmless.
TEST(SharedValuesTest, InitThatRunsOutOfMemoryLeavesTheEngineNotReadyAndLeaksNothing)
{
    std::uint64_t live = util::allocationStats().live;
    util::resetAllocationCount();
    init();
    ASSERT_TRUE(engine().ready);
    // The number of allocations in one complete start. Failing each position from 1 up to it
    // therefore hits a real allocation every time.
    std::uint64_t needed = util::allocationStats().allocations;
    JS_Destroy();
    ASSERT_GE(needed, 16u); // frame pool, cache, seven constants, seven type names and more
    for (std::uint64_t failAt = 1; failAt <= needed; ++failAt) {
        SCOPED_TRACE(failAt);
        // The count restarts at zero so that failAt means the position within this start, not
        // within the whole test.
        util::resetAllocationCount();
        util::setAllocationFailure(failAt, false);
        init();
        // Disarmed before the checks, so that nothing but the start runs under the failure.
        util::setAllocationFailure(0, false);
        EXPECT_FALSE(engine().ready);
        EXPECT_EQ(engine().theTrue, nullptr);
        EXPECT_EQ(engine().typeNameStrings[kTypeNameCount - 1], nullptr);
        // Checked before JS_Destroy: a failed start has to release what it had already made by
        // itself. The second check shows that JS_Destroy then frees nothing twice.
        EXPECT_EQ(util::allocationStats().live, live);
        JS_Destroy();
        EXPECT_EQ(util::allocationStats().live, live);
    }
    // After all those failures a normal start must still succeed, so no broken state was carried
    // along.
    init();
    EXPECT_TRUE(engine().ready);
    JS_Destroy();
}

} // namespace zeljs::values
