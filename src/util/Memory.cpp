// The engine's allocator: the C runtime's heap, with counting and failure injection.
#include "util/Memory.h"

#include <cstdlib>
#include <cstring>

namespace zeljs::util {

namespace {

struct AllocatorState {
    AllocationStats stats;
    std::uint64_t failAt = 0;
    bool failFromThereOn = false;
};

AllocatorState g_allocator;

bool shouldFail() noexcept
{
    std::uint64_t attempt = ++g_allocator.stats.allocations;
    if (g_allocator.failAt == 0)
        return false;
    return g_allocator.failFromThereOn ? attempt >= g_allocator.failAt : attempt == g_allocator.failAt;
}

} // namespace

void* allocateBytes(std::size_t size) noexcept
{
    if (shouldFail())
        return nullptr;
    void* block = std::malloc(size ? size : 1);
    if (block)
        ++g_allocator.stats.live;
    return block;
}

void* reallocateBytes(void* block, std::size_t size) noexcept
{
    if (!block)
        return allocateBytes(size);
    if (shouldFail())
        return nullptr;
    return std::realloc(block, size ? size : 1);
}

void freeBytes(void* block) noexcept
{
    if (!block)
        return;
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

void setAllocationFailure(std::uint64_t failAt, bool failFromThereOn) noexcept
{
    g_allocator.failAt = failAt;
    g_allocator.failFromThereOn = failFromThereOn;
}

AllocationStats allocationStats() noexcept { return g_allocator.stats; }

void resetAllocationCount() noexcept { g_allocator.stats.allocations = 0; }

} // namespace zeljs::util
