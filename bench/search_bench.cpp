// Speed of the outcome search: the engine from an empty field, and the engine against the
// reference with one card played. Wall time (UseRealTime), since the engine uses threads.
#include "bench_game.h"
#include "model/game.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/reference.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace kav;
using kav::bench::BenchGame;
using kav::bench::kAllRules;
using kav::bench::PeakRssMiB;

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
    SetGames(state, out.games);
    state.counters["positions"] = static_cast<double>(out.positions);
    state.counters["table_MiB"] = static_cast<double>(out.tableBytes) / (1 << 20);
}
BENCHMARK(BM_EngineEmptyField)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same field under the basic rules alone: no Elemental, Same or Plus.
void BM_EngineEmptyFieldBasicRules(benchmark::State& state) {
    const SearchInput in = MakeSearchInput(BenchGame(), kOpponent, RuleOptions{});
    std::atomic<bool> cancel{false};
    SearchOutcome out;
    for (auto _ : state)
        out = Search(in, cancel, nullptr, 0);
    SetGames(state, out.games);
    state.counters["positions"] = static_cast<double>(out.positions);
    state.counters["table_MiB"] = static_cast<double>(out.tableBytes) / (1 << 20);
}
BENCHMARK(BM_EngineEmptyFieldBasicRules)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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
    // Games under the last first move, to compare with the reference's.
    SetGames(state, std::uint64_t{out.tally.losses} + out.tally.draws + out.tally.wins);
    state.counters["all_games"] = static_cast<double>(out.games);
    state.counters["positions"] = static_cast<double>(out.positions);
}
BENCHMARK(BM_EngineOneCardPlayed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReferenceOneCardPlayed(benchmark::State& state) {
    const Game g = OneCardPlayed();
    MoveTally tally;
    ReferenceSearch ref;
    for (auto _ : state) {
        ref = {};
        FindMove(g.board, g.scores, g.playerHand, g.opponentHand, kPlayer, tally, 0, kAllRules,
                 ref);
    }
    // The reference keeps no total; its last first move has as many games as any other.
    SetGames(state, std::uint64_t{tally.losses} + tally.draws + tally.wins);
}
BENCHMARK(BM_ReferenceOneCardPlayed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

namespace {

// Time from raising the cancel flag to Search returning, in the middle of the empty-field
// search.
void BM_CancelLatency(benchmark::State& state) {
    const SearchInput in = MakeSearchInput(BenchGame(), kOpponent, kAllRules);
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        SearchOutcome out;
        std::thread search([&] { out = Search(in, cancel, nullptr, 0); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto raised = std::chrono::steady_clock::now();
        cancel = true;
        search.join();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - raised)
                .count();
        state.SetIterationTime(ms / 1000);
        state.counters["cancelled"] = out.cancelled;
    }
}
BENCHMARK(BM_CancelLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
