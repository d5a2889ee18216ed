// Values that hold counted references to other values, all known to the engine.
#pragma once

#include "values/ScriptValue.h"

namespace zeljs::values {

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

private:
    ReferenceHolder* m_nextHolder = nullptr;
    ReferenceHolder* m_previousHolder = nullptr;

    friend void destroyAllReferenceHolders();
};

// Destroys every live object and function. First each is counted once more so
// that none is destroyed while the others give back their references; then all
// references are given back (values nobody else holds are released as usual);
// then every holder is deleted. Pointers to them are invalid afterwards.
void destroyAllReferenceHolders();

} // namespace zeljs::values
