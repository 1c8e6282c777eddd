/*
 * Weighs the moves of a position in which the other side holds hidden cards. Each hand of pool
 * cards that could fill the hidden places is either enumerated by its rank or drawn from a seed,
 * and each such hand is searched exactly. The margins are then summed per first move, and the move
 * with the best mean margin is chosen. Worker threads take hand numbers from a shared atomic
 * counter and merge their results into one outcome under a mutex. HiddenProgress hands copies of
 * that outcome to readers and to a listener.
 */
#include "session/hidden_analysis.h"

#include "catalogue/catalogue.h"
#include "search/advice.h"
#include "search/worker_threads.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

namespace kav {

// Moves searched in no hand are skipped. On equal means the move with more wins replaces the
// current best; otherwise the earliest move stays.
std::optional<HiddenMove> ChooseByMean(const std::vector<HiddenMove>& moves) {
    std::optional<HiddenMove> best;
    for (const HiddenMove& m : moves) {
        if (m.hands == 0)
            continue;
        if (!best) {
            best = m;
            continue;
        }
        // Means compared exactly: sum / hands against sum / hands, by cross products.
        const __int128 mine = static_cast<__int128>(m.marginSum) * best->hands;
        const __int128 theirs = static_cast<__int128>(best->marginSum) * m.hands;
        if (mine > theirs || (mine == theirs && m.won > best->won))
            best = m;
    }
    return best;
}

// Keeps the pool's order and any duplicates, and drops empty faces and faces that CanHold rejects.
std::vector<CardFace> PlayablePool(const std::vector<CardFace>& pool) {
    std::vector<CardFace> out;
    for (const CardFace& face : pool)
        if (!face.Empty() && CanHold(face))
            out.push_back(face);
    return out;
}

std::vector<CardFace> CataloguePool(const Catalogue& catalogue) {
    std::vector<CardFace> pool;
    for (const std::string& name : catalogue.CardNames()) {
        CardEntry entry = catalogue.ReadEntry(name);
        // The name from the listing is set before Playable and FaceOfEntry read the entry.
        entry.name = name;
        if (entry.Playable())
            pool.push_back(FaceOfEntry(entry));
    }
    return pool;
}

namespace {

// Counts the hidden places that are still unplayed, that is, the cards each hand has to supply.
int HiddenPlaces(const HiddenInput& in) {
    int places = 0;
    for (int slot = 1; slot <= 10; ++slot)
        if (in.hidden[slot] && !in.game.Slot(slot).laid)
            ++places;
    return places;
}

} // namespace

// Checks run in this order: a hidden card of the side being searched, then a pool too small to
// fill every place, then whether a search is possible at all.
HiddenFault CheckHiddenInput(const HiddenInput& in) {
    for (int slot = 1; slot <= 10; ++slot)
        if (in.hidden[slot] && !in.game.Slot(slot).laid && SlotOwner(slot) == in.side)
            return HiddenFault::HiddenToMove;
    if (PlayablePool(in.pool).size() < static_cast<std::size_t>(HiddenPlaces(in)))
        return HiddenFault::PoolTooSmall;
    // Every place holds a card once the hidden ones are filled.
    Game filled = in.game;
    for (int slot = 1; slot <= 10; ++slot)
        if (in.hidden[slot] && !filled.Slot(slot).laid)
            filled.Slot(slot).name = "?";
    if (!CanSearch(filled, in.side))
        return HiddenFault::NothingToSearch;
    return HiddenFault::None;
}

// Computes the binomial coefficient C(cards, places) and saturates at UINT64_MAX. Example C(5,2):
// step 1 gives 1*4/1 = 4, step 2 gives 4*5/2 = 10. Zero places give 1.
std::uint64_t HandCount(std::size_t cards, std::size_t places) {
    if (places > cards)
        return 0;
    unsigned __int128 c = 1;
    for (std::size_t i = 1; i <= places; ++i) {
        c = c * (cards - places + i) / i; // exact: a product of i consecutive numbers
        if (c > UINT64_MAX)
            return UINT64_MAX;
    }
    return static_cast<std::uint64_t>(c);
}

namespace {

// A whole number below `n` (> 0) from the generator's 64-bit outputs, without bias.
std::uint64_t Below(std::mt19937_64& random, std::uint64_t n) {
    // Outputs at or above `limit`, the largest multiple of n that fits, are drawn again. Each
    // remainder then has the same number of preimages.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do
        x = random();
    while (x >= limit);
    return x % n;
}

// The `rank`-th hand (0-based) in lexicographic order of ascending index lists.
void UnrankHand(std::uint64_t rank, std::size_t cards, std::size_t places, std::vector<int>& out) {
    out.clear();
    std::size_t c = 0;
    // Works in the combinatorial number system: index c is skipped while the rank is at least the
    // number of hands that begin with c. Example with 4 cards, 2 places, rank 3: c=0 covers 3
    // hands, so the rank becomes 0; c=1 covers 2, so 1 is taken; then 2 is taken, giving {1,2}.
    for (std::size_t j = 0; j < places; ++j) {
        for (;; ++c) {
            const std::uint64_t with = HandCount(cards - c - 1, places - j - 1);
            if (rank < with)
                break;
            rank -= with;
        }
        out.push_back(static_cast<int>(c));
        ++c;
    }
}

// The hands of one analysis: every one by its rank, or the drawn ones.
class HandSource {
  public:
    // Every hand is taken when asked to, when the count is at most kAllHandsLimit, or when the
    // hands wanted reach the count. Otherwise `wanted` distinct hands are drawn, so the draw loop
    // ends because wanted < count. A request of 0 hands counts as 1.
    HandSource(std::size_t cards, std::size_t places, const HiddenOptions& options)
        : cards_(cards), places_(places) {
        const std::uint64_t count = HandCount(cards, places);
        const std::size_t wanted = std::max<std::size_t>(options.hands, 1);
        all_ = options.all || count <= kAllHandsLimit || wanted >= count;
        if (all_) {
            total_ = count;
            return;
        }
        // A fixed seed gives the same drawn hands, in the same order, on every run.
        std::mt19937_64 random(options.seed);
        std::set<std::vector<int>> seen;
        std::vector<int> hand;
        while (drawn_.size() < wanted) {
            // Distinct cards: a partial draw without replacement, then ascending.
            hand.clear();
            while (hand.size() < places) {
                const int card = static_cast<int>(Below(random, cards));
                if (std::find(hand.begin(), hand.end(), card) == hand.end())
                    hand.push_back(card);
            }
            std::sort(hand.begin(), hand.end());
            // Duplicate hands are rejected, so that no hand is weighed twice.
            if (seen.insert(hand).second)
                drawn_.push_back(hand);
        }
        total_ = drawn_.size();
    }

    bool All() const { return all_; }
    std::uint64_t Total() const { return total_; }
    // `i` must be below Total().
    void Hand(std::uint64_t i, std::vector<int>& out) const {
        if (all_)
            UnrankHand(i, cards_, places_, out);
        else
            out = drawn_[i];
    }

  private:
    std::size_t cards_, places_;
    bool all_ = false;
    std::uint64_t total_ = 0;
    std::vector<std::vector<int>> drawn_;
};

} // namespace

// Builds every hand of the source as an index list into the pool.
std::vector<std::vector<int>> HandsToSearch(std::size_t cards, std::size_t places,
                                            const HiddenOptions& options) {
    const HandSource source(cards, places, options);
    std::vector<std::vector<int>> hands(source.Total());
    for (std::uint64_t i = 0; i < source.Total(); ++i)
        source.Hand(i, hands[i]);
    return hands;
}

HiddenOutcome HiddenProgress::Read() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

// The listener is called after the lock is released, so it may call Read.
void HiddenProgress::Publish(const HiddenOutcome& outcome) {
    {
        std::lock_guard lock(mutex_);
        outcome_ = outcome;
    }
    if (listener_)
        listener_(outcome);
}

HiddenOutcome AnalyseHidden(const HiddenInput& in, const HiddenOptions& options,
                            const std::atomic<bool>& cancel, HiddenProgress* progress) {
    const auto started = std::chrono::steady_clock::now();
    HiddenOutcome out;
    out.fault = CheckHiddenInput(in);
    // A fault is still published, so listeners see the analysis end.
    if (out.fault != HiddenFault::None) {
        if (progress)
            progress->Publish(out);
        return out;
    }

    std::vector<int> places;
    for (int slot = 1; slot <= 10; ++slot)
        if (in.hidden[slot] && !in.game.Slot(slot).laid)
            places.push_back(slot);
    std::vector<Card> pool; // the pool's records, in the slots' side (owner set per place)
    for (const CardFace& face : PlayablePool(in.pool))
        pool.push_back(RecordOfFace(face, places.empty() ? 1 : places.front()));
    const HandSource source(pool.size(), places.size(), options);
    out.handsTotal = source.Total();
    out.all = source.All();

    // The first moves do not depend on the hand: the hidden cards are the other side's.
    const Hand& own = in.game.HandOf(in.side);
    // Every unplayed, named card of the searching side on every free square. Player slots are
    // 6..10 and opponent slots are 1..5.
    for (int k = 0; k < 5; ++k) {
        if (own[k].laid || own[k].name.empty())
            continue;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y)
                if (!in.game.board.cells[x][y].card.laid)
                    out.moves.push_back({in.side == kPlayer ? k + 6 : k + 1, SquareCode(x, y)});
    }
    // Maps each searched move back to its first move. A value of -1 means the move was never
    // listed.
    int index[11][9]; // of each first move in out.moves, by slot and square index
    for (auto& row : index)
        std::fill(std::begin(row), std::end(row), -1);
    for (std::size_t m = 0; m < out.moves.size(); ++m)
        index[out.moves[m].slot][SquareIndex(out.moves[m].square)] = static_cast<int>(m);
    if (progress)
        progress->Publish(out);

    std::mutex mutex; // guards `out` while the hands run
    std::atomic<std::uint64_t> next{0};
    auto work = [&] {
        // One thread's own copy of the position; only the hidden places change per hand. Its
        // searcher keeps the table and scratch memory from one hand to the next.
        Game game = in.game;
        PerfectSearcher searcher;
        std::vector<int> hand;
        for (;;) {
            if (cancel.load(std::memory_order_relaxed))
                return;
            // Each hand number is taken by exactly one thread. With no hidden places there is one
            // empty hand, so there is a single search.
            const std::uint64_t i = next.fetch_add(1);
            if (i >= source.Total())
                return;
            source.Hand(i, hand);
            for (std::size_t p = 0; p < places.size(); ++p) {
                Card card = pool[static_cast<std::size_t>(hand[p])];
                card.owner = SlotOwner(places[p]);
                game.Slot(places[p]) = card;
            }
            const PerfectOutcome result =
                searcher.Search(MakeSearchInput(game, in.side, in.rules), cancel, {nullptr, 1});
            if (result.cancelled)
                return;
            std::lock_guard lock(mutex);
            for (const PerfectMove& searched : result.moves) {
                const std::optional<int>& margin = searched.margin;
                const int m = index[searched.slot][SquareIndex(searched.square)];
                // Moves without a margin, or outside the first moves, add nothing.
                if (!margin || m < 0)
                    continue;
                HiddenMove& move = out.moves[static_cast<std::size_t>(m)];
                ++move.hands;
                move.marginSum += *margin;
                // A positive margin counts as a win, zero as a draw and a negative margin as a
                // loss.
                ++(*margin > 0 ? move.won : *margin == 0 ? move.drawn : move.lost);
            }
            // Counted under the lock, so handsDone and the sums always describe the same set of
            // hands.
            ++out.handsDone;
            if (progress) {
                out.choice = ChooseByMean(out.moves);
                progress->Publish(out);
            }
        }
    };
    out.threads = RunOnThreads(
        options.threads,
        static_cast<std::size_t>(std::min<std::uint64_t>(source.Total(), SIZE_MAX)), work);
    // Any hand left unfinished marks the outcome as cancelled.
    out.cancelled = out.handsDone < out.handsTotal;
    out.choice = ChooseByMean(out.moves);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (progress)
        progress->Publish(out);
    return out;
}

std::optional<HiddenMove> ChooseHiddenMove(const HiddenOutcome& outcome, MoveLevel level,
                                           std::uint64_t seed) {
    // A slack of 0, or no choice at all, returns the exact best move.
    const int slack = LevelSlack(level);
    if (!outcome.choice || slack == 0)
        return outcome.choice;
    // The choice itself is always among these moves, so `near` is never empty. Example: with slack
    // 2 and a best mean of 3, every move with mean at least 1 qualifies.
    std::vector<HiddenMove> near;
    for (const HiddenMove& m : outcome.moves)
        if (m.hands > 0 && m.Mean() >= outcome.choice->Mean() - slack)
            near.push_back(m);
    std::mt19937_64 random(seed);
    return near[static_cast<std::size_t>(random() % near.size())];
}

} // namespace kav
