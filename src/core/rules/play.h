#pragma once
// Playing one hand card onto one square: the move the drop of a card box, the computer move
// and the command-line tool all make.

#include "model/game.h"
#include "rules/capture.h"

#include <optional>

namespace kav {

enum class GameResult { OpponentAhead, Draw, PlayerAhead };

enum class PlayRefusal {
    None,
    BadSlot,        // not a hand slot 1..10
    BadSquare,      // not a square code 11..33
    SquareOccupied, // a card already lies there
    SlotPlayed,     // the slot's card is already on the field
    SlotEmpty,      // the slot holds no card
    FieldFull,      // nine cards are down
    Locked,         // the table takes no card now (a search is running)
};

struct PlayOutcome {
    PlayRefusal refusal = PlayRefusal::None;
    std::optional<GameResult> result; // set after the ninth card
    bool played() const { return refusal == PlayRefusal::None; }
};

// Why `slot` cannot be played onto `square` now, or PlayRefusal::None.
PlayRefusal CheckPlay(const Game& game, int slot, int square);

// The elemental bonus a card gets on a square: none without a square element, +1 on its own
// element, -1 on any other (a card without element included).
constexpr std::int8_t ElementalBonus(const ElementCodeText& square, const ElementCodeText& card) {
    if (square.empty())
        return 0;
    return square == card ? 1 : -1;
}

// Plays hand slot `slot` (its own card: the slot number is the card box's number) onto square
// `square`: counts the move, marks the slot played, copies the card onto the square with its
// tag, owner and elemental bonus, and resolves the captures. A refused play changes nothing.
// `record`, when given, receives what the captures took (see MakeMove).
PlayOutcome PlayCard(Game& game, int slot, int square, const RuleOptions& rules,
                     CaptureRecord* record = nullptr);

// The result of a finished game, from the scores.
GameResult ResultOf(const Scores& scores);

} // namespace kav
