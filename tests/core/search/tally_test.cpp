#include "search/tally.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace kav {
namespace {

// Three first moves of one card in visiting order, given as (Losses, Wins); the row keeps
// the one the update rule ends with.
struct RowCase {
    std::uint8_t side;
    std::array<std::pair<std::uint32_t, std::uint32_t>, 3> tallies;
    std::uint32_t keptMove;
};

TEST(UpdateRow, EitherStrictTestReplacesTheRowSoTheOrderMatters) {
    const RowCase cases[] = {
        // player: fewer losses or more wins; (5, 20) is replaced by (8, 60) for its wins
        {kPlayer, {{{10, 50}, {5, 20}, {8, 60}}}, 13},
        // opponent: fewer wins or more losses; with (Wins, Losses) (10, 50), (5, 20), (8, 60)
        {kOpponent, {{{50, 10}, {20, 5}, {60, 8}}}, 13},
        {kPlayer, {{{7, 7}, {7, 7}, {7, 7}}}, 11}, // equal tallies keep the first square
        {kOpponent, {{{7, 7}, {7, 7}, {7, 7}}}, 11},
        {kPlayer, {{{3, 1}, {4, 1}, {3, 0}}}, 11},   // worse on both counts never replaces
        {kOpponent, {{{3, 1}, {3, 2}, {2, 1}}}, 11}, // more wins or fewer losses: kept
        {kOpponent, {{{3, 1}, {3, 0}, {3, 1}}}, 12}, // fewer wins
        {kPlayer, {{{0, 0}, {0, 0}, {0, 1}}}, 13},   // a first win
    };
    for (const RowCase& c : cases) {
        MoveTally row{};
        std::uint32_t square = 11;
        for (auto [losses, wins] : c.tallies)
            UpdateRow(row, MoveTally{square++, losses, 1, wins}, c.side);
        EXPECT_EQ(row.move, c.keptMove) << "side " << int(c.side) << ", first tally "
                                        << c.tallies[0].first << "/" << c.tallies[0].second;
    }
}

} // namespace
} // namespace kav
