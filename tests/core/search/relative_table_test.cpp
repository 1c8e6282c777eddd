#include "search/relative_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kav {
namespace {

// The first key after `from` whose store pushes `held` out of a table that holds `before`
// (stored in that order), found by what the table does: such a key shares their bucket.
std::uint64_t NextInBucket(const std::vector<std::uint64_t>& before, std::uint64_t held,
                           std::uint64_t from) {
    RelativeTable table(RelativeTable::kMinBits);
    for (std::uint64_t key : before)
        table.Store(key, 1);
    std::uint64_t data = 0;
    for (std::uint64_t key = from + 1;; ++key) {
        if (key == held)
            continue;
        table.Store(key, 1);
        if (!table.Find(held, data))
            return key;
    }
}

// Three keys that share a bucket: the bucket holds the two newest.
TEST(RelativeTable, KeepsTheTwoNewestOfABucketAndFindsOnlyWhatWasStored) {
    // 1 is pushed out by the second key of its bucket stored after it; with that key stored
    // right after 1, the first one to push 1 out again is the bucket's other key.
    const std::uint64_t third = NextInBucket({1}, 1, 1);
    const std::uint64_t second = NextInBucket({1, third}, 1, 1);
    ASSERT_NE(second, third);
    const std::uint64_t same[] = {1, second, third};

    RelativeTable table(RelativeTable::kMinBits);
    std::uint64_t data = 0;
    EXPECT_FALSE(table.Find(same[0], data));
    table.Store(same[0], 0x1111);
    table.Store(same[1], 0x2222);
    ASSERT_TRUE(table.Find(same[0], data));
    EXPECT_EQ(data, 0x1111u);
    ASSERT_TRUE(table.Find(same[1], data));
    EXPECT_EQ(data, 0x2222u);

    table.Store(same[1], 0x3333); // stored again: replaces its own entry, keeps the other
    ASSERT_TRUE(table.Find(same[1], data));
    EXPECT_EQ(data, 0x3333u);
    ASSERT_TRUE(table.Find(same[0], data));

    table.Store(same[2], 0x4444);
    ASSERT_TRUE(table.Find(same[2], data));
    EXPECT_EQ(data, 0x4444u);
    ASSERT_TRUE(table.Find(same[1], data));
    EXPECT_EQ(data, 0x3333u);
    EXPECT_FALSE(table.Find(same[0], data));
    EXPECT_FALSE(table.Find(same[2] + 1, data));
}

// Every bucket is used: a table of 2^kMinBits entries keeps nearly all of a quarter as many
// random keys (some 97 %; a bucket index a bit short, which makes keys differing only in its
// lowest bit evict each other, keeps some 90 %).
TEST(RelativeTable, KeysSpreadOverEveryBucket) {
    RelativeTable table(RelativeTable::kMinBits);
    std::mt19937_64 random(2026);
    std::vector<std::uint64_t> keys(std::size_t{1} << (RelativeTable::kMinBits - 2));
    for (std::uint64_t& key : keys) {
        key = random() | 1;
        table.Store(key, 1);
    }
    std::size_t kept = 0;
    std::uint64_t data = 0;
    for (std::uint64_t key : keys)
        kept += table.Find(key, data);
    EXPECT_GT(kept, keys.size() * 95 / 100);
}

} // namespace
} // namespace kav
