#pragma once
// One table of the game, without windows: the records, the cards the hand boxes show, the
// rule options, the deal and the moves made (to take back and redo). The windows draw it and
// forward gestures to it; every change is reported to the observer.
//
// No threads of its own: the searches are run by the analysis (analysis.h), which locks the
// session between StartSearch and EndSearch; the session refuses every change of the game
// meanwhile, the computer's own card (PlayComputerCard) excepted.

#include "model/game.h"
#include "rules/capture.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kav {

class Catalogue;
struct CardEntry;

// A hand card as its card box shows it: whole texts (the record keeps the first 14
// characters of the name and the first character of each rank). An empty name: no card.
struct CardFace {
    std::string name;
    std::string left, up, right, down;
    std::string element; // element code, "" for none

    bool Empty() const { return name.empty(); }
    friend bool operator==(const CardFace&, const CardFace&) = default;
};

CardFace FaceOfEntry(const CardEntry& entry);
// Whether a hand may hold the card: its ranks play as written ("1" to "9", "A" or none) and
// its element code is known, which is what a saved game may hold.
bool CanHold(const CardFace& face);
// The hand record of `slot` 1..10 behind a face (unplayed, owner by slot, no bonus).
Card RecordOfFace(const CardFace& face, int slot);

// What a change touched; the observer redraws those parts.
enum SessionChange : unsigned {
    kCardsChanged = 1u << 0,   // hand faces, card places, owners, scores, squares
    kRulesChanged = 1u << 1,   // rule options (check boxes)
    kHistoryChanged = 1u << 2, // what can be taken back or redone
    kStatsChanged = 1u << 3,   // search rows, suggestion, best play, search state
    // The game was replaced or moved through its history (new, replayed or opened game, a
    // card taken back or redone): what was worked out for the old position is stale.
    kPositionReplaced = 1u << 4,
    kGameOver = 1u << 5,      // the card just laid filled the field: the result stands
    kSearchEnded = 1u << 6,   // a search the user asked for has ended (done, played or stopped)
    kBestPlayKnown = 1u << 7, // best play of the present position became known (analysis.h)
};

class SessionObserver {
  public:
    virtual ~SessionObserver() = default;
    virtual void SessionChanged(unsigned changes) = 0;
};

// The draws of one deal: an element index per square (11, 12, 13, 21, ..., 33; -1 when the
// square gets none drawn) and a catalogue index per hand slot 1..10.
struct DealDraws {
    std::array<int, 9> elements{};
    std::array<std::size_t, 10> cards{};
};

// The deal's draws from `seed` with std::mt19937 and this program's own mapping of its
// 32-bit outputs (so the same seed gives the same deal with every standard library): per
// square, when `drawElements`, a fraction u = output / 2^32 and, when u > 0.66, an element
// index below `elementChoices`; then a card index below `cardCount` per slot (none when
// `cardCount` is 0). Whole numbers below n come from outputs below the largest multiple of n,
// reduced modulo n.
DealDraws DrawDeal(std::uint32_t seed, std::size_t cardCount, bool drawElements,
                   int elementChoices = kElementCount);

// A card of a set-up position lying on the field: the card of hand slot `slot` (1..10, the
// side that laid it by the slot), on `square`, owned now by `owner`.
struct SetupCard {
    int square = 0;
    int slot = 0;
    int owner = kOpponent;

    friend bool operator==(const SetupCard&, const SetupCard&) = default;
};

// A game that does not start from an empty field: the cards already on it (squares
// ascending) and the side whose turn it is there.
struct SetupPosition {
    std::vector<SetupCard> field;
    int turn = kOpponent;

    friend bool operator==(const SetupPosition&, const SetupPosition&) = default;
};

// Everything a saved game holds.
struct SavedGame {
    std::array<CardFace, 10> hands{};                // slots 1..10
    std::array<ElementCodeText, 9> squareElements{}; // by SquareIndex
    RuleOptions rules{};
    bool sameWall = false;
    std::vector<MoveChoice> moves;
    int side = kPlayer; // the side a search of the saved position is for
    // How many of `moves` the table shows (the rest can be redone); none: all of them.
    std::optional<std::size_t> shown;

    // The moves up to the position shown.
    std::size_t ShownMoves() const { return shown ? std::min(*shown, moves.size()) : moves.size(); }
    // The position before the first move, when it is not the empty field.
    std::optional<SetupPosition> setup;
    // Hand places shown face down (slots 1..10 at 0..9): their card is unknown (an empty
    // face) or known to the program only (a dealt card kept from view).
    std::array<bool, 10> hidden{};
    // The cards a hidden card may be; none: every playable card of the catalogue.
    std::optional<std::vector<CardFace>> pool;

    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The other side's hidden places of a position and the pool their cards come from.
struct HiddenSetting {
    std::array<bool, 11> hidden{}; // by slot 1..10
    std::optional<std::vector<CardFace>> pool;
};

// Why a set-up position cannot be, or None.
enum class SetupFault {
    None,
    BadSquare,    // a square code outside 11..33, or a square given twice
    BadSlot,      // a slot outside 1..10
    NotDealt,     // the slot holds no card, or one nobody knows (hidden and unnamed)
    OnFieldTwice, // the card of one slot lies on two squares
    BadOwner,     // an owner that is neither side
};
struct SetupCheck {
    SetupFault fault = SetupFault::None;
    std::size_t index = 0; // the card of `setup.field` concerned
};
// Checks the set-up of `saved` against its hands: every card on the field is a dealt card of
// a hand slot, each on one square, owned by one of the sides.
SetupCheck CheckSetup(const SavedGame& saved);

// The records of a saved game before its first move: the hands, the square elements, the
// walls and the set-up cards on the field (each laid from its slot, with its owner and its
// elemental bonus; the scores count what each side owns); the moves are played on them in
// turn. The set-up must pass CheckSetup.
Game StartingRecords(const SavedGame& saved);

class GameSession {
  public:
    GameSession();

    void SetObserver(SessionObserver* observer) { observer_ = observer; }

    const Game& Records() const { return game_; }
    const CardFace& Face(int slot) const { return faces_[slot]; }
    // Whether hand slot 1..10 holds a card that can still be dragged: named (or hidden) and
    // unplayed.
    bool CanDrag(int slot) const;
    // The square code where the card of `slot` lies, or 0 while it is in its hand.
    int SquareOf(int slot) const;
    RuleOptions Rules() const { return rules_; }
    bool SameWall() const { return sameWall_; }
    std::uint32_t Seed() const { return seed_; }

    // New game. Every card goes back to its hand unplayed, the scores to 5 and 5, the moves
    // are forgotten. With `catalogue`, ten cards are dealt from it and, with `drawElements`,
    // square elements drawn (both from `seed`); without it the hands are emptied and the
    // squares get no element. Cards a hand may not hold (ranks the rules would not play as
    // written, an unknown element: CardEntry::Playable) are left out of the deal. Refused
    // during a search (nothing dealt, nothing left out).
    struct DealReport {
        bool dealt = false;               // ten cards dealt (false without a catalogue)
        std::vector<std::string> leftOut; // catalogue cards left out, unplayable
    };
    DealReport NewGame(const Catalogue* catalogue, std::uint32_t seed, bool drawElements,
                       int elementChoices = kElementCount);
    // Whether a new game keeps the player's five cards (slots 6..10) as they are and deals
    // or empties only the opponent's (slots 1..5); the deal's draws stay those of the seed.
    void SetKeepPlayerHand(bool keep) { keepPlayerHand_ = keep; }
    bool KeepPlayerHand() const { return keepPlayerHand_; }
    // A new game with the same ten cards and square elements as the current one.
    bool ReplayDeal();

    // Fills hand slot 1..10 (not played) with a card the hand can hold (CanHold); only
    // between moves, never during a search. Moves that had been taken back can no longer be
    // redone.
    bool SetHandCard(int slot, const CardFace& face);
    // Sets the element of a free square 11..33, as SetHandCard.
    bool SetSquareElement(int square, std::string_view code);

    void SetRules(const RuleOptions& rules);
    void SetSameWall(bool on);

    // Plays `slot` onto `square` under the current rules. A refused play changes nothing;
    // during a search every play is refused.
    PlayOutcome PlayCard(int slot, int square);

    // Take-back and redo, one card at a time, back to the start of the game and forward.
    bool CanTakeBack() const;
    bool CanRedo() const;
    bool TakeBack();
    bool Redo();
    int MovesMade() const { return static_cast<int>(position_); }
    const std::vector<MoveChoice>& Moves() const { return moves_; }
    // Every move of the game, made or taken back (those from MovesMade() on can be redone),
    // in order, with the side that laid it and the squares whose cards it took (ascending).
    struct MoveRecord {
        int slot = 0;
        int square = 0;
        int side = kOpponent;
        std::vector<int> taken;

        friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
    };
    std::vector<MoveRecord> MoveList() const;
    // Takes back or redoes cards until `count` of the moves above are made. False, changing
    // nothing, when `count` is out of range or a search is running.
    bool GoToMove(int count);

    // The game up to the position shown (moves that can be redone left out), as the review
    // and the move list read it.
    SavedGame Save() const;
    // The whole game: every move, those that can be redone included, and the position shown.
    SavedGame WholeGame() const;
    // A saved game opened: faces, elements, rules and every move replayed, so each can be
    // taken back; the table shows the position the game names (its last by default), the
    // moves after it ready to be redone. Opening checks every move first and changes nothing
    // (returning false) when one cannot be played, or during a search.
    bool Open(const SavedGame& saved);

    // Whether the card of hand slot 1..10 is shown face down: unknown (its face empty until
    // it is named as it is laid) or known to the program only.
    bool Hidden(int slot) const { return IsHandSlot(slot) && hidden_[slot]; }
    // Marks the unplayed card of `slot` face down (a known card stays known to the program;
    // an empty place is a card nobody knows) or face up again; not during a search.
    bool SetHidden(int slot, bool hidden);
    // Names the hidden card of `slot`, as it is laid: from now on it is known and shown.
    bool NameHiddenCard(int slot, const CardFace& face);
    // Whether `side` holds an unplayed hidden card.
    bool HasHiddenCards(int side) const;
    // A new game (NewGame) shows the opponent's dealt cards face down: the program knows them,
    // the searches treat them as hidden.
    void SetHideOpponentCards(bool hide) { hideOpponentCards_ = hide; }
    bool HideOpponentCards() const { return hideOpponentCards_; }
    // The cards a hidden card may be, saved with the game; none: the catalogue's.
    void SetPool(std::optional<std::vector<CardFace>> pool) { pool_ = std::move(pool); }
    // The analysis of the position for `side` against the other side's hidden cards, the
    // pool being the game's own or else `defaultPool`; nothing when the other side hides no
    // unplayed card. `alsoHide`: the other side's unplayed cards are all treated as hidden
    // (the fair computer does not look at the player's cards).
    std::optional<HiddenSetting> HiddenSettingFor(int side, bool alsoHide = false) const;

    // Set-up: the position on the table becomes the game's start (its moves forgotten, the
    // cards on the field staying where they are with their owners, the side whose turn it is
    // keeping it), and each change below changes that start. Take-back stops there. Each is
    // refused during a search or when it would make an impossible position.
    bool MakeStart();
    // Lays the card of `slot` on free `square` as it is, taking nothing.
    bool SetupLay(int slot, int square);
    // Gives the card on `square` to `owner`, or takes it back to its hand place.
    bool SetupOwner(int square, int owner);
    bool SetupLift(int square);
    // Whose turn it is at the start.
    bool SetupTurn(int side);
    // The position the game started from when it was set up, none for an empty field.
    const std::optional<SetupPosition>& Setup() const { return setup_; }
    // The cards a hidden card may be; none: every playable card of the catalogue.
    const std::optional<std::vector<CardFace>>& Pool() const { return pool_; }

    // The lock of a search. StartSearch checks the precondition (cards in every slot, a free
    // square, a card of `side` left, no search running), locks the session and returns what
    // to search; nothing otherwise. EndSearch unlocks it.
    std::optional<SearchInput> StartSearch(int side);
    void EndSearch();
    bool SearchRunning() const { return searchRunning_; }
    // The computer's card, laid while the search that chose it still holds the lock (only
    // then; one card).
    PlayOutcome PlayComputerCard(int slot, int square);
    // What StartSearch(side) would return now, without starting anything.
    std::optional<SearchInput> SearchInputFor(int side) const;
    // The side whose turn it is: the one that did not lay the last card (the opponent at the
    // start of a game).
    int NextSide() const;
    // Rises with every change of the cards, the hands, the field or the rules: two equal
    // values mean the same position to search.
    std::uint64_t PositionRevision() const { return revision_; }

    // The elemental bonus of the card on square 11..33 as the rules give it (+1, -1), 0 for a
    // free square, a square without element or with Elemental off.
    int ElementEffect(int square) const;

  private:
    void Notify(unsigned changes);
    void StartOver(const std::array<ElementCodeText, 9>& elements);
    void ApplyWallFlags();

    SessionObserver* observer_ = nullptr;

    Game game_;
    std::array<CardFace, 11> faces_{}; // by slot 1..10
    RuleOptions rules_{};
    bool sameWall_ = false;
    std::uint32_t seed_ = 0;

    // states_[i] is the game after i moves; moves_[i] the move from state i to i + 1. The
    // current game is states_[position_] (wall flags aside, which follow the option).
    std::vector<Game> states_;
    std::vector<MoveChoice> moves_;
    std::size_t position_ = 0;

    // Replaces the game by `saved` with its moves left out, as its start.
    bool ReplaceStart(SavedGame saved);

    std::array<bool, 11> hidden_{}; // by slot 1..10
    bool hideOpponentCards_ = false;
    std::optional<SetupPosition> setup_;
    std::optional<std::vector<CardFace>> pool_;

    bool searchRunning_ = false;
    bool keepPlayerHand_ = false;
    bool computerCardAllowed_ = false;
    std::uint64_t revision_ = 0;
};

} // namespace kav
