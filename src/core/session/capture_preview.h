#pragma once
// What a card would take if it were laid now: the drop preview of the table and the
// "captures" of kavessa-solve. The card is played on a copy of the game by the game's own
// PlayCard, so the preview can never disagree with the move itself.

#include "model/game.h"
#include "rules/capture.h"
#include "rules/play.h"

#include <vector>

namespace kav {

class GameSession;

// The step of the capture rules that took a card. A card that two steps reach is named by
// the first of: Same, Plus (the laid card's special rules), Plain (the laid card beats it),
// Combo (reached only through cards taken by Same or Plus).
enum class CaptureRule { Plain, Same, Plus, Combo };

struct PreviewCapture {
    int square = 0; // square code 11..33
    CaptureRule rule = CaptureRule::Plain;

    friend bool operator==(const PreviewCapture&, const PreviewCapture&) = default;
};

struct CapturePreview {
    PlayRefusal refusal = PlayRefusal::None; // why the drop would be refused; then no captures
    std::vector<PreviewCapture> captures;    // by ascending square code

    // The square codes alone, ascending.
    std::vector<int> Squares() const;
};

// The captures of hand slot `slot` laid on `square` of `game` (wall flags as they stand in
// its board) under `rules`. `game` is not changed.
CapturePreview PreviewCaptures(const Game& game, int slot, int square, const RuleOptions& rules);

// The same on the session's current position, rules and Same Wall. Allowed at any time, a
// running search included: nothing in the session changes.
CapturePreview PreviewCaptures(const GameSession& session, int slot, int square);

} // namespace kav
