#pragma once
// The count search's memo for the position three cards from the end when no rule reaches past
// a square's neighbours (neither Same nor Plus is on). There, what the last three cards do
// depends only on the free squares, the cards in hand, and the cards (with their owners) next
// to a free square; the rest of the field only sets the score they start from. So positions
// that differ only away from the free squares share one entry, which holds how the games
// below change the mover's lead rather than who wins them.
//
// A key is any nonzero 64-bit word. An entry is two words, the key XOR the data and the data;
// a reader that finds the XOR of the two equal to its key has read one whole write, so
// threads share the table without locks.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kav {

class RelativeTable {
  public:
    static constexpr int kMinBits = 20;
    static constexpr int kMaxBits = 24; // 256 MiB

    // A table of 2^bits entries (clamped to kMinBits..kMaxBits), zero-filled lazily.
    explicit RelativeTable(int bits);
    ~RelativeTable();
    RelativeTable(const RelativeTable&) = delete;
    RelativeTable& operator=(const RelativeTable&) = delete;

    bool Find(std::uint64_t key, std::uint64_t& data) const {
        const std::uint64_t* bucket = Bucket(key);
        for (int i = 0; i < 4; i += 2) {
            const std::uint64_t check = Load(bucket[i]), d = Load(bucket[i + 1]);
            if ((check ^ d) == key) {
                data = d;
                return true;
            }
        }
        return false;
    }

    void Prefetch(std::uint64_t key) const { __builtin_prefetch(Bucket(key)); }

    // Records `data` (nonzero) for `key`; the bucket's older entry makes way.
    void Store(std::uint64_t key, std::uint64_t data) {
        std::uint64_t* bucket = Bucket(key);
        const std::uint64_t check = Load(bucket[0]), d = Load(bucket[1]);
        if ((check ^ d) != key) {
            Save(bucket[2], check);
            Save(bucket[3], d);
        }
        Save(bucket[0], key ^ data);
        Save(bucket[1], data);
    }

    std::size_t Bytes() const { return bytes_; }

    // The table bits for about `positions` distinct positions.
    static int BitsFor(std::uint64_t positions);

  private:
    std::uint64_t* Bucket(std::uint64_t key) const {
        return words_ + 4 * ((key * 0x9E3779B97F4A7C15ull) >> (64 - bucketBits_));
    }
    static std::uint64_t Load(const std::uint64_t& w) {
        return std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(w))
            .load(std::memory_order_relaxed);
    }
    static void Save(std::uint64_t& w, std::uint64_t v) {
        std::atomic_ref<std::uint64_t>(w).store(v, std::memory_order_relaxed);
    }

    int bucketBits_;
    std::size_t bytes_ = 0;
    std::uint64_t* words_ = nullptr;
};

} // namespace kav
