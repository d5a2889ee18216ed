// One script run on a fresh engine and page, written down as a trace (see TraceRun.h).
#include "differential/TraceRun.h"

#include "api/Engine.h"
#include "frontend/SyntaxNode.h"
#include "interp/EvalFrame.h"
#include "interp/ExecutionContext.h"
#include "objects/FunctionObject.h"
#include "support/FakeHost.h"
#include "support/FakePage.h"
#include "util/Memory.h"
#include "values/ScriptValue.h"
#include "values/StringValue.h"
#include "zeljs32.h"
#include "zeljs32ext.h"

#include <sstream>

namespace zeljs::testing {

namespace {

uintptr_t g_peakUsage = 0;

void notePeakUsage()
{
    const uintptr_t usage = ZELJS_GetMemoryUsage();
    if (usage > g_peakUsage)
        g_peakUsage = usage;
}

// The page clock of every run: 2000-01-01 00:00:00 UTC at the run's first
// reading and a second later at each reading after it, so that a script
// waiting for time to pass sees it pass, and a reading made twice shows.
constexpr double kClockStart = 946684800000.0;
constexpr double kClockStep = 1000.0;
double g_clockTime = kClockStart;

double JS_CALL steppingClock()
{
    const double now = g_clockTime;
    g_clockTime += kClockStep;
    return now;
}

// A node as the trace shows it: its kind, its text and its position among its
// siblings. (A frame's node is nearly always a child of the node of the frame
// below, so the stack pins each one down without a walk to the root, which
// would cost too much on the deep trees of the nesting tests.)
std::string nodePlace(const frontend::SyntaxNode* node)
{
    if (!node)
        return "none";
    int position = 0;
    for (const frontend::SyntaxNode* sibling = node->previousSiblingNode(); sibling;
         sibling = sibling->previousSiblingNode())
        ++position;
    std::string place = std::to_string(node->kind()) + "@" + std::to_string(position);
    if (node->text())
        place += std::string("'") + node->text() + "'";
    return place;
}

// A value as the trace shows it: its type, and the text of a primitive.
std::string describe(values::ScriptValue* value)
{
    if (!value)
        return "-";
    if (value->isNumber() || value->isString() || value->isBoolean()) {
        const char* text = value->toText();
        return std::string(value->typeName()->toText()) + ":" + (text ? text : "(null)");
    }
    if (value->isNull())
        return "null";
    if (value->isUndefined())
        return "undefined";
    return value->typeName()->toText();
}

// A frame's callee as the trace shows it: its text ("function f() {...}",
// its native id for a native), so that a frame given another function's
// callee shows.
std::string describeCallee(objects::FunctionObject* callee)
{
    if (!callee)
        return "";
    if (callee->nativeId() != 0)
        return " callee native " + std::to_string(callee->nativeId());
    const char* text = callee->toText();
    return std::string(" callee ") + (text ? text : "(null)");
}

// A frame's home object: the context's global object, another object (a
// function of another window), or none.
std::string describeHome(const objects::ObjectValue* home, const objects::ObjectValue* global)
{
    if (!home)
        return "";
    return home == global ? " home global" : " home other";
}

void traceFrames(JS_Context* handle, std::string& trace)
{
    auto* context = reinterpret_cast<interp::ExecutionContext*>(handle);
    trace += "  budget " + std::to_string(context->stepBudget()) + "\n";
    for (auto* frame = context->bottomFrame(); frame; frame = frame->above()) {
        trace += "  frame " + nodePlace(frame->node()) + " want " + std::to_string(frame->wantReference()) +
                 " A " + describe(frame->operandA()) + " B " + describe(frame->operandB()) + " C " +
                 describe(frame->operandC()) + " ref " + nodePlace(frame->referenceName()) + " this " +
                 describe(frame->thisObject()) + (frame->locals() ? " locals" : "") +
                 (frame->arguments() ? " arguments" : "") + (frame->pendingArguments() ? " pending" : "") +
                 (frame->withObject() ? " with" : "") + describeCallee(frame->callee()) +
                 describeHome(frame->homeObject(), context->globalObject()) +
                 (frame->savedArgument() ? " saved" : "") + (frame->ownedScript() ? " owned" : "") + "\n";
    }
}

// Evaluates until the run stops being suspended or calls answers were given.
void runContext(JS_Context* context, int calls, std::string& trace)
{
    for (int call = 0; call < calls; ++call) {
        const char* text = nullptr;
        const int code = JS_Evaluate(context, &text);
        trace += "evaluate " + std::to_string(code) + (text ? std::string(" text ") + text : std::string()) + "\n";
        traceFrames(context, trace);
        if (code != JS_RESULT_BUSY)
            return;
    }
}

} // namespace

TracedRun traceRun(const std::string& text, const TraceSettings& settings, bool fastPaths)
{
    TracedRun run;
    std::string& trace = run.trace;
    FakeHost host;
    host.journal = &trace;
    g_clockTime = kClockStart;
    ZELJS_SetClock(steppingClock);
    ZELJS_SetMemoryLimit(settings.memoryLimit);
    g_peakUsage = 0;
    util::setAllocationObserver(notePeakUsage);
    const std::uint64_t refusedBefore = util::allocationStats().refused;
    Engine& state = engine();
    state.fastPathsEnabled = fastPaths;
    state.stepBudgetOverride = settings.budget;
    const int calls = settings.pushLimit / (settings.budget > 0 ? settings.budget : settings.normalBudget) + 2;
    {
        FakePage page(host);
        if (page.window()) {
            JS_Script* script = JS_CreateScript(0);
            const char* cursor = text.data();
            const int code = JS_LoadScript(script, &cursor, text.data() + text.size(), 0);
            trace += "load " + std::to_string(code) + "\n";
            if (code == JS_RESULT_COMPLETE) {
                JS_Context* context = JS_CreateEvalContext(page.window(), script, nullptr, nullptr);
                if (context) {
                    runContext(context, calls, trace);
                    // An ended or failed run may be run again.
                    runContext(context, 1, trace);
                    JS_DeleteEvalContext(context);
                }
            }
            JS_DeleteScript(script);

            trace += "handler\n";
            JS_Value* handler = JS_LoadEventHandler(1, text.data(), static_cast<int>(text.size()), page.window());
            if (handler) {
                JS_Context* context = JS_CreateEvalContext(page.window(), nullptr, handler, page.button());
                if (context) {
                    runContext(context, calls, trace);
                    JS_DeleteEvalContext(context);
                }
                JS_DeleteObject(handler);
            }
        } else {
            trace += "no page\n";
        }
    }
    host.journal = nullptr;
    run.peakUsage = g_peakUsage;
    run.refusedAllocations = util::allocationStats().refused - refusedBefore;
    util::setAllocationObserver(nullptr);
    ZELJS_SetMemoryLimit(0);
    ZELJS_SetClock(nullptr);
    state.fastPathsEnabled = true;
    state.stepBudgetOverride = 0;
    return run;
}

std::string firstDifference(const std::string& fast, const std::string& plain)
{
    std::istringstream fastLines(fast);
    std::istringstream plainLines(plain);
    std::string fastLine;
    std::string plainLine;
    for (int number = 1;; ++number) {
        const bool moreFast = static_cast<bool>(std::getline(fastLines, fastLine));
        const bool morePlain = static_cast<bool>(std::getline(plainLines, plainLine));
        if (!moreFast && !morePlain)
            return "no difference";
        if (!moreFast || !morePlain || fastLine != plainLine)
            return "line " + std::to_string(number) + "\n    fast:  " + (moreFast ? fastLine : "(end)") +
                   "\n    plain: " + (morePlain ? plainLine : "(end)");
    }
}

} // namespace zeljs::testing
