#pragma once
// The statistics window: the counts of the last search with each kept move's margin under
// best play, the current suggestion and the best move, and, while a search runs, a live
// miniature of the position it examines. It owns no game data; a
// one-second timer reads a StatsSource while the window is shown.

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kav {

class StatsSource;

class StatisticsWindow : public QWidget {
    Q_OBJECT

  public:
    // `source` may be null (everything then reads as zero and empty) and must outlive the
    // window. `mainWindow` is only used to place this window beside it once, at creation.
    // The window is visible when the constructor returns, and its timer runs.
    StatisticsWindow(const StatsSource* source, const QWidget& mainWindow,
                     QWidget* parent = nullptr);

    void SetSource(const StatsSource* source) { source_ = source; }
    // Enables "Стоп" at once when a search starts; when it ends, also empties its progress.
    // (The next refresh reads the same from the source.)
    void ShowSearchRunning(bool running);

    // A margin as the table shows it ("+2", "0", "−4") and in words from the side that was
    // to move ("выигрыш +2", "ничья", "проигрыш −4").
    static QString MarginText(int margin);
    static QString MarginWords(int margin);
    // A square as the suggestion sentence names it ("центральную клетку"), "" for a code that
    // is no square; and the sentence itself, card and square ("Лунная сова в центральную
    // клетку"), "" without a card or a square.
    static QString SquareWords(int square);
    static QString MoveWords(const QString& card, int square);

  signals:
    // "Стоп" or Escape: the user asks the running search to stop.
    void StopRequested();

  public slots:
    // One refresh: the counts table and the suggestion always, the squares only while
    // "Обновлять поля" is ticked (live view during a search, the suggestion otherwise).
    void Refresh();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend void ToggleStatistics(StatisticsWindow& statistics, QWidget& mainWindow);

    void PlaceBeside(const QWidget& mainWindow);
    void FitText(QLabel* label, const QString& text);
    void ShowSquare(int code, const QColor& colour, const QString& text);

    const StatsSource* source_;
    QCheckBox* refreshSquaresCheck_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QLabel* proposalLabel_ = nullptr;
    QLabel* bestMoveLabel_ = nullptr;
    QLabel* marginLabels_[5] = {};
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
