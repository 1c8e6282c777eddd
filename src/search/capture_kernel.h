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
    // a piece of `handPieces` or nothing. `pieces` must outlive the kernel.
    CaptureKernel(const PieceTable& pieces, const RuleOptions& rules, const CompactCells& start,
                  unsigned handPieces);

    // The squares MakeMove hands to the owner of hand piece `s` just placed on square `q` of
    // `cells` (its Used and owner bits set, captures not yet resolved).
    unsigned Taken(const CompactCells& cells, int s, int q) const {
        const unsigned side = pieces_.Owner[s];
        const unsigned theirs =
            NeighbourMask(q) & (side ? cells.Used() & ~cells.Owners() : cells.Owners());
        std::uint32_t index = base_[s][q];
        for (int e = 0; e < 4; ++e)
            index += digit_[q][e][cells.PieceAt(kAcross[q][e])];
        const std::uint16_t entry = entries_[index];
        const unsigned beaten = entry & theirs;
        if (entry >> kSeedShift) {
            const unsigned seeds = seedSquares_[q][entry >> kSeedShift] & theirs;
            if (seeds) { // a combo: it reaches past the neighbours
                CompactCells copy = cells;
                return detail::Taken(CompactBoard(pieces_, copy), beaten, seeds,
                                     static_cast<std::uint8_t>(1 - side), beats_, false);
            }
        }
        return beaten;
    }

    // Lays hand piece `s` on free square `q` of `cells` and resolves the captures, as MakeMove
    // on a CompactBoard would. Returns the number of cards taken.
    int Play(CompactCells& cells, int s, int q) const {
        const unsigned side = pieces_.Owner[s];
        cells.SetPiece(q, s);
        cells.Masks |= (1u << q) | (side << (16 + q));
        const unsigned taken = Taken(cells, s, q);
        cells.Masks = side ? cells.Masks | (taken << 16) : cells.Masks & ~(taken << 16);
        return std::popcount(taken);
    }

    std::size_t Entries() const { return entries_.size(); }

  private:
    // An entry: bits 0..8 the squares the card beats (whoever owns them), bits 9..12 the
    // edges (left, up, right, down) across which Same or Plus would take a card.
    static constexpr int kSeedShift = 9;

    const PieceTable& pieces_;
    RuleOptions rules_;
    std::uint8_t beats_; // the relation flag of the basic rule under these options
    std::uint32_t base_[10][9] = {};
    // digit_[q][e][piece]: what the piece across edge e of square q adds to the entry index
    // (0 across a wall).
    std::uint32_t digit_[9][4][32] = {};
    std::uint16_t seedSquares_[9][16] = {};
    std::vector<std::uint16_t> entries_;
};

} // namespace kav
