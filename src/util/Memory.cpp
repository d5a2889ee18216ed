// The engine's allocator: the C runtime's heap, with a bound, counting, failure
// injection and free lists that recycle small blocks.
#include "util/Memory.h"

#include "util/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zeljs::util {

namespace {

// Small blocks are recycled: a freed block of at most kLargestReused bytes goes
// on the free list of its size class (its size as the C runtime reports it,
// in steps of kSizeStep, rounded down; an object freed by its class's size
// goes where the blocks of that size are served from), and an allocation of
// that class takes the most recently freed one. The lists hold at most kReusedBytesLimit bytes;
// past that, blocks go back to the runtime. A block on a list is still
// reserved from the runtime, so the heap bound and the usage count it; when an
// allocation would pass the bound, the lists are given back first, so they
// never make an allocation fail that would succeed without them.
constexpr std::size_t kSizeStep = 8;
constexpr std::size_t kLargestReused = 256;
constexpr std::size_t kSizeClasses = kLargestReused / kSizeStep + 1;
constexpr std::size_t kReusedBytesLimit = 512 * 1024;
constexpr bool kReuseBlocks = !kAddressSanitizer;

struct FreeBlock {
    FreeBlock* next;
};

// Which free list serves each requested size class: a class's fresh blocks
// are allocated at the class's size, and the runtime may round them up into a
// larger class (glibc makes every block under 25 bytes a 24-byte one), where
// they land when freed. Learned from the class's fresh blocks (the smallest
// class any of them had), so every block handed out for a class belongs on
// the class's list when it is freed by its size. 0 until the first fresh
// block: list 0 stays empty, so the first allocation of a class is fresh.
struct SizeClassTable {
    std::uint8_t listFor[kSizeClasses] = {};
};

struct AllocatorState {
    AllocationStats stats;
    std::uint64_t failAt = 0;
    bool failFromThereOn = false;
    AllocationObserver observer = nullptr;
    ReserveRelease reserveRelease = nullptr;
    // The host's bound (SIZE_MAX for none) and the bytes of every block the
    // engine holds or keeps on a free list, as the C runtime sized them.
    std::size_t heapLimit = SIZE_MAX;
    std::size_t heapBytes = 0;
    FreeBlock* freeLists[kSizeClasses] = {};
    SizeClassTable sizeClasses;
    std::size_t reusedBytes = 0; // on the free lists, counted by their classes' sizes
};

AllocatorState g_allocator;

// The observer and the injection, out of the way of ordinary allocations.
[[gnu::noinline]] bool observeAndInject(std::uint64_t attempt) noexcept
{
    if (g_allocator.observer)
        g_allocator.observer();
    if (g_allocator.failAt == 0)
        return false;
    return g_allocator.failFromThereOn ? attempt >= g_allocator.failAt : attempt == g_allocator.failAt;
}

inline bool shouldFail() noexcept
{
    const std::uint64_t attempt = ++g_allocator.stats.allocations;
    if (!g_allocator.observer && g_allocator.failAt == 0)
        return false;
    return observeAndInject(attempt);
}

// Whether growing the heap by size more bytes stays within the bound. The
// runtime rounds blocks up by a few bytes, so the bound can be passed by at
// most that rounding of one block.
bool fitsHeapLimit(std::size_t size) noexcept
{
    const std::size_t limit = g_allocator.heapLimit;
    return g_allocator.heapBytes <= limit && size <= limit - g_allocator.heapBytes;
}

// As fitsHeapLimit, giving the free lists back to the runtime first when the
// growth would not fit with them.
// Frees what the layers above keep for reuse, which may put blocks on the
// free lists; false when they kept nothing.
bool releaseReserves() noexcept { return g_allocator.reserveRelease && g_allocator.reserveRelease(); }

bool makeRoomFor(std::size_t size) noexcept
{
    if (fitsHeapLimit(size))
        return true;
    releaseReserves();
    if (g_allocator.reusedBytes == 0)
        return fitsHeapLimit(size);
    releaseReusedBlocks();
    return fitsHeapLimit(size);
}

// Puts a freed block on free list number list (0: none) while the lists have
// room; false when it must go back to the runtime.
bool keepForReuse(void* block, std::size_t list) noexcept
{
    if (list == 0 || g_allocator.reusedBytes >= kReusedBytesLimit)
        return false;
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->next = g_allocator.freeLists[list];
    g_allocator.freeLists[list] = freed;
    g_allocator.reusedBytes += list * kSizeStep;
    --g_allocator.stats.live;
    return true;
}

// The answer of a failed attempt, counted.
void* refuse() noexcept
{
    ++g_allocator.stats.refused;
    return nullptr;
}

// An allocation the free lists cannot serve: a fresh block from the runtime,
// within the bound. A small size is rounded up to its class's size.
[[gnu::noinline]] void* allocateFresh(std::size_t size) noexcept
{
    if (size == 0)
        size = 1;
    const std::size_t sizeClass = kReuseBlocks && size <= kLargestReused ? (size + kSizeStep - 1) / kSizeStep : 0;
    if (sizeClass)
        size = sizeClass * kSizeStep;
    if (!makeRoomFor(size))
        return refuse();
    void* block = std::malloc(size);
    if (!block && (releaseReserves() || g_allocator.reusedBytes != 0)) {
        releaseReusedBlocks();
        block = std::malloc(size);
    }
    if (!block)
        return refuse();
    const std::size_t reserved = heapBlockSize(block);
    g_allocator.heapBytes += reserved;
    ++g_allocator.stats.live;
    std::uint8_t& learned = g_allocator.sizeClasses.listFor[sizeClass];
    if (sizeClass && reserved / kSizeStep < kSizeClasses && (learned == 0 || reserved / kSizeStep < learned))
        learned = static_cast<std::uint8_t>(reserved / kSizeStep);
    return block;
}

} // namespace

void* allocateBytes(std::size_t size) noexcept
{
    if (shouldFail())
        return refuse();
    if (kReuseBlocks && size - 1 < kLargestReused) {
        const std::size_t list = g_allocator.sizeClasses.listFor[(size + kSizeStep - 1) / kSizeStep];
        FreeBlock* reused = g_allocator.freeLists[list];
        // A heap above the bound (the host lowered it) refuses every
        // allocation, a reused block included, as it would without the lists.
        if (reused && g_allocator.heapBytes <= g_allocator.heapLimit) {
            g_allocator.freeLists[list] = reused->next;
            g_allocator.reusedBytes -= list * kSizeStep;
            ++g_allocator.stats.live;
            return reused;
        }
    }
    return allocateFresh(size);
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
    if (size > old && !makeRoomFor(size - old))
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
    const std::size_t reserved = heapBlockSize(block);
    if (kReuseBlocks && reserved / kSizeStep < kSizeClasses && keepForReuse(block, reserved / kSizeStep))
        return;
    --g_allocator.stats.live;
    g_allocator.heapBytes -= reserved;
    std::free(block);
}

void freeBytes(void* block, std::size_t size) noexcept
{
    if (kReuseBlocks && block && size <= kLargestReused &&
        keepForReuse(block, g_allocator.sizeClasses.listFor[(size + kSizeStep - 1) / kSizeStep]))
        return;
    freeBytes(block);
}

void releaseReusedBlocks() noexcept
{
    for (FreeBlock*& list : g_allocator.freeLists) {
        while (FreeBlock* block = list) {
            list = block->next;
            g_allocator.heapBytes -= heapBlockSize(block);
            std::free(block);
        }
    }
    g_allocator.reusedBytes = 0;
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

void setHeapLimit(std::size_t bytes) noexcept { g_allocator.heapLimit = bytes ? bytes : SIZE_MAX; }

std::size_t heapBytesInUse() noexcept { return g_allocator.heapBytes; }

bool heapBelowHalfLimit() noexcept
{
    return g_allocator.heapBytes < g_allocator.heapLimit / 2;
}

void setAllocationFailure(std::uint64_t failAt, bool failFromThereOn) noexcept
{
    g_allocator.failAt = failAt;
    g_allocator.failFromThereOn = failFromThereOn;
}

AllocationStats allocationStats() noexcept { return g_allocator.stats; }

void resetAllocationCount() noexcept { g_allocator.stats.allocations = 0; }

void setAllocationObserver(AllocationObserver observer) noexcept { g_allocator.observer = observer; }

void setReserveRelease(ReserveRelease release) noexcept { g_allocator.reserveRelease = release; }

} // namespace zeljs::util
