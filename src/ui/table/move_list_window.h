#pragma once
// The moves of the game as a list: number, side, card, square and the cards it took, with the
// rule that took them (Same, Plus, Combo). The row
// of the current position is highlighted; clicking a row, or Up and Down, goes to the position
// after that move (the first row is the start of the game). Moves taken back stay listed, in
// italics, until a new card replaces them.

#include <QWidget>

class QTableWidget;

namespace kav {

class GameSession;

class MoveListWindow : public QWidget {
    Q_OBJECT

  public:
    // A tool window of `owner`, showing `session`, which must outlive it.
    MoveListWindow(GameSession& session, QWidget* owner);

    // Reads the session again: call whenever its cards or history change.
    void Refresh();

  signals:
    // The user closed the window.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void GoToRow(int row);

    GameSession& session_;
    QTableWidget* table_ = nullptr;
    int columnWidths_[5] = {}; // the widest each column has been
};

} // namespace kav
