// The exchange sort's order: ranks of the texts and a minimum tree find each exchange in logarithmic time.
#include "objects/ExchangeSort.h"

#include "util/Memory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zeljs::objects {

namespace {

// The rank of an entry without a text: nothing ever sorts after it.
constexpr int32_t kNoText = INT32_MAX;

// A tree of the minimum rank over ranges of positions: leaves at
// [size, 2 * size), node k holding the minimum of nodes 2k and 2k + 1.
// Positions past the count hold kNoText.
class MinimumTree {
public:
    MinimumTree(int32_t* nodes, uint32_t size) : m_nodes(nodes), m_size(size) {}

    // Sets the leaves of positions [from, count) from the slots' ranks (and,
    // when from is 0, the padding after them) and recomputes their ancestors:
    // work in proportion to count - from.
    void rebuild(const uint64_t* slots, uint32_t from, uint32_t count)
    {
        const uint32_t end = from == 0 ? m_size : count;
        for (uint32_t at = from; at < end; ++at)
            m_nodes[m_size + at] = at < count ? static_cast<int32_t>(slots[at] >> 32) : kNoText;
        uint32_t low = m_size + from;
        uint32_t high = m_size + end - 1;
        while (low > 1) {
            low >>= 1;
            high >>= 1;
            for (uint32_t node = low; node <= high; ++node)
                m_nodes[node] = std::min(m_nodes[2 * node], m_nodes[2 * node + 1]);
        }
    }

    void set(uint32_t position, int32_t rank)
    {
        uint32_t node = m_size + position;
        m_nodes[node] = rank;
        for (node >>= 1; node >= 1; node >>= 1)
            m_nodes[node] = std::min(m_nodes[2 * node], m_nodes[2 * node + 1]);
    }

    // The first position at or after from whose rank is below rank; count
    // (past the end) when there is none.
    uint32_t firstBelow(uint32_t from, int32_t rank, uint32_t count) const
    {
        if (from >= count)
            return count;
        uint32_t node = m_size + from;
        if (m_nodes[node] < rank)
            return from;
        // Climb until a right sibling holds a smaller rank; its range starts
        // just after everything searched so far.
        for (;;) {
            if ((node & 1u) == 0 && m_nodes[node + 1] < rank) {
                ++node;
                break;
            }
            node >>= 1;
            if (node <= 1)
                return count;
        }
        while (node < m_size) {
            node <<= 1;
            if (m_nodes[node] >= rank)
                ++node;
        }
        return node - m_size;
    }

private:
    int32_t* m_nodes;
    uint32_t m_size;
};

bool sortsBefore(const char* first, const char* second) { return std::strcmp(first, second) < 0; }

// ranks[entry]: equal texts share a rank, and ranks follow the byte order.
void rankTexts(const char* const* texts, uint32_t count, uint32_t* byText, int32_t* ranks)
{
    uint32_t withText = 0;
    for (uint32_t entry = 0; entry < count; ++entry) {
        if (texts[entry])
            byText[withText++] = entry;
        else
            ranks[entry] = kNoText;
    }
    std::sort(byText, byText + withText,
              [texts](uint32_t first, uint32_t second) { return sortsBefore(texts[first], texts[second]); });
    int32_t rank = 0;
    for (uint32_t at = 0; at < withText; ++at) {
        if (at > 0 && sortsBefore(texts[byText[at - 1]], texts[byText[at]]))
            ++rank;
        ranks[byText[at]] = rank;
    }
}

// A position's entry and its rank in one word, the rank in the high half, so
// that the walk moves both with plain integer selects.
uint64_t slotOf(int32_t rank, uint32_t entry) { return static_cast<uint64_t>(static_cast<uint32_t>(rank)) << 32 | entry; }
int32_t rankOf(uint64_t slot) { return static_cast<int32_t>(slot >> 32); }

// The rest of one pass, position by position from `from`, as the plain sort
// walks: the running minimum at the outer position changes places with every
// later entry that ranks strictly below it. Written without branches, since
// about every other step on unordered input is an exchange.
void walkPass(uint64_t* slots, uint32_t outer, uint32_t from, uint32_t count)
{
    // The rank and the entry of the minimum are carried apart, so that each
    // step's comparison waits only on the previous step's rank select.
    uint32_t minimumRank = static_cast<uint32_t>(slots[outer] >> 32);
    uint32_t minimumEntry = static_cast<uint32_t>(slots[outer]);
    for (uint32_t at = from; at < count; ++at) {
        const uint64_t here = slots[at];
        const uint32_t hereRank = static_cast<uint32_t>(here >> 32);
        const uint32_t hereEntry = static_cast<uint32_t>(here);
        const bool below = hereRank < minimumRank;
        slots[at] = below ? (static_cast<uint64_t>(minimumRank) << 32 | minimumEntry) : here;
        minimumEntry = below ? hereEntry : minimumEntry;
        minimumRank = below ? hereRank : minimumRank;
    }
    slots[outer] = static_cast<uint64_t>(minimumRank) << 32 | minimumEntry;
}

} // namespace

bool exchangeSortOrder(const char* const* texts, uint32_t* order, uint32_t count)
{
    if (count < 2)
        return true;
    uint32_t size = 1;
    uint32_t depth = 0;
    while (size < count) {
        size <<= 1;
        ++depth;
    }
    // One block: the slots by position, the tree, the ranks by entry and the
    // entries ordered by text while ranking.
    const std::size_t bytes = static_cast<std::size_t>(count) * (sizeof(uint64_t) + 2 * sizeof(int32_t)) +
                              static_cast<std::size_t>(size) * 2 * sizeof(int32_t);
    char* block = static_cast<char*>(util::allocateBytes(bytes));
    if (!block)
        return false;
    auto* slots = static_cast<uint64_t*>(static_cast<void*>(block));
    auto* nodes = static_cast<int32_t*>(static_cast<void*>(slots + count));
    int32_t* rankOfEntry = nodes + 2 * static_cast<std::size_t>(size);
    auto* byText = static_cast<uint32_t*>(static_cast<void*>(rankOfEntry + count));
    MinimumTree tree(nodes, size);

    // Ranks are below kNoText, so the high halves compare as the ranks do.
    rankTexts(texts, count, byText, rankOfEntry);
    for (uint32_t at = 0; at < count; ++at)
        slots[at] = slotOf(rankOfEntry[order[at]], order[at]);
    tree.rebuild(slots, 0, count);

    for (uint32_t outer = 0; outer + 1 < count; ++outer) {
        // An entry without a text at the outer position exchanges with nothing.
        if (rankOf(slots[outer]) == kNoText)
            continue;
        // Finding an exchange in the tree costs about 2 * depth steps; past
        // this many exchanges the pass walks the positions one by one instead.
        const uint32_t budget = std::max<uint32_t>(4, (count - outer) / (4 * depth + 4));
        uint32_t inner = outer;
        uint32_t exchanges = 0;
        for (;;) {
            inner = tree.firstBelow(inner + 1, rankOf(slots[outer]), count);
            if (inner >= count)
                break;
            std::swap(slots[outer], slots[inner]);
            tree.set(inner, rankOf(slots[inner]));
            if (++exchanges == budget) {
                walkPass(slots, outer, inner + 1, count);
                tree.rebuild(slots, inner + 1, count);
                break;
            }
        }
        // The tree is never asked about the outer position again: every later
        // search starts after it.
    }
    for (uint32_t at = 0; at < count; ++at)
        order[at] = static_cast<uint32_t>(slots[at]);
    util::freeBytes(block);
    return true;
}

void plainExchangeSort(const char* const* texts, uint32_t* order, uint32_t count)
{
    for (uint32_t outer = 0; outer < count; ++outer) {
        if (!texts[order[outer]])
            continue;
        for (uint32_t inner = outer + 1; inner < count; ++inner) {
            const char* innerText = texts[order[inner]];
            if (innerText && std::strcmp(texts[order[outer]], innerText) > 0)
                std::swap(order[outer], order[inner]);
        }
    }
}

} // namespace zeljs::objects
