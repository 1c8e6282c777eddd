/*
 * Exhaustive reference search on the game's full board. FindMove lays every unplayed card of the
 * side to move on every empty square, resolves captures with MakeMove, and recurses until the
 * field is full. At each end it adds a win, draw or loss to the tally of the first move. UpdateRow
 * keeps, per hand slot, the first-move tally that suits the searching side best.
 */
#include "search/reference.h"

#include "rules/play.h"

namespace kav {

void UpdateRow(TMoveTally& row, const TMoveTally& tally, std::uint8_t side) {
    // A zero Move marks an empty row, so the first tally is taken as it is.
    if (row.Move == 0) {
        row = tally;
        return;
    }
    // A tally wins on either count alone. For the player, a row of 3 losses and 5 wins gives way
    // to one of 2 losses and 1 win.
    const bool better = side == kPlayer ? tally.Losses < row.Losses || tally.Wins > row.Wins
                                        : tally.Wins < row.Wins || tally.Losses > row.Losses;
    if (better)
        row = tally;
}

void FindMove(const TBoard& Position, TScores PositionScores, THand PlayerCards,
              THand OpponentCards, std::uint8_t Side, TMoveTally& Tally, std::uint8_t Depth,
              const RuleOptions& rules, ReferenceSearch& state) {
    state.SearchBoard = Position;
    // This is a reference into the by-value copy, so the Used flag reaches the deeper calls
    // through their copies. It is cleared again once the move is done.
    THand& hand = Side == kPlayer ? PlayerCards : OpponentCards;
    for (int k = 0; k < 5; ++k) {
        if (hand[k].Used != 0)
            continue;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                if (Position.Cells[x][y].Card.Used != 0)
                    continue;
                // Board and scores are copied per move, so every sibling move starts from the same
                // position.
                TBoard board = Position;
                TScores scores = PositionScores;
                hand[k].Used = 1;
                TCell& cell = board.Cells[x][y];
                cell.Card = hand[k];
                if (!cell.FieldElement.empty())
                    cell.Card.ElementBonus = ElementalBonus(cell.FieldElement, cell.Card.Element);
                ++board.MoveCount;
                if (Depth == 0)
                    Tally = {static_cast<std::uint32_t>(10 * x + y), 0, 0, 0};
                MakeMove(board, x, y, scores, false, rules);
                // Nine moves fill the field; scores[1] against scores[0] decides the result.
                if (board.MoveCount == 9) {
                    if (scores[1] > scores[0])
                        ++Tally.Wins;
                    else if (scores[1] == scores[0])
                        ++Tally.Draws;
                    else
                        ++Tally.Losses;
                } else if (board.MoveCount < 9) {
                    FindMove(board, scores, PlayerCards, OpponentCards,
                             static_cast<std::uint8_t>(1 - Side), Tally,
                             static_cast<std::uint8_t>(Depth + 1), rules, state);
                }
                hand[k].Used = 0;
                if (Depth == 0)
                    UpdateRow(state.CardStats[k], Tally, Side);
            }
    }
}

} // namespace kav
