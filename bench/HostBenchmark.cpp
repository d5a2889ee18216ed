// The host benchmark: scripts reading and writing host properties and walking a collection, against a fake host.
#include "BenchSupport.h"
#include "zeljs32.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

// NameIds the fake host answers.
enum : int {
    kName = 24, kTitle = 58, kForms = 63, kValue = 65, kImages = 89, kStatus = 101, kDocument = 145,
    kElements = 163,
};

constexpr JS_Handle kWindowHandle = 1;
constexpr JS_Handle kDocumentHandle = 2;
constexpr JS_Handle kFormHandle = 3;
constexpr JS_Handle kFirstField = 0x100; // 100 text fields from here
constexpr JS_Handle kFirstImage = 0x200; // 100 images from here
constexpr int kItems = 100;

JS_Value* g_document = nullptr;
char g_fieldValue[] = "filled";
char g_title[] = "Shop";
char g_imageName[16] = "";

// Callback 1 as a browser answers it, without any lookup structure: the
// document's title, each field's value, each image's name.
int JS_CALL getProperty(JS_Handle host, int nameId, int, const char** text, int*, int*)
{
    if (host == kDocumentHandle && nameId == kTitle) {
        *text = g_title;
        return 0;
    }
    if (host >= kFirstField && host < kFirstField + kItems && nameId == kValue) {
        *text = g_fieldValue;
        return 0;
    }
    if (host >= kFirstImage && host < kFirstImage + kItems && nameId == kName) {
        std::snprintf(g_imageName, sizeof g_imageName, "img%d", static_cast<int>(host - kFirstImage));
        *text = g_imageName;
        return 0;
    }
    return 3;
}

JS_Value* JS_CALL getObjectProperty(JS_Handle host, int nameId, int)
{
    return host == kWindowHandle && nameId == kDocument ? g_document : nullptr;
}

const char* JS_CALL putProperty(JS_Handle, int, int, const char* text, JS_Value*, int) { return text; }

// One measured script; items counts the host property accesses of one run
// (callbacks 1, 2 and 3 made by the script's reads and writes).
struct Workload {
    const char* text;
    const char* expected;
    int64_t items;
};

// Each round reads document (callback 2) and its title (callback 1).
const Workload kReads = {
    "n = 0; for (i = 0; i < 20000; i++) { if (document.title == 'Shop') n++ } n",
    "20000",
    40000,
};

// Each round writes the status bar (callback 3).
const Workload kWrites = {
    "for (i = 0; i < 20000; i++) status = 'Item ' + i; status = 'Done'",
    "Done",
    20001,
};

// A form of 100 text fields walked 100 times: each step reads the field's
// value (callback 1); reaching the collection reads document once per round.
const Workload kCollectionWalk = {
    "n = 0; for (k = 0; k < 100; k++) { e = document.forms[0].elements;"
    "  for (i = 0; i < e.length; i++) if (e[i].value != '') n++ } n",
    "10000",
    10100,
};

// Images found by the host's names: the named collection asks each image's
// name from the last to the one wanted.
const Workload kNamedImages = {
    "n = 0; for (k = 0; k < 100; k++) { if (document.images['img90'] != null) n++ } n",
    "100",
    100 * 11,
};

// The page every workload runs in: a window, its document with one form of
// 100 text fields and 100 images.
struct Page {
    JS_Value* window = nullptr;

    Page()
    {
        window = JS_CreateObject(0, kWindowHandle, nullptr);
        g_document = JS_CreateObject(1, kDocumentHandle, window);
        JS_Value* form = JS_AddObjectIdx(g_document, kForms, 10, 0, kFormHandle, nullptr);
        for (int i = 0; i < kItems; ++i) {
            JS_AddObjectIdx(form, kElements, 20, 0, kFirstField + i, nullptr);
            JS_AddObjectIdx(g_document, kImages, 27, 0, kFirstImage + i, nullptr);
        }
    }
    ~Page()
    {
        JS_DeleteObject(g_document);
        g_document = nullptr;
        JS_DeleteObject(window);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
};

void runWorkload(benchmark::State& state, const Workload* workload)
{
    Page page;
    if (!g_document) {
        state.SkipWithError("the workload did not compile");
        return;
    }
    if (zeljs::bench::measureRuns(state, page.window, nullptr, workload->text, workload->expected))
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * workload->items);
}

// The host's own reads, without a script: the access road alone.
void readByNameId(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
        benchmark::DoNotOptimize(JS_GetObjectStringValue(g_document, kTitle, 0));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void readByName(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
        benchmark::DoNotOptimize(JS_GetObjectByName(g_document, "title"));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// A name the window serves itself, far down its table (no callback, nothing
// made): the predefined-name lookup and the description alone.
void readWindowConstructor(benchmark::State& state)
{
    Page page;
    for (auto _ : state)
        benchmark::DoNotOptimize(JS_GetObjectByName(page.window, "Image"));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    JS_Init(getProperty, getObjectProperty, putProperty, zeljs::bench::answerNothing, nullptr, zeljs::bench::printReport);
    const std::pair<const char*, const Workload*> workloads[] = {
        {"Host/PropertyReads", &kReads},
        {"Host/PropertyWrites", &kWrites},
        {"Host/CollectionWalk", &kCollectionWalk},
        {"Host/NamedImages", &kNamedImages},
    };
    for (const auto& [name, workload] : workloads)
        benchmark::RegisterBenchmark(name, runWorkload, workload)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Host/ExportReadByNameId", readByNameId);
    benchmark::RegisterBenchmark("Host/ExportReadByName", readByName);
    benchmark::RegisterBenchmark("Host/ExportReadWindowConstructor", readWindowConstructor);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    JS_Destroy();
    return 0;
}
