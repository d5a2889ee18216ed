// Runs scripts once through the evaluator's fast paths and once through the plain frame machine, and compares what each left behind.
//
//   zeljs_trace_comparison [--shard K/N] FILE|DIRECTORY ...
//
// A file is one script, except that a page (.html, .htm) gives each of its
// script elements, and a file of collected scripts (.scripts, as a test
// program writes them with ZELJS_COLLECT_SCRIPTS) gives each of its records. A
// directory gives its regular files. Every script runs on a small page of a
// recording fake host, as a script and then as an event handler, with step
// budgets of a few pushes and with the normal budget. The trace of a run holds
// every callback in order, every JS_Evaluate answer with its text, the step
// budget left, and the whole frame stack (each frame's node, flags and
// operands) after every answer. The two traces of each script and budget must
// be identical (runs that come near the heap bound each run is given are not
// compared, as the two paths hold different amounts of memory). Exits 1 when
// any differ, printing the first difference.
// --shard K/N takes only every N-th script, starting with the K-th (1-based),
// so that a large corpus can be compared by several processes. With
// ZELJS_TRACE_DIRECTORY set, the two traces of the last difference are
// written there (fast.trace, plain.trace).
#include "differential/TraceRun.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using zeljs::testing::firstDifference;
using zeljs::testing::TracedRun;
using zeljs::testing::traceRun;
using zeljs::testing::TraceSettings;

struct Script {
    std::string name;
    std::string text;
};

// The budgets each script runs with: a few pushes, so that runs are suspended
// all the time and every fast path meets the end of the budget, and the
// normal budget.
constexpr int kBudgets[] = {2, 7, 0};
// Pushes a run may make before the comparison stops following it (the
// corpora hold scripts that never end).
constexpr int kPushLimit = 2000;
constexpr int kNormalBudget = 8000;
// The heap bound of every run. A run that comes near it is not compared: the
// fast paths hold fewer frames, so the two paths may meet the bound at
// different allocations.
constexpr uintptr_t kMemoryLimit = 384u << 20;
constexpr uintptr_t kComparableUsage = kMemoryLimit / 2;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The bodies of a page's script elements, in order.
void addPageScripts(const std::string& name, const std::string& page, std::vector<Script>& scripts)
{
    const std::string lower = lowered(page);
    std::size_t at = 0;
    int count = 0;
    for (;;) {
        const std::size_t open = lower.find("<script", at);
        if (open == std::string::npos)
            return;
        const std::size_t bodyStart = lower.find('>', open);
        if (bodyStart == std::string::npos)
            return;
        const std::size_t close = lower.find("</script", bodyStart);
        if (close == std::string::npos)
            return;
        scripts.push_back({name + "#" + std::to_string(++count), page.substr(bodyStart + 1, close - bodyStart - 1)});
        at = close;
    }
}

// The records of a file of collected scripts: "#script LENGTH", the text, a newline.
void addCollectedScripts(const std::string& name, const std::string& file, std::vector<Script>& scripts)
{
    std::size_t at = 0;
    int count = 0;
    while (at < file.size()) {
        static const std::string kMarker = "#script ";
        const std::size_t lineEnd = file.find('\n', at);
        char* digitsEnd = nullptr;
        const unsigned long long length =
            file.compare(at, kMarker.size(), kMarker) == 0 ? std::strtoull(file.c_str() + at + kMarker.size(), &digitsEnd, 10) : 0;
        const std::size_t used = lineEnd == std::string::npos ? 0 : lineEnd + 1 - at;
        if (!digitsEnd || digitsEnd != file.c_str() + lineEnd || at + used + length > file.size()) {
            std::fprintf(stderr, "%s: malformed record at byte %zu\n", name.c_str(), at);
            std::exit(2);
        }
        scripts.push_back({name + "#" + std::to_string(++count), file.substr(at + used, length)});
        at += used + length + 1;
    }
}

void addFile(const std::filesystem::path& path, std::vector<Script>& scripts)
{
    const std::string extension = lowered(path.extension().string());
    const std::string text = readFile(path);
    if (extension == ".html" || extension == ".htm")
        addPageScripts(path.string(), text, scripts);
    else if (extension == ".scripts")
        addCollectedScripts(path.string(), text, scripts);
    else
        scripts.push_back({path.string(), text});
}

// Whether the two paths agree on text with budget.
bool pathsAgree(const Script& script, int budget)
{
    TraceSettings settings;
    settings.budget = budget;
    settings.pushLimit = kPushLimit;
    settings.normalBudget = kNormalBudget;
    settings.memoryLimit = kMemoryLimit;
    const TracedRun fast = traceRun(script.text, settings, true);
    const TracedRun plain = traceRun(script.text, settings, false);
    if (fast.trace == plain.trace)
        return true;
    if (fast.peakUsage > kComparableUsage || plain.peakUsage > kComparableUsage) {
        std::printf("not compared: %s with budget %d comes near the heap bound\n", script.name.c_str(),
                    budget > 0 ? budget : kNormalBudget);
        return true;
    }
    std::printf("DIFFERENT: %s with budget %d: %s\n", script.name.c_str(), budget > 0 ? budget : kNormalBudget,
                firstDifference(fast.trace, plain.trace).c_str());
    // For a closer look: both whole traces, when asked for.
    if (const char* directory = std::getenv("ZELJS_TRACE_DIRECTORY")) {
        std::ofstream(std::string(directory) + "/fast.trace", std::ios::binary) << fast.trace;
        std::ofstream(std::string(directory) + "/plain.trace", std::ios::binary) << plain.trace;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Script> scripts;
    int shard = 1;
    int shards = 1;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--shard") == 0) {
        if (std::sscanf(argv[2], "%d/%d", &shard, &shards) != 2 || shards < 1 || shard < 1 || shard > shards) {
            std::fprintf(stderr, "%s: --shard takes K/N with 1 <= K <= N\n", argv[0]);
            return 2;
        }
        first = 3;
    }
    for (int at = first; at < argc; ++at) {
        const std::filesystem::path path(argv[at]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                addFile(file, scripts);
        } else if (std::filesystem::is_regular_file(path, error)) {
            addFile(path, scripts);
        } else {
            std::fprintf(stderr, "%s: no such file or directory\n", argv[at]);
            return 2;
        }
    }
    if (scripts.empty()) {
        std::fprintf(stderr, "usage: %s FILE|DIRECTORY ...: no scripts given\n", argv[0]);
        return 2;
    }
    int different = 0;
    std::size_t compared = 0;
    for (std::size_t at = static_cast<std::size_t>(shard - 1); at < scripts.size(); at += shards) {
        const Script& script = scripts[at];
        ++compared;
        const auto start = std::chrono::steady_clock::now();
        for (int budget : kBudgets) {
            if (!pathsAgree(script, budget))
                ++different;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() > 1.0)
            std::printf("slow: %s took %.1f s\n", script.name.c_str(), took.count());
    }
    std::printf("%zu scripts, %zu budgets each: %d different\n", compared, std::size(kBudgets), different);
    return different == 0 ? 0 : 1;
}
