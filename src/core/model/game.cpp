/*
 * Builds and checks the record side of a game. ResetGameRecords and SetSameWall write the board:
 * ranks on the wall cells, and each field square's element, tag and Used flag. CheckGame reads
 * everything back and cross-checks it. A field card must point through its tag to a played hand
 * slot. The slots are then counted against the squares, the scores and MoveCount.
 */
#include "model/game.h"

#include <charconv>

namespace kav {

void ResetGameRecords(Game& game, const std::array<ElementCodeText, 9>& squareElements) {
    Board& b = game.board;
    // This loop runs 0..4, so the corner cells get ranks too, while SetSameWall's loop (1..3)
    // leaves the corners alone.
    for (int n = 0; n <= 4; ++n) {
        b.cells[n][0].card.up = "A";
        b.cells[n][4].card.down = "A";
        b.cells[0][n].card.right = "A";
        b.cells[4][n].card.left = "A";
    }
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            Cell& cell = b.cells[x][y];
            // SquareIndex maps a square to 0..8 in code order; for example, square 23 gives
            // (2-1)*3 + (3-1) = 5.
            cell.fieldElement = squareElements[SquareIndex(x, y)];
            cell.cardTag.clear();
            cell.card.laid = 0;
        }
    // Five each because, once every slot is unplayed, each side owns its five hand cards;
    // CheckGame requires this sum of 10.
    game.scores = {5, 5};
    for (Card& c : game.opponentHand)
        c.laid = 0;
    for (Card& c : game.playerHand)
        c.laid = 0;
    b.moveCount = 0;
}

void SetSameWall(Board& board, bool on) {
    const std::uint8_t flag = on ? 1 : 0;
    for (int n = 1; n <= 3; ++n) {
        board.cells[n][0].card.laid = flag;
        board.cells[n][4].card.laid = flag;
        board.cells[0][n].card.laid = flag;
        board.cells[4][n].card.laid = flag;
    }
}

bool HasPlayableCard(const Game& game, int side) {
    for (const Card& c : game.HandOf(side))
        if (!c.laid && !c.name.empty())
            return true;
    return false;
}

std::string CheckGame(const Game& game) {
    if (game.scores[0] + game.scores[1] != 10)
        return "scores do not add up to 10";
    // owned sums, per side, the field cards by owner and the unplayed hand slots by SlotOwner.
    int owned[2] = {0, 0};
    int onField[11] = {};
    int occupied = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            const Cell& cell = game.board.cells[x][y];
            if (!cell.card.laid)
                continue;
            ++occupied;
            const std::string where = "square " + std::to_string(SquareCode(x, y));
            // Owner indexes owned, so any value above 1 is refused before it is used.
            if (cell.card.owner > 1)
                return where + ": owner out of range";
            ++owned[cell.card.owner];
            int slot = 0;
            const auto tag = cell.cardTag.view();
            // The whole tag must be a slot number: "7" passes, while "7x" leaves end short of the
            // tag's end and "11" fails IsHandSlot.
            auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), slot);
            if (ec != std::errc{} || end != tag.data() + tag.size() || !IsHandSlot(slot))
                return where + ": no hand slot in its tag";
            const Card& hand = game.Slot(slot);
            if (!hand.laid || hand.name != cell.card.name || !SameCardFace(hand, cell.card))
                return where + ": card differs from played hand slot " + std::to_string(slot);
            ++onField[slot];
        }
    // Example: the opponent owns 2 field cards and 2 unplayed slots, so owned[0] is 4, and
    // scores[0] must also be 4.
    for (int slot = 1; slot <= 10; ++slot) {
        const Card& c = game.Slot(slot);
        if (!c.laid)
            ++owned[SlotOwner(slot)];
        else if (onField[slot] != 1)
            return "played hand slot " + std::to_string(slot) + " lies on " +
                   std::to_string(onField[slot]) + " squares";
    }
    if (owned[0] != game.scores[0] || owned[1] != game.scores[1])
        return "scores do not match the owners of the cards";
    if (occupied != game.board.moveCount)
        return "MoveCount differs from the occupied squares";
    return {};
}

} // namespace kav
