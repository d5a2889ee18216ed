// Values that hold counted references to other values, all known to the engine.
#pragma once

#include "values/ScriptValue.h"

#include <cstdint>

namespace zeljs::values {

class CycleCollector;

// Receives the counted references a holder enumerates, one call per count held
// (a value held twice is visited twice). The value is never null.
class ReferenceVisitor {
public:
    virtual void visit(ScriptValue* value) = 0;

protected:
    ~ReferenceVisitor() = default;
};

// The base of objects and functions: the values that can hold other values and
// so form reference cycles that counting alone never frees. Every one is linked
// into one engine-wide list from construction to destruction, so that JS_Destroy
// can free them all, whatever counts scripts, contexts or the host still hold.
class ReferenceHolder : public ScriptValue {
public:
    ReferenceHolder();
    ~ReferenceHolder() override;

    // Gives back every counted reference this value holds and forgets it, leaving
    // the value empty but valid. Each class gives back its own fields and then
    // calls its base class's version; its destructor calls its own version.
    virtual void releaseReferences() {}

    // Visits every counted value reference this holder keeps: exactly the ones
    // releaseReferences gives back. Each class visits its own fields next to
    // where it gives them back and then calls its base class's version. The
    // cycle collector relies on this being exact: a count left out only keeps
    // its target alive, but a reference visited that holds no count would let
    // the collector free a value still in use.
    virtual void forEachCountedReference(ReferenceVisitor& visitor) = 0;

    // The next holder on the engine-wide list that starts at engine().referenceHolders.
    ReferenceHolder* nextHolder() const { return m_nextHolder; }

private:
    void setCycleColor(CycleColor color) { m_cycleColor = color; }

    ReferenceHolder* m_nextHolder = nullptr;
    ReferenceHolder* m_previousHolder = nullptr;

    // The cycle collector's list links (the candidate list between collections,
    // its working lists during one) and the count it works on while collecting.
    ReferenceHolder* m_cycleNext = nullptr;
    ReferenceHolder* m_cyclePrevious = nullptr;
    int32_t m_trialCount = 0;

    friend void destroyAllReferenceHolders();
    friend class CycleCollector;
    friend void noteCycleCandidate(ScriptValue* value) noexcept;
};

// Destroys every live object and function. First each is counted once more so
// that none is destroyed while the others give back their references; then all
// references are given back (values nobody else holds are released as usual);
// then every holder is deleted. Pointers to them are invalid afterwards.
void destroyAllReferenceHolders();

} // namespace zeljs::values
