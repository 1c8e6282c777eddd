// Speed of best play over many hands in a row, as an analysis over hidden cards runs it: 200
// deals that keep the player's hand and the field of the benchmark game and give the opponent
// other cards, one best-play search each (margins of every first move, no line). Wall time
// (UseRealTime). Arg: how the two cores share the work:
//   0: one searcher, each search spread over both cores;
//   1: two searchers, one per core, each taking every other hand with one thread.
#include "bench_game.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/perfect.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kav;
using kav::bench::BenchGame;
using kav::bench::kAllRules;
using kav::bench::PeakRssMiB;

constexpr int kHands = 200;

// The benchmark game with the opponent's cards drawn afresh (the same draw every run), and,
// with `oneDown`, the opponent's first card laid on the centre: the player is then to move.
std::vector<SearchInput> Hands(bool oneDown) {
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> rank(1, 10);
    const char* elements[] = {"", "", "F", "W", "E", "I"};
    std::uniform_int_distribution<int> element(0, 5);
    auto face = [&] {
        const int r = rank(rng);
        return r == 10 ? std::string("A") : std::to_string(r);
    };
    std::vector<SearchInput> hands;
    for (int h = 0; h < kHands; ++h) {
        Game g = BenchGame();
        for (int slot = 1; slot <= 5; ++slot) {
            Card& c = g.Slot(slot);
            c.left = face();
            c.up = face();
            c.right = face();
            c.down = face();
            c.element = elements[element(rng)];
        }
        if (oneDown)
            PlayCard(g, 1, 22, kAllRules);
        hands.push_back(MakeSearchInput(g, oneDown ? kPlayer : kOpponent, kAllRules));
    }
    return hands;
}

void RunHands(benchmark::State& state, bool oneDown) {
    const std::vector<SearchInput> hands = Hands(oneDown);
    const std::atomic<bool> cancel{false};
    const bool split = state.range(0) == 1;
    long long marginSum = 0;
    for (auto _ : state) {
        marginSum = 0;
        if (!split) {
            PerfectSearcher searcher;
            for (const SearchInput& in : hands) {
                const PerfectOutcome out = searcher.Search(in, cancel, {nullptr, 0, false});
                marginSum += out.best && out.best->margin ? *out.best->margin : 0;
            }
        } else {
            long long sums[2] = {0, 0};
            auto half = [&](int part) {
                PerfectSearcher searcher;
                for (std::size_t i = static_cast<std::size_t>(part); i < hands.size(); i += 2) {
                    const PerfectOutcome out =
                        searcher.Search(hands[i], cancel, {nullptr, 1, false});
                    sums[part] += out.best && out.best->margin ? *out.best->margin : 0;
                }
            };
            std::thread other(half, 1);
            half(0);
            other.join();
            marginSum = sums[0] + sums[1];
        }
    }
    state.counters["hands"] = kHands;
    state.counters["margin_sum"] = static_cast<double>(marginSum);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void BM_PerfectHandsOneCardDown(benchmark::State& state) {
    RunHands(state, true);
}
BENCHMARK(BM_PerfectHandsOneCardDown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PerfectHandsEmptyField(benchmark::State& state) {
    RunHands(state, false);
}
BENCHMARK(BM_PerfectHandsEmptyField)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
