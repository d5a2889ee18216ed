// One script run on a fresh engine and page of a recording fake host, written down as a trace, so that
// a run through the evaluator's fast paths can be compared with one through the plain frame machine.
//
// The trace holds every callback in order, every JS_Evaluate answer with its
// text, the step budget left, and the whole frame stack (each frame's node,
// flags and operands) after every answer. Both the differential test and the
// run fuzzer compare two such traces.
#pragma once

#include <cstdint>
#include <string>

namespace zeljs::testing {

struct TraceSettings {
    // Pushes per JS_Evaluate; 0 keeps the engine's normal budget.
    int budget = 0;
    // Pushes a run may make before the trace stops following it (scripts may
    // never end); with the normal budget, taken as normalBudget a call.
    int pushLimit = 2000;
    int normalBudget = 8000;
    // The heap bound the run is given, so that scripts that grow without end
    // stop at it instead of at the machine's.
    uintptr_t memoryLimit = 0;
};

struct TracedRun {
    std::string trace;
    // The most the engine held at any allocation, and the allocations it was
    // refused: where the two paths hold different amounts of memory, a run
    // near the bound may fail an allocation the other one makes.
    uintptr_t peakUsage = 0;
    std::uint64_t refusedAllocations = 0;
};

// Runs text as a script (evaluated until it ends or the push limit, then once
// more) and then as the event handler of the page's button. The page clock
// starts at the same time for every run and advances by the same step at each
// reading, and Math.random is seeded from it, so two runs that do the same
// read the same times and draw the same numbers. The settings the run changes
// (clock, heap bound, fast paths, budget) are put back afterwards.
TracedRun traceRun(const std::string& text, const TraceSettings& settings, bool fastPaths);

// The first line where two traces differ, with its number and both lines.
std::string firstDifference(const std::string& fast, const std::string& plain);

} // namespace zeljs::testing
