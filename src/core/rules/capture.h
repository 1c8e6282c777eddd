#pragma once
// The capture rules: everything that follows when a card is laid on a square. Written once,
// as a template over the board, so the game's records and the search's compact board run
// the very same code.

#include "model/game.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>

namespace kav {

// The rule options as they stand when a move or a search starts. Same Wall is not here: it
// belongs to the board (Board::sameWall), where the wall ring is.
struct RuleOptions {
    bool elemental = false;
    bool same = false;
    bool plus = false;

    friend bool operator==(const RuleOptions&, const RuleOptions&) = default;
};

enum Edge : std::uint8_t { kLeftEdge, kUpEdge, kRightEdge, kDownEdge };

// The edge of the neighbour that touches `e`.
constexpr Edge Opposite(Edge e) {
    return static_cast<Edge>((e + 2) % 4);
}

// Field squares are numbered 0..8 by SquareIndex (model/game.h); a set of squares is a 9-bit
// mask.

// The field square across `edge` of square `sq`, or -1 when a wall cell lies there.
constexpr int NeighbourSquare(int sq, Edge edge) {
    const int x = IndexX(sq), y = IndexY(sq);
    switch (edge) {
    case kLeftEdge:
        return x > 1 ? sq - 3 : -1;
    case kRightEdge:
        return x < 3 ? sq + 3 : -1;
    case kDownEdge:
        return y > 1 ? sq - 1 : -1;
    default:
        return y < 3 ? sq + 1 : -1;
    }
}

// The same as a one-square mask, 0 for a wall cell.
inline constexpr auto kNeighbourBits = [] {
    std::array<std::array<std::uint16_t, 4>, 9> bits{};
    for (int sq = 0; sq < 9; ++sq)
        for (Edge e : {kLeftEdge, kUpEdge, kRightEdge, kDownEdge}) {
            const int n = NeighbourSquare(sq, e);
            bits[sq][e] = static_cast<std::uint16_t>(n < 0 ? 0u : 1u << n);
        }
    return bits;
}();

constexpr unsigned NeighbourBit(int sq, Edge edge) {
    return kNeighbourBits[sq][edge];
}

// All field squares next to `sq`.
constexpr unsigned NeighbourMask(int sq) {
    return kNeighbourBits[sq][kLeftEdge] | kNeighbourBits[sq][kUpEdge] |
           kNeighbourBits[sq][kRightEdge] | kNeighbourBits[sq][kDownEdge];
}

// What a card has against whatever lies across one of its edges: a field card, a wall cell
// or nothing. It depends on the two cards alone, never on owners or rule options.
struct EdgeRelation {
    static constexpr std::uint8_t kSame =
        1; // a card or a counted wall across, touching ranks equal as text
    static constexpr std::uint8_t kField = 2;     // the other cell is a field square holding a card
    static constexpr std::uint8_t kBeatsText = 4; // field card, my rank higher as text
    static constexpr std::uint8_t kBeatsValue = 8; // field card, my value + bonus higher

    std::uint8_t flags = 0;
    std::uint8_t sum = 0; // touching values added (Plus), with kField

    friend bool operator==(const EdgeRelation&, const EdgeRelation&) = default;
};

// The relation of my touching rank (with my elemental bonus) to the rank across. `theirs` is
// nullptr when the other cell is not used; `field` tells a field card from a wall cell.
inline EdgeRelation Relate(const Rank& mine, int myBonus, const Rank* theirs, int theirBonus,
                           bool field) {
    EdgeRelation r;
    if (!theirs)
        return r;
    const std::uint64_t myKey = RankKey(mine), theirKey = RankKey(*theirs);
    if (myKey == theirKey)
        r.flags |= EdgeRelation::kSame;
    if (!field)
        return r;
    r.flags |= EdgeRelation::kField;
    if (theirKey < myKey)
        r.flags |= EdgeRelation::kBeatsText;
    if (ValueOf(mine) + myBonus > ValueOf(*theirs) + theirBonus)
        r.flags |= EdgeRelation::kBeatsValue;
    r.sum = static_cast<std::uint8_t>(ValueOf(mine) + ValueOf(*theirs));
    return r;
}

// What MakeMove needs of a board, squares numbered as above:
//   OwnerAt(sq)         the owner of the card on a used square;
//   CardsOf(owner, m)   the squares of mask `m` holding a card of that owner;
//   SetOwners(mask, o)  hands the cards on the squares of `mask` to owner `o`;
//   Relation(sq, edge)  the card on `sq` against what lies across `edge` (see Relate).
template <class B>
concept CaptureBoard = requires(B& b, const B& cb, int sq, std::uint8_t o) {
    { cb.OwnerAt(sq) } -> std::convertible_to<std::uint8_t>;
    b.SetOwners(0u, o);
    { cb.CardsOf(o, 0u) } -> std::convertible_to<unsigned>;
    { cb.Relation(sq, kLeftEdge) } -> std::convertible_to<EdgeRelation>;
};

namespace detail {

// The cards a combo takes, `seeds` included: every card of `other` reached from the seeds
// through basic captures, a captured card capturing in turn. Owners are read as they stood
// before the move, which is right: the cards taken so far are left out by hand.
template <CaptureBoard B>
[[gnu::always_inline]] inline unsigned Combo(const B& board, unsigned seeds, std::uint8_t other,
                                             std::uint8_t beats) {
    unsigned taken = seeds, work = seeds;
    while (work) {
        const int sq = std::countr_zero(work);
        work &= work - 1;
        // Every edge is asked, wall or not, and the answers masked after: a combo step is too
        // short for its branches to be guessed right.
        unsigned beaten = 0;
        for (Edge e : {kLeftEdge, kRightEdge, kDownEdge, kUpEdge})
            beaten |= (board.Relation(sq, e).flags & beats) ? NeighbourBit(sq, e) : 0u;
        beaten &= board.CardsOf(other, NeighbourMask(sq) & ~taken);
        taken |= beaten;
        work |= beaten;
    }
    return taken;
}

// The cards a move takes, given the cards of `other` around it that it beats and those that
// Same or Plus take (steps 1 to 4 below).
template <CaptureBoard B>
[[gnu::always_inline]] inline unsigned Taken(const B& board, unsigned beaten, unsigned seeds,
                                             std::uint8_t other, std::uint8_t beats, bool combo) {
    unsigned taken = combo ? beaten : seeds;
    if (taken) // a combo is rare: most moves take only what T beats
        taken = Combo(board, taken, other, beats);
    if (!combo)
        taken |= beaten;
    return taken;
}

} // namespace detail

// What one MakeMove took and by which step, as sets of squares. Only for showing a move to a
// person: the search passes no recorder and pays nothing for it.
struct CaptureRecord {
    unsigned same = 0;   // cards of the other side taken by Same (step 1)
    unsigned plus = 0;   // cards of the other side taken by Plus (step 2) and not by Same
    unsigned beaten = 0; // cards of the other side that the laid card beats (step 3)
    unsigned taken = 0;  // every card taken, combos included

    friend bool operator==(const CaptureRecord&, const CaptureRecord&) = default;
};

// Resolves the captures of the card T at (x, y), x and y in 1..3, on `board`, moving one
// point between `scores` per capture. `combo` is false for a freshly laid card and true for
// a combo step (a card just captured, which then captures only by the basic rule).
//
// 1. Same (only when !combo and enabled): the used cells around T whose touching ranks equal
//    T's as text, walls included when Same Wall is on (rank "A"). When there are two or more,
//    every field card among them of the other side is captured, each with a combo.
// 2. Plus (only when !combo and enabled): the used field neighbours whose touching values
//    added to T's give a sum that another such neighbour also gives; captured as for Same.
// 3. Basic: a field neighbour of the other side is captured when T's touching rank beats it
//    (as text; with Elemental, value plus bonus). It starts a combo only when T itself is a
//    combo step.
// 4. A combo: a captured card captures its own field neighbours of the other side by the
//    basic rule, and every card so captured does the same in turn.
//
// Every capture hands a card to T's side, so a card changes owner at most once per move and
// the order of the steps changes nothing: the cards taken are the union of what each step
// reaches. Nothing is allocated. `record`, when given, receives what each step took.
template <CaptureBoard B>
[[gnu::always_inline]] inline void MakeMove(B& board, int x, int y, Scores& scores, bool combo,
                                            const RuleOptions& rules,
                                            CaptureRecord* record = nullptr) {
    const int sq = SquareIndex(x, y);
    const std::uint8_t side = board.OwnerAt(sq);
    const auto other = static_cast<std::uint8_t>(1 - side);
    const unsigned theirs = board.CardsOf(other, NeighbourMask(sq));
    const std::uint8_t beats =
        rules.elemental ? EdgeRelation::kBeatsValue : EdgeRelation::kBeatsText;

    // Masks are built without branches: the search runs this for every card it lays, and
    // which neighbours match or lose is anybody's guess.
    EdgeRelation rel[4];
    unsigned beaten = 0, matched = 0, sameCount = 0;
    for (Edge e : {kLeftEdge, kUpEdge, kRightEdge, kDownEdge}) {
        rel[e] = board.Relation(sq, e);
        const unsigned bit = NeighbourBit(sq, e);
        beaten |= bit & -static_cast<unsigned>((rel[e].flags & beats) != 0);
        const unsigned same = rel[e].flags & EdgeRelation::kSame;
        sameCount += same;
        matched |= bit & -same;
    }

    unsigned seeds = 0;
    if (!combo && rules.same)
        seeds |= matched & -static_cast<unsigned>(sameCount >= 2);
    const unsigned sameSeeds = seeds; // read only by a recorder
    if (!combo && rules.plus) {
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const bool pair = (rel[a].flags & rel[b].flags & EdgeRelation::kField) &&
                                  rel[a].sum == rel[b].sum;
                seeds |= (NeighbourBit(sq, Edge(a)) | NeighbourBit(sq, Edge(b))) &
                         -static_cast<unsigned>(pair);
            }
    }

    const unsigned taken =
        detail::Taken(board, beaten & theirs, seeds & theirs, other, beats, combo);
    if (record)
        *record = {sameSeeds & theirs, seeds & ~sameSeeds & theirs, beaten & theirs, taken};
    board.SetOwners(taken, side);
    const auto n = static_cast<std::uint8_t>(std::popcount(taken));
    scores[side] = static_cast<std::uint8_t>(scores[side] + n);
    scores[1 - side] = static_cast<std::uint8_t>(scores[1 - side] - n);
}

// The game's own board seen through the interface above.
class BoardCaptureView {
  public:
    explicit BoardCaptureView(Board& board) : board_(board) {}
    std::uint8_t OwnerAt(int sq) const { return CardAt(sq).owner; }
    void SetOwners(unsigned mask, std::uint8_t owner) {
        for (; mask; mask &= mask - 1)
            CellAt(std::countr_zero(mask)).card.owner = owner;
    }
    unsigned CardsOf(std::uint8_t owner, unsigned mask) const {
        unsigned m = 0;
        for (unsigned t = mask; t; t &= t - 1) {
            const int sq = std::countr_zero(t);
            if (CardAt(sq).laid && CardAt(sq).owner == owner)
                m |= 1u << sq;
        }
        return m;
    }
    EdgeRelation Relation(int sq, Edge e) const {
        const Card& mine = CardAt(sq);
        const Card& other = CardAcross(board_, sq, e);
        const bool field = NeighbourSquare(sq, e) >= 0;
        const bool present = field ? other.laid != 0 : board_.sameWall;
        return Relate(RankOf(mine, e), mine.elementBonus,
                      present ? &RankOf(other, Opposite(e)) : nullptr, other.elementBonus, field);
    }

    // The card across `e` of field square `sq`: a field card or a wall cell.
    static const Card& CardAcross(const Board& board, int sq, Edge e) {
        static constexpr int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, 1, 0, -1};
        return board.cells[IndexX(sq) + dx[e]][IndexY(sq) + dy[e]].card;
    }

    static const Rank& RankOf(const Card& c, Edge e) {
        switch (e) {
        case kLeftEdge:
            return c.left;
        case kUpEdge:
            return c.up;
        case kRightEdge:
            return c.right;
        default:
            return c.down;
        }
    }

  private:
    Cell& CellAt(int sq) const { return board_.cells[IndexX(sq)][IndexY(sq)]; }
    const Card& CardAt(int sq) const { return CellAt(sq).card; }
    Board& board_;
};

// MakeMove on the game's own records.
void MakeMove(Board& board, int x, int y, Scores& scores, bool combo, const RuleOptions& rules,
              CaptureRecord* record = nullptr);

} // namespace kav
