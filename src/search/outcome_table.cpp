#include "search/outcome_table.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>

namespace kav {

namespace {

// Fresh anonymous pages read as zero and cost memory only once written. Every lookup lands
// somewhere new in a table, so large pages matter: with small ones nearly every lookup would
// also miss the address translation cache.
void* MapTable(std::size_t bytes) {
    void* words = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (words == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(words, bytes, MADV_HUGEPAGE); // advice only: the table works without it
#endif
    return words;
}

int BitsBetween(std::uint64_t positions, int minBits, int maxBits) {
    int bits = minBits;
    while (bits < maxBits && (1ull << bits) < positions)
        ++bits;
    return bits;
}

} // namespace

OutcomeTable::~OutcomeTable() {
    munmap(words_, bytes_);
}

OutcomeTable::OutcomeTable(int bits) {
    bits = std::clamp(bits, kMinBits, kMaxBits);
    bucketBits_ = bits - 1;
    bucketMask_ = (1ull << bucketBits_) - 1;
    bytes_ = std::size_t{8} << bits;
    words_ = static_cast<std::uint64_t*>(MapTable(bytes_));
}

NarrowOutcomeTable::~NarrowOutcomeTable() {
    munmap(words_, bytes_);
}

NarrowOutcomeTable::NarrowOutcomeTable(int bits) {
    bits = std::clamp(bits, kMinBits, kMaxBits);
    bucketBits_ = bits - 3;
    bucketMask_ = (1ull << bucketBits_) - 1;
    bytes_ = std::size_t{4} << bits;
    words_ = static_cast<std::uint32_t*>(MapTable(bytes_));
}

int NarrowOutcomeTable::BitsFor(std::uint64_t positions) {
    return BitsBetween(positions, kMinBits, kMaxBits);
}

int OutcomeTable::BitsFor(std::uint64_t positions) {
    return BitsBetween(positions, kMinBits, kMaxBits);
}

} // namespace kav
