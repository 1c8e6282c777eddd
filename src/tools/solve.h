#pragma once
// kavessa-solve: analyses a game given as JSON and prints the statistics rows of the search
// and the move the program would choose.
//
//   kavessa-solve [--side player|opponent] [--reference] [--perfect | --perfect-only]
//                 [--advice LEVEL [--seed N]] [--threads N] [--lang en|ru] [--json] GAME
//   kavessa-solve --review [--threads N] [--json] GAME
//   kavessa-solve --hidden [--pool FILE] [--hands N|all] [--seed N] [--side S] [--threads N]
//                 [--json] GAME
//   kavessa-solve --match LEVEL_A LEVEL_B [--deals N] [--seed N] [--rules LIST]
//                 [--cards FILE] [--threads N] [--json]
//
// The output is English. The suggestion's line reads "Proposal: <card> to the <square>" (for
// example "Proposal: Moon Owl to the centre square"); with --lang ru it is the program's own
// Russian sentence, "Предложение: <card> в <square>". The JSON "proposal" is always that
// Russian sentence ("" when there is none).
//
// --perfect adds the best-play search: every first move's margin (the side to move's final
// score less the other side's when both play perfectly) and the best move by margin, as the
// JSON key "perfect": {"moves": [{"slot", "square", "margin"}...], "choice": {"slot",
// "square", "margin", "line"} | null} (null margins where no line finishes). "line" is the
// rest of the game after the best move under best play (BestLine), [{"slot", "square"}...],
// null where no line finishes. --perfect-only runs it instead of the count search, and
// "stats", "choice" and "proposal" are left out.
//
// --advice LEVEL (count, best, within2, within4: MoveLevel) adds the move the program's
// computer plays at that level, "advised": {"slot", "square", "margin"} | null, its margin
// from best play for the side to move. The levels that weigh the counts see them done unless
// --perfect-only leaves them out (count then is refused). --seed N picks the draw of within2
// and within4: the program's computer draws its own seeds.
//
// --review holds every move of GAME against best play from the position before it, instead
// of searching the position after them: a row per move with the margin the move keeps and
// the best margin there, both from the side whose card it is (turns alternating after it as
// in --perfect), and the loss, best - margin; the JSON is {"review": [{"move" (1-based),
// "slot", "square", "margin", "best", "loss", "better"}...]}, null where no line finishes;
// "better" for a mistake (a loss of 2 or more) is the best move there with its line,
// {"slot", "square", "line"}, else null.
//
// --hidden averages best play over the cards GAME marks hidden (tools/solve_hidden.h).
// --match plays a match between two levels (session/match.h): N random deals (default 10)
// from the catalogue the program reads (or FILE), each twice, level A holding the player's
// cards in the first game and the levels swapping seats and cards in the second; --seed
// repeats it, --rules names the rules as saved games do, comma-separated, --threads plays
// that many deals at once. Text: the levels, the deals, the rules, then "A won W, drawn D,
// lost L; A's mean final margin +M". JSON: {"a", "b", "deals", "seed", "summary": {"won",
// "drawn", "lost", "mean"} (from A's side), "games": [saved game (as below, all nine moves)
// plus "player" and "opponent" (the levels that held those cards) and "margin" (the player's
// final score less the opponent's)...], "seconds"}. A game read back needs those three keys
// left out: the reader knows only a saved game's own.
//
// GAME is a file or "-" for standard input, at most 1 MiB, holding one JSON object:
//   "hands"    (required) exactly 10 cards, hand slots 1..10 (1-5 the opponent's): each
//              {"name": text ("" = no card), "left", "up", "right", "down": ranks, each "1"
//              to "9", "A" or "" (the default; any other text is refused), "element":
//              element code (default "")}
//   "rules"    (optional) a list of "Elemental", "Same", "Plus", "Same Wall"
//   "elements" (optional) square code "11".."33" -> element code
//   "moves"    (optional) [{"slot": 1..10, "square": 11..33}, ...], played in order
//   "shown"    (optional) how many of the moves are played (0 to their number; default all):
//              the position the program showed when it saved; the later moves are ignored
//   "side"     (optional) "player" (the suggestion, default) or "opponent" (computer move)
//   "setup"    (optional) the position before the first move: {"field": {"22": {"slot":
//              1..10, "owner": "player" | "opponent"}, ...}, "turn": "player" | "opponent"},
//              each card on the field the card of its slot (laid by the slot's side)
//   "pool"     (optional) the cards a hidden card may be, card records as in "hands"
// A card of "hands" may be {"hidden": true}, with or without its record: a card not shown.
// No field may be named twice in one object. This is the program's saved game: the program's
// reader reads it (session/game_file.h), and this tool words its refusals in English.
//
// Bad input: one line on `err` naming the problem and where, nothing on `out`, status 2.
// Text taken from the input (card names, unknown fields) is printed with its control
// characters escaped.

#include "search/advice.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

// Runs the tool with `args` (without the program name); returns the exit status.
int RunSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);

// The name of a square in the program's own Russian suggestion sentence, after " в "; "" for
// a code that is no square.
std::string_view RussianSquareWords(int square);
// That sentence: "<card> в <square>".
std::string RussianProposal(const Proposal& proposal);

} // namespace kav
