// Event handlers through the C interface: compiling them, running them on their element, and functions outliving their script.
#include "support/InterpreterTestSupport.h"

#include <string>
#include <vector>

namespace zeljs::interp::testing {
namespace {

// NameId of the window property the host answers for an element stand-in.

// The browser's element classes are stood in for by window objects, which
// serve host properties through callback 1 like any element does.
constexpr JS_Handle kElementHandle = 77;

// Handlers and their contexts made here are deleted before the fixture's own
// objects and the engine go.
class EventHandlers : public InterpreterTest {
protected:
    void TearDown() override
    {
        for (JS_Context* context : m_handlerContexts)
            JS_DeleteEvalContext(context);
        for (JS_Value* handler : m_handlers)
            JS_DeleteObject(handler);
        InterpreterTest::TearDown();
    }

    JS_Value* load(const std::string& text, JS_Value* instance = nullptr)
    {
        zeljs::testing::collectScript(text);
        JS_Value* handler = JS_LoadEventHandler(1, text.data(), static_cast<int>(text.size()), instance);
        if (handler)
            m_handlers.push_back(handler);
        return handler;
    }

    // Runs the handler to its end on element (may be null) with the fixture's
    // window as the context's global object.
    Outcome runHandler(JS_Value* handler, JS_Value* element = nullptr)
    {
        JS_Context* context = JS_CreateEvalContext(window, nullptr, handler, element);
        EXPECT_NE(context, nullptr);
        m_handlerContexts.push_back(context);
        return finish(context);
    }

    Outcome runText(const std::string& text, JS_Value* element = nullptr)
    {
        JS_Value* handler = load(text);
        EXPECT_NE(handler, nullptr) << text;
        return runHandler(handler, element);
    }

private:
    std::vector<JS_Value*> m_handlers;
    std::vector<JS_Context*> m_handlerContexts;
};

TEST_F(EventHandlers, TopLevelReturnGivesTheRunsValue)
{
    checkHandlerCases({
        {"returning false cancels", "return false", JS_RESULT_FALSE, "false"},
        {"returning true", "x = 2; return x == 2", JS_RESULT_TRUE, "true"},
        {"a return does not skip what follows", "if (1) return false; 'next'", JS_RESULT_OTHER, "next"},
        {"nor when the if's condition is an operator", "void 0; if (2 > 1) return false; 'next'", JS_RESULT_OTHER,
         "next"},
        {"a handler calling a function", "function ok() { return false } return ok()", JS_RESULT_FALSE, "false"},
        {"an empty handler", "", JS_RESULT_OTHER, nullptr},
    }, [this](const char* body) { return runText(body); });
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(EventHandlers, SyntaxErrorGivesNoHandlerAndOneReport)
{
    EXPECT_EQ(load("x = = 1"), nullptr);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].code, JS_RESULT_SYNTAX_ERROR);
    EXPECT_EQ(host.reports[0].handle, 0u);
    // A null text is an empty handler, not an error.
    JS_Value* empty = JS_LoadEventHandler(1, nullptr, 5, nullptr);
    EXPECT_NE(empty, nullptr);
    JS_DeleteObject(empty);
    EXPECT_EQ(host.reports.size(), 1u);
}

TEST_F(EventHandlers, DeclarationsInAHandlerBecomeGlobals)
{
    EXPECT_EQ(runText("function helper() { return 'h' } helper()").text, "h");
    EXPECT_EQ(run("typeof helper + helper()").text, "functionh");
}

TEST_F(EventHandlers, ThisIsTheElementAndBareNamesReadItsProperties)
{
    JS_Value* element = JS_CreateObject(JS_CLASS_WINDOW, kElementHandle, nullptr);
    ASSERT_NE(element, nullptr);
    zeljs::testing::PropertyAnswer elementName;
    elementName.kind = 0;
    elementName.text = "button1";
    host.properties[{kElementHandle, JS_NAME_NAME}] = elementName;
    zeljs::testing::PropertyAnswer windowName;
    windowName.kind = 0;
    windowName.text = "main";
    host.properties[{kWindowHandle, JS_NAME_NAME}] = windowName;

    EXPECT_EQ(runText("name + ',' + this.name", element).text, "button1,button1");
    // A function called from the handler has its own receiver: the element
    // is not one of its scopes.
    EXPECT_EQ(runText("function outer() { return name } outer()", element).text, "main");
    EXPECT_TRUE(host.reports.empty());
    JS_DeleteObject(element);
}

TEST_F(EventHandlers, TheInstanceIsTheHomeObjectOfEveryRun)
{
    JS_Value* home = makeWindow();
    ASSERT_EQ(finish(makeContext("where = 'home'", nullptr, home)).code, JS_RESULT_OTHER);
    run("where = 'context'");

    JS_Value* handler = load("function declaredAtHome() {} where", home);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(runHandler(handler).text, "home");
    EXPECT_EQ(finish(makeContext("typeof declaredAtHome", nullptr, home)).text, "function");
    EXPECT_EQ(run("typeof declaredAtHome").text, "null");
    // Without an instance the context's global object is used.
    EXPECT_EQ(runText("where").text, "context");
}

TEST_F(EventHandlers, TheHostsCountsOnAHandlerAreGivenBackOneByOne)
{
    JS_Value* handler = load("return 'again'");
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(JS_NewInstance(handler), handler);
    EXPECT_EQ(runHandler(handler).text, "again");
    JS_DeleteObject(handler); // the extra count; the fixture gives back the first
    EXPECT_EQ(runHandler(handler).text, "again");
}

// The host may discard an arena at once when it deletes the script: the
// functions the script defined live on, without a body.
TEST_F(EventHandlers, ArenaScriptDeletedUnderItsFunctionsLeavesThemWithoutABody)
{
    JS_Script* script = JS_CreateScript(5);
    ASSERT_NE(script, nullptr);
    const std::string text = "function f() { return 'body' } f()";
    const char* cursor = text.data();
    ASSERT_EQ(JS_LoadScript(script, &cursor, text.data() + text.size(), 0), JS_RESULT_COMPLETE);
    JS_Context* context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(finish(context).text, "body");
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    host.poisonArena();

    EXPECT_EQ(run("f(); typeof f + ',' + f + ',' + typeof new f").text, "function,function,object");
    EXPECT_TRUE(host.reports.empty());
}

} // namespace
} // namespace zeljs::interp::testing
