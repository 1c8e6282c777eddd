/*
 * Shows the session's move history as a table: a first row for the start of the game, then one row
 * per recorded move, including moves taken back that can still be redone. Refresh rebuilds every
 * row from the session. It replays the saved game from its start to learn which rule took each
 * captured square, and marks the current position by making row MovesMade() current. Making a row
 * current asks the session to go to that move and refreshes again, so the highlight always follows
 * where the session really stands.
 */
#include "table/move_list_window.h"

#include "session/capture_preview.h"
#include "session/game_session.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {
namespace {

enum Column { kNumber, kSide, kCard, kSquare, kTaken, kColumns };

QTableWidgetItem* Item(const QString& text, const QColor& background = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (background.isValid())
        item->setBackground(background);
    return item;
}

} // namespace

MoveListWindow::MoveListWindow(GameSession& session, QWidget* owner)
    : QWidget(owner, Qt::Tool), session_(session) {
    setObjectName("fMoves");
    setWindowTitle(tr("Ходы"));
    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName("pMoves");
    table_->setHorizontalHeaderLabels(
        {tr("№"), tr("Сторона"), tr("Карта"), tr("Клетка"), tr("Взято")});
    table_->horizontalHeaderItem(kTaken)->setToolTip(
        tr("Сколько карт взял ход и по какому правилу (Same, Plus, Combo; без пометки — "
           "простым сравнением рангов)"));
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_);
    resize(420, 300);
    // A click and the arrow keys both make a row current: that is the gesture.
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { GoToRow(row); });
    Refresh();
}

void MoveListWindow::Refresh() {
    // The blocker keeps setCurrentCell below from reaching GoToRow, so only the user's choice of a
    // row moves the game and GoToRow's own Refresh does not call itself again.
    const QSignalBlocker quiet(table_);
    const std::vector<GameSession::MoveRecord> moves = session_.MoveList();
    const int made = session_.MovesMade();
    // The rule behind each capture: the game replayed from its start, each move previewed.
    SavedGame saved = session_.Save();
    Game game = StartingRecords(saved);
    std::vector<CapturePreview> previews;
    for (const GameSession::MoveRecord& move : moves) {
        // Each preview is taken on the position the move was made from, before its card is played,
        // so previews[i] belongs to moves[i].
        previews.push_back(PreviewCaptures(game, move.slot, move.square, saved.rules));
        PlayCard(game, move.slot, move.square, saved.rules);
    }
    // Row 0 is the start, so row r shows the position after move r, the number GoToMove receives;
    // with 3 moves there are 4 rows, and row 2 goes to the position after the second move.
    table_->setRowCount(static_cast<int>(moves.size()) + 1);
    table_->setItem(0, kNumber, Item(QString()));
    table_->setItem(0, kSide, Item(QString()));
    table_->setItem(0, kCard, Item(tr("Начало партии")));
    table_->setItem(0, kSquare, Item(QString()));
    table_->setItem(0, kTaken, Item(QString()));
    for (int i = 0; i < static_cast<int>(moves.size()); ++i) {
        const GameSession::MoveRecord& move = moves[static_cast<std::size_t>(i)];
        const QColor colour = move.side == kPlayer ? ui::kPlayerColour : ui::kOpponentColour;
        QStringList taken, rules;
        for (int square : move.taken) {
            // A taken square that no preview lists counts as a plain capture; if several match,
            // the last one's rule is kept.
            CaptureRule by = CaptureRule::Plain;
            for (const PreviewCapture& c : previews[static_cast<std::size_t>(i)].captures)
                if (c.square == square)
                    by = c.rule;
            taken << ui::GameWords::Taken(square, by);
            const QString rule = ui::GameWords::CaptureRuleName(by);
            // Empty rule names are left out and each name appears once, in first-seen order; two
            // squares taken by one named rule read as the count 2, a colon and that name.
            if (!rule.isEmpty() && !rules.contains(rule))
                rules << rule;
        }
        const int row = i + 1;
        table_->setItem(row, kNumber, Item(QString::number(row)));
        table_->setItem(row, kSide, Item(ui::GameWords::Side(move.side), colour));
        table_->setItem(row, kCard, Item(ui::FromUtf8(session_.Face(move.slot).name)));
        table_->setItem(row, kSquare, Item(ui::GameWords::Square(move.square)));
        QString takenText = taken.isEmpty() ? QStringLiteral("—") : QString::number(taken.size());
        if (!rules.isEmpty())
            takenText += QStringLiteral(": ") + rules.join(QStringLiteral(", "));
        QTableWidgetItem* takenItem = Item(takenText);
        takenItem->setToolTip(taken.join('\n'));
        table_->setItem(row, kTaken, takenItem);
        // Moves taken back can be redone: listed in italics on a paler ground, the text dark
        // enough to read on it.
        if (row > made)
            for (int column = 0; column < kColumns; ++column) {
                // Rows past `made` are the moves taken back: with 2 of 4 moves made, rows 3 and 4.
                QTableWidgetItem* item = table_->item(row, column);
                QFont font = item->font();
                font.setItalic(true);
                item->setFont(font);
                item->setForeground(QColor(64, 64, 64));
                if (column == kSide)
                    item->setBackground(colour.lighter(115));
                // Only cells without a tooltip get the taken-back note, so the Taken cell keeps
                // its list of squares.
                item->setToolTip(item->toolTip().isEmpty() ? tr("Взят назад; можно вернуть")
                                                           : item->toolTip());
            }
    }
    // Columns only grow: a shorter game does not squeeze them.
    table_->resizeColumnsToContents();
    // columnWidths_ starts at zero, so the first Refresh takes the content widths, and after that
    // each column keeps its widest so far.
    for (int column = 0; column < kColumns; ++column) {
        columnWidths_[column] = std::max(columnWidths_[column], table_->columnWidth(column));
        table_->setColumnWidth(column, columnWidths_[column]);
    }
    // `made` is both the count of moves played and the row of the current position; 0 selects the
    // start row.
    table_->setCurrentCell(made, 0);
    table_->selectRow(made);
}

void MoveListWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit Closed();
}

void MoveListWindow::GoToRow(int row) {
    // A negative row, meaning no current cell, moves nothing, yet the list is still rebuilt.
    if (row >= 0)
        session_.GoToMove(row);
    // Refused (a search runs) or done: the highlight shows where the game stands.
    Refresh();
}

} // namespace kav
