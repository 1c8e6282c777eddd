#pragma once
// The game's result, said in a box once the gesture (or the computer's move) that ended the
// game has run its course: queued, not a modal loop inside it. Until the box is closed the
// game is still ending: the table stays locked, and a computer's move that ended it is
// reported done only after.

#ifndef Q_MOC_RUN
#include "rules/play.h"
#endif
#include "widgets/dialog_seam.h"

#include <QObject>

class QWidget;

namespace kav {

class GameOverNotice : public QObject {
    Q_OBJECT

  public:
    // `window` owns the box.
    GameOverNotice(QWidget* window, ui::DialogRunner runDialog);

    // Says `result` once the events under way are handled.
    void Queue(GameResult result);
    // A result is queued or its box is open.
    bool Pending() const { return pending_; }
    // A computer's move or suggestion ended: SearchDone at once, or once the result is said.
    void SearchEnded();

  signals:
    // The box was closed: the table may be unlocked.
    void Said();
    void SearchDone();

  private:
    void Say(GameResult result);

    QWidget* window_;
    ui::DialogRunner runDialog_;
    bool pending_ = false;
    bool searchEnded_ = false;
};

} // namespace kav
