#include "search/table_memory.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace kav {

void* MapZeroedPages(std::size_t bytes) {
    // A large page must start on a multiple of its size: a block of a few large pages is
    // mapped with room to spare and trimmed to an aligned start, so that every part of it can
    // be one.
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    const std::size_t spare = bytes >= kLargePage ? kLargePage : 0;
    void* mapped =
        mmap(nullptr, bytes + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = spare ? (start + spare - 1) & ~(spare - 1) : start;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (start + spare > aligned)
        munmap(reinterpret_cast<void*>(aligned + bytes), start + spare - aligned);
    void* block = reinterpret_cast<void*>(aligned);
    // Every lookup lands somewhere new in a table, so large pages matter: with small ones
    // nearly every lookup would also miss the address translation cache.
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE); // advice only: the tables work without it
#endif
    return block;
}

void UnmapZeroedPages(void* block, std::size_t bytes) {
    if (block)
        munmap(block, bytes);
}

int TableBits(std::uint64_t positions, int minBits, int maxBits) {
    int bits = minBits;
    while (bits < maxBits && (1ull << bits) < positions)
        ++bits;
    return bits;
}

} // namespace kav
