// The time left that the statistics window shows against the truth: the count search of the
// empty field runs as the table runs it, the estimate is sampled once a second as the window
// samples it, and when the search has ended the counters give, at 10, 30 and 60 % of the
// games, the time shown over the time that was really left (1 is exact).
#include "bench_game.h"
#include "search/advice.h"
#include "search/engine.h"
#include "session/analysis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace kav;

void BM_TimeLeftEmptyField(benchmark::State& state) {
    const SearchInput in = MakeSearchInput(bench::BenchGame(), kOpponent, bench::kAllRules);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::atomic<bool> cancel{false}, done{false};
        SearchProgress progress;
        const Clock::time_point start = Clock::now();
        std::thread search([&] {
            Search(in, cancel, &progress);
            done = true;
        });
        TimeLeftEstimate estimate;
        constexpr std::array<double, 3> kShares = {0.1, 0.3, 0.6};
        std::array<double, 3> shownAt{}, secondsAt{};
        std::size_t next = 0;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            const std::uint64_t total = progress.GamesTotal();
            const std::uint64_t counted = progress.GamesCounted();
            estimate.Sample(now, counted, total);
            while (next < kShares.size() && total > 0 &&
                   static_cast<double>(counted) >= kShares[next] * static_cast<double>(total)) {
                shownAt[next] = estimate.SecondsLeft().value_or(-1);
                secondsAt[next] = now;
                ++next;
            }
        }
        search.join();
        const double end = std::chrono::duration<double>(Clock::now() - start).count();
        const char* names[] = {"at10", "at30", "at60"};
        for (std::size_t i = 0; i < next; ++i)
            state.counters[names[i]] = shownAt[i] / (end - secondsAt[i]);
        state.counters["seconds"] = end;
    }
}
BENCHMARK(BM_TimeLeftEmptyField)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
