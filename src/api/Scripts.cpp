// The script exports: creating, loading and deleting compiled scripts.
#include "api/Engine.h"
#include "values/CycleCollector.h"
#include "values/ScriptValue.h"
#include "frontend/CompiledScript.h"
#include "frontend/Parser.h"
#include "objects/FunctionObject.h"
#include "objects/ObjectValue.h"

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
    values::collectCyclesWhenIdle();
}

// The handler's text is compiled as a function body (return allowed at the top)
// into a heap script that the handler alone holds. A null source or a length
// that is not positive is an empty handler; an instance that is not an object
// is taken as none.
JS_EXPORT JS_Value* JS_CALL JS_LoadEventHandler(int functionId, const char* source, int length, JS_Value* instance)
{
    if (!engine().ready)
        return nullptr;
    frontend::CompiledScript* script = frontend::CompiledScript::create(0, true);
    if (!script)
        return nullptr;
    script->retain(); // held while loading; handed to the handler below
    const char* cursor = source && length > 0 ? source : nullptr;
    const char* end = cursor ? source + length : nullptr;
    if (frontend::loadSource(script, &cursor, end, false) != frontend::Complete) {
        script->release(); // the syntax error was reported by the parser
        return nullptr;
    }
    values::ScriptValue* owner = reinterpret_cast<values::ScriptValue*>(instance);
    objects::ObjectValue* home = owner && owner->isObject() ? static_cast<objects::ObjectValue*>(owner) : nullptr;
    auto* handler = new (std::nothrow) objects::HandlerFunction(functionId, script, home);
    script->release(); // from here on the handler's count is the only one
    if (!handler)
        return nullptr;
    values::retainValue(handler); // the host's, given back with JS_DeleteObject
    return reinterpret_cast<JS_Value*>(static_cast<values::ScriptValue*>(handler));
}

JS_EXPORT JS_Value* JS_CALL JS_NewInstance(JS_Value* value)
{
    zeljs::values::retainValue(reinterpret_cast<zeljs::values::ScriptValue*>(value));
    return value;
}

} // extern "C"
