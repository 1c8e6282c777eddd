/*
 * Runs the capture rules on the game's own records through a BoardCaptureView around the board.
 */
#include "rules/capture.h"

namespace kav {

void MakeMove(Board& board, int x, int y, Scores& scores, bool combo, const RuleOptions& rules,
              CaptureRecord* record) {
    BoardCaptureView view(board);
    MakeMove(view, x, y, scores, combo, rules, record);
}

} // namespace kav
