// The Math library called directly: NaN arguments handed back, the random scalings and the one-time seeding.
#include "builtins/MathFunctions.h"

#include "builtins/NativeCallTestSupport.h"
#include "values/NativeIds.h"

#include <cmath>
#include <cstdlib>

namespace zeljs::values::testing {
namespace {

using builtins::callMathFunction;
using builtins::scaleRandomDraw;

// Checks the Math functions by calling callMathFunction with hand-made argument lists, and
// scaleRandomDraw with chosen draws, so that the scaling can be tested without depending on the
// generator. The ids from kAbs to kTan are treated as one unbroken range, and the tests walk it
// and probe just outside it. Most tests use the fixture's engine; the last one starts and destroys
// the engine itself, because the seeding flag belongs to one engine start.
constexpr int32_t kAbs = nativeIdValue(NativeId::Abs);
constexpr int32_t kMax = nativeIdValue(NativeId::Max);
constexpr int32_t kMin = nativeIdValue(NativeId::Min);
constexpr int32_t kPow = nativeIdValue(NativeId::Pow);
constexpr int32_t kRandom = nativeIdValue(NativeId::Random);
constexpr int32_t kRound = nativeIdValue(NativeId::Round);
constexpr int32_t kTan = nativeIdValue(NativeId::Tan);

using MathFunctionsTest = NativeCallTest;

TEST_F(MathFunctionsTest, ANaNArgumentIsHandedBackItself)
{
    // The argument list holds its own copies of numbers: the value handed back
    // is the list's.
    for (int32_t id = kAbs; id <= kTan; ++id) {
        // Skipped because its result is a draw and not something computed from an argument.
        if (id == kRandom)
            continue;
        SCOPED_TRACE(id);
        const bool twoArguments = id == kMax || id == kMin || id == kPow;
        NativeCall made = twoArguments ? call({nan(), nan()}) : call({nan()});
        ASSERT_TRUE(made.argument(1)->holdsNaN());
        // Compares pointers, not numbers: the very object in the list must come back, not a new
        // NaN.
        EXPECT_EQ(callMathFunction(id, made), made.argument(1));
    }
    for (int32_t id : {kMax, kMin, kPow}) {
        SCOPED_TRACE(id);
        NativeCall made = call({number(1), nan()});
        // With a usable first argument the NaN in second place decides, and it is that one which
        // is handed back.
        EXPECT_EQ(callMathFunction(id, made), made.argument(2));
    }
}

TEST_F(MathFunctionsTest, MissingOrNullArgumentsAndForeignIdsGiveNoValue)
{
    NativeCall none = call({});
    NativeCall nullArgument = call({engine().theNull});
    NativeCall oneOfTwo = call({number(1)});
    NativeCall nullSecond = call({number(1), engine().theNull});
    EXPECT_EQ(callMathFunction(kAbs, none), nullptr);
    EXPECT_EQ(callMathFunction(kRound, nullArgument), nullptr);
    EXPECT_EQ(callMathFunction(kMax, oneOfTwo), nullptr);
    EXPECT_EQ(callMathFunction(kPow, nullSecond), nullptr);
    // One below and one above the range, with a valid argument, so that only the id can explain
    // the null.
    EXPECT_EQ(callMathFunction(kAbs - 1, oneOfTwo), nullptr);
    EXPECT_EQ(callMathFunction(kTan + 1, oneOfTwo), nullptr);
}

TEST_F(MathFunctionsTest, RoundOfInfinitiesAndLargeNumbersIsTheNumber)
{
    // 4503599627370497 is 2^52 + 1, where neighbouring doubles are 1 apart. Adding 0.5 falls on a
    // tie and rounds to the even 4503599627370498, so a plain floor(x + 0.5) would be off by one.
    for (double x : {1e300, -1e300, 4503599627370497.0, HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(x);
        NativeCall made = call({number(x)});
        ScriptValue* result = keep(callMathFunction(kRound, made));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->toNumber(), x);
    }
}

TEST_F(MathFunctionsTest, RandomDrawsScaleByTheGeneratorWidthAndStayBelowOne)
{
    // The factors are 1/32767 and 1/2147483647, chosen by the size of the draw. 16384 gives about
    // 0.50002, while 32767 already takes the small factor and gives about 0.000015. The largest
    // draw would scale to exactly 1, which must not be returned, so 0 is expected.
    struct Row {
        const char* name;
        int32_t draw;
        double expected;
    } rows[] = {
        {"zero", 0, 0.0},
        {"a 15-bit draw", 16384, 16384 * 3.051850947599719e-05},
        {"the largest draw below 32767", 32766, 32766 * 3.051850947599719e-05},
        {"32767 scales as a 31-bit draw, close to 0", 32767, 32767 * 4.656612875245797e-10},
        {"a 31-bit draw", 1073741824, 1073741824 * 4.656612875245797e-10},
        {"the 31-bit generator's largest draw wraps to 0", 2147483647, 0.0},
        {"a negative draw by its magnitude", -16384, 16384 * 3.051850947599719e-05},
        {"the lowest integer", INT32_MIN, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double scaled = scaleRandomDraw(row.draw);
        EXPECT_EQ(scaled, row.expected);
        EXPECT_GE(scaled, 0.0);
        EXPECT_LT(scaled, 1.0);
    }
}

TEST_F(MathFunctionsTest, RandomSeedsOncePerEngineStart)
{
    NativeCall made = call({});
    EXPECT_FALSE(engine().randomSeeded);
    ASSERT_NE(keep(callMathFunction(kRandom, made)), nullptr);
    EXPECT_TRUE(engine().randomSeeded);

    // A later draw continues the sequence: it is not reseeded from the clock.
    std::srand(7);
    const double expected = scaleRandomDraw(std::rand());
    std::srand(7);
    ScriptValue* second = keep(callMathFunction(kRandom, made));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->toNumber(), expected);
}

TEST(MathFunctionsRestartTest, ANewEngineStartSeedsAgain)
{
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(engine().ready);
        // In the second round this shows that a new start clears the flag which the first round
        // had set.
        EXPECT_FALSE(engine().randomSeeded);
        NativeCall made;
        // No fixture holds the result here, so it is given back before JS_Destroy takes the engine
        // down.
        discardIfUnowned(callMathFunction(kRandom, made));
        EXPECT_TRUE(engine().randomSeeded);
        JS_Destroy();
    }
}

} // namespace
} // namespace zeljs::values::testing
