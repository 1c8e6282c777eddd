#pragma once
// Small helpers for writing positions in tests as short strings.
//
// A card face is four rank characters in the order left, up, right, down, '-' for an empty
// rank: "5A19" is Left 5, Up A, Right 1, Down 9. An owner map is the field seen from above,
// rows top to bottom joined by '/': 'o' opponent, 'p' player, '.' empty ("o../.p./...").

#include "model/game.h"
#include "rules/play.h"

#include <string>
#include <string_view>

namespace kav::test {

inline Card MakeCard(std::string_view name, std::string_view lurd, std::string_view element = "") {
    Card c;
    c.name = name;
    auto rank = [&](int i) { return lurd[i] == '-' ? std::string_view{} : lurd.substr(i, 1); };
    c.left = rank(0);
    c.up = rank(1);
    c.right = rank(2);
    c.down = rank(3);
    c.element = element;
    return c;
}

// Puts a card straight onto a square (no capture), as if it had been laid earlier.
inline void Put(Board& b, int square, const Card& card, std::uint8_t owner, int bonus = 0) {
    Card& c = b.cells[SquareX(square)][SquareY(square)].card;
    c = card;
    c.laid = 1;
    c.owner = owner;
    c.elementBonus = static_cast<std::int8_t>(bonus);
}

inline std::string Owners(const Board& b) {
    std::string s;
    for (int y = 3; y >= 1; --y) {
        for (int x = 1; x <= 3; ++x) {
            const Card& c = b.cells[x][y].card;
            s += !c.laid ? '.' : c.owner == kPlayer ? 'p' : 'o';
        }
        if (y > 1)
            s += '/';
    }
    return s;
}

// A board after a new game: wall ranks set, nothing laid.
inline Board FreshBoard(bool sameWall = false) {
    Game g;
    ResetGameRecords(g);
    SetSameWall(g.board, sameWall);
    return g.board;
}

// Ten named cards dealt into the hands: opponent's faces first, then the player's.
inline Game Dealt(const std::array<std::string_view, 10>& faces) {
    Game g;
    ResetGameRecords(g);
    for (int slot = 1; slot <= 10; ++slot) {
        g.Slot(slot) = MakeCard("card " + std::to_string(slot), faces[slot - 1]);
        g.Slot(slot).owner = SlotOwner(slot);
    }
    return g;
}

// A game in which the opponent has laid all five of its cards (weak ones, on squares 11, 12,
// 13, 21 and 22) and the player none: the opponent has nothing left to try.
inline Game OpponentPlayedOut() {
    Game g =
        Dealt({"1111", "1111", "1111", "1111", "1111", "9999", "9999", "9999", "9999", "9999"});
    for (int slot = 1; slot <= 5; ++slot)
        PlayCard(g, slot, SquareCode(1 + (slot - 1) / 3, 1 + (slot - 1) % 3), {});
    return g;
}

} // namespace kav::test
