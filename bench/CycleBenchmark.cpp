// The cycle benchmark: collecting a page of objects in cycles, and what a run without cycles pays for the collector.
//
// It flips the collector's internal switch, so it links the internal library.
#include "BenchSupport.h"
#include "api/Engine.h"
#include "zeljs32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One engine for the whole program.
class Engine {
public:
    Engine() { JS_Init(nullptr, nullptr, nullptr, zeljs::bench::answerNothing, nullptr, nullptr); }
    ~Engine() { JS_Destroy(); }
};

void collectorOn(bool on) { zeljs::engine().cycleCollectorEnabled = on; }

// A page of 10,000 objects in a chain from the window, each holding itself
// and the window, plus the function declared on the window: every one is in a
// cycle. (A chain rather than an array: filling an array of 10,000 by index
// searches its list at every store, which would make the set-up dominate.)
constexpr int64_t kPageObjects = 10000;
const char* const kCyclePage = "function item(n, next) {"
                               " this.n = n; this.next = next; this.self = this; this.page = window }"
                               " p = 0; for (i = 0; i < 10000; i++) p = new item(i, p); p.n";

// A run that builds no cycle: objects made and dropped in a loop, and numbers.
const char* const kAcyclicRun = "s = 0; for (i = 0; i < 20000; i++) { p = new Object(); p.x = i; s = s + p.x } s";

// Runs source to its end over window; the context and script stay for the caller.
JS_Context* run(JS_Value* window, const char* source, JS_Script** script, benchmark::State& state)
{
    *script = JS_CreateScript(0);
    const char* cursor = source;
    if (JS_LoadScript(*script, &cursor, source + std::strlen(source), 0) != JS_RESULT_COMPLETE) {
        state.SkipWithError("the script did not load");
        return nullptr;
    }
    JS_Context* context = JS_CreateEvalContext(window, *script, nullptr, window);
    const char* text = nullptr;
    int code = JS_Evaluate(context, &text);
    while (code == JS_RESULT_BUSY)
        code = JS_Evaluate(context, &text);
    if (code == JS_RESULT_RUNTIME_ERROR)
        state.SkipWithError("the script failed");
    return context;
}

// The host gives its window back after the page's context and script are
// gone: the collection that frees the whole page is what is timed.
void BM_CollectPageOfCycles(benchmark::State& state)
{
    Engine engine;
    int64_t freed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        JS_Value* window = JS_CreateObject(0, 1, nullptr);
        JS_Script* script = nullptr;
        JS_Context* context = run(window, kCyclePage, &script, state);
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
        const int32_t live = zeljs::engine().liveReferenceHolders;
        state.ResumeTiming();
        JS_DeleteObject(window);
        state.PauseTiming();
        freed = live - zeljs::engine().liveReferenceHolders;
        state.ResumeTiming();
    }
    state.counters["freed"] = static_cast<double>(freed);
    if (freed < kPageObjects)
        state.SkipWithError("the page was not freed");
}

// The same page still held by the host: the collection after its context is
// deleted proves all 10,000 objects live and frees nothing.
void BM_ScanLivePageOfCycles(benchmark::State& state)
{
    Engine engine;
    JS_Value* window = JS_CreateObject(0, 1, nullptr);
    JS_Script* pageScript = nullptr;
    JS_Context* pageContext = run(window, kCyclePage, &pageScript, state);
    JS_DeleteEvalContext(pageContext);
    JS_DeleteScript(pageScript);
    JS_Script* script = nullptr;
    // Touches the whole page so that its members become candidates again.
    const char* touch = "o = p; while (o) o = o.next; 1";
    for (auto _ : state) {
        state.PauseTiming();
        JS_Context* context = run(window, touch, &script, state);
        const int32_t candidates = zeljs::engine().cycleCandidateCount;
        state.ResumeTiming();
        JS_DeleteEvalContext(context);
        state.PauseTiming();
        JS_DeleteScript(script);
        state.counters["candidates"] = candidates;
        state.ResumeTiming();
    }
    JS_DeleteObject(window);
}

// A run without cycles, created, run and deleted as a host does for each
// handler, with the collector switched on (1) or off (0).
void BM_RunWithoutCycles(benchmark::State& state)
{
    Engine engine;
    collectorOn(state.range(0) != 0);
    JS_Value* window = JS_CreateObject(0, 1, nullptr);
    for (auto _ : state) {
        JS_Script* script = nullptr;
        JS_Context* context = run(window, kAcyclicRun, &script, state);
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
    JS_DeleteObject(window);
    collectorOn(true);
    state.SetItemsProcessed(state.iterations() * 20000);
}

BENCHMARK(BM_CollectPageOfCycles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanLivePageOfCycles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunWithoutCycles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
