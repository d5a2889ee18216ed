// TimerQueue.cpp: the pending timers, earliest first.
#include "TimerQueue.h"

namespace zeljs::tool {

int TimerQueue::set(int window, std::string code, std::int64_t now, std::int64_t delay)
{
    if (delay < 0)
        delay = 0;
    Timer timer;
    timer.id = ++m_lastId;
    timer.window = window;
    timer.code = std::move(code);
    timer.due = now + delay;
    m_dueById[timer.id] = timer.due;
    const int id = timer.id;
    m_byOrder.emplace(std::make_pair(timer.due, id), std::move(timer));
    return id;
}

bool TimerQueue::clear(int id)
{
    auto found = m_dueById.find(id);
    if (found == m_dueById.end())
        return false;
    m_byOrder.erase({found->second, id});
    m_dueById.erase(found);
    return true;
}

bool TimerQueue::takeNext(Timer& timer)
{
    if (m_byOrder.empty())
        return false;
    auto first = m_byOrder.begin();
    timer = std::move(first->second);
    m_byOrder.erase(first);
    m_dueById.erase(timer.id);
    return true;
}

bool TimerQueue::nextDue(std::int64_t& due) const
{
    if (m_byOrder.empty())
        return false;
    due = m_byOrder.begin()->first.first;
    return true;
}

} // namespace zeljs::tool
