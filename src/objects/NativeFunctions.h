// The engine's shared native function objects, found by NativeId.
#pragma once

#include "api/Engine.h"

#include <cstdint>

namespace zeljs::objects {

// The shared function object of a NativeId (1000 to 1116 or 2000 to 2033), or
// null for any other id or before JS_Init made it.
inline FunctionObject* nativeFunction(int32_t nativeId)
{
    if (nativeId >= kFirstMethodId && nativeId < kFirstMethodId + kMethodCount)
        return engine().methodFunctions[nativeId - kFirstMethodId];
    if (nativeId >= kFirstConstructorId && nativeId < kFirstConstructorId + kConstructorCount)
        return engine().constructorFunctions[nativeId - kFirstConstructorId];
    return nullptr;
}

} // namespace zeljs::objects
