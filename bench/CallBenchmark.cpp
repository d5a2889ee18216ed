// The call benchmark: scripts of calls, recursion, new and the array functions, run through the C interface.
#include "BenchSupport.h"
#include "zeljs32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// One measured script: setup runs once in the window (it may build what the
// measured text works on), then every iteration runs text in a new context
// to its end. The final value's text must be expected.
struct Workload {
    const char* setup;
    const char* text;
    const char* expected;
    int64_t items; // the operations one run performs, for the items-per-second rate
};

const Workload kCallsWithTwoArguments = {
    "function add(a, b) { return a + b }",
    "s = 0; for (i = 0; i < 100000; i++) s = add(s, i); s",
    "4999950000",
    100000,
};

const Workload kRecursiveFib = {
    "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }",
    "fib(25)",
    "75025",
    242785, // calls of fib
};

const Workload kNewInALoop = {
    "function Point(x, y) { this.x = x; this.y = y }",
    "for (i = 0; i < 100000; i++) p = new Point(i, i + 1); p.y",
    "100000",
    100000,
};

const Workload kArrayFill = {
    "",
    "a = new Array(); for (i = 0; i < 10000; i++) a[i] = i; a.length",
    "10000",
    10000,
};

// The arrays the join, sort and reverse workloads share: 1000 short texts.
constexpr const char* kArraySetup = "b = new Array(); for (i = 0; i < 1000; i++) b[i] = 'item' + (1000 - i);";

const Workload kArrayJoin = {kArraySetup, "b.join(',').length", "7893", 1000};

// Each run sorts input in descending text order (the reverse of the previous
// run's sorted order), so every run does the same exchanges.
const Workload kArraySortReversed = {kArraySetup, "b.reverse(); b.sort(); b[0]", "item1000", 1000};

const Workload kArrayReverse = {kArraySetup, "b.reverse(); b.reverse(); 'done'", "done", 2000};

void runWorkload(benchmark::State& state, const Workload* workload)
{
    JS_Value* window = JS_CreateObject(0, 1, nullptr);
    if (zeljs::bench::measureRuns(state, window, workload->setup, workload->text, workload->expected))
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * workload->items);
    JS_DeleteObject(window);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    JS_Init(zeljs::bench::answerNullProperty, zeljs::bench::answerNoObject, nullptr, zeljs::bench::answerNothing,
            nullptr, zeljs::bench::printReport);
    const std::pair<const char*, const Workload*> workloads[] = {
        {"Calls/TwoArguments", &kCallsWithTwoArguments},
        {"Calls/RecursiveFib25", &kRecursiveFib},
        {"Calls/NewInALoop", &kNewInALoop},
        {"Array/Fill", &kArrayFill},
        {"Array/Join", &kArrayJoin},
        {"Array/SortReversedInput", &kArraySortReversed},
        {"Array/Reverse", &kArrayReverse},
    };
    for (const auto& [name, workload] : workloads)
        benchmark::RegisterBenchmark(name, runWorkload, workload)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    JS_Destroy();
    return 0;
}
