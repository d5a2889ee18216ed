// Execution contexts run from the inside: to their end, and with each allocation failed in turn.
#pragma once

#include "api/Engine.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"
#include "interp/Evaluator.h"
#include "interp/ExecutionContext.h"
#include "objects/HostClassFactory.h"
#include "util/Memory.h"
#include "zeljs32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zeljs::testing {

// What a run ended with: its code and its final text (hasText false for none).
struct ContextOutcome {
    int code = 0;
    std::string text;
    bool hasText = false;
};

// Evaluates context until it stops answering 1234.
inline ContextOutcome finishContext(interp::ExecutionContext* context)
{
    ContextOutcome outcome;
    const char* text = nullptr;
    do
        outcome.code = interp::evaluate(context, &text);
    while (outcome.code == JS_RESULT_BUSY);
    outcome.hasText = text != nullptr;
    outcome.text = text ? text : "";
    return outcome;
}

// What callback 6 reported during the run under way.
inline std::vector<std::string>& failedRunReports()
{
    static std::vector<std::string> reports;
    return reports;
}

inline void JS_CALL recordFailedRunReport(JS_Handle, int code, const char* message)
{
    EXPECT_EQ(code, JS_RESULT_RUNTIME_ERROR);
    failedRunReports().push_back(message ? message : "");
}

// Each allocation of source's run, failed in turn (once, then from there on),
// on a fresh engine with a window (windowHandle) as the global object: the run
// either gets through and gives expectedText or stops with 1001 and exactly
// one report, more than ten of the runs fail, and once everything is deleted
// nothing is left.
inline void expectFailedAllocationsStopCleanly(const std::string& source, const char* expectedText,
                                               JS_Handle windowHandle)
{
    for (bool fromThereOn : {false, true}) {
        int failedRuns = 0;
        for (uint64_t failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::to_string(failAt) + (fromThereOn ? " and on" : " once"));
            const uint64_t liveBefore = util::allocationStats().live;
            failedRunReports().clear();
            JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, recordFailedRunReport);
            ASSERT_TRUE(engine().ready);
            objects::HostObject* global = objects::createHostObject(JS_CLASS_WINDOW, windowHandle, nullptr);
            ASSERT_NE(global, nullptr);
            values::retainValue(global);
            frontend::CompiledScript* script = frontend::CompiledScript::create(0, false);
            ASSERT_NE(script, nullptr);
            script->retain();
            const char* cursor = source.data();
            ASSERT_EQ(frontend::loadSource(script, &cursor, source.data() + source.size(), false),
                      frontend::Complete);
            interp::ExecutionContext* context = interp::ExecutionContext::create(global, script, nullptr, nullptr);
            ASSERT_NE(context, nullptr);

            util::resetAllocationCount();
            util::setAllocationFailure(failAt, fromThereOn);
            int code = JS_RESULT_BUSY;
            const char* text = nullptr;
            for (int call = 0; call < 100 && code == JS_RESULT_BUSY; ++call)
                code = interp::evaluate(context, &text);
            const uint64_t attempts = util::allocationStats().allocations;
            util::setAllocationFailure(0, false);

            if (code == JS_RESULT_RUNTIME_ERROR) {
                ++failedRuns;
                EXPECT_EQ(failedRunReports().size(), 1u);
            } else {
                EXPECT_EQ(code, JS_RESULT_OTHER);
                EXPECT_TRUE(failedRunReports().empty());
            }
            const bool reached = attempts >= failAt;
            if (!reached) {
                EXPECT_STREQ(text, expectedText);
            }

            interp::ExecutionContext::destroy(context);
            script->release();
            values::dropRef(global);
            JS_Destroy();
            EXPECT_EQ(util::allocationStats().live, liveBefore);
            if (!reached)
                break;
        }
        EXPECT_GT(failedRuns, 10);
    }
}

} // namespace zeljs::testing
