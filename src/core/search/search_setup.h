#pragma once
// The skeleton both compact-board searches stand on (the count search in engine.cpp, the
// best-play search in perfect.cpp): what a search fixes once before laying its first card
// (the piece table read off the game's own Relate, the board as found, the cards still in
// hand, which hand cards are alike, the side to move at each depth), the position and its
// key, the list of first moves, the sizing of a table by the positions it can meet, and the
// loop in which threads claim first moves. What a search does with a first move is its own.

#include "search/capture_kernel.h"
#include "search/compact_board.h"
#include "search/search_input.h"
#include "search/worker_threads.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace kav {

inline constexpr std::uint32_t kPow11[9] = {1,      11,      121,      1331,     14641,
                                            161051, 1771561, 19487171, 214358881};
inline constexpr std::uint64_t kLayoutSpan = 2357947691ull; // 11^9

// Hand slots of each side: bit s is hand slot s + 1 (0..4 the opponent's, 5..9 the player's).
inline constexpr std::uint16_t kSideSlots[2] = {0x1F, 0x3E0};

// A position of a search. Everything else about it (moveCount, which hand cards are laid, the
// side to move, the scores) follows from its depth and from which cards lie where.
struct SearchNode {
    CompactCells cells;
    std::uint16_t hand;   // bit s: hand slot s + 1 is still unplayed
    std::uint32_t layout; // sum of (class of slot s + 1) * 11^q over slots s laid on squares q

    unsigned FreeSquares() const { return ~cells.Used() & 0x1FFu; } // bit q: square q is free

    // The position's key, below 2^41: the card (by class) and owner of every square. Given
    // the start, the hands and the side to move follow from it, and so do the scores, so
    // equal keys name equal positions.
    std::uint64_t Key() const {
        return layout + static_cast<std::uint64_t>(cells.Owners()) * kLayoutSpan;
    }
};

struct SearchSetup {
    PieceTable pieces;
    SearchNode root{};            // the field as found (the wall piece in slot 9), layout 0
    std::int8_t handBonus[10][9]; // elemental bonus of hand slot s laid on square q
    // classOf[s]: the lowest slot of the same side holding a card that behaves alike in
    // every position (same ranks, element and bonus; the name plays no part). Alike cards
    // give alike subtrees: a search plays one of them and counts it for all, and the key
    // names a card by its class, so equal positions share one table entry.
    std::uint8_t classOf[10];
    std::uint16_t classSlots[10]; // the slots of slot s's class
    std::uint8_t side[10];        // the side to move after d cards laid by the search
    // Nodes of the whole tree d cards below the start, each side laying while it has cards
    // and squares are free (the end of the game by MoveCount is the caller's to apply).
    std::uint64_t treeNodes[10];
    int scoreOffset = 0; // player-owned cards and player cards in hand at the start
    // Laying a card through the table of what it takes (see CaptureKernel), for every hand
    // card on every free square. Refers to `pieces`: the setup stays where it was built.
    std::unique_ptr<CaptureKernel> kernel;

    // The card of hand slot s + 1.
    const Card& HandCard(const SearchInput& in, int s) const {
        return s < 5 ? in.opponentHand[s] : in.playerHand[s - 5];
    }

    // The change of the player's score since the start: every capture moves one point, so
    // it is the change in player-owned cards less the player's cards laid since the start.
    // (MakeMove's own score keeping is left unused in the searches: the owners tell.)
    int PlayerGain(const CompactCells& cells, unsigned hand) const {
        return std::popcount(cells.Owners()) +
               std::popcount(hand & static_cast<unsigned>(kSideSlots[kPlayer])) - scoreOffset;
    }

    // What laying hand slot s on square q adds to a position's layout.
    std::uint32_t LayoutStep(int s, int q) const {
        return static_cast<std::uint32_t>(classOf[s] + 1) * kPow11[q];
    }

    // Whether `n` is a position `depth` cards below the start: the wall in place, owners only
    // on laid squares, every laid hand card gone from the hand and counted in the layout. For
    // the searches' debug-build checks of every position they make.
    bool NodeIsOk(const SearchNode& n, int depth) const;
};

// Fills `setup` for a search of `in`. A hand card gets the bonus of the square it is laid on,
// as when the game lays it; a card found on the field keeps its own. The capture table is
// filled on `threads` threads (0: one per hardware thread).
void BuildSearchSetup(const SearchInput& in, SearchSetup& setup, int threads = 1);

struct FirstMoveTask {
    int row;    // 0..4, the slot in the moving side's hand
    int slot;   // hand slot 0..9
    int square; // 0..8
};

// The first moves of the side to move in visiting order: slot by slot, squares 11, 12, ...,
// 33 (row by row of the statistics).
std::vector<FirstMoveTask> FirstMoveTasks(const SearchSetup& setup);

// A table of `Table` sized for about `positions` stored positions (Table::BitsFor), or none
// when the memory cannot be had: the searches give the same answers without, only slower.
template <class Table> std::unique_ptr<Table> MakeTableFor(std::uint64_t positions) {
    try {
        return std::make_unique<Table>(Table::BitsFor(positions));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Runs tasks 0..count-1 on the calling thread and up to `threads` - 1 helpers (see
// RunOnThreads). Each thread makes its own worker with `make()`, claims tasks in order from
// a shared counter and runs `task(worker, i)` until none is left, `cancel` is raised or
// `task` returns false (its worker stopped); then it hands its worker to `finish(worker)`.
// `task` and `finish` run on several threads at once: what they share is theirs to guard.
// Returns the number of threads that ran.
template <class Make, class Task, class Finish>
int RunTasks(int threads, std::size_t count, const std::atomic<bool>& cancel, const Make& make,
             const Task& task, const Finish& finish) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        auto worker = make();
        for (;;) {
            if (cancel.load(std::memory_order_relaxed))
                break;
            const std::size_t i = next.fetch_add(1);
            if (i >= count || !task(worker, i))
                break;
        }
        finish(worker);
    };
    return RunOnThreads(threads, count, work);
}

} // namespace kav
