// The engine-wide list of objects and functions, and their destruction at tear-down.
#include "values/ReferenceHolder.h"

#include "api/Engine.h"

namespace zeljs::values {

ReferenceHolder::ReferenceHolder()
{
    Engine& state = engine();
    ReferenceHolder*& first = state.referenceHolders;
    m_nextHolder = first;
    if (first)
        first->m_previousHolder = this;
    first = this;
    ++state.liveReferenceHolders;
    setCycleColor(CycleColor::Clear);
}

ReferenceHolder::~ReferenceHolder()
{
    Engine& state = engine();
    if (m_previousHolder)
        m_previousHolder->m_nextHolder = m_nextHolder;
    else
        state.referenceHolders = m_nextHolder;
    if (m_nextHolder)
        m_nextHolder->m_previousHolder = m_previousHolder;
    --state.liveReferenceHolders;
    // A candidate that dies of its last count leaves the candidate list. The
    // collector never destroys a holder while it is on one of its own lists.
    if (cycleColor() == CycleColor::Candidate) {
        if (m_cyclePrevious)
            m_cyclePrevious->m_cycleNext = m_cycleNext;
        else
            state.cycleCandidates = m_cycleNext;
        if (m_cycleNext)
            m_cycleNext->m_cyclePrevious = m_cyclePrevious;
        --state.cycleCandidateCount;
    }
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
