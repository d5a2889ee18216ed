// The callback recorder of the internal front-end tests.
#include "support/CallbackRecorder.h"

#include "api/Engine.h"

#include <cstdlib>

namespace zeljs::testing {

namespace {

CallbackRecorder* g_current = nullptr;

void* JS_CALL allocNode(JS_Word arena, uint32_t size)
{
    CallbackRecorder& recorder = CallbackRecorder::current();
    recorder.arenaRequests.emplace_back(arena, size);
    if (recorder.failArenaFrom != 0 && recorder.arenaRequests.size() >= recorder.failArenaFrom)
        return nullptr;
    void* block = std::calloc(1, size);
    recorder.arenaBlocks.push_back(block);
    return block;
}

void JS_CALL reportError(JS_Handle handle, int code, const char* message)
{
    CallbackRecorder::current().reports.push_back({handle, code, message ? message : ""});
}

} // namespace

CallbackRecorder::CallbackRecorder()
    : m_previousAllocNode(engine().callbacks.allocNode)
    , m_previousReportError(engine().callbacks.reportError)
{
    g_current = this;
    engine().callbacks.allocNode = allocNode;
    engine().callbacks.reportError = reportError;
}

CallbackRecorder::~CallbackRecorder()
{
    engine().callbacks.allocNode = m_previousAllocNode;
    engine().callbacks.reportError = m_previousReportError;
    for (void* block : arenaBlocks)
        std::free(block);
    g_current = nullptr;
}

CallbackRecorder& CallbackRecorder::current() { return *g_current; }

} // namespace zeljs::testing
