/*
 * Draws the review of the game's moves as a line of best-play margins for the player and lets the
 * user jump to any position from it. Refresh copies the session into game_, keeps the reviewed
 * moves that still match, and StartReview sends only the rest to a ReviewRun whose results are
 * posted back to this widget. Each batch is appended to reviewed_ only if it starts where the list
 * ends. Points turns reviewed_ into the values that PointPosition and paintEvent draw, and clicks
 * or keys move the session with GoToMove.
 */
#include "table/game_graph.h"

#include "session/analysis.h"
#include "table/table_view.h"
#include "widgets/game_words.h"
#include "widgets/ui_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>

#include <algorithm>
#include <cstdlib>

namespace kav {
namespace {

// Same deal, elements and rules: the moves of one game can be reviewed on from where they
// part.
bool SameStart(const SavedGame& a, const SavedGame& b) {
    // With the deal, the elements, the rules or sameWall different, no move reviewed before is
    // kept.
    return a.hands == b.hands && a.squareElements == b.squareElements && a.rules == b.rules &&
           a.sameWall == b.sameWall;
}

// The player's margin from one seen from `side`.
int ForPlayer(int side, int margin) {
    // The margin is seen from `side`: the player's stays, the opponent's is negated, so +3 for the
    // opponent draws as -3.
    return side == kPlayer ? margin : -margin;
}

} // namespace

GameGraph::GameGraph(GameSession& session, QWidget* parent)
    : QWidget(parent), session_(session), run_([this](std::function<void()> task) {
          // Posting the run's callbacks to this widget's event loop means reviewed_ is only
          // touched on the widget's own thread.
          QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
      }) {
    setObjectName("pGraph");
    setFocusPolicy(Qt::StrongFocus);
    setProperty(TableView::kOwnArrowKeys, true);
    setMouseTracking(false);
    setToolTip(tr("Итог при лучшей игре после каждого хода: очки игрока минус очки "
                  "противника. Щелчок или ←/→ — перейти к позиции."));
    setAccessibleName(tr("График партии"));
    Refresh();
}

void GameGraph::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void GameGraph::Refresh() {
    // While hidden, nothing is read or started; showEvent calls Refresh again.
    if (!isVisible())
        return;
    SavedGame now = session_.Save();
    now.moves = session_.Moves(); // made and taken back, as the move list shows them
    if (SameStart(now, game_) && now.moves == game_.moves) {
        // Nothing changed in the game: only a repaint, for example for a new current move.
        update();
        return;
    }
    // keep counts the leading moves both games share: an old game of five moves and a new one
    // whose fourth move differs keep 3.
    std::size_t keep = 0;
    if (SameStart(now, game_))
        while (keep < now.moves.size() && keep < game_.moves.size() &&
               now.moves[keep] == game_.moves[keep])
            ++keep;
    game_ = now;
    // A review still under way that started within the part kept is started again from
    // its own beginning; what was reviewed beyond the moves kept is dropped.
    if (run_.Running())
        keep = std::min(keep, reviewFrom_);
    // reviewed_ is only ever cut to the kept prefix here: with keep 3 and five moves reviewed,
    // moves 4 and 5 are dropped.
    reviewed_.resize(std::min(reviewed_.size(), keep));
    // Moves without a review remain: review from the first of them; otherwise a running review has
    // nothing left to do and is cancelled.
    if (reviewed_.size() < game_.moves.size())
        StartReview(reviewed_.size());
    else
        run_.Cancel();
    update();
}

void GameGraph::StartReview(std::size_t from) {
    // The start position is advanced by the first `from` moves, so the worker only searches the
    // moves after them.
    ReviewInput input = ReviewInputOf(game_);
    for (std::size_t i = 0; i < from; ++i)
        PlayCard(input.start, input.moves[i].slot, input.moves[i].square, input.rules);
    // The moves already played are dropped from the input, so the review counts its moves from
    // `from`.
    input.moves.erase(input.moves.begin(), input.moves.begin() + static_cast<long>(from));
    if (known_)
        TakeKnownBestPlay(*known_, input);
    reviewFrom_ = from;
    // In the background: the review the user asks for, and the table's searches, come first.
    run_.Start(
        std::move(input), {},
        [this, from](const GameReview& review) {
            // A result from a review started elsewhere no longer fits the end of reviewed_ after
            // Refresh cut it, and is ignored.
            if (reviewed_.size() != from)
                return;
            for (ReviewedMove move : review.moves) {
                // Adding `from` gives the game's own move numbers: move 0 of a review from 3
                // becomes move 3.
                move.move += static_cast<int>(from);
                reviewed_.push_back(move);
            }
            update();
            // Reviewed is emitted only when a review that was not cancelled has filled every move.
            if (!review.cancelled && reviewed_.size() == game_.moves.size())
                emit Reviewed();
        },
        0, ReviewRun::Priority::Background);
}

std::vector<std::optional<int>> GameGraph::Points() const {
    // One point more than moves: point 0 is the start, before any move.
    std::vector<std::optional<int>> points(game_.moves.size() + 1);
    // The start's value is the first reviewed move's best margin, the margin before that move is
    // made.
    if (!reviewed_.empty() && reviewed_[0].best)
        points[0] = ForPlayer(reviewed_[0].side, *reviewed_[0].best);
    for (std::size_t i = 0; i < reviewed_.size(); ++i)
        if (reviewed_[i].margin)
            points[i + 1] = ForPlayer(reviewed_[i].side, *reviewed_[i].margin);
    return points;
}

std::optional<int> GameGraph::MistakeAt(int point) const {
    // Point 0 and points not yet reviewed have no reviewed move leading to them.
    if (point < 1 || point > static_cast<int>(reviewed_.size()))
        return std::nullopt;
    const ReviewedMove& move = reviewed_[static_cast<std::size_t>(point - 1)];
    return move.Mistake() ? move.loss : std::nullopt;
}

int GameGraph::Range() const {
    // At least 2, so a flat game keeps some height: margins up to 5 give a range of 6.
    int range = 2;
    for (const std::optional<int>& p : Points())
        if (p)
            range = std::max(range, std::abs(*p));
    return range + 1; // the highest points stay clear of the edges
}

QRect GameGraph::PlotArea() const {
    // The left margin fits a label as wide as "+10"; the top and bottom keep a line of text each,
    // for the mistakes' sizes and the move numbers.
    const int left = fontMetrics().horizontalAdvance(QStringLiteral("+10")) + 8;
    const int top = fontMetrics().height() + 4;
    return rect().adjusted(left, top, -12, -fontMetrics().height() - 6);
}

QPoint GameGraph::PointPosition(int point) const {
    const QRect area = PlotArea();
    // Nine moves always fit: the axis keeps its ten places however long the game is so far.
    const int places = std::max(9, static_cast<int>(game_.moves.size()));
    // A 4-move game spaces points by ninths of the width; a 12-move one by twelfths, point i at
    // width * i / places.
    const int x = area.left() + area.width() * point / places;
    const std::vector<std::optional<int>> points = Points();
    // A point without a value, or outside the points, is drawn on the zero line.
    const int value =
        point >= 0 && point < static_cast<int>(points.size()) && points[point] ? *points[point] : 0;
    const int range = Range();
    // Positive margins go up: a value equal to the range lands half the area's height above the
    // centre.
    const int y = area.center().y() - (area.height() / 2) * value / range;
    return {x, y};
}

void GameGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect area = PlotArea();
    p.fillRect(rect(), palette().base());
    const int zero = area.center().y();
    // The player's half and the opponent's, in their colours.
    p.fillRect(QRect(area.left(), area.top(), area.width(), zero - area.top()),
               ui::kPlayerColour.lighter(118));
    p.fillRect(QRect(area.left(), zero, area.width(), area.bottom() - zero + 1),
               ui::kOpponentColour.lighter(118));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(area.left(), zero, area.right(), zero);
    const int range = Range();
    p.setPen(palette().color(QPalette::Text));
    // The axis is labelled +range at the top, 0 at the middle and -range at the bottom.
    p.drawText(
        QRect(0, area.top() - fontMetrics().height() / 2, area.left() - 4, fontMetrics().height()),
        Qt::AlignRight | Qt::AlignVCenter, ui::GameWords::Margin(range));
    p.drawText(QRect(0, zero - fontMetrics().height() / 2, area.left() - 4, fontMetrics().height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    p.drawText(QRect(0, area.bottom() - fontMetrics().height() / 2, area.left() - 4,
                     fontMetrics().height()),
               Qt::AlignRight | Qt::AlignVCenter, ui::GameWords::Margin(-range));
    // Each half named inside it, at its right end, clear of the points' numbers below.
    p.setPen(ui::kPlayerColour.darker(170));
    p.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop,
               ui::GameWords::Side(kPlayer));
    p.setPen(ui::kOpponentColour.darker(170));
    p.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom,
               ui::GameWords::Side(kOpponent));

    const std::vector<std::optional<int>> points = Points();
    // made is fewer than the moves in game_ when moves were taken back.
    const int made = session_.MovesMade();
    // The position the game stands at.
    const QPoint current = PointPosition(made);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawLine(current.x(), area.top(), current.x(), area.bottom());
    // The line through the known points; moves taken back paler.
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A segment is drawn only between two known points, so a gap in the review breaks the
        // line.
        if (!points[i - 1] || !points[i])
            continue;
        // Segment i leads to point i; past made, it belongs to a move taken back.
        const bool taken = static_cast<int>(i) > made;
        p.setPen(QPen(taken ? palette().color(QPalette::Mid) : palette().color(QPalette::Text), 2,
                      taken ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(PointPosition(static_cast<int>(i - 1)), PointPosition(static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int index = static_cast<int>(i);
        const QPoint at = PointPosition(index);
        // A point is coloured by the side that made the move leading to it.
        const int mover = i == 0 ? -1 : (i <= reviewed_.size() ? reviewed_[i - 1].side : -1);
        QColor fill = mover == kPlayer     ? ui::kPlayerColour.darker(130)
                      : mover == kOpponent ? ui::kOpponentColour.darker(130)
                                           : palette().color(QPalette::Mid);
        // A point with no value yet is drawn in a lighter grey, whatever its mover.
        if (!points[i])
            fill = palette().color(QPalette::Midlight);
        const int radius = index == made ? 6 : 4;
        p.setPen(QPen(palette().color(QPalette::Text), index == made ? 2 : 1));
        p.setBrush(fill);
        p.drawEllipse(at, radius, radius);
        if (const std::optional<int> loss = MistakeAt(index)) {
            // The mistake's size beside its point, in a ring that grows with it.
            const int ring = radius + 2 + std::min(*loss, 10);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(200, 30, 30), 2));
            p.drawEllipse(at, ring, ring);
            p.drawText(QRect(at.x() - 30, at.y() - ring - fontMetrics().height() - 1, 60,
                             fontMetrics().height()),
                       Qt::AlignCenter, ui::GameWords::Margin(-*loss));
        }
        p.setPen(palette().color(QPalette::Text));
        // Move numbers go under the axis for every point but the start.
        if (index > 0)
            p.drawText(QRect(at.x() - 10, area.bottom() + 2, 20, fontMetrics().height() + 4),
                       Qt::AlignCenter, QString::number(index));
    }
    if (run_.Running()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignHCenter | Qt::AlignTop, tr("разбор…"));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void GameGraph::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Every position from the start to the last move, those taken back included, can be clicked.
    const int count = static_cast<int>(game_.moves.size()) + 1;
    int nearest = -1, distance = 0;
    for (int i = 0; i < count; ++i) {
        // Only the horizontal distance counts: the nearest column wins, and the first of equal
        // ones.
        const int d = std::abs(PointPosition(i).x() - event->position().toPoint().x());
        if (nearest < 0 || d < distance) {
            nearest = i;
            distance = d;
        }
    }
    if (nearest >= 0)
        session_.GoToMove(nearest);
}

void GameGraph::keyPressEvent(QKeyEvent* event) {
    // The bounds are left to GoToMove: Left at the start asks for move -1.
    const int made = session_.MovesMade();
    switch (event->key()) {
    case Qt::Key_Left:
        session_.GoToMove(made - 1);
        return;
    case Qt::Key_Right:
        session_.GoToMove(made + 1);
        return;
    case Qt::Key_Home:
        session_.GoToMove(0);
        return;
    case Qt::Key_End:
        // End goes to the last move of the history, moves taken back included.
        session_.GoToMove(static_cast<int>(session_.Moves().size()));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kav
