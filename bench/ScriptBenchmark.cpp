// The script benchmark: every script of bench/scripts run to its end through the C interface, one benchmark per file.
#include "BenchSupport.h"
#include "util/Memory.h"
#include "zeljs32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZELJS_BENCH_SCRIPTS
#error "ZELJS_BENCH_SCRIPTS must name the directory of the benchmark scripts"
#endif

namespace {

// JS_Evaluate pushes at most this many frames before it answers 1234, so every
// suspension stands for this many frames pushed.
constexpr int64_t kFramesPerSuspension = 8000;

struct ScriptFile {
    std::string name;   // the file name without ".js"
    std::string source; // the whole text
    int64_t items = 1;  // the operations one run performs, from its "// items: N" line
};

// A script declares how many operations one run performs with a comment line
// "// items: N" among its first lines; without one, a run counts as one item.
int64_t declaredItems(const std::string& source)
{
    static const char kMarker[] = "// items:";
    const std::size_t at = source.find(kMarker);
    if (at == std::string::npos || at > 512)
        return 1;
    const long long items = std::strtoll(source.c_str() + at + sizeof kMarker - 1, nullptr, 10);
    return items > 0 ? static_cast<int64_t>(items) : 1;
}

bool readFile(const std::filesystem::path& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

// The .js files of the directory, in name order, so the output's order is stable.
std::vector<ScriptFile> findScripts(const std::filesystem::path& directory)
{
    std::vector<ScriptFile> scripts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".js")
            continue;
        ScriptFile script;
        script.name = entry.path().stem().string();
        if (!readFile(entry.path(), script.source))
            continue;
        script.items = declaredItems(script.source);
        scripts.push_back(std::move(script));
    }
    std::sort(scripts.begin(), scripts.end(),
              [](const ScriptFile& a, const ScriptFile& b) { return a.name < b.name; });
    return scripts;
}

// Errors the engine reported since the last run began.
int g_errorReports = 0;

void JS_CALL reportError(JS_Handle, int code, const char* message)
{
    ++g_errorReports;
    std::fprintf(stderr, "engine error %d: %.300s\n", code, message ? message : "");
}

struct RunOutcome {
    bool succeeded = false;
    int64_t suspensions = 0;
    std::string text;
};

// One run as a host does it: a new window, the script loaded in one piece, a
// context over both, JS_Evaluate called again after every suspension; then
// everything is deleted again.
RunOutcome runScript(const std::string& source)
{
    RunOutcome outcome;
    g_errorReports = 0;
    JS_Value* window = JS_CreateObject(0, 1, nullptr);
    JS_Script* script = JS_CreateScript(0);
    JS_Context* context = nullptr;
    if (window && script) {
        const char* cursor = source.data();
        if (JS_LoadScript(script, &cursor, source.data() + source.size(), 0) == JS_RESULT_COMPLETE)
            context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    }
    if (context) {
        const char* text = nullptr;
        int code;
        while ((code = JS_Evaluate(context, &text)) == JS_RESULT_BUSY)
            ++outcome.suspensions;
        outcome.text = text ? text : "";
        outcome.succeeded = code != JS_RESULT_RUNTIME_ERROR && code != JS_RESULT_NO_OBJECT && g_errorReports == 0;
    }
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_DeleteObject(window);
    return outcome;
}

void runScriptBenchmark(benchmark::State& state, const ScriptFile* script)
{
    int64_t suspensions = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        zeljs::util::resetAllocationCount();
        const RunOutcome outcome = runScript(script->source);
        allocations += zeljs::util::allocationStats().allocations;
        if (!outcome.succeeded) {
            state.SkipWithError("the script did not run to its end");
            return;
        }
        suspensions += outcome.suspensions;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * script->items);
    state.counters["suspensions"] = benchmark::Counter(static_cast<double>(suspensions) / iterations);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(suspensions * kFramesPerSuspension),
                                                    benchmark::Counter::kIsRate);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations) / iterations);
}

void printUsage()
{
    std::fprintf(stderr, "usage: zeljs_script_bench [google benchmark options]\n"
                         "       zeljs_script_bench --run FILE [--print]\n"
                         "  --run runs one script to its end once, as the benchmark does; --print\n"
                         "  writes its final value. Exit status: 0 ran, 1 failed, 2 usage or read error.\n");
}

// The --run mode: one run of one file, for timing from outside (hyperfine).
int runOneFile(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--print") != 0)) {
        printUsage();
        return 2;
    }
    std::string source;
    if (!readFile(argv[2], source)) {
        std::fprintf(stderr, "zeljs_script_bench: cannot read %s\n", argv[2]);
        return 2;
    }
    const RunOutcome outcome = runScript(source);
    if (argc == 4)
        std::printf("%s\n", outcome.text.c_str());
    return outcome.succeeded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The host answers every property of its objects with null and every
    // method call with no value: the scripts use the language alone.
    JS_Init(zeljs::bench::answerNullProperty, zeljs::bench::answerNoObject, nullptr, zeljs::bench::answerNothing,
            nullptr, reportError);
    if (argc >= 2 && std::strcmp(argv[1], "--run") == 0) {
        const int status = runOneFile(argc, argv);
        JS_Destroy();
        return status;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        printUsage();
        return 2;
    }
    const std::vector<ScriptFile> scripts = findScripts(ZELJS_BENCH_SCRIPTS);
    if (scripts.empty())
        std::fprintf(stderr, "zeljs_script_bench: no scripts in %s\n", ZELJS_BENCH_SCRIPTS);
    for (const ScriptFile& script : scripts)
        benchmark::RegisterBenchmark(("Script/" + script.name).c_str(), runScriptBenchmark, &script)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    JS_Destroy();
    return 0;
}
