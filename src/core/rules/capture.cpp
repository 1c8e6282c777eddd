#include "rules/capture.h"

namespace kav {

void MakeMove(Board& board, int x, int y, Scores& scores, bool combo, const RuleOptions& rules) {
    BoardCaptureView view(board);
    MakeMove(view, x, y, scores, combo, rules);
}

} // namespace kav
