// The load benchmark: JS_LoadScript throughput on generated scripts of 1 MB and
// 10 MB and on many short handler texts, with the heap the loaded scripts hold.
#include "zeljs32.h"
#include "zeljs32ext.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

// A small deterministic generator (a linear congruential one), so that every
// run and every machine loads the same text.
class Choices {
public:
    std::uint32_t next(std::uint32_t bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    std::uint32_t m_state = 12345;
};

// Appends one ordinary top-level statement of a 1990s page script: assignments,
// calls, if/else, for loops, function declarations, string literals, comments.
void appendStatement(std::string& text, Choices& choices, std::uint32_t serial)
{
    const std::string n = std::to_string(serial);
    switch (choices.next(9)) {
    case 0:
        text += "total" + n + " = total + count * " + std::to_string(choices.next(1000)) + " - 1.5;\n";
        break;
    case 1:
        text += "update(first, \"label " + n + "\", " + std::to_string(choices.next(100)) + ", true);\n";
        break;
    case 2:
        text += "if (count > " + std::to_string(choices.next(50)) + ") {\n    count = 0;\n    done = false;\n"
                "} else {\n    count++;\n}\n";
        break;
    case 3:
        text += "for (var i = 0; i < " + std::to_string(choices.next(20) + 1) + "; i++) {\n"
                "    sum += values[i] * 2;\n}\n";
        break;
    case 4:
        text += "function helper" + n + "(a, b) {\n    var c = a + b;\n"
                "    if (c < 0)\n        return -c;\n    return c * 2;\n}\n";
        break;
    case 5:
        text += "message = \"Welcome to the page, \" + name + \"! You are visitor number " + n + ".\";\n";
        break;
    case 6:
        text += "// Remember the visitor's choice in the status line (" + n + ").\n";
        break;
    case 7:
        text += "/* The table of links is written below; each row holds\n   one link and its caption. */\n";
        break;
    default:
        text += "document.write(\"<tr><td>\" + links[" + std::to_string(choices.next(10)) +
                "] + \"</td></tr>\");\n";
        break;
    }
}

std::string makeScript(std::size_t size)
{
    std::string text;
    text.reserve(size + 256);
    Choices choices;
    for (std::uint32_t serial = 0; text.size() < size; ++serial)
        appendStatement(text, choices, serial);
    return text;
}

// What the clock measures: JS_LoadScript alone (the throughput figure), or the
// whole life of the script including the release of its tree.
enum class Timed { LoadOnly, LoadAndDelete };

// One iteration creates a script, loads the whole text in one call and deletes
// the script, as a host does for an inline script that arrived complete. The
// heap the loaded script holds is reported per byte of source.
void loadScript(benchmark::State& state, const std::string* text, Timed timed)
{
    const char* const begin = text->data();
    const char* const end = begin + text->size();
    std::uintptr_t heldBytes = 0;
    for (auto _ : state) {
        const std::uintptr_t before = ZELJS_GetMemoryUsage();
        JS_Script* script = JS_CreateScript(0);
        if (!script) {
            state.SkipWithError("JS_CreateScript gave no script");
            break;
        }
        const char* cursor = begin;
        const int result = JS_LoadScript(script, &cursor, end, 0);
        if (timed == Timed::LoadOnly)
            state.PauseTiming();
        heldBytes = ZELJS_GetMemoryUsage() - before;
        JS_DeleteScript(script);
        if (timed == Timed::LoadOnly)
            state.ResumeTiming();
        if (result != JS_RESULT_COMPLETE) {
            state.SkipWithError("JS_LoadScript did not complete");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text->size()));
    state.counters["size_MB"] = static_cast<double>(text->size()) / kMegabyte;
    state.counters["heap_per_byte"] = static_cast<double>(heldBytes) / static_cast<double>(text->size());
}

// Short texts as a page's event handlers and small inline scripts carry them.
const char* const kHandlerTexts[] = {
    "tick()",
    "return checkOrder(this)",
    "return lightUp('menu', 'See what is brewing today')",
    "check(this.form, 12); return false",
    "window.status = 'Our catalogue'; return true",
    "if (this.value == '') { alert('Please fill in your name'); return false }",
};

// One iteration loads 10,000 short texts as event handlers and keeps them all,
// as a page keeps its handlers; the heap they hold (scripts, trees and handler
// objects) is reported per byte of text and per handler. Deleting them is not
// timed.
void loadHandlers(benchmark::State& state)
{
    constexpr int kHandlers = 10000;
    constexpr int kTextCount = sizeof kHandlerTexts / sizeof kHandlerTexts[0];
    std::vector<JS_Value*> handlers(kHandlers, nullptr);
    std::uintptr_t heldBytes = 0;
    std::int64_t bytes = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::uintptr_t before = ZELJS_GetMemoryUsage();
        for (int index = 0; index < kHandlers && !failed; ++index) {
            const char* text = kHandlerTexts[index % kTextCount];
            const int length = static_cast<int>(std::char_traits<char>::length(text));
            handlers[index] = JS_LoadEventHandler(1, text, length, nullptr);
            failed = handlers[index] == nullptr;
            bytes += length;
        }
        state.PauseTiming();
        heldBytes = ZELJS_GetMemoryUsage() - before;
        for (JS_Value*& handler : handlers) {
            if (handler)
                JS_DeleteObject(handler);
            handler = nullptr;
        }
        state.ResumeTiming();
        if (failed) {
            state.SkipWithError("a handler text did not load");
            break;
        }
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kHandlers);
    // The same counters as the script loads (the CSV output needs every row
    // to have them all); the heap per handler goes in the label.
    const double textBytes = state.iterations() ? static_cast<double>(bytes) / state.iterations() : 0.0;
    state.counters["size_MB"] = textBytes / kMegabyte;
    state.counters["heap_per_byte"] = textBytes > 0 ? static_cast<double>(heldBytes) / textBytes : 0.0;
    char label[64];
    std::snprintf(label, sizeof label, "heap per handler %.0f bytes", static_cast<double>(heldBytes) / kHandlers);
    state.SetLabel(label);
}

void JS_CALL reportError(JS_Handle, int code, const char* message)
{
    std::fprintf(stderr, "engine error %d: %.200s\n", code, message ? message : "");
}

JS_Word JS_CALL callHost(JS_Handle, JS_Handle, int, JS_Value*, JS_Word*, JS_Word*)
{
    return 0;
}

void* JS_CALL allocNode(JS_Word, uint32_t)
{
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    JS_Init(nullptr, nullptr, nullptr, callHost, allocNode, reportError);
    static const std::string oneMegabyte = makeScript(kMegabyte);
    static const std::string tenMegabytes = makeScript(10 * kMegabyte);
    benchmark::RegisterBenchmark("LoadScript/1MB", loadScript, &oneMegabyte, Timed::LoadOnly)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadScript/10MB", loadScript, &tenMegabytes, Timed::LoadOnly)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadAndDeleteScript/1MB", loadScript, &oneMegabyte, Timed::LoadAndDelete)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadAndDeleteScript/10MB", loadScript, &tenMegabytes, Timed::LoadAndDelete)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadHandlers/10000", loadHandlers)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    JS_Destroy();
    return 0;
}
