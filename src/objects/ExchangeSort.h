// The order the arrays' exchange sort gives, computed without its quadratic cost.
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
// without making its exchanges: the texts are ranked once (n log n
// comparisons), and the final order of each group of equal texts follows from
// where the smaller texts stood among them at the start (see the .cpp). The
// work beyond ranking is linear, plus walks around each group's ring that are
// bounded by the smaller entries and by the group's size. False, with order
// unchanged, when memory for the working arrays cannot be had.
[[nodiscard]] bool exchangeSortOrder(const char* const* texts, uint32_t* order, uint32_t count);

// The plain exchange sort of the same entries, comparing texts as it goes:
// the reference the fast order must equal.
void plainExchangeSort(const char* const* texts, uint32_t* order, uint32_t count);

} // namespace zeljs::objects
