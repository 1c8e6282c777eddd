// A computer move pressed some seconds (the argument) after a deal on an empty field, with the
// search done ahead: the worker lowers its priority as the table's background search does,
// runs the best-play search and then the count search, and the "press" comes that long after
// the start and gives the search its normal priority back, as the table's move button does.
// The time reported is from the press to the finished counts (manual time), 0 when they were
// ready.
#include "bench_game.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/perfect.h"
#include "search/thread_priority.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace kav;

void PressAfterDeal(benchmark::State& state, const RuleOptions& rules) {
    const SearchInput in = MakeSearchInput(bench::BenchGame(), kOpponent, rules);
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        using Clock = std::chrono::steady_clock;
        Clock::time_point finished;
        std::thread ahead([&] {
            LowerThisThreadsPriority();
            benchmark::DoNotOptimize(SearchPerfect(in, cancel));
            benchmark::DoNotOptimize(Search(in, cancel));
            finished = Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        const Clock::time_point pressed = Clock::now();
        RaiseLoweredThreads();
        ahead.join();
        state.SetIterationTime(
            std::max(0.0, std::chrono::duration<double>(finished - pressed).count()));
    }
}
void BM_PressAfterDeal(benchmark::State& state) {
    PressAfterDeal(state, bench::kAllRules);
}
BENCHMARK(BM_PressAfterDeal)
    ->Arg(5)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same under the basic rules alone.
void BM_PressAfterDealBasicRules(benchmark::State& state) {
    PressAfterDeal(state, RuleOptions{});
}
BENCHMARK(BM_PressAfterDealBasicRules)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
