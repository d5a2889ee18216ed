// The script exports: creating, loading and deleting compiled scripts.
#include "api/Engine.h"

extern "C" {

JS_EXPORT JS_Script* JS_CALL JS_CreateScript(JS_Word) { return nullptr; }

JS_EXPORT int JS_CALL JS_LoadScript(JS_Script* script, const char**, const char*, int)
{
    return script ? JS_RESULT_SYNTAX_ERROR : JS_RESULT_NO_OBJECT;
}

JS_EXPORT void JS_CALL JS_DeleteScript(JS_Script*) {}

JS_EXPORT JS_Value* JS_CALL JS_LoadEventHandler(int, const char*, int, JS_Value*) { return nullptr; }

JS_EXPORT JS_Value* JS_CALL JS_NewInstance(JS_Value* value) { return value; }

} // extern "C"
