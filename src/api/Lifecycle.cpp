// JS_Init and JS_Destroy: building and tearing down the engine's state.
#include "api/Engine.h"

#include "util/ListLink.h"
#include "util/Memory.h"

using namespace zeljs;

extern "C" {

JS_EXPORT void JS_CALL JS_Init(JS_GetPropertyCallback getProperty, JS_GetObjectPropertyCallback getObjectProperty,
                               JS_PutPropertyCallback putProperty, JS_CallHostCallback callHost,
                               JS_AllocNodeCallback allocNode, JS_ReportErrorCallback reportError)
{
    Engine& state = engine();
    state.randomSeeded = false;
    state.runningContext = nullptr;
    state.numberCacheCount = 0;
    state.framePool = new (std::nothrow) util::ListHead;
    state.numberCache = static_cast<values::NumberValue**>(
        util::allocateBytes(sizeof(values::NumberValue*) * kNumberCacheCapacity));
    state.callbacks = {getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError};
    state.ready = state.framePool && state.numberCache;
}

JS_EXPORT void JS_CALL JS_Destroy(void)
{
    Engine& state = engine();
    if (state.framePool) {
        state.framePool->deleteAll();
        delete state.framePool;
        state.framePool = nullptr;
    }
    util::freeBytes(state.numberCache);
    state.numberCache = nullptr;
    state.numberCacheCount = 0;
    state.ready = false;
}

} // extern "C"
