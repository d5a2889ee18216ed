// The host's heap bound: scripts that grow without end fail quietly at the bound, and tear-down gives every byte back.
#include "support/FakeHost.h"
#include "zeljs32ext.h"

#include <gtest/gtest.h>

#include <string>

namespace zeljs::testing {
namespace {

constexpr JS_Handle kWindowHandle = 7;
constexpr uintptr_t kMegabyte = 1024 * 1024;

// Every test leaves the process without a bound, as it found it.
class MemoryLimit : public ::testing::Test {
protected:
    void TearDown() override { ZELJS_SetMemoryLimit(0); }
};

// A script of about 11 MB: a million statements, the tree of which needs far more.
std::string hugeScript()
{
    std::string text = "x = x + 1; ";
    while (text.size() < 10000000)
        text += text;
    return text;
}

// Loads and runs source in window to its end; the last JS_Evaluate's answer.
int runToTheEnd(FakeHost& host, JS_Value* window, const char* source)
{
    int code = 0;
    JS_Script* script = host.load(source, &code);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    JS_DeleteScript(script);
    const char* text = nullptr;
    do
        code = JS_Evaluate(context, &text);
    while (code == JS_RESULT_BUSY);
    JS_DeleteEvalContext(context);
    return code;
}

struct LimitRow {
    const char* name;
    std::string source;
    int loadCode;
    int runCode;  // of the run's last JS_Evaluate; unused when the load fails
    int reports;  // how many reports the load and the run made in all
};

TEST_F(MemoryLimit, GrowthStopsAtTheBoundAndTearDownGivesEverythingBack)
{
    const LimitRow rows[] = {
        {"endless recursion", "function f() { f(); } f();", JS_RESULT_COMPLETE, JS_RESULT_RUNTIME_ERROR, 1},
        {"string doubling", "s = 'x'; for (;;) s = s + s;", JS_RESULT_COMPLETE, JS_RESULT_RUNTIME_ERROR, 1},
        {"splitting a big text into bytes",
         "s = 'x'; for (i = 0; i < 20; i++) s = s + s; a = s.split(''); a.length", JS_RESULT_COMPLETE,
         JS_RESULT_RUNTIME_ERROR, 1},
        {"a huge script", hugeScript(), JS_RESULT_SYNTAX_ERROR, 0, 0},
    };
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.name);
        ZELJS_SetMemoryLimit(16 * kMegabyte);
        {
            FakeHost host;
            JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
            ASSERT_NE(window, nullptr);
            int code = 0;
            JS_Script* script = host.load(row.source, &code);
            EXPECT_EQ(code, row.loadCode);
            if (code == JS_RESULT_COMPLETE) {
                JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
                ASSERT_NE(context, nullptr);
                const char* text = nullptr;
                do
                    code = JS_Evaluate(context, &text);
                while (code == JS_RESULT_BUSY);
                EXPECT_EQ(code, row.runCode);
                EXPECT_LE(ZELJS_GetMemoryUsage(), 16 * kMegabyte + 4096);
                JS_DeleteEvalContext(context);
            }
            EXPECT_EQ(static_cast<int>(host.reports.size()), row.reports);
            for (const ErrorReport& report : host.reports)
                EXPECT_EQ(report.handle, kWindowHandle);
            JS_DeleteScript(script);
            JS_DeleteObject(window);
        }
        EXPECT_EQ(ZELJS_GetMemoryUsage(), 0u);
    }
}

TEST_F(MemoryLimit, UsageFollowsWhatScriptsHoldAndTheEngineWorksAgainAfterTheBoundIsRaised)
{
    FakeHost host;
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
    const uintptr_t atStart = ZELJS_GetMemoryUsage();
    EXPECT_GT(atStart, 0u);
    auto run = [&](const char* source) { return runToTheEnd(host, window, source); };
    // A megabyte held by a global variable is counted until it is dropped.
    EXPECT_EQ(run("s = 'x'; for (i = 0; i < 20; i++) s = s + s; 0"), JS_RESULT_OTHER);
    EXPECT_GE(ZELJS_GetMemoryUsage(), atStart + kMegabyte);
    // A bound that leaves too little room for a second megabyte frees
    // nothing, and the growth fails; so does every allocation under a bound
    // below what is in use.
    const uintptr_t holding = ZELJS_GetMemoryUsage();
    ZELJS_SetMemoryLimit(holding / 2);
    EXPECT_EQ(ZELJS_GetMemoryUsage(), holding);
    EXPECT_EQ(JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr), nullptr);
    ZELJS_SetMemoryLimit(holding + 64 * 1024);
    EXPECT_EQ(run("t = s + s; 0"), JS_RESULT_RUNTIME_ERROR);
    EXPECT_EQ(host.reports.size(), 1u);
    ZELJS_SetMemoryLimit(0);
    EXPECT_EQ(run("s = 0; t = 'ok'"), JS_RESULT_OTHER);
    EXPECT_LT(ZELJS_GetMemoryUsage(), atStart + kMegabyte);
    JS_DeleteObject(window);
}

// Small freed blocks may stay reserved for reuse, and count as in use while
// they do, but only up to a few hundred kilobytes: usage falls when a script
// drops what it made, and a bound below what the kept blocks add up to gives
// them back rather than refusing the next allocation.
TEST_F(MemoryLimit, FreedBlocksKeptForReuseNeitherHoldUsageUpNorCrowdTheBound)
{
    FakeHost host;
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
    const uintptr_t atStart = ZELJS_GetMemoryUsage();
    auto run = [&](const char* source) { return runToTheEnd(host, window, source); };
    EXPECT_EQ(run("a = new Array(); for (i = 0; i < 20000; i++) a[i] = 'v' + i; 0"), JS_RESULT_OTHER);
    EXPECT_GE(ZELJS_GetMemoryUsage(), atStart + 2 * kMegabyte);
    EXPECT_EQ(run("a = 0; 0"), JS_RESULT_OTHER);
    EXPECT_LT(ZELJS_GetMemoryUsage(), atStart + kMegabyte);
    // Room for a 64 KB text built by doubling, not for the kept blocks as well.
    ZELJS_SetMemoryLimit(atStart + 200 * 1024);
    EXPECT_EQ(run("s = 'x'; for (i = 0; i < 16; i++) s = s + s; s.length"), JS_RESULT_OTHER);
    EXPECT_LE(ZELJS_GetMemoryUsage(), atStart + 200 * 1024);
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteObject(window);
}

} // namespace
} // namespace zeljs::testing
