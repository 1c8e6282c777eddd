#pragma once
// The computer's move and the suggestion when cards lie face down (or when the computer
// plays fair and does not look at the player's hand): the analysis against every hand the
// hidden cards could be, run on a worker of the session layer, its means shown on the table
// and in the statistics window as it goes, and at the end the computer's card laid.

#ifndef Q_MOC_RUN
#include "session/game_session.h"
#include "session/hidden_run.h"
#endif
#include "widgets/dialog_seam.h"

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <optional>

class QWidget;

namespace kav {

class StatisticsWindow;
class TableView;

class HiddenMoves : public QObject {
    Q_OBJECT

  public:
    struct Settings {
        std::filesystem::path catalogue;   // the hands a hidden card may be, without a pool
        std::optional<std::uint32_t> seed; // of the practice levels' draw; empty: random
        int threads = 0;
        ui::DialogRunner runDialog;
    };

    // `window` owns the boxes; the reports come back through its event queue.
    HiddenMoves(QWidget* window, GameSession& session, TableView& view, Settings settings);

    // The statistics window the means are shown in (none: only the table shows them).
    void SetStatistics(StatisticsWindow* statistics) { statistics_ = statistics; }
    // The computer does not look at the player's unplayed cards either.
    void SetFair(bool on) { fair_ = on; }

    // The analysis for `side` when its opponent holds hidden cards (or the computer plays
    // fair); the computer then chooses at `level`. Returns whether the request is taken:
    // false when nothing is hidden, the ordinary search's case. A pool too small for the
    // hidden places is said in a box (taken, nothing searched).
    bool Start(int side, MoveLevel level);
    bool Running() const { return run_.Running(); }
    // Asks the analysis under way to stop; it still reports what it finished.
    void Cancel() { run_.Cancel(); }

  signals:
    // An analysis started: the table is locked.
    void Started();
    // It ended (finished or stopped): the table is free again; the computer's card, when it
    // has one, is laid right after.
    void Ended();
    // The computer's card is laid, or the suggestion shown, for the position asked about.
    void Done();

  private:
    QWidget* window_;
    GameSession& session_;
    TableView& view_;
    Settings settings_;
    StatisticsWindow* statistics_ = nullptr;
    bool fair_ = false;
    HiddenRun run_;
};

} // namespace kav
