// Fuzzing harness: a script loaded and run on a page of a recording fake host.
//
// The input is the script's text. It runs for a few JS_Evaluate calls against
// a window with a document, a form, images and a navigator, then as an event
// handler of the page's button; every answer must be a documented code and
// each 1001 must come with exactly one report. Everything is given back and
// the engine destroyed after each input. Then the script runs twice more, with
// a budget of a few pushes, once through the evaluator's fast paths and once
// through the plain frame machine: the two traces (every callback in order,
// every answer and its text, the budget left and the frame stack after each
// answer) must be identical.
#include "FuzzChecks.h"
#include "differential/TraceRun.h"
#include "support/FakePage.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

using zeljs::fuzzing::evaluateOnce;
using zeljs::fuzzing::require;
using zeljs::fuzzing::requireReports;
using zeljs::testing::FakeHost;
using zeljs::testing::FakePage;
using zeljs::testing::TracedRun;
using zeljs::testing::TraceSettings;

constexpr int kScriptEvaluations = 4;
constexpr int kHandlerEvaluations = 2;

// The compared runs: the small budgets of the differential test (the input's
// length picks one, so that an input always runs with the same, and the test
// repeats what the fuzzer found), followed for this many pushes.
constexpr int kComparedBudgets[] = {2, 7};
constexpr int kComparedPushes = 500;

// Evaluates up to `limit` times, while the run is suspended.
void runFor(FakeHost& host, JS_Context* context, int limit)
{
    for (int call = 0; call < limit; ++call) {
        if (evaluateOnce(host, context, FakePage::kWindowHandle) != JS_RESULT_BUSY)
            return;
    }
}

// The script of the input run on a page, its answers checked. Whether it
// loaded as a script or as a handler (and so was evaluated).
bool checkAnswers(const std::string& text)
{
    FakeHost host;
    bool evaluated = false;
    {
        FakePage page(host);
        require(page.window() != nullptr, "the page's window", 0);

        JS_Script* script = JS_CreateScript(0);
        const char* cursor = text.data();
        const std::size_t before = host.reports.size();
        const int code = JS_LoadScript(script, &cursor, text.data() + text.size(), 0);
        require(code == JS_RESULT_COMPLETE || code == JS_RESULT_SYNTAX_ERROR, "a result of JS_LoadScript", code);
        requireReports(host, before, JS_RESULT_SYNTAX_ERROR, code == JS_RESULT_SYNTAX_ERROR ? 1 : 0, 0);
        if (code == JS_RESULT_COMPLETE) {
            evaluated = true;
            JS_Context* context = JS_CreateEvalContext(page.window(), script, nullptr, nullptr);
            require(context != nullptr, "a context", 0);
            runFor(host, context, kScriptEvaluations);
            // A run that ended or failed may be run again.
            runFor(host, context, 1);
            JS_DeleteEvalContext(context);
        }
        JS_DeleteScript(script);

        const std::size_t beforeHandler = host.reports.size();
        JS_Value* handler = JS_LoadEventHandler(1, text.data(), static_cast<int>(text.size()), page.window());
        requireReports(host, beforeHandler, JS_RESULT_SYNTAX_ERROR, handler ? 0 : 1, 0);
        if (handler) {
            evaluated = true;
            JS_Context* context = JS_CreateEvalContext(page.window(), nullptr, handler, page.button());
            require(context != nullptr, "a handler's context", 0);
            runFor(host, context, kHandlerEvaluations);
            JS_DeleteEvalContext(context);
            JS_DeleteObject(handler);
        }
    }
    return evaluated;
}

// The fast paths and the plain frame machine must leave the same trace. When
// either run was refused an allocation, the two are not compared: the fast
// paths hold fewer frames, so under the heap bound the two may fail different
// allocations.
void compareEvaluators(const std::string& text)
{
    TraceSettings settings;
    settings.budget = kComparedBudgets[text.size() % std::size(kComparedBudgets)];
    settings.pushLimit = kComparedPushes;
    settings.memoryLimit = zeljs::fuzzing::kHeapLimit;
    const TracedRun fast = zeljs::testing::traceRun(text, settings, true);
    const TracedRun plain = zeljs::testing::traceRun(text, settings, false);
    if (fast.refusedAllocations != 0 || plain.refusedAllocations != 0 || fast.trace == plain.trace)
        return;
    std::fprintf(stderr, "fast paths and frame machine differ with budget %d at %s\n", settings.budget,
                 zeljs::testing::firstDifference(fast.trace, plain.trace).c_str());
    zeljs::fuzzing::finding("a trace of the fast paths unlike the frame machine's", settings.budget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zeljs::fuzzing::limitHeap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Text that loads neither way (most mutations) never reaches the evaluator.
    if (checkAnswers(text))
        compareEvaluators(text);
    return 0;
}
