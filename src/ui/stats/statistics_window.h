#pragma once
// The statistics window: the counts of the last search with each kept move's margin under
// best play, the current suggestion and the best move, and, while a search runs, a live
// miniature of the position it examines. It owns no game data: it is shown each change of
// what the searches found, and while a search runs a one-second timer reads the position it
// examines and its progress from the live reader.

#ifndef Q_MOC_RUN
#include "session/analysis.h"
#include "session/hidden_analysis.h"
#endif

#include "widgets/design_scale.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kav {

class StatisticsWindow : public QWidget {
    Q_OBJECT

  public:
    // A window of `mainWindow`'s own: kept above it (not above other programs), placed beside
    // it once, at creation. The window is visible when the constructor returns, and its timer
    // runs.
    explicit StatisticsWindow(QWidget& mainWindow);

    // Shows what the searches found, in full.
    void Show(const StatsView& view);
    // The cards of the rows 1..5 (name and ranks, "" for none), named by each row's label
    // (its tool tip and the name a screen reader says).
    void NameRows(const QStringList& cards);
    // Where the timer reads a running search's position and progress (the rest of what it
    // returns is left alone); empty: nothing is read.
    void SetLiveReader(std::function<StatsView()> reader) { liveReader_ = std::move(reader); }
    // Enables "Стоп" while a search runs; when it ends, also empties its progress.
    void ShowSearchRunning(bool running);
    // Shows the analysis against hidden cards instead: per card of `side` (named in
    // `cards`, slots 1..5 of its hand) its best square by the means, with the mean and the
    // shares of hands lost, drawn and won there; the hands done of all with "Стоп" while
    // `running`; the best move. Show() brings the counts back.
    void ShowHidden(const HiddenOutcome& outcome, int side, const QStringList& cards, bool running);

  signals:
    // "Стоп" or Escape: the user asks the running search to stop.
    void StopRequested();

  public slots:
    // The timer's tick: while a search runs, the position it examines (unless "Обновлять
    // поля" is off) and its progress, read again.
    void Refresh();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend void ToggleStatistics(StatisticsWindow& statistics, QWidget& mainWindow);

    void PlaceBeside(const QWidget& mainWindow);
    void FitText(QLabel* label, const QString& text);
    void ShowSquare(int code, const QColor& colour, const QString& text);
    // The squares (unless frozen: live view during a search, the suggestion otherwise) and
    // the progress bar, from view_.
    void DrawSquaresAndProgress();
    // The controls' places and the font at the window's size: all grow by one scale, the
    // smaller of the width's and the height's, centred in the window.
    ui::DesignScale scaling_;

    StatsView view_;
    std::function<StatsView()> liveReader_;
    QCheckBox* refreshSquaresCheck_ = nullptr;
    QCheckBox* sharesCheck_ = nullptr; // the counts as shares of each row's games
    QTimer* refreshTimer_ = nullptr;
    QLabel* proposalLabel_ = nullptr;
    QLabel* bestMoveLabel_ = nullptr;
    QLabel* marginHeader_ = nullptr;
    QLabel* countHeaders_[3] = {}; // losses, draws, wins
    bool hiddenShown_ = false;     // the headers say what ShowHidden shows
    QLabel* marginLabels_[5] = {};
    QLabel* rowLabels_[5] = {};
    QProgressBar* gamesBar_ = nullptr;
    QLabel* timeLeftLabel_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QLabel* countLabels_[5][4] = {};   // [row 1..5 - 1][column 0..3]
    QWidget* squareShapes_[3][3] = {}; // [X - 1][Y - 1]
    QLabel* squareLabels_[3][3] = {};  // [X - 1][Y - 1]
};

// The main window's "Статистика" button: hides the statistics window when it is visible,
// shows it otherwise, runs its timer exactly while it is visible, and moves the main window
// horizontally: beside the statistics window with the pair centred when it is shown, centred
// alone when it is hidden. Neither the main window's top nor the statistics window's place
// changes.
void ToggleStatistics(StatisticsWindow& statistics, QWidget& mainWindow);

} // namespace kav
