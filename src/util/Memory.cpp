// The engine's allocator: the C runtime's heap, with a bound, counting and failure injection.
#include "util/Memory.h"

#include "util/Platform.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace zeljs::util {

namespace {

struct AllocatorState {
    AllocationStats stats;
    std::uint64_t failAt = 0;
    bool failFromThereOn = false;
    AllocationObserver observer = nullptr;
    // The host's bound (0: none) and the bytes of every block the engine holds,
    // as the C runtime sized them.
    std::size_t heapLimit = 0;
    std::size_t heapBytes = 0;
};

AllocatorState g_allocator;

bool shouldFail() noexcept
{
    std::uint64_t attempt = ++g_allocator.stats.allocations;
    if (g_allocator.observer)
        g_allocator.observer();
    if (g_allocator.failAt == 0)
        return false;
    return g_allocator.failFromThereOn ? attempt >= g_allocator.failAt : attempt == g_allocator.failAt;
}

// Whether growing the heap by size more bytes stays within the bound. The
// runtime rounds blocks up by a few bytes, so the bound can be passed by at
// most that rounding of one block.
bool fitsHeapLimit(std::size_t size) noexcept
{
    const std::size_t limit = g_allocator.heapLimit;
    return limit == 0 || (g_allocator.heapBytes <= limit && size <= limit - g_allocator.heapBytes);
}

// The answer of a failed attempt, counted.
void* refuse() noexcept
{
    ++g_allocator.stats.refused;
    return nullptr;
}

} // namespace

void* allocateBytes(std::size_t size) noexcept
{
    if (size == 0)
        size = 1;
    if (shouldFail() || !fitsHeapLimit(size))
        return refuse();
    void* block = std::malloc(size);
    if (!block)
        return refuse();
    g_allocator.heapBytes += heapBlockSize(block);
    ++g_allocator.stats.live;
    return block;
}

void* reallocateBytes(void* block, std::size_t size) noexcept
{
    if (!block)
        return allocateBytes(size);
    if (size == 0)
        size = 1;
    if (shouldFail())
        return refuse();
    const std::size_t old = heapBlockSize(block);
    if (size > old && !fitsHeapLimit(size - old))
        return refuse();
    void* moved = std::realloc(block, size);
    if (!moved)
        return refuse();
    g_allocator.heapBytes = g_allocator.heapBytes - old + heapBlockSize(moved);
    return moved;
}

void freeBytes(void* block) noexcept
{
    if (!block)
        return;
    g_allocator.heapBytes -= heapBlockSize(block);
    --g_allocator.stats.live;
    std::free(block);
}

char* copyText(const char* text, std::size_t length) noexcept
{
    char* copy = static_cast<char*>(allocateBytes(length + 1));
    if (!copy)
        return nullptr;
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void setHeapLimit(std::size_t bytes) noexcept { g_allocator.heapLimit = bytes; }

std::size_t heapBytesInUse() noexcept { return g_allocator.heapBytes; }

bool heapBelowHalfLimit() noexcept
{
    return g_allocator.heapLimit == 0 || g_allocator.heapBytes < g_allocator.heapLimit / 2;
}

void setAllocationFailure(std::uint64_t failAt, bool failFromThereOn) noexcept
{
    g_allocator.failAt = failAt;
    g_allocator.failFromThereOn = failFromThereOn;
}

AllocationStats allocationStats() noexcept { return g_allocator.stats; }

void resetAllocationCount() noexcept { g_allocator.stats.allocations = 0; }

void setAllocationObserver(AllocationObserver observer) noexcept { g_allocator.observer = observer; }

} // namespace zeljs::util
