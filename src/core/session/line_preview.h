#pragma once
// A line of moves shown on the table without becoming the game's: the ranked moves' lines and
// the statistics' best line are stepped through forward and back from the position the game
// stands at. The game itself does not change while a line is shown; "play to here" then lays
// the moves shown as the game's own, one by one, so each can be taken back.
//
// The preview belongs to one position: once the session's game changes in any way (a card
// laid, taken back or redone, another game, other rules) it is over by itself.

#include "model/game.h"
#include "search/advice.h"

#include <cstdint>
#include <vector>

namespace kav {

class GameSession;

// The square code where the card of `slot` lies in `game`, 0 while it is in its hand.
int SquareOfSlot(const Game& game, int slot);

class LinePreview {
  public:
    explicit LinePreview(const GameSession& session) : session_(session) {}

    // Shows `line` from the present position up to `step` moves (clamped to the line). False,
    // showing nothing, when the line is empty, a search holds the session, or one of its moves
    // cannot be played in turn.
    bool Start(const std::vector<MoveChoice>& line, int step = 1);
    void End() { line_.clear(); }
    // Whether a line is shown on the session's present position.
    bool Active() const;

    // Moves shown: 0 (the game's own position) to the line's length. False when out of range
    // or nothing is shown.
    bool SetStep(int step);
    bool Forward() { return SetStep(step_ + 1); }
    bool Back() { return SetStep(step_ - 1); }
    int Step() const { return step_; }
    const std::vector<MoveChoice>& Line() const { return line_; }

    // The records to draw: the game after the moves shown (the session's own when none is).
    const Game& Shown() const;
    // The moves shown, to be laid as the game's ("play to here").
    std::vector<MoveChoice> MovesShown() const;

  private:
    const GameSession& session_;
    std::vector<MoveChoice> line_;
    std::vector<Game> states_; // states_[i]: after i moves of the line
    int step_ = 0;
    std::uint64_t revision_ = 0; // of the session's position the line starts from
    int movesMade_ = 0;
};

// Lays `moves` on the session one by one, as the user would; returns how many were laid (it
// stops at the first the session refuses).
int PlayMoves(GameSession& session, const std::vector<MoveChoice>& moves);

} // namespace kav
