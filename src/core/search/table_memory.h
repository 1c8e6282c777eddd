#pragma once
// Memory and size of the searches' tables. Large tables are blocks of fresh anonymous pages,
// which cost memory only once written and come as large pages where the system allows.

#include <cstddef>
#include <cstdint>

namespace kav {

// Throws std::bad_alloc when the block cannot be had.
void* MapZeroedPages(std::size_t bytes);
void UnmapZeroedPages(void* block, std::size_t bytes);

// The least number of bits in minBits..maxBits with 2^bits >= positions (maxBits if none).
int TableBits(std::uint64_t positions, int minBits, int maxBits);

} // namespace kav
