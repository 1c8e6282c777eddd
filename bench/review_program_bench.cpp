// The game review as the program runs it beside the command line's: the same nine-move game
// (the first move on the empty field), once through ReviewGame on the calling thread as
// `kavessa-solve --review` runs it, once through ReviewRun, the review window's worker, with
// its progress and result posted to an owner's thread (here the benchmark's own thread, which
// runs the posted tasks as the window's event loop would). Wall time (UseRealTime). Arg:
// threads (0 = all).
#include "bench_game.h"
#include "session/game_review.h"
#include "session/review_run.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

using namespace kav;
using kav::bench::BenchGame;
using kav::bench::kAllRules;

ReviewInput NineMoves() {
    return {BenchGame(),
            kAllRules,
            {{1, 22}, {6, 11}, {2, 33}, {7, 13}, {3, 31}, {8, 12}, {4, 21}, {9, 23}, {5, 32}}};
}

// The owner's event loop: posted tasks, run in order on the thread that calls RunUntil.
class EventLoop {
  public:
    ReviewRun::Post Post() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        };
    }
    void RunUntil(const bool& done) {
        while (!done) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return !tasks_.empty(); });
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

void Count(benchmark::State& state, const GameReview& review) {
    state.counters["moves"] = static_cast<double>(review.moves.size());
    int mistakes = 0;
    for (const ReviewedMove& m : review.moves)
        mistakes += m.Mistake();
    state.counters["mistakes"] = mistakes;
}

void BM_ReviewCommandLine(benchmark::State& state) {
    const ReviewInput input = NineMoves();
    const std::atomic<bool> cancel{false};
    GameReview review;
    for (auto _ : state)
        review = ReviewGame(input, cancel, {}, static_cast<int>(state.range(0)));
    Count(state, review);
}
BENCHMARK(BM_ReviewCommandLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReviewInTheProgram(benchmark::State& state) {
    EventLoop loop;
    ReviewRun run(loop.Post());
    GameReview review;
    int progress = 0;
    for (auto _ : state) {
        bool done = false;
        run.Start(
            NineMoves(), [&](int moves, int) { progress = moves; },
            [&](const GameReview& finished) {
                review = finished;
                done = true;
            },
            static_cast<int>(state.range(0)));
        loop.RunUntil(done);
    }
    Count(state, review);
    state.counters["progress"] = progress;
}
BENCHMARK(BM_ReviewInTheProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
