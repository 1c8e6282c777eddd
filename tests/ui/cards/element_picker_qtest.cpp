// The element picker, opened from a square's element label: it opens on the square's element,
// its item is the element number, Escape keeps the square as it was, and it stays wholly on
// the screen.

#include "support/title_fits.h"
#include "ui/table/table_harness.h"

#include <QScreen>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::OnNextModal;
using kav::test::Table;

class SelectElementTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void itemGivesTheCode_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("Water") << 4 << "Water"
                               << "W";
        QTest::newRow("Wind") << 5 << "Wind"
                              << "w";
        QTest::newRow("Fire") << 1 << "Fire"
                              << "F";
        QTest::newRow("Holy") << 8 << "Holy"
                              << "H";
    }

    // Chosen with the keyboard and confirmed with Enter.
    void itemGivesTheCode() {
        QFETCH(int, item);
        QFETCH(QString, name);
        QFETCH(QString, code);
        CatalogueDir catalogue;
        Table t(catalogue.Path());
        QString shown, title;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::ElementPickerWindow*>(w);
            for (int i = 0; i < item; ++i)
                QTest::keyClick(picker->pElement, Qt::Key_Down);
            shown = picker->pElement->currentText();
            title = picker->windowTitle();
            QTest::keyClick(picker->pElement, Qt::Key_Return);
        });
        t.Click(t.Label("lElement31"));
        QCOMPARE(shown, name);
        QCOMPARE(title, QString("Выбор элемента: клетка 31")); // the square it serves
        QCOMPARE(t.Text("lElement31"), code);
        QCOMPARE(t.Records().board.cells[3][1].fieldElement, code.toStdString());
        QVERIFY(!t.selectElement.isVisible());
    }

    // The title, naming the square, shows whole at every size of the font: the window is as
    // wide as it needs, its list and OK within it.
    void wideEnoughForItsTitle_data() { kav::test::FontPixelRows(); }

    void wideEnoughForItsTitle() {
        QFETCH(int, pixels);
        kav::ElementPickerWindow picker;
        kav::test::SetFontPixels(picker, pixels);
        picker.SetPlace(QStringLiteral("клетка 13"));
        QCOMPARE(picker.windowTitle(), QString("Выбор элемента: клетка 13"));
        QVERIFY(kav::test::TitleFits(picker));
        QVERIFY(picker.width() >= 161);
        QVERIFY(picker.rect().contains(picker.bOK->geometry()));
        QCOMPARE(picker.bOK->geometry().right(), picker.width() - 1);
        QCOMPARE(picker.pElement->width(), picker.width() - 24);
    }

    // The picker opens on the square's own element (the empty item on a square without one);
    // OK or Enter takes the item shown, Escape or closing the window keeps the square as it
    // was.
    void opensOnTheSquaresElement_data() {
        QTest::addColumn<int>("before");    // element number on square 22 beforehand
        QTest::addColumn<int>("moves");     // Down presses (negative: Up) before closing
        QTest::addColumn<QString>("close"); // "ok", "enter", "escape" or "close"
        QTest::addColumn<QString>("after"); // the square's element code afterwards
        QTest::newRow("OK at once keeps Earth") << 6 << 0 << "ok"
                                                << "E";
        QTest::newRow("OK on the next item") << 6 << 1 << "ok"
                                             << "P";
        QTest::newRow("Enter on the item above") << 6 << -2 << "enter"
                                                 << "W";
        QTest::newRow("Escape keeps Earth") << 6 << 1 << "escape"
                                            << "E";
        QTest::newRow("closing keeps Earth") << 6 << -3 << "close"
                                             << "E";
        QTest::newRow("no element: opens empty, Escape") << 0 << 2 << "escape"
                                                         << "";
        QTest::newRow("no element: opens empty, OK") << 0 << 1 << "ok"
                                                     << "F";
        QTest::newRow("Holy cleared with OK") << 8 << -8 << "ok"
                                              << "";
    }
    void opensOnTheSquaresElement() {
        QFETCH(int, before);
        QFETCH(int, moves);
        QFETCH(QString, close);
        QFETCH(QString, after);
        CatalogueDir catalogue;
        Table t(catalogue.Path());
        if (before)
            t.PickElement(22, before);
        QString opened;
        QStringList items;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::ElementPickerWindow*>(w);
            opened = picker->pElement->currentText();
            for (int i = 0; i < picker->pElement->count(); ++i)
                items << picker->pElement->itemText(i);
            for (int i = 0; i < std::abs(moves); ++i)
                QTest::keyClick(picker->pElement, moves > 0 ? Qt::Key_Down : Qt::Key_Up);
            if (close == "ok")
                picker->bOK->click();
            else if (close == "enter")
                QTest::keyClick(picker->pElement, Qt::Key_Return);
            else if (close == "escape")
                QTest::keyClick(picker->pElement, Qt::Key_Escape);
            else
                picker->close();
        });
        t.Click(t.Label("lElement22"));
        QCOMPARE(items, (QStringList{"", "Fire", "Ice", "Thunder", "Water", "Wind", "Earth",
                                     "Poison", "Holy"}));
        QCOMPARE(opened, items.value(before));
        QCOMPARE(t.Text("lElement22"), after);
        QCOMPARE(t.Records().board.cells[2][2].fieldElement, after.toStdString());
        QVERIFY(!t.selectElement.isVisible());
    }

    // Opened at the pointer in the screen's bottom-right corner, the picker moves back so
    // that all of it is on the screen; away from the edges it opens at the pointer.
    void keptOnTheScreen() {
        CatalogueDir catalogue;
        Table t(catalogue.Path());
        const QRect area = t.main.screen()->availableGeometry();
        for (const QPoint pointer : {area.bottomRight(), area.topLeft() + QPoint(40, 30)}) {
            QCursor::setPos(pointer);
            QRect placed;
            OnNextModal([&](QWidget* w) {
                placed = w->frameGeometry();
                qobject_cast<kav::ElementPickerWindow*>(w)->bOK->click();
            });
            t.main.ChooseElement(13);
            QVERIFY(area.contains(placed));
            if (pointer != area.bottomRight())
                QCOMPARE(placed.topLeft(), pointer);
        }
    }
};

QTEST_MAIN(SelectElementTest)
#include "element_picker_qtest.moc"
