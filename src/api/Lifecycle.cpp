// JS_Init and JS_Destroy: building and tearing down the engine's state.
#include "api/Engine.h"

#include "api/CallbackGuard.h"
#include "builtins/NativeLibrary.h"
#include "frontend/SyntaxNode.h"
#include "interp/EvalFrame.h"
#include "objects/ArrayObject.h"
#include "objects/ClassObject.h"
#include "objects/FunctionObject.h"
#include "util/Memory.h"
#include "values/ReferenceHolder.h"
#include "values/SharedValues.h"

using namespace zeljs;

namespace {

// Makes the shared native function of nativeId and counts it for the engine.
objects::FunctionObject* makeNativeFunction(int32_t nativeId)
{
    objects::FunctionObject* function = objects::FunctionObject::createNativeFunction(nativeId, nullptr);
    values::retainValue(function);
    return function;
}

bool createNativeFunctions(Engine& state)
{
    for (int index = 0; index < kConstructorCount; ++index) {
        state.constructorFunctions[index] = makeNativeFunction(kFirstConstructorId + index);
        state.classObjects[index] = nullptr;
        if (!state.constructorFunctions[index])
            return false;
    }
    if (!builtins::createBuiltinClasses())
        return false;
    for (int index = 0; index < kMethodCount; ++index) {
        state.methodFunctions[index] = makeNativeFunction(kFirstMethodId + index);
        if (!state.methodFunctions[index])
            return false;
    }
    return true;
}

// The native functions and class objects are deleted with every other object
// and function by destroyAllReferenceHolders; only their slots are left to clear.
void forgetNativeFunctions(Engine& state)
{
    for (int index = 0; index < kConstructorCount; ++index) {
        state.constructorFunctions[index] = nullptr;
        state.classObjects[index] = nullptr;
    }
    for (int index = 0; index < kMethodCount; ++index)
        state.methodFunctions[index] = nullptr;
}

// Deletes whatever part of the engine's state exists, whatever the counts still
// held on it. JS_Destroy runs it, and so does a JS_Init that ran out of memory,
// so that a half-built engine leaks nothing and a later JS_Destroy finds nothing.
void tearDown(Engine& state)
{
    interp::deletePooledFrames();
    state.framePoolOpen = false;
    util::setReserveRelease(nullptr);
    static_cast<void>(objects::ArrayObject::releaseSpareArguments());
    delete state.nativeBody;
    state.nativeBody = nullptr;
    values::assignRef(state.valueReadByHost, static_cast<values::ScriptValue*>(nullptr));
    // Every object and function goes, the engine's own and those that scripts,
    // contexts or the host still hold (reference cycles included): pointers to
    // them are invalid afterwards, as the shared values are.
    values::destroyAllReferenceHolders();
    forgetNativeFunctions(state);
    // The shared values go after everything that may still hold them: deleting
    // a function or class object gives back its references, and a reference
    // given back to a deleted value would write freed memory.
    values::destroySharedValues();
    values::destroyNumberCache();
    util::freeBytes(state.numberCache);
    state.numberCache = nullptr;
    state.numberCacheCount = 0;
    util::releaseReusedBlocks();
    state.ready = false;
}

} // namespace

extern "C" {

JS_EXPORT void JS_CALL JS_Init(JS_GetPropertyCallback getProperty, JS_GetObjectPropertyCallback getObjectProperty,
                               JS_PutPropertyCallback putProperty, JS_CallHostCallback callHost,
                               JS_AllocNodeCallback allocNode, JS_ReportErrorCallback reportError)
{
    Engine& state = engine();
    state.randomSeeded = false;
    state.runningContext = nullptr;
    state.numberCacheCount = 0;
    state.framePoolOpen = true;
    util::setReserveRelease(objects::ArrayObject::releaseSpareArguments);
    state.numberCache = static_cast<values::NumberValue**>(
        util::allocateBytes(sizeof(values::NumberValue*) * kNumberCacheCapacity));
    state.hostCallbacks = {getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError};
    state.callbacks = guardedCallbacks(state.hostCallbacks);
    state.hostCallDepth = 0;
    bool built = state.numberCache != nullptr;
    built = built && createNativeFunctions(state);
    built = built && values::createSharedValues();
    if (built) {
        state.nativeBody = frontend::SyntaxNode::create(frontend::NativeBody, nullptr, 0);
        built = state.nativeBody != nullptr;
    }

    // An engine that could not be built completely is not left half-made.
    state.ready = built;
    if (!built)
        tearDown(state);
}

JS_EXPORT void JS_CALL JS_Destroy(void) { tearDown(engine()); }

} // extern "C"
