// HostCallbacks.cpp: the six functions the engine calls, handed on to the browser.
#include "HostCallbacks.h"

#include "Browser.h"
#include "zeljs32.h"

namespace zeljs::tool {

namespace {

Browser* g_browser = nullptr;

// Callback 1: a plain property. The class code is not needed: the handle
// alone names the object.
int JS_CALL getProperty(JS_Handle host, int nameId, int, const char** text, int* integer, int* truth)
{
    return g_browser ? g_browser->readProperty(host, nameId, text, integer, truth) : 3;
}

// Callback 2: an object-valued property.
JS_Value* JS_CALL getObjectProperty(JS_Handle host, int nameId, int)
{
    return g_browser ? g_browser->readObjectProperty(host, nameId) : nullptr;
}

// Callback 3: an assignment, with the operator ("=", "+=", "++"...) that the
// host applies to the property's present value.
const char* JS_CALL putProperty(JS_Handle host, int nameId, int, const char* text, JS_Value* object,
                                int operatorCode)
{
    return g_browser ? g_browser->writeProperty(host, nameId, text, object, operatorCode) : nullptr;
}

// Callback 4: a browser method.
JS_Word JS_CALL callHost(JS_Handle host, JS_Handle second, int nativeId, JS_Value* arguments, JS_Word* out1,
                         JS_Word* out2)
{
    return g_browser ? g_browser->callMethod(host, second, nativeId, arguments, out1, out2) : 0;
}

// Callback 5: node memory for arena scripts. This host makes none (every
// script is created with arena 0), so no request is ever answered.
void* JS_CALL allocNode(JS_Word, uint32_t) { return nullptr; }

// Callback 6: an error report.
void JS_CALL reportError(JS_Handle, int code, const char* message)
{
    if (g_browser)
        g_browser->reportError(code, message);
}

} // namespace

void startEngine(Browser& browser)
{
    g_browser = &browser;
    JS_Init(getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError);
}

void stopEngine()
{
    JS_Destroy();
    g_browser = nullptr;
}

Browser* engineBrowser() { return g_browser; }

} // namespace zeljs::tool
