// Speed of best play against hidden cards: 200 hands of the player's five hidden cards drawn
// from the shipped catalogue, with the opponent to move, from one card down and from an empty
// field. Wall time (UseRealTime): the hands run on every hardware thread. Run alone
// (--benchmark_filter=Hidden) for the peak memory to be its own.
#include "bench_game.h"
#include "catalogue/catalogue.h"
#include "rules/play.h"
#include "session/hidden_analysis.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kav;
using kav::bench::BenchGame;
using kav::bench::kAllRules;
using kav::bench::PeakRssMiB;

// The shipped catalogue's playable cards; a made-up pool of 100 when it is not beside the
// benchmark.
std::vector<CardFace> BenchPool() {
    std::vector<CardFace> pool = CataloguePool(Catalogue(Catalogue::DefaultPath()));
    if (pool.size() >= 10)
        return pool;
    pool.clear();
    const char* ranks = "123456789A";
    for (int i = 0; i < 100; ++i)
        pool.push_back({"pool card " + std::to_string(i), std::string(1, ranks[i % 10]),
                        std::string(1, ranks[(i * 3 + 1) % 10]),
                        std::string(1, ranks[(i * 7 + 2) % 10]),
                        std::string(1, ranks[(i / 10) % 10]), ""});
    return pool;
}

void RunHands(benchmark::State& state, const Game& game) {
    HiddenInput in;
    in.game = game;
    in.side = kOpponent;
    in.rules = kAllRules;
    for (int slot = 6; slot <= 10; ++slot)
        in.hidden[slot] = true;
    in.pool = BenchPool();
    const HiddenOptions options{.hands = 200, .seed = 1, .threads = 0};
    const std::atomic<bool> cancel{false};
    HiddenOutcome out;
    for (auto _ : state)
        out = AnalyseHidden(in, options, cancel);
    state.counters["hands"] = static_cast<double>(out.handsDone);
    state.counters["pool"] = static_cast<double>(in.pool.size());
    state.counters["threads"] = out.threads;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["best_mean"] = out.choice ? out.choice->Mean() : -99;
}

// One card of the opponent's down and the opponent to move again (a set-up position), the
// player's five cards hidden.
void BM_HiddenOneCardDown(benchmark::State& state) {
    Game g = BenchGame();
    PlayCard(g, 1, 22, kAllRules);
    RunHands(state, g);
}
BENCHMARK(BM_HiddenOneCardDown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_HiddenEmptyField(benchmark::State& state) {
    RunHands(state, BenchGame());
}
BENCHMARK(BM_HiddenEmptyField)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
