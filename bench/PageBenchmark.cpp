// The page benchmark: loading and running a page of 1,000 form elements, each
// with an onclick handler, and 100 scripts that read the form and write.
#include "PageHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string generatedPage()
{
    std::string page = "<html><head><title>Order form</title></head><body>\n<form name=order>\n";
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            page += "<input type=text name=t" + n + " value=\"" + n + "\" onclick=\"this.value = 'clicked " + n + "'\">\n";
            break;
        case 1:
            page += "<input type=checkbox name=c" + n + " onclick=\"total += " + n + "\">\n";
            break;
        case 2:
            page += "<input type=button name=b" + n + " value=\"B" + n + "\" onclick=\"alert(this.value)\">\n";
            break;
        default:
            page += "<select name=s" + n + " onclick=\"this.selectedIndex = 1\"><option>a<option>b</select>\n";
            break;
        }
    }
    page += "</form>\n<script>var total = 0</script>\n";
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i * 10);
        page += "<script>total += document.order.elements[" + n + "].name.length; "
                "document.write('<p>' + document.order.elements[" + n + "].name + ' ' + total + '</p>')</script>\n";
    }
    return page + "</body></html>\n";
}

void BM_LoadAndRunFormPage(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zeljs-page-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "form.html").string();
    std::ofstream(path) << generatedPage();
    zeljs::tool::PageOptions options;
    options.pagePath = path;
    for (auto _ : state) {
        std::ostringstream out, diagnostics;
        const int status = zeljs::tool::runPage(options, out, diagnostics);
        if (status != 0)
            state.SkipWithError(diagnostics.str().c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadAndRunFormPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
