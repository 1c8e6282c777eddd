#pragma once
// The search's own board: a few bytes per position instead of the game's full records, with
// what any two cards have against each other worked out once per search. It satisfies
// CaptureBoard, so the search resolves captures with the very MakeMove the game uses.
//
// Each field square 0..8 holds a piece number, an index into the tables:
//   0..9    the card of hand slot 1..10 (laid by the search);
//   10..18  the card found on field square 0..8 when the search started;
//   19      nothing (a free square).
// Slot 9 of the board holds the wall piece 20 for good: an edge that leaves the field looks
// there, so every relation is one table read.

#include "model/records.h"
#include "rules/capture.h"

#include <cstdint>

namespace kav {

inline constexpr int kPieceCount = 21;
inline constexpr std::uint8_t kFirstBoardPiece = 10;
inline constexpr std::uint8_t kNoPiece = 19;
inline constexpr std::uint8_t kWallPiece = 20;

// The board slot across each edge of each square: the neighbour square, or 9 (the wall).
inline constexpr auto kAcross = [] {
    std::array<std::array<std::uint8_t, 4>, 9> a{};
    for (int sq = 0; sq < 9; ++sq)
        for (Edge e : {kLeftEdge, kUpEdge, kRightEdge, kDownEdge}) {
            const int n = NeighbourSquare(sq, e);
            a[sq][e] = static_cast<std::uint8_t>(n < 0 ? 9 : n);
        }
    return a;
}();

// Per piece: its relation on every square and edge to every piece across (kWallPiece: the
// wall cell there), and the owner it is laid with.
struct PieceTable {
    EdgeRelation rel[kPieceCount][9][4][kPieceCount] = {};
    std::uint8_t owner[kPieceCount] = {};
};

// Every field is a whole machine word, written whole: the search copies positions right after
// changing them, and a copy that reads a word written in parts waits for the parts to land.
struct CompactCells {
    std::uint64_t pieces; // 5 bits a slot: slot k (squares 0..8, 9 the wall) at bit 5k
    std::uint32_t masks;  // bit sq: square sq holds a card; bit 16 + sq: that card is the player's

    constexpr int PieceAt(int slot) const { return static_cast<int>((pieces >> (5 * slot)) & 31u); }
    constexpr void SetPiece(int slot, int piece) {
        pieces = (pieces & ~(std::uint64_t{31} << (5 * slot))) |
                 (static_cast<std::uint64_t>(piece) << (5 * slot));
    }
    constexpr unsigned Used() const { return masks & 0x1FFu; }
    constexpr unsigned Owners() const { return masks >> 16; }
};

// MakeMove's view of a CompactCells under its piece table.
class CompactBoard {
  public:
    CompactBoard(const PieceTable& table, CompactCells& cells) : t_(table), c_(cells) {}
    std::uint8_t OwnerAt(int sq) const { return (c_.masks >> (16 + sq)) & 1u; }
    void SetOwners(unsigned mask, std::uint8_t owner) {
        c_.masks = owner ? c_.masks | (mask << 16) : c_.masks & ~(mask << 16);
    }
    unsigned CardsOf(std::uint8_t owner, unsigned mask) const {
        return mask & (owner ? c_.Owners() : c_.Used() & ~c_.Owners());
    }
    EdgeRelation Relation(int sq, Edge e) const {
        return t_.rel[c_.PieceAt(sq)][sq][e][c_.PieceAt(kAcross[sq][e])];
    }

  private:
    const PieceTable& t_;
    CompactCells& c_;
};

static_assert(CaptureBoard<CompactBoard>);

// Whether two hand cards behave alike in every position of a search: the same face, bonus
// and side.
inline bool Interchangeable(const Card& a, const Card& b) {
    return SameCardFace(a, b) && a.elementBonus == b.elementBonus &&
           (a.owner & 1u) == (b.owner & 1u);
}

// Fills `table` for a search from `start` in which hand slot s (0..4 the opponent's, 5..9 the
// player's) holds `*hand[s]`: every piece's owner, and the relations of every two pieces that
// can meet and of every piece and the wall. A hand card gets the square's bonus as when laid
// there (stored in `handBonus[s][q]`), a card found on the field keeps its own.
void FillPieceTable(const Board& start, const std::array<const Card*, 10>& hand, PieceTable& table,
                    std::int8_t (&handBonus)[10][9]);

} // namespace kav
