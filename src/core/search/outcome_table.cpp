#include "search/outcome_table.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>

namespace kav {

OutcomeTable::~OutcomeTable() {
    munmap(words_, bytes_);
}

OutcomeTable::OutcomeTable(int bits) {
    bits = std::clamp(bits, kMinBits, kMaxBits);
    bucketBits_ = bits - 1;
    bucketMask_ = (1ull << bucketBits_) - 1;
    // Fresh anonymous pages read as zero and cost memory only once written. Every lookup
    // lands somewhere new in the table, so large pages matter: with small ones nearly every
    // lookup would also miss the address translation cache.
    const std::size_t bytes = std::size_t{8} << bits;
    void* words = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (words == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(words, bytes, MADV_HUGEPAGE); // advice only: the table works without it
#endif
    bytes_ = bytes;
    words_ = static_cast<std::uint64_t*>(words);
}

int OutcomeTable::BitsFor(std::uint64_t positions) {
    int bits = kMinBits;
    while (bits < kMaxBits && (1ull << bits) < positions)
        ++bits;
    return bits;
}

} // namespace kav
