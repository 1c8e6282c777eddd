#pragma once
// The game as a graph: after each move, the best-play margin for the player (the player's
// final score less the opponent's when both play perfectly from there), from the review of
// the game's moves. Mistakes (two points or more lost) are marked with their size, the
// position the game stands at is highlighted, and a click on a point, or Left and Right while
// the graph has focus, goes to that position as the move list does. Moves taken back stay
// drawn, paler, until a new card replaces them. The review runs on a worker of its own and
// is worked out again from the first move that changed.

#include <QWidget>

// moc cannot read the standard library's concepts that the core headers pull in.
#ifndef Q_MOC_RUN
#include "session/game_session.h"
#include "session/review_run.h"
#endif

#include <optional>
#include <vector>

namespace kav {

class GameGraph : public QWidget {
    Q_OBJECT

  public:
    // Draws `session`, which must outlive it.
    explicit GameGraph(GameSession& session, QWidget* parent = nullptr);

    // Reads the session again: call whenever its cards, rules or history change.
    void Refresh();

    // Point i: the position after i moves (0: the start), the player's best-play margin
    // there; none until the review has it (or where no line finishes).
    std::vector<std::optional<int>> Points() const;
    // The loss of the move that led to point i (1..), when it was a mistake; else none.
    std::optional<int> MistakeAt(int point) const;
    // Where point i is drawn, in the widget's coordinates.
    QPoint PointPosition(int point) const;
    bool Reviewing() const { return run_.Running(); }

    QSize sizeHint() const override { return {420, 180}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

  signals:
    // The review has every move's margin.
    void Reviewed();

  protected:
    // Nothing is searched while the panel is hidden; shown, it catches up.
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void StartReview(std::size_t from);
    QRect PlotArea() const;
    int Range() const;

    GameSession& session_;
    ReviewRun run_;
    SavedGame game_;                     // the game reviewed: its start and all its moves
    std::vector<ReviewedMove> reviewed_; // in move order, for moves 1.. of game_
    std::size_t reviewFrom_ = 0;         // the first move the running review works out
};

} // namespace kav
