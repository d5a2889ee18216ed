// The benchmarks' shared host callbacks and run loop.
#include "BenchSupport.h"

#include <cstdio>

namespace zeljs::bench {

int JS_CALL answerNullProperty(JS_Handle, int, int, const char**, int*, int*) { return 3; }

JS_Value* JS_CALL answerNoObject(JS_Handle, int, int) { return nullptr; }

JS_Word JS_CALL answerNothing(JS_Handle, JS_Handle, int, JS_Value*, JS_Word*, JS_Word*) { return 0; }

void JS_CALL printReport(JS_Handle, int code, const char* message)
{
    std::fprintf(stderr, "engine error %d: %.200s\n", code, message ? message : "");
}

JS_Script* compileText(const char* text)
{
    JS_Script* script = JS_CreateScript(0);
    if (!script)
        return nullptr;
    const std::string source = text;
    const char* cursor = source.data();
    if (JS_LoadScript(script, &cursor, source.data() + source.size(), 0) != JS_RESULT_COMPLETE) {
        JS_DeleteScript(script);
        return nullptr;
    }
    return script;
}

int runToEnd(JS_Context* context, std::string& text)
{
    const char* result = nullptr;
    int code;
    do
        code = JS_Evaluate(context, &result);
    while (code == JS_RESULT_BUSY);
    text = result ? result : "";
    return code;
}

bool measureRuns(benchmark::State& state, JS_Value* window, const char* setup, const char* text,
                 const char* expected)
{
    JS_Script* prepared = setup ? compileText(setup) : nullptr;
    JS_Script* measured = compileText(text);
    if (!window || (setup && !prepared) || !measured) {
        state.SkipWithError("the workload did not compile");
        JS_DeleteScript(measured);
        JS_DeleteScript(prepared);
        return false;
    }
    std::string result;
    bool failed = false;
    if (prepared) {
        JS_Context* prepare = JS_CreateEvalContext(window, prepared, nullptr, nullptr);
        failed = (prepare ? runToEnd(prepare, result) : JS_RESULT_RUNTIME_ERROR) == JS_RESULT_RUNTIME_ERROR;
        JS_DeleteEvalContext(prepare);
    }
    for (auto _ : state) {
        if (failed)
            break;
        JS_Context* context = JS_CreateEvalContext(window, measured, nullptr, nullptr);
        const int code = context ? runToEnd(context, result) : JS_RESULT_RUNTIME_ERROR;
        JS_DeleteEvalContext(context);
        failed = code == JS_RESULT_RUNTIME_ERROR || result != expected;
    }
    if (failed)
        state.SkipWithError(("unexpected result: " + result).c_str());
    JS_DeleteScript(measured);
    JS_DeleteScript(prepared);
    return true;
}

} // namespace zeljs::bench
