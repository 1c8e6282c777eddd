#include "search/outcome_table.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kav {

void OutcomeTable::FreeWords::operator()(std::uint64_t* p) const {
    std::free(p);
}

OutcomeTable::OutcomeTable(int bits) {
    bits = std::clamp(bits, kMinBits, kMaxBits);
    bucketBits_ = bits - 1;
    bucketMask_ = (1ull << bucketBits_) - 1;
    // calloc of a large block maps fresh zero pages, touched only when first written.
    auto* words = static_cast<std::uint64_t*>(std::calloc(std::size_t{1} << bits, 8));
    if (!words)
        throw std::bad_alloc();
    words_.reset(words);
}

int OutcomeTable::BitsFor(std::uint64_t positions) {
    int bits = kMinBits;
    while (bits < kMaxBits && (1ull << bits) < positions)
        ++bits;
    return bits;
}

} // namespace kav
