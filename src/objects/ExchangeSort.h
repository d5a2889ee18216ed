// The order the arrays' exchange sort gives, computed without its quadratic cost where the input allows.
#pragma once

#include <cstdint>

namespace zeljs::objects {

// The exchange sort of arrays: for each position i in turn, and each later
// position j in turn, the entries at i and j change places when the text at i
// sorts after the text at j (strcmp > 0); an entry without a text (null) never
// changes places as the one at i and is passed over as the one at j. The
// order of equal texts that results is visible to scripts and is not that of
// a stable sort: sorting b1 b2 a gives a b2 b1.
//
// exchangeSortOrder rearranges order[0..count) (entry numbers into texts,
// normally 0..count-1 on entry) exactly as that sort rearranges its entries,
// with the same exchanges in the same sequence. Each step of the inner walk
// only needs the first later position whose text sorts strictly before the
// entry at i; that is found in logarithmic time from a tree of the minimum
// rank over each range of positions, so a pass costs one step per exchange it
// makes. A pass that makes many exchanges walks its positions one by one
// instead, as the plain sort does, so no pass costs more than about twice the
// plain sort's comparisons, each comparing two integers instead of two texts.
// Unordered input still needs about n * n / 4 exchanges in all, and the cost
// stays quadratic there; nearly ordered input and input with few distinct
// texts cost little more than ranking the texts.
// False, with order unchanged, when memory for the ranks and the tree cannot
// be had.
[[nodiscard]] bool exchangeSortOrder(const char* const* texts, uint32_t* order, uint32_t count);

// The plain exchange sort of the same entries, comparing texts as it goes:
// the reference the fast order must equal, and the fallback when memory is short.
void plainExchangeSort(const char* const* texts, uint32_t* order, uint32_t count);

} // namespace zeljs::objects
