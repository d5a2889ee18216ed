// The string methods called directly: running out of memory at every allocation they make.
#include "builtins/StringMethods.h"

#include "builtins/NativeCallTestSupport.h"
#include "objects/ArrayObject.h"
#include "objects/ObjectValue.h"
#include "util/Memory.h"
#include "values/NativeIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeljs::values::testing {
namespace {

using builtins::callStringMethod;

using StringMethodsTest = NativeCallTest;

// Calls callStringMethod with hand-made receivers and argument lists and compares the results as
// text, through describe(). The main test repeats each row of its table, letting a later
// allocation fail each time, until the call gets through; failed rounds must return null and leave
// the count of live allocations as it was. The other tests cover a bare string as receiver, a
// missing receiver, and ids that belong elsewhere.
constexpr int32_t idOf(NativeId id) { return nativeIdValue(id); }

// The text of a result: a string's text, or an array's elements joined by "|".
std::string describe(ScriptValue* result)
{
    if (!result)
        return "(no value)";
    // Values that are not class objects are described by their own text. What remains is cast to
    // an array unchecked, which holds as long as split is the only method tested that returns an
    // object.
    if (!result->isClassObject())
        return result->toText() ? result->toText() : "(null text)";
    auto* array = static_cast<objects::ArrayObject*>(result);
    // The count in front and the bar after each element make empty elements visible: "2:1||" is
    // two elements, "1" and an empty one.
    std::string joined = std::to_string(array->elementCount()) + ":";
    // Positions start at 1, so the last one equals the count.
    for (int32_t position = 1; position <= array->elementCount(); ++position)
        joined += std::string(array->propertyValueAt(position)->toText()) + "|";
    return joined;
}

TEST_F(StringMethodsTest, RunningOutOfMemoryGivesNoValueAndLeaksNothing)
{
    // A receiver as the evaluator makes it (a String object wrapping a
    // string), one wrapping a number (whose text must be copied before the
    // argument's), and search texts long enough to need a heap table.
    const std::string longSearch(100, 'x');
    // The first run of x covers offsets 2 to 101, "cd" stands at 102 and the second run starts at
    // 104. That is where the expected 2 of indexOf and 104 of lastIndexOf come from.
    const std::string longText = "ab" + longSearch + "cd" + longSearch + "ef";
    auto* wrapper = hold(new (std::nothrow) objects::ObjectValue(nullptr, nullptr));
    wrapper->setInternalValue(string(longText));
    auto* numberWrapper = hold(new (std::nothrow) objects::ObjectValue(nullptr, nullptr));
    // Its text is "12.5", so splitting by the number 2.5 leaves "1" before the separator and
    // nothing after it.
    numberWrapper->setInternalValue(number(12.5));

    struct Row {
        const char* name;
        int32_t id;
        ScriptValue* receiver;
        std::vector<ScriptValue*> arguments;
        std::string expected;
    };
    // The long separator occurs twice and gives three elements. An empty separator gives one
    // element per byte, and a missing one gives the whole text as a single element.
    const std::vector<Row> rows = {
        {"split by a long separator", idOf(NativeId::Split), wrapper, {string(longSearch)}, "3:ab|cd|ef|"},
        {"split by one byte", idOf(NativeId::Split), wrapper, {string("c")},
         "2:ab" + longSearch + "|d" + longSearch + "ef|"},
        {"split by nothing", idOf(NativeId::Split), numberWrapper, {string("")}, "4:1|2|.|5|"},
        {"split of a number's text by a number", idOf(NativeId::Split), numberWrapper, {number(2.5)}, "2:1||"},
        {"split without a separator", idOf(NativeId::Split), wrapper, {}, "1:" + longText + "|"},
        {"indexOf of a long search text", idOf(NativeId::IndexOf), wrapper, {string(longSearch)}, "2"},
        {"lastIndexOf of a long search text", idOf(NativeId::LastIndexOf), wrapper, {string(longSearch)}, "104"},
        {"fontsize on a number's text", idOf(NativeId::Fontsize), numberWrapper, {number(3)},
         "<FONT SIZE=3>12.5</FONT>"},
        {"substring", idOf(NativeId::Substring), wrapper, {number(0), number(2)}, "ab"},
        {"toUpperCase", idOf(NativeId::ToUpperCase), wrapper, {},
         "AB" + std::string(100, 'X') + "CD" + std::string(100, 'X') + "EF"},
        {"charAt", idOf(NativeId::CharAt), wrapper, {number(1)}, "b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NativeCall made;
        made.thisObject = row.receiver;
        // Without arguments the list stays null, which argument() reads as a missing argument.
        if (!row.arguments.empty()) {
            auto* list = hold(new (std::nothrow) objects::ArrayObject(1));
            for (ScriptValue* argument : row.arguments)
                ASSERT_NE(list->defineProperty("", argument), nullptr);
            made.arguments = list;
        }
        bool succeeded = false;
        // For a call that makes two allocations, rounds 1 and 2 fail and round 3 succeeds, because
        // only two are counted and 2 < 3. The limit of 100 keeps a call that cannot succeed from
        // looping on.
        for (uint64_t failAt = 1; !succeeded && failAt < 100; ++failAt) {
            SCOPED_TRACE(failAt);
            // A released number goes to the number cache and stays allocated:
            // keep one there for a number result to take and give back.
            discardIfUnowned(NumberValue::create(0.0));
            const uint64_t liveBefore = util::allocationStats().live;
            // Counting restarts here, so failAt means the nth allocation of this call and not of
            // the whole test.
            util::resetAllocationCount();
            util::setAllocationFailure(failAt, false);
            ScriptValue* result = callStringMethod(row.id, made);
            // Must come before describe() and the checks, so that the failure can strike nothing
            // but the method.
            util::setAllocationFailure(0, false);
            succeeded = util::allocationStats().allocations < failAt;
            if (succeeded)
                EXPECT_EQ(describe(result), row.expected);
            else
                EXPECT_EQ(result, nullptr);
            // The result has to go before the live count is compared, or a successful round would
            // look like a leak.
            discardIfUnowned(result);
            EXPECT_EQ(util::allocationStats().live, liveBefore);
        }
        EXPECT_TRUE(succeeded);
    }
}

TEST_F(StringMethodsTest, ABareStringReceiverReadsAsItsOwnString)
{
    NativeCall made = call({number(1)}, string("xyz"));
    // Positions in the text count from 0, so 1 picks the "y" of "xyz".
    EXPECT_EQ(describe(keep(callStringMethod(idOf(NativeId::CharAt), made))), "y");
    EXPECT_EQ(describe(keep(callStringMethod(idOf(NativeId::Bold), made))), "<B>xyz</B>");
}

TEST_F(StringMethodsTest, NoReceiverAndOtherIdsGiveNoValue)
{
    // The argument is a valid text, so each null below is due to the missing receiver alone.
    NativeCall withoutReceiver = call({string("a")});
    for (NativeId id : {NativeId::Anchor, NativeId::Bold, NativeId::CharAt, NativeId::IndexOf,
                        NativeId::LastIndexOf, NativeId::Split, NativeId::Substring, NativeId::ToLowerCase}) {
        SCOPED_TRACE(idOf(id));
        EXPECT_EQ(callStringMethod(idOf(id), withoutReceiver), nullptr);
    }
    NativeCall withReceiver = call({string("a")}, string("abc"));
    // Receiver and argument are both usable here, so it is the ids that are refused: this function
    // does not serve the two valueOf ids, nor one from the Math library.
    EXPECT_EQ(callStringMethod(idOf(NativeId::StringValueOf), withReceiver), nullptr);
    EXPECT_EQ(callStringMethod(idOf(NativeId::ValueOf), withReceiver), nullptr);
    EXPECT_EQ(callStringMethod(idOf(NativeId::Abs), withReceiver), nullptr);
}

} // namespace
} // namespace zeljs::values::testing
