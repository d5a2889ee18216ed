// An execution context: one run of a script or a function body against a global object.
#pragma once

#include "interp/EvalFrame.h"
#include "util/ListLink.h"

#include <cstdint>

namespace zeljs::frontend {
class CompiledScript;
class SyntaxNode;
} // namespace zeljs::frontend

namespace zeljs::values {
class ScriptValue;
}

namespace zeljs::objects {
class FunctionObject;
class ObjectValue;
} // namespace zeljs::objects

namespace zeljs::interp {

// Where a context stands between two JS_Evaluate calls.
enum class ContextState : uint8_t {
    Created,   // the bottom frame is on the stack, not yet started
    Running,   // inside JS_Evaluate
    Suspended, // the step budget ran out; the top frame starts at the next call
    Ended,     // the bottom frame completed and stays; the next call starts it again
    Emptied,   // the bottom frame was popped; every further call is an error
    Failed,    // a run-time error was reported; the next call restarts the top frame
};

// The context is the head of its frame stack: the first frame is the bottom
// one, the last frame the top. All of a run's state lives in those frames, so a
// run can stop after any frame push and continue at the next JS_Evaluate.
//
// The context counts its global object, its script (one count of the script's
// own) and the final value of its last completed run, whose text the host may
// still be reading; the final value is given back when the next run starts or
// when the context is deleted.
class ExecutionContext final : public util::ListHead {
public:
    // A context over a script (its Root is the start node) or, without one,
    // over a function's body (the function's home object, when it has one,
    // replaces globalObject, and the context holds the function's script).
    // Top-level function declarations of the start node are defined on the
    // global object at once. Null without a global object, without a script or
    // function, or when memory runs out (nothing is then left behind but the
    // declarations already defined).
    [[nodiscard]] static ExecutionContext* create(objects::ObjectValue* globalObject,
                                                  frontend::CompiledScript* script,
                                                  objects::FunctionObject* function,
                                                  values::ScriptValue* thisObject);

    // Returns every frame to the pool (top first), gives back the script,
    // the global object and the final value, and frees the context. The context
    // must not be running.
    static void destroy(ExecutionContext* context);

    ExecutionContext(const ExecutionContext&) = delete;
    ExecutionContext& operator=(const ExecutionContext&) = delete;

    EvalFrame* bottomFrame() const { return static_cast<EvalFrame*>(first()); }
    EvalFrame* topFrame() const { return static_cast<EvalFrame*>(last()); }

    objects::ObjectValue* globalObject() const { return m_globalObject; }
    // Counted; set from the top frame's home object at every call and every pop.
    // Fast path: every pop sets the global object, nearly always to the one
    // already in force, which needs no count changed.
    void setGlobalObject(objects::ObjectValue* object)
    {
        if (object != m_globalObject)
            replaceGlobalObject(object);
    }
    frontend::CompiledScript* script() const { return m_script; }

    int32_t stepBudget() const { return m_stepBudget; }
    void setStepBudget(int32_t budget) { m_stepBudget = budget; }
    int32_t busy() const { return m_busy; }
    void setBusy(int32_t busy) { m_busy = busy != 0; }
    ContextState state() const { return m_state; }
    void setState(ContextState state) { m_state = state; }

    // A host that deletes a context from inside a callback of that context's own
    // run would pull the frames from under the evaluator: the deletion waits
    // until the run returns.
    bool deletionRequested() const { return m_deletionRequested; }
    void requestDeletion() { m_deletionRequested = true; }

    values::ScriptValue* finalValue() const { return m_finalValue; }
    // Counted; null gives the previous final value back.
    void setFinalValue(values::ScriptValue* value);

private:
    void replaceGlobalObject(objects::ObjectValue* object);

    ExecutionContext() = default;
    ~ExecutionContext() override;

    objects::ObjectValue* m_globalObject = nullptr;
    frontend::CompiledScript* m_script = nullptr;
    int32_t m_stepBudget = 0;
    int32_t m_busy = 0;
    ContextState m_state = ContextState::Created;
    bool m_deletionRequested = false;
    values::ScriptValue* m_finalValue = nullptr;
};

} // namespace zeljs::interp
