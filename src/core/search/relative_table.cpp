/*
 * Allocates and releases the memo's storage: 2^bits 16-byte entries in zero-filled mapped pages.
 */
#include "search/relative_table.h"

#include "search/table_memory.h"

#include <algorithm>

namespace kav {

RelativeTable::RelativeTable(int bits) {
    bits = std::clamp(bits, kMinBits, kMaxBits);
    // Two entries share a 32-byte bucket: bits 20 gives 2^19 buckets in 16 MiB.
    bucketBits_ = bits - 1;
    bytes_ = std::size_t{16} << bits;
    words_ = static_cast<std::uint64_t*>(MapZeroedPages(bytes_));
}

RelativeTable::~RelativeTable() {
    UnmapZeroedPages(words_, bytes_);
}

int RelativeTable::BitsFor(std::uint64_t positions) {
    return TableBits(positions, kMinBits, kMaxBits);
}

} // namespace kav
