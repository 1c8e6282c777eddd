/*
 * Builds the game-review tool window: a table with one row per move played, a progress bar, a
 * status line, and Stop and "Разобрать снова" buttons. StartReview saves a snapshot of the session
 * into reviewed_, turns it into a ReviewInput and hands it to run_; run_'s progress moves the bar,
 * and its finished GameReview is drawn by ShowReview. Refresh checks the session against the
 * snapshot with SameGame and drops the whole review once they part. Choosing a row asks the
 * session to go to that move and then emits PositionShown with the better move there.
 */
#include "table/review_window.h"

#include "session/analysis.h"
#include "session/game_session.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"
#include "widgets/window_places.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kav {
namespace {

// The order here matches the header labels set in the constructor and the cells ShowReview fills;
// kColumns is their count and sizes the table.
enum Column { kNumber, kSide, kCard, kSquare, kMargin, kBest, kLoss, kNote, kColumns };

// Cells are enabled and selectable but not editable, so clicks and row selection work while the
// text stays read-only.
QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// run_ runs its tasks through this invokeMethod call, which queues each one on this window's
// thread, so the progress and result callbacks change widgets only from there.
ReviewWindow::ReviewWindow(GameSession& session, QWidget* owner)
    : QWidget(owner, Qt::Tool), session_(session), run_([this](std::function<void()> task) {
          // Queued on this window: tasks left when it is gone are dropped with it.
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {
    setObjectName("fReview");
    setWindowTitle(tr("Разбор партии"));
    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName("pReview");
    table_->setHorizontalHeaderLabels({tr("№"), tr("Сторона"), tr("Карта"), tr("Клетка"), tr("Ход"),
                                       tr("Лучший"), tr("Потеря"), tr("Замечание")});
    // These tool tips explain the three number columns; the loss column is the best value minus
    // the move's own margin.
    table_->horizontalHeaderItem(kMargin)->setToolTip(
        tr("Итог партии при лучшей игре обеих сторон после сыгранного хода, очки стороны, "
           "сделавшей ход, минус очки другой стороны"));
    table_->horizontalHeaderItem(kBest)->setToolTip(
        tr("Лучший итог, который был у этой стороны в той же позиции"));
    table_->horizontalHeaderItem(kLoss)->setToolTip(tr("Сколько очков ход отдал: лучший − ход"));
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("pbReview");
    status_ = new QLabel(this);
    status_->setObjectName("lReviewStatus");
    stop_ = new QPushButton(tr("Стоп"), this);
    stop_->setObjectName("bReviewStop");
    stop_->setEnabled(false);
    // Stop only asks run_ to cancel; the button is disabled again by ShowReview or Refresh.
    connect(stop_, &QPushButton::clicked, this, [this] { run_.Cancel(); });
    again_ = new QPushButton(tr("Разобрать снова"), this);
    again_->setObjectName("bReviewAgain");
    connect(again_, &QPushButton::clicked, this, [this] { StartReview(); });
    // A click, or Enter on the current row, goes to the position before that move.
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { GoToRow(row); });
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int) { GoToRow(row); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progress_, 1);
    bottom->addWidget(stop_);
    bottom->addWidget(again_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addLayout(bottom);
    resize(640, 320);
}

void ReviewWindow::StartReview() {
    // This is read before show(): only when a hidden window is shown is it moved onto the screen,
    // so a window the user has already placed stays put on later reviews.
    const bool first = !isVisible();
    show();
    // As a window of its own (or a floating panel) it comes to the front, wholly on the
    // screen; docked, the table's window holds it.
    if (QWidget* own = ui::OwnWindow(this)) {
        own->show();
        own->raise();
        if (first)
            ui::MoveOnScreen(own, own->pos());
    }
    // SameGame later compares the session to this snapshot; review_ is cleared so that GoToRow
    // refuses every row until the new result arrives.
    reviewed_ = session_.Save();
    review_ = {};
    ReviewInput input = ReviewInputOf(*reviewed_);
    if (known_)
        TakeKnownBestPlay(*known_, input);
    const int total = static_cast<int>(input.moves.size());
    table_->setRowCount(0);
    // A 0..0 range would turn QProgressBar into a busy indicator, so the range is at least 1, and
    // with no moves the bar is filled to read as done.
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(0);
    if (total == 0) {
        status_->setText(tr("Ходов ещё не было."));
        progress_->setValue(1);
        return;
    }
    status_->setText(tr("Разбор: лучшая игра перед каждым ходом…"));
    stop_->setEnabled(true);
    run_.Start(
        std::move(input), [this](int done, int) { progress_->setValue(done); },
        [this](const GameReview& review) { ShowReview(review); });
}

// The start must match in hands, square elements, rules and the same-wall setting, and the
// session's moves must begin with those reviewed. For example, with five moves reviewed, a session
// holding seven moves whose first five are the same still counts; a session holding four does not.
bool ReviewWindow::SameGame() const {
    if (!reviewed_)
        return false;
    const SavedGame now = session_.Save();
    const std::vector<MoveChoice>& moves = session_.Moves(); // made or taken back
    return now.hands == reviewed_->hands && now.squareElements == reviewed_->squareElements &&
           now.rules == reviewed_->rules && now.sameWall == reviewed_->sameWall &&
           moves.size() >= reviewed_->moves.size() &&
           std::equal(reviewed_->moves.begin(), reviewed_->moves.end(), moves.begin());
}

void ReviewWindow::Refresh() {
    // Without a review, or while the game still matches, nothing happens, so this can be called on
    // every change to the session.
    if (!reviewed_ || SameGame())
        return;
    // Clearing reviewed_ also makes ShowReview ignore a result that arrives after this.
    run_.Cancel(); // what it still reports is dropped: nothing is reviewed now
    reviewed_.reset();
    review_ = {};
    table_->setRowCount(0);
    stop_->setEnabled(false);
    progress_->setValue(0);
    status_->setText(tr("На столе другая партия: разбор снят. «Разобрать снова» разберёт её."));
}

void ReviewWindow::GoToRow(int row) {
    if (!reviewed_ || row < 0 || row >= static_cast<int>(review_.moves.size()))
        return;
    // The row index is passed as the move index, so row 0 asks for the position before the first
    // move.
    if (!session_.GoToMove(row)) // refused while a search runs
        return;
    const ReviewedMove& move = review_.moves[static_cast<std::size_t>(row)];
    emit PositionShown(move.better ? move.better->slot : 0, move.better ? move.better->square : 0);
}

// Every row is rebuilt from the result and mistakes are counted for the status line; then columns,
// rows and the window are sized to fit.
void ReviewWindow::ShowReview(const GameReview& review) {
    if (!reviewed_)
        return; // the game was replaced while it ran
    review_ = review;
    stop_->setEnabled(false);
    table_->setRowCount(static_cast<int>(review.moves.size()));
    int mistakes = 0;
    for (int row = 0; row < static_cast<int>(review.moves.size()); ++row) {
        const ReviewedMove& move = review.moves[static_cast<std::size_t>(row)];
        // A missing margin or best value shows as a dash; a present one is worded by
        // GameWords::Margin.
        auto number = [](const std::optional<int>& value) {
            return value ? ui::GameWords::Margin(*value) : QStringLiteral("—");
        };
        table_->setItem(row, kNumber, Item(QString::number(move.move)));
        auto* side = Item(ui::GameWords::Side(move.side));
        side->setBackground(move.side == kPlayer ? ui::kPlayerColour : ui::kOpponentColour);
        table_->setItem(row, kSide, side);
        table_->setItem(row, kCard, Item(ui::FromUtf8(session_.Face(move.slot).name)));
        table_->setItem(row, kSquare, Item(ui::GameWords::Square(move.square)));
        table_->setItem(row, kMargin, Item(number(move.margin)));
        table_->setItem(row, kBest, Item(number(move.best)));
        table_->setItem(row, kLoss, Item(move.loss ? QString::number(*move.loss) : "—"));
        QStringList notes;
        if (move.Mistake()) {
            notes << tr("ошибка");
            ++mistakes;
        }
        // The note shows the result with best play before the move, then the result after the
        // move.
        if (move.ResultChanged())
            notes << tr("%1 → %2").arg(ui::GameWords::Outcome(*move.best),
                                       ui::GameWords::Outcome(*move.margin));
        QString lineText;
        if (move.better) {
            //: The better move of a mistake: %1 the card and its square, %2 the result.
            notes << tr("лучше: %1, %2")
                         .arg(ui::GameWords::Move(session_, *move.better),
                              ui::GameWords::MarginWords(*move.best));
            // The better move's continuation goes into the note's tool tip, not into the cell, so
            // the column stays short.
            if (move.betterLine && !move.betterLine->empty())
                lineText = tr("затем: %1").arg(ui::GameWords::Line(session_, *move.betterLine));
        }
        QTableWidgetItem* note = Item(notes.join(QStringLiteral(", ")));
        note->setToolTip(lineText);
        table_->setItem(row, kNote, note);
        // Mistake rows are bolded across all kColumns cells, which setItem has just filled.
        if (move.Mistake())
            for (int column = 0; column < kColumns; ++column) {
                QFont font = table_->item(row, column)->font();
                font.setBold(true);
                table_->item(row, column)->setFont(font);
            }
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    FitRows();
    // After a cancelled review the count can be below the range set at the start, so the bar stays
    // partly filled.
    progress_->setValue(static_cast<int>(review.moves.size()));
    if (review.cancelled)
        status_->setText(tr("Разбор остановлен: разобрано ходов %1.").arg(review.moves.size()));
    else
        status_->setText(tr("Ходов: %1, ошибок: %2.").arg(review.moves.size()).arg(mistakes));
}

// Tall and wide enough for every row (nine at most) and column, within the screen it is on.
void ReviewWindow::FitRows() {
    // The table's content size is the frames plus the column widths, and the header plus the row
    // heights.
    int width = 2 * table_->frameWidth();
    for (int column = 0; column < kColumns; ++column)
        width += table_->columnWidth(column);
    int height = table_->horizontalHeader()->height() + 2 * table_->frameWidth();
    for (int row = 0; row < table_->rowCount(); ++row)
        height += table_->rowHeight(row);
    // Docked in the table's window, the panel takes the room the window gives it.
    QWidget* own = ui::OwnWindow(this);
    if (!own)
        return;
    // extra is the room the window spends outside the table (status line, buttons, margins). The
    // max keeps the window from shrinking. For example, columns summing to 600 with a 1-pixel
    // frame give 602; with a 640-wide window around a 632-wide table, extra is 8, and the width
    // stays max(640, 614) = 640.
    const QSize extra = own->size() - table_->size();
    QSize wanted(std::max(own->width(), width + extra.width() + 4),
                 std::max(own->height(), height + extra.height() + 4));
    if (const QScreen* screen = own->screen()) {
        const QRect area = screen->availableGeometry();
        // The wanted size is capped at nine tenths of the screen's available area, and the window
        // is then moved back wholly onto the screen.
        wanted = wanted.boundedTo(area.size() * 9 / 10);
        own->resize(wanted);
        ui::MoveOnScreen(own, own->pos());
    } else {
        own->resize(wanted);
    }
}

void ReviewWindow::keyPressEvent(QKeyEvent* event) {
    // Escape cancels a running review; when nothing runs it falls through to the base class.
    if (event->key() == Qt::Key_Escape && run_.Running()) {
        run_.Cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
    // Closing cancels the run, so no review goes on for a window that is no longer shown.
    run_.Cancel();
    QWidget::closeEvent(event);
}

} // namespace kav
