/*
 * Helpers for the move advice. They decide whether a position can be searched at all, copy a game
 * into a search input, pick a move from count statistics, and phrase a move as a proposal.
 * ChooseMove goes by the per-card tally rows, whose counts are from the player's side.
 */
#include "search/advice.h"

#include <array>

namespace kav {

// A search needs all ten hand slots named, a field that is not full, a free square, and an
// unplayed card for `side`.
bool CanSearch(const Game& game, int side) {
    for (int slot = 1; slot <= 10; ++slot)
        if (game.Slot(slot).Name.empty())
            return false;
    if (game.Board.MoveCount >= 9)
        return false;
    bool freeSquare = false;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            freeSquare = freeSquare || !game.Board.Cells[x][y].Card.Used;
    return freeSquare && HasPlayableCard(game, side);
}

SearchInput MakeSearchInput(const Game& game, int side, const RuleOptions& rules) {
    SearchInput in;
    in.Board = game.Board;
    in.Scores = game.Scores;
    in.PlayerHand = game.PlayerHand;
    in.OpponentHand = game.OpponentHand;
    // Any side other than kPlayer is taken as the opponent.
    in.Side = side == kPlayer ? kPlayer : kOpponent;
    in.Rules = rules;
    return in;
}

// Among the side's unplayed cards it prefers fewer player losses with more player wins when the
// player moves, and the reverse for the opponent. Ties keep the earlier card.
std::optional<MoveChoice> ChooseMove(const Game& game, int side, const TCardStats& stats) {
    const THand& hand = game.HandOf(side);
    int best = -1;
    for (int k = 0; k < 5; ++k) {
        if (hand[k].Used)
            continue;
        // The first unplayed card starts as the best, so it needs no comparison.
        if (best < 0) {
            best = k;
            continue;
        }
        const TMoveTally& row = stats[k];
        const TMoveTally& b = stats[best];
        const bool better =
            side == kPlayer
                ? row.Losses < b.Losses || (row.Losses == b.Losses && row.Wins > b.Wins)
                : row.Losses > b.Losses || (row.Losses == b.Losses && row.Wins < b.Wins);
        if (better)
            best = k;
    }
    // There is no choice when every card is played or when the chosen row's Move is not a square
    // code.
    if (best < 0 || !IsSquareCode(static_cast<int>(stats[best].Move)))
        return std::nullopt;
    // Hand index k is slot k+6 for the player and k+1 for the opponent; for example, the player's
    // index 2 is slot 8.
    return MoveChoice{side == kPlayer ? best + 6 : best + 1, static_cast<int>(stats[best].Move)};
}

std::string_view CellName(int square) {
    // The names follow SquareIndex order.
    static constexpr std::array<std::string_view, 9> kNames = {
        "левый нижний угол",  "левую клетку",       "левый верхний угол",
        "нижнюю клетку",      "центральную клетку", "верхнюю клетку",
        "правый нижний угол", "правую клетку",      "правый верхний угол"};
    if (!IsSquareCode(square))
        return {};
    return kNames[SquareIndex(square)];
}

Proposal ProposalFor(const Game& game, const MoveChoice& choice) {
    Proposal p;
    p.Card = game.Slot(choice.Slot).Name.str();
    p.Cell = std::to_string(choice.Square);
    // The proposal reads as the card's name followed by the square's name.
    p.Text = p.Card + " в " + std::string(CellName(choice.Square));
    return p;
}

} // namespace kav
