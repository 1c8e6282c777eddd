#pragma once
// The review part of kavessa-solve: every move of the game held against best play.

#include "model/game.h"
#include "session/game_review.h"

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>

namespace kav {

// {"review": [{"move", "slot", "square", "margin", "best", "loss"}...]}, null where no line
// finishes.
nlohmann::json ReviewJson(const GameReview& review);

// The same for a person, cards named as `game` holds them, mistakes and changed results
// marked.
void PrintReview(std::ostream& out, const Game& game, const GameReview& review, double seconds);

} // namespace kav
