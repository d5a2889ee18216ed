// The exchange sort's order, computed from the texts' ranks and the runs of equal texts.
#include "objects/ExchangeSort.h"

#include "util/Memory.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zeljs::objects {

namespace {

bool sortsBefore(const char* first, const char* second) { return std::strcmp(first, second) < 0; }

// Counts of ranks seen so far, for "how many entries before this one rank below it".
class RankCounts {
public:
    RankCounts(uint32_t* counts, uint32_t ranks) : m_counts(counts), m_ranks(ranks)
    {
        std::fill(m_counts, m_counts + ranks + 1, 0u);
    }
    void add(uint32_t rank)
    {
        for (uint32_t at = rank + 1; at <= m_ranks; at += at & (0u - at))
            ++m_counts[at];
    }
    // How many ranks below rank were added.
    uint32_t below(uint32_t rank) const
    {
        uint32_t total = 0;
        for (uint32_t at = rank; at > 0; at -= at & (0u - at))
            total += m_counts[at];
        return total;
    }

private:
    uint32_t* m_counts;
    uint32_t m_ranks;
};

// The working arrays, one block: each holds one word per entry with a text
// (counts has one more).
struct Work {
    uint32_t* position; // valued entry k -> its position in order
    uint32_t* byText;   // valued entries sorted by text, then by position
    uint32_t* rank;     // valued entry -> dense rank of its text
    uint32_t* smaller;  // valued entry -> entries before it with a smaller text
    uint32_t* counts;   // rank counts, then the start of each rank's group
    uint32_t* next;     // the ring of one group's entries
    uint32_t* previous;
    uint32_t* result;   // valued entries in their final order
};

// Walks the ring from head by steps places (forward), the shorter way round.
uint32_t advance(const Work& work, uint32_t head, uint32_t steps, uint32_t size)
{
    steps %= size;
    if (steps <= size / 2) {
        for (; steps; --steps)
            head = work.next[head];
    } else {
        for (steps = size - steps; steps; --steps)
            head = work.previous[head];
    }
    return head;
}

} // namespace

bool exchangeSortOrder(const char* const* texts, uint32_t* order, uint32_t count)
{
    uint32_t valued = 0;
    for (uint32_t at = 0; at < count; ++at)
        valued += texts[order[at]] ? 1 : 0;
    if (valued < 2)
        return true;
    constexpr std::size_t kArrays = 8;
    if (valued >= UINT32_MAX / kArrays)
        return false;
    auto* block = static_cast<uint32_t*>(util::allocateBytes((kArrays * valued + 1) * sizeof(uint32_t)));
    if (!block)
        return false;
    Work work{block,
              block + valued,
              block + 2 * static_cast<std::size_t>(valued),
              block + 3 * static_cast<std::size_t>(valued),
              block + 4 * static_cast<std::size_t>(valued),
              block + 5 * static_cast<std::size_t>(valued) + 1,
              block + 6 * static_cast<std::size_t>(valued) + 1,
              block + 7 * static_cast<std::size_t>(valued) + 1};

    // Entries without a text never change places and are passed over by every
    // pass, so the others sort among themselves as if those were not there.
    uint32_t entry = 0;
    for (uint32_t at = 0; at < count; ++at) {
        if (texts[order[at]])
            work.position[entry++] = at;
    }
    auto textOf = [&](uint32_t valuedEntry) { return texts[order[work.position[valuedEntry]]]; };

    // Dense ranks: equal texts share one, and ranks follow the byte order.
    for (entry = 0; entry < valued; ++entry)
        work.byText[entry] = entry;
    // (std::sort with the entry number deciding ties: it needs no memory of its own.)
    std::sort(work.byText, work.byText + valued, [&](uint32_t first, uint32_t second) {
        const int byBytes = std::strcmp(textOf(first), textOf(second));
        return byBytes < 0 || (byBytes == 0 && first < second);
    });
    uint32_t ranks = 0;
    for (uint32_t at = 0; at < valued; ++at) {
        if (at > 0 && sortsBefore(textOf(work.byText[at - 1]), textOf(work.byText[at])))
            ++ranks;
        work.rank[work.byText[at]] = ranks;
    }
    ++ranks;

    {
        RankCounts seen(work.counts, ranks);
        for (entry = 0; entry < valued; ++entry) {
            work.smaller[entry] = seen.below(work.rank[entry]);
            seen.add(work.rank[entry]);
        }
    }

    // byText lists each rank's entries in their first order; counts[r] is
    // where rank r's group starts.
    for (uint32_t rank = 0, at = 0; rank < ranks; ++rank) {
        work.counts[rank] = at;
        while (at < valued && work.rank[work.byText[at]] == rank)
            ++at;
    }
    work.counts[ranks] = valued;

    // One group of equal texts at a time, smallest first. What happens to a
    // group depends only on the entries with smaller texts: every pass moves
    // the running minimum to the next strictly smaller entry, so larger texts
    // never decide a move of a smaller or equal one. Among the group and the
    // smaller entries, a pass that starts on the group moves the group's first
    // entry behind the run of equal entries that follows it, where the first
    // smaller entry was; a pass that starts on a smaller entry moves none of
    // the group; and each pass takes one smaller entry away, joining the run
    // before it to the run after it. So, with the group's entries split into
    // runs by how many smaller entries precede each, the leading run is turned
    // by one place for each smaller entry, and the next run joins it at its
    // end when the smaller entries between them are gone.
    uint32_t placed = 0;
    for (uint32_t rank = 0; rank < ranks; ++rank) {
        const uint32_t first = work.counts[rank];
        const uint32_t end = work.counts[rank + 1];
        const uint32_t smallerInAll = first; // entries of lower ranks
        uint32_t head = work.byText[first];
        uint32_t size = 1;
        uint32_t turned = work.smaller[head]; // smaller entries accounted for
        work.next[head] = head;
        work.previous[head] = head;
        for (uint32_t at = first + 1; at < end; ++at) {
            const uint32_t joining = work.byText[at];
            if (work.smaller[joining] > turned) {
                head = advance(work, head, work.smaller[joining] - turned, size);
                turned = work.smaller[joining];
            }
            // The new entry goes at the end of the ring, just before head.
            const uint32_t last = work.previous[head];
            work.next[last] = joining;
            work.previous[joining] = last;
            work.next[joining] = head;
            work.previous[head] = joining;
            ++size;
        }
        if (smallerInAll > turned)
            head = advance(work, head, smallerInAll - turned, size);
        for (uint32_t taken = 0; taken < size; ++taken, head = work.next[head])
            work.result[placed++] = head;
    }

    // The valued positions receive the entries in the order found.
    for (entry = 0; entry < valued; ++entry)
        work.byText[entry] = order[work.position[work.result[entry]]];
    for (entry = 0; entry < valued; ++entry)
        order[work.position[entry]] = work.byText[entry];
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
