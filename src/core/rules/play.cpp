/*
 * Checks and plays one hand card onto a square. CheckPlay gives the first reason a play is
 * refused, PlayCard then lays the card and resolves its captures through MakeMove, and ResultOf
 * reads the outcome from the scores once nine cards are down.
 */
#include "rules/play.h"

#include <cassert>
#include <string>

namespace kav {

PlayRefusal CheckPlay(const Game& game, int slot, int square) {
    if (!IsHandSlot(slot))
        return PlayRefusal::BadSlot;
    if (!IsSquareCode(square))
        return PlayRefusal::BadSquare;
    // Tested before the square, so a full field reports FieldFull rather than SquareOccupied.
    if (game.board.moveCount >= 9)
        return PlayRefusal::FieldFull;
    if (game.board.cells[SquareX(square)][SquareY(square)].card.laid)
        return PlayRefusal::SquareOccupied;
    const Card& card = game.Slot(slot);
    if (card.laid)
        return PlayRefusal::SlotPlayed;
    if (card.name.empty())
        return PlayRefusal::SlotEmpty;
    return PlayRefusal::None;
}

GameResult ResultOf(const Scores& scores) {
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
    Board& board = game.board;
    Cell& cell = board.cells[x][y];
    Card& hand = game.Slot(slot);

    ++board.moveCount;
    // The hand card is marked laid before it is copied, so the square's copy counts as occupied
    // too.
    hand.laid = 1;
    cell.cardTag = std::to_string(slot);
    cell.card = hand;
    cell.card.owner = SlotOwner(slot);
    // The bonus must be in place before MakeMove, whose relations add it to the card's value under
    // Elemental.
    cell.card.elementBonus = ElementalBonus(cell.fieldElement, cell.card.element);
    MakeMove(board, x, y, game.scores, false, rules, record);

    assert(CheckGame(game).empty());
    if (board.moveCount == 9)
        outcome.result = ResultOf(game.scores);
    return outcome;
}

} // namespace kav
