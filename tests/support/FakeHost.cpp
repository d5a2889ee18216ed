// The recording fake host behind the behaviour tests.
#include "support/FakeHost.h"

#include <cstdlib>

namespace zeljs::testing {

namespace {

FakeHost* g_current = nullptr;

int JS_CALL getProperty(JS_Handle, int, int, const char**, int*, int*) { return 3; }
JS_Value* JS_CALL getObjectProperty(JS_Handle, int, int) { return nullptr; }
const char* JS_CALL putProperty(JS_Handle, int, int, const char* text, JS_Value*, int) { return text; }
JS_Word JS_CALL callHost(JS_Handle, JS_Handle, int, JS_Value*, JS_Word*, JS_Word*) { return 0; }

void* JS_CALL allocNode(JS_Word arena, uint32_t size)
{
    FakeHost& host = FakeHost::current();
    host.arenaRequests.emplace_back(arena, size);
    void* block = std::calloc(1, size);
    host.arenaBlocks.push_back(block);
    return block;
}

void JS_CALL reportError(JS_Handle handle, int code, const char* message)
{
    FakeHost::current().reports.push_back({handle, code, message ? message : ""});
}

} // namespace

FakeHost::FakeHost()
{
    g_current = this;
    JS_Init(getProperty, getObjectProperty, putProperty, callHost, allocNode, reportError);
}

FakeHost::~FakeHost()
{
    JS_Destroy();
    for (void* block : arenaBlocks)
        std::free(block);
    g_current = nullptr;
}

FakeHost& FakeHost::current() { return *g_current; }

JS_Script* FakeHost::load(const std::string& source, int* code)
{
    JS_Script* script = JS_CreateScript(0);
    const char* cursor = source.data();
    *code = JS_LoadScript(script, &cursor, source.data() + source.size(), 0);
    return script;
}

} // namespace zeljs::testing
