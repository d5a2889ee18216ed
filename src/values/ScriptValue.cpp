// Releasing values: the number cache and the queue that destroys values without recursion.
#include "values/ScriptValue.h"

#include "api/Engine.h"
#include "values/NumberValue.h"

namespace zeljs::values {

void DeferredReleases::drainQueue() noexcept
{
    Engine& state = engine();
    state.drainingReleases = true;
    while (ScriptValue* next = state.pendingRelease) {
        state.pendingRelease = next->m_nextPending;
        next->m_nextPending = nullptr;
        delete next;
    }
    state.drainingReleases = false;
}

// A released number is kept for reuse while the cache has room. Everything else
// is queued and destroyed by the outermost release: a destructor that gives back
// its own references only queues them, so releasing a chain of any length runs
// in this one loop with constant machine stack.
void releaseValue(ScriptValue* value) noexcept
{
    if (!value)
        return;
    Engine& state = engine();
    if (value->m_isNumberValue && state.numberCache && state.numberCacheCount < kNumberCacheCapacity) {
        state.numberCache[state.numberCacheCount++] = static_cast<NumberValue*>(value);
        return;
    }
    value->m_nextPending = state.pendingRelease;
    state.pendingRelease = value;
    if (state.drainingReleases)
        return;
    DeferredReleases::drainQueue();
}

DeferredReleases::DeferredReleases() noexcept : m_outermost(!engine().drainingReleases)
{
    engine().drainingReleases = true;
}

DeferredReleases::~DeferredReleases()
{
    if (m_outermost)
        drainQueue();
}

} // namespace zeljs::values
