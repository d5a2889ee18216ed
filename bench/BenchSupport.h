// What the benchmarks share: a host that answers nothing, compiling a text, and running a context to its end.
#pragma once

#include "zeljs32.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zeljs::bench {

// Callbacks of a host whose objects have no properties of their own: every
// property is null (callback 1), no object property exists (callback 2) and
// every method call gives no value (callback 4).
int JS_CALL answerNullProperty(JS_Handle, int, int, const char**, int*, int*);
JS_Value* JS_CALL answerNoObject(JS_Handle, int, int);
JS_Word JS_CALL answerNothing(JS_Handle, JS_Handle, int, JS_Value*, JS_Word*, JS_Word*);

// Callback 6: writes the report to stderr.
void JS_CALL printReport(JS_Handle, int code, const char* message);

// A script of text loaded in one piece, or null when it does not load.
JS_Script* compileText(const char* text);

// Runs a context to its end, continuing after every suspension; the final text is copied.
int runToEnd(JS_Context* context, std::string& text);

// Runs setup (none when null) once in window, then each iteration runs text in
// a new context to its end; the state is skipped with an error when a run
// fails or gives other than expected. Answers false, with the state skipped,
// when the window is null or either text does not compile.
bool measureRuns(benchmark::State& state, JS_Value* window, const char* setup, const char* text,
                 const char* expected);

} // namespace zeljs::bench
