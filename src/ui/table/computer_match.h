#pragma once
// "Компьютер против компьютера": the computer plays both sides of the table's game at the
// levels chosen, with a pause between the moves, until the field is full or the user stops
// it (the menu command, Escape, or any change of the game by hand). The game then is an
// ordinary game: it can be reviewed, saved, taken back.

#include <QObject>

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "session/auto_play.h"
#endif

class QTimer;
class QWidget;

namespace kav {

class ComputerMatch : public QObject {
    Q_OBJECT

  public:
    // Plays on `session` (which must outlive it); `window` owns the dialog. `threads` for
    // each search, 0: all hardware threads.
    ComputerMatch(GameSession& session, QWidget* window, int threads = 0);

    // Asks for the two levels and the pause (the dialog "fComputerMatch"), then starts.
    void Ask();
    // Plays from the position on the table, the pause in milliseconds between the moves.
    void Start(MoveLevel opponent, MoveLevel player, int pauseMs);
    void Stop();
    bool Running() const { return running_; }

    // The levels' names as the dialog lists them.
    static QString LevelText(MoveLevel level);

  signals:
    void RunningChanged(bool running);

  private:
    void Next();
    void Finish();

    GameSession& session_;
    QWidget* window_;
    int threads_;
    AutoPlay play_;
    QTimer* pause_ = nullptr;
    bool running_ = false;
};

} // namespace kav
