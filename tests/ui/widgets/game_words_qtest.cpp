// The game's words as the windows write them, in both interface languages: margins and
// outcomes, each square's name on its own, as a move's target and for screen readers, and the
// captures as the move lists write them.

#include "widgets/game_words.h"
#include "widgets/language.h"

#include <QApplication>
#include <QLocale>
#include <QtTest>

#include <climits>

using kav::CaptureRule;
using kav::ui::GameWords;
using kav::ui::Language;

// Each slot picks the interface language with Speak and then compares GameWords' text against both
// languages' columns; the language is application-wide state that the slots leave changed, so
// cleanupTestCase sets Russian again once all slots have run.
class GameWordsTest : public QObject {
    Q_OBJECT

    void Speak(Language language) {
        // SetInterfaceLanguage is expected to give an empty string when the language is set; any
        // other text fails this comparison.
        QCOMPARE(kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language), QString());
    }

  private slots:
    void margins_data() {
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("outcomeRu");
        QTest::addColumn<QString>("outcomeEn");
        // U+2212, the true minus sign: negative margins expect it before the digits, positive ones
        // a "+", and zero no sign at all.
        const QString minus(QChar(0x2212));
        QTest::newRow("+1") << 1 << "+1"
                            << "выигрыш 1"
                            << "wins by 1"
                            << "выигрыш"
                            << "win";
        QTest::newRow("+2") << 2 << "+2"
                            << "выигрыш 2"
                            << "wins by 2"
                            << "выигрыш"
                            << "win";
        QTest::newRow("+9") << 9 << "+9"
                            << "выигрыш 9"
                            << "wins by 9"
                            << "выигрыш"
                            << "win";
        QTest::newRow("0") << 0 << "0"
                           << "ничья"
                           << "draw"
                           << "ничья"
                           << "draw";
        QTest::newRow("-1") << -1 << minus + "1"
                            << "проигрыш 1"
                            << "loses by 1"
                            << "проигрыш"
                            << "loss";
        QTest::newRow("-4") << -4 << minus + "4"
                            << "проигрыш 4"
                            << "loses by 4"
                            << "проигрыш"
                            << "loss";
        // The magnitude 2147483648 is one more than any int holds, so Margin and MarginWords must
        // write INT_MIN's digits without turning the int positive.
        QTest::newRow("INT_MIN") << INT_MIN << minus + "2147483648"
                                 << "проигрыш 2147483648"
                                 << "loses by 2147483648"
                                 << "проигрыш"
                                 << "loss";
    }
    // The number is the same in both languages, with a true minus sign, never a hyphen.
    void margins() {
        QFETCH(int, margin);
        QFETCH(QString, number);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QFETCH(QString, outcomeRu);
        QFETCH(QString, outcomeEn);
        // The number column is checked in both languages unchanged; only the words and the outcome
        // switch on ru.
        for (Language language : {Language::Russian, Language::English}) {
            Speak(language);
            const bool ru = language == Language::Russian;
            QCOMPARE(GameWords::Margin(margin), number);
            QCOMPARE(GameWords::MarginWords(margin), ru ? russian : english);
            QCOMPARE(GameWords::Outcome(margin), ru ? outcomeRu : outcomeEn);
        }
    }

    void means_data() {
        QTest::addColumn<double>("mean");
        QTest::addColumn<QString>("text");
        const QString minus(QChar(0x2212));
        // One decimal place: 1.26 rounds to "+1.3", while -0.04 and 0.04 both round to zero and
        // come out "0.0" with no sign either way; 0.051 rounds up to "+0.1".
        QTest::newRow("+1.26") << 1.26 << "+1.3";
        QTest::newRow("-2.5") << -2.5 << minus + "2.5";
        QTest::newRow("tiny loss") << -0.04 << "0.0";
        QTest::newRow("tiny win") << 0.04 << "0.0";
        QTest::newRow("+0.05") << 0.051 << "+0.1";
    }
    void means() {
        QFETCH(double, mean);
        QFETCH(QString, text);
        // Mean follows QLocale's default, so the C locale gives "." and the Russian one ",", which
        // is why the same expected text with its point replaced serves for Russian.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(GameWords::Mean(mean), text);
        QLocale::setDefault(QLocale(QLocale::Russian));
        QCOMPARE(GameWords::Mean(mean), QString(text).replace('.', ','));
        // The system default is restored, so later rows and slots start from the same locale.
        QLocale::setDefault(QLocale::system());
    }

    void pointsMore_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        // Russian chooses the noun by the number: 1 and 21 take "очко", 2 and 22 "очка", and 5, 11
        // and 12 "очков", the teens not following their last digit.
        QTest::newRow("1") << 1 << "на 1 очко больше"
                           << "1 more point";
        QTest::newRow("2") << 2 << "на 2 очка больше"
                           << "2 more points";
        QTest::newRow("5") << 5 << "на 5 очков больше"
                           << "5 more points";
        QTest::newRow("11") << 11 << "на 11 очков больше"
                            << "11 more points";
        QTest::newRow("12") << 12 << "на 12 очков больше"
                            << "12 more points";
        QTest::newRow("21") << 21 << "на 21 очко больше"
                            << "21 more point";
        QTest::newRow("22") << 22 << "на 22 очка больше"
                            << "22 more points";
    }
    void pointsMore() {
        QFETCH(int, points);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        Speak(Language::Russian);
        QCOMPARE(GameWords::PointsMore(points), russian);
        Speak(Language::English);
        QCOMPARE(GameWords::PointsMore(points), english);
    }

    // Every square: its name on its own (the move list, the review, the ranked moves), as the
    // place a card goes to (a move), and what a screen reader says.
    void squares_data() {
        QTest::addColumn<int>("square");
        QTest::addColumn<QString>("nameRu");
        QTest::addColumn<QString>("targetRu");
        QTest::addColumn<QString>("nameEn");
        // Squares are two digits, the column (1 to 3, left to right) then the row (1 to 3, bottom
        // to top): 13 is the top-left corner, 31 the bottom-right; 0, 14, 34 and -11 lie off the
        // board and expect empty text everywhere.
        const struct {
            int square;
            const char* nameRu;
            const char* targetRu;
            const char* nameEn;
        } squares[] = {
            {13, "левый верхний угол", "левый верхний угол", "top-left corner"},
            {23, "верхняя клетка", "верхнюю клетку", "top square"},
            {33, "правый верхний угол", "правый верхний угол", "top-right corner"},
            {12, "левая клетка", "левую клетку", "left square"},
            {22, "центральная клетка", "центральную клетку", "centre square"},
            {32, "правая клетка", "правую клетку", "right square"},
            {11, "левый нижний угол", "левый нижний угол", "bottom-left corner"},
            {21, "нижняя клетка", "нижнюю клетку", "bottom square"},
            {31, "правый нижний угол", "правый нижний угол", "bottom-right corner"},
            {0, "", "", ""},
            {14, "", "", ""},
            {34, "", "", ""},
            {-11, "", "", ""},
        };
        // Each row is named by its square number.
        for (const auto& s : squares)
            QTest::addRow("%d", s.square)
                << s.square << QString::fromUtf8(s.nameRu) << QString::fromUtf8(s.targetRu)
                << QString::fromUtf8(s.nameEn);
    }
    void squares() {
        QFETCH(int, square);
        QFETCH(QString, nameRu);
        QFETCH(QString, targetRu);
        QFETCH(QString, nameEn);
        // Only the first character is raised to a capital; an empty name stays empty, matching the
        // off-board squares.
        const auto capital = [](QString text) {
            if (!text.isEmpty())
                text[0] = text[0].toUpper();
            return text;
        };
        // The card name is Cyrillic in both languages, so Move is expected to insert it exactly as
        // given.
        const QString card = QStringLiteral("Лунная сова");

        Speak(Language::Russian);
        QCOMPARE(GameWords::Square(square), nameRu);
        QCOMPARE(GameWords::SquareAsTarget(square), targetRu);
        QCOMPARE(GameWords::SquareForReaders(square), capital(nameRu));
        // A Russian move is the card, " в " and the accusative target; without a square name the
        // whole move is empty.
        QCOMPARE(GameWords::Move(card, square),
                 nameRu.isEmpty() ? QString() : card + " в " + targetRu);
        // The Plain rule adds nothing to the name; Combo and Same append the rule in parentheses,
        // but only when the square has a name.
        QCOMPARE(GameWords::Taken(square, CaptureRule::Plain), nameRu);
        QCOMPARE(GameWords::Taken(square, CaptureRule::Combo),
                 nameRu.isEmpty() ? QString() : nameRu + " (Combo)");

        Speak(Language::English);
        QCOMPARE(GameWords::Square(square), nameEn);
        QCOMPARE(GameWords::SquareAsTarget(square), nameEn);
        QCOMPARE(GameWords::SquareForReaders(square), capital(nameEn));
        QCOMPARE(GameWords::Move(card, square),
                 nameEn.isEmpty() ? QString() : card + " to the " + nameEn);
        QCOMPARE(GameWords::Taken(square, CaptureRule::Same),
                 nameEn.isEmpty() ? QString() : nameEn + " (Same)");
        // An empty card gives an empty move even for a named square.
        QCOMPARE(GameWords::Move(QString(), square), QString());
    }

    void lineAndRules() {
        Speak(Language::English);
        // Line joins the moves with "; " and gives an empty string for no moves.
        QCOMPARE(GameWords::Line({"Moon Owl to the centre square", "Ember Newt to the top square"}),
                 QString("Moon Owl to the centre square; Ember Newt to the top square"));
        QCOMPARE(GameWords::Line({}), QString());
        // Plain has no name of its own, which matches Taken giving the bare square name for Plain
        // above.
        QCOMPARE(GameWords::CaptureRuleName(CaptureRule::Plain), QString());
        QCOMPARE(GameWords::CaptureRuleName(CaptureRule::Plus), QString("Plus"));
    }

    // Russian is restored once all slots have run.
    void cleanupTestCase() { Speak(Language::Russian); }
};

QTEST_MAIN(GameWordsTest)
#include "game_words_qtest.moc"
