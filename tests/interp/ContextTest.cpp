// Contexts and frames from the inside: the frame pool, refusals, handler contexts, jumps and allocation failure.
#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"
#include "frontend/SyntaxNode.h"
#include "frontend/TokenCode.h"
#include "interp/ContextRuns.h"
#include "interp/EvalFrame.h"
#include "interp/Evaluator.h"
#include "interp/ExecutionContext.h"
#include "objects/FunctionObject.h"
#include "objects/HostClassFactory.h"
#include "objects/ObjectValue.h"
#include "support/InterpreterTestSupport.h"
#include "util/Memory.h"
#include "values/NumberValue.h"
#include "values/StringValue.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zeljs::interp {
namespace {

constexpr JS_Handle kWindowHandle = 7;

std::vector<std::string> g_reports;
void JS_CALL recordReport(JS_Handle, int code, const char* message)
{
    EXPECT_EQ(code, JS_RESULT_RUNTIME_ERROR);
    g_reports.push_back(message ? message : "");
}

using Outcome = zeljs::testing::ContextOutcome;

// A fresh engine with callback 6 recording, and a window as the global object.
// Scripts and contexts made here are given back before the engine goes.
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reports.clear();
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, recordReport);
        ASSERT_TRUE(engine().ready);
        window = objects::createHostObject(JS_CLASS_WINDOW, kWindowHandle, nullptr);
        ASSERT_NE(window, nullptr);
        values::retainValue(window);
    }

    void TearDown() override
    {
        util::setAllocationFailure(0, false);
        for (ExecutionContext* context : m_contexts)
            ExecutionContext::destroy(context);
        for (frontend::CompiledScript* script : m_scripts)
            script->release();
        values::dropRef(window);
        JS_Destroy();
    }

    frontend::CompiledScript* compile(const std::string& source, bool functionBody = false)
    {
        frontend::CompiledScript* script = frontend::CompiledScript::create(0, functionBody);
        EXPECT_NE(script, nullptr);
        script->retain();
        m_scripts.push_back(script);
        const char* cursor = source.data();
        EXPECT_EQ(frontend::loadSource(script, &cursor, source.data() + source.size(), false), frontend::Complete)
            << source;
        return script;
    }

    ExecutionContext* keep(ExecutionContext* context)
    {
        EXPECT_NE(context, nullptr);
        m_contexts.push_back(context);
        return context;
    }

    ExecutionContext* makeContext(const std::string& source, values::ScriptValue* thisObject = nullptr)
    {
        return keep(ExecutionContext::create(window, compile(source), nullptr, thisObject));
    }

    void forget(ExecutionContext* context)
    {
        for (auto at = m_contexts.begin(); at != m_contexts.end(); ++at) {
            if (*at == context) {
                m_contexts.erase(at);
                return;
            }
        }
    }

    static Outcome finish(ExecutionContext* context) { return zeljs::testing::finishContext(context); }

    static std::size_t poolSize() { return static_cast<std::size_t>(engine().framePoolCount); }

    objects::ObjectValue* window = nullptr;

private:
    std::vector<frontend::CompiledScript*> m_scripts;
    std::vector<ExecutionContext*> m_contexts;
};

TEST_F(ContextTest, FramePoolHandsOutClearFramesAndTakesThemBack)
{
    EvalFrame* frame = takeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(poolSize(), 0u);
    const uint64_t liveWithoutText = util::allocationStats().live;
    values::StringValue* text = values::StringValue::create("kept");
    frame->setOperandC(text);
    frame->pushOperand(engine().theOne);
    frame->pushOperand(engine().theZero);
    EXPECT_EQ(frame->operandA(), engine().theOne);
    EXPECT_EQ(frame->operandB(), engine().theZero);

    // A third operand is dropped; a fresh one is released, not leaked.
    const uint64_t live = util::allocationStats().live;
    frame->pushOperand(values::StringValue::create("dropped"));
    EXPECT_EQ(util::allocationStats().live, live);

    frame->setReferenceName(engine().nativeBody);
    frame->clearOperands();
    EXPECT_EQ(frame->operandA(), nullptr);
    EXPECT_EQ(frame->operandB(), nullptr);
    EXPECT_EQ(frame->referenceName(), nullptr);
    EXPECT_EQ(frame->operandC(), text);

    frame->setWantReference(1);
    returnFrame(frame);
    EXPECT_EQ(poolSize(), 1u);
    // The pool's frame comes back, with every field clear and its counts given back.
    EvalFrame* again = takeFrame();
    EXPECT_EQ(again, frame);
    EXPECT_EQ(again->operandC(), nullptr);
    EXPECT_EQ(again->wantReference(), 0);
    EXPECT_EQ(util::allocationStats().live, liveWithoutText);
    returnFrame(again);
}

// Frames pushed with the scope fields of the frame below borrow them. When a
// frame below replaces one of them, the frame above that borrowed the old value
// keeps it alive with a count of its own, whether the replaced frame owned the
// value or was borrowing it too, and gives it back when it goes.
TEST_F(ContextTest, ReplacingABorrowedScopeFieldLeavesTheFramesAboveTheirValue)
{
    util::ListHead stack;
    EvalFrame* bottom = takeFrame();
    EvalFrame* middle = takeFrame();
    EvalFrame* top = takeFrame();
    ASSERT_TRUE(bottom && middle && top);
    const uint64_t liveBefore = util::allocationStats().live;
    stack.append(bottom);
    auto* locals = new (std::nothrow) objects::ObjectValue;
    auto* receiver = new (std::nothrow) objects::ObjectValue;
    ASSERT_TRUE(locals && receiver);
    bottom->setLocals(locals);
    bottom->setThisObject(receiver);
    middle->beginInherited(*bottom, engine().nativeBody, 0);
    stack.append(middle);
    top->beginInherited(*middle, engine().nativeBody, 0);
    stack.append(top);
    EXPECT_EQ(locals->refCount(), 1);
    EXPECT_EQ(receiver->refCount(), 1);

    // The middle frame was borrowing: the top frame takes a count of its own,
    // and keeps it when the bottom frame lets go of the value.
    middle->setLocals(new (std::nothrow) objects::ObjectValue);
    EXPECT_EQ(locals->refCount(), 2);
    bottom->setLocals(nullptr);
    EXPECT_EQ(locals->refCount(), 1);
    EXPECT_EQ(top->locals(), locals);

    // The bottom frame owned its value: the middle frame is given that count,
    // and the top frame goes on borrowing from it.
    bottom->setThisObject(nullptr);
    EXPECT_EQ(receiver->refCount(), 1);
    EXPECT_EQ(middle->thisObject(), receiver);
    EXPECT_EQ(top->thisObject(), receiver);

    for (EvalFrame* frame : {top, middle, bottom}) {
        frame->unlink();
        returnFrame(frame);
    }
    EXPECT_EQ(util::allocationStats().live, liveBefore);
}

TEST_F(ContextTest, SuspendedContextReturnsEveryFrameToThePoolWhenDeleted)
{
    std::string source = "a";
    for (int term = 0; term < 20000; ++term)
        source += "+a";
    ExecutionContext* context = makeContext(source);
    EXPECT_EQ(evaluate(context, nullptr), JS_RESULT_BUSY);
    EXPECT_EQ(context->state(), ContextState::Suspended);
    const std::size_t inUse = context->count();
    EXPECT_EQ(inUse, 1u + kStepBudget);
    const std::size_t pooled = poolSize();
    forget(context);
    ExecutionContext::destroy(context);
    EXPECT_EQ(poolSize(), pooled + inUse);
}

TEST_F(ContextTest, ContextStatesFollowTheRuns)
{
    ExecutionContext* context = makeContext("while (i < 9000) i++; i = 0");
    EXPECT_EQ(context->state(), ContextState::Created);
    EXPECT_EQ(evaluate(context, nullptr), JS_RESULT_RUNTIME_ERROR); // i++ of an undeclared name
    EXPECT_EQ(context->state(), ContextState::Failed);
    ExecutionContext* setup = makeContext("i = 0");
    EXPECT_EQ(finish(setup).code, JS_RESULT_OTHER);
    EXPECT_EQ(evaluate(context, nullptr), JS_RESULT_BUSY);
    EXPECT_EQ(context->state(), ContextState::Suspended);
    EXPECT_EQ(finish(context).code, JS_RESULT_OTHER);
    EXPECT_EQ(context->state(), ContextState::Ended);
    EXPECT_EQ(context->count(), 1u);

    ExecutionContext* empty = makeContext("");
    EXPECT_EQ(evaluate(empty, nullptr), JS_RESULT_OTHER);
    EXPECT_EQ(empty->state(), ContextState::Emptied);
    EXPECT_EQ(empty->count(), 0u);
}

TEST_F(ContextTest, ModalHostCallRefusesEveryRun)
{
    ExecutionContext* context = makeContext("x = 1; 'ran'");
    engine().modalCallActive = 1;
    const char* text = "untouched";
    EXPECT_EQ(evaluate(context, &text), JS_RESULT_BUSY);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(context->state(), ContextState::Created);
    EXPECT_EQ(window->getProperty("x"), nullptr);
    engine().modalCallActive = 0;
    EXPECT_EQ(finish(context).text, "ran");
}

ExecutionContext* g_inner;
ExecutionContext* g_seenBefore;
ExecutionContext* g_seenAfter;
int g_innerCode;

void JS_CALL runInnerContext(JS_Handle, int, const char*)
{
    g_seenBefore = engine().runningContext;
    g_innerCode = evaluate(g_inner, nullptr);
    g_seenAfter = engine().runningContext;
}

TEST_F(ContextTest, NestedRunRestoresTheOuterContextAsTheOneBeingRun)
{
    ExecutionContext* outer = makeContext("missing.member");
    g_inner = makeContext("'inner'");
    engine().callbacks.reportError = runInnerContext;
    EXPECT_EQ(evaluate(outer, nullptr), JS_RESULT_RUNTIME_ERROR);
    EXPECT_EQ(g_seenBefore, outer);
    EXPECT_EQ(g_innerCode, JS_RESULT_OTHER);
    EXPECT_EQ(g_seenAfter, outer);
    EXPECT_EQ(engine().runningContext, nullptr);
}

TEST_F(ContextTest, BreakOutsideEveryLoopPopsTheBottomFrame)
{
    // The parser refuses such a break; a tree can still hold one.
    frontend::CompiledScript* script = compile("x = 1");
    frontend::SyntaxNode* jump = frontend::makeNode(script, frontend::Break, nullptr, 0);
    ASSERT_NE(jump, nullptr);
    jump->appendTo(script->root);
    frontend::SyntaxNode* after = frontend::makeNode(script, frontend::True, nullptr, 0);
    ASSERT_NE(after, nullptr);
    after->appendTo(script->root);
    ExecutionContext* context = keep(ExecutionContext::create(window, script, nullptr, nullptr));
    const Outcome outcome = finish(context);
    EXPECT_EQ(outcome.code, JS_RESULT_OTHER);
    EXPECT_FALSE(outcome.hasText);
    EXPECT_EQ(context->count(), 0u);
    EXPECT_EQ(context->state(), ContextState::Emptied);
    EXPECT_EQ(finish(context).code, JS_RESULT_RUNTIME_ERROR);
}

TEST_F(ContextTest, NodeKindsWithoutAHandlerAreRuntimeErrors)
{
    // The parser never leaves these where a statement runs; a tree can.
    for (int kind : {frontend::In, frontend::Else, frontend::LeftParen, frontend::Skipped}) {
        SCOPED_TRACE(kind);
        g_reports.clear();
        frontend::CompiledScript* script = compile("x = 1");
        frontend::SyntaxNode* stray = frontend::makeNode(script, kind, nullptr, 0);
        ASSERT_NE(stray, nullptr);
        stray->appendTo(script->root);
        ExecutionContext* context = keep(ExecutionContext::create(window, script, nullptr, nullptr));
        EXPECT_EQ(finish(context).code, JS_RESULT_RUNTIME_ERROR);
        EXPECT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(context->state(), ContextState::Failed);
    }
}

TEST_F(ContextTest, HoistingStopsAtADeclarationWithoutAName)
{
    frontend::CompiledScript* script = compile("function f() {} function g() {}");
    frontend::SyntaxNode* nameless = frontend::makeNode(script, frontend::Function, nullptr, 0);
    ASSERT_NE(nameless, nullptr);
    nameless->insertAfterSibling(script->root->firstChildNode());
    keep(ExecutionContext::create(window, script, nullptr, nullptr));
    ASSERT_NE(window->getProperty("f"), nullptr);
    EXPECT_TRUE(window->getProperty("f")->isFunction());
    EXPECT_EQ(window->getProperty("g"), nullptr);
}

// Event handlers run as a function's body: return is allowed at the top.
class HandlerContextTest : public ContextTest {
protected:
    Outcome runHandler(const std::string& body, objects::ObjectValue* home = nullptr,
                       values::ScriptValue* element = nullptr)
    {
        frontend::CompiledScript* script = compile(body, true);
        auto* handler = new (std::nothrow) objects::HandlerFunction(1, script, home);
        EXPECT_NE(handler, nullptr);
        values::retainValue(handler);
        ExecutionContext* context = keep(ExecutionContext::create(window, nullptr, handler, element));
        values::dropRef(handler);
        return finish(context);
    }
};

TEST_F(HandlerContextTest, TopLevelReturnEndsTheStatementNotTheRun)
{
    testing::checkHandlerCases({
        {"returning false", "return false", JS_RESULT_FALSE, "false"},
        {"returning true", "x = 1; return x == 1", JS_RESULT_TRUE, "true"},
        {"a bare return", "return", JS_RESULT_OTHER, nullptr},
        {"a return does not skip the next statement", "if (1) return false; 'second'", JS_RESULT_OTHER, "second"},
        {"a return inside a loop completes the loop's statement",
         "for (i = 0; i < 10; i++) { if (i == 3) return i * 2 }", JS_RESULT_OTHER, "6"},
        {"a return inside a with", "function o() {} o.v = 4; with (o) { return v }", JS_RESULT_OTHER, "4"},
    }, [this](const char* body) { return runHandler(body); });
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(HandlerContextTest, HandlerDeclarationsGoToTheGlobalObjectAndItsHomeReplacesIt)
{
    EXPECT_EQ(runHandler("function helper() {} typeof helper").text, "function");
    ASSERT_NE(window->getProperty("helper"), nullptr);

    objects::HostObject* home = objects::createHostObject(JS_CLASS_WINDOW, 99, nullptr);
    ASSERT_NE(home, nullptr);
    values::retainValue(home);
    EXPECT_EQ(runHandler("where = 'home'; this.where", home).text, "home");
    EXPECT_NE(home->getProperty("where"), nullptr);
    EXPECT_EQ(window->getProperty("where"), nullptr);
    values::dropRef(home);
}

TEST_F(HandlerContextTest, ElementPropertiesAreReachedByBareName)
{
    objects::ObjectValue* element = new (std::nothrow) objects::ObjectValue;
    ASSERT_NE(element, nullptr);
    values::retainValue(element);
    values::StringValue* label = values::StringValue::create("button");
    ASSERT_NE(element->putProperty("label", label, frontend::Assign, 1), nullptr);
    EXPECT_EQ(runHandler("label", nullptr, element).text, "button");
    EXPECT_EQ(runHandler("this.label", nullptr, element).text, "button");
    values::dropRef(element);
}

TEST_F(ContextTest, MillionObjectChainIsReleasedWhenTheContextGoes)
{
    frontend::CompiledScript* script = compile("this");
    ASSERT_EQ(poolSize(), 0u);
    const uint64_t before = util::allocationStats().live;
    objects::ObjectValue* head = nullptr;
    for (int link = 0; link < 1000000; ++link) {
        objects::ObjectValue* object = new (std::nothrow) objects::ObjectValue;
        ASSERT_NE(object, nullptr);
        if (head) {
            ASSERT_NE(object->putProperty("next", head, frontend::Assign, 1), nullptr);
        }
        head = object;
    }
    // The context is the chain's only holder: as `this` of its bottom frame
    // and as the final value of its run.
    ExecutionContext* context = ExecutionContext::create(window, script, nullptr, head);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(finish(context).text, "object");
    ExecutionContext::destroy(context);
    // The context's frames stay pooled; everything else is gone.
    EXPECT_EQ(util::allocationStats().live, before + poolSize());
}

TEST_F(ContextTest, NumericLoopAllocatesNothingAfterWarmUp)
{
    ExecutionContext* context =
        makeContext("n = 0; for (i = 0; i < 2000; i++) { n += i * 2; m = n % 7; if (m < 3) k = -m; else k = ~m } n");
    EXPECT_EQ(finish(context).text, "3998000");
    util::resetAllocationCount();
    EXPECT_EQ(finish(context).text, "3998000");
    EXPECT_EQ(util::allocationStats().allocations, 0u);
}

// Every allocation of a small run, failed in turn (once, then from there on):
// the run either gets through unharmed or stops with 1001 and exactly one
// report, and once everything is deleted nothing is left.
TEST(ContextAllocationFailureTest, FailedAllocationStopsTheRunWithAReportAndLeaksNothing)
{
    const std::string source = "s = 'a' + 1; function f() {} f.p = s; t = 0;"
                               "for (i = 0; i < 3; i++) { t += i; u = s + i } v = f.p.length; t + v";
    zeljs::testing::expectFailedAllocationsStopCleanly(source, "5", kWindowHandle);
}

// The same for statements that run without their frames: ifs over comparisons
// with literals that are made at each evaluation, blocks, declarations and a
// block as an if's branch.
TEST(ContextAllocationFailureTest, StatementsRunWithoutTheirFramesStopCleanly)
{
    const std::string source = "function f(n) { var h = n * 1.5; if (n < 2.5) return h; { var q = n - 1; h += q } return h }"
                               "t = 0; for (var i = 0; i < 4; i++) { var x = f(i); if (x > 1.25) { t += x; t = t - 0.5 } } t";
    zeljs::testing::expectFailedAllocationsStopCleanly(source, "9.5", kWindowHandle);
}

// The same for stores into members, their updates and reads of member chains,
// which run without frames until something fails.
TEST(ContextAllocationFailureTest, FailedAllocationInMemberStoresAndChainsLeaksNothing)
{
    const std::string source = "o = new Object(); o.p = new Object(); o.p.q = new Array();"
                               "for (i = 0; i < 2; i++) { o.a = i; o.p.q[i] = 'v' + i; o.p.q[i] += o.a; "
                               "x = o.p.q[i]; o.a++; this.t = o.p.q.length; y = t + o.a } o.p.q.join('-') + y";
    zeljs::testing::expectFailedAllocationsStopCleanly(source, "v00-v11-4", kWindowHandle);
}

} // namespace
} // namespace zeljs::interp
