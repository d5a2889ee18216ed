// Host callbacks wrapped so that the engine knows when the host is running inside one.
#include "api/CallbackGuard.h"

namespace zeljs {

namespace {

// Raises the depth for the lifetime of one host call.
class HostCall {
public:
    HostCall() { ++engine().hostCallDepth; }
    ~HostCall() { --engine().hostCallDepth; }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
};

int JS_CALL guardedGetProperty(JS_Handle host, int nameId, int classCode, const char** text, int* integer,
                               int* truth)
{
    HostCall call;
    return engine().hostCallbacks.getProperty(host, nameId, classCode, text, integer, truth);
}

JS_Value* JS_CALL guardedGetObjectProperty(JS_Handle host, int nameId, int classCode)
{
    HostCall call;
    return engine().hostCallbacks.getObjectProperty(host, nameId, classCode);
}

const char* JS_CALL guardedPutProperty(JS_Handle host, int nameId, int classCode, const char* text,
                                       JS_Value* object, int operatorCode)
{
    HostCall call;
    return engine().hostCallbacks.putProperty(host, nameId, classCode, text, object, operatorCode);
}

JS_Word JS_CALL guardedCallHost(JS_Handle host, JS_Handle second, int nativeId, JS_Value* arguments, JS_Word* out1,
                                JS_Word* out2)
{
    HostCall call;
    return engine().hostCallbacks.callHost(host, second, nativeId, arguments, out1, out2);
}

void* JS_CALL guardedAllocNode(JS_Word arena, uint32_t size)
{
    HostCall call;
    return engine().hostCallbacks.allocNode(arena, size);
}

void JS_CALL guardedReportError(JS_Handle handle, int code, const char* message)
{
    HostCall call;
    engine().hostCallbacks.reportError(handle, code, message);
}

} // namespace

HostCallbacks guardedCallbacks(const HostCallbacks& host)
{
    HostCallbacks guarded;
    guarded.getProperty = host.getProperty ? guardedGetProperty : nullptr;
    guarded.getObjectProperty = host.getObjectProperty ? guardedGetObjectProperty : nullptr;
    guarded.putProperty = host.putProperty ? guardedPutProperty : nullptr;
    guarded.callHost = host.callHost ? guardedCallHost : nullptr;
    guarded.allocNode = host.allocNode ? guardedAllocNode : nullptr;
    guarded.reportError = host.reportError ? guardedReportError : nullptr;
    return guarded;
}

} // namespace zeljs
