// The one path through which the engine allocates memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace zeljs::util {

// Raw bytes from the heap; null when memory runs out (never throws).
[[nodiscard]] void* allocateBytes(std::size_t size) noexcept;
// Grows or shrinks a block from allocateBytes; null (and the old block kept) on failure.
[[nodiscard]] void* reallocateBytes(void* block, std::size_t size) noexcept;
void freeBytes(void* block) noexcept;
// Frees a block that allocateBytes gave for size bytes and that was never
// reallocated, without asking the runtime how large it is.
void freeBytes(void* block, std::size_t size) noexcept;

// A heap copy of exactly length bytes plus a terminating NUL, or null.
[[nodiscard]] char* copyText(const char* text, std::size_t length) noexcept;

// Base of every engine class that lives on the heap: `new (std::nothrow) T` and
// `delete` go through allocateBytes and freeBytes, delete with the size of the
// object's class. A class whose objects share their block with more bytes
// (a record and its name) declares an unsized operator delete of its own.
// Placement into host memory (arena syntax nodes) stays possible.
class Allocated {
public:
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateBytes(size); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block, std::size_t size) noexcept { freeBytes(block, size); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { freeBytes(block); }
    static void operator delete(void*, void*) noexcept {}

    // Plain `new` would throw on failure; the engine never uses it.
    static void* operator new(std::size_t) = delete;
};

// The host's bound on the engine's heap (0: none) and what the engine has
// reserved from the C runtime now, in the bytes the bound counts: the blocks
// it holds and the small freed blocks it keeps for reuse (at most 512 KB,
// given back before the bound refuses an allocation). An allocation that would
// pass the bound fails like one the machine refused.
void setHeapLimit(std::size_t bytes) noexcept;
std::size_t heapBytesInUse() noexcept;
// Whether what the engine holds is below half the bound (always true without
// one): caches of spare blocks grow only while it is.
bool heapBelowHalfLimit() noexcept;

// Gives the freed blocks kept for reuse back to the C runtime (engine
// tear-down does, so that nothing stays reserved).
void releaseReusedBlocks() noexcept;

// What the layers above keep for reuse (the engine's spare argument lists):
// release frees it, answering whether there was any, and is called before an
// allocation is refused for the bound or by the runtime, ahead of the free
// lists. Null (the default) calls nothing.
using ReserveRelease = bool (*)();
void setReserveRelease(ReserveRelease release) noexcept;

// Failure injection for the allocation-failure tests: allocations are counted
// from the last reset, and the one numbered failAt (1-based) fails, or, with
// failFromThereOn, every allocation from it on. failAt 0 disables injection.
struct AllocationStats {
    std::uint64_t allocations = 0; // successful and failed attempts since the reset
    std::uint64_t live = 0;        // blocks allocated and not yet freed
    std::uint64_t refused = 0;     // attempts that failed (injected, past the bound or by the machine), ever
};
void setAllocationFailure(std::uint64_t failAt, bool failFromThereOn) noexcept;
AllocationStats allocationStats() noexcept;
void resetAllocationCount() noexcept;

// Called at every allocation attempt, before injection decides its fate; the
// allocation-failure tests use it to learn where the engine allocates. Null
// (the default) calls nothing.
using AllocationObserver = void (*)();
void setAllocationObserver(AllocationObserver observer) noexcept;

} // namespace zeljs::util
