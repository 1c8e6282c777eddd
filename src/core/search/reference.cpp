/*
 * Brute-force count of game outcomes: each call tries every unplayed card of the side to move on
 * every empty square. It resolves captures on a private copy of board and scores, then either
 * scores the finished game into the tally or recurses with the other side.
 */
#include "search/reference.h"

#include "rules/play.h"

namespace kav {

void FindMove(const Board& position, Scores positionScores, Hand playerCards, Hand opponentCards,
              std::uint8_t side, MoveTally& tally, std::uint8_t depth, const RuleOptions& rules,
              ReferenceSearch& state) {
    state.searchBoard = position;
    // The hands are this call's own copies, so marking a card laid reaches the deeper calls
    // through the arguments and is undone before the next square.
    Hand& hand = side == kPlayer ? playerCards : opponentCards;
    for (int k = 0; k < 5; ++k) {
        if (hand[k].laid != 0)
            continue;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                if (position.cells[x][y].card.laid != 0)
                    continue;
                Board board = position;
                Scores scores = positionScores;
                hand[k].laid = 1;
                Cell& cell = board.cells[x][y];
                cell.card = hand[k];
                if (!cell.fieldElement.empty())
                    cell.card.elementBonus = ElementalBonus(cell.fieldElement, cell.card.element);
                ++board.moveCount;
                // The move code is 10 * x + y: x 2, y 3 gives 23.
                if (depth == 0)
                    tally = {static_cast<std::uint32_t>(10 * x + y), 0, 0, 0};
                MakeMove(board, x, y, scores, false, rules);
                if (board.moveCount == 9) {
                    // Index 1 is the player's score, so the counts are from the player's side.
                    if (scores[1] > scores[0])
                        ++tally.wins;
                    else if (scores[1] == scores[0])
                        ++tally.draws;
                    else
                        ++tally.losses;
                } else if (board.moveCount < 9) {
                    FindMove(board, scores, playerCards, opponentCards,
                             static_cast<std::uint8_t>(1 - side), tally,
                             static_cast<std::uint8_t>(depth + 1), rules, state);
                }
                hand[k].laid = 0;
                if (depth == 0)
                    UpdateRow(state.cardStats[k], tally, side);
            }
    }
}

} // namespace kav
