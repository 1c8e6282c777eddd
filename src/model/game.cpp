/*
 * Resets and checks the game's records. ResetGameRecords prepares the field for a new game: the
 * walls show rank "A" toward the field, the nine squares take their elements and are emptied,
 * hands are unplayed, scores are 5 to 5, and MoveCount is 0. SetSameWall switches the Same Wall
 * rule through the Used flags of the wall cells. CheckGame cross-checks the field, the hands, the
 * scores and MoveCount against one another.
 */
#include "model/game.h"

#include <charconv>

namespace kav {

void ResetGameRecords(Game& game, const std::array<ElementCodeText, 9>& squareElements) {
    TBoard& b = game.Board;
    for (int n = 0; n <= 4; ++n) {
        // Each wall cell gets "A" on the edge that faces the field: the row below the field shows
        // it upward, the column to its left shows it to the right.
        b.Cells[n][0].Card.Up = "A";
        b.Cells[n][4].Card.Down = "A";
        b.Cells[0][n].Card.Right = "A";
        b.Cells[4][n].Card.Left = "A";
    }
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            TCell& cell = b.Cells[x][y];
            cell.FieldElement = squareElements[SquareIndex(x, y)];
            cell.CardTag.clear();
            cell.Card.Used = 0;
        }
    game.Scores = {5, 5};
    for (TCard& c : game.OpponentHand)
        c.Used = 0;
    for (TCard& c : game.PlayerHand)
        c.Used = 0;
    b.MoveCount = 0;
}

void SetSameWall(TBoard& board, bool on) {
    const std::uint8_t flag = on ? 1 : 0;
    // Only the wall cells beside a field square change; the corners at 0 and 4 stay as they are.
    for (int n = 1; n <= 3; ++n) {
        board.Cells[n][0].Card.Used = flag;
        board.Cells[n][4].Card.Used = flag;
        board.Cells[0][n].Card.Used = flag;
        board.Cells[4][n].Card.Used = flag;
    }
}

bool HasPlayableCard(const Game& game, int side) {
    for (const TCard& c : game.HandOf(side))
        if (!c.Used && !c.Name.empty())
            return true;
    return false;
}

// Returns an empty string when everything agrees, otherwise a description of the first mismatch
// found.
std::string CheckGame(const Game& game) {
    // Ten cards in play, so the two scores must always sum to 10.
    if (game.Scores[0] + game.Scores[1] != 10)
        return "scores do not add up to 10";
    // A side's score is its cards on the field plus its unplayed hand cards; owned[] adds these up
    // and is compared with Scores.
    int owned[2] = {0, 0};
    int onField[11] = {};
    int occupied = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            const TCell& cell = game.Board.Cells[x][y];
            if (!cell.Card.Used)
                continue;
            ++occupied;
            const std::string where = "square " + std::to_string(SquareCode(x, y));
            // This guard keeps the index into owned[] in range.
            if (cell.Card.Owner > 1)
                return where + ": owner out of range";
            ++owned[cell.Card.Owner];
            int slot = 0;
            const auto tag = cell.CardTag.view();
            // The whole tag must parse as a hand slot: "7" passes, while "7a" or "" fail.
            auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), slot);
            if (ec != std::errc{} || end != tag.data() + tag.size() || !IsHandSlot(slot))
                return where + ": no hand slot in its tag";
            const TCard& hand = game.Slot(slot);
            if (!hand.Used || hand.Name != cell.Card.Name || !SameCardFace(hand, cell.Card))
                return where + ": card differs from played hand slot " + std::to_string(slot);
            ++onField[slot];
        }
    // Example: after the player's first card, the field holds 1 player card and the hands hold 4
    // player and 5 opponent cards, so owned is {5, 5}.
    for (int slot = 1; slot <= 10; ++slot) {
        const TCard& c = game.Slot(slot);
        if (!c.Used)
            ++owned[SlotOwner(slot)];
        else if (onField[slot] != 1)
            return "played hand slot " + std::to_string(slot) + " lies on " +
                   std::to_string(onField[slot]) + " squares";
    }
    if (owned[0] != game.Scores[0] || owned[1] != game.Scores[1])
        return "scores do not match the owners of the cards";
    // Each card laid raises MoveCount by one, and no card leaves the field.
    if (occupied != game.Board.MoveCount)
        return "MoveCount differs from the occupied squares";
    return {};
}

} // namespace kav
