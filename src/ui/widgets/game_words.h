#pragma once
// The game's own words, as every window writes them: margins and outcomes, the squares, moves
// and lines of moves, the rules that take cards, and the names screen readers give the
// squares. One place, so that a square or a margin reads the same in the table, the
// statistics, the move list, the review and the panels, in either language.

#ifndef Q_MOC_RUN
#include "session/capture_preview.h"
#endif

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <vector>

namespace kav {
struct CardFace;
class GameSession;
struct MoveChoice;
} // namespace kav

namespace kav::ui {

class GameWords {
    Q_DECLARE_TR_FUNCTIONS(GameWords)

  public:
    // A margin with its sign, as a number: "+2", "0", "−4" (a true minus sign).
    static QString Margin(int margin);
    // A mean margin with one decimal in the interface's locale and its sign: "+1,3" in
    // Russian, "0,0", "−2,5"; a mean that rounds to zero has no sign.
    static QString Mean(double mean);
    // The outcome for the side a margin belongs to: "выигрыш", "ничья", "проигрыш".
    static QString Outcome(int margin);
    // The outcome with its size: "выигрыш 2", "ничья", "проигрыш 4".
    static QString MarginWords(int margin);
    // "на 2 очка больше": the word for points agrees with the number in Russian.
    static QString PointsMore(int points);

    // The side's name, as the hands' captions and the lists write it: "Игрок", "Противник".
    static QString Side(int side);

    // A square's name on its own, as lists and columns show it ("левый нижний угол",
    // "центральная клетка"); "" for a code that is no square.
    static QString Square(int square);
    // The same square as the place a card goes to, in a move ("центральную клетку").
    static QString SquareAsTarget(int square);
    // The name a screen reader gives a square: its name with a capital letter.
    static QString SquareForReaders(int square);
    // A move, card and square: "Лунная сова в центральную клетку"; "" without a card or a
    // square.
    static QString Move(const QString& card, int square);
    // Moves one after another, as a line of play is written: "…; …".
    static QString Line(const QStringList& moves);
    // The same, the cards named as `session`'s hands hold them.
    static QString Move(const GameSession& session, const MoveChoice& move);
    static QString Line(const GameSession& session, const std::vector<MoveChoice>& moves);
    // A card with its ranks, left, up, right, down: "Лунная сова (3 7 A 2)"; "" for no card.
    static QString CardWithRanks(const CardFace& face);

    // The rule that took a card, "" for a capture by comparing ranks.
    static QString CaptureRuleName(CaptureRule rule);
    // A square whose card was taken, with the rule that took it: "левая клетка (Same)"; ""
    // for a code that is no square.
    static QString Taken(int square, CaptureRule rule);
};

} // namespace kav::ui
