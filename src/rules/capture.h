#pragma once
// The capture rules: everything that follows when a card is laid on a square. Written once,
// as a template over the board, so the game's records and the search's compact board run
// the very same code.

#include "model/records.h"

#include <concepts>
#include <cstdint>

namespace kav {

// The rule options as they stand when a move or a search starts. Same Wall is not here: it
// reaches the rules through the Used flags of the wall cells (SetSameWall).
struct RuleOptions {
    bool Elemental = false;
    bool Same = false;
    bool Plus = false;

    friend bool operator==(const RuleOptions&, const RuleOptions&) = default;
};

enum Edge : std::uint8_t { kLeftEdge, kUpEdge, kRightEdge, kDownEdge };

// What MakeMove needs of a board, cell (x, y) with x, y in 0..4 (walls included):
//   Used(x, y)          the cell holds a card (a wall: Same Wall is on);
//   OwnerAt / SetOwner  the owner of the card on it;
//   Key(x, y, edge)     the rank on that edge, ordered as text: empty lowest, then by
//                       character code; equal keys mean equal texts;
//   Value(x, y, edge)   the rank's value (RankValue, 0 for empty);
//   Bonus(x, y)         the card's elemental bonus.
template <class B>
concept CaptureBoard = requires(B& b, const B& cb, int x, std::uint8_t o) {
    { cb.Used(x, x) } -> std::convertible_to<bool>;
    { cb.OwnerAt(x, x) } -> std::convertible_to<std::uint8_t>;
    b.SetOwner(x, x, o);
    cb.Key(x, x, kLeftEdge) < cb.Key(x, x, kLeftEdge);
    cb.Key(x, x, kLeftEdge) == cb.Key(x, x, kLeftEdge);
    { cb.Value(x, x, kLeftEdge) } -> std::convertible_to<int>;
    { cb.Bonus(x, x) } -> std::convertible_to<int>;
};

// Resolves the captures of the card T at (x, y), x and y in 1..3, on `board`, moving one
// point between `scores` per capture. `combo` is false for a freshly laid card and true for
// a combo step (a card just captured, which then captures only by the basic rule).
//
// 1. Same (only when !combo and enabled): six pairs of neighbours in a fixed order; a pair
//    matches when both cells are used and both touching ranks equal T's as text (walls take
//    part through their Used flag and rank "A"). Both members are captured, each capture
//    followed at once by a combo step.
// 2. Plus (only when !combo and enabled): the same six pairs, both members inside the field
//    and used, equal sums of touching values; captures as for Same.
// 3. Basic: left, right, down, up; a used neighbour of the other side inside the field is
//    captured when T's touching rank beats it (as text; with Elemental, value plus bonus).
//    A capture here chains only when this call is itself a combo step.
//
// Every capture hands a card to T's side, so a card changes owner at most once per move and
// the recursion is at most nine calls deep. Nothing is allocated.
template <CaptureBoard B>
void MakeMove(B& board, int x, int y, TScores& scores, bool combo, const RuleOptions& rules) {
    const std::uint8_t side = board.OwnerAt(x, y);

    auto capture = [&](int nx, int ny, bool inside, bool chain) {
        if (!inside || board.OwnerAt(nx, ny) == side)
            return;
        board.SetOwner(nx, ny, side);
        ++scores[side];
        --scores[1 - side];
        if (chain)
            MakeMove(board, nx, ny, scores, true, rules);
    };

    const bool inL = x > 1, inR = x < 3, inD = y > 1, inU = y < 3;

    if (!combo && rules.Same) {
        auto sameL = [&] {
            return board.Used(x - 1, y) &&
                   board.Key(x - 1, y, kRightEdge) == board.Key(x, y, kLeftEdge);
        };
        auto sameU = [&] {
            return board.Used(x, y + 1) &&
                   board.Key(x, y + 1, kDownEdge) == board.Key(x, y, kUpEdge);
        };
        auto sameR = [&] {
            return board.Used(x + 1, y) &&
                   board.Key(x + 1, y, kLeftEdge) == board.Key(x, y, kRightEdge);
        };
        auto sameD = [&] {
            return board.Used(x, y - 1) &&
                   board.Key(x, y - 1, kUpEdge) == board.Key(x, y, kDownEdge);
        };
        // Each test is made when its turn comes: an earlier pair's chain changes owners,
        // never ranks or Used flags, so testing late or early gives the same answer.
        if (sameL() && sameU()) {
            capture(x - 1, y, inL, true);
            capture(x, y + 1, inU, true);
        }
        if (sameL() && sameD()) {
            capture(x - 1, y, inL, true);
            capture(x, y - 1, inD, true);
        }
        if (sameU() && sameR()) {
            capture(x, y + 1, inU, true);
            capture(x + 1, y, inR, true);
        }
        if (sameR() && sameD()) {
            capture(x + 1, y, inR, true);
            capture(x, y - 1, inD, true);
        }
        if (sameL() && sameR()) {
            capture(x - 1, y, inL, true);
            capture(x + 1, y, inR, true);
        }
        if (sameU() && sameD()) {
            capture(x, y + 1, inU, true);
            capture(x, y - 1, inD, true);
        }
    }

    if (!combo && rules.Plus) {
        // Sums of touching values; Plus ignores elemental bonuses.
        auto sumL = [&] {
            return board.Value(x, y, kLeftEdge) + board.Value(x - 1, y, kRightEdge);
        };
        auto sumU = [&] { return board.Value(x, y, kUpEdge) + board.Value(x, y + 1, kDownEdge); };
        auto sumR = [&] {
            return board.Value(x, y, kRightEdge) + board.Value(x + 1, y, kLeftEdge);
        };
        auto sumD = [&] {
            return board.Value(x, y, kDownEdge) + board.Value(x, y - 1, kUpEdge);
        };
        auto used = [&](int nx, int ny) { return board.Used(nx, ny); };
        if (inL && inU && used(x - 1, y) && used(x, y + 1) && sumU() == sumL()) {
            capture(x - 1, y, true, true);
            capture(x, y + 1, true, true);
        }
        if (inL && inD && used(x - 1, y) && used(x, y - 1) && sumD() == sumL()) {
            capture(x - 1, y, true, true);
            capture(x, y - 1, true, true);
        }
        if (inR && inU && used(x, y + 1) && used(x + 1, y) && sumR() == sumU()) {
            capture(x, y + 1, true, true);
            capture(x + 1, y, true, true);
        }
        if (inR && inD && used(x + 1, y) && used(x, y - 1) && sumD() == sumR()) {
            capture(x + 1, y, true, true);
            capture(x, y - 1, true, true);
        }
        if (x == 2 && used(x - 1, y) && used(x + 1, y) && sumR() == sumL()) {
            capture(x - 1, y, true, true);
            capture(x + 1, y, true, true);
        }
        if (y == 2 && used(x, y + 1) && used(x, y - 1) && sumD() == sumU()) {
            capture(x, y + 1, true, true);
            capture(x, y - 1, true, true);
        }
    }

    const bool elemental = rules.Elemental;
    auto beats = [&](Edge mine, int nx, int ny, Edge theirs) {
        if (elemental)
            return board.Value(x, y, mine) + board.Bonus(x, y) >
                   board.Value(nx, ny, theirs) + board.Bonus(nx, ny);
        return board.Key(nx, ny, theirs) < board.Key(x, y, mine);
    };
    auto basic = [&](bool inside, int nx, int ny, Edge mine, Edge theirs) {
        if (inside && board.Used(nx, ny) && board.OwnerAt(nx, ny) != side &&
            beats(mine, nx, ny, theirs))
            capture(nx, ny, true, combo);
    };
    basic(inL, x - 1, y, kLeftEdge, kRightEdge);
    basic(inR, x + 1, y, kRightEdge, kLeftEdge);
    basic(inD, x, y - 1, kDownEdge, kUpEdge);
    basic(inU, x, y + 1, kUpEdge, kDownEdge);
}

// The game's own board seen through the interface above.
class TBoardCaptureView {
  public:
    explicit TBoardCaptureView(TBoard& board) : board_(board) {}
    bool Used(int x, int y) const { return board_.Cells[x][y].Card.Used != 0; }
    std::uint8_t OwnerAt(int x, int y) const { return board_.Cells[x][y].Card.Owner; }
    void SetOwner(int x, int y, std::uint8_t owner) { board_.Cells[x][y].Card.Owner = owner; }
    const Rank& Key(int x, int y, Edge e) const { return RankOf(board_.Cells[x][y].Card, e); }
    int Value(int x, int y, Edge e) const { return ValueOf(Key(x, y, e)); }
    int Bonus(int x, int y) const { return board_.Cells[x][y].Card.ElementBonus; }

    static const Rank& RankOf(const TCard& c, Edge e) {
        switch (e) {
        case kLeftEdge:
            return c.Left;
        case kUpEdge:
            return c.Up;
        case kRightEdge:
            return c.Right;
        default:
            return c.Down;
        }
    }

  private:
    TBoard& board_;
};

// MakeMove on the game's own records.
void MakeMove(TBoard& board, int x, int y, TScores& scores, bool combo, const RuleOptions& rules);

} // namespace kav
