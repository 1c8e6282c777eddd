#include "widgets/game_words.h"

#include "session/game_session.h"
#include "widgets/ui_style.h"

#include <QLocale>

#include <cmath>

namespace kav::ui {

namespace {

constexpr QChar kMinus(0x2212);

} // namespace

QString GameWords::Margin(int margin) {
    if (margin > 0)
        return QStringLiteral("+%1").arg(margin);
    if (margin < 0)
        return kMinus + QString::number(-static_cast<long long>(margin));
    return QStringLiteral("0");
}

QString GameWords::Mean(double mean) {
    const QString number = QLocale().toString(std::abs(mean), 'f', 1);
    if (number == QLocale().toString(0.0, 'f', 1))
        return number;
    return (mean > 0 ? QStringLiteral("+") : QString(kMinus)) + number;
}

QString GameWords::Outcome(int margin) {
    if (margin > 0)
        //: The result of best play for the side it belongs to.
        return tr("выигрыш");
    if (margin < 0)
        return tr("проигрыш");
    return tr("ничья");
}

QString GameWords::MarginWords(int margin) {
    if (margin > 0)
        //: The side that moved wins by %1 points under best play.
        return tr("выигрыш %1").arg(margin);
    if (margin < 0)
        //: The side that moved loses by %1 points under best play.
        return tr("проигрыш %1").arg(-static_cast<long long>(margin));
    return Outcome(0);
}

QString GameWords::PointsMore(int points) {
    // Russian says "на 21 очко", "на 2 очка", "на 5 очков"; English needs one form here.
    const int last = points % 10, lastTwo = points % 100;
    if (last == 1 && lastTwo != 11)
        return tr("на %1 очко больше").arg(points);
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return tr("на %1 очка больше").arg(points);
    return tr("на %1 очков больше").arg(points);
}

QString GameWords::Side(int side) {
    return side == kPlayer ? tr("Игрок") : tr("Противник");
}

QString GameWords::Square(int square) {
    switch (square) {
    case 11:
        return tr("левый нижний угол");
    case 12:
        return tr("левая клетка");
    case 13:
        return tr("левый верхний угол");
    case 21:
        return tr("нижняя клетка");
    case 22:
        return tr("центральная клетка");
    case 23:
        return tr("верхняя клетка");
    case 31:
        return tr("правый нижний угол");
    case 32:
        return tr("правая клетка");
    case 33:
        return tr("правый верхний угол");
    default:
        return {};
    }
}

QString GameWords::SquareAsTarget(int square) {
    // The corners read the same; the squares between them change their ending.
    switch (square) {
    case 12:
        //: The square as the place a card goes to (Russian accusative).
        return tr("левую клетку");
    case 21:
        return tr("нижнюю клетку");
    case 22:
        return tr("центральную клетку");
    case 23:
        return tr("верхнюю клетку");
    case 32:
        return tr("правую клетку");
    default:
        return Square(square);
    }
}

QString GameWords::SquareForReaders(int square) {
    QString name = Square(square);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString GameWords::Move(const QString& card, int square) {
    const QString where = SquareAsTarget(square);
    if (card.isEmpty() || where.isEmpty())
        return {};
    //: A move: %1 is the card's name, %2 the square it goes to.
    return tr("%1 в %2").arg(card, where);
}

QString GameWords::Line(const QStringList& moves) {
    return moves.join(QStringLiteral("; "));
}

QString GameWords::Move(const GameSession& session, const MoveChoice& move) {
    return Move(FromUtf8(session.Face(move.slot).name), move.square);
}

QString GameWords::Line(const GameSession& session, const std::vector<MoveChoice>& moves) {
    QStringList line;
    for (const MoveChoice& move : moves)
        line << Move(session, move);
    return Line(line);
}

QString GameWords::CaptureRuleName(CaptureRule rule) {
    // The rules keep their own names in both languages, as on the table's rule options.
    switch (rule) {
    case CaptureRule::Same:
        return QStringLiteral("Same");
    case CaptureRule::Plus:
        return QStringLiteral("Plus");
    case CaptureRule::Combo:
        return QStringLiteral("Combo");
    case CaptureRule::Plain:
        break;
    }
    return {};
}

QString GameWords::Taken(int square, CaptureRule rule) {
    const QString where = Square(square);
    const QString name = CaptureRuleName(rule);
    return name.isEmpty() || where.isEmpty() ? where : QStringLiteral("%1 (%2)").arg(where, name);
}

QString GameWords::CardWithRanks(const CardFace& face) {
    if (face.Empty())
        return {};
    return QStringLiteral("%1 (%2 %3 %4 %5)")
        .arg(FromUtf8(face.name), FromUtf8(face.left), FromUtf8(face.up), FromUtf8(face.right),
             FromUtf8(face.down));
}

} // namespace kav::ui
