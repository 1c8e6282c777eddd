#pragma once
// The search's quick way through the capture rules. Laying a card is almost always decided by
// the card and its four neighbours alone: which of them it beats, and which of them Same or
// Plus would take. Both are looked up in a table filled, once per search, by running MakeMove
// itself on a board holding nothing but the card and those neighbours. Only when Same or Plus
// takes a card of the other side (the start of a combo, which reaches further than the
// neighbours) is MakeMove run on the real position.

#include "rules/capture.h"
#include "search/compact_board.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace kav {

class CaptureKernel {
  public:
    // The table for laying any hand piece of `handPieces` (bit s: slot s) on any square free
    // in `start`, every other square holding what it holds in `start` or, where free there,
    // a piece of `handPieces` or nothing. `pieces` must outlive the kernel. The table is
    // filled on `threads` threads (0: one per hardware thread), the calling one among them.
    CaptureKernel(const PieceTable& pieces, const RuleOptions& rules, const CompactCells& start,
                  unsigned handPieces, int threads = 1);

    // The index of the entry of hand piece `s` on square `q` is Base(s, q) plus the
    // neighbourhood of `q`: the sum over its neighbours of what each holds. A caller that
    // keeps the neighbourhood of a free square up to date, as cards are laid around it
    // (Change), looks an entry up without reading the neighbours.
    std::uint32_t Base(int s, int q) const { return lay_[s][q].base; }
    std::uint32_t Neighbourhood(const CompactCells& cells, int q) const {
        std::uint32_t index = 0;
        for (int e = 0; e < 4; ++e)
            index += digit_[q][e][cells.PieceAt(kAcross[q][e])];
        return index;
    }
    // What laying hand piece `s` on free square `q` adds to the neighbourhood of square `w`.
    std::uint32_t Change(int w, int q, int s) const { return change_[w][q][s]; }

    // The squares MakeMove hands to the owner of hand piece `s` just placed on square `q` of
    // `cells` (Place; captures not yet resolved); `index` is the entry's index,
    // Base(s, q) + Neighbourhood(cells, q).
    unsigned TakenAt(std::uint32_t index, const CompactCells& cells, int s, int q) const {
        return TakenOn<true>(index, cells, s, q);
    }

    // The same for `cells` before the piece is placed: nothing but a combo looks at square
    // `q` itself, so the last card of a game is weighed without laying it.
    unsigned TakenIfLaid(std::uint32_t index, const CompactCells& cells, int s, int q) const {
        return TakenOn<false>(index, cells, s, q);
    }

    // Whether the entry `index` beats the card on square `q` (whoever owns it), leaving Same,
    // Plus and combos aside: a cheap guess at what a move would take.
    bool Beats(std::uint32_t index, int q) const { return (entries_[index] >> q) & 1u; }

    unsigned Taken(const CompactCells& cells, int s, int q) const {
        return TakenAt(lay_[s][q].base + Neighbourhood(cells, q), cells, s, q);
    }

    // Puts hand piece `s` on free square `q` of `cells`, captures not yet resolved.
    void Place(CompactCells& cells, int s, int q) const {
        cells.pieces ^= lay_[s][q].pieceXor;
        cells.masks |= lay_[s][q].masksOr;
    }

    // Hands the squares of `taken` (cards of the other side) to the mover; returns how many.
    static int Hand(CompactCells& cells, unsigned taken) {
        cells.masks ^= taken << 16;
        return std::popcount(taken);
    }

    // Lays hand piece `s` on free square `q` of `cells` and resolves the captures, as MakeMove
    // on a CompactBoard would. Returns the number of cards taken.
    int Play(CompactCells& cells, int s, int q) const {
        Place(cells, s, q);
        return Hand(cells, Taken(cells, s, q));
    }

    std::size_t Entries() const { return entries_.size(); }

  private:
    // Fills the entries of hand piece `s` on square `q`.
    void Fill(int s, int q, const CompactCells& start, unsigned handPieces);

    template <bool Placed>
    unsigned TakenOn(std::uint32_t index, const CompactCells& cells, int s, int q) const {
        const LayRecord& lay = lay_[s][q];
        const unsigned theirs = lay.near & cells.masks & ((cells.masks >> 16) ^ lay.flip);
        const std::uint16_t entry = entries_[index];
        const unsigned beaten = entry & theirs;
        const unsigned seeds = seedSquares_[q][entry >> kSeedShift] & theirs;
        if (seeds) [[unlikely]] { // a combo: it reaches past the neighbours
            CompactCells copy = cells;
            if (!Placed)
                Place(copy, s, q);
            return detail::Taken(CompactBoard(pieces_, copy), beaten, seeds,
                                 static_cast<std::uint8_t>(1 - pieces_.owner[s]), beats_, false);
        }
        return beaten;
    }

    // An entry: bits 0..8 the squares the card beats (whoever owns them), bits 9..12 the
    // edges (left, up, right, down) across which Same or Plus would take a card.
    static constexpr int kSeedShift = 9;

    const PieceTable& pieces_;
    RuleOptions rules_;
    std::uint8_t beats_; // the relation flag of the basic rule under these options
    // Laying hand piece s on square q.
    struct LayRecord {
        std::uint64_t pieceXor = 0; // turns the free square's kNoPiece into s
        std::uint32_t masksOr = 0;  // its occupied bit, and its owner bit for the player's card
        std::uint32_t base = 0;     // the first entry of its neighbourhoods
        std::uint32_t near = 0;     // the squares around q
        std::uint32_t flip = 0;     // owner bits to flip so that the other side's cards read 1
    };
    LayRecord lay_[10][9] = {};
    // digit_[q][e][piece]: what the piece across edge e of square q adds to the entry index
    // (0 across a wall).
    std::uint32_t digit_[9][4][32] = {};
    std::uint32_t change_[9][9][10] = {};
    std::uint16_t seedSquares_[9][16] = {};
    std::vector<std::uint16_t> entries_;
};

} // namespace kav
