/*
 * Lists every move of the side to move in the session's position, ranked by RankMoves from a
 * best-play outcome and, once the table's analysis has them, the counts of all continuations. Rank
 * starts a fresh search through run_ whenever the position or side changes, reusing best play the
 * analysis already holds. The search reports the outcome and then each move's line, and each
 * report calls Fill to rebuild the rows while keeping the chosen move chosen. Choosing a row
 * previews its line through the shared LinePreview; buttons and keys step, end or play that line,
 * each emitting PreviewChanged.
 */
#include "table/ranked_moves.h"

#include "search/advice.h"
#include "table/table_view.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace kav {
namespace {

// Column indices in table order; kColumns is their count.
enum Column { kCard, kSquare, kTakes, kMargin, kLosses, kDraws, kWins, kLine, kColumns };

QTableWidgetItem* Item(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

RankedMovesPanel::RankedMovesPanel(GameSession& session, const kav::Analysis& analysis,
                                   LinePreview& preview, QWidget* parent)
    : QWidget(parent), session_(session), analysis_(analysis), preview_(preview),
      run_([this](std::function<void()> task) {
          // Each task handed over is queued to this object's thread and runs later from its event
          // loop, never inside the call that hands it over.
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {
    setObjectName("fRankedMoves");
    setWindowTitle(tr("Все ходы"));
    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName("pRankedMoves");
    table_->setHorizontalHeaderLabels({tr("Карта"), tr("Клетка"), tr("Берёт"), tr("Итог"),
                                       tr("Поражений"), tr("Ничьих"), tr("Побед"), tr("Линия")});
    table_->horizontalHeaderItem(kMargin)->setToolTip(
        tr("Итог партии при лучшей игре обеих сторон после хода: очки стороны, которая ходит, "
           "минус очки другой стороны"));
    table_->horizontalHeaderItem(kLosses)->setToolTip(
        tr("Подсчёт всех продолжений (с точки зрения игрока), когда подсчёт оставил этот ход "
           "для карты"));
    table_->horizontalHeaderItem(kLine)->setToolTip(tr("Ходы после этого при лучшей игре"));
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->installEventFilter(this);
    table_->setProperty(TableView::kOwnArrowKeys, true);
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                // Only a change of row previews; moving between cells of one row does nothing.
                if (row != previous)
                    ChooseRow(row);
            });
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
        // A click on the row already current fires no currentCellChanged, so with no preview
        // running the click starts that row's line here.
        if (!preview_.Active())
            ChooseRow(row);
    });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { PlayRow(row); });

    state_ = new QLabel(this);
    state_->setObjectName("lPreviewState");
    state_->setWordWrap(true);
    back_ = new QPushButton(tr("◀ Назад"), this);
    back_->setObjectName("bPreviewBack");
    forward_ = new QPushButton(tr("Вперёд ▶"), this);
    forward_->setObjectName("bPreviewForward");
    playToHere_ = new QPushButton(tr("Сыграть до сюда"), this);
    playToHere_->setObjectName("bPlayToHere");
    playToHere_->setToolTip(tr("Показанные ходы становятся ходами партии (их можно взять назад)"));
    toGame_ = new QPushButton(tr("К партии"), this);
    toGame_->setObjectName("bPreviewEnd");
    toGame_->setToolTip(tr("Убрать просмотр и показать партию (Esc)"));
    connect(back_, &QPushButton::clicked, this, [this] { StepPreview(-1); });
    connect(forward_, &QPushButton::clicked, this, [this] { StepPreview(1); });
    connect(playToHere_, &QPushButton::clicked, this, [this] { PlayToHere(); });
    connect(toGame_, &QPushButton::clicked, this, [this] { EndPreview(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    buttons->addWidget(playToHere_);
    buttons->addWidget(toGame_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(table_, 1);
    layout->addWidget(state_);
    layout->addLayout(buttons);
    resize(620, 320);
    Refresh();
}

void RankedMovesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void RankedMovesPanel::Refresh() {
    // A hidden panel does no work; showEvent calls Refresh again, so it catches up when shown.
    if (!isVisible())
        return;
    // Ranks again for a new position or side, or when the analysis has found best play here before
    // this panel's own search delivered it; otherwise only counts that have just come in call for
    // a Fill.
    if (revision_ != session_.PositionRevision() || side_ != session_.NextSide() ||
        (!bestPlay_ && analysis_.BestPlayHere())) {
        Rank(); // a new position, or best play found meanwhile by the table's analysis
    } else if (bestPlay_ && !counted_ && analysis_.CountsHere()) {
        Fill(); // the counts came in
    }
    UpdatePreviewState();
}

void RankedMovesPanel::Rank() {
    // The previous position's search is cancelled before the state it reports into is cleared.
    run_.Cancel();
    revision_ = session_.PositionRevision();
    side_ = session_.NextSide();
    game_ = session_.Records();
    bestPlay_.reset();
    lines_.clear();
    moves_.clear();
    counted_ = false;
    {
        // Emptied under a blocker so removing the rows fires no currentCellChanged and starts no
        // preview.
        const QSignalBlocker quiet(table_);
        table_->setRowCount(0);
    }
    if (!CanSearch(game_, side_)) {
        state_->setText(tr("Ходов нет: партия окончена, или не в каждой руке все карты."));
        return;
    }
    // Best play the table's analysis has already found here is taken as it stands.
    std::optional<PerfectOutcome> known;
    if (const PerfectOutcome* here = analysis_.BestPlayHere())
        known = *here;
    const auto ranked = [this](const PerfectOutcome& outcome) {
        bestPlay_ = outcome;
        // One slot per move of the outcome, empty until that move's line is reported; lines_[i]
        // belongs to outcome.moves[i].
        lines_.assign(outcome.moves.size(), std::nullopt);
        Fill();
        UpdatePreviewState();
        emit Ranked();
    };
    state_->setText(tr("Лучшая игра для каждого хода…"));
    run_.Start(
        game_, side_, session_.Rules(), known, ranked,
        [this](std::size_t index, const std::optional<std::vector<MoveChoice>>& line) {
            // Lines are matched to moves by this index into the outcome's moves; an index outside
            // lines_ is ignored.
            if (index < lines_.size())
                lines_[index] = line;
            Fill();
        },
        1);
    // With best play already known, the rows are filled from it now instead of waiting for a
    // report from run_.
    if (known)
        ranked(*known);
}

void RankedMovesPanel::Fill() {
    if (!bestPlay_)
        return;
    const CardStats* counts = analysis_.CountsHere();
    // counted_ lets Refresh see that counts were missing when these rows were built, so their
    // later arrival brings one more Fill.
    counted_ = counts != nullptr;
    // The row chosen stays chosen as the table fills in.
    std::optional<MoveChoice> chosen;
    // Remembered by move rather than by row, since the new ranking may order the rows differently.
    const int current = table_->currentRow();
    if (current >= 0 && current < static_cast<int>(moves_.size()))
        chosen = MoveChoice{moves_[current].slot, moves_[current].square};
    moves_ = RankMoves(game_, side_, session_.Rules(), *bestPlay_, counts);
    // Each move's line is found by matching slot and square in the outcome's moves; lines_ has the
    // same length, sized by `ranked` from that outcome.
    for (RankedMove& m : moves_)
        for (std::size_t i = 0; i < bestPlay_->moves.size(); ++i)
            if (bestPlay_->moves[i].slot == m.slot && bestPlay_->moves[i].square == m.square &&
                lines_[i]) {
                m.lineKnown = true;
                m.line = *lines_[i];
            }
    const QSignalBlocker quiet(table_);
    table_->setRowCount(static_cast<int>(moves_.size()));
    const QColor colour = side_ == kPlayer ? ui::kPlayerColour : ui::kOpponentColour;
    int rowToChoose = -1;
    for (int row = 0; row < static_cast<int>(moves_.size()); ++row) {
        const RankedMove& m = moves_[static_cast<std::size_t>(row)];
        if (chosen && chosen->slot == m.slot && chosen->square == m.square)
            rowToChoose = row;
        QTableWidgetItem* card = Item(ui::FromUtf8(session_.Face(m.slot).name));
        card->setBackground(colour);
        table_->setItem(row, kCard, card);
        table_->setItem(row, kSquare, Item(ui::GameWords::Square(m.square)));
        QStringList takes;
        for (const PreviewCapture& c : m.captures) {
            takes << ui::GameWords::Taken(c.square, c.rule);
        }
        QTableWidgetItem* takesItem =
            Item(takes.isEmpty() ? QStringLiteral("—") : takes.join(QStringLiteral(", ")));
        table_->setItem(row, kTakes, takesItem);
        table_->setItem(row, kMargin,
                        Item(m.margin ? ui::GameWords::Margin(*m.margin) : "—", Qt::AlignRight));
        const auto count = [&](std::uint32_t n) {
            // Without counts the three count columns stay blank rather than showing zeros.
            return Item(m.counts ? QString::number(n) : QString(), Qt::AlignRight);
        };
        table_->setItem(row, kLosses, count(m.counts ? m.counts->losses : 0));
        table_->setItem(row, kDraws, count(m.counts ? m.counts->draws : 0));
        table_->setItem(row, kWins, count(m.counts ? m.counts->wins : 0));
        // The ellipsis stays while the line is unreported, a dash marks a line reported as none,
        // and an empty line gets the end-of-game text since the move ends the game.
        QString lineText = tr("…");
        if (m.lineKnown && !m.line)
            lineText = QStringLiteral("—");
        else if (m.lineKnown)
            lineText =
                m.line->empty() ? tr("конец партии") : ui::GameWords::Line(session_, *m.line);
        QTableWidgetItem* lineItem = Item(lineText);
        lineItem->setToolTip(lineText);
        table_->setItem(row, kLine, lineItem);
    }
    table_->resizeColumnsToContents();
    // A row chosen before its line was known shows its move alone: now the whole line.
    if (preview_.Active() && preview_.Line().size() == 1) {
        for (int row = 0; row < static_cast<int>(moves_.size()); ++row) {
            const RankedMove& m = moves_[static_cast<std::size_t>(row)];
            if (m.slot == preview_.Line()[0].slot && m.square == preview_.Line()[0].square &&
                m.line && !m.line->empty()) {
                // The step already shown is kept, so the board does not jump back.
                preview_.Start(RowLine(row), preview_.Step());
                UpdatePreviewState();
                emit PreviewChanged();
            }
        }
    }
    // -1 when the chosen move is no longer listed; then no row is made current.
    if (rowToChoose >= 0)
        table_->setCurrentCell(rowToChoose,
                               table_->currentColumn() < 0 ? 0 : table_->currentColumn());
}

std::vector<MoveChoice> RankedMovesPanel::RowLine(int row) const {
    if (row < 0 || row >= static_cast<int>(moves_.size()))
        return {};
    const RankedMove& m = moves_[static_cast<std::size_t>(row)];
    // The row's own move first, then its best-play continuation if known; a move with a 3-move
    // line gives 4 moves.
    std::vector<MoveChoice> line{{m.slot, m.square}};
    if (m.line)
        line.insert(line.end(), m.line->begin(), m.line->end());
    return line;
}

void RankedMovesPanel::ChooseRow(int row) {
    const std::vector<MoveChoice> line = RowLine(row);
    // Step 1 shows the board after the row's own move only.
    if (!line.empty())
        PreviewLine(line, 1);
}

bool RankedMovesPanel::PreviewLine(const std::vector<MoveChoice>& line, int step) {
    const bool shown = preview_.Start(line, step);
    UpdatePreviewState();
    emit PreviewChanged();
    return shown;
}

void RankedMovesPanel::PreviewBestLine(QWidget* table) {
    const StatsView stats = analysis_.Statistics();
    const PerfectOutcome* here = analysis_.BestPlayHere();
    std::vector<MoveChoice> line;
    // The statistics' line is used only when its best move matches the analysis's best move here,
    // since it is appended after that move.
    if (here && here->best && stats.bestMove && stats.bestMove->slot == here->best->slot &&
        stats.bestMove->square == here->best->square && stats.bestLine) {
        line.push_back({here->best->slot, here->best->square});
        line.insert(line.end(), stats.bestLine->begin(), stats.bestLine->end());
    }
    if (line.empty()) {
        // A tooltip at the table's centre is the only reply when no line exists.
        QToolTip::showText(
            table->mapToGlobal(table->rect().center()),
            tr("Лучшей линии для этой позиции ещё нет: попросите ход или подсказку."), table);
        return;
    }
    PreviewLine(line, 1);
}

void RankedMovesPanel::StepPreview(int delta) {
    // With no preview, Left does nothing and Right starts the current row's line at step 1.
    if (!preview_.Active()) {
        // From the row chosen, a step forward starts its line.
        if (delta > 0)
            ChooseRow(table_->currentRow());
        return;
    }
    // Only a step the preview accepts updates the buttons and emits PreviewChanged.
    if (preview_.SetStep(preview_.Step() + delta)) {
        UpdatePreviewState();
        emit PreviewChanged();
    }
}

void RankedMovesPanel::EndPreview() {
    const bool was = preview_.Active();
    preview_.End();
    UpdatePreviewState();
    // Emitted only when a preview was actually ended.
    if (was)
        emit PreviewChanged();
}

void RankedMovesPanel::PlayToHere() {
    // The moves shown are read before the preview ends, then played into the session.
    const std::vector<MoveChoice> moves = preview_.MovesShown();
    preview_.End();
    PlayMoves(session_, moves);
    UpdatePreviewState();
    emit PreviewChanged();
}

void RankedMovesPanel::PlayRow(int row) {
    if (row < 0 || row >= static_cast<int>(moves_.size()))
        return;
    const RankedMove& m = moves_[static_cast<std::size_t>(row)];
    const MoveChoice move{m.slot, m.square};
    // A double click or Enter plays only the row's own move, not its line.
    preview_.End();
    PlayMoves(session_, {move});
    UpdatePreviewState();
    emit PreviewChanged();
}

void RankedMovesPanel::UpdatePreviewState() {
    const bool active = preview_.Active();
    // Back needs a step above 0; Forward, while previewing, stops at the line's length (a 4-move
    // line at step 4 disables it), and otherwise needs a current row to start from.
    back_->setEnabled(active && preview_.Step() > 0);
    forward_->setEnabled(active ? preview_.Step() < static_cast<int>(preview_.Line().size())
                                : table_->currentRow() >= 0);
    // Playing the line into the game is refused while a search runs.
    playToHere_->setEnabled(active && preview_.Step() > 0 && !session_.SearchRunning());
    toGame_->setEnabled(active);
    // With neither a preview nor best play the text stays as it was, e.g. Rank's message that
    // there are no moves.
    if (active)
        state_->setText(tr("Просмотр линии: ход %1 из %2, не партия. ←/→ — шаг, Esc — к партии.")
                            .arg(preview_.Step())
                            .arg(preview_.Line().size()));
    else if (bestPlay_)
        state_->setText(tr("Ходов: %1. Выберите ход, чтобы посмотреть его на поле; Enter или "
                           "двойной щелчок — сыграть.")
                            .arg(moves_.size()));
}

bool RankedMovesPanel::eventFilter(QObject* watched, QEvent* event) {
    // These keys are taken from the table before it handles them, so Left and Right step the
    // preview instead of moving between columns, while Up and Down still move between rows.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RankedMovesPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
        StepPreview(1);
        return;
    case Qt::Key_Left:
        StepPreview(-1);
        return;
    case Qt::Key_Escape:
        if (preview_.Active()) {
            EndPreview();
            return;
        }
        // Esc with no preview goes on to the base handler.
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PlayRow(table_->currentRow());
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kav
