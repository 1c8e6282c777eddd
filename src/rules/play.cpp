/*
 * Validates and makes a single play: CheckPlay refuses a bad move, PlayCard lays the card and
 * resolves its captures, and ResultOf turns the final scores into a result.
 */
#include "rules/play.h"

#include <cassert>
#include <string>

namespace kav {

// The checks run in this order and the first failure is returned; the slot and square codes are
// checked before they are used to index the board.
PlayRefusal CheckPlay(const Game& game, int slot, int square) {
    if (!IsHandSlot(slot))
        return PlayRefusal::BadSlot;
    if (!IsSquareCode(square))
        return PlayRefusal::BadSquare;
    if (game.Board.MoveCount >= 9)
        return PlayRefusal::FieldFull;
    if (game.Board.Cells[SquareX(square)][SquareY(square)].Card.Used)
        return PlayRefusal::SquareOccupied;
    const TCard& card = game.Slot(slot);
    if (card.Used)
        return PlayRefusal::SlotPlayed;
    if (card.Name.empty())
        return PlayRefusal::SlotEmpty;
    return PlayRefusal::None;
}

GameResult ResultOf(const TScores& scores) {
    // Scores[0] is the opponent's count and Scores[1] the player's.
    if (scores[0] > scores[1])
        return GameResult::OpponentAhead;
    if (scores[0] == scores[1])
        return GameResult::Draw;
    return GameResult::PlayerAhead;
}

PlayOutcome PlayCard(Game& game, int slot, int square, const RuleOptions& rules,
                     CaptureRecord* record) {
    PlayOutcome outcome;
    outcome.refusal = CheckPlay(game, slot, square);
    if (!outcome.played())
        return outcome;

    const int x = SquareX(square), y = SquareY(square);
    TBoard& board = game.Board;
    TCell& cell = board.Cells[x][y];
    TCard& hand = game.Slot(slot);

    // The card is copied into the cell with its owner and its elemental bonus set first, because
    // MakeMove reads both.
    ++board.MoveCount;
    hand.Used = 1;
    // The tag records the slot, so CheckGame can trace the cell back to its hand card.
    cell.CardTag = std::to_string(slot);
    cell.Card = hand;
    cell.Card.Owner = SlotOwner(slot);
    cell.Card.ElementBonus = ElementalBonus(cell.FieldElement, cell.Card.Element);
    MakeMove(board, x, y, game.Scores, false, rules, record);

    assert(CheckGame(game).empty());
    // A result exists only after the ninth card is laid; before that it stays as PlayOutcome
    // leaves it.
    if (board.MoveCount == 9)
        outcome.result = ResultOf(game.Scores);
    return outcome;
}

} // namespace kav
