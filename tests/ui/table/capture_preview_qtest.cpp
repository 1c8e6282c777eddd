// The capture preview: a card carried over a free square marks the cards a drop there would
// take, each with the rule that takes it, as the session's preview says; moving off, letting
// go, or the option off shows nothing.

#include "ui/table/table_harness.h"

#include "support/card_catalogues.h"

#include "session/capture_preview.h"

#include <QAction>
#include <QCheckBox>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;

namespace {

const QByteArray& kCards = kav::test::kCapturePreviewCards;

const int kSquares[] = {11, 12, 13, 21, 22, 23, 31, 32, 33};

} // namespace

class CapturePreviewTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{kCards};

    QStringList Marks(const Table& t) {
        QStringList marks;
        for (int square : kSquares) {
            QLabel* label = t.Label("lCapture" + QString::number(square));
            if (label->isVisible())
                marks << QString::number(square) + ":" + label->text();
        }
        return marks;
    }
    // Presses on the card and carries it to the centre of `square`, without letting go.
    void Carry(Table& t, int slot, int square) {
        QLabel* grip = t.Label("lUp" + QString::number(slot));
        QWidget* target = t.main.Square(square);
        const QPoint from = t.main.mapFromGlobal(grip->mapToGlobal(grip->rect().center()));
        const QPoint to = t.main.mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&t.main, from + (to - from) * step / 4);
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void marksWhatADropWouldTake() {
        Table t(catalogue_.Path());
        auto* option = t.main.findChild<QAction*>("actionCapturePreview");
        QVERIFY(option && option->isCheckable() && option->isChecked());
        t.Click(t.Find<QCheckBox>("cRandomize")); // off: the hands are chosen
        for (int slot = 1; slot <= 5; ++slot)
            t.PickCard(slot, slot == 1 ? "Right Five" : slot == 2 ? "Left Five" : "Low");
        for (int slot = 6; slot <= 10; ++slot)
            t.PickCard(slot, slot == 6 ? "Twins" : "Low");
        t.Click(t.Find<QCheckBox>("cSame"));
        t.Click(t.Find<QCheckBox>("cPlus"));
        t.Play(1, 12);
        t.Play(7, 11);
        t.Play(2, 32);
        t.Play(8, 13);
        t.Play(3, 23);

        const kav::CapturePreview expected = kav::PreviewCaptures(t.main.Session(), 6, 22);
        QVERIFY(!expected.captures.empty());
        QStringList want;
        for (const kav::PreviewCapture& c : expected.captures) {
            const QString rule = c.rule == kav::CaptureRule::Same    ? "Same"
                                 : c.rule == kav::CaptureRule::Plus  ? "Plus"
                                 : c.rule == kav::CaptureRule::Combo ? "Combo"
                                                                     : QStringLiteral("взята");
            want << QString::number(c.square) + ":" + rule;
        }
        Carry(t, 6, 22);
        QCOMPARE(Marks(t), want);
        // Over an occupied square nothing; back over the free one, the same again.
        QTest::mouseMove(&t.main, t.main.mapFromGlobal(t.main.Square(12)->mapToGlobal(
                                      t.main.Square(12)->rect().center())));
        QCOMPARE(Marks(t), QStringList());
        QTest::mouseMove(&t.main, t.main.mapFromGlobal(t.main.Square(22)->mapToGlobal(
                                      t.main.Square(22)->rect().center())));
        QCOMPARE(Marks(t), want);
        // Let go outside the field: the card goes home, the marks go.
        QTest::mouseRelease(&t.main, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(Marks(t), QStringList());
        QCOMPARE(t.Records().board.moveCount, 5);

        option->trigger(); // off, and remembered
        Carry(t, 6, 22);
        QCOMPARE(Marks(t), QStringList());
        QTest::mouseRelease(&t.main, Qt::LeftButton, {}, QPoint(5, 5));
        Table again(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, {},
            t.preferencesDir.filePath("Kavessa.ini"));
        QVERIFY(!again.main.findChild<QAction*>("actionCapturePreview")->isChecked());
    }
};

QTEST_MAIN(CapturePreviewTest)
#include "capture_preview_qtest.moc"
