#include "search/reference.h"

#include "rules/play.h"

namespace kav {

void UpdateRow(MoveTally& row, const MoveTally& tally, std::uint8_t side) {
    if (row.move == 0) {
        row = tally;
        return;
    }
    const bool better = side == kPlayer ? tally.losses < row.losses || tally.wins > row.wins
                                        : tally.wins < row.wins || tally.losses > row.losses;
    if (better)
        row = tally;
}

void FindMove(const Board& Position, Scores PositionScores, Hand PlayerCards, Hand OpponentCards,
              std::uint8_t Side, MoveTally& Tally, std::uint8_t Depth, const RuleOptions& rules,
              ReferenceSearch& state) {
    state.searchBoard = Position;
    Hand& hand = Side == kPlayer ? PlayerCards : OpponentCards;
    for (int k = 0; k < 5; ++k) {
        if (hand[k].used != 0)
            continue;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                if (Position.cells[x][y].card.used != 0)
                    continue;
                Board board = Position;
                Scores scores = PositionScores;
                hand[k].used = 1;
                Cell& cell = board.cells[x][y];
                cell.card = hand[k];
                if (!cell.fieldElement.empty())
                    cell.card.elementBonus = ElementalBonus(cell.fieldElement, cell.card.element);
                ++board.moveCount;
                if (Depth == 0)
                    Tally = {static_cast<std::uint32_t>(10 * x + y), 0, 0, 0};
                MakeMove(board, x, y, scores, false, rules);
                if (board.moveCount == 9) {
                    if (scores[1] > scores[0])
                        ++Tally.wins;
                    else if (scores[1] == scores[0])
                        ++Tally.draws;
                    else
                        ++Tally.losses;
                } else if (board.moveCount < 9) {
                    FindMove(board, scores, PlayerCards, OpponentCards,
                             static_cast<std::uint8_t>(1 - Side), Tally,
                             static_cast<std::uint8_t>(Depth + 1), rules, state);
                }
                hand[k].used = 0;
                if (Depth == 0)
                    UpdateRow(state.cardStats[k], Tally, Side);
            }
    }
}

} // namespace kav
