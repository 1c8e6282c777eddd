#include "search/engine.h"

#include "rules/play.h"
#include "search/capture_kernel.h"
#include "search/compact_board.h"
#include "search/outcome_table.h"
#include "search/relative_table.h"
#include "search/search_setup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace kav {

void SearchProgress::Read(Board& searchBoard, CardStats& rowsCompleted) const {
    std::lock_guard lock(mutex_);
    searchBoard = board_;
    rowsCompleted = rows_;
}

void SearchProgress::Start(const Board& position, std::uint64_t gamesTotal) {
    std::lock_guard lock(mutex_);
    board_ = position;
    rows_ = {};
    total_.store(gamesTotal, std::memory_order_relaxed);
    counted_.store(0, std::memory_order_relaxed);
}

void SearchProgress::PublishBoard(const Board& position) {
    std::lock_guard lock(mutex_);
    board_ = position;
}

void SearchProgress::PublishRow(int index, const MoveTally& row) {
    {
        std::lock_guard lock(mutex_);
        rows_[index] = row;
    }
    if (rowListener_)
        rowListener_();
}

namespace {

// What follows the d-th card of the search: the game is finished and counted (MoveCount
// reaches 9), the search goes on, or the line ends uncounted (MoveCount passed 9).
enum class After : std::uint8_t { Stop, Count, Recurse };

// Subtrees with fewer finished games than this are cheaper to count again than to look up.
constexpr std::uint64_t kMemoMinGames = 16;

// Each thread keeps the latest counts of 2^kRecentBits positions (512 KiB: larger tables save
// more cards laid but lose it again to cache misses).
constexpr int kRecentBits = 15;
constexpr std::uint64_t kRecentMinGames = 4;

static_assert(kRecentMinGames <= kMemoMinGames, "the shared table's positions pass through");

struct RecentEntry {
    std::uint64_t key = 0; // position key + 1; 0 marks an empty entry
    std::uint32_t losses = 0, wins = 0;
};

// kNearSquares[m]: the squares next to some square of mask m; kPieceFields[m]: the piece
// bits of CompactCells::pieces of the squares of m.
constexpr auto kNearSquares = [] {
    std::array<std::uint16_t, 512> near{};
    for (unsigned m = 0; m < 512; ++m)
        for (int q = 0; q < 9; ++q)
            if ((m >> q) & 1u)
                near[m] |= static_cast<std::uint16_t>(NeighbourMask(q));
    return near;
}();
constexpr auto kPieceFields = [] {
    std::array<std::uint64_t, 512> fields{};
    for (unsigned m = 0; m < 512; ++m)
        for (int q = 0; q < 9; ++q)
            if ((m >> q) & 1u)
                fields[m] |= std::uint64_t{31} << (5 * q);
    return fields;
}();

// Every this many positions + 1 (a power of two less one), a thread shows its position.
constexpr std::uint32_t kShowEvery = (1u << 14) - 1;

// The memo's size when the positions three cards from the end go to the relative table.
constexpr std::uint64_t kRelativeMemoCap = std::uint64_t{1} << 24;

// Small searches run faster without a table than it takes to map one.
constexpr std::uint64_t kMemoMinTreeNodes = 4096;

using Node = SearchNode;

struct Counts {
    std::uint64_t losses = 0, draws = 0, wins = 0;
    Counts& operator+=(const Counts& o) {
        losses += o.losses;
        draws += o.draws;
        wins += o.wins;
        return *this;
    }
    std::uint64_t games() const { return losses + draws + wins; }
};

// Everything fixed for one search.
struct Plan {
    SearchInput input;
    SearchSetup setup;
    After after[11] = {};
    std::uint64_t total[10] = {}; // finished games under any node at depth d
    bool memo[10] = {};           // kept in the shared table
    bool recent[10] = {};         // kept in each thread's small table of recent positions
    bool bottom[10] = {};         // the game ends three cards below: counted by Worker::Bottom
    int progressDepth = 1;        // nodes at this depth show their games as counted when done
    int relativeDepth = -1;       // the bottom depth kept in the RelativeTable instead of the memo
    bool alike = false;           // some hand holds alike cards still to play

    Plan(const SearchInput& in, int threads);
    const Node& Root() const { return setup.root; }
    Board ToBoard(const Node& n, int depth) const;

    // The scores of a position from its owners and hand.
    Scores ScoresOf(const CompactCells& cells, unsigned hand) const {
        const int d = setup.PlayerGain(cells, hand);
        return {static_cast<std::uint8_t>(input.scores[0] - d),
                static_cast<std::uint8_t>(input.scores[1] + d)};
    }

  private:
    void PlanDepths();
};

Plan::Plan(const SearchInput& in, int threads) : input(in) {
    BuildSearchSetup(in, setup, threads);
    for (int s = 0; s < 10; ++s)
        alike |= std::popcount(static_cast<unsigned>(setup.classSlots[s] & setup.root.hand)) > 1;
    PlanDepths();
}

// Per depth: what follows a move, games under a node, and where positions are remembered.
void Plan::PlanDepths() {
    const int rootFree = std::popcount(setup.root.FreeSquares());
    int avail[2] = {std::popcount(static_cast<unsigned>(setup.root.hand & kSideSlots[0])),
                    std::popcount(static_cast<unsigned>(setup.root.hand & kSideSlots[1]))};
    int availAt[10][2];
    for (int d = 0; d < 10; ++d) {
        availAt[d][0] = avail[0];
        availAt[d][1] = avail[1];
        --avail[setup.side[d]];
    }
    for (int d = 1; d <= 10; ++d) {
        const int mc = static_cast<std::uint8_t>(input.board.moveCount + d);
        after[d] = d == 10   ? After::Stop
                   : mc == 9 ? After::Count
                   : mc < 9  ? After::Recurse
                             : After::Stop;
    }
    for (int d = 9; d >= 0; --d) {
        const std::uint64_t moves =
            static_cast<std::uint64_t>(std::max(0, availAt[d][setup.side[d]])) *
            static_cast<std::uint64_t>(std::max(0, rootFree - d));
        total[d] = after[d + 1] == After::Count     ? moves
                   : after[d + 1] == After::Recurse ? moves * total[d + 1]
                                                    : 0;
    }
    for (int d = 1; d < 10; ++d)
        memo[d] = total[d] >= kMemoMinGames && total[d] < OutcomeTable::kCountLimit;
    for (int d = 1; d + 3 <= 10; ++d)
        bottom[d] = after[d + 1] == After::Recurse && after[d + 2] == After::Recurse &&
                    after[d + 3] == After::Count;
    for (int d = 1; d < 10; ++d)
        recent[d] = total[d] >= kRecentMinGames && total[d] < OutcomeTable::kCountLimit;
    // Three cards from the end of a whole game (two cards in each hand, three squares free),
    // with neither Same nor Plus on, positions share entries by what lies around the free
    // squares. The mover's lead then starts within 6 and no card takes more than four, which
    // the entry's histogram of lead changes relies on.
    if (!input.rules.same && !input.rules.plus)
        for (int d = 1; d < 10; ++d)
            if (bottom[d] && memo[d] && rootFree - d == 3 && availAt[d][setup.side[d]] == 2 &&
                availAt[d][1 - setup.side[d]] == 2 && total[d] < 32) {
                relativeDepth = d;
                memo[d] = false;
            }
    // Deep enough for small steps (the empty field has some 50,000 nodes three cards in),
    // never below the bottom, whose inner positions are not solved one by one.
    while (progressDepth < 3 && !bottom[progressDepth] &&
           after[progressDepth + 1] == After::Recurse)
        ++progressDepth;
}

Board Plan::ToBoard(const Node& n, int depth) const {
    Board b = input.board;
    b.moveCount = static_cast<std::uint8_t>(b.moveCount + depth);
    for (int q = 0; q < 9; ++q) {
        const int piece = n.cells.PieceAt(q);
        Card& card = b.cells[q / 3 + 1][q % 3 + 1].card;
        if (piece < kFirstBoardPiece) {
            card = setup.HandCard(input, piece);
            card.laid = 1;
            card.elementBonus = setup.handBonus[piece][q];
        }
        if (piece != kNoPiece)
            card.owner = (n.cells.Owners() >> q) & 1u;
    }
    return b;
}

// Consistency of a node with its depth: the used squares, the hand and the layout code agree
// with the pieces, owner bits lie only on cards, and the wall stays in its slot.
// One search thread's state.
class Worker {
  public:
    Worker(const Plan& plan, OutcomeTable* table, RelativeTable* relative,
           const std::atomic<bool>& cancel, SearchProgress* progress)
        : plan_(plan), table_(table), relative_(relative), cancel_(cancel), progress_(progress) {}

    // Lays hand slot `s` on free square `q` of a copy of `from` and resolves the captures.
    Node Play(const Node& from, int s, int q, [[maybe_unused]] int depth) {
        Node n = from;
        n.hand &= static_cast<std::uint16_t>(~(1u << s));
        n.layout += plan_.setup.LayoutStep(s, q);
        plan_.setup.kernel->Play(n.cells, s, q);
        ++laid_;
        assert(plan_.setup.NodeIsOk(n, depth + 1));
        return n;
    }

    // The scores after laying hand slot `s` on free square `q` of `from`, when that move ends
    // the game: only the cells and scores are needed.
    Scores PlayLast(const Node& from, int s, int q) {
        CompactCells cells = from.cells;
        plan_.setup.kernel->Play(cells, s, q);
        ++laid_;
        return plan_.ScoresOf(cells, from.hand & ~(1u << s));
    }

    // Counts of finished games by result: losses, draws, wins.
    // Loss, draw or win (0, 1, 2) by the player's lead at the end.
    static int ResultOfLead(int playerLead) { return (playerLead >= 0) + (playerLead > 0); }
    static int ResultIndex(const Scores& s) {
        return ResultOfLead(static_cast<int>(s[1]) - static_cast<int>(s[0]));
    }

    static Counts Finished(const Scores& s) {
        std::uint64_t one[3] = {};
        one[ResultIndex(s)] = 1;
        return {one[0], one[1], one[2]};
    }

    // The counts of every game that follows the first move leading to `n` (depth 1).
    Counts FirstMove(const Node& n) {
        switch (plan_.after[1]) {
        case After::Count:
            return Finished(plan_.ScoresOf(n.cells, n.hand));
        case After::Recurse:
            return Solve(n, 1);
        default:
            return {};
        }
    }

    // The counts of every game that follows node `n` at `depth` (cards laid by the search).
    // The games under every node at the progress depth are shown as counted as soon as the
    // node is done.
    Counts Solve(const Node& n, int depth) {
        const Counts c = Count(n, depth);
        if (depth == plan_.progressDepth && progress_ && !stopped_) {
            progress_->AddCounted(c.games());
            shownCounted_ += c.games();
        }
        return c;
    }

    Counts Count(const Node& n, int depth) {
        Counts c;
        if (plan_.total[depth] == 0)
            return c;
        const bool memo = plan_.memo[depth] && table_;
        const bool recent = plan_.recent[depth];
        std::uint64_t key = 0;
        RecentEntry* seen = nullptr;
        if (recent) {
            // The key names the card and owner of every square. Given the start, the scores,
            // the hands and the side to move follow from it, so equal keys have equal counts.
            // Positions reached again soon after (the same cards laid in another order) are
            // found in the thread's own small table first, then in the shared one.
            key = n.Key();
            seen = &recent_[RecentIndex(key)];
            if (seen->key == key + 1)
                return {seen->losses, plan_.total[depth] - seen->losses - seen->wins, seen->wins};
        }
        if (memo) {
            std::uint32_t losses, wins;
            if (table_->Find(key, losses, wins)) {
                *seen = {key + 1, losses, wins};
                return {losses, plan_.total[depth] - losses - wins, wins};
            }
        }
        if (cancel_.load(std::memory_order_relaxed)) {
            stopped_ = true;
            return c;
        }
        // Now and then the position at hand is shown to the reader: often enough for a live
        // view that keeps moving, rarely enough to cost nothing measurable.
        if (progress_ && (++sinceShown_ & kShowEvery) == 0)
            progress_->PublishBoard(plan_.ToBoard(n, depth));

        if (plan_.bottom[depth]) {
            if (depth == plan_.relativeDepth && relative_)
                return Remember(CountRelative(n, depth), depth, key, seen, memo, recent);
            return Remember(plan_.alike ? Bottom<true, false>(n, depth, nullptr)
                                        : Bottom<false, false>(n, depth, nullptr),
                            depth, key, seen, memo, recent);
        }
        const bool last = plan_.after[depth + 1] == After::Count;
        if (!last &&
            ((table_ && plan_.memo[depth + 1]) || (relative_ && depth + 1 == plan_.relativeDepth)))
            return SolveChildrenPrefetched(n, depth, c, key, seen, memo, recent);
        unsigned slots = n.hand & kSideSlots[plan_.setup.side[depth]];
        while (slots) {
            const int s = std::countr_zero(slots);
            const unsigned alike = slots & plan_.setup.classSlots[s];
            slots &= ~alike;
            Counts sub;
            unsigned squares = n.FreeSquares();
            while (squares) {
                const int q = std::countr_zero(squares);
                squares &= squares - 1;
                if (last) {
                    sub += Finished(PlayLast(n, s, q));
                } else {
                    sub += Solve(Play(n, s, q, depth), depth + 1);
                    if (stopped_)
                        return c;
                }
            }
            if ((alike & (alike - 1)) == 0) { // one card of its kind, the usual case
                c += sub;
                continue;
            }
            const unsigned times = static_cast<unsigned>(std::popcount(alike));
            c.losses += sub.losses * times;
            c.draws += sub.draws * times;
            c.wins += sub.wins * times;
        }
        return Remember(c, depth, key, seen, memo, recent);
    }

    // The last three cards of the game, laid in a flat loop: most of the search's work is
    // here. Only the thread's own table of recent positions is asked, one card in; the shared
    // table is left out, as positions this deep are rarely met twice. Below the first of the
    // three cards only the cells, the score margin and the capture table's neighbourhood of
    // each free square are kept.
    // `Alike`: some hand holds alike cards (with none, the weighing is left out of the loops).
    // `Relative`: the games are sorted instead by how much they change the mover's lead, into
    // `*histogram` (see CountRelative), and no counts are returned; the thread's table then
    // holds such histograms one card in, and every game's last card is laid.
    template <bool Alike, bool Relative>
    Counts Bottom(const Node& n, int depth, std::uint64_t* histogram) {
        const int side = plan_.setup.side[depth];
        const unsigned mine = n.hand & kSideSlots[side];
        const unsigned theirs = n.hand & kSideSlots[plan_.setup.side[depth + 1]];
        const bool recent = plan_.recent[depth + 1];
        const std::uint64_t below = plan_.total[depth + 1];
        const CaptureKernel& kernel = *plan_.setup.kernel;
        // The mover's lead over the other side; a capture moves it by two.
        const Scores start = plan_.ScoresOf(n.cells, n.hand);
        const int lead = static_cast<int>(start[side]) - static_cast<int>(start[1 - side]);
        const int toPlayer = side == kPlayer ? 1 : -1; // the player's lead is toPlayer * lead
        std::uint32_t around[9];
        for (unsigned f = n.FreeSquares(); f; f &= f - 1)
            around[std::countr_zero(f)] = kernel.Neighbourhood(n.cells, std::countr_zero(f));
        std::uint64_t count[3] = {};
        // Relative: games by the mover's net captures k = -4..8 (lead change 2k), 7 bits each
        // at bit 7 * (k + 4).
        unsigned __int128 byChange = 0;
        // 1. Every first card of the three, laid, with its key in the thread's table of recent
        //    positions fetched ahead: the position after it is often met again from another
        //    parent (the same cards laid in another order).
        //    Of alike cards in a hand one is laid and its games weighed by their number, at
        //    each of the three cards.
        struct First {
            Node node;
            int slot, square;
            int lead;
            unsigned times;
            std::uint64_t key;
        };
        const std::uint16_t* classSlots = plan_.setup.classSlots;
        First first[45];
        int count1 = 0;
        for (unsigned m = mine; m;) {
            const int s = std::countr_zero(m);
            const unsigned alike = Alike ? m & classSlots[s] : m & (0u - m);
            m &= ~alike;
            for (unsigned qa = n.FreeSquares(); qa; qa &= qa - 1) {
                First& f = first[count1++];
                const int q = std::countr_zero(qa);
                f.node = n;
                f.node.hand &= static_cast<std::uint16_t>(~(1u << s));
                f.node.layout += plan_.setup.LayoutStep(s, q);
                kernel.Place(f.node.cells, s, q);
                f.lead = lead +
                         2 * kernel.Hand(f.node.cells, kernel.TakenAt(kernel.Base(s, q) + around[q],
                                                                      f.node.cells, s, q));
                f.slot = s;
                f.square = q;
                f.times = Alike ? static_cast<unsigned>(std::popcount(alike)) : 1u;
                f.key = 0;
                if (recent) {
                    f.key = f.node.Key();
                    __builtin_prefetch(&recent_[RecentIndex(f.key)]);
                }
            }
        }
        std::uint64_t laid = static_cast<std::uint64_t>(count1);
        // 2. The rest of each game, unless the table knows it.
        for (int i = 0; i < count1; ++i) {
            const First& fa = first[i];
            const Node& a = fa.node;
            RecentEntry* seen = nullptr;
            const std::uint64_t key = fa.key;
            if (recent) {
                seen = &recent_[RecentIndex(key)];
                if (seen->key == key + 1) {
                    const std::uint64_t times = Alike ? fa.times : 1;
                    if (Relative) {
                        const std::uint64_t below7 = seen->losses | std::uint64_t{seen->wins} << 32;
                        byChange += static_cast<unsigned __int128>(below7 * times)
                                    << (7 * ((fa.lead - lead) / 2));
                        continue;
                    }
                    count[0] += seen->losses * times;
                    count[2] += seen->wins * times;
                    count[1] += (below - seen->losses - seen->wins) * times;
                    continue;
                }
            }
            // Games by result, 21 bits each, kept in one register.
            std::uint64_t sub = 0;
            const unsigned last = mine & ~(1u << fa.slot);
            const unsigned freeA = a.FreeSquares();
            const unsigned lastMoves =
                static_cast<unsigned>(std::popcount(last) * (std::popcount(freeA) - 1));
            std::uint32_t aroundA[9];
            for (unsigned f = freeA; f; f &= f - 1) {
                const int w = std::countr_zero(f);
                aroundA[w] = around[w] + kernel.Change(w, fa.square, fa.slot);
            }
            for (unsigned t = theirs; t;) {
                const int tb = std::countr_zero(t);
                const unsigned alikeB = Alike ? t & classSlots[tb] : t & (0u - t);
                t &= ~alikeB;
                const auto timesB =
                    Alike ? static_cast<std::uint64_t>(std::popcount(alikeB)) : std::uint64_t{1};
                for (unsigned qbs = freeA; qbs; qbs &= qbs - 1) {
                    const int qb = std::countr_zero(qbs);
                    CompactCells b = a.cells;
                    kernel.Place(b, tb, qb);
                    const int takenB = kernel.Hand(
                        b, kernel.TakenAt(kernel.Base(tb, qb) + aroundA[qb], b, tb, qb));
                    const int leadB = fa.lead - 2 * takenB;
                    ++laid;
                    // Captures only add to the mover's score: a side already ahead before its
                    // last card wins whatever that card does.
                    if (!Relative && leadB > 0) {
                        sub += lastMoves * timesB << (21 * ResultOfLead(toPlayer * leadB));
                        continue;
                    }
                    for (unsigned qcs = freeA & ~(1u << qb); qcs; qcs &= qcs - 1) {
                        const int qc = std::countr_zero(qcs);
                        const std::uint32_t aroundC = aroundA[qc] + kernel.Change(qc, qb, tb);
                        for (unsigned l = last; l;) {
                            const int lc = std::countr_zero(l);
                            const unsigned alikeC = Alike ? l & classSlots[lc] : l & (0u - l);
                            l &= ~alikeC;
                            const int taken = std::popcount(
                                kernel.TakenIfLaid(kernel.Base(lc, qc) + aroundC, b, lc, qc));
                            ++laid;
                            const std::uint64_t times =
                                Alike ? timesB * static_cast<unsigned>(std::popcount(alikeC)) : 1;
                            if (Relative) // net captures after the first card: -4..4
                                sub += times << (7 * (taken - takenB + 4));
                            else
                                sub += times << (21 * ResultOfLead(toPlayer * (leadB + 2 * taken)));
                        }
                    }
                }
            }
            if (Relative) {
                if (seen)
                    *seen = {key + 1, static_cast<std::uint32_t>(sub),
                             static_cast<std::uint32_t>(sub >> 32)};
                const std::uint64_t times = Alike ? fa.times : 1;
                byChange += static_cast<unsigned __int128>(sub * times)
                            << (7 * ((fa.lead - lead) / 2));
                continue;
            }
            constexpr std::uint64_t kField = (1u << 21) - 1;
            const auto losses = static_cast<std::uint32_t>(sub & kField);
            const auto draws = static_cast<std::uint32_t>((sub >> 21) & kField);
            const auto wins = static_cast<std::uint32_t>(sub >> 42);
            if (seen)
                *seen = {key + 1, losses, wins};
            const std::uint64_t times = Alike ? fa.times : 1;
            count[0] += losses * times;
            count[1] += draws * times;
            count[2] += wins * times;
        }
        laid_ += laid;
        if (Relative) {
            // Into the table's histogram: k = -4..3 as they are, k >= 4 in one bin (a lead
            // within 6 plus 8 or more is a win either way).
            std::uint64_t bins = 0;
            for (int k = -4; k <= 8; ++k) {
                const auto games = static_cast<std::uint64_t>(byChange >> (7 * (k + 4))) & 127u;
                bins += games << (5 * (std::min(k, 4) + 4));
            }
            *histogram = bins;
        }
        return {count[0], count[1], count[2]};
    }

    // The counts of a position at the relative depth: from the RelativeTable when a position
    // with the same surroundings of its free squares was counted, else counted by Bottom and
    // kept there. An entry holds the games below by the mover's net captures k, 5 bits a bin
    // at bit 5 * (k + 4), k = -4..4 (4: four or more).
    Counts CountRelative(const Node& n, int depth) {
        const int side = plan_.setup.side[depth];
        const Scores start = plan_.ScoresOf(n.cells, n.hand);
        const int lead = static_cast<int>(start[side]) - static_cast<int>(start[1 - side]);
        const int toPlayer = side == kPlayer ? 1 : -1;
        // Only a position of a game dealt as usual is sure to lie within 6: others are counted
        // as at any other bottom.
        if (lead < -6 || lead > 6) [[unlikely]]
            return plan_.alike ? Bottom<true, false>(n, depth, nullptr)
                               : Bottom<false, false>(n, depth, nullptr);
        const std::uint64_t key = RelativeKey(n);
        std::uint64_t bins;
        if (!relative_->Find(key, bins)) {
            if (plan_.alike)
                Bottom<true, true>(n, depth, &bins);
            else
                Bottom<false, true>(n, depth, &bins);
            relative_->Store(key, bins);
        }
        std::uint64_t count[3] = {};
        for (int k = -4; k <= 4; ++k)
            count[ResultOfLead(toPlayer * (lead + 2 * k))] += (bins >> (5 * (k + 4))) & 31u;
        return {count[0], count[1], count[2]};
    }

    // The RelativeTable's key: the free squares, the hand slots left, and piece and owner of
    // every card next to a free square; the other cards are all one code (31). Nonzero, as a
    // free square's code is kNoPiece.
    static std::uint64_t RelativeKey(const Node& n) {
        const unsigned free = n.FreeSquares();
        const unsigned near = kNearSquares[free];
        const std::uint64_t keep = kPieceFields[free | near];
        return (n.cells.pieces & keep) | (kPieceFields[0x1FF] & ~keep) |
               std::uint64_t{n.cells.Owners() & near} << 45 | std::uint64_t{n.hand} << 54;
    }

    Counts Remember(const Counts& c, int depth, std::uint64_t key, RecentEntry* seen, bool memo,
                    bool recent) {
        if (recent)
            *seen = {key + 1, static_cast<std::uint32_t>(c.losses),
                     static_cast<std::uint32_t>(c.wins)};
        if (memo)
            table_->Store(key, depth, static_cast<std::uint32_t>(c.losses),
                          static_cast<std::uint32_t>(c.wins));
        return c;
    }

    // Solve's loop when the children are kept in the shared table: every child is laid first
    // and its bucket prefetched, so the table's cache misses overlap instead of coming one
    // after another; then the children are counted in the same order as Solve would.
    Counts SolveChildrenPrefetched(const Node& n, int depth, Counts c, std::uint64_t key,
                                   RecentEntry* seen, bool memo, bool recent) {
        struct Child {
            Node node;
            unsigned times; // alike cards in the hand: counted once, weighed this often
        };
        Child children[45];
        int count = 0;
        unsigned slots = n.hand & kSideSlots[plan_.setup.side[depth]];
        while (slots) {
            const int s = std::countr_zero(slots);
            const unsigned alike = slots & plan_.setup.classSlots[s];
            slots &= ~alike;
            const auto times = static_cast<unsigned>(std::popcount(alike));
            unsigned squares = n.FreeSquares();
            while (squares) {
                const int q = std::countr_zero(squares);
                squares &= squares - 1;
                children[count] = {Play(n, s, q, depth), times};
                if (depth + 1 == plan_.relativeDepth)
                    relative_->Prefetch(RelativeKey(children[count].node));
                else
                    table_->Prefetch(children[count].node.Key());
                ++count;
            }
        }
        for (int i = 0; i < count; ++i) {
            const Counts sub = Solve(children[i].node, depth + 1);
            if (stopped_)
                return {};
            c.losses += sub.losses * children[i].times;
            c.draws += sub.draws * children[i].times;
            c.wins += sub.wins * children[i].times;
        }
        return Remember(c, depth, key, seen, memo, recent);
    }

    static std::size_t RecentIndex(std::uint64_t key) {
        return (key * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits);
    }

    bool Stopped() const { return stopped_; }
    // Games shown as counted since the last call.
    std::uint64_t TakeShownCounted() { return std::exchange(shownCounted_, 0); }
    std::uint64_t Laid() const { return laid_; }

  private:
    const Plan& plan_;
    OutcomeTable* table_;
    RelativeTable* relative_;
    const std::atomic<bool>& cancel_;
    SearchProgress* progress_;
    bool stopped_ = false;
    std::uint64_t laid_ = 0;
    std::uint32_t sinceShown_ = 0;
    std::uint64_t shownCounted_ = 0;
    std::vector<RecentEntry> recent_ = std::vector<RecentEntry>(std::size_t{1} << kRecentBits);
};

// The memo, sized for the positions the tree can hold at the depths it serves; none for a
// small search.
std::unique_ptr<OutcomeTable> MakeMemo(const Plan& plan) {
    std::uint64_t memoNodes = 0;
    for (int d = 1; d < 10; ++d)
        if (plan.memo[d])
            memoNodes += plan.setup.treeNodes[d];
    if (memoNodes < kMemoMinTreeNodes)
        return nullptr;
    // Above the relative depth far fewer positions are distinct than the tree has nodes (from
    // an empty field some 5 million four cards from the end, against 218 million nodes).
    if (plan.relativeDepth > 0)
        memoNodes = std::min<std::uint64_t>(memoNodes, kRelativeMemoCap);
    return MakeTableFor<OutcomeTable>(memoNodes);
}

} // namespace

SearchOutcome Search(const SearchInput& in, const std::atomic<bool>& cancel,
                     SearchProgress* progress, int threads) {
    const auto started = std::chrono::steady_clock::now();
    SearchOutcome out;
    const auto plan = std::make_unique<Plan>(in, threads);
    if (progress)
        progress->Start(in.board, plan->total[0]);

    const std::vector<FirstMoveTask> tasks = FirstMoveTasks(plan->setup);
    const int rootSide = plan->setup.side[0];
    const std::unique_ptr<OutcomeTable> table = MakeMemo(*plan);
    std::unique_ptr<RelativeTable> relative;
    if (plan->relativeDepth > 0 && plan->setup.treeNodes[plan->relativeDepth] >= kMemoMinTreeNodes)
        relative = MakeTableFor<RelativeTable>(plan->setup.treeNodes[plan->relativeDepth]);
    out.tableBytes = (table ? table->Bytes() : 0) + (relative ? relative->Bytes() : 0);

    // Threads take first moves in visiting order; a row is assembled, with the row update
    // rule in visiting order, as soon as all of its first moves are counted.
    std::vector<MoveTally> tallies(tasks.size());
    std::vector<bool> done(tasks.size(), false);
    std::mutex resultMutex;
    std::uint64_t gamesDone = 0, laidTotal = 0;

    auto finishTask = [&](std::size_t i, const Counts& c) {
        std::lock_guard lock(resultMutex);
        const FirstMoveTask& t = tasks[i];
        tallies[i] = {static_cast<std::uint32_t>(10 * (t.square / 3 + 1) + t.square % 3 + 1),
                      static_cast<std::uint32_t>(c.losses), static_cast<std::uint32_t>(c.draws),
                      static_cast<std::uint32_t>(c.wins)};
        done[i] = true;
        gamesDone += c.games();
        MoveTally row{};
        for (std::size_t j = 0; j < tasks.size(); ++j) {
            if (tasks[j].row != t.row)
                continue;
            if (!done[j])
                return;
            UpdateRow(row, tallies[j], static_cast<std::uint8_t>(rootSide));
        }
        out.cardStats[t.row] = row;
        if (progress)
            progress->PublishRow(t.row, row);
    };

    const int ran = RunTasks(
        threads, tasks.size(), cancel,
        [&] { return Worker(*plan, table.get(), relative.get(), cancel, progress); },
        [&](Worker& worker, std::size_t i) {
            const FirstMoveTask& t = tasks[i];
            const Counts c = worker.FirstMove(worker.Play(plan->Root(), t.slot, t.square, 0));
            if (worker.Stopped())
                return false;
            if (progress) // games of alike cards, counted once and weighed, are shown here
                progress->AddCounted(c.games() - worker.TakeShownCounted());
            finishTask(i, c);
            return true;
        },
        [&](const Worker& worker) {
            std::lock_guard lock(resultMutex);
            laidTotal += worker.Laid();
        });

    // The outcome.
    const bool complete = std::all_of(done.begin(), done.end(), [](bool d) { return d; });
    out.cancelled = !complete;
    out.searched = complete && !tasks.empty();
    if (complete && !tasks.empty())
        out.tally = tallies.back();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (done[i])
            out.firstMoves.push_back({tasks[i].slot + 1, tallies[i]});
    out.games = gamesDone;
    out.positions = laidTotal;
    out.threads = ran;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

} // namespace kav
