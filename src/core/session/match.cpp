#include "session/match.h"

#include "catalogue/catalogue.h"
#include "rules/play.h"
#include "search/engine.h"
#include "search/perfect.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace kav {
namespace {

// SplitMix64: the same numbers on every platform and standard library.
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The draw of a practice level's move: from the match, the deal, the game and the move only.
std::uint64_t MoveSeed(std::uint64_t matchSeed, int deal, int game, int move) {
    return Mix(Mix(Mix(matchSeed) ^ static_cast<std::uint64_t>(deal)) ^
               static_cast<std::uint64_t>(game * 16 + move));
}

// Any move `side` can make: the last resort when a level names none (a position no line of
// which finishes, which a whole deal played in turns never reaches).
std::optional<MoveChoice> FirstPlayable(const Game& game, int side) {
    const int first = side == kPlayer ? 6 : 1;
    for (int slot = first; slot < first + 5; ++slot) {
        if (game.Slot(slot).laid)
            continue;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y)
                if (!game.board.cells[x][y].card.laid)
                    return MoveChoice{slot, SquareCode(x, y)};
    }
    return std::nullopt;
}

// The moves of deterministic levels already chosen in this deal, by level and the moves
// before: the second game of a deal starts where the first did.
using DealMemo = std::map<std::pair<MoveLevel, std::vector<int>>, MoveChoice>;

bool Deterministic(MoveLevel level) {
    return level == MoveLevel::Count || level == MoveLevel::Best;
}

} // namespace

std::uint32_t MatchDealSeed(std::uint64_t matchSeed, int deal) {
    return static_cast<std::uint32_t>(Mix(matchSeed + static_cast<std::uint64_t>(deal)));
}

std::vector<SavedGame> DealMatch(const Catalogue& catalogue, const MatchSetup& setup) {
    std::vector<SavedGame> deals;
    GameSession session;
    session.SetRules(setup.rules);
    session.SetSameWall(setup.sameWall);
    for (int deal = 0; deal < setup.deals; ++deal) {
        const GameSession::DealReport report =
            session.NewGame(&catalogue, MatchDealSeed(setup.seed, deal), setup.rules.elemental);
        if (!report.dealt)
            return {};
        SavedGame saved = session.Save();
        saved.side = kOpponent; // the opponent lays the first card
        deals.push_back(std::move(saved));
    }
    return deals;
}

std::optional<MoveChoice> LevelMove(MoveLevel level, const Game& game, int side,
                                    const RuleOptions& rules, std::uint64_t seed,
                                    const std::atomic<bool>& cancel, int threads) {
    const SearchInput in = MakeSearchInput(game, side, rules);
    CardStats rows{};
    PerfectOutcome bestPlay;
    if (level == MoveLevel::Count) {
        const SearchOutcome counts = Search(in, cancel, nullptr, threads);
        if (cancel)
            return std::nullopt;
        rows = counts.cardStats;
    } else {
        bestPlay = SearchPerfect(in, cancel, nullptr, threads);
        if (bestPlay.cancelled || cancel)
            return std::nullopt;
    }
    // Best play alone for every level but Count: the table's computer moves as soon as it is
    // known, so the counts take no part in its choice.
    std::optional<MoveChoice> move =
        AdviseMove(level, game, side, rows, level == MoveLevel::Count, bestPlay, seed);
    return move ? move : FirstPlayable(game, side);
}

MatchSummary SummaryOf(const std::vector<MatchGame>& games) {
    MatchSummary s;
    long total = 0;
    int counted = 0;
    for (const MatchGame& g : games) {
        if (!g.finished)
            continue;
        const int m = g.MarginOfA();
        (m > 0 ? s.won : m < 0 ? s.lost : s.drawn) += 1;
        total += m;
        ++counted;
    }
    s.mean = counted ? static_cast<double>(total) / counted : 0.0;
    return s;
}

namespace {

// Plays game `index` (0 or 1) of deal `deal`; false when stopped.
bool PlayGame(MatchGame& out, const SavedGame& dealt, const MatchSetup& setup, int deal, int index,
              DealMemo& memo, const std::atomic<bool>& cancel) {
    out.deal = deal;
    out.aIsPlayer = index == 0;
    out.player = out.aIsPlayer ? setup.a : setup.b;
    out.opponent = out.aIsPlayer ? setup.b : setup.a;
    out.game = dealt;
    out.game.moves.clear();
    Game game = StartingRecords(dealt);
    const RuleOptions& rules = dealt.rules;
    std::vector<int> played; // the moves so far as slot * 100 + square, the memo's key
    for (int move = 0; game.board.moveCount < 9; ++move) {
        const int side = move % 2 == 0 ? kOpponent : kPlayer;
        const MoveLevel level = side == kPlayer ? out.player : out.opponent;
        std::optional<MoveChoice> choice;
        const auto key = std::make_pair(level, played);
        if (Deterministic(level)) {
            if (const auto it = memo.find(key); it != memo.end())
                choice = it->second;
        }
        if (!choice) {
            choice = LevelMove(level, game, side, rules, MoveSeed(setup.seed, deal, index, move),
                               cancel, 1);
            if (!choice)
                return false;
            if (Deterministic(level))
                memo.emplace(key, *choice);
        }
        if (!PlayCard(game, choice->slot, choice->square, rules).played())
            return false;
        out.game.moves.push_back(*choice);
        played.push_back(choice->slot * 100 + choice->square);
    }
    out.margin = int(game.scores[kPlayer]) - int(game.scores[kOpponent]);
    out.finished = true;
    return true;
}

} // namespace

MatchResult PlayMatch(const std::vector<SavedGame>& deals, const MatchSetup& setup,
                      const std::atomic<bool>& cancel, const MatchProgress& progress, int threads) {
    MatchResult result;
    result.games.resize(deals.size() * 2);
    const int total = static_cast<int>(result.games.size());
    int workers = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    workers = std::clamp(workers, 1, std::max(1, static_cast<int>(deals.size())));

    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::mutex reportMutex; // progress is reported one call at a time
    const auto work = [&] {
        for (std::size_t deal = next++; deal < deals.size(); deal = next++) {
            DealMemo memo;
            for (int index = 0; index < 2; ++index) {
                MatchGame& game = result.games[deal * 2 + static_cast<std::size_t>(index)];
                if (!PlayGame(game, deals[deal], setup, static_cast<int>(deal), index, memo,
                              cancel))
                    return;
                const int finished = ++done;
                if (progress) {
                    const std::lock_guard<std::mutex> lock(reportMutex);
                    progress(finished, total);
                }
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    result.cancelled = cancel.load();
    result.summary = SummaryOf(result.games);
    return result;
}

} // namespace kav
