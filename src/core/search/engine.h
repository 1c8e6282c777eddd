#pragma once
// The fast outcome search the program uses. Same inputs and the same answer as the
// reference (reference.h): every CardStats row and the final tally agree exactly. It gets
// there with an exact memo of subtree counts, the work spread over several threads, a
// compact board for the capture rules, and a cancel flag.

#include "model/records.h"
#include "rules/capture.h"
#include "search/search_input.h"
#include "search/tally.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kav {

// What a running search shows to another thread. The search threads write it, any thread
// may read it at any time: the board and rows through one mutex that is held only for
// copies, the game counts as atomics.
class SearchProgress {
  public:
    // The position the search examined lately (the start position until the search has
    // begun) and the CardStats rows completed so far (a row not yet complete is empty).
    void Read(Board& searchBoard, CardStats& rowsCompleted) const;
    // Finished games the search will count in all, known as soon as it starts (0 before).
    std::uint64_t GamesTotal() const { return total_.load(std::memory_order_relaxed); }
    // Finished games counted so far: rises from 0 to GamesTotal() while the search runs, in
    // steps small enough for a progress bar.
    std::uint64_t GamesCounted() const { return counted_.load(std::memory_order_relaxed); }

    // Called on a search thread after each completed row is published (so a reader learns of
    // new rows without asking); set it before the search starts.
    void SetRowListener(std::function<void()> listener) { rowListener_ = std::move(listener); }

    // Used by Search.
    void Start(const Board& position, std::uint64_t gamesTotal = 0);
    void PublishBoard(const Board& position);
    void PublishRow(int index, const MoveTally& row);
    void AddCounted(std::uint64_t games) { counted_.fetch_add(games, std::memory_order_relaxed); }

  private:
    mutable std::mutex mutex_;
    Board board_{};
    CardStats rows_{};
    std::atomic<std::uint64_t> total_{0};
    std::atomic<std::uint64_t> counted_{0};
    std::function<void()> rowListener_;
};

// The counts of one first move: the card's hand slot 1..10, the square in `tally.move`.
struct FirstMoveTally {
    int slot = 0;
    MoveTally tally{};

    friend bool operator==(const FirstMoveTally&, const FirstMoveTally&) = default;
};

struct SearchOutcome {
    CardStats cardStats{}; // rows completed (all of them unless cancelled)
    // Every first move counted, in visiting order (a row's card on each square it was tried).
    std::vector<FirstMoveTally> firstMoves;
    MoveTally tally{};           // counts of the last first move in visiting order
    bool searched = false;       // ran to its end and tried at least one first move
    bool cancelled = false;      // stopped by the cancel flag; cardStats holds the completed rows
    std::uint64_t games = 0;     // finished games counted
    std::uint64_t positions = 0; // cards laid by the search (table hits save many)
    double seconds = 0;          // wall time
    int threads = 0;             // threads that worked
    std::size_t tableBytes = 0;  // size of the memo (address space; pages touched lazily)
};

// Searches `in` to the end, blocking the calling thread (a worker, never the UI thread)
// until done or until `cancel` becomes true (then it returns within about 100 ms).
// `threads` 0 = all hardware threads. `progress`, when given, is kept up to date.
SearchOutcome Search(const SearchInput& in, const std::atomic<bool>& cancel,
                     SearchProgress* progress = nullptr, int threads = 0);

} // namespace kav
