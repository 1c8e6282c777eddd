#include "search/perfect.h"

#include "model/game.h"
#include "search/compact_board.h"
#include "search/search_setup.h"
#include "search/table_memory.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

namespace kav {

std::vector<PerfectMove> PerfectProgress::Finished() const {
    std::lock_guard lock(mutex_);
    std::vector<PerfectMove> out;
    for (std::size_t i = 0; i < moves_.size(); ++i)
        if (done_[i])
            out.push_back(moves_[i]);
    return out;
}

void PerfectProgress::Start(const std::vector<PerfectMove>& moves) {
    std::lock_guard lock(mutex_);
    moves_ = moves;
    done_.assign(moves.size(), false);
}

void PerfectProgress::Publish(std::size_t index, const PerfectMove& move) {
    std::lock_guard lock(mutex_);
    if (index < moves_.size()) {
        moves_[index] = move;
        done_[index] = true;
    }
}

std::optional<PerfectMove> BestByMargin(const std::vector<PerfectMove>& moves) {
    std::optional<PerfectMove> best;
    for (const PerfectMove& m : moves)
        if (m.margin && (!best || *m.margin > *best->margin))
            best = m;
    return best;
}

namespace {

// Values inside the search are the change, from the start of the search's plan to the end of
// the game, of the player's score, taken from the side to move (negated for the opponent):
// always within -10..10, so a window of -kInfinity..kInfinity holds every value.
constexpr int kInfinity = 15;
constexpr int kNoMove = 127;
constexpr int kFirst = 1 << 30; // order of the table's move

using Position = SearchNode;

// Proven bounds of positions, shared by all threads without locks. An entry is one 64-bit
// word, read and written whole, so a reader never sees half of two writes:
//   bits 0..40   the position key (below 2^41; 0 marks an empty entry, no stored position
//                has it: every stored position has a hand card on the field)
//   bits 41..45  lower bound + 16, bits 46..50 upper bound + 16 (values -16..15)
//   bits 51..57  the best move found (slot * 9 + square), kNoMove when none
//   bits 58..61  cards still to lay below the position: deeper subtrees are kept first
// Four entries share a 32-byte bucket. The memory is had once, at the largest size, in large
// pages where the system gives them; a search uses the first 2^bits buckets of it.
class BoundTable {
  public:
    struct Entry {
        int lower, upper, move;
    };

    static constexpr int kMinBits = 10;
    static constexpr int kMaxBits = 16; // 2 MiB: a larger table is cleared for little gain

    BoundTable() : words_(static_cast<std::uint64_t*>(MapZeroedPages(kMaxBytes))) {}
    ~BoundTable() { UnmapZeroedPages(words_, kMaxBytes); }
    BoundTable(const BoundTable&) = delete;
    BoundTable& operator=(const BoundTable&) = delete;

    // Empties the table (what earlier searches wrote) and sizes it to 2^bits buckets.
    void Reset(int bits) {
        if (written_ > 0)
            std::memset(words_, 0, written_);
        bits_ = bits;
        written_ = Bytes();
    }

    std::size_t Bytes() const { return std::size_t{32} << bits_; }

    void Prefetch(std::uint64_t key) const { __builtin_prefetch(Bucket(key)); }

    bool Find(std::uint64_t key, Entry& e) const {
        std::uint64_t* b = Bucket(key);
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t w =
                std::atomic_ref<std::uint64_t>(b[i]).load(std::memory_order_relaxed);
            if ((w & kKeyMask) == key) {
                e.lower = static_cast<int>((w >> 41) & 31) - 16;
                e.upper = static_cast<int>((w >> 46) & 31) - 16;
                e.move = static_cast<int>((w >> 51) & 127);
                return true;
            }
        }
        return false;
    }

    void Store(std::uint64_t key, int lower, int upper, int move, int toEnd) {
        const std::uint64_t w = key | static_cast<std::uint64_t>(lower + 16) << 41 |
                                static_cast<std::uint64_t>(upper + 16) << 46 |
                                static_cast<std::uint64_t>(move) << 51 |
                                static_cast<std::uint64_t>(toEnd) << 58;
        std::uint64_t* b = Bucket(key);
        int victim = 0, victimToEnd = 99;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t old =
                std::atomic_ref<std::uint64_t>(b[i]).load(std::memory_order_relaxed);
            if ((old & kKeyMask) == key || old == 0) {
                victim = i;
                break;
            }
            const int oldToEnd = static_cast<int>((old >> 58) & 15);
            if (oldToEnd < victimToEnd) {
                victim = i;
                victimToEnd = oldToEnd;
            }
        }
        std::atomic_ref<std::uint64_t>(b[victim]).store(w, std::memory_order_relaxed);
    }

    // The table bits for a search of about `positions` stored positions: 2^bits buckets.
    static int BitsFor(std::uint64_t positions) {
        return TableBits((positions + 3) / 4, kMinBits, kMaxBits);
    }

  private:
    static constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << 41) - 1;
    static constexpr std::size_t kMaxBytes = std::size_t{32} << kMaxBits;

    std::uint64_t* Bucket(std::uint64_t key) const {
        return words_ + 4 * ((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    }

    std::uint64_t* words_;
    int bits_ = kMinBits;
    std::size_t written_ = 0; // bytes that may hold entries
};

// Positions this many cards or more from the end are kept in the table; below that a
// subtree costs less to search again than a table lookup and a cache miss.
constexpr int kTableMinToEnd = 5;
// Nodes this many cards or more from the end rank their moves before searching them.
constexpr int kSortMinToEnd = 5;
// Nodes this many cards or more from the end also rank a move by whether the other side
// could take its card back.
constexpr int kTakeBackMinToEnd = 7;

// Everything fixed for the searches of one start position and the positions below it.
struct Plan {
    SearchInput input;
    SearchSetup setup;
    int toEnd = 0;         // cards laid from the start to the end of the game
    bool finishes = false; // every line reaches the end of the game (else none does)
    int sign[10] = {};     // +1 where the player moves, -1 where the opponent does
    int tableBits = 0;     // the table's size for a search from the start; 0: no table

    Plan(const SearchInput& in, int threads);

    const Position& Root() const { return setup.root; }
    // The change of the player's score since the start.
    int PlayerGain(const Position& p) const { return setup.PlayerGain(p.cells, p.hand); }
    // The final margin of the side to move `depth` cards below the start, from a search value
    // of that side.
    int MarginOf(int value, int depth) const {
        return 2 * value + sign[depth] * (int(input.scores[1]) - int(input.scores[0]));
    }
};

Plan::Plan(const SearchInput& in, int threads) : input(in) {
    BuildSearchSetup(in, setup, threads);
    for (int d = 0; d < 10; ++d)
        sign[d] = setup.side[d] == kPlayer ? 1 : -1;

    // The game ends when MoveCount reaches 9. Every position at one depth has the same
    // number of free squares and of cards in each hand, so either every line gets there or
    // none does.
    toEnd = 9 - std::min<int>(in.board.moveCount, 9);
    finishes = toEnd > 0 && setup.treeNodes[toEnd] > 0;

    // Sized by the positions the tree holds where positions are kept.
    std::uint64_t kept = 0;
    for (int d = 1; toEnd - d >= kTableMinToEnd; ++d)
        kept += setup.treeNodes[d];
    tableBits = kept > 0 ? BoundTable::BitsFor(kept) : 0;
}

// One search thread.
class Worker {
  public:
    Worker(const Plan& plan, BoundTable* table, const std::atomic<bool>& cancel)
        : plan_(plan), kernel_(*plan.setup.kernel), table_(table), cancel_(cancel) {}

    // What lies around each free square of `cells` (CaptureKernel::Neighbourhood): worked
    // out once per position for all the moves made from it.
    struct Around {
        std::uint32_t at[9];
    };
    Around Neighbourhoods(const CompactCells& cells) const {
        Around a;
        for (unsigned f = ~cells.Used() & 0x1FFu; f; f &= f - 1)
            a.at[std::countr_zero(f)] = kernel_.Neighbourhood(cells, std::countr_zero(f));
        return a;
    }

    // Lays hand slot `s` on free square `q` of `cells`, with `around` what lies around `q`,
    // and resolves the captures; returns the number of cards taken, each worth one to the
    // mover (its own card moves from its hand to the field and changes nothing).
    int LayAndCapture(CompactCells& cells, int s, int q, std::uint32_t around) {
        ++laid_;
        kernel_.Place(cells, s, q);
        return kernel_.Hand(cells, kernel_.TakenAt(kernel_.Base(s, q) + around, cells, s, q));
    }

    // The position after hand slot `s` is laid on free square `q` of `from`, a position
    // `depth` cards below the start.
    Position Play(const Position& from, [[maybe_unused]] int depth, int s, int q,
                  std::uint32_t around) {
        Position n = from;
        LayAndCapture(n.cells, s, q, around);
        n.hand &= static_cast<std::uint16_t>(~(1u << s));
        n.layout += plan_.setup.LayoutStep(s, q);
        assert(plan_.setup.NodeIsOk(n, depth + 1));
        return n;
    }
    Position Play(const Position& from, int depth, int s, int q) {
        return Play(from, depth, s, q, kernel_.Neighbourhood(from.cells, q));
    }

    // Calls `f(s, q)` for every move of the side to move at `depth` from a position with
    // `hand` and the free squares `free`: one card of each class of alike cards (the lowest
    // slot still in hand), on every free square, in visiting order; stops early when `f`
    // returns true. Returns whether it stopped early.
    template <class F> bool ForEachMove(unsigned hand, unsigned free, int depth, F&& f) const {
        unsigned slots = hand & kSideSlots[plan_.setup.side[depth]];
        while (slots) {
            const int s = std::countr_zero(slots);
            slots &= ~static_cast<unsigned>(plan_.setup.classSlots[s]);
            for (unsigned squares = free; squares; squares &= squares - 1)
                if (f(s, std::countr_zero(squares)))
                    return true;
        }
        return false;
    }

    // The value, for the side to move at `depth`, of the position `child` reached by that
    // side's move: exact, by tests against a window of width one around `guess`.
    int ValueOfMove(const Position& child, int depth, int guess) {
        if (plan_.toEnd - depth == 1)
            return plan_.sign[depth] * plan_.PlayerGain(child);
        return -Exact(child, depth + 1, -guess);
    }

    // The exact value of `n` at `depth` (cards laid since the start) for its side to move,
    // by tests against a window of width one around `guess`, each proving a bound: with the
    // table, a test that only has to prove a bound cuts far more than a search for the value.
    int Exact(const Position& n, int depth, int guess) {
        int lower = -kInfinity, upper = kInfinity, g = guess;
        while (lower < upper) {
            const int beta = g == lower ? g + 1 : g;
            g = Value(n, depth, beta - 1, beta);
            if (stopped_)
                return 0;
            if (g < beta)
                upper = g;
            else
                lower = g;
        }
        return g;
    }

    // The line from `n`, `depth` cards below the start, whose value for its side to move is
    // `value`: at each position the first move in visiting order that a test of width one
    // proves worth that value, sides alternating to the end of the game. Appends it to
    // `line`; false when stopped.
    bool Line(Position n, int depth, int value, std::vector<MoveChoice>& line) {
        for (; depth < plan_.toEnd; ++depth, value = -value) {
            const Around around = Neighbourhoods(n.cells);
            Position next{};
            int move = kNoMove;
            ForEachMove(n.hand, n.FreeSquares(), depth, [&](int s, int q) {
                next = Play(n, depth, s, q, around.at[q]);
                const bool worth = plan_.toEnd - depth == 1
                                       ? plan_.sign[depth] * plan_.PlayerGain(next) >= value
                                       : Value(next, depth + 1, -value, -value + 1) <= -value;
                if (worth)
                    move = s * 9 + q;
                return worth || stopped_;
            });
            if (stopped_ || move == kNoMove)
                return false;
            line.push_back({move / 9 + 1, SquareCode(IndexX(move % 9), IndexY(move % 9))});
            n = next;
        }
        return true;
    }

    // Alpha-beta, fail-soft: the value of `n` for its side to move when it lies inside
    // (alpha, beta); else a bound on the side of the window it fell out of.
    int Value(const Position& n, int depth, int alpha, int beta) {
        const int toEnd = plan_.toEnd - depth;
        if (toEnd == 1)
            return LastCard(n.cells, n.hand, depth, plan_.sign[depth] * plan_.PlayerGain(n), beta,
                            Neighbourhoods(n.cells));
        if (toEnd == 2)
            return LastTwoCards(n.cells, n.hand, depth, plan_.sign[depth] * plan_.PlayerGain(n),
                                alpha, beta, Neighbourhoods(n.cells));
        if (toEnd == 3)
            return LastThreeCards(n, depth, alpha, beta, Neighbourhoods(n.cells));
        const bool kept = toEnd >= kTableMinToEnd && table_;
        std::uint64_t key = 0;
        int firstMove = kNoMove, lower = -kInfinity, upper = kInfinity;
        if (kept) {
            key = n.Key();
            BoundTable::Entry e;
            if (table_->Find(key, e)) {
                if (e.lower >= beta)
                    return e.lower;
                if (e.upper <= alpha)
                    return e.upper;
                if (e.lower == e.upper)
                    return e.lower;
                lower = e.lower;
                upper = e.upper;
                alpha = std::max(alpha, lower);
                beta = std::min(beta, upper);
                firstMove = e.move;
            }
        }
        // Checked where a subtree is a few thousand cards at most, and never within the flat
        // loops of the last cards.
        if (toEnd >= kSortMinToEnd && cancel_.load(std::memory_order_relaxed)) {
            stopped_ = true;
            return 0;
        }

        const int alphaIn = alpha;
        int best = -kInfinity, bestMove = kNoMove;
        const Around around = Neighbourhoods(n.cells);
        // Searches one child; true when it cuts the rest off.
        auto search = [&](const Position& child, int move) {
            const int v = toEnd == 4
                              ? -LastThreeCards(child, depth + 1, -beta, -alpha,
                                                After(around, n.FreeSquares() & ~(1u << (move % 9)),
                                                      move % 9, move / 9))
                              : -Value(child, depth + 1, -beta, -alpha);
            if (stopped_)
                return true;
            if (v > best) {
                best = v;
                bestMove = move;
                if (v > alpha) {
                    alpha = v;
                    if (alpha >= beta) {
                        history_[depth][move] += toEnd * toEnd;
                        return true;
                    }
                }
            }
            return false;
        };

        if (toEnd < kSortMinToEnd) {
            // Close to the end a move costs less to search than to rank: moves are searched
            // as they come, the table's move first.
            const bool cut =
                firstMove != kNoMove &&
                search(Play(n, depth, firstMove / 9, firstMove % 9, around.at[firstMove % 9]),
                       firstMove);
            if (!cut)
                ForEachMove(n.hand, n.FreeSquares(), depth, [&](int s, int q) {
                    return s * 9 + q != firstMove &&
                           search(Play(n, depth, s, q, around.at[q]), s * 9 + q);
                });
        } else {
            // Every move, one card per class of alike cards, ranked: the table's move first,
            // then by what the move takes at once, a point less where the other side could
            // take the card back (far from the end, where a better order saves the most),
            // then by how often it cut off before. The
            // move ranked first is found without sorting and searched alone: most nodes end
            // with it, and only the others are sorted.
            Position pos[45];
            int order[45], moves[45];
            int count = 0;
            const int sign = plan_.sign[depth];
            const unsigned replies = n.hand & kSideSlots[plan_.setup.side[depth + 1]];
            ForEachMove(n.hand, n.FreeSquares(), depth, [&](int s, int q) {
                pos[count] = Play(n, depth, s, q, around.at[q]);
                const int move = s * 9 + q;
                moves[count] = move;
                const int rank = sign * plan_.PlayerGain(pos[count]) -
                                 (toEnd >= kTakeBackMinToEnd &&
                                          CanTakeBack(around, n.FreeSquares(), replies, s, q)
                                      ? 1
                                      : 0);
                order[count] = move == firstMove
                                   ? kFirst
                                   : rank * 65536 + std::min(history_[depth][move], 65535);
                ++count;
                return false;
            });
            // What the table knows of the children: one proven good enough ends the search
            // before any child is searched; one proven no better than alpha needs no search.
            if (kept && toEnd - 1 >= kTableMinToEnd) {
                for (int i = 0; i < count; ++i)
                    table_->Prefetch(pos[i].Key());
                for (int i = 0; i < count; ++i) {
                    BoundTable::Entry e;
                    if (!table_->Find(pos[i].Key(), e))
                        continue;
                    if (-e.upper >= beta) {
                        table_->Store(key, std::max(lower, -e.upper), upper, moves[i], toEnd);
                        return -e.upper;
                    }
                    if (-e.lower <= alpha) {
                        order[i] = -kFirst; // known: no search
                        if (-e.lower > best) {
                            best = -e.lower;
                            bestMove = moves[i];
                        }
                    }
                }
            }
            int top = 0; // the first of the highest order
            for (int i = 1; i < count; ++i)
                top = order[i] > order[top] ? i : top;
            if (count > 0 && order[top] != -kFirst && !search(pos[top], moves[top])) {
                order[top] = -kFirst;
                int rank[45], ranked = 0;
                for (int i = 0; i < count; ++i) {
                    if (order[i] == -kFirst)
                        continue;
                    int k = ranked++; // insertion into the sorted prefix, best first
                    for (; k > 0 && order[rank[k - 1]] < order[i]; --k)
                        rank[k] = rank[k - 1];
                    rank[k] = i;
                }
                for (int k = 0; k < ranked; ++k)
                    if (search(pos[rank[k]], moves[rank[k]]))
                        break;
            }
        }
        if (stopped_)
            return 0;

        if (kept) {
            if (best >= beta)
                lower = std::max(lower, best);
            else if (best <= alphaIn)
                upper = std::min(upper, best);
            else
                lower = upper = best;
            table_->Store(key, lower, upper, bestMove, toEnd);
        }
        return best;
    }

    // Whether a card of `replies` (the other side's hand) laid on a free square next to `q`
    // would beat the card of hand slot `s` just laid there (`around`: what lay around each
    // square of `free` before the move), so that the move's gain might soon be undone.
    bool CanTakeBack(const Around& around, unsigned free, unsigned replies, int s, int q) const {
        for (unsigned w = free & NeighbourMask(q); w; w &= w - 1) {
            const int r = std::countr_zero(w);
            const std::uint32_t at = around.at[r] + kernel_.Change(r, q, s);
            for (unsigned t = replies; t;
                 t &= ~static_cast<unsigned>(plan_.setup.classSlots[std::countr_zero(t)]))
                if (kernel_.Beats(kernel_.Base(std::countr_zero(t), r) + at, q))
                    return true;
        }
        return false;
    }

    // Three cards from the end, `around` what lies around each free square of `n`: the moves
    // are searched as they come, each child's neighbourhoods passed down rather than worked
    // out again.
    int LastThreeCards(const Position& n, int depth, int alpha, int beta, const Around& around) {
        const int now = plan_.sign[depth] * plan_.PlayerGain(n);
        const unsigned free = n.FreeSquares();
        int best = -kInfinity;
        ForEachMove(n.hand, free, depth, [&](int s, int q) {
            CompactCells c = n.cells;
            const int gain = now + LayAndCapture(c, s, q, around.at[q]);
            const Around next = After(around, free & ~(1u << q), q, s);
            const int v = -LastTwoCards(c, n.hand & ~(1u << s), depth + 1, -gain, -beta,
                                        -std::max(alpha, best), next);
            best = std::max(best, v);
            return best >= beta;
        });
        return best;
    }

    // `around` once hand slot `s` is laid on square `q`, for the free squares `free` left.
    Around After(const Around& around, unsigned free, int q, int s) const {
        Around next = around;
        for (unsigned f = free; f; f &= f - 1)
            next.at[std::countr_zero(f)] += kernel_.Change(std::countr_zero(f), q, s);
        return next;
    }

    // Two cards from the end, `now` the mover's value before its move and `around` what lies
    // around each free square of `cells`: the other side's last card can only take from the
    // mover, so no move is worth more than what it takes at once, and a move that takes no
    // more than the best so far (or alpha) needs no answer searched. When that last card is
    // one card on one square, its answer is one lookup.
    int LastTwoCards(const CompactCells& cells, unsigned hand, int depth, int now, int alpha,
                     int beta, const Around& around) {
        int best = -kInfinity;
        const unsigned free = ~cells.Used() & 0x1FFu;
        const unsigned replies = hand & kSideSlots[plan_.setup.side[depth + 1]];
        const int reply = replies ? std::countr_zero(replies) : 0;
        const bool single = replies && std::popcount(free) == 2 &&
                            (replies & ~static_cast<unsigned>(plan_.setup.classSlots[reply])) == 0;
        ForEachMove(hand, free, depth, [&](int s, int q) {
            CompactCells c = cells;
            const int gain = now + LayAndCapture(c, s, q, around.at[q]);
            if (gain <= std::max(alpha, best)) {
                best = std::max(best, gain); // a bound on this move, no better than alpha
                return false;
            }
            if (single) {
                // Only a card of the other side can be taken, and only the mover's cards are.
                const int r = std::countr_zero(free & ~(1u << q));
                ++laid_;
                const unsigned taken = kernel_.TakenIfLaid(
                    kernel_.Base(reply, r) + around.at[r] + kernel_.Change(r, q, s), c, reply, r);
                best = std::max(best, gain - std::popcount(taken));
            } else {
                // The other side's cards are the same with or without this one in the hand.
                best = std::max(best, -LastCard(c, hand, depth + 1, -gain, -std::max(alpha, best),
                                                After(around, free & ~(1u << q), q, s)));
            }
            return best >= beta;
        });
        return best;
    }

    // The last card of the game, `now` the mover's value before it: the mover takes the
    // most it can. Captures only add to the mover's score, so `now` is a lower bound.
    // `around`: what lies around each free square of `cells`.
    int LastCard(const CompactCells& cells, unsigned hand, int depth, int now, int beta,
                 const Around& around) {
        int best = now;
        if (best >= beta)
            return best;
        ForEachMove(hand, ~cells.Used() & 0x1FFu, depth, [&](int s, int q) {
            CompactCells c = cells;
            best = std::max(best, now + LayAndCapture(c, s, q, around.at[q]));
            return best >= beta;
        });
        return best;
    }

    bool Stopped() const { return stopped_; }
    void ClearStop() { stopped_ = false; }
    std::uint64_t Laid() const { return laid_; }
    // The value of the first move this thread searched last: the first guess for the next,
    // as neighbouring first moves are often alike.
    int LastValue() const { return lastValue_; }
    void SetLastValue(int value) { lastValue_ = value; }

  private:
    const Plan& plan_;
    const CaptureKernel& kernel_;
    BoundTable* table_;
    const std::atomic<bool>& cancel_;
    bool stopped_ = false;
    std::uint64_t laid_ = 0;
    int lastValue_ = 0;
    int history_[10][90] = {};
};

} // namespace

// The searcher's state: the table, the plan of the start it was last asked about and the
// position it searched last.
class PerfectEngine {
  public:
    // The plan for `start`, kept when it is the one already held (its table then keeps what
    // earlier searches proved); else made afresh with an empty table, on `threads` threads.
    void Prepare(const SearchInput& start, int threads) {
        if (plan_ && plan_->input == start)
            return;
        plan_.reset();
        plan_ = std::make_unique<Plan>(start, threads);
        if (plan_->tableBits > 0 && !table_ && !tableRefused_) {
            try {
                table_ = std::make_unique<BoundTable>();
            } catch (const std::bad_alloc&) {
                tableRefused_ = true; // searched without: the same answers, only slower
            }
        }
        if (table_ && plan_->tableBits > 0)
            table_->Reset(plan_->tableBits);
        searched_ = false;
    }

    // Plays `moves` from the start, sides alternating; false when one cannot be played.
    bool Reach(const std::vector<MoveChoice>& moves, Position& at) const {
        at = plan_->Root();
        for (std::size_t d = 0; d < moves.size(); ++d) {
            if (!IsHandSlot(moves[d].slot) || !IsSquareCode(moves[d].square))
                return false;
            const int s = moves[d].slot - 1;
            const int q = SquareIndex(moves[d].square);
            if (static_cast<int>(d) >= plan_->toEnd || !((at.hand >> s) & 1u) ||
                !((at.FreeSquares() >> q) & 1u) || SlotOwner(s + 1) != plan_->setup.side[d])
                return false;
            Worker worker(*plan_, nullptr, never_);
            at = worker.Play(at, static_cast<int>(d), s, q);
        }
        return true;
    }

    PerfectOutcome Run(const Position& root, int depth, const std::atomic<bool>& cancel,
                       const PerfectRequest& request);

    std::optional<std::vector<MoveChoice>> LineAfter(const Position& root, int depth,
                                                     const MoveChoice& first,
                                                     const std::atomic<bool>& cancel);

    bool Searched() const { return searched_; }
    const Position& LastRoot() const { return lastRoot_; }
    int LastDepth() const { return lastDepth_; }
    const Plan& plan() const { return *plan_; }

  private:
    std::unique_ptr<Plan> plan_;
    std::unique_ptr<BoundTable> table_;
    bool tableRefused_ = false;
    bool searched_ = false;
    Position lastRoot_{};
    int lastDepth_ = 0;
    const std::atomic<bool> never_{false};
};

PerfectOutcome PerfectEngine::Run(const Position& root, int depth, const std::atomic<bool>& cancel,
                                  const PerfectRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    PerfectOutcome out;
    const Plan& plan = *plan_;
    searched_ = false;

    // The first moves in visiting order: slot by slot, squares 11, 12, ..., 33.
    struct Task {
        int slot, square;
    };
    std::vector<Task> tasks;
    const int side = plan.setup.side[depth];
    if (depth < plan.toEnd)
        for (int k = 0; k < 5; ++k) {
            const int s = side == kPlayer ? 5 + k : k;
            if ((root.hand >> s) & 1u)
                for (unsigned squares = root.FreeSquares(); squares; squares &= squares - 1)
                    tasks.push_back({s, std::countr_zero(squares)});
        }
    for (const Task& t : tasks)
        out.moves.push_back({t.slot + 1, SquareCode(IndexX(t.square), IndexY(t.square)), {}});
    if (request.progress)
        request.progress->Start(out.moves);

    // Lines that never finish have no value: nothing to search.
    if (!plan.finishes || tasks.empty()) {
        for (std::size_t i = 0; i < out.moves.size() && request.progress; ++i)
            request.progress->Publish(i, out.moves[i]);
        out.searched = !tasks.empty();
        out.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return out;
    }
    BoundTable* table = plan.tableBits > 0 ? table_.get() : nullptr;
    if (table)
        out.tableBytes = table->Bytes();

    // Threads take first moves in visiting order and work out each one's exact value.
    std::vector<int> values(tasks.size());
    std::atomic<std::size_t> finished{0};
    std::mutex resultMutex;
    std::uint64_t laidTotal = 0;
    const int ran = RunTasks(
        request.threads, tasks.size(), cancel, [&] { return Worker(plan, table, cancel); },
        [&](Worker& worker, std::size_t i) {
            const Position child = worker.Play(root, depth, tasks[i].slot, tasks[i].square);
            const int value = worker.ValueOfMove(child, depth, worker.LastValue());
            if (worker.Stopped())
                return false;
            worker.SetLastValue(value);
            {
                std::lock_guard lock(resultMutex);
                values[i] = value;
                out.moves[i].margin = plan.MarginOf(value, depth);
            }
            if (request.progress)
                request.progress->Publish(i, out.moves[i]);
            finished.fetch_add(1);
            return true;
        },
        [&](const Worker& worker) {
            std::lock_guard lock(resultMutex);
            laidTotal += worker.Laid();
        });

    const bool complete = finished.load() == tasks.size();
    out.cancelled = !complete;
    out.searched = complete;
    if (complete) {
        out.best = BestByMargin(out.moves);
        lastRoot_ = root;
        lastDepth_ = depth;
        searched_ = true;
    }
    if (complete && request.line && out.best) {
        // The best move's child is worth minus its value to the other side; the line is read
        // off what the search proved.
        const std::size_t i = static_cast<std::size_t>(
            std::find(out.moves.begin(), out.moves.end(), *out.best) - out.moves.begin());
        Worker worker(plan, table, cancel);
        const Position child = worker.Play(root, depth, tasks[i].slot, tasks[i].square);
        std::vector<MoveChoice> line;
        if (worker.Line(child, depth + 1, -values[i], line))
            out.line = std::move(line);
        laidTotal += worker.Laid();
        if (worker.Stopped()) {
            out.cancelled = true;
            out.searched = false;
            out.best.reset();
            searched_ = false;
        }
    }
    out.positions = laidTotal;
    out.threads = ran;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

std::optional<std::vector<MoveChoice>> PerfectEngine::LineAfter(const Position& root, int depth,
                                                                const MoveChoice& first,
                                                                const std::atomic<bool>& cancel) {
    const Plan& plan = *plan_;
    if (!IsHandSlot(first.slot) || !IsSquareCode(first.square))
        return std::nullopt;
    const int s = first.slot - 1, q = SquareIndex(first.square);
    if (depth >= plan.toEnd || !((root.hand >> s) & 1u) || !((root.FreeSquares() >> q) & 1u) ||
        SlotOwner(s + 1) != plan.setup.side[depth])
        return std::nullopt;
    if (depth + 1 == plan.toEnd)
        return std::vector<MoveChoice>{}; // the move fills the field
    if (!plan.finishes)
        return std::nullopt;
    Worker worker(plan, plan.tableBits > 0 ? table_.get() : nullptr, cancel);
    const Position child = worker.Play(root, depth, s, q);
    const int value = worker.Exact(child, depth + 1, 0);
    std::vector<MoveChoice> line;
    if (worker.Stopped() || !worker.Line(child, depth + 1, value, line))
        return std::nullopt;
    return line;
}

PerfectSearcher::PerfectSearcher() : engine_(std::make_unique<PerfectEngine>()) {}
PerfectSearcher::~PerfectSearcher() = default;

PerfectOutcome PerfectSearcher::Search(const SearchInput& in, const std::atomic<bool>& cancel,
                                       const PerfectRequest& request) {
    engine_->Prepare(in, request.threads);
    return engine_->Run(engine_->plan().Root(), 0, cancel, request);
}

PerfectOutcome PerfectSearcher::SearchAfter(const SearchInput& start,
                                            const std::vector<MoveChoice>& moves,
                                            const std::atomic<bool>& cancel,
                                            const PerfectRequest& request) {
    engine_->Prepare(start, request.threads);
    Position at{};
    if (!engine_->Reach(moves, at))
        return {};
    return engine_->Run(at, static_cast<int>(moves.size()), cancel, request);
}

std::optional<std::vector<MoveChoice>> PerfectSearcher::LineAfter(const MoveChoice& first,
                                                                  const std::atomic<bool>& cancel) {
    if (!engine_->Searched())
        return std::nullopt;
    return engine_->LineAfter(engine_->LastRoot(), engine_->LastDepth(), first, cancel);
}

std::optional<std::vector<MoveChoice>> PerfectSearcher::Line(const SearchInput& in,
                                                             const MoveChoice& first,
                                                             const std::atomic<bool>& cancel) {
    engine_->Prepare(in, 1);
    return engine_->LineAfter(engine_->plan().Root(), 0, first, cancel);
}

PerfectOutcome SearchPerfect(const SearchInput& in, const std::atomic<bool>& cancel,
                             PerfectProgress* progress, int threads) {
    PerfectSearcher searcher;
    return searcher.Search(in, cancel, {progress, threads, false});
}

} // namespace kav
