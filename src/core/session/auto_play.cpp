/*
 * Step copies the session's game, rules and revision, searches that side's move on the worker,
 * then lays it on the owner's thread only if the session still holds the same position, reporting
 * the outcome through done.
 */
#include "session/auto_play.h"

#include "session/match.h"

namespace kav {

void AutoPlay::SetLevels(MoveLevel opponent, MoveLevel player, std::uint64_t seed) {
    opponent_ = opponent;
    player_ = player;
    seed_ = seed;
}

bool AutoPlay::Step(Done done, int threads) {
    const int side = session_.NextSide();
    if (Stepping() || session_.SearchRunning() || !CanSearch(session_.Records(), side))
        return false;
    const Game game = session_.Records();
    const RuleOptions rules = session_.Rules();
    // Kept so a move found after the user changed the position is dropped.
    const std::uint64_t revision = session_.PositionRevision();
    const MoveLevel level = LevelOf(side);
    const std::uint64_t seed = seed_;
    // The search uses the old seed; advancing it gives the next step a different draw.
    seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull; // the next draw
    worker_.Start([this, game, rules, side, level, seed, threads, revision,
                   done = std::move(done)](PostedWorker::Job& job) {
        const std::optional<MoveChoice> move =
            LevelMove(level, game, side, rules, seed, job.CancelFlag(), threads);
        // Not run once the step is stopped.
        job.Finish([this, move, revision, done] {
            const bool laid = move && session_.PositionRevision() == revision &&
                              session_.PlayCard(move->slot, move->square).played();
            if (done)
                done(laid);
        });
    });
    return true;
}

} // namespace kav
