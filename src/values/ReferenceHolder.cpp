// The engine-wide list of objects and functions, and their destruction at tear-down.
#include "values/ReferenceHolder.h"

#include "api/Engine.h"

namespace zeljs::values {

ReferenceHolder::ReferenceHolder()
{
    ReferenceHolder*& first = engine().referenceHolders;
    m_nextHolder = first;
    if (first)
        first->m_previousHolder = this;
    first = this;
}

ReferenceHolder::~ReferenceHolder()
{
    if (m_previousHolder)
        m_previousHolder->m_nextHolder = m_nextHolder;
    else
        engine().referenceHolders = m_nextHolder;
    if (m_nextHolder)
        m_nextHolder->m_previousHolder = m_previousHolder;
}

void destroyAllReferenceHolders()
{
    Engine& state = engine();
    for (ReferenceHolder* holder = state.referenceHolders; holder; holder = holder->m_nextHolder)
        retainValue(holder);
    for (ReferenceHolder* holder = state.referenceHolders; holder; holder = holder->m_nextHolder)
        holder->releaseReferences();
    while (ReferenceHolder* holder = state.referenceHolders)
        delete holder; // unlinks itself; it holds nothing any more
}

} // namespace zeljs::values
