// Speed of the best-play search: every first move's margin from an empty field, and with one
// card played. Wall time (UseRealTime), since the search uses threads. Run alone
// (--benchmark_filter=Perfect) for the peak memory to be its own.
#include "bench_game.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/perfect.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace {

using namespace kav;
using kav::bench::BenchGame;
using kav::bench::kAllRules;
using kav::bench::PeakRssMiB;

void Report(benchmark::State& state, const PerfectOutcome& out) {
    state.counters["positions"] = static_cast<double>(out.positions);
    state.counters["table_MiB"] = static_cast<double>(out.tableBytes) / (1 << 20);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["best_margin"] = out.best && out.best->margin ? *out.best->margin : -99;
}

// Arg: threads (0 = all).
void BM_PerfectEmptyField(benchmark::State& state) {
    const SearchInput in = MakeSearchInput(BenchGame(), kOpponent, kAllRules);
    std::atomic<bool> cancel{false};
    PerfectOutcome out;
    for (auto _ : state)
        out = SearchPerfect(in, cancel, nullptr, static_cast<int>(state.range(0)));
    Report(state, out);
}
BENCHMARK(BM_PerfectEmptyField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The goal's measure: every first move's margin and the line behind the best move, as the
// program and the command-line tool ask for them. Arg: threads (0 = all).
void BM_PerfectEmptyFieldWithLine(benchmark::State& state) {
    const SearchInput in = MakeSearchInput(BenchGame(), kOpponent, kAllRules);
    std::atomic<bool> cancel{false};
    PerfectOutcome out;
    for (auto _ : state) {
        PerfectSearcher searcher;
        out = searcher.Search(in, cancel, {nullptr, static_cast<int>(state.range(0)), true});
    }
    Report(state, out);
    state.counters["line_moves"] = out.line ? static_cast<double>(out.line->size()) : -1;
}
BENCHMARK(BM_PerfectEmptyFieldWithLine)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PerfectOneCardPlayed(benchmark::State& state) {
    Game g = BenchGame();
    PlayCard(g, 1, 22, kAllRules);
    const SearchInput in = MakeSearchInput(g, kPlayer, kAllRules);
    std::atomic<bool> cancel{false};
    PerfectOutcome out;
    for (auto _ : state)
        out = SearchPerfect(in, cancel, nullptr, 0);
    Report(state, out);
}
BENCHMARK(BM_PerfectOneCardPlayed)->Unit(benchmark::kMillisecond)->UseRealTime();

// Time from raising the cancel flag to SearchPerfect returning, 50 ms into the empty-field
// search.
void BM_PerfectCancelLatency(benchmark::State& state) {
    const SearchInput in = MakeSearchInput(BenchGame(), kOpponent, kAllRules);
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        PerfectOutcome out;
        std::thread search([&] { out = SearchPerfect(in, cancel, nullptr, 0); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto raised = std::chrono::steady_clock::now();
        cancel = true;
        search.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - raised).count());
        state.counters["cancelled"] = out.cancelled;
    }
}
BENCHMARK(BM_PerfectCancelLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
