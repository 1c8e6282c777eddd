#pragma once
// The computer playing both sides of the table's game, one card at a time: each side's move
// is searched on a worker at that side's level (LevelMove) and laid on the session as the
// user would lay it, so the game stays an ordinary game (taken back, reviewed, saved). The
// window keeps the pause between the moves and asks for each next one.
//
// A move found for a position the session no longer holds (the user took a card back,
// opened another game) is not laid, and the play stops.

#include "search/advice.h"
#include "session/game_session.h"
#include "session/posted_worker.h"

#include <cstdint>
#include <functional>

namespace kav {

class AutoPlay {
  public:
    using Post = PostedWorker::Post;
    // After a step: whether a card was laid.
    using Done = std::function<void(bool laid)>;

    // Destroying it stops a search under way and waits for its thread.
    AutoPlay(GameSession& session, Post post) : session_(session), worker_(std::move(post)) {}

    // The levels of the two sides (kOpponent, kPlayer) and the seed of the practice levels'
    // draws; starts nothing.
    void SetLevels(MoveLevel opponent, MoveLevel player, std::uint64_t seed);
    MoveLevel LevelOf(int side) const { return side == kPlayer ? player_ : opponent_; }

    // Searches and lays the move of the side whose turn it is; `done` runs on the owner's
    // thread after the card is laid (true) or when there is nothing to play, the position
    // changed meanwhile, or the step was stopped (false). False, starting nothing, while a
    // step is under way or the session has nothing to search for that side.
    bool Step(Done done, int threads = 0);
    // Stops the step under way: nothing is laid, `done` is not called.
    void Stop() { worker_.Abandon(); }
    bool Stepping() const { return worker_.Running(); }

  private:
    GameSession& session_;
    MoveLevel opponent_ = MoveLevel::Best, player_ = MoveLevel::Best;
    std::uint64_t seed_ = 0;
    PostedWorker worker_;
};

} // namespace kav
