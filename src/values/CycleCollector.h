// Reclaiming reference cycles among objects and functions by trial deletion.
#pragma once

#include <cstdint>

namespace zeljs::values {

class ReferenceHolder;

// What one collection did.
struct CollectionResult {
    int32_t candidates = 0; // candidates taken from the list
    int32_t scanned = 0;    // holders in the candidates' subgraph
    int32_t freed = 0;      // holders destroyed as garbage
};

// A synchronous collector of reference cycles. Counting frees every value
// whose last holder lets go, but never a group of objects and functions that
// hold each other (a window and the functions declared on it, an object that
// stores itself). Such a group can only become unreachable when some member's
// count is lowered without reaching zero, so every such holder is remembered
// as a candidate. A collection then works on the candidates' subgraph alone:
//   1. gather every holder reachable from a candidate, each starting from its
//      real count;
//   2. subtract every count one of them holds on another: what is left is the
//      count held from outside the subgraph (the host, contexts and their
//      frames, the engine's shared values and built-in objects);
//   3. everything reachable from a holder with an outside count is live;
//   4. the rest is kept alive only by itself and is destroyed: each is counted
//      once more so that none goes while the others give back their
//      references, then all give back their references, then the extra counts
//      are given back, which frees them through the reference protocol's queue.
// Every step is a loop over intrusive lists: no recursion, no allocation, so a
// collection cannot fail for lack of memory. Real counts are never changed
// except in step 4.
class CycleCollector {
public:
    // Collects now. Must not run while an evaluation, a host callback or a
    // cascade of releases is under way (collectCyclesWhenIdle checks).
    static CollectionResult collect() noexcept;

    // Adds a holder whose count was lowered to the candidate list.
    static void noteCandidate(ReferenceHolder* holder) noexcept;

private:
    // A list through the holders' collector links; a holder is on at most one.
    struct HolderList {
        ReferenceHolder* first = nullptr;
        ReferenceHolder* last = nullptr;
    };
    static void append(HolderList& list, ReferenceHolder* holder) noexcept;
    static void remove(HolderList& list, ReferenceHolder* holder) noexcept;

    class Gatherer;
    class Subtractor;
    class Blackener;
};

// Runs a collection unless the engine is inside JS_Evaluate, inside a host
// callback, already collecting, or the collector is switched off; then the
// candidates wait for the next chance. The exports through which the host
// gives references back call it last.
void collectCyclesWhenIdle() noexcept;

} // namespace zeljs::values
