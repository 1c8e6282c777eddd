/*
 * Maps and unmaps the memo's zero-filled pages, and picks the table size from an expected position
 * count.
 */
#include "search/outcome_table.h"

#include "search/table_memory.h"

#include <algorithm>

namespace kav {

OutcomeTable::~OutcomeTable() {
    UnmapZeroedPages(words_, bytes_);
}

OutcomeTable::OutcomeTable(int bits) {
    bits = std::clamp(bits, kMinBits, kMaxBits);
    // Each bucket holds two 8-byte entries, so bits 23 gives 2^22 buckets, 2^23 words and 64 MiB.
    bucketBits_ = bits - 1;
    bucketMask_ = (1ull << bucketBits_) - 1;
    const std::size_t bytes = std::size_t{8} << bits;
    void* words = MapZeroedPages(bytes);
    bytes_ = bytes;
    words_ = static_cast<std::uint64_t*>(words);
}

int OutcomeTable::BitsFor(std::uint64_t positions) {
    return TableBits(positions, kMinBits, kMaxBits);
}

} // namespace kav
