/*
 * Plays the whole line on copies of the present records once, at Start, so stepping forward or
 * back only picks a stored state. Every read first checks the session's position revision and move
 * count, and any change falls back to the session's own records. PlayMoves lays moves through the
 * session itself.
 */
#include "session/line_preview.h"

#include "rules/play.h"
#include "session/game_session.h"

#include <algorithm>
#include <string>

namespace kav {

int SquareOfSlot(const Game& game, int slot) {
    if (!IsHandSlot(slot) || !game.Slot(slot).laid)
        return 0;
    // A laid card's cell records its slot as text in cardTag, so the nine cells are scanned for
    // that tag.
    const std::string tag = std::to_string(slot);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            const Cell& cell = game.board.cells[x][y];
            if (cell.card.laid && cell.cardTag == tag)
                return SquareCode(x, y);
        }
    return 0;
}

bool LinePreview::Start(const std::vector<MoveChoice>& line, int step) {
    End();
    if (line.empty() || session_.SearchRunning())
        return false;
    // states[0] is the present position; each move plays on a copy of the last state, and one
    // refused move leaves nothing shown.
    std::vector<Game> states{session_.Records()};
    for (const MoveChoice& move : line) {
        Game next = states.back();
        if (!kav::PlayCard(next, move.slot, move.square, session_.Rules()).played())
            return false;
        states.push_back(next);
    }
    states_ = std::move(states);
    line_ = line;
    revision_ = session_.PositionRevision();
    movesMade_ = session_.MovesMade();
    // For example, a 3-move line started at step 5 shows all 3 moves.
    step_ = std::clamp(step, 0, static_cast<int>(line_.size()));
    return true;
}

bool LinePreview::Active() const {
    return !line_.empty() && revision_ == session_.PositionRevision() &&
           movesMade_ == session_.MovesMade();
}

bool LinePreview::SetStep(int step) {
    if (!Active() || step < 0 || step > static_cast<int>(line_.size()))
        return false;
    step_ = step;
    return true;
}

const Game& LinePreview::Shown() const {
    return Active() ? states_[static_cast<std::size_t>(step_)] : session_.Records();
}

std::vector<MoveChoice> LinePreview::MovesShown() const {
    if (!Active())
        return {};
    // step_ is always 0 to the line's length here, since Start clamps it and SetStep checks it.
    return {line_.begin(), line_.begin() + step_};
}

int PlayMoves(GameSession& session, const std::vector<MoveChoice>& moves) {
    int laid = 0;
    for (const MoveChoice& move : moves) {
        if (!session.PlayCard(move.slot, move.square).played())
            break;
        ++laid;
    }
    return laid;
}

} // namespace kav
