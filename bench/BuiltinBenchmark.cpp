// The built-in cost benchmark: work done inside single native calls and string appends, through the C interface.
#include "BenchSupport.h"
#include "zeljs32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// One measured script: setup runs once in the window (it builds what the
// measured text works on), then every iteration runs text in a new context to
// its end. The final value's text must be expected.
struct Workload {
    const char* name;
    const char* setup;
    const char* text;
    const char* expected;
    int64_t bytes; // bytes one run works through, for the bytes-per-second rate (0: none)
    int iterations; // 0: as many as the library chooses
};

// Ten megabytes (10,485,760 bytes) of "abcdefghi," made by doubling.
constexpr const char* kTenMegabytes = "s = 'abcdefghi,'; for (i = 0; i < 20; i++) s += s; s.length";
constexpr int64_t kTenMegabyteBytes = 10485760;

// n texts in a scrambled order with many equal texts ("k" followed by i * 7919
// modulo n / 4), rebuilt by every run so that each sort starts from the same
// order. The result is the start and the end of the sorted list joined (names
// stay with their values, so only the list order shows the sort; join puts the
// separator after every text, the last one included).
#define SORT_WORKLOAD(n)                                                                                      \
    "a = new Array(); for (i = 0; i < " #n "; i++) a[i] = 'k' + (i * 7919) % (" #n " / 4); a.sort();" \
    "b = a.join(' '); b.substring(0, 3) + b.substring(b.length - 6, b.length)"

const Workload kWorkloads[] = {
    {"Append/PlusAssign200000", "", "s = ''; for (i = 0; i < 200000; i++) s += 'x'; s.length", "200000", 200000, 0},
    {"Append/DoubleTo8MB", "", "s = 'x'; for (i = 0; i < 23; i++) s += s; s.length", "8388608", 8388608, 0},
    {"Sort/Texts1000", "", SORT_WORKLOAD(1000), "k0 9 k99 ", 0, 0},
    {"Sort/Texts10000", "", SORT_WORKLOAD(10000), "k0  k999 ", 0, 0},
    {"Sort/Texts100000", "", SORT_WORKLOAD(100000), "k0 k9999 ", 0, 0},
    {"TenMegabytes/IndexOfAbsent", kTenMegabytes, "s.indexOf('@')", "-1", kTenMegabyteBytes, 0},
    {"TenMegabytes/LastIndexOfFirst", kTenMegabytes, "s.lastIndexOf('abcdefghi,abcdefghi,a')", "10485730",
     kTenMegabyteBytes, 0},
    {"TenMegabytes/SplitAbsent", kTenMegabytes, "s.split('@').length", "1", kTenMegabyteBytes, 0},
    {"TenMegabytes/SplitMillion", kTenMegabytes, "s.split(',').length", "1048577", kTenMegabyteBytes, 0},
    {"TenMegabytes/Escape", kTenMegabytes, "escape(s).length", "12582912", kTenMegabyteBytes, 0},
    {"TenMegabytes/ToUpperCase", kTenMegabytes, "s.toUpperCase().length", "10485760", kTenMegabyteBytes, 0},
};

void runWorkload(benchmark::State& state, const Workload* workload)
{
    JS_Value* window = JS_CreateObject(0, 1, nullptr);
    if (zeljs::bench::measureRuns(state, window, workload->setup, workload->text, workload->expected) &&
        workload->bytes)
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * workload->bytes);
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
    for (const Workload& workload : kWorkloads) {
        auto* registered = benchmark::RegisterBenchmark(workload.name, runWorkload, &workload);
        registered->Unit(benchmark::kMillisecond);
        if (workload.iterations)
            registered->Iterations(workload.iterations);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    JS_Destroy();
    return 0;
}
