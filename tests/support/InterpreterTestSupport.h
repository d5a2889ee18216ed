// Shared support for the interpreter's behaviour tests: a window, scripts run to their end, and result rows.
#pragma once

#include "support/FakeHost.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeljs::interp::testing {

// The host's handle of the window every test runs against.
constexpr JS_Handle kWindowHandle = 42;

// Short names for the result codes the rows expect.
constexpr int kTrue = JS_RESULT_TRUE;
constexpr int kFalse = JS_RESULT_FALSE;
constexpr int kOther = JS_RESULT_OTHER;
constexpr int kError = JS_RESULT_RUNTIME_ERROR;

struct Outcome {
    int code = 0;
    bool hasText = false;
    std::string text;
    int suspensions = 0; // how many times the run answered 1234 before it ended
};

// One script and what running it to its end gives: the code, the result text
// (null for none) and the one error report's message (null for no report).
struct Row {
    const char* name;
    const char* source;
    int code;
    const char* text;
    const char* report;
};

// A handler body and the code and text (null for none) its run ends with.
struct HandlerCase {
    const char* name;
    const char* body;
    int code;
    const char* text;
};

// Runs each case's body through run (body to an outcome with code, hasText
// and text) and checks what it ends with.
template <typename Run>
void checkHandlerCases(const std::vector<HandlerCase>& cases, Run run)
{
    for (const HandlerCase& row : cases) {
        SCOPED_TRACE(row.name);
        const auto outcome = run(row.body);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.hasText, row.text != nullptr);
        if (row.text) {
            EXPECT_EQ(outcome.text, row.text);
        }
    }
}

// Each test runs on a fresh engine with one window (class 0) as the global
// object. Scripts and contexts made through the fixture are deleted after the
// test, before the window and the engine go.
class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        for (JS_Context* context : m_contexts)
            JS_DeleteEvalContext(context);
        for (JS_Script* script : m_scripts)
            JS_DeleteScript(script);
        for (JS_Value* extra : m_windows)
            JS_DeleteObject(extra);
        JS_DeleteObject(window);
    }

    // Another window with the same handle, deleted after the test.
    JS_Value* makeWindow()
    {
        JS_Value* made = JS_CreateObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
        EXPECT_NE(made, nullptr);
        m_windows.push_back(made);
        return made;
    }

    // A context over source (which must parse) with global (window when null)
    // as the global object.
    JS_Context* makeContext(const std::string& source, JS_Value* thisObject = nullptr, JS_Value* global = nullptr)
    {
        int code = 0;
        JS_Script* script = host.load(source, &code);
        EXPECT_EQ(code, JS_RESULT_COMPLETE) << source;
        m_scripts.push_back(script);
        JS_Context* context = JS_CreateEvalContext(global ? global : window, script, nullptr, thisObject);
        EXPECT_NE(context, nullptr);
        m_contexts.push_back(context);
        return context;
    }

    // Deletes a context made by makeContext before the test ends.
    void deleteContext(JS_Context* context)
    {
        for (auto at = m_contexts.begin(); at != m_contexts.end(); ++at) {
            if (*at == context) {
                m_contexts.erase(at);
                break;
            }
        }
        JS_DeleteEvalContext(context);
    }

    // Calls JS_Evaluate until the run ends, fails or has been suspended limit times.
    static Outcome finish(JS_Context* context, int limit = 1000000)
    {
        Outcome outcome;
        const char* text = nullptr;
        for (;;) {
            outcome.code = JS_Evaluate(context, &text);
            if (outcome.code != JS_RESULT_BUSY || outcome.suspensions == limit)
                break;
            ++outcome.suspensions;
        }
        outcome.hasText = text != nullptr;
        outcome.text = text ? text : "";
        return outcome;
    }

    Outcome run(const std::string& source) { return finish(makeContext(source)); }

    // Runs each row in a fresh context over a fresh window and checks its
    // code, text and report.
    void checkRows(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            host.reports.clear();
            const Outcome outcome = finish(makeContext(row.source, nullptr, makeWindow()));
            EXPECT_EQ(outcome.code, row.code) << row.source;
            if (row.text) {
                EXPECT_TRUE(outcome.hasText) << row.source;
                EXPECT_EQ(outcome.text, row.text) << row.source;
            } else {
                EXPECT_FALSE(outcome.hasText) << row.source << " gave " << outcome.text;
            }
            if (row.report) {
                ASSERT_EQ(host.reports.size(), 1u) << row.source;
                EXPECT_EQ(host.reports[0].code, JS_RESULT_RUNTIME_ERROR);
                EXPECT_EQ(host.reports[0].handle, kWindowHandle);
                EXPECT_EQ(host.reports[0].message, row.report) << row.source;
            } else {
                EXPECT_TRUE(host.reports.empty()) << row.source << " reported "
                                                  << (host.reports.empty() ? "" : host.reports[0].message);
            }
        }
    }

    zeljs::testing::FakeHost host;
    JS_Value* window = nullptr;

private:
    std::vector<JS_Script*> m_scripts;
    std::vector<JS_Context*> m_contexts;
    std::vector<JS_Value*> m_windows;
};

} // namespace zeljs::interp::testing
