#include "session/auto_play.h"

#include "session/match.h"

namespace kav {

AutoPlay::~AutoPlay() {
    Stop();
    Join();
}

void AutoPlay::Join() {
    if (worker_.joinable())
        worker_.join();
}

void AutoPlay::SetLevels(MoveLevel opponent, MoveLevel player, std::uint64_t seed) {
    opponent_ = opponent;
    player_ = player;
    seed_ = seed;
}

void AutoPlay::Stop() {
    if (cancel_)
        cancel_->store(true);
    ++generation_; // whatever the worker still reports is dropped
    stepping_ = false;
}

bool AutoPlay::Step(Done done, int threads) {
    const int side = session_.NextSide();
    if (stepping_ || session_.SearchRunning() || !CanSearch(session_.Records(), side))
        return false;
    Stop();
    Join();
    const unsigned generation = generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    stepping_ = true;
    const Game game = session_.Records();
    const RuleOptions rules = session_.Rules();
    const std::uint64_t revision = session_.PositionRevision();
    const MoveLevel level = LevelOf(side);
    const std::uint64_t seed = seed_;
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull; // the next draw
    worker_ = std::thread([this, game, rules, side, level, seed, threads, revision, generation,
                           cancel = cancel_, done = std::move(done)] {
        const std::optional<MoveChoice> move =
            LevelMove(level, game, side, rules, seed, *cancel, threads);
        post_([this, move, revision, generation, done] {
            if (generation != generation_)
                return; // stopped
            stepping_ = false;
            const bool laid = move && session_.PositionRevision() == revision &&
                              session_.PlayCard(move->slot, move->square).played();
            if (done)
                done(laid);
        });
    });
    return true;
}

} // namespace kav
