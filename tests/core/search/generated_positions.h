#pragma once
// Random but reproducible game positions for comparing the engine with the reference:
// mixed rule sets and square elements, repeated cards, long names, rank characters outside
// "1".."9" and "A", and hands played unevenly (either side may have laid more cards).

#include "model/game.h"
#include "rules/play.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kav::test {

// SplitMix64: the same sequence on every platform and standard library.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

  private:
    std::uint64_t state_;
};

struct GeneratedPosition {
    Game game;
    RuleOptions rules;
    int side = kPlayer;
};

// Finished games under the position when the sides alternate from `side` (all cards played
// so far count as used); 0 when the line ends before the field is full.
inline std::uint64_t GamesUnder(const Game& g, int side) {
    int avail[2] = {0, 0};
    for (int s = 1; s <= 10; ++s)
        avail[SlotOwner(s)] += g.Slot(s).laid ? 0 : 1;
    std::uint64_t games = 1;
    for (int free = 9 - g.board.moveCount; free > 0; --free, side = 1 - side) {
        if (avail[side] == 0)
            return 0;
        games *= static_cast<std::uint64_t>(avail[side]--) * static_cast<std::uint64_t>(free);
    }
    return games;
}

// Cards the search lays under the position, counted or not: what a search costs.
inline std::uint64_t CardsLaidUnder(const Game& g, int side) {
    int avail[2] = {0, 0};
    for (int s = 1; s <= 10; ++s)
        avail[SlotOwner(s)] += g.Slot(s).laid ? 0 : 1;
    std::uint64_t level = 1, laid = 0;
    for (int free = 9 - g.board.moveCount; free > 0 && avail[side] > 0; --free, side = 1 - side) {
        level *= static_cast<std::uint64_t>(avail[side]--) * static_cast<std::uint64_t>(free);
        laid += level;
    }
    return laid;
}

// A position with `freeSquares` (1..9) squares left, reached through PlayCard. While a
// search of it would lay more than `maxLaid` cards, unplayed cards are set aside (marked
// played without lying on the field), which leaves the hands short and uneven.
inline GeneratedPosition Generate(Rng& rng, int freeSquares, std::uint64_t maxLaid) {
    static constexpr std::array<std::string_view, 16> kRanks = {
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "A", "", "0", "B", "a", "Ж"};
    GeneratedPosition p;
    std::array<ElementCodeText, 9> squares;
    for (auto& e : squares)
        e = rng.Chance(30) ? ElementCode[1 + rng.Below(8)] : "";
    ResetGameRecords(p.game, squares);
    SetSameWall(p.game.board, rng.Chance(50));
    p.rules = {rng.Chance(50), rng.Chance(50), rng.Chance(50)};
    for (int slot = 1; slot <= 10; ++slot) {
        Card& c = p.game.Slot(slot);
        if (slot > 1 && rng.Chance(15)) { // a repeated card, from either hand
            c = p.game.Slot(1 + rng.Below(slot - 1));
        } else {
            c = Card{};
            std::string name = rng.Chance(20) ? "A card with a rather long name " : "c";
            name += std::to_string(slot);
            c.name = name;
            for (Rank* r : {&c.left, &c.up, &c.right, &c.down})
                *r = kRanks[rng.Below(static_cast<int>(kRanks.size()))];
            c.element = rng.Chance(40) ? ElementCode[1 + rng.Below(8)] : "";
        }
        c.owner = SlotOwner(slot);
        c.laid = 0;
    }
    // Lay cards of random sides, often several of one side in a row.
    while (9 - p.game.board.moveCount > freeSquares) {
        const int slot = 1 + rng.Below(10);
        const int square = SquareCode(1 + rng.Below(3), 1 + rng.Below(3));
        PlayCard(p.game, slot, square, p.rules);
    }
    p.side = rng.Below(2);
    while (CardsLaidUnder(p.game, p.side) > maxLaid) {
        Card& c = p.game.Slot(1 + rng.Below(10));
        c.laid = 1;
    }
    return p;
}

} // namespace kav::test
