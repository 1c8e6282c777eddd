// The window tests' helper that answers the next modal window fails a test at once, instead
// of hanging, when its action leaves the window open or when no window comes.

#include "ui/table/table_harness.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>

class ModalHelperTest : public QObject {
    Q_OBJECT

  private slots:
    void answersTheBox() {
        QMessageBox box(QMessageBox::Question, "t", "?", QMessageBox::Ok | QMessageBox::Cancel);
        kav::test::OnNextModal(
            [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click(); });
        QCOMPARE(box.exec(), int(QMessageBox::Ok));
    }

    // An action that does not close the window (a box other than the one it was written
    // for): the window is closed for it and the test fails, well before Qt Test's watchdog.
    void aBoxLeftOpenFailsAtOnce() {
        QMessageBox box(QMessageBox::Information, "t", "!", QMessageBox::Ok);
        QElapsedTimer clock;
        clock.start();
        QEXPECT_FAIL("", "the action leaves the box open on purpose", Continue);
        kav::test::OnNextModal([](QWidget*) {});
        box.exec();
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!box.isVisible());
    }

    void noBoxFailsWithinItsLimit() {
        QElapsedTimer clock;
        clock.start();
        QEXPECT_FAIL("", "no box comes on purpose", Continue);
        const auto armed = kav::test::OnNextModal([](QWidget* w) { w->close(); }, 200);
        QTRY_VERIFY_WITH_TIMEOUT(!*armed, 10000);
        QVERIFY(clock.elapsed() < 10000);
    }
};

QTEST_MAIN(ModalHelperTest)
#include "modal_helper_qtest.moc"
