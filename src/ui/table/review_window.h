#pragma once
// The review of the game: every move played so far held against best play from the position
// before it, worked out on a worker while the table stays free. Mistakes (two points or more
// lost) and moves that changed the result are marked.

#include <QWidget>

#include "session/review_run.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kav {

class GameSession;

class ReviewWindow : public QWidget {
    Q_OBJECT

  public:
    // A tool window of `owner`, reviewing `session`, which must outlive it.
    ReviewWindow(GameSession& session, QWidget* owner);

    // Shows the window and reviews the moves made so far, dropping a review under way.
    void StartReview();
    bool Reviewing() const { return run_.Running(); }

    // A margin with its sign ("+2", "0", "−4").
    static QString SignedMargin(int margin);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowReview(const GameReview& review);

    GameSession& session_;
    ReviewRun run_;
    QTableWidget* table_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* stop_ = nullptr;
};

} // namespace kav
