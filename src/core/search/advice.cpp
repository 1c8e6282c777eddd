#include "search/advice.h"

#include <array>

namespace kav {

bool CanSearch(const Game& game, int side) {
    for (int slot = 1; slot <= 10; ++slot)
        if (game.Slot(slot).name.empty())
            return false;
    if (game.board.moveCount >= 9)
        return false;
    bool freeSquare = false;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            freeSquare = freeSquare || !game.board.cells[x][y].card.laid;
    return freeSquare && HasPlayableCard(game, side);
}

SearchInput MakeSearchInput(const Game& game, int side, const RuleOptions& rules) {
    SearchInput in;
    in.board = game.board;
    in.scores = game.scores;
    in.playerHand = game.playerHand;
    in.opponentHand = game.opponentHand;
    in.side = side == kPlayer ? kPlayer : kOpponent;
    in.rules = rules;
    return in;
}

std::optional<MoveChoice> ChooseMove(const Game& game, int side, const CardStats& stats) {
    const Hand& hand = game.HandOf(side);
    int best = -1;
    for (int k = 0; k < 5; ++k) {
        if (hand[k].laid)
            continue;
        if (best < 0) {
            best = k;
            continue;
        }
        const MoveTally& row = stats[k];
        const MoveTally& b = stats[best];
        const bool better =
            side == kPlayer
                ? row.losses < b.losses || (row.losses == b.losses && row.wins > b.wins)
                : row.losses > b.losses || (row.losses == b.losses && row.wins < b.wins);
        if (better)
            best = k;
    }
    if (best < 0 || !IsSquareCode(static_cast<int>(stats[best].move)))
        return std::nullopt;
    return MoveChoice{side == kPlayer ? best + 6 : best + 1, static_cast<int>(stats[best].move)};
}

Proposal ProposalFor(const Game& game, const MoveChoice& choice) {
    return {choice.square, game.Slot(choice.slot).name.str()};
}

} // namespace kav
