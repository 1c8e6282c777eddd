#pragma once
// Best play against cards that cannot be seen. Some unplayed cards of the side not to move
// are hidden: each may be any card of a pool. A hand is a set of distinct pool cards, one per
// hidden place (cards seen elsewhere on the table may be among them); every hand counts once.
// For each hand the best-play search (perfect.h) gives the exact margin of every first move
// of the side to move, with that hand in the hidden places; the analysis gathers, per move,
// the mean margin over the hands and the numbers of hands in which the margin is above, at
// or below zero.
//
// Every hand is searched when there are at most kAllHandsLimit of them; otherwise a number
// of hands (200 by default) drawn at random from a seed, so the same seed searches the same
// hands. The hands are spread over the threads, each hand one single-threaded search.

#include "model/game.h"
#include "rules/capture.h"
#include "search/advice.h"
#include "search/perfect.h"
#include "session/game_session.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace kav {

inline constexpr std::uint64_t kAllHandsLimit = 2000;
inline constexpr std::size_t kDefaultHands = 200;

struct HiddenMove {
    int slot = 0;   // hand slot 1..10
    int square = 0; // square code 11..33
    // Over the hands searched in which a line finishes (all of them, or none).
    std::uint32_t hands = 0;
    std::int64_t marginSum = 0;
    std::uint32_t won = 0, drawn = 0, lost = 0; // margin above, at, below zero

    // The mean margin; 0 without hands.
    double Mean() const { return hands ? static_cast<double>(marginSum) / hands : 0.0; }
    friend bool operator==(const HiddenMove&, const HiddenMove&) = default;
};

// The move of the highest mean; on equal means the one with most hands won, then the first
// in the order of `moves` (visiting order). Nothing when no move has a hand.
std::optional<HiddenMove> ChooseByMean(const std::vector<HiddenMove>& moves);

enum class HiddenFault {
    None,
    HiddenToMove,   // a hidden card in the hand of the side to move
    PoolTooSmall,   // fewer playable pool cards than hidden places
    NothingToSearch // a place holds no card, the field is full, or the side has none left
};

struct HiddenInput {
    Game game; // the position; the records of hidden places are not read
    int side = kPlayer;
    RuleOptions rules{};
    std::array<bool, 11> hidden{}; // by slot 1..10: unplayed places drawn from the pool
    std::vector<CardFace> pool;    // only the cards a hand may hold (CanHold) are drawn
};

struct HiddenOptions {
    // Hands drawn when there are more than kAllHandsLimit; `all` searches every one.
    std::size_t hands = kDefaultHands;
    bool all = false;
    std::uint64_t seed = 0;
    int threads = 0; // 0: every hardware thread
};

class Catalogue;
// The cards of a catalogue a hand may hold, in file order: the default pool.
std::vector<CardFace> CataloguePool(const Catalogue& catalogue);

// What the input is refused for, or None. The analysis of a refused input searches nothing.
HiddenFault CheckHiddenInput(const HiddenInput& in);
// The playable cards of a pool, in its order.
std::vector<CardFace> PlayablePool(const std::vector<CardFace>& pool);
// The number of different hands: C(cards, places), UINT64_MAX beyond that.
std::uint64_t HandCount(std::size_t cards, std::size_t places);
// The hands to search, each a list of ascending pool indices (one per place): every hand in
// lexicographic order when they are few enough (or `all`), else the drawn ones in the order
// drawn. Draws use std::mt19937_64 from `seed` with this program's own mapping of its
// outputs, so the same seed gives the same hands with every standard library.
std::vector<std::vector<int>> HandsToSearch(std::size_t cards, std::size_t places,
                                            const HiddenOptions& options);

struct HiddenOutcome {
    HiddenFault fault = HiddenFault::None;
    // Every first move of the side to move in visiting order, with what the hands done say.
    std::vector<HiddenMove> moves;
    std::optional<HiddenMove> choice;
    std::uint64_t handsTotal = 0; // the hands to search
    std::uint64_t handsDone = 0;
    bool all = false;       // every hand there is is searched
    bool cancelled = false; // stopped before every hand was done
    double seconds = 0;
    int threads = 0;
};

// What a running analysis shows to another thread: the outcome so far, the numbers
// sharpening as hands finish. Written by the analysis, read by any thread.
class HiddenProgress {
  public:
    HiddenOutcome Read() const;
    // Called on the analysing thread with each outcome published; set it before the start.
    void SetListener(std::function<void(const HiddenOutcome&)> listener) {
        listener_ = std::move(listener);
    }

    // Used by AnalyseHidden.
    void Publish(const HiddenOutcome& outcome);

  private:
    mutable std::mutex mutex_;
    HiddenOutcome outcome_;
    std::function<void(const HiddenOutcome&)> listener_;
};

// Runs the analysis, blocking the calling thread (a worker, never a UI thread) until every
// hand is done or `cancel` is raised.
HiddenOutcome AnalyseHidden(const HiddenInput& in, const HiddenOptions& options,
                            const std::atomic<bool>& cancel, HiddenProgress* progress = nullptr);

// The move a computer of `level` makes from an analysis: the choice at best play (and for the
// counting level, which has no counts over hidden hands); the practice levels draw, by
// `seed`, among the moves whose mean is at most 2 (4) below the choice's.
std::optional<HiddenMove> ChooseHiddenMove(const HiddenOutcome& outcome, MoveLevel level,
                                           std::uint64_t seed);

} // namespace kav
