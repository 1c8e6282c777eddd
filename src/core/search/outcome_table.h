#pragma once
// The memo of the fast search: loss and win counts of positions already counted, shared by
// all search threads without locks.
//
// A position is given as a key below 2^41. The key is scrambled by a bijection, so the bits
// that pick the bucket need not be stored: the rest of the scrambled key is kept in the
// entry and compared in full, which makes every hit exact. An entry is one 64-bit word,
// written and read as a whole (atomically), so a reader never sees half of two writes:
//
//   bit 63       set in a used entry
//   bits 59..62  depth of the position below the search's start (replacement priority)
//   bits 40..58  the key bits not implied by the bucket
//   bits 20..39  losses, bits 0..19 wins (counts below 2^20; the caller stores no more)

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace kav {

class OutcomeTable {
  public:
    static constexpr int kKeyBits = 41;
    static constexpr std::uint32_t kCountLimit = 1u << 20; // counts must stay below this
    static constexpr int kMinBits = 23;                    // 64 MiB of address space
    static constexpr int kMaxBits = 25;                    // 256 MiB

    // A table of 2^bits entries (bits clamped to kMinBits..kMaxBits), zero-filled lazily by
    // the operating system, so untouched parts cost no memory.
    explicit OutcomeTable(int bits);
    ~OutcomeTable();
    OutcomeTable(const OutcomeTable&) = delete;
    OutcomeTable& operator=(const OutcomeTable&) = delete;

    // The counts stored for `key`, if any.
    bool Find(std::uint64_t key, std::uint32_t& losses, std::uint32_t& wins) const {
        const std::uint64_t h = Scramble(key);
        const std::uint64_t* bucket = words_ + 2 * (h & bucketMask_);
        const std::uint64_t rem = h >> bucketBits_;
        for (int i = 0; i < 2; ++i) {
            const std::uint64_t w =
                std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(bucket[i]))
                    .load(std::memory_order_relaxed);
            if ((w >> 63) != 0 && ((w >> 40) & kRemMask) == rem) {
                losses = static_cast<std::uint32_t>((w >> 20) & kCountMask);
                wins = static_cast<std::uint32_t>(w & kCountMask);
                return true;
            }
        }
        return false;
    }

    // Starts loading the bucket of `key` into the cache, for a Find or Store soon after.
    void Prefetch(std::uint64_t key) const {
        __builtin_prefetch(words_ + 2 * (Scramble(key) & bucketMask_));
    }

    // Records the counts of `key`; `depth` 0..15, lower depths are kept in preference.
    void Store(std::uint64_t key, int depth, std::uint32_t losses, std::uint32_t wins) {
        const std::uint64_t h = Scramble(key);
        std::uint64_t* bucket = words_ + 2 * (h & bucketMask_);
        const std::uint64_t w = (1ull << 63) | (static_cast<std::uint64_t>(depth) << 59) |
                                ((h >> bucketBits_) << 40) |
                                (static_cast<std::uint64_t>(losses) << 20) | wins;
        std::atomic_ref<std::uint64_t> first(bucket[0]);
        const std::uint64_t old = first.load(std::memory_order_relaxed);
        if ((old >> 63) == 0 || static_cast<int>((old >> 59) & 15) >= depth)
            first.store(w, std::memory_order_relaxed);
        else
            std::atomic_ref<std::uint64_t>(bucket[1]).store(w, std::memory_order_relaxed);
    }

    std::size_t Bytes() const { return std::size_t{8} << (bucketBits_ + 1); }

    // The table bits for about `positions` distinct positions.
    static int BitsFor(std::uint64_t positions);

  private:
    static constexpr std::uint64_t kKeyMask = (1ull << kKeyBits) - 1;
    static constexpr std::uint64_t kRemMask = (1ull << 19) - 1;
    static constexpr std::uint64_t kCountMask = kCountLimit - 1;

    // A bijection of 0..2^41-1 onto itself that spreads neighbouring keys over the buckets.
    static std::uint64_t Scramble(std::uint64_t h) {
        h ^= h >> 21;
        h = (h * 0x9E3779B97F4A7C15ull) & kKeyMask;
        h ^= h >> 19;
        h = (h * 0xD6E8FEB86659FD93ull) & kKeyMask;
        h ^= h >> 22;
        return h;
    }

    int bucketBits_;
    std::uint64_t bucketMask_;
    std::size_t bytes_ = 0;
    std::uint64_t* words_ = nullptr;
};

} // namespace kav
