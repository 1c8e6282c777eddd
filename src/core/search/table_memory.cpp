#include "search/table_memory.h"

#include <new>

#include <sys/mman.h>

namespace kav {

void* MapZeroedPages(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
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
