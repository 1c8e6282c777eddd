#pragma once
// The panels beside the table, as the table's window shows them: the move list, the review,
// the graph of the game, the ranked moves and the statistics window, each a panel (panels.h)
// with a place kept between runs; the menu entries that show them (their ticks kept too);
// the docked and the default arrangement, and at every start the arrangement of the last run.

#include <QObject>

class QDockWidget;
class QMainWindow;
class QMenu;
class QWidget;

namespace kav {

namespace ui {
class Preferences;
}
class GameGraph;
class MenuItems;
class MoveListWindow;
class Panels;
class RankedMovesPanel;
class ReviewWindow;
class StatisticsWindow;
class WindowArrangement;

class TablePanels : public QObject {
    Q_OBJECT

  public:
    struct Contents {
        MoveListWindow* moveList;
        ReviewWindow* review;
        GameGraph* graph;
        RankedMovesPanel* ranked;
    };

    // The contents become panels of `window` (its children), floating and hidden until
    // Restore.
    TablePanels(QMainWindow& window, WindowArrangement& arrangement, ui::Preferences& preferences,
                Contents contents);

    // The ticks of the move list, the graph and the ranked moves and the review's command, at
    // the end of `menu`.
    void AddShowEntries(QMenu* menu, const MenuItems& items);
    // "Все панели в окне стола" and "Панели по умолчанию", at the end of `menu`.
    void AddArrangeEntries(QMenu* menu, const MenuItems& items);

    // The statistics window as a panel with no close button (its own button hides it), the
    // window the table keeps room for; at its kept place, else beside the table. Returns the
    // panel (nullptr for none).
    QDockWidget* AttachStatistics(StatisticsWindow* statistics);
    QDockWidget* StatisticsPanel() const;
    // Whether the statistics panel has a place of its own from an earlier run.
    bool StatisticsPlaceKept() const;

    // The arrangement of the panels as it was; then what every start shows: the statistics
    // window, the move list, the graph and the ranked moves as their ticks say, the review
    // only when asked for.
    void Restore();
    // "Разбор партии": the review panel, reviewing the moves made so far.
    void ShowReview();
    // Every panel docked around the table.
    void ArrangeDocked();
    // As at the first start: the table at its own size, the statistics window beside it at
    // its own, the other panels floating over the table's screen.
    void ArrangeDefault();

    // The program ends: the panels it closes keep their ticks for the next start.
    void Ending() { ending_ = true; }

  private:
    // Shows or hides the panel of `content`; shown from hidden while floating, at the place
    // kept under `key`.
    void Show(QWidget* content, bool on, const char* key);

    QMainWindow& window_;
    WindowArrangement& arrangement_;
    ui::Preferences& preferences_;
    Contents contents_;
    Panels* panels_;
    StatisticsWindow* statistics_ = nullptr;
    bool ending_ = false;
};

} // namespace kav
