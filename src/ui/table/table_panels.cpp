/*
 * Turns the table's contents into dock panels of the main window and drives them. Menu ticks call
 * Show, which puts a floating panel at its kept place when it appears, and closing a panel unticks
 * it unless Ending was called. Restore brings back the saved dock state, then the kept places of
 * the floating statistics and move list, then what each start shows. The two arrange commands
 * rebuild the layout through Panels and WindowArrangement.
 */
#include "table/table_panels.h"

#include "stats/statistics_window.h"
#include "table/game_graph.h"
#include "table/menu_items.h"
#include "table/move_list_window.h"
#include "table/panels.h"
#include "table/ranked_moves.h"
#include "table/review_window.h"
#include "table/window_arrangement.h"
#include "widgets/preferences.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

#include <utility>

namespace kav {

namespace {

// Names the panels' places and sizes are kept under.
constexpr const char* kMoveListKey = "moveList";
constexpr const char* kReviewKey = "review";
constexpr const char* kStatisticsKey = "statistics";
constexpr const char* kGraphKey = "graph";
constexpr const char* kRankedMovesKey = "rankedMoves";
// Which panels are docked in the table's window, and where.
constexpr const char* kPanelsKey = "panels";

} // namespace

// The statistics window is not among these; it becomes a panel only in AttachStatistics.
TablePanels::TablePanels(QMainWindow& window, WindowArrangement& arrangement,
                         ui::Preferences& preferences, Contents contents)
    : QObject(&window), window_(window), arrangement_(arrangement), preferences_(preferences),
      contents_(contents), panels_(new Panels(window)) {
    // A new panel is one more line here, see panels.h.
    panels_->Add(contents_.moveList, "dockMoves", tr("Ходы"), Qt::RightDockWidgetArea);
    panels_->Add(contents_.review, "dockReview", tr("Разбор партии"), Qt::BottomDockWidgetArea);
    panels_->Add(contents_.graph, "dockGraph", tr("График партии"), Qt::BottomDockWidgetArea);
    panels_->Add(contents_.ranked, "dockRankedMoves", tr("Все ходы"), Qt::RightDockWidgetArea);
}

void TablePanels::Show(QWidget* content, bool on, const char* key) {
    QDockWidget* dock = panels_->DockOf(content);
    // Read before SetShown, which makes the dock visible; a panel that is already shown is not
    // moved back to its kept place.
    const bool wasHidden = !dock->isVisible();
    panels_->SetShown(content, on);
    if (on && wasHidden && dock->isFloating())
        arrangement_.Place(dock, key);
}

void TablePanels::AddShowEntries(QMenu* menu, const MenuItems& items) {
    // A panel closed by the user, not as the program ends, is not shown at the next start.
    const auto untickWhenClosed = [this](QWidget* content, QAction* tick) {
        // Closed comes for every panel, so each tick checks that its own content was the one
        // closed.
        connect(panels_, &Panels::Closed, tick, [this, content, tick](QWidget* closed) {
            if (closed == content && !ending_)
                tick->setChecked(false);
        });
    };
    // The tick starts from the kept preference and is handed its setter; toggling it shows or
    // hides the panel.
    QAction* moveList = items.Tick(menu, "actionMoveList", tr("Ходы"), preferences_.MoveList(),
                                   &ui::Preferences::SetMoveList, {},
                                   [this](bool on) { Show(contents_.moveList, on, kMoveListKey); });
    untickWhenClosed(contents_.moveList, moveList);
    // Closed as a window of its own, too.
    connect(contents_.moveList, &MoveListWindow::Closed, moveList, [this, moveList] {
        if (!ending_)
            moveList->setChecked(false);
    });
    items.Command(menu, "actionReview", tr("Разбор партии"), [this] { ShowReview(); });
    // One row for each panel shown by a plain tick; the move list is set up above because it has a
    // second Closed signal.
    const struct {
        QWidget* content;
        const char* name;
        QString text;
        bool kept;
        void (ui::Preferences::*keep)(bool);
        const char* key;
    } panels[] = {
        {contents_.graph, "actionGraph", tr("График партии"), preferences_.GraphShown(),
         &ui::Preferences::SetGraphShown, kGraphKey},
        {contents_.ranked, "actionRankedMoves", tr("Все ходы"), preferences_.RankedMovesShown(),
         &ui::Preferences::SetRankedMovesShown, kRankedMovesKey},
    };
    for (const auto& panel : panels) {
        QWidget* content = panel.content;
        untickWhenClosed(content, items.Tick(menu, panel.name, panel.text, panel.kept, panel.keep,
                                             {}, [this, content, key = panel.key](bool on) {
                                                 Show(content, on, key);
                                             }));
    }
}

void TablePanels::AddArrangeEntries(QMenu* menu, const MenuItems& items) {
    items.Command(menu, "actionPanelsDocked", tr("Все панели в окне стола"),
                  [this] { ArrangeDocked(); });
    items.Command(menu, "actionPanelsDefault", tr("Панели по умолчанию"),
                  [this] { ArrangeDefault(); });
}

QDockWidget* TablePanels::AttachStatistics(StatisticsWindow* statistics) {
    statistics_ = statistics;
    // statistics_ is set first even when null, so a null attach also makes StatisticsPanel return
    // nullptr.
    if (!statistics)
        return nullptr;
    // A dock made by an earlier attach is reused rather than added twice.
    QDockWidget* panel = panels_->DockOf(statistics);
    if (!panel)
        panel = panels_->Add(statistics, "dockStatistics", tr("Статистика"),
                             Qt::RightDockWidgetArea, false);
    arrangement_.SetCompanion(panel);
    // Where it was last, once it has been anywhere; beside the table until then.
    arrangement_.Places().Restore(panel, kStatisticsKey);
    return panel;
}

QDockWidget* TablePanels::StatisticsPanel() const {
    return statistics_ ? panels_->DockOf(statistics_) : nullptr;
}

bool TablePanels::StatisticsPlaceKept() const {
    // True only while the statistics panel is still the companion and a place was saved under its
    // key.
    return arrangement_.Companion() == StatisticsPanel() &&
           arrangement_.Places().Has(kStatisticsKey);
}

void TablePanels::Restore() {
    // The window's saved dock state comes first; after it, only the panels it leaves floating get
    // their own kept place.
    arrangement_.Places().RestoreState(&window_, kPanelsKey);
    const std::pair<QWidget*, const char*> kept[] = {{statistics_, kStatisticsKey},
                                                     {contents_.moveList, kMoveListKey}};
    for (auto [content, key] : kept) {
        // statistics_ is null before AttachStatistics, and such an entry is skipped.
        QDockWidget* panel = content ? panels_->DockOf(content) : nullptr;
        if (panel && panel->isFloating() && arrangement_.Places().Has(key))
            arrangement_.Places().Restore(panel, key);
    }
    // Shown at every start, whatever the saved state said.
    if (QDockWidget* statistics = StatisticsPanel())
        statistics->show();
    panels_->SetShown(contents_.moveList, preferences_.MoveList());
    panels_->SetShown(contents_.review, false);
    panels_->SetShown(contents_.graph, preferences_.GraphShown());
    panels_->SetShown(contents_.ranked, preferences_.RankedMovesShown());
}

void TablePanels::ShowReview() {
    Show(contents_.review, true, kReviewKey);
    contents_.review->StartReview();
}

void TablePanels::ArrangeDocked() {
    panels_->ArrangeDocked();
    if (QDockWidget* statistics = StatisticsPanel())
        statistics->show();
}

void TablePanels::ArrangeDefault() {
    // Every panel floats first; then the table and its companion are placed and following stops,
    // before the other visible panels are brought back on screen.
    panels_->ArrangeFloating();
    arrangement_.CentreWithCompanion();
    arrangement_.PlaceCompanionBeside();
    arrangement_.StopFollowing();
    // The statistics panel is left where the companion placing put it.
    for (QDockWidget* panel : panels_->Docks())
        if (panel != StatisticsPanel() && panel->isVisible())
            ui::KeepOnScreen(panel);
}

} // namespace kav
