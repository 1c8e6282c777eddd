// Speed of the game review: best play on the position before each of nine moves, the first
// of them the empty field. Wall time (UseRealTime), since the searches use threads.
#include "bench_game.h"
#include "session/game_review.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kav;
using kav::bench::BenchGame;
using kav::bench::kAllRules;

// Arg: threads (0 = all).
void BM_ReviewNineMoves(benchmark::State& state) {
    const ReviewInput input{
        BenchGame(),
        kAllRules,
        {{1, 22}, {6, 11}, {2, 33}, {7, 13}, {3, 31}, {8, 12}, {4, 21}, {9, 23}, {5, 32}}};
    std::atomic<bool> cancel{false};
    GameReview review;
    for (auto _ : state)
        review = ReviewGame(input, cancel, {}, static_cast<int>(state.range(0)));
    state.counters["moves"] = static_cast<double>(review.moves.size());
    int mistakes = 0;
    for (const ReviewedMove& m : review.moves)
        mistakes += m.Mistake();
    state.counters["mistakes"] = mistakes;
}
BENCHMARK(BM_ReviewNineMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
