/*
 * Runs the capture rules template on the game's own board through TBoardCaptureView.
 */
#include "rules/capture.h"

namespace kav {

void MakeMove(TBoard& board, int x, int y, TScores& scores, bool combo, const RuleOptions& rules,
              CaptureRecord* record) {
    TBoardCaptureView view(board);
    MakeMove(view, x, y, scores, combo, rules, record);
}

} // namespace kav
