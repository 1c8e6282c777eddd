// Speed of the outcome search: the engine from an empty field, and the engine against the
// reference with one card played. Wall time (UseRealTime), since the engine uses threads.
#include "model/game.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/reference.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

using namespace kav;

// Ten distinct cards, all four rules, elements on three squares.
Game BenchGame() {
    static const char* faces[10] = {"5A19", "7338", "2A64", "9152", "4786",
                                    "A315", "6279", "3948", "8A23", "1657"};
    static const char* elements[10] = {"F", "", "W", "I", "", "T", "E", "", "w", "H"};
    Game g;
    ResetGameRecords(g, {"F", "", "", "", "W", "", "", "", "E"});
    SetSameWall(g.Board, true);
    for (int slot = 1; slot <= 10; ++slot) {
        TCard& c = g.Slot(slot);
        c.Name = "bench card " + std::to_string(slot);
        const std::string f = faces[slot - 1];
        c.Left = f.substr(0, 1);
        c.Up = f.substr(1, 1);
        c.Right = f.substr(2, 1);
        c.Down = f.substr(3, 1);
        c.Element = elements[slot - 1];
        c.Owner = SlotOwner(slot);
    }
    return g;
}

constexpr RuleOptions kAllRules{true, true, true};

double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void SetGames(benchmark::State& state, std::uint64_t games) {
    state.counters["games"] = static_cast<double>(games);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_EngineEmptyField(benchmark::State& state) {
    const Game g = BenchGame();
    const SearchInput in = MakeSearchInput(g, kOpponent, kAllRules);
    std::atomic<bool> cancel{false};
    SearchOutcome out;
    for (auto _ : state)
        out = Search(in, cancel, nullptr, static_cast<int>(state.range(0)));
    SetGames(state, out.Games);
    state.counters["positions"] = static_cast<double>(out.Positions);
    state.counters["table_MiB"] = static_cast<double>(out.TableBytes) / (1 << 20);
}
BENCHMARK(BM_EngineEmptyField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

Game OneCardPlayed() {
    Game g = BenchGame();
    PlayCard(g, 1, 22, kAllRules);
    return g;
}

void BM_EngineOneCardPlayed(benchmark::State& state) {
    const Game g = OneCardPlayed();
    const SearchInput in = MakeSearchInput(g, kPlayer, kAllRules);
    std::atomic<bool> cancel{false};
    SearchOutcome out;
    for (auto _ : state)
        out = Search(in, cancel, nullptr, 0);
    SetGames(state, out.Games);
}
BENCHMARK(BM_EngineOneCardPlayed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReferenceOneCardPlayed(benchmark::State& state) {
    const Game g = OneCardPlayed();
    TMoveTally tally;
    ReferenceSearch ref;
    for (auto _ : state) {
        ref = {};
        FindMove(g.Board, g.Scores, g.PlayerHand, g.OpponentHand, kPlayer, tally, 0, kAllRules,
                 ref);
    }
    std::uint64_t games = 0;
    for (const TMoveTally& row : ref.CardStats)
        games += row.Losses + row.Draws + row.Wins;
    state.counters["last_tally_games"] =
        static_cast<double>(tally.Losses + tally.Draws + tally.Wins);
    SetGames(state, games);
}
BENCHMARK(BM_ReferenceOneCardPlayed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
