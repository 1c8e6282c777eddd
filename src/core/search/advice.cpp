/*
 * Turns a game into search input and search results into a move. CanSearch tells whether a search
 * is worth starting, and MakeSearchInput copies the game's records into one. ChooseMove picks from
 * per-card count rows, while AdviseMove picks by level from best-play margins and falls back to
 * ChooseMove when no margin exists. BestLine plays a first move on a copy and asks the perfect
 * searcher for the rest of the line.
 */
#include "search/advice.h"

#include "rules/play.h"

#include <array>
#include <vector>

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
    // Any side value other than kPlayer is searched as the opponent.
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
    // A row whose move is no square code means that card was never searched, so no choice is made.
    if (best < 0 || !IsSquareCode(static_cast<int>(stats[best].move)))
        return std::nullopt;
    // Row index k maps back to the card box number: player slots 6..10, opponent slots 1..5; e.g.
    // player row 2 is slot 8.
    return MoveChoice{side == kPlayer ? best + 6 : best + 1, static_cast<int>(stats[best].move)};
}

std::string_view LevelName(MoveLevel level) {
    switch (level) {
    case MoveLevel::Best:
        return "best";
    case MoveLevel::Within2:
        return "within2";
    case MoveLevel::Within4:
        return "within4";
    case MoveLevel::Count:
        break;
    }
    return "count";
}

std::optional<MoveLevel> LevelNamed(std::string_view name) {
    for (const MoveLevel level : kMoveLevels)
        if (LevelName(level) == name)
            return level;
    return std::nullopt;
}

bool ChoosesByBestPlay(MoveLevel level) {
    return level != MoveLevel::Count;
}

bool SuggestsMoves(MoveLevel level) {
    return level == MoveLevel::Count || level == MoveLevel::Best;
}

int LevelSlack(MoveLevel level) {
    return level == MoveLevel::Within2 ? 2 : level == MoveLevel::Within4 ? 4 : 0;
}

namespace {

// SplitMix64 of the seed: the same draw on every platform and standard library.
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::optional<MoveChoice> AdviseMove(MoveLevel level, const Game& game, int side,
                                     const CardStats& rows, bool countsDone,
                                     const PerfectOutcome& bestPlay, std::uint64_t seed) {
    // Count, a missing best move or a best move without a margin all fall back to the count rows.
    if (level == MoveLevel::Count || !bestPlay.best || !bestPlay.best->margin)
        return ChooseMove(game, side, rows);
    const int best = *bestPlay.best->margin;
    if (level != MoveLevel::Best) {
        const int slack = LevelSlack(level);
        std::vector<MoveChoice> near;
        for (const PerfectMove& m : bestPlay.moves)
            if (m.margin && *m.margin >= best - slack)
                near.push_back({m.slot, m.square});
        // The mixed seed modulo the candidate count picks one; with three candidates a mixed value
        // of 7 picks index 1.
        return near[Mix(seed) % near.size()];
    }
    std::optional<MoveChoice> choice;
    std::uint32_t mostWon = 0;
    for (const PerfectMove& m : bestPlay.moves) {
        // A move with no margin never equals the best and is skipped.
        if (m.margin != best)
            continue;
        if (!choice)
            choice = MoveChoice{m.slot, m.square};
        // Without counts, the first move of best margin in visiting order is the answer.
        if (!countsDone)
            break;
        // Slots 1..5 and 6..10 share rows 0..4; e.g. slot 8 reads row 2.
        const MoveTally& row = rows[(m.slot - 1) % 5];
        const std::uint32_t won = side == kPlayer ? row.wins : row.losses;
        // The row must hold this very square, and strictly more wins are needed, so ties keep the
        // earlier move.
        if (static_cast<int>(row.move) == m.square && won > mostWon) {
            mostWon = won;
            choice = MoveChoice{m.slot, m.square};
        }
    }
    return choice;
}

std::optional<std::vector<MoveChoice>> BestLine(const Game& game, int side,
                                                const RuleOptions& rules, const MoveChoice& first,
                                                const std::atomic<bool>& cancel,
                                                [[maybe_unused]] int threads) {
    // One proof of the position after `first`, then one test of width one per move: a single
    // thread does it.
    Game g = game;
    if (!PlayCard(g, first.slot, first.square, rules).played())
        return std::nullopt;
    if (g.board.moveCount >= 9)
        return std::vector<MoveChoice>{};
    // The side to move after `first` must still be able to search, otherwise no line finishes.
    if (!CanSearch(g, 1 - side))
        return std::nullopt;
    PerfectSearcher searcher;
    // Line is given the position before `first` together with `first` itself, not the copy already
    // played.
    return searcher.Line(MakeSearchInput(game, side, rules), first, cancel);
}

Proposal ProposalFor(const Game& game, const MoveChoice& choice) {
    return {choice.square, game.Slot(choice.slot).name.str()};
}

} // namespace kav
