// The run exports: execution contexts and JS_Evaluate.
#include "api/Engine.h"

#include "frontend/CompiledScript.h"
#include "interp/Evaluator.h"
#include "interp/ExecutionContext.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"
#include "values/CycleCollector.h"
#include "values/ScriptValue.h"

using namespace zeljs;

namespace {

// JS_Context, JS_Script and JS_Value are the opaque public names of the
// engine's contexts, scripts and values.
interp::ExecutionContext* toContext(JS_Context* context) { return reinterpret_cast<interp::ExecutionContext*>(context); }

values::ScriptValue* toValue(JS_Value* value) { return reinterpret_cast<values::ScriptValue*>(value); }

} // namespace

extern "C" {

// A global object that is not an object, or a function argument that is not a
// function, is refused like a missing one: the context is not made.
JS_EXPORT JS_Context* JS_CALL JS_CreateEvalContext(JS_Value* globalObject, JS_Script* script, JS_Value* function,
                                                   JS_Value* thisObject)
{
    if (!engine().ready || !globalObject)
        return nullptr;
    values::ScriptValue* global = toValue(globalObject);
    if (!global->isObject())
        return nullptr;
    objects::FunctionObject* callable = nullptr;
    if (function) {
        values::ScriptValue* value = toValue(function);
        if (!value->isFunction())
            return nullptr;
        callable = value->asFunction();
    }
    interp::ExecutionContext* context =
        interp::ExecutionContext::create(static_cast<objects::ObjectValue*>(global),
                                         reinterpret_cast<frontend::CompiledScript*>(script), callable,
                                         toValue(thisObject));
    return reinterpret_cast<JS_Context*>(context);
}

JS_EXPORT void JS_CALL JS_DeleteEvalContext(JS_Context* context)
{
    interp::ExecutionContext* engineContext = toContext(context);
    if (engineContext && engineContext->busy())
        engineContext->requestDeletion(); // deleted when its run returns
    else
        interp::ExecutionContext::destroy(engineContext);
    values::collectCyclesWhenIdle();
}

JS_EXPORT int JS_CALL JS_Evaluate(JS_Context* context, const char** resultText)
{
    return interp::evaluate(toContext(context), resultText);
}

} // extern "C"
