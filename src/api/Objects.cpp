// The object exports: host objects, collections and reading values back.
#include "api/Engine.h"
#include "objects/HostObject.h"

using namespace zeljs;

namespace {

values::ScriptValue* fromHost(JS_Value* value) { return reinterpret_cast<values::ScriptValue*>(value); }
JS_Value* toHost(values::ScriptValue* value) { return reinterpret_cast<JS_Value*>(value); }

} // namespace

extern "C" {

JS_EXPORT JS_Value* JS_CALL JS_CreateObject(int classCode, JS_Handle hostHandle, JS_Value* window)
{
    if (!engine().ready)
        return nullptr;
    values::ScriptValue* windowValue = fromHost(window);
    objects::ObjectValue* windowObject =
        windowValue && windowValue->isObject() ? static_cast<objects::ObjectValue*>(windowValue) : nullptr;
    objects::HostObject* object = objects::createHostObject(classCode, hostHandle, windowObject);
    values::retainValue(object); // the caller's reference
    return toHost(object);
}

JS_EXPORT void JS_CALL JS_DeleteObject(JS_Value* object) { values::dropRef(fromHost(object)); }

JS_EXPORT JS_Value* JS_CALL JS_AddObjectIdx(JS_Value*, int, int, JS_Word, JS_Handle, JS_Value*) { return nullptr; }

JS_EXPORT const char* JS_CALL JS_GetObjectStringValue(JS_Value*, int, int) { return nullptr; }

JS_EXPORT const char* JS_CALL JS_GetStringValue(JS_Value*) { return nullptr; }

JS_EXPORT JS_Value* JS_CALL JS_GetObjectHandleValue(JS_Value*, int, int) { return nullptr; }

JS_EXPORT JS_Value* JS_CALL JS_GetObjectByName(JS_Value*, const char*) { return nullptr; }

} // extern "C"
