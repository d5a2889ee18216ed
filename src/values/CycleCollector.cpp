// The cycle collector: candidates, the trial deletion of their subgraph, and the destruction of garbage.
#include "values/CycleCollector.h"

#include "api/Engine.h"
#include "values/ReferenceHolder.h"

namespace zeljs::values {

void CycleCollector::append(HolderList& list, ReferenceHolder* holder) noexcept
{
    holder->m_cycleNext = nullptr;
    holder->m_cyclePrevious = list.last;
    if (list.last)
        list.last->m_cycleNext = holder;
    else
        list.first = holder;
    list.last = holder;
}

void CycleCollector::remove(HolderList& list, ReferenceHolder* holder) noexcept
{
    if (holder->m_cyclePrevious)
        holder->m_cyclePrevious->m_cycleNext = holder->m_cycleNext;
    else
        list.first = holder->m_cycleNext;
    if (holder->m_cycleNext)
        holder->m_cycleNext->m_cyclePrevious = holder->m_cyclePrevious;
    else
        list.last = holder->m_cyclePrevious;
    holder->m_cycleNext = nullptr;
    holder->m_cyclePrevious = nullptr;
}

// Step 1: every holder not yet on a list joins the gray list at its tail, so
// that the walk over the list reaches it in turn.
class CycleCollector::Gatherer final : public ReferenceVisitor {
public:
    explicit Gatherer(HolderList& gray) : m_gray(gray) {}
    void visit(ScriptValue* value) override
    {
        if (value->cycleColor() != CycleColor::Clear)
            return;
        auto* holder = static_cast<ReferenceHolder*>(value);
        holder->setCycleColor(CycleColor::Gray);
        holder->m_trialCount = holder->refCount();
        append(m_gray, holder);
        ++scanned;
    }
    int32_t scanned = 0;

private:
    HolderList& m_gray;
};

// Step 2: a count held from inside the subgraph is not an outside count.
class CycleCollector::Subtractor final : public ReferenceVisitor {
public:
    void visit(ScriptValue* value) override
    {
        if (value->cycleColor() == CycleColor::Gray)
            --static_cast<ReferenceHolder*>(value)->m_trialCount;
    }
};

// Step 3: whatever a live holder reaches is live.
class CycleCollector::Blackener final : public ReferenceVisitor {
public:
    Blackener(HolderList& gray, HolderList& black) : m_gray(gray), m_black(black) {}
    void visit(ScriptValue* value) override
    {
        if (value->cycleColor() != CycleColor::Gray)
            return;
        auto* holder = static_cast<ReferenceHolder*>(value);
        remove(m_gray, holder);
        holder->setCycleColor(CycleColor::Black);
        append(m_black, holder);
    }

private:
    HolderList& m_gray;
    HolderList& m_black;
};

void CycleCollector::noteCandidate(ReferenceHolder* holder) noexcept
{
    Engine& state = engine();
    if (!state.cycleCollectorEnabled)
        return;
    holder->setCycleColor(CycleColor::Candidate);
    holder->m_cyclePrevious = nullptr;
    holder->m_cycleNext = state.cycleCandidates;
    if (state.cycleCandidates)
        state.cycleCandidates->m_cyclePrevious = holder;
    state.cycleCandidates = holder;
    ++state.cycleCandidateCount;
}

CollectionResult CycleCollector::collect() noexcept
{
    Engine& state = engine();
    CollectionResult result;
    if (!state.cycleCandidates || state.collectingCycles || state.drainingReleases)
        return result;
    state.collectingCycles = true;

    // The candidates become the start of the gray list.
    HolderList gray;
    gray.first = state.cycleCandidates;
    for (ReferenceHolder* holder = gray.first; holder; holder = holder->m_cycleNext) {
        holder->setCycleColor(CycleColor::Gray);
        holder->m_trialCount = holder->refCount();
        gray.last = holder;
    }
    result.candidates = state.cycleCandidateCount;
    state.cycleCandidates = nullptr;
    state.cycleCandidateCount = 0;

    // 1. Gather the subgraph: the walk reaches holders appended behind it.
    Gatherer gatherer(gray);
    for (ReferenceHolder* holder = gray.first; holder; holder = holder->m_cycleNext)
        holder->forEachCountedReference(gatherer);
    result.scanned = result.candidates + gatherer.scanned;

    // 2. Take away the counts the subgraph holds on itself.
    Subtractor subtractor;
    for (ReferenceHolder* holder = gray.first; holder; holder = holder->m_cycleNext)
        holder->forEachCountedReference(subtractor);

    // 3. Holders with an outside count are live, and so is all they reach.
    HolderList black;
    for (ReferenceHolder* holder = gray.first; holder;) {
        ReferenceHolder* next = holder->m_cycleNext;
        if (holder->m_trialCount > 0) {
            remove(gray, holder);
            holder->setCycleColor(CycleColor::Black);
            append(black, holder);
        }
        holder = next;
    }
    Blackener blackener(gray, black);
    for (ReferenceHolder* holder = black.first; holder; holder = holder->m_cycleNext)
        holder->forEachCountedReference(blackener);

    // 4. What is still gray is garbage. The extra count keeps every member alive
    // while the others give back their references (those counts land on other
    // garbage, on live holders, which keep an outside count, or on plain values,
    // released as usual); giving the extra counts back then frees each one.
    // Garbage and live holders are not candidates while this runs.
    for (ReferenceHolder* holder = gray.first; holder; holder = holder->m_cycleNext) {
        holder->setCycleColor(CycleColor::Garbage);
        retainValue(holder);
    }
    for (ReferenceHolder* holder = gray.first; holder; holder = holder->m_cycleNext)
        holder->releaseReferences();
    while (ReferenceHolder* holder = gray.first) {
        remove(gray, holder);
        if (holder->refCount() > 1) {
            // Held from somewhere no enumeration showed: left empty but valid.
            dropRef(holder);
            holder->setCycleColor(CycleColor::Clear);
            continue;
        }
        ++result.freed;
        dropRef(holder);
    }

    while (ReferenceHolder* holder = black.first) {
        remove(black, holder);
        holder->setCycleColor(CycleColor::Clear);
    }
    state.collectingCycles = false;
    return result;
}

void noteCycleCandidate(ScriptValue* value) noexcept
{
    // dropRef calls this only for Clear values, which are always holders.
    CycleCollector::noteCandidate(static_cast<ReferenceHolder*>(value));
}

void collectCyclesWhenIdle() noexcept
{
    const Engine& state = engine();
    if (!state.ready || !state.cycleCollectorEnabled || state.runningContext || state.hostCallDepth > 0)
        return;
    (void)CycleCollector::collect();
}

} // namespace zeljs::values
