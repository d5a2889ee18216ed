// Reference cycles that pages make, built by scripts and given back by the host in every order.
//
// Driven through the C interface, but built into the unit-test program so that
// it can read the engine's count of live objects and the allocator's count of
// live blocks.
#include "api/Engine.h"
#include "support/FakeHost.h"
#include "util/Memory.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using zeljs::testing::FakeHost;

struct Usage {
    int32_t holders;
    uint64_t blocks;
};

Usage usage() { return {zeljs::engine().liveReferenceHolders, zeljs::util::allocationStats().live}; }

// Loads source into a new script, runs it to its end over window and answers
// the context; the script goes into *script.
JS_Context* runScript(FakeHost& host, JS_Value* window, const std::string& source, JS_Script** script)
{
    int code = 0;
    *script = host.load(source, &code);
    EXPECT_EQ(code, JS_RESULT_COMPLETE) << source;
    JS_Context* context = JS_CreateEvalContext(window, *script, nullptr, window);
    EXPECT_NE(context, nullptr);
    const char* text = nullptr;
    int result = JS_Evaluate(context, &text);
    while (result == JS_RESULT_BUSY)
        result = JS_Evaluate(context, &text);
    EXPECT_NE(result, JS_RESULT_RUNTIME_ERROR) << source;
    return context;
}

// What one page built: the references the host holds, each with the export
// that gives it back.
using Deletions = std::vector<std::function<void()>>;

Deletions keep(JS_Context* context, JS_Script* script)
{
    return {[context] { JS_DeleteEvalContext(context); }, [script] { JS_DeleteScript(script); }};
}

void add(Deletions& deletions, JS_Value* object)
{
    deletions.push_back([object] { JS_DeleteObject(object); });
}

struct PageRow {
    const char* name;
    Deletions (*build)(FakeHost& host);
};

const PageRow kPages[] = {
    {"function declarations hold their window",
     [](FakeHost& host) {
         JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
         JS_Script* script = nullptr;
         JS_Context* context =
             runScript(host, window, "function f() { return 1 } function g() { return f() } g()", &script);
         Deletions deletions = keep(context, script);
         add(deletions, window);
         return deletions;
     }},
    {"d = document",
     [](FakeHost& host) {
         JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
         JS_Value* document = JS_CreateObject(JS_CLASS_DOCUMENT, 2, window);
         host.objectProperties[{1, JS_NAME_DOCUMENT}] = document;
         JS_Script* script = nullptr;
         JS_Context* context = runScript(host, window, "d = document; d.again = document", &script);
         Deletions deletions = keep(context, script);
         add(deletions, window);
         add(deletions, document);
         return deletions;
     }},
    {"objects holding themselves",
     [](FakeHost& host) {
         JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
         JS_Script* script = nullptr;
         JS_Context* context = runScript(
             host, window, "o = new Object(); o.self = o; p = new Object(); p.self = p; p.o = o; p = 0", &script);
         Deletions deletions = keep(context, script);
         add(deletions, window);
         return deletions;
     }},
    {"arrays holding themselves",
     [](FakeHost& host) {
         JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
         JS_Script* script = nullptr;
         JS_Context* context =
             runScript(host, window, "a = new Array(); a[0] = a; b = new Array(1, 2); b[2] = b; b = 0", &script);
         Deletions deletions = keep(context, script);
         add(deletions, window);
         return deletions;
     }},
    {"two windows holding each other's functions",
     [](FakeHost& host) {
         JS_Value* first = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
         JS_Value* second = JS_CreateObject(JS_CLASS_WINDOW, 2, nullptr);
         host.objectProperties[{1, JS_NAME_OPENER}] = second;
         host.objectProperties[{2, JS_NAME_PARENT}] = first;
         JS_Script* firstScript = nullptr;
         JS_Script* secondScript = nullptr;
         JS_Context* firstContext =
             runScript(host, first, "function fa() { return 1 } opener.fromFirst = fa", &firstScript);
         JS_Context* secondContext =
             runScript(host, second, "function fb() { return parent.fa() } parent.fromSecond = fb; fb()",
                       &secondScript);
         Deletions deletions = keep(firstContext, firstScript);
         for (auto& deletion : keep(secondContext, secondScript))
             deletions.push_back(deletion);
         add(deletions, first);
         add(deletions, second);
         return deletions;
     }},
    {"handler function stored on its own element",
     [](FakeHost&) {
         JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
         JS_Value* button = JS_CreateObject(JS_CLASS_BUTTON, 3, nullptr);
         const char* text = "function keep() { return 1 } this.kept = keep; return keep()";
         JS_Value* handler = JS_LoadEventHandler(1, text, static_cast<int>(std::strlen(text)), button);
         EXPECT_NE(handler, nullptr);
         JS_Context* context = JS_CreateEvalContext(window, nullptr, handler, button);
         const char* result = nullptr;
         EXPECT_EQ(JS_Evaluate(context, &result), JS_RESULT_OTHER);
         Deletions deletions = {[context] { JS_DeleteEvalContext(context); }};
         add(deletions, handler);
         add(deletions, button);
         add(deletions, window);
         return deletions;
     }},
};

class Cycles : public ::testing::Test {
protected:
    FakeHost host;
};

// Every page is built and given back once before measuring, so that the frame
// pool and the number cache have grown to what the page needs; after that,
// giving back everything in any order leaves exactly what was there before.
TEST_F(Cycles, PagesThatMakeCyclesLeaveNothingBehindInAnyDeletionOrder)
{
    for (const PageRow& page : kPages) {
        SCOPED_TRACE(page.name);
        Deletions warmUp = page.build(host);
        for (auto& deletion : warmUp)
            deletion();
        const Usage start = usage();
        std::vector<std::size_t> order(warmUp.size());
        std::iota(order.begin(), order.end(), 0);
        int orders = 0;
        do {
            Deletions deletions = page.build(host);
            EXPECT_GT(usage().holders, start.holders);
            for (std::size_t index : order)
                deletions[index]();
            const Usage after = usage();
            EXPECT_EQ(after.holders, start.holders) << "order " << orders;
            EXPECT_EQ(after.blocks, start.blocks) << "order " << orders;
            ++orders;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST_F(Cycles, CycleHeldByTheHostSurvivesUntilTheHostGivesItBack)
{
    const Usage before = usage();
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    JS_Script* script = nullptr;
    JS_Context* context = runScript(host, window, "o = new Object(); o.self = o; o.text = 'kept'", &script);
    JS_Value* object = JS_NewInstance(JS_GetObjectByName(window, "o"));
    ASSERT_NE(object, nullptr);
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_DeleteObject(window);
    EXPECT_EQ(JS_GetObjectByName(object, "self"), object);
    EXPECT_STREQ(JS_GetStringValue(JS_GetObjectByName(object, "text")), "kept");
    EXPECT_GT(usage().holders, before.holders);
    JS_DeleteObject(object);
    EXPECT_EQ(usage().holders, before.holders);
}

// The host gives its window back while a run is suspended: the context still
// holds the window, and its frames hold a cycle no window property reaches.
TEST_F(Cycles, SuspendedRunKeepsItsCyclesAcrossCollections)
{
    const Usage before = usage();
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    int code = 0;
    JS_Script* script = host.load("function spin() { var o = new Object(); o.self = o; o.n = 0;"
                                  " while (o.self.n < 3000) { o.self.n = o.n + 1 } return o.n }"
                                  " r = spin()",
                                  &code);
    ASSERT_EQ(code, JS_RESULT_COMPLETE);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, window);
    const char* text = nullptr;
    ASSERT_EQ(JS_Evaluate(context, &text), JS_RESULT_BUSY);
    JS_DeleteScript(script);
    JS_DeleteObject(window);
    int result = JS_RESULT_BUSY;
    int suspensions = 0;
    while (result == JS_RESULT_BUSY) {
        result = JS_Evaluate(context, &text);
        ++suspensions;
        JS_DeleteObject(JS_LoadEventHandler(1, "1", 1, nullptr)); // a collection between steps
    }
    EXPECT_GT(suspensions, 1);
    EXPECT_EQ(result, JS_RESULT_OTHER);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "3000");
    JS_DeleteEvalContext(context);
    EXPECT_EQ(usage().holders, before.holders);
}

// A host method called during a run gives back the window and deletes another
// page's context: nothing is collected until the run has returned.
TEST_F(Cycles, NothingIsCollectedWhileARunIsUnderWay)
{
    const Usage before = usage();
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    JS_Value* other = JS_CreateObject(JS_CLASS_WINDOW, 2, nullptr);
    JS_Script* otherScript = nullptr;
    JS_Context* otherContext =
        runScript(host, other, "function g() { return 2 } q = new Object(); q.q = q", &otherScript);
    JS_DeleteScript(otherScript);
    JS_DeleteObject(other);
    int32_t freedInCallback = -1;
    host.onCallHost = [&](const zeljs::testing::HostCall&, JS_Word*, JS_Word*) -> JS_Word {
        const int32_t holders = usage().holders;
        JS_DeleteObject(window);
        JS_DeleteEvalContext(otherContext);
        freedInCallback = holders - usage().holders;
        return 0;
    };
    int code = 0;
    JS_Script* script =
        host.load("function f() { return 5 } o = new Object(); o.self = o; alert('x'); o.f = f; o.self.f()", &code);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, window);
    const char* text = nullptr;
    EXPECT_EQ(JS_Evaluate(context, &text), JS_RESULT_OTHER);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "5");
    EXPECT_EQ(freedInCallback, 0); // the other page waits until the run has returned
    host.onCallHost = nullptr;
    JS_DeleteScript(script);
    JS_DeleteEvalContext(context);
    EXPECT_EQ(usage().holders, before.holders);
}

// Outside any run, too: a host that gives references back from inside one of
// its callbacks (here the report of a syntax error while a script loads)
// finds them collected only once the engine has returned to it.
TEST_F(Cycles, NothingIsCollectedInsideAHostCallback)
{
    const Usage before = usage();
    JS_Value* window = JS_CreateObject(JS_CLASS_WINDOW, 1, nullptr);
    JS_Script* script = nullptr;
    JS_Context* context = runScript(host, window, "function f() { return 1 } o = new Object(); o.o = o", &script);
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    int32_t freedInCallback = -1;
    host.onReport = [&](const zeljs::testing::ErrorReport&) {
        const int32_t holders = usage().holders;
        JS_DeleteObject(window);
        freedInCallback = holders - usage().holders;
    };
    int code = 0;
    JS_Script* broken = host.load("y = ) + 2", &code);
    EXPECT_EQ(code, JS_RESULT_SYNTAX_ERROR);
    EXPECT_EQ(freedInCallback, 0);
    host.onReport = nullptr;
    JS_DeleteScript(broken);
    EXPECT_EQ(usage().holders, before.holders);
}

} // namespace
