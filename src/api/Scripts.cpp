// The script exports: creating, loading and deleting compiled scripts.
#include "api/Engine.h"
#include "values/ScriptValue.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"

using namespace zeljs;

namespace {

// JS_Script is the host's opaque name of a CompiledScript.
frontend::CompiledScript* fromHost(JS_Script* script) { return reinterpret_cast<frontend::CompiledScript*>(script); }
JS_Script* toHost(frontend::CompiledScript* script) { return reinterpret_cast<JS_Script*>(script); }

} // namespace

extern "C" {

JS_EXPORT JS_Script* JS_CALL JS_CreateScript(JS_Word arena)
{
    if (!engine().ready)
        return nullptr;
    frontend::CompiledScript* script = frontend::CompiledScript::create(arena, false);
    if (!script)
        return nullptr;
    script->retain(); // the host's count, given back by JS_DeleteScript
    return toHost(script);
}

JS_EXPORT int JS_CALL JS_LoadScript(JS_Script* script, const char** cursor, const char* end, int moreInput)
{
    if (!script)
        return JS_RESULT_NO_OBJECT;
    // A missing or inverted range is loaded as empty input; the host's pointer,
    // if any, is left as it is.
    const char* nothing = nullptr;
    if (!cursor || !*cursor || !end || end < *cursor) {
        cursor = &nothing;
        end = nullptr;
    }
    return frontend::loadSource(fromHost(script), cursor, end, moreInput != 0);
}

JS_EXPORT void JS_CALL JS_DeleteScript(JS_Script* script)
{
    if (script)
        fromHost(script)->releaseFromHost();
}

JS_EXPORT JS_Value* JS_CALL JS_LoadEventHandler(int, const char*, int, JS_Value*) { return nullptr; }

JS_EXPORT JS_Value* JS_CALL JS_NewInstance(JS_Value* value)
{
    zeljs::values::retainValue(reinterpret_cast<zeljs::values::ScriptValue*>(value));
    return value;
}

} // extern "C"
