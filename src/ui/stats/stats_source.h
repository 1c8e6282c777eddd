#pragma once
// What the statistics window shows, read once a second from whoever runs the searches.

#include "model/records.h"
#include "search/perfect.h"
#include "search/tally.h"

#include <optional>
#include <string>
#include <vector>

namespace kav {

struct StatsView {
    CardStats cardStats{}; // rows of the side searched last
    Board searchBoard{};   // the position the running search examines (live view)
    bool searchRunning = false;
    // While a search runs: finished games counted so far, games it counts in all (0 until
    // known) and its time so far.
    std::uint64_t gamesCounted = 0;
    std::uint64_t gamesTotal = 0;
    double secondsRunning = 0;
    // The suggestion, worded by the window in its language: its square code as two digits
    // ("" when none stands) and the suggested card's name.
    std::string proposalCell;
    std::string proposalCard;

    // Best play of the last search, from the side that was to move (searchSide): every first
    // move's margin and the best move, none until the best-play search is done.
    int searchSide = kPlayer;
    std::vector<PerfectMove> margins;
    std::optional<PerfectMove> bestMove;
    std::string bestMoveCard; // the best move's card, named as the hand stood at the search
};

class StatsSource {
  public:
    virtual ~StatsSource() = default;
    // Called on the user-interface thread; must not block on a running search.
    virtual StatsView CurrentStats() const = 0;
};

} // namespace kav
