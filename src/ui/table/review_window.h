#pragma once
// The review of the game: every move played so far held against best play from the position
// before it, worked out on a worker while the table stays free. Mistakes (two points or more
// lost) and moves that changed the result are marked, each mistake with the better move and
// the line behind it. Clicking a row (or Enter on it) goes to the position before that move.
// The review belongs to one game: once the table holds another (other cards, elements or
// rules, or moves that part from those reviewed), it is dropped at once.

#include <QWidget>

#include "session/game_session.h"
#include "session/review_run.h"

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kav {

class ReviewWindow : public QWidget {
    Q_OBJECT

  public:
    // A tool window of `owner`, reviewing `session`, which must outlive it.
    ReviewWindow(GameSession& session, QWidget* owner);

    // Shows the window and reviews the moves made so far, dropping a review under way.
    void StartReview();
    bool Reviewing() const { return run_.Running(); }

    // Reads the session again: call whenever its cards, rules or history change.
    void Refresh();

  signals:
    // A row was chosen and the table went to the position before its move; `slot` and
    // `square` are the better move there (0, 0 when the move was no mistake).
    void PositionShown(int slot, int square);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowReview(const GameReview& review);
    void GoToRow(int row);
    void FitRows();
    // The session's game is the one reviewed: the same start and the moves reviewed first.
    bool SameGame() const;

    GameSession& session_;
    ReviewRun run_;
    QTableWidget* table_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* again_ = nullptr;
    // The game reviewed (its moves those reviewed) and what the review found.
    std::optional<SavedGame> reviewed_;
    GameReview review_;
};

} // namespace kav
