// The run exports: execution contexts and JS_Evaluate.
#include "api/Engine.h"

extern "C" {

JS_EXPORT JS_Context* JS_CALL JS_CreateEvalContext(JS_Value*, JS_Script*, JS_Value*, JS_Value*) { return nullptr; }

JS_EXPORT void JS_CALL JS_DeleteEvalContext(JS_Context*) {}

JS_EXPORT int JS_CALL JS_Evaluate(JS_Context* context, const char** resultText)
{
    if (resultText)
        *resultText = nullptr;
    return context ? JS_RESULT_RUNTIME_ERROR : JS_RESULT_NO_OBJECT;
}

} // extern "C"
