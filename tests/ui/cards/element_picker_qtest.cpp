// The element picker, opened from a square's element label: it opens on the empty item,
// its item is the element number, and it stays wholly on the screen.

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
        QString shown;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::ElementPickerWindow*>(w);
            for (int i = 0; i < item; ++i)
                QTest::keyClick(picker->pElement, Qt::Key_Down);
            shown = picker->pElement->currentText();
            QTest::keyClick(picker->pElement, Qt::Key_Return);
        });
        t.Click(t.Label("lElement31"));
        QCOMPARE(shown, name);
        QCOMPARE(t.Text("lElement31"), code);
        QCOMPARE(t.Records().board.cells[3][1].fieldElement, code.toStdString());
        QVERIFY(!t.selectElement.isVisible());
    }

    // The picker opens on the empty item, so confirming at once, or closing it, clears the
    // square's element.
    void opensOnTheEmptyItem_data() {
        QTest::addColumn<bool>("byClose");
        QTest::newRow("OK") << false;
        QTest::newRow("close request") << true;
    }
    void opensOnTheEmptyItem() {
        QFETCH(bool, byClose);
        CatalogueDir catalogue;
        Table t(catalogue.Path());
        t.PickElement(22, 6);
        QCOMPARE(t.Text("lElement22"), QString("E"));
        QStringList items;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::ElementPickerWindow*>(w);
            for (int i = 0; i < picker->pElement->count(); ++i)
                items << picker->pElement->itemText(i);
            if (byClose)
                picker->close();
            else
                picker->bOK->click();
        });
        t.Click(t.Label("lElement22"));
        QCOMPARE(items, (QStringList{"", "Fire", "Ice", "Thunder", "Water", "Wind", "Earth",
                                     "Poison", "Holy"}));
        QCOMPARE(t.Text("lElement22"), QString());
        QVERIFY(t.Records().board.cells[2][2].fieldElement.empty());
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
