#include "search/relative_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace kav {
namespace {

// Three keys that share a bucket of the smallest table: the bucket holds the two newest.
TEST(RelativeTable, KeepsTheTwoNewestOfABucketAndFindsOnlyWhatWasStored) {
    RelativeTable table(RelativeTable::kMinBits);
    std::map<std::uint64_t, std::vector<std::uint64_t>> byBucket;
    std::vector<std::uint64_t> same;
    for (std::uint64_t key = 1; same.empty(); ++key) {
        // The bucket is picked by the top bits of the key times the table's multiplier.
        auto& keys =
            byBucket[(key * 0x9E3779B97F4A7C15ull) >> (64 - (RelativeTable::kMinBits - 1))];
        keys.push_back(key);
        if (keys.size() == 3)
            same = keys;
    }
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

} // namespace
} // namespace kav
