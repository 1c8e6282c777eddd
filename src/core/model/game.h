#pragma once
// The state of one game and the operations on its records that do not involve the capture
// rules: hand slots, square codes, the record part of a new game, the Same Wall flags and
// the consistency check.

#include "model/records.h"

#include <string>

namespace kav {

// Square code 10*X + Y with X (column) and Y (row) in 1..3.
constexpr bool IsSquareCode(int code) {
    return code / 10 >= 1 && code / 10 <= 3 && code % 10 >= 1 && code % 10 <= 3;
}
constexpr int SquareCode(int x, int y) {
    return 10 * x + y;
}
constexpr int SquareX(int code) {
    return code / 10;
}
constexpr int SquareY(int code) {
    return code % 10;
}

// Field squares counted 0..8 in code order (11, 12, 13, 21, ..., 33): (X - 1) * 3 + (Y - 1).
constexpr int SquareIndex(int x, int y) {
    return (x - 1) * 3 + (y - 1);
}
constexpr int SquareIndex(int code) {
    return SquareIndex(SquareX(code), SquareY(code));
}
constexpr int IndexX(int index) {
    return index / 3 + 1;
}
constexpr int IndexY(int index) {
    return index % 3 + 1;
}

// Hand slot numbers: 1..5 the opponent's cards, 6..10 the player's.
constexpr bool IsHandSlot(int slot) {
    return slot >= 1 && slot <= 10;
}
constexpr std::uint8_t SlotOwner(int slot) {
    return slot > 5 ? kPlayer : kOpponent;
}

struct Game {
    Board board;
    Hand opponentHand;
    Hand playerHand;
    Scores scores = {5, 5};

    Card& Slot(int slot) { return slot > 5 ? playerHand[slot - 6] : opponentHand[slot - 1]; }
    const Card& Slot(int slot) const {
        return slot > 5 ? playerHand[slot - 6] : opponentHand[slot - 1];
    }
    Hand& HandOf(int side) { return side == kPlayer ? playerHand : opponentHand; }
    const Hand& HandOf(int side) const { return side == kPlayer ? playerHand : opponentHand; }
};

// The record part of a new game: wall ranks facing the field become "A"; every square gets
// its element from `squareElements` (by SquareIndex), an empty tag and Used = 0 (the
// rest of a square's card is left as it was and never read); scores 5 and 5; every hand slot
// unplayed; MoveCount 0. The wall cells' Used flags (Same Wall) are not touched.
void ResetGameRecords(Game& game, const std::array<ElementCodeText, 9>& squareElements = {});

// Sets the Used flag of the twelve wall cells next to the field, which is how Same Wall
// reaches the capture rules. Field squares and corner cells are not touched.
void SetSameWall(Board& board, bool on);

// Whether the side has a card it can still lay: a named hand slot that is not played.
bool HasPlayableCard(const Game& game, int side);

// Debug consistency check: the scores add up to 10 and equal, side by side, the cards each
// side owns on the field plus its unplayed hand slots; every occupied square's card is the
// card of a played hand slot (by its tag) and every played slot lies on exactly one square;
// MoveCount is the number of occupied squares. Returns an empty string when all holds, else
// what is wrong.
std::string CheckGame(const Game& game);

} // namespace kav
