#pragma once
// One table of the game, without windows: the records, the cards the hand boxes show, the
// rule options, the deal, the moves made (to take back and redo), the state of a search and
// what the statistics window shows. The windows draw it and forward gestures to it; every
// change is reported to the observer.
//
// No threads of its own: a search is run by the caller on a worker between StartSearch and
// FinishSearch, and the session refuses every change of the game meanwhile (the computer's
// own card excepted, which is laid between FinishSearch and EndSearch).

#include "model/game.h"
#include "rules/capture.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/perfect.h"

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
// The hand record of `slot` 1..10 behind a face (unplayed, owner by slot, no bonus).
Card RecordOfFace(const CardFace& face, int slot);

// What a change touched; the observer redraws those parts.
enum SessionChange : unsigned {
    kCardsChanged = 1u << 0,   // hand faces, card places, owners, scores, squares
    kRulesChanged = 1u << 1,   // rule options (check boxes)
    kHistoryChanged = 1u << 2, // what can be taken back or redone
    kStatsChanged = 1u << 3,   // search rows, suggestion, search state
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

// Everything a saved game holds.
struct SavedGame {
    std::array<CardFace, 10> hands{};                // slots 1..10
    std::array<ElementCodeText, 9> squareElements{}; // by SquareIndex
    RuleOptions rules{};
    bool sameWall = false;
    std::vector<MoveChoice> moves;
    int side = kPlayer; // the side a search of the saved position is for

    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

class GameSession {
  public:
    GameSession();

    void SetObserver(SessionObserver* observer) { observer_ = observer; }

    const Game& Records() const { return game_; }
    const CardFace& Face(int slot) const { return faces_[slot]; }
    // Whether hand slot 1..10 holds a card that can still be dragged: named and unplayed.
    bool CanDrag(int slot) const;
    // The square code where the card of `slot` lies, or 0 while it is in its hand.
    int SquareOf(int slot) const;
    RuleOptions Rules() const { return rules_; }
    bool SameWall() const { return sameWall_; }
    std::uint32_t Seed() const { return seed_; }

    // New game. Every card goes back to its hand unplayed, the scores to 5 and 5, the moves
    // are forgotten. With `catalogue`, ten cards are dealt from it and, with `drawElements`,
    // square elements drawn (both from `seed`); without it the hands are emptied and the
    // squares get no element. Cards whose ranks the rules would not play as written are left
    // out of the deal. Refused during a search (nothing dealt, nothing left out).
    struct DealReport {
        bool dealt = false;               // ten cards dealt (false without a catalogue)
        std::vector<std::string> leftOut; // catalogue cards left out for their ranks
    };
    DealReport NewGame(const Catalogue* catalogue, std::uint32_t seed, bool drawElements,
                       int elementChoices = kElementCount);
    // A new game with the same ten cards and square elements as the current one.
    bool ReplayDeal();

    // Fills hand slot 1..10 (not played) with a card; only between moves, never during a
    // search. Moves that had been taken back can no longer be redone.
    bool SetHandCard(int slot, const CardFace& face);
    // Sets the element of a free square 11..33, as SetHandCard.
    bool SetSquareElement(int square, std::string_view code);

    void SetRules(const RuleOptions& rules);
    void SetSameWall(bool on);

    // Plays `slot` onto `square` under the current rules. A refused play changes nothing.
    // Allowed during a search only between FinishSearch and EndSearch (the computer's card).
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

    // The game as it would be saved (moves up to the current one), and a saved game opened:
    // faces, elements, rules and every move replayed, so each can be taken back. Opening
    // checks every move first and changes nothing (returning false) when one cannot be
    // played, or during a search.
    SavedGame Save() const;
    bool Open(const SavedGame& saved);

    // The search. StartSearch checks the precondition (cards in every slot, a free square, a
    // card of `side` left, no search running), marks the search running, empties the rows
    // and the suggestion (for the opponent only its text and square) and returns what to
    // search; nothing otherwise. FinishSearch takes the finished rows and the position the
    // search looked at last and returns the chosen move: for the player it publishes the
    // suggestion and ends the search; for the opponent the search stays running until the
    // caller has laid the card with PlayCard and calls EndSearch.
    std::optional<SearchInput> StartSearch(int side);
    // What StartSearch(side) would return now, without starting anything.
    std::optional<SearchInput> SearchInputFor(int side) const;
    // The side whose turn it is: the one that did not lay the last card (the opponent at the
    // start of a game).
    int NextSide() const;
    // Rises with every change of the cards, the hands, the field or the rules: two equal
    // values mean the same position to search.
    std::uint64_t PositionRevision() const { return revision_; }
    // With the strong opponent on and the best play of this search known, the opponent's
    // choice is the best move by margin instead of the rows' choice.
    std::optional<MoveChoice> FinishSearch(const CardStats& rows, const Board& lastBoard);
    void EndSearch();
    // A search stopped before its end: the rows it completed are kept (the others empty), and
    // nothing is chosen, played or suggested.
    void CancelSearch(const CardStats& completedRows, const Board& lastBoard);
    bool SearchRunning() const { return searchRunning_; }
    int SearchSide() const { return searchSide_; }

    // The best-play search runs first on each press: its result is kept for the statistics
    // window (from the side that was to move) until the next search starts. Ignored when no
    // search runs.
    void SetBestPlay(const PerfectOutcome& outcome);
    const PerfectOutcome& BestPlay() const { return bestPlay_; }
    // The card of the best move, named as the hand stood when the search ran; "" when there
    // is none. Its square is BestPlay().best->square.
    const std::string& BestMoveCard() const { return bestMoveCard_; }
    // The computer plays the best move by margin (off: the rows' choice).
    void SetStrongOpponent(bool on) { strongOpponent_ = on; }
    bool StrongOpponent() const { return strongOpponent_; }

    // What the statistics window shows when no search is running.
    const CardStats& SearchRows() const { return cardStats_; }
    const Board& LastSearchBoard() const { return lastSearchBoard_; }
    const Proposal& CurrentProposal() const { return proposal_; }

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

    bool searchRunning_ = false;
    bool computerMovePending_ = false;
    int searchSide_ = kOpponent;
    CardStats cardStats_{};
    Board lastSearchBoard_{};
    Proposal proposal_;
    PerfectOutcome bestPlay_;
    std::string bestMoveCard_;
    bool strongOpponent_ = false;
    std::uint64_t revision_ = 0;
};

} // namespace kav
