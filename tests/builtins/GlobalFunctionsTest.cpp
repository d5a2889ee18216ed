// The global functions called directly: eval's out-slot, escaping long texts, and running out of memory.
#include "builtins/GlobalFunctions.h"

#include "builtins/NativeCallTestSupport.h"
#include "frontend/CompiledScript.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "util/Memory.h"
#include "values/NativeIds.h"
#include "values/SharedValues.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace zeljs::values::testing {
namespace {

using builtins::callGlobalFunction;

// Calls callGlobalFunction with hand-made NativeCall records instead of running a script. An
// outcome arrives in one of two places: the return value, or, when eval compiles a text, the
// call's script slot, which the test must then release itself. Returned values go to keep() when
// they are to last until the end of the test, or to discardIfUnowned() when they must go at once.
// The memory tests compare the count of live allocations before and after a call, so all that a
// call produced has to be given back before the comparison.
constexpr int32_t kEval = nativeIdValue(NativeId::Eval);
constexpr int32_t kEscape = nativeIdValue(NativeId::Escape);
constexpr int32_t kUnescape = nativeIdValue(NativeId::Unescape);
constexpr int32_t kToString = nativeIdValue(NativeId::ToString);
constexpr int32_t kParseInt = nativeIdValue(NativeId::ParseInt);

using GlobalFunctionsTest = NativeCallTest;

TEST_F(GlobalFunctionsTest, EvalLeavesTheCompiledScriptUncountedInTheOutSlot)
{
    NativeCall made = call({string("var a = 1; a + 1")});
    // Null does not mean failure here: the script in the out-slot is the result, and the return
    // value stays empty.
    EXPECT_EQ(callGlobalFunction(kEval, made), nullptr);
    frontend::CompiledScript* script = made.script;
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->refCount(), 0);
    EXPECT_TRUE(script->isFunctionBody);
    EXPECT_EQ(script->arena, 0u);
    ASSERT_NE(script->root, nullptr);
    EXPECT_NE(script->root->firstChildNode(), nullptr);
    // No reference was counted for the script, so this one release() is enough to dispose of it.
    script->release();
}

TEST_F(GlobalFunctionsTest, EvalOfTextThatDoesNotParseLeavesNothing)
{
    StringValue* source = string("var 5");
    NativeCall made = call({source});
    // Taken after the source and the argument list exist, so the comparison covers only what eval
    // itself allocates.
    const uint64_t liveBefore = util::allocationStats().live;
    EXPECT_EQ(callGlobalFunction(kEval, made), nullptr);
    EXPECT_EQ(made.script, nullptr);
    EXPECT_EQ(util::allocationStats().live, liveBefore);
}

TEST_F(GlobalFunctionsTest, EvalOfABuiltInFunctionIsTheSharedFunctionWord)
{
    // The table of shared functions starts at kFirstMethodId, hence the subtraction.
    objects::FunctionObject* builtIn = engine().methodFunctions[kParseInt - kFirstMethodId];
    NativeCall made = call({builtIn});
    EXPECT_EQ(callGlobalFunction(kEval, made), sharedTypeName(TypeName::Function));
    EXPECT_EQ(made.script, nullptr);

    // A handler carries a number the host chose, not a built-in's: it is compiled
    // from its text ("function"), which does not parse.
    objects::HandlerFunction* handler = hold(new (std::nothrow) objects::HandlerFunction(kParseInt, nullptr, nullptr));
    NativeCall handlerCall = call({handler});
    EXPECT_EQ(callGlobalFunction(kEval, handlerCall), nullptr);
    EXPECT_EQ(handlerCall.script, nullptr);
}

// Every byte from 1 to 255 over and over, size bytes in all.
std::string everyByteRepeated(std::size_t size)
{
    std::string bytes(size, '\0');
    // Position 0 gives 1, position 254 gives 255 and position 255 gives 1 again. Zero must not
    // occur, because the round trip below reads the decoded text up to its first zero byte.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(1 + at % 255);
    return bytes;
}

// The reference result, built independently of the engine: ASCII digits and letters stay, and
// other bytes become a percent sign and two upper-case hex digits. A space becomes %20 and a slash
// %2F.
std::string escapedByHand(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : bytes) {
        // Without the unsigned type a byte such as 0xE9 could be negative where char is signed,
        // and the shift would index before the table. As 233 it gives 14 and 9, so "E9".
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
    }
    return escaped;
}

TEST_F(GlobalFunctionsTest, EscapeAndUnescapeOfTenMegabytesOfEveryByte)
{
    const std::string bytes = everyByteRepeated(10u << 20);
    NativeCall escapeCall = call({string(bytes)});
    auto* escaped = static_cast<StringValue*>(keep(callGlobalFunction(kEscape, escapeCall)));
    ASSERT_NE(escaped, nullptr);
    // Of each 255 different bytes 62 stay single and 193 grow to three, so 255 bytes become 641
    // and the whole text more than doubles.
    EXPECT_EQ(std::string(escaped->toText(), escaped->length()), escapedByHand(bytes));

    NativeCall unescapeCall = call({escaped});
    auto* decoded = static_cast<StringValue*>(keep(callGlobalFunction(kUnescape, unescapeCall)));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->length(), bytes.size());
    EXPECT_EQ(std::string(decoded->toText()), bytes);
}

TEST_F(GlobalFunctionsTest, ParseIntOfHugeTextsAndRadicesStaysInThirtyTwoBits)
{
    // Nines far beyond 32 bits: the expected results stop at 4294967295, which is 2^32 - 1, with
    // the sign applied afterwards. In the last row 15 is the octal reading of "017", 8 + 7, where
    // decimal would give 17.
    const std::string digits(10u << 20, '9');
    const std::string ones = "1" + std::string(10u << 20, '0');
    struct Row {
        const char* name;
        std::string text;
        std::string radix; // empty: no radix argument
        double expected;   // NaN: a NaN value
    } rows[] = {
        {"ten megabytes of decimal digits saturate", digits, "", 4294967295.0},
        {"with a minus sign", "-" + digits, "", -4294967295.0},
        {"in radix 36", digits, "36", 4294967295.0},
        {"ten megabytes of white space before the digits", std::string(10u << 20, ' ') + "7", "", 7.0},
        {"a radix of ten million digits is refused", "1", ones, std::nan("")},
        {"a negative radix of ten million digits chooses", "017", "-" + ones, 15.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NativeCall made = row.radix.empty() ? call({string(row.text)}) : call({string(row.text), string(row.radix)});
        ScriptValue* result = keep(callGlobalFunction(kParseInt, made));
        ASSERT_NE(result, nullptr);
        // NaN is unequal to itself, so a comparison with the expected value could not succeed; the
        // value is asked instead.
        if (std::isnan(row.expected))
            EXPECT_TRUE(result->holdsNaN());
        else
            EXPECT_EQ(result->toNumber(), row.expected);
    }
}

TEST_F(GlobalFunctionsTest, RunningOutOfMemoryGivesNoValueAndLeaksNothing)
{
    ScriptValue* receiver = hold(new (std::nothrow) objects::ObjectValue);
    struct Row {
        const char* name;
        int32_t id;
        ScriptValue* argument;
    } rows[] = {
        {"escape", kEscape, string("a b/c")},
        {"unescape", kUnescape, string("a%20b%2Fc")},
        {"eval", kEval, string("x = 1; if (x) { x + 2 }")},
        {"toString", kToString, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row without an argument is toString, which works on the receiver instead.
        NativeCall made = row.argument ? call({row.argument}) : call({}, receiver);
        bool succeeded = false;
        // Each round lets one later allocation fail. If a call needs three, rounds 1 to 3 fail; in
        // round 4 only three are counted, 3 < 4, so the failure did not strike and the call
        // succeeded. The limit of 200 stops a call that does not get through.
        for (uint64_t failAt = 1; !succeeded && failAt < 200; ++failAt) {
            SCOPED_TRACE(failAt);
            const uint64_t liveBefore = util::allocationStats().live;
            util::resetAllocationCount();
            util::setAllocationFailure(failAt, false);
            ScriptValue* result = callGlobalFunction(row.id, made);
            // Switched off straight after the call, so that the failure cannot hit the checks.
            util::setAllocationFailure(0, false);
            succeeded = util::allocationStats().allocations < failAt;
            // A successful eval shows as a script, the other functions as a value, so either one
            // counts.
            if (succeeded)
                EXPECT_TRUE(result || made.script);
            else
                EXPECT_EQ(result, nullptr);
            discardIfUnowned(result);
            if (made.script) {
                made.script->release();
                // The same record serves the next round, where a pointer left behind could be
                // released a second time.
                made.script = nullptr;
            }
            EXPECT_EQ(util::allocationStats().live, liveBefore);
        }
        // Shows that the loop ended with a successful call and not at its limit.
        EXPECT_TRUE(succeeded);
    }
}

TEST_F(GlobalFunctionsTest, ToStringNeedsAReceiverAndOtherIdsHaveNoValue)
{
    NativeCall withoutReceiver = call({});
    EXPECT_EQ(callGlobalFunction(kToString, withoutReceiver), nullptr);
    NativeCall withReceiver = call({}, string("text"));
    EXPECT_EQ(textOf(keep(callGlobalFunction(kToString, withReceiver))), "text");
    NativeCall any = call({string("1")});
    // The argument is valid, so the null comes from the id alone: Abs is served by
    // callMathFunction.
    EXPECT_EQ(callGlobalFunction(nativeIdValue(NativeId::Abs), any), nullptr);
    EXPECT_EQ(callGlobalFunction(nativeIdValue(NativeId::TaintEnabled), any), nullptr);
}

} // namespace
} // namespace zeljs::values::testing
