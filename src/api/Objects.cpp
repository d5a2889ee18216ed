// The object exports: host objects, collections and reading values back.
#include "api/Engine.h"

extern "C" {

JS_EXPORT JS_Value* JS_CALL JS_CreateObject(int, JS_Handle, JS_Value*) { return nullptr; }

JS_EXPORT void JS_CALL JS_DeleteObject(JS_Value*) {}

JS_EXPORT JS_Value* JS_CALL JS_AddObjectIdx(JS_Value*, int, int, JS_Word, JS_Handle, JS_Value*) { return nullptr; }

JS_EXPORT const char* JS_CALL JS_GetObjectStringValue(JS_Value*, int, int) { return nullptr; }

JS_EXPORT const char* JS_CALL JS_GetStringValue(JS_Value*) { return nullptr; }

JS_EXPORT JS_Value* JS_CALL JS_GetObjectHandleValue(JS_Value*, int, int) { return nullptr; }

JS_EXPORT JS_Value* JS_CALL JS_GetObjectByName(JS_Value*, const char*) { return nullptr; }

} // extern "C"
