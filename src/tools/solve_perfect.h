#pragma once
// The best-play part of kavessa-solve: the search and how its result is written.

#include "model/game.h"
#include "rules/capture.h"
#include "search/advice.h"
#include "search/perfect.h"

#include <nlohmann/json_fwd.hpp>

#include <iosfwd>
#include <optional>
#include <vector>

namespace kav {

// The best-play search of `game` with `side` to move, with the line behind the best move
// when `line`; nothing searched (no moves) when CanSearch says so.
PerfectOutcome RunPerfectSearch(const Game& game, int side, const RuleOptions& rules, int threads,
                                bool line = false);

// The line behind the best move (the search's own, else BestLine), none without a best move.
std::optional<std::vector<MoveChoice>> RunBestLine(const Game& game, int side,
                                                   const RuleOptions& rules,
                                                   const PerfectOutcome& outcome, int threads);

// {"moves": [{"slot", "square", "margin", "captures"}...], "choice": {"slot", "square",
// "margin", "line"} | null}, margins from the side to move, null where no line finishes;
// "captures" the square codes, ascending, whose cards the move takes on `game` under `rules`;
// "line" the moves after the best move, [{"slot", "square"}...], or null.
nlohmann::json PerfectJson(const Game& game, const RuleOptions& rules,
                           const PerfectOutcome& outcome,
                           const std::optional<std::vector<MoveChoice>>& line);

// The same for a person: a row per card with its margin on every square, the best move and
// its line, and the cards each move takes.
void PrintPerfect(std::ostream& out, const Game& game, const RuleOptions& rules,
                  const PerfectOutcome& outcome,
                  const std::optional<std::vector<MoveChoice>>& line);

} // namespace kav
