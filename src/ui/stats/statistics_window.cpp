#include "stats/statistics_window.h"

#include "model/game.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <optional>
#include <tuple>

namespace kav {

namespace {

// The window of the counts and the suggestion, grown to the right by the margin column and at
// the bottom by the best-move line and the progress of a running search; everything else
// keeps its place.
constexpr int kClientWidth = 329;
constexpr int kClientHeight = 519;
constexpr int kMarginLeft = 280;
constexpr int kMarginWidth = 41;
constexpr int kProgressTop = 475;
constexpr int kRowTop[5] = {328, 344, 360, 376, 392};
constexpr int kColumnLeft[4] = {24, 64, 136, 208};
constexpr int kColumnWidth[4] = {33, 65, 65, 65};
constexpr int kHeaderTop = 304;
constexpr int kHeaderHeight = 13;
constexpr double kFontPoints = 8;

using kav::ui::FromUtf8;
using kav::ui::GameWords;

constexpr int kBarSteps = 1000;

// A duration as hours:minutes:seconds, or minutes:seconds under an hour.
QString Clock(double seconds) {
    const auto whole = static_cast<long long>(seconds + 0.5);
    const QString mmss = QStringLiteral("%1:%2")
                             .arg(whole / 60 % 60, whole >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return whole >= 3600 ? QStringLiteral("%1:%2").arg(whole / 3600).arg(mmss) : mmss;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

QFrame* MakeRule(QWidget* parent, const char* name, int top) {
    auto* rule = new QFrame(parent);
    rule->setObjectName(QString::fromLatin1(name));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(8, top, kClientWidth - 16, 2); // the Result column inside
    return rule;
}

// The outer (frame) width of a window; its client width until the frame is known.
int OuterWidth(const QWidget& w) {
    return w.frameGeometry().width();
}
int OuterHeight(const QWidget& w) {
    return w.frameGeometry().height();
}

// The window's font at its default size.
QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(kFontPoints);
    return font;
}

QRect ScreenOf(const QWidget& w) {
    return w.screen()->geometry();
}

} // namespace

StatisticsWindow::StatisticsWindow(QWidget& mainWindow)
    : QWidget(&mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      scaling_(*this, QSize(kClientWidth, kClientHeight), DialogFont(), 1.0) {
    setObjectName(QStringLiteral("fStat"));
    setWindowTitle(tr("Статистика"));
    setFont(DialogFont());
    // The default size is also the smallest; a larger window scales its contents.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);

    refreshSquaresCheck_ = new QCheckBox(tr("Обновлять поля"), this);
    refreshSquaresCheck_->setObjectName(QStringLiteral("cbRefresh"));
    refreshSquaresCheck_->setGeometry(8, 8, 150, 17);
    refreshSquaresCheck_->setChecked(true);
    sharesCheck_ = new QCheckBox(tr("Доли, %"), this);
    sharesCheck_->setObjectName(QStringLiteral("cbShares"));
    sharesCheck_->setGeometry(184, 8, kClientWidth - 192, 17);
    sharesCheck_->setToolTip(tr("Поражения, ничьи и победы — долей от всех партий после хода "
                                "карты, в процентах."));
    connect(sharesCheck_, &QCheckBox::toggled, this, [this] { Show(view_); });

    // The miniature field: column X at left 8 + 88 (X - 1), row Y at top 32 + 88 (3 - Y),
    // so square 13 is the top-left one and 31 the bottom-right one.
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const QString code = QString::number(SquareCode(x, y));
            auto* box = new QGroupBox(this);
            box->setObjectName(QStringLiteral("gb") + code);
            box->setAccessibleName(GameWords::SquareForReaders(SquareCode(x, y)));
            box->setGeometry(8 + 88 * (x - 1), 32 + 88 * (3 - y), 89, 89);
            QWidget* shape = ui::MakeShape(box, QStringLiteral("color") + code, {8, 8, 73, 73},
                                           palette().color(QPalette::Button));
            auto* label = new QLabel(box);
            label->setObjectName(QStringLiteral("l") + code);
            label->setGeometry(8, 32, 73, 25);
            label->setAlignment(Qt::AlignCenter);
            squareShapes_[x - 1][y - 1] = shape;
            squareLabels_[x - 1][y - 1] = label;
        }
    }

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    MakeLabel(this, "Label21", tr("№"), {8, kHeaderTop, 17, kHeaderHeight},
              Qt::AlignLeft | Qt::AlignVCenter);
    MakeLabel(this, "Label11", QStringLiteral("(x, y)"), {24, kHeaderTop, 33, kHeaderHeight},
              right);
    const QString countsTip = tr("Партии, сосчитанные по всем продолжениям после хода этой "
                                 "карты на её клетку; поражения, ничьи и победы — игрока "
                                 "(правая рука), за какую бы сторону ни считали.");
    int header = 0;
    for (auto [name, text, left] :
         {std::tuple{"Label22", tr("Поражений"), 64}, std::tuple{"Label23", tr("Ничьих"), 136},
          std::tuple{"Label24", tr("Побед"), 208}}) {
        countHeaders_[header] =
            MakeLabel(this, name, text, {left, kHeaderTop, 65, kHeaderHeight}, right);
        countHeaders_[header++]->setToolTip(countsTip);
    }
    marginHeader_ = MakeLabel(this, "lMarginHeader", tr("Итог"),
                              {kMarginLeft, kHeaderTop, kMarginWidth, kHeaderHeight}, right);
    MakeRule(this, "Bevel1", 320);

    for (int r = 1; r <= 5; ++r) {
        const int top = kRowTop[r - 1];
        rowLabels_[r - 1] =
            MakeLabel(this, ("Label" + std::to_string(r)).c_str(), QStringLiteral("%1:").arg(r),
                      {8, top, 17, 17}, Qt::AlignLeft | Qt::AlignVCenter);
        for (int c = 0; c <= 3; ++c) {
            countLabels_[r - 1][c] =
                MakeLabel(this, ("lStat" + std::to_string(10 * r + c)).c_str(), QStringLiteral("0"),
                          {kColumnLeft[c], top, kColumnWidth[c], 17}, right);
        }
        marginLabels_[r - 1] = MakeLabel(this, ("lMargin" + std::to_string(r)).c_str(), QString(),
                                         {kMarginLeft, top, kMarginWidth, 17}, right);
    }
    MakeRule(this, "Bevel2", 408);

    proposalLabel_ = MakeLabel(this, "lPropose", QString(), {8, 416, 265, 17}, Qt::AlignCenter);
    // Two lines at the window's size: a long line wraps instead of shrinking.
    bestMoveLabel_ =
        MakeLabel(this, "lBestMove", QString(), {8, 434, kClientWidth - 16, 32}, Qt::AlignCenter);
    bestMoveLabel_->setWordWrap(true);

    MakeRule(this, "Bevel3", kProgressTop - 4);
    gamesBar_ = new QProgressBar(this);
    gamesBar_->setObjectName(QStringLiteral("pbGames"));
    gamesBar_->setGeometry(8, kProgressTop + 2, kClientWidth - 89, 17);
    gamesBar_->setRange(0, kBarSteps);
    gamesBar_->setValue(0);
    gamesBar_->setTextVisible(false);
    stopButton_ = new QPushButton(tr("Стоп"), this);
    stopButton_->setObjectName(QStringLiteral("bStop"));
    stopButton_->setGeometry(kClientWidth - 73, kProgressTop, 65, 21);
    stopButton_->setEnabled(false);
    connect(stopButton_, &QPushButton::clicked, this, &StatisticsWindow::StopRequested);
    timeLeftLabel_ =
        MakeLabel(this, "lTimeLeft", QString(), {8, kProgressTop + 24, kClientWidth - 16, 17},
                  Qt::AlignLeft | Qt::AlignVCenter);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("Timer1"));
    refreshTimer_->setInterval(1000);
    connect(refreshTimer_, &QTimer::timeout, this, &StatisticsWindow::Refresh);

    scaling_.Record();
    show();
    PlaceBeside(mainWindow);
}

// Beside the main window's right edge when the main window stands where its show handler
// puts it (the pair centred), and centred vertically; on a screen narrower than the pair, at
// the screen's right edge.
void StatisticsWindow::PlaceBeside(const QWidget& mainWindow) {
    const QRect screen = ScreenOf(mainWindow);
    const int left = (screen.width() + OuterWidth(mainWindow) - OuterWidth(*this)) / 2;
    const int top = (screen.height() - OuterHeight(*this)) / 2;
    // Wholly on the screen even when the pair is wider than it (a large scale).
    ui::MoveOnScreen(this, {screen.x() + left, screen.y() + top});
}

// The whole window scales, never below its default size; the fitted texts are fitted again
// in the new font and width.
void StatisticsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!scaling_.Fit())
        return;
    for (auto& column : squareLabels_)
        for (QLabel* label : column)
            ui::SetFittedText(label, label->text(), QFontInfo(font()).pixelSize());
    ui::SetFittedText(proposalLabel_, proposalLabel_->text(), QFontInfo(font()).pixelSize());
}

void StatisticsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshTimer_->start();
}

void StatisticsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    refreshTimer_->stop();
}

// The user cannot close this window (only the main window's button hides it): a close request
// from the window system is refused. A close made by the program itself is let through, above
// all the one the application sends every window when it quits after the main window closed;
// refusing that one would keep the program running.
void StatisticsWindow::closeEvent(QCloseEvent* event) {
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

// In the window's font, or smaller when that is needed to fit the label's width: a card name
// of 14 characters is wider than a square.
void StatisticsWindow::FitText(QLabel* label, const QString& text) {
    if (label->text() != text)
        ui::SetFittedText(label, text, QFontInfo(font()).pixelSize());
}

void StatisticsWindow::ShowSquare(int code, const QColor& colour, const QString& text) {
    ui::SetFill(squareShapes_[SquareX(code) - 1][SquareY(code) - 1], colour);
    FitText(squareLabels_[SquareX(code) - 1][SquareY(code) - 1], text);
}

void StatisticsWindow::ShowSearchRunning(bool running) {
    stopButton_->setEnabled(running);
    if (!running) {
        gamesBar_->setValue(0);
        timeLeftLabel_->clear();
    }
}

void StatisticsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit StopRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatisticsWindow::Refresh() {
    if (!view_.searchRunning || !liveReader_)
        return;
    const StatsView live = liveReader_();
    view_.searchBoard = live.searchBoard;
    view_.gamesCounted = live.gamesCounted;
    view_.gamesTotal = live.gamesTotal;
    view_.secondsLeft = live.secondsLeft;
    DrawSquaresAndProgress();
}

void StatisticsWindow::DrawSquaresAndProgress() {
    const StatsView& view = view_;
    // The progress of a running search: games counted out of all, and the time left when
    // it can be told.
    ShowSearchRunning(view.searchRunning);
    if (view.searchRunning && view.gamesTotal > 0) {
        const std::uint64_t counted = std::min(view.gamesCounted, view.gamesTotal);
        const double share = static_cast<double>(counted) / static_cast<double>(view.gamesTotal);
        gamesBar_->setValue(static_cast<int>(share * kBarSteps));
        const int percent = static_cast<int>(share * 100);
        if (view.secondsLeft)
            timeLeftLabel_->setText(
                tr("%1 % игр, осталось около %2").arg(percent).arg(Clock(*view.secondsLeft)));
        else
            timeLeftLabel_->setText(tr("%1 % игр").arg(percent));
    }

    // The squares, unless the user froze them.
    if (!refreshSquaresCheck_->isChecked())
        return;
    const int proposalSquare = view.proposalSquare;
    const QColor plain = palette().color(QPalette::Button);
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            const int code = SquareCode(x, y);
            if (view.searchRunning) {
                const Card& card = view.searchBoard.cells[x][y].card;
                if (card.laid == 0)
                    ShowSquare(code, plain, QString());
                else
                    ShowSquare(code,
                               card.owner != kOpponent ? ui::kPlayerColour : ui::kOpponentColour,
                               FromUtf8(card.name.view()));
            } else if (proposalSquare == code) {
                ShowSquare(code, ui::kPlayerColour, FromUtf8(view.proposalCard));
            } else {
                ShowSquare(code, plain, QString());
            }
        }
    }
}

void StatisticsWindow::Show(const StatsView& view) {
    view_ = view;
    if (hiddenShown_) {
        hiddenShown_ = false;
        const QString texts[3] = {tr("Поражений"), tr("Ничьих"), tr("Побед")};
        for (int c = 0; c < 3; ++c)
            countHeaders_[c]->setText(texts[c]);
        marginHeader_->setText(tr("Итог"));
    }
    DrawSquaresAndProgress();

    // The counts table, as counts or as shares of the row's games. The row of the move played
    // or suggested, when the counts kept another square for its card, shows that move.
    for (int r = 1; r <= 5; ++r) {
        const MoveTally& row = view.cardStats[r - 1];
        const std::uint32_t values[4] = {row.move, row.losses, row.draws, row.wins};
        const double games = double(row.losses) + double(row.draws) + double(row.wins);
        const bool advisedRow = view.advisedRow == r - 1;
        for (int c = 0; c <= 3; ++c) {
            QLabel* label = countLabels_[r - 1][c];
            if (c > 0 && sharesCheck_->isChecked() && games > 0)
                label->setText(QStringLiteral("%1 %").arg(100.0 * values[c] / games, 0, 'f', 1));
            else
                label->setText(QString::number(values[c]));
            label->setStyleSheet(advisedRow ? QStringLiteral("QLabel { background: #fff1b8; }")
                                            : QString());
            label->setToolTip(advisedRow ? tr("Клетка сыгранного или предложенного хода, а не "
                                              "та, что подсчёт выбрал для этой карты.")
                                         : QString());
        }
    }

    // Whose rows: the counts are always the player's, the margins the side's that moved.
    marginHeader_->setToolTip(
        (view.searchSide == kPlayer ? tr("Итог партии для игрока (правая рука): разница очков в "
                                         "конце при лучшей игре обеих сторон.")
                                    : tr("Итог партии для противника (левая рука): разница очков "
                                         "в конце при лучшей игре обеих сторон.")) +
        ' ' + tr("В скобках — лучшее, чего достигает карта, пока клетка для неё не выбрана."));

    // The suggestion as a sentence.
    const int proposalSquare = view.proposalSquare;
    FitText(proposalLabel_, GameWords::Move(FromUtf8(view.proposalCard), proposalSquare));

    // Best play: the margin of each card's kept square; until the counts have kept one, the
    // card's best margin on any square, in brackets. Then the best move, named when it is not
    // the suggestion.
    for (int r = 1; r <= 5; ++r) {
        const int slot = view.searchSide == kPlayer ? r + 5 : r;
        const int kept = static_cast<int>(view.cardStats[r - 1].move);
        QString text;
        std::optional<int> cardBest;
        for (const PerfectMove& m : view.margins) {
            if (m.slot != slot)
                continue;
            if (m.square == kept)
                text = m.margin ? GameWords::Margin(*m.margin) : QStringLiteral("-");
            if (m.margin && (!cardBest || *m.margin > *cardBest))
                cardBest = m.margin;
        }
        if (kept == 0 && cardBest)
            text = QStringLiteral("(%1)").arg(GameWords::Margin(*cardBest));
        marginLabels_[r - 1]->setText(text);
    }
    // The best move; when the search's own move keeps less than it, the line says by how much.
    QString best;
    if (view.bestMove && view.bestMove->margin) {
        const int bestMargin = *view.bestMove->margin;
        const QString words = GameWords::MarginWords(bestMargin);
        const QString move = GameWords::Move(FromUtf8(view.bestMoveCard), view.bestMove->square);
        std::optional<int> advisedMargin;
        if (view.advised)
            for (const PerfectMove& m : view.margins)
                if (m.slot == view.advised->slot && m.square == view.advised->square)
                    advisedMargin = m.margin;
        if (advisedMargin && *advisedMargin < bestMargin)
            best = tr("Лучший ход даёт %1: %2, %3")
                       .arg(GameWords::PointsMore(bestMargin - *advisedMargin), move, words);
        else if (advisedMargin || (proposalSquare != 0 && proposalSquare == view.bestMove->square &&
                                   view.proposalCard == view.bestMoveCard))
            best = tr("Лучший ход: %1").arg(words); // the move chosen is as good
        else
            best = tr("Лучший ход: %1, %2").arg(move, words);
    }
    bestMoveLabel_->setText(best);
    QString line;
    if (view.bestLine && !best.isEmpty()) {
        QStringList moves;
        for (std::size_t i = 0; i < view.bestLine->size() && i < view.bestLineCards.size(); ++i)
            moves << GameWords::Move(FromUtf8(view.bestLineCards[i]), (*view.bestLine)[i].square);
        line = moves.isEmpty() ? tr("затем: поле заполнено")
                               : tr("затем: %1").arg(GameWords::Line(moves));
    }
    bestMoveLabel_->setToolTip(line);
}

void StatisticsWindow::NameRows(const QStringList& cards) {
    for (int r = 1; r <= 5; ++r) {
        const QString card = r <= cards.size() ? cards[r - 1] : QString();
        const QString name = card.isEmpty() ? QStringLiteral("%1").arg(r)
                                            : QStringLiteral("%1: %2").arg(r).arg(card);
        rowLabels_[r - 1]->setToolTip(card);
        rowLabels_[r - 1]->setAccessibleName(name);
    }
}

void ToggleStatistics(StatisticsWindow& stat, QWidget& mainWindow) {
    // Show or hide the window it is seen in: itself, or the panel of the table's window that
    // holds it. The timer follows (the show and hide handlers already do this; a running
    // timer is left alone so its next tick is not pushed back).
    auto* panel = qobject_cast<QDockWidget*>(stat.parentWidget());
    QWidget& frame = panel ? *static_cast<QWidget*>(panel) : stat;
    frame.setVisible(!frame.isVisible());
    if (!stat.isVisible())
        stat.refreshTimer_->stop();
    else if (!stat.refreshTimer_->isActive())
        stat.refreshTimer_->start();
    // Docked in the table's window, the table stays where it is.
    if (panel && !panel->isFloating())
        return;

    // Only the main window's left edge moves.
    const QRect screen = ScreenOf(mainWindow);
    const int pairWidth =
        frame.isVisible() ? OuterWidth(frame) + OuterWidth(mainWindow) : OuterWidth(mainWindow);
    mainWindow.move(screen.x() + (screen.width() - pairWidth) / 2, mainWindow.pos().y());
}

void StatisticsWindow::ShowHidden(const HiddenOutcome& outcome, int side, const QStringList& cards,
                                  bool running) {
    hiddenShown_ = true;
    view_ = {};
    view_.searchSide = side;
    const QString texts[3] = {tr("Проиграно"), tr("Вничью"), tr("Выиграно")};
    const QString tip = tr("Доли рук противника, при которых ход на эту клетку проигрывает, "
                           "сводится вничью или выигрывает при лучшей игре обеих сторон.");
    for (int c = 0; c < 3; ++c) {
        countHeaders_[c]->setText(texts[c]);
        countHeaders_[c]->setToolTip(tip);
    }
    NameRows(cards);
    marginHeader_->setText(tr("Среднее"));
    marginHeader_->setToolTip(tr("Итог партии при лучшей игре обеих сторон, как если бы каждая "
                                 "рука была известна, в среднем по рукам, которые может держать "
                                 "противник."));
    for (int r = 1; r <= 5; ++r) {
        const int slot = side == kPlayer ? r + 5 : r;
        std::vector<HiddenMove> own;
        for (const HiddenMove& m : outcome.moves)
            if (m.slot == slot)
                own.push_back(m);
        const std::optional<HiddenMove> best = ChooseByMean(own);
        const double hands = best ? best->hands : 0;
        const std::uint32_t counts[3] = {best ? best->lost : 0, best ? best->drawn : 0,
                                         best ? best->won : 0};
        countLabels_[r - 1][0]->setText(QString::number(best ? best->square : 0));
        for (int c = 1; c <= 3; ++c) {
            QLabel* label = countLabels_[r - 1][c];
            label->setText(
                hands > 0 ? QStringLiteral("%1 %").arg(100.0 * counts[c - 1] / hands, 0, 'f', 1)
                          : QStringLiteral("0"));
            label->setStyleSheet(QString());
            label->setToolTip(QString());
        }
        marginLabels_[r - 1]->setText(best ? GameWords::Mean(best->Mean()) : QString());
    }

    stopButton_->setEnabled(running);
    gamesBar_->setValue(outcome.handsTotal
                            ? static_cast<int>(kBarSteps * outcome.handsDone / outcome.handsTotal)
                            : 0);
    timeLeftLabel_->setText(tr("рук: %1 из %2").arg(outcome.handsDone).arg(outcome.handsTotal));

    QString best;
    if (outcome.choice) {
        const int r = side == kPlayer ? outcome.choice->slot - 6 : outcome.choice->slot - 1;
        const QString card = r >= 0 && r < cards.size() ? cards[r] : QString();
        best = tr("Лучший ход против закрытых карт: %1, в среднем %2")
                   .arg(GameWords::Move(card, outcome.choice->square),
                        GameWords::Mean(outcome.choice->Mean()));
        view_.proposalSquare = outcome.choice->square;
        view_.proposalCard = card.toStdString();
    }
    bestMoveLabel_->setText(best);
    bestMoveLabel_->setToolTip(QString());
    proposalLabel_->clear();
    DrawSquaresAndProgress();
    stopButton_->setEnabled(running);
    timeLeftLabel_->setText(tr("рук: %1 из %2").arg(outcome.handsDone).arg(outcome.handsTotal));
}

} // namespace kav
