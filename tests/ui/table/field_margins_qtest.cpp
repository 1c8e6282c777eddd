// Margins on the field: with the option on, pointing at or holding a card of the side whose
// turn it is shows best play on every free square once it is known; other cards show nothing.

#include "ui/table/table_harness.h"

#include "search/advice.h"
#include "search/perfect.h"
#include "stats/statistics_window.h"
#include "widgets/game_words.h"

#include <QAction>
#include <QCheckBox>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;
using kav::test::TenDistinctCards;

// Each test builds its own Table on a shared catalogue of ten distinct cards; the helpers read the
// nine margin labels by square code and move the pointer onto a card box of a hand.
class FieldMarginsTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{TenDistinctCards()};

    QLabel* Margin(const Table& t, int square) {
        return t.Label("lFieldMargin" + QString::number(square));
    }
    // Counts the visible margin labels over the nine squares coded 11 to 33, so three cards laid
    // leave at most six that can show.
    int Shown(const Table& t) {
        int shown = 0;
        for (int square : {11, 12, 13, 21, 22, 23, 31, 32, 33})
            shown += Margin(t, square)->isVisible();
        return shown;
    }
    void PointAt(Table& t, int slot) {
        QTest::mouseMove(t.main.CardBox(slot), QPoint(50, 8));
        // Hover state arrives through events, so the check waits until the box reports the pointer
        // over it.
        QTRY_VERIFY(t.main.CardBox(slot)->underMouse());
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void marginsOfTheCardPointedAt() {
        Table t(catalogue_.Path());
        auto* option = t.main.findChild<QAction*>("actionFieldMargins");
        QVERIFY(option && option->isCheckable() && !option->isChecked());
        QCOMPARE(option->text(), QStringLiteral("Оценки на поле"));
        t.Find<QCheckBox>("cSame")->setChecked(true);
        t.Click(t.Button("bReset"));
        // Three moves leave six free squares and the opponent to move, so slot 2, still in the
        // opponent's hand, gets margins and slot 8 does not.
        for (auto [slot, square] : {std::pair{6, 22}, std::pair{1, 11}, std::pair{7, 33}})
            t.DragToSquare(slot, square);
        QCOMPARE(t.main.Session().NextSide(), kav::kOpponent);
        std::atomic<bool> cancel{false};
        // The expected margins come from a separate full search of the same position; the cancel
        // flag is never set.
        const kav::PerfectOutcome core = kav::SearchPerfect(
            kav::MakeSearchInput(t.Records(), kav::kOpponent, t.main.Session().Rules()), cancel);

        PointAt(t, 2);
        QCOMPARE(Shown(t), 0); // the option is off
        option->trigger();
        // Turning the option on starts analysis, and the wait lasts until the best play for this
        // position is known.
        QTRY_VERIFY_WITH_TIMEOUT(t.main.Analysis().BestPlayHere(), 60000); // searched ahead
        PointAt(t, 8);
        // Pointing away and back makes the view read the hover again now that the results exist.
        PointAt(t, 2);
        QCOMPARE(Shown(t), 6);
        for (const kav::PerfectMove& m : core.moves) {
            if (m.slot != 2)
                continue;
            const QString text = Margin(t, m.square)->text();
            // A move with no margin is expected as an en dash; wrapping it in '>' and '<' matches
            // the whole text of a tag, not part of a longer number.
            const QString number =
                m.margin ? kav::ui::GameWords::Margin(*m.margin) : QStringLiteral("\u2013");
            QVERIFY2(text.contains(">" + number + "<"), qPrintable(text));
            const bool best = core.best->slot == 2 && core.best->square == m.square;
            QCOMPARE(text.contains(QStringLiteral("лучший ход")), best);
        }
        PointAt(t, 8); // the player's card: not its turn
        QCOMPARE(Shown(t), 0);

        // Remembered between runs.
        Table again(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, {},
            t.preferencesDir.filePath("Kavessa.ini"));
        // A table opened on the first one's preferences file shows the option is saved.
        QVERIFY(again.main.findChild<QAction*>("actionFieldMargins")->isChecked());
    }
};

QTEST_MAIN(FieldMarginsTest)
#include "field_margins_qtest.moc"
