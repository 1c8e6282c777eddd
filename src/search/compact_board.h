#pragma once
// The search's own board: a few bytes per position instead of the game's full records, with
// the card faces moved into tables fixed for the whole search. It satisfies CaptureBoard, so
// the search resolves captures with the very MakeMove the game uses.
//
// Cells are numbered x * 5 + y (x, y in 0..4, walls included), as in TBoard::Cells. Each
// cell holds a piece number, an index into the tables:
//   0..9    the card of hand slot 1..10 (laid by the search);
//   10..18  the card found on field square 0..8 when the search started;
//   19..30  a wall cell next to the field whose Used flag is set (Same Wall);
//   31      nothing (an empty square, a wall without Same Wall).

#include "model/records.h"
#include "rules/capture.h"

#include <cstdint>

namespace kav {

inline constexpr int kPieceCount = 32;
inline constexpr std::uint8_t kNoPiece = 31;
inline constexpr std::uint8_t kFirstBoardPiece = 10;
inline constexpr std::uint8_t kFirstWallPiece = 19;

// Per piece: rank keys (ordered like the rank texts: equal keys for equal texts, empty
// lowest), rank values, the elemental bonus on every cell, and the owner it is laid with.
struct PieceTable {
    std::uint8_t Key[kPieceCount][4] = {};
    std::uint8_t Value[kPieceCount][4] = {};
    std::int8_t Bonus[kPieceCount][25] = {};
    std::uint8_t Owner[kPieceCount] = {};
};

struct CompactCells {
    std::uint8_t Piece[25];
    std::uint32_t Owners; // bit c: owner of the card on cell c (0 for empty cells and walls)
};

constexpr int CellOf(int x, int y) {
    return x * 5 + y;
}
// Field square index 0..8, (x - 1) * 3 + (y - 1), to its cell.
constexpr int CellOfSquare(int sq) {
    return CellOf(sq / 3 + 1, sq % 3 + 1);
}

// MakeMove's view of a CompactCells under its piece table.
class CompactBoard {
  public:
    CompactBoard(const PieceTable& table, CompactCells& cells) : t_(table), c_(cells) {}
    bool Used(int x, int y) const { return c_.Piece[CellOf(x, y)] != kNoPiece; }
    std::uint8_t OwnerAt(int x, int y) const { return (c_.Owners >> CellOf(x, y)) & 1u; }
    void SetOwner(int x, int y, std::uint8_t owner) {
        const int c = CellOf(x, y);
        c_.Owners = (c_.Owners & ~(1u << c)) | (static_cast<std::uint32_t>(owner) << c);
    }
    std::uint8_t Key(int x, int y, Edge e) const { return t_.Key[c_.Piece[CellOf(x, y)]][e]; }
    int Value(int x, int y, Edge e) const { return t_.Value[c_.Piece[CellOf(x, y)]][e]; }
    int Bonus(int x, int y) const {
        const int c = CellOf(x, y);
        return t_.Bonus[c_.Piece[c]][c];
    }

  private:
    const PieceTable& t_;
    CompactCells& c_;
};

static_assert(CaptureBoard<CompactBoard>);

} // namespace kav
