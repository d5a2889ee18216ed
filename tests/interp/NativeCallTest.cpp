// Calls from the inside: code a native hands back, write's argument conversion, jumps out of calls, memory accounting.
#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/ContextRuns.h"
#include "interp/Evaluator.h"
#include "interp/ExecutionContext.h"
#include "objects/FunctionObject.h"
#include "objects/HostClassFactory.h"
#include "objects/NativeFunctions.h"
#include "objects/ObjectValue.h"
#include "util/Memory.h"
#include "values/NativeIds.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeljs::interp {
namespace {

constexpr JS_Handle kWindowHandle = 9;
constexpr JS_Handle kDocumentHandle = 10;

std::vector<std::string> g_reports;
void JS_CALL recordReport(JS_Handle, int, const char* message) { g_reports.push_back(message ? message : ""); }

// What the host saw of the document functions: each call's argument texts.
std::vector<std::string> g_written;

JS_Word JS_CALL recordDocumentCall(JS_Handle host, JS_Handle, int nativeId, JS_Value* arguments, JS_Word*,
                                   JS_Word*)
{
    if (host != kDocumentHandle || nativeId < JS_NATIVE_DOCUMENT_CLEAR || nativeId > JS_NATIVE_DOCUMENT_WRITELN)
        return 0;
    auto* list = reinterpret_cast<values::ScriptValue*>(arguments);
    auto* argumentList = list && list->isObject() ? static_cast<objects::ObjectValue*>(list) : nullptr;
    std::string line;
    for (int32_t position = 1; argumentList; ++position) {
        values::ScriptValue* argument = argumentList->propertyValueAt(position);
        if (!argument)
            break;
        line += (position > 1 ? "|" : "") + std::string(argument->toText());
    }
    g_written.push_back(line);
    return 0;
}

using Outcome = zeljs::testing::ContextOutcome;

class NativeCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reports.clear();
        g_written.clear();
        JS_Init(nullptr, nullptr, nullptr, recordDocumentCall, nullptr, recordReport);
        ASSERT_TRUE(engine().ready);
        window = makeWindow();
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        values::dropRef(window);
        JS_Destroy();
    }

    // Runs source to its end in a context of its own, which is deleted with
    // its script before the result is answered.
    Outcome run(const std::string& source)
    {
        frontend::CompiledScript* script = frontend::CompiledScript::create(0, false);
        EXPECT_NE(script, nullptr);
        script->retain();
        const char* cursor = source.data();
        EXPECT_EQ(frontend::loadSource(script, &cursor, source.data() + source.size(), false), frontend::Complete)
            << source;
        ExecutionContext* context = ExecutionContext::create(window, script, nullptr, nullptr);
        EXPECT_NE(context, nullptr);
        const Outcome outcome = zeljs::testing::finishContext(context);
        ExecutionContext::destroy(context);
        script->release();
        return outcome;
    }

    // A window (counted once for the caller) whose global "evaluate" is the
    // engine's eval and whose global "doc" is a document of the host, whose
    // functions reach recordDocumentCall.
    static objects::ObjectValue* makeWindow()
    {
        objects::HostObject* made = objects::createHostObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
        if (!made)
            return nullptr;
        values::retainValue(made);
        EXPECT_NE(made->putProperty("evaluate", objects::nativeFunction(values::nativeIdValue(values::NativeId::Eval)),
                                    frontend::Assign, 1),
                  nullptr);
        objects::HostObject* document = objects::createHostObject(JS_CLASS_DOCUMENT, kDocumentHandle, nullptr);
        EXPECT_NE(document, nullptr);
        if (document) {
            EXPECT_NE(made->putProperty("doc", document, frontend::Assign, 1), nullptr);
        }
        return made;
    }

    objects::ObjectValue* window = nullptr;
};

TEST_F(NativeCallTest, CodeANativeHandsBackRunsInTheCallersScope)
{
    struct Case {
        const char* name;
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {"its value is its last statement's", "evaluate('1; 1 + 2')", "3"},
        {"it assigns to the caller's locals", "function f() { var x = 1; evaluate('x = 5'); return x } f()", "5"},
        {"it reads the caller's arguments", "function h(a) { return evaluate('a * 2') } h(4)", "8"},
        {"a return in it is the value of the call",
         "function g() { r = evaluate('return 7; 8'); return r + 1 } g()", "8"},
        {"a return at the top level is the value of the call", "evaluate('return 6') * 2", "12"},
        {"empty code gives undefined", "typeof evaluate('')", "undefined"},
        {"its declarations are not hoisted", "evaluate('t = typeof later; function later() {} t')", "null"},
        {"a native that hands back nothing gives undefined", "typeof evaluate()", "undefined"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run(row.source);
        EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
        EXPECT_EQ(outcome.text, row.text);
    }
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(NativeCallTest, WriteConvertsObjectArgumentsThroughTheirScriptToString)
{
    const std::string object = "o = new Object(); o.tag = 't'; seen = 'no';";
    struct Case {
        const char* name;
        const char* method; // the body of o's toString
        const char* call;
        const char* written;
        const char* seen;
    };
    const Case cases[] = {
        {"the returned value is written", "seen = this.tag; return 'text:' + this.tag", "doc.write('a', o, 5)",
         "a|text:t|5", "t"},
        {"writeln converts too", "return 'line'", "doc.writeln(o)", "line", "no"},
        {"a returned number", "return 42", "doc.write(o)", "42", "no"},
        {"a body without return leaves the object", "seen = this.tag", "doc.write(o)", "object", "t"},
        {"a bare return writes undefined", "return", "doc.write(o)", "undefined", "no"},
        {"a return inside a loop of the method", "for (i = 0; i < 5; i++) if (i == 2) return 'at' + i",
         "doc.write(o, 'after')", "at2|after", "no"},
        {"other document functions do not convert", "seen = 'called'; return 'x'", "doc.clear(o)", "object", "no"},
        {"nested conversions", "return 'in'", "doc.write(o, emitted())", "in|undefined", "no"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        g_written.clear();
        const std::string source = object + "function method() { " + row.method + " } o.toString = method;" +
                                   "function emitted() { return doc.write(o) }" + row.call + "; seen";
        const Outcome outcome = run(source);
        EXPECT_EQ(outcome.text, row.seen);
        ASSERT_FALSE(g_written.empty());
        EXPECT_EQ(g_written.back(), row.written);
    }
    // Without a script toString of its own the object goes as it is.
    g_written.clear();
    run("p = new Object(); doc.write(p)");
    EXPECT_EQ(g_written, std::vector<std::string>{"object"});
    EXPECT_TRUE(g_reports.empty());
}

// The parser refuses a break in a function outside every loop; a tree can
// hold one, and it then acts on the loop around the call. The frames it
// discards give the global object back as any pop does.
TEST_F(NativeCallTest, BreakInAFunctionWithoutALoopEndsTheCallersLoop)
{
    objects::HostObject* other = objects::createHostObject(JS_CLASS_WINDOW, 10, nullptr);
    ASSERT_NE(other, nullptr);
    values::retainValue(other);
    const std::string source = "function leave() { x = 1 }";
    frontend::CompiledScript* script = frontend::CompiledScript::create(0, false);
    ASSERT_NE(script, nullptr);
    script->retain();
    const char* cursor = source.data();
    ASSERT_EQ(frontend::loadSource(script, &cursor, source.data() + source.size(), false), frontend::Complete);
    frontend::SyntaxNode* body = script->root->firstChildNode()->lastChildNode();
    frontend::SyntaxNode* jump = frontend::makeNode(script, frontend::Break, nullptr, 0);
    ASSERT_NE(jump, nullptr);
    jump->appendTo(body);

    // leave is defined in the other window, and the loop runs in this one.
    ExecutionContext* defining = ExecutionContext::create(other, script, nullptr, nullptr);
    ASSERT_NE(defining, nullptr);
    ExecutionContext::destroy(defining);
    values::ScriptValue* leave = other->getProperty("leave");
    ASSERT_NE(leave, nullptr);
    ASSERT_NE(window->putProperty("leave", leave, frontend::Assign, 1), nullptr);
    ASSERT_NE(other->putProperty("where", values::StringValue::create("other"), frontend::Assign, 1), nullptr);
    script->release();

    EXPECT_EQ(run("where = 'here'; for (i = 0; i < 5; i++) { leave() } i + where").text, "0here");
    EXPECT_TRUE(g_reports.empty());
    values::dropRef(other);
}

// How many shared literal numbers have been made.
int32_t literalNumbersMade()
{
    int32_t made = 0;
    for (const values::NumberValue* number : engine().literalNumbers)
        made += number != nullptr;
    return made;
}

// Everything a run of calls makes is given back once its contexts, scripts
// and the host's references are gone; only the frame pool, the number cache
// and the shared literal numbers keep what they hold for reuse.
TEST_F(NativeCallTest, CallsLeaveNothingAllocatedOnceEverythingIsDeleted)
{
    const std::string sources[] = {
        "function P(x) { this.x = x; this.y = new Array(x, 2) } function sum(a, b) { return a + b }"
        "p = new P(3); q = new P; t = sum(p.x, 2) + sum(1); s = new String('abc');"
        "f = new Function('a', 'return a + 1'); u = f(t); a = Array(3); a[5] = 'z'; a.sort(); a.reverse();"
        "j = a.join('-'); d = Date(); o = new Object(); o.m = sum; o.m(1, 2, 3) + j + u",
        "function f(n) { if (n > 0) return f(n - 1) + evaluate('n'); return 0 } f(50)",
        "function ts() { return 'x' } o = new Object(); o.toString = ts; doc.write(o, 'a', o)",
        "function r(n) { if (n > 0) r(n - 1) } r(20000)",
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const uint64_t before = util::allocationStats().live;
        const int32_t poolBefore = engine().framePoolCount;
        const int32_t cachedBefore = engine().numberCacheCount;
        const int32_t literalsBefore = literalNumbersMade();

        objects::ObjectValue* global = makeWindow();
        ASSERT_NE(global, nullptr);
        std::vector<frontend::CompiledScript*> scripts;
        for (const std::string& source : sources) {
            frontend::CompiledScript* script = frontend::CompiledScript::create(0, false);
            ASSERT_NE(script, nullptr);
            script->retain();
            scripts.push_back(script);
            const char* cursor = source.data();
            ASSERT_EQ(frontend::loadSource(script, &cursor, source.data() + source.size(), false),
                      frontend::Complete);
            ExecutionContext* context = ExecutionContext::create(global, script, nullptr, nullptr);
            ASSERT_NE(context, nullptr);
            int code;
            do
                code = evaluate(context, nullptr);
            while (code == JS_RESULT_BUSY);
            EXPECT_EQ(code, JS_RESULT_OTHER) << source;
            ExecutionContext::destroy(context);
        }
        // An event handler, run on an element, and given back by the host.
        const char handlerText[] = "function inner(a) { return a } return inner(false)";
        JS_Value* handler = JS_LoadEventHandler(1, handlerText, sizeof handlerText - 1, nullptr);
        ASSERT_NE(handler, nullptr);
        objects::ObjectValue* element = new (std::nothrow) objects::ObjectValue;
        ASSERT_NE(element, nullptr);
        values::retainValue(element);
        ExecutionContext* context = ExecutionContext::create(
            global, nullptr, reinterpret_cast<values::ScriptValue*>(handler)->asFunction(), element);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(evaluate(context, nullptr), JS_RESULT_FALSE);
        ExecutionContext::destroy(context);
        JS_DeleteObject(handler);
        values::dropRef(element);

        // The functions the scripts defined hold the global object as their
        // home, and it holds them: the host clears its globals before it lets
        // the window go, which breaks those loops.
        global->releaseReferences();
        values::dropRef(global);
        for (frontend::CompiledScript* script : scripts)
            script->release();
        EXPECT_TRUE(g_reports.empty());
        EXPECT_EQ(util::allocationStats().live,
                  before + static_cast<uint64_t>(engine().framePoolCount - poolBefore) +
                      static_cast<uint64_t>(engine().numberCacheCount - cachedBefore) +
                      static_cast<uint64_t>(literalNumbersMade() - literalsBefore));
    }
}

// Every allocation of a run of calls, failed in turn (once, then from there
// on): the run gets through or stops with 1001 and exactly one report, and
// once everything is deleted nothing is left.
TEST(CallAllocationFailureTest, FailedAllocationStopsTheRunWithAReportAndLeaksNothing)
{
    const std::string source = "function P(a) { this.a = a } function f(a, b) { var l = a; return l + b }"
                               "p = new P(1); q = new P; t = f(p.a, 2) + f(3); s = new String('x');"
                               "function m() { return this.a } u = f(p.a + 1, 2 * 2) + Math.floor(1.5) + s.charAt(0);"
                               "p.m = m; u = u + p.m() + Math.max(t, 1, 2, 3, 4) + Math.pow(t, t - 5) + Math.min(t, f(1));"
                               "w = 'yz'; u = u + w.charAt(1) + w.length;"
                               "a = new Array(1, 2); a.join('-') + t";
    zeljs::testing::expectFailedAllocationsStopCleanly(source, "1-2-6", kWindowHandle);
}

} // namespace
} // namespace zeljs::interp
