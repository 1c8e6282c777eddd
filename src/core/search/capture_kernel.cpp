#include "search/capture_kernel.h"

#include "search/worker_threads.h"

#include <atomic>
#include <bit>

namespace kav {

namespace {

// The compact board with every "beats" flag hidden: MakeMove on it takes only what Same and
// Plus take, which tells those captures apart from the basic ones.
class SameAndPlusOnly {
  public:
    explicit SameAndPlusOnly(CompactBoard board) : board_(board) {}
    std::uint8_t OwnerAt(int sq) const { return board_.OwnerAt(sq); }
    void SetOwners(unsigned mask, std::uint8_t owner) { board_.SetOwners(mask, owner); }
    unsigned CardsOf(std::uint8_t owner, unsigned mask) const {
        return board_.CardsOf(owner, mask);
    }
    EdgeRelation Relation(int sq, Edge e) const {
        EdgeRelation r = board_.Relation(sq, e);
        r.flags &=
            static_cast<std::uint8_t>(~(EdgeRelation::kBeatsText | EdgeRelation::kBeatsValue));
        return r;
    }

  private:
    CompactBoard board_;
};

static_assert(CaptureBoard<SameAndPlusOnly>);

// A piece's digit in an entry index: hand slots 0..9, the card found on the square 10,
// nothing 11.
constexpr int kDigits = 12;
constexpr int kBoardDigit = 10;
constexpr int kNothingDigit = 11;

// The squares whose owner differs between two positions.
unsigned Changed(const CompactCells& a, const CompactCells& b) {
    return a.Owners() ^ b.Owners();
}

} // namespace

CaptureKernel::CaptureKernel(const PieceTable& pieces, const RuleOptions& rules,
                             const CompactCells& start, unsigned handPieces, int threads)
    : pieces_(pieces), rules_(rules),
      beats_(rules.elemental ? EdgeRelation::kBeatsValue : EdgeRelation::kBeatsText) {
    const unsigned freeAtStart = ~start.Used() & 0x1FFu;

    for (int q = 0; q < 9; ++q) {
        for (int e = 0, weight = 1; e < 4; ++e) {
            const int n = NeighbourSquare(q, static_cast<Edge>(e));
            if (n < 0)
                continue;
            for (int s = 0; s < 10; ++s)
                digit_[q][e][s] = static_cast<std::uint32_t>(s * weight);
            digit_[q][e][kFirstBoardPiece + n] = static_cast<std::uint32_t>(kBoardDigit * weight);
            digit_[q][e][kNoPiece] = static_cast<std::uint32_t>(kNothingDigit * weight);
            weight *= kDigits;
        }
        for (int e = 0; e < 4; ++e) {
            const int n = NeighbourSquare(q, static_cast<Edge>(e));
            if (n >= 0)
                for (int s = 0; s < 10; ++s)
                    change_[q][n][s] = digit_[q][e][s] - digit_[q][e][kNoPiece];
        }
        for (unsigned edges = 0; edges < 16; ++edges)
            for (int e = 0; e < 4; ++e)
                if ((edges >> e) & 1u)
                    seedSquares_[q][edges] |= NeighbourBit(q, static_cast<Edge>(e));
    }

    // Offsets: kDigits ^ (field neighbours) entries for every piece and square in play.
    std::uint32_t size = 0;
    for (int s = 0; s < 10; ++s)
        for (int q = 0; q < 9; ++q) {
            if (!((handPieces >> s) & 1u) || !((freeAtStart >> q) & 1u))
                continue;
            LayRecord& lay = lay_[s][q];
            lay.base = size;
            lay.pieceXor = static_cast<std::uint64_t>(s ^ kNoPiece) << (5 * q);
            lay.masksOr = (1u << q) | (static_cast<unsigned>(pieces_.owner[s]) << (16 + q));
            lay.near = NeighbourMask(q);
            lay.flip = pieces_.owner[s] ? 0x1FFu : 0u;
            std::uint32_t span = 1;
            for (int k = std::popcount(NeighbourMask(q)); k > 0; --k)
                span *= kDigits;
            size += span;
        }
    entries_.assign(size, 0);

    // The pieces and squares in play, each filled whole by one thread: they share no entry.
    // The centre first, as its entries are the most.
    struct Task {
        int s, q;
    };
    Task tasks[90];
    int taskCount = 0;
    for (int q : {4, 1, 3, 5, 7, 0, 2, 6, 8})
        for (int s = 0; s < 10; ++s)
            if (((handPieces >> s) & 1u) && ((freeAtStart >> q) & 1u))
                tasks[taskCount++] = {s, q};
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < taskCount;)
            Fill(tasks[i].s, tasks[i].q, start, handPieces);
    };
    RunOnThreads(threads, static_cast<std::size_t>(taskCount), work);
}

void CaptureKernel::Fill(int s, int q, const CompactCells& start, unsigned handPieces) {
    const unsigned freeAtStart = ~start.Used() & 0x1FFu;
    // Every neighbourhood the piece can meet: each neighbour holds what it holds at the start,
    // or, where it is free there, another hand piece of play or nothing.
    int around[4], count = 0;
    std::uint32_t choices[4][kDigits];
    int choiceCount[4] = {};
    for (int e = 0; e < 4; ++e) {
        const int n = NeighbourSquare(q, static_cast<Edge>(e));
        if (n < 0)
            continue;
        around[count] = n;
        if (!((freeAtStart >> n) & 1u)) {
            choices[count][choiceCount[count]++] = static_cast<std::uint32_t>(start.PieceAt(n));
        } else {
            for (int t = 0; t < 10; ++t)
                if (t != s && ((handPieces >> t) & 1u))
                    choices[count][choiceCount[count]++] = static_cast<std::uint32_t>(t);
            choices[count][choiceCount[count]++] = kNoPiece;
        }
        ++count;
    }
    const std::uint8_t side = pieces_.owner[s];
    int pick[4] = {};
    for (;;) {
        CompactCells cells{};
        for (int k = 0; k < 10; ++k)
            cells.SetPiece(k, k == 9 ? kWallPiece : kNoPiece);
        cells.SetPiece(q, s);
        cells.masks = (1u << q) | (static_cast<unsigned>(side) << (16 + q));
        for (int k = 0; k < count; ++k) {
            const int piece = static_cast<int>(choices[k][pick[k]]);
            cells.SetPiece(around[k], piece);
            if (piece != kNoPiece)
                cells.masks |= (1u << around[k]) | ((1u - side) << (16 + around[k]));
        }
        std::uint32_t index = lay_[s][q].base;
        for (int e = 0; e < 4; ++e)
            index += digit_[q][e][cells.PieceAt(kAcross[q][e])];

        // As a combo step the card takes what it beats; as a card laid without the
        // beats flags, what Same and Plus take. Neither can reach past the
        // neighbours, since no two neighbours of a square touch.
        Scores unused{};
        CompactCells beaten = cells;
        CompactBoard beatenBoard(pieces_, beaten);
        MakeMove(beatenBoard, q / 3 + 1, q % 3 + 1, unused, true, rules_);
        CompactCells seeded = cells;
        SameAndPlusOnly seededBoard(CompactBoard(pieces_, seeded));
        MakeMove(seededBoard, q / 3 + 1, q % 3 + 1, unused, false, rules_);
        const unsigned seeds = Changed(cells, seeded);
        unsigned seedEdges = 0;
        for (int e = 0; e < 4; ++e)
            if (seeds & NeighbourBit(q, static_cast<Edge>(e)))
                seedEdges |= 1u << e;
        entries_[index] =
            static_cast<std::uint16_t>(Changed(cells, beaten) | (seedEdges << kSeedShift));

        int k = 0;
        while (k < count && ++pick[k] == choiceCount[k])
            pick[k++] = 0;
        if (k == count)
            break;
    }
}

} // namespace kav
