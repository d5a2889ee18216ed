// Running contexts through the C interface: result codes, states, suspension, refusals and deep inputs.
#include "support/InterpreterTestSupport.h"

#include <string>

namespace zeljs::interp::testing {
namespace {

using Evaluation = InterpreterTest;

std::string repeated(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST_F(Evaluation, NullArgumentsAreRefused)
{
    const char* text = "untouched";
    EXPECT_EQ(JS_Evaluate(nullptr, &text), JS_RESULT_NO_OBJECT);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(JS_Evaluate(nullptr, nullptr), JS_RESULT_NO_OBJECT);

    int code = 0;
    JS_Script* script = host.load("1", &code);
    EXPECT_EQ(JS_CreateEvalContext(nullptr, script, nullptr, nullptr), nullptr);
    EXPECT_EQ(JS_CreateEvalContext(window, nullptr, nullptr, nullptr), nullptr);
    JS_DeleteEvalContext(nullptr);
    JS_DeleteScript(script);
}

TEST_F(Evaluation, EmptyScriptPopsItsBottomFrameThenFails)
{
    JS_Context* context = makeContext("");
    const char* text = "untouched";
    EXPECT_EQ(JS_Evaluate(context, &text), JS_RESULT_OTHER);
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(host.reports.empty());

    EXPECT_EQ(JS_Evaluate(context, &text), JS_RESULT_RUNTIME_ERROR);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].code, JS_RESULT_RUNTIME_ERROR);
    EXPECT_EQ(host.reports[0].handle, kWindowHandle);
    EXPECT_EQ(host.reports[0].message, "");
    EXPECT_EQ(JS_Evaluate(context, &text), JS_RESULT_RUNTIME_ERROR);
    EXPECT_EQ(host.reports.size(), 2u);
}

TEST_F(Evaluation, LongScriptIsSuspendedAndResumedWithoutLosingWork)
{
    // Every statement's effect shows in the result: a repeated or skipped
    // step would change the count.
    const Outcome outcome = run("x = 0;" + repeated("x += 1;", 10000) + "x");
    EXPECT_GE(outcome.suspensions, 1);
    EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
    EXPECT_EQ(outcome.text, "10000");

    const Outcome plain = run(repeated("x = 1;", 10000));
    EXPECT_GE(plain.suspensions, 1);
    EXPECT_EQ(plain.code, JS_RESULT_OTHER);
    EXPECT_EQ(plain.text, "1");

    const Outcome loop = run("n = 0; for (i = 0; i < 20000; i++) n += 2; n");
    EXPECT_GE(loop.suspensions, 4);
    EXPECT_EQ(loop.text, "40000");
}

// Every node evaluated counts one push against the budget of 8000, leaves
// (literals and names) included, so these scripts are suspended exactly so
// many times: the 8000th push of a call suspends it.
TEST_F(Evaluation, EveryNodeCountsOnePushAgainstTheBudget)
{
    const struct {
        const char* name;
        std::string source;
        int suspensions;
        const char* text;
    } rows[] = {
        {"7999 literal statements", repeated("1;", 7999), 0, "1"},
        {"8000 literal statements", repeated("1;", 8000), 1, "1"},
        {"16000 literal statements", repeated("1;", 16000), 2, "1"},
        {"names read as statements", "x = 5;" + repeated("x;", 8000) + "x", 1, "5"},
        {"assignments of sums", "x = 0;" + repeated("x = x + 1;", 5333) + "x", 2, "5333"},
        {"a counting loop", "n = 0; for (i = 0; i < 20000; i++) n += 2; n", 15, "40000"},
        {"calls of a script function", "function f(a, b) { return a + b } s = 0; for (i = 0; i < 5000; i++) s = f(s, i); s",
         8, "12497500"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run(row.source);
        EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
        EXPECT_EQ(outcome.suspensions, row.suspensions);
        EXPECT_EQ(outcome.text, row.text);
    }
}

// A name whose push is the one that uses up the budget is read only when the
// run goes on, so it sees what happened in between; one pushed earlier was
// read in the first call.
TEST_F(Evaluation, NameSuspendedBeforeItsReadSeesTheValueAtResumption)
{
    const struct {
        int fillers;
        bool suspended;
        const char* text;
    } rows[] = {{7996, false, "5"}, {7997, true, "7"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fillers);
        // "x = 5;" takes two pushes, each filler one, and the final x the next.
        JS_Context* context = makeContext("x = 5;" + repeated("1;", row.fillers) + "x");
        const char* text = nullptr;
        int code = JS_Evaluate(context, &text);
        const std::string first = text ? text : "";
        EXPECT_EQ(code == JS_RESULT_BUSY, row.suspended);
        EXPECT_EQ(finish(makeContext("x = 7")).code, JS_RESULT_OTHER);
        if (row.suspended) {
            const Outcome rest = finish(context);
            EXPECT_EQ(rest.code, JS_RESULT_OTHER);
            EXPECT_EQ(rest.text, row.text);
        } else {
            EXPECT_EQ(code, JS_RESULT_OTHER);
            EXPECT_EQ(first, row.text);
        }
    }
}

TEST_F(Evaluation, EndlessLoopIsSuspendedOnEveryCall)
{
    JS_Context* context = makeContext("while (1) {}");
    for (int call = 0; call < 5; ++call) {
        const char* text = "untouched";
        EXPECT_EQ(JS_Evaluate(context, &text), JS_RESULT_BUSY);
        EXPECT_EQ(text, nullptr);
    }
    deleteContext(context);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(Evaluation, EndedContextRunsAgainFromItsFirstStatement)
{
    JS_Context* context = makeContext("t = typeof y; y = 1; t");
    EXPECT_EQ(finish(context).text, "null");
    EXPECT_EQ(finish(context).text, "number");

    // A run that ends without a value reports none, not the previous run's.
    JS_Context* once = makeContext("if (typeof z == 'null') z = 'first'");
    const Outcome first = finish(once);
    EXPECT_EQ(first.code, JS_RESULT_OTHER);
    EXPECT_EQ(first.text, "first");
    const Outcome second = finish(once);
    EXPECT_EQ(second.code, JS_RESULT_OTHER);
    EXPECT_FALSE(second.hasText);
}

TEST_F(Evaluation, TextLoadedAfterARunChangesWhatTheNextRunComputes)
{
    // The text that follows a run may turn an operand into an operator; what
    // the first run learned about the operators must not outlive that.
    int code = 0;
    JS_Script* script = host.load("a = 2; b = 3; if (a < b) a + b", &code);
    ASSERT_EQ(code, JS_RESULT_COMPLETE);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(finish(context).text, "5");
    const std::string more = " * 10";
    const char* cursor = more.data();
    EXPECT_EQ(JS_LoadScript(script, &cursor, more.data() + more.size(), 0), JS_RESULT_COMPLETE);
    EXPECT_EQ(finish(context).text, "32");
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
}

TEST_F(Evaluation, FinalTextStaysValidUntilTheNextRun)
{
    JS_Context* context = makeContext("s = 'abc'; s += 'def'");
    const char* text = nullptr;
    ASSERT_EQ(JS_Evaluate(context, &text), JS_RESULT_OTHER);
    // The string is held by the context even after the variable lets it go.
    EXPECT_EQ(run("s = 0").code, JS_RESULT_OTHER);
    EXPECT_STREQ(text, "abcdef");
}

TEST_F(Evaluation, FailedContextRestartsTheFailingNode)
{
    JS_Context* context = makeContext("x = 1; y = q.r; y + x");
    EXPECT_EQ(finish(context).code, JS_RESULT_RUNTIME_ERROR);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].message, "q.r");

    // Another script on the same window supplies q.r; the failed run goes on
    // from the member read, without running x = 1 again.
    EXPECT_EQ(run("function q() {} q.r = 5; x = 10").code, JS_RESULT_OTHER);
    const Outcome resumed = finish(context);
    EXPECT_EQ(resumed.code, JS_RESULT_OTHER);
    EXPECT_EQ(resumed.text, "15");

    // A failed compound assignment is evaluated afresh when it restarts.
    JS_Context* compound = makeContext("counter += 2");
    EXPECT_EQ(finish(compound).code, JS_RESULT_RUNTIME_ERROR);
    EXPECT_EQ(run("counter = 1").code, JS_RESULT_OTHER);
    EXPECT_EQ(finish(compound).text, "3");
    EXPECT_EQ(host.reports.size(), 2u);
}

TEST_F(Evaluation, RunningContextRefusesANestedRunOfItself)
{
    JS_Context* context = makeContext("x = 1; missing.member");
    JS_Context* other = makeContext("'nested'");
    int nestedCode = 0;
    const char* nestedText = "untouched";
    int otherCode = 0;
    std::string otherText;
    host.onReport = [&](const zeljs::testing::ErrorReport&) {
        nestedCode = JS_Evaluate(context, &nestedText);
        const char* text = nullptr;
        otherCode = JS_Evaluate(other, &text);
        otherText = text ? text : "";
    };
    EXPECT_EQ(JS_Evaluate(context, nullptr), JS_RESULT_RUNTIME_ERROR);
    host.onReport = nullptr;
    EXPECT_EQ(nestedCode, JS_RESULT_BUSY);
    EXPECT_EQ(nestedText, nullptr);
    // Another context runs to its end from inside the callback.
    EXPECT_EQ(otherCode, JS_RESULT_OTHER);
    EXPECT_EQ(otherText, "nested");
    EXPECT_EQ(host.reports.size(), 1u);
}

TEST_F(Evaluation, ContextDeletedDuringItsOwnRunGoesWhenTheRunReturns)
{
    JS_Context* context = makeContext("x = 'kept'; missing.member");
    host.onReport = [&](const zeljs::testing::ErrorReport&) { deleteContext(context); };
    const char* text = "untouched";
    EXPECT_EQ(JS_Evaluate(context, &text), JS_RESULT_RUNTIME_ERROR);
    host.onReport = nullptr;
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(host.reports.size(), 1u);
}

TEST_F(Evaluation, EventHandlerThisReachesTheElementByBareName)
{
    // Outside calls a bare name is looked up in the context's `this` first.
    JS_Value* element = makeWindow();
    EXPECT_EQ(finish(makeContext("label = 'on element'", nullptr, element)).code, JS_RESULT_OTHER);
    EXPECT_EQ(finish(makeContext("label", element)).text, "on element");
    EXPECT_EQ(finish(makeContext("this.label", element)).text, "on element");
    EXPECT_FALSE(finish(makeContext("label")).hasText);
}

TEST_F(Evaluation, MillionTermExpressionEvaluatesWithoutMachineRecursion)
{
    const Outcome sum = run("a = 1; a" + repeated("+a", 999999));
    EXPECT_EQ(sum.code, JS_RESULT_OTHER);
    EXPECT_EQ(sum.text, "1000000");
    EXPECT_GT(sum.suspensions, 100);

    // One binary minus, then 999,999 unary ones: 0 - (-1).
    const Outcome negated = run("x = 0" + repeated("- ", 1000000) + "1");
    EXPECT_EQ(negated.code, JS_RESULT_OTHER);
    EXPECT_EQ(negated.text, "1");
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(Evaluation, MillionDeepMemberChainEvaluates)
{
    const Outcome chain = run("function a() {} a.a = a; a.v = 'end'; a" + repeated(".a", 1000000) + ".v");
    EXPECT_EQ(chain.code, JS_RESULT_OTHER);
    EXPECT_EQ(chain.text, "end");
}

TEST(EvaluationLifecycle, EngineWorksAgainAfterDestroyAndInit)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        zeljs::testing::FakeHost host;
        JS_Value* global = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
        ASSERT_NE(global, nullptr);
        int code = 0;
        JS_Script* script = host.load("n = 0; for (i = 0; i < 10000; i++) n += i; n > 1", &code);
        ASSERT_EQ(code, JS_RESULT_COMPLETE);
        JS_Context* context = JS_CreateEvalContext(global, script, nullptr, nullptr);
        ASSERT_NE(context, nullptr);
        int result = JS_RESULT_BUSY;
        const char* text = nullptr;
        while (result == JS_RESULT_BUSY)
            result = JS_Evaluate(context, &text);
        EXPECT_EQ(result, JS_RESULT_TRUE);
        EXPECT_STREQ(text, "true");
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
        JS_DeleteObject(global);
    }
}

} // namespace
} // namespace zeljs::interp::testing
