// The card picker, opened from the table's hand labels: its sorted list, a fresh start at
// every showing, no way out without a choice unless there is nothing to choose, and what
// the chosen card puts into the slot.

#include "support/title_fits.h"
#include "ui/table/table_harness.h"

#include "cards/card_filter.h"
#include "support/card_catalogues.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::OnNextModal;
using kav::test::Table;

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

const QByteArray& kCards = kav::test::kPickerCards;

QStringList Items(const kav::CardPickerWindow* picker) {
    QStringList items;
    for (int i = 0; i < picker->pCardName->count(); ++i)
        items << picker->pCardName->itemText(i);
    return items;
}

QStringList Preview(const kav::CardPickerWindow* picker) {
    return {picker->lLeft->text(), picker->lup->text(), picker->lRight->text(),
            picker->lDown->text(), picker->lElement->text()};
}

} // namespace

class SelectCardTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    // Sorted whatever the file's order; each showing starts with nothing chosen, an empty
    // preview and OK disabled, whatever the showing before left.
    void sortedListAndFreshStart() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        QStringList first;
        QStringList preview;
        QString title;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            title = picker->windowTitle();
            first = Items(picker);
            picker->pCardName->setCurrentIndex(picker->pCardName->findText("zeta"));
            preview = Preview(picker);
            picker->bOK->click();
        });
        t.Click(t.Label("lElement3"));
        QCOMPARE(title, U("Выбор карты: противник, место 3")); // the place it fills
        QCOMPARE(first, (QStringList{"Alpha", "beta", "zeta", U("Гром"), U("Десятка"),
                                     U("Повелитель Бурь Севера")}));
        QCOMPARE(preview, (QStringList{"1", "2", "3", "4", "I"}));

        bool fresh = false;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            fresh = picker->pCardName->currentIndex() == -1 && !picker->bOK->isEnabled() &&
                    Preview(picker) == QStringList(5, QString()) && picker->pCardName->hasFocus();
            picker->pCardName->setCurrentIndex(0);
            picker->bOK->click();
        });
        t.Click(t.Label("lDown8"));
        QVERIFY(fresh);
        QCOMPARE(t.main.CardBox(8)->title(), QString("Alpha"));
    }

    // Escape or a close request, before or after a choice, leaves the slot as it was.
    void escapeOrCloseLeavesTheSlotAsItWas_data() {
        QTest::addColumn<bool>("escape"); // else a close request
        QTest::addColumn<bool>("choose"); // a card chosen first
        QTest::newRow("Escape") << true << false;
        QTest::newRow("Escape after a choice") << true << true;
        QTest::newRow("close request") << false << false;
        QTest::newRow("close request after a choice") << false << true;
    }
    void escapeOrCloseLeavesTheSlotAsItWas() {
        QFETCH(bool, escape);
        QFETCH(bool, choose);
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(9, "Alpha");
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            if (choose)
                picker->pCardName->setCurrentIndex(picker->pCardName->findText(U("Гром")));
            if (escape)
                QTest::keyClick(picker->pCardName, Qt::Key_Escape);
            else
                picker->close();
        });
        t.Click(t.Label("lUp9"));
        QVERIFY(!t.selectCard.isVisible());
        QCOMPARE(t.main.CardBox(9)->title(), QString("Alpha"));
        QCOMPARE(t.Records().Slot(9).name, "Alpha");
        QCOMPARE(t.Text("lLeft9"), QString("5"));
    }

    // A caller that needs a card: before a choice neither a close request nor Escape nor
    // Enter ends the picker; after a choice made with the keyboard, Enter confirms it.
    void aRequiredChoiceHasNoWayOutWithoutOne() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.selectCard.SetChoiceRequired(true);
        bool stayed = false;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            picker->close();
            QTest::keyClick(picker->pCardName, Qt::Key_Escape);
            QTest::keyClick(picker->pCardName, Qt::Key_Return);
            stayed = picker->isVisible();
            QTest::keyClick(picker->pCardName, Qt::Key_Down); // the first card
            QTest::keyClick(picker->pCardName, Qt::Key_Down); // the second
            QTest::keyClick(picker->pCardName, Qt::Key_Return);
        });
        t.Click(t.Label("lRight2"));
        t.selectCard.SetChoiceRequired(false);
        QVERIFY(stayed);
        QVERIFY(!t.selectCard.isVisible());
        QCOMPARE(t.main.CardBox(2)->title(), QString("beta"));
        QCOMPARE(t.Records().Slot(2).up, "3");
    }

    void aCardWithBadRanksIsShownDisabledWithTheReason_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ranks") << U("Десятка") << U("«10», «Z»");
        QTest::newRow("element out of range") << U("Девятая") << U("неизвестная стихия «9»");
        QTest::newRow("element by name") << U("Пламя") << U("неизвестная стихия «Fire»");
    }

    // A card whose ranks would not play as written, or whose element is unknown, cannot be
    // chosen (a saved game could not hold it): it is listed disabled and marked, with the
    // reason and the way to mend it as its tip; reached all the same, it shows no preview and
    // OK stays off.
    void aCardWithBadRanksIsShownDisabledWithTheReason() {
        QFETCH(QString, card);
        QFETCH(QString, reason);
        CatalogueDir catalogue(kCards + "[Девятая]\nLeft=1\nUp=1\nRight=1\nDown=1\nElement=9\n"
                                        "[Пламя]\nLeft=1\nUp=1\nRight=1\nDown=1\nElement=Fire\n");
        Table t(catalogue.Path());
        QString tip, goodTip;
        bool marked = false, goodMarked = true, okOn = true;
        QStringList preview;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            const auto* model = qobject_cast<QStandardItemModel*>(picker->pCardName->model());
            const QStandardItem* bad = model->item(picker->pCardName->findText(card));
            const QStandardItem* good = model->item(picker->pCardName->findText("Alpha"));
            marked = !bad->icon().isNull() && !bad->isEnabled() && !bad->isSelectable();
            tip = bad->toolTip();
            goodMarked = !good->icon().isNull() || !good->isEnabled();
            goodTip = good->toolTip();
            picker->pCardName->setCurrentIndex(picker->pCardName->findText(card));
            preview = Preview(picker);
            okOn = picker->bOK->isEnabled();
            QTest::keyClick(picker->pCardName, Qt::Key_Return);
            QTest::keyClick(picker->pCardName, Qt::Key_Escape);
        });
        t.Click(t.Label("lUp3"));
        QVERIFY(marked);
        QVERIFY2(tip.contains(reason), qPrintable(tip));
        QVERIFY2(tip.contains(U("редакторе карт")), qPrintable(tip));
        QVERIFY(!goodMarked);
        QVERIFY(goodTip.isEmpty());
        QCOMPARE(preview, (QStringList{"", "", "", "", ""}));
        QVERIFY(!okOn);
        QVERIFY(t.main.CardBox(3)->title().isEmpty());
    }

    // The picker opens on the card the slot holds, previewed and ready to take again; an
    // empty slot opens it with nothing chosen.
    void opensOnTheSlotsCard() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(9, U("Гром"));
        QString current;
        QStringList preview;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            current = picker->pCardName->currentText();
            preview = Preview(picker);
            QTest::keyClick(picker->pCardName, Qt::Key_Return);
        });
        t.Click(t.Label("lUp9"));
        QCOMPARE(current, U("Гром"));
        QCOMPARE(preview, (QStringList{"A", "1", "1", "1", ""}));
        QCOMPARE(t.main.CardBox(9)->title(), U("Гром"));
        int index = 0;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            index = picker->pCardName->currentIndex();
            QTest::keyClick(picker->pCardName, Qt::Key_Escape);
        });
        t.Click(t.Label("lUp8"));
        QCOMPARE(index, -1);
    }

    // Typing narrows the list to the cards found by any part of the name, ignoring case, or
    // by ranks or element; the first card that can be chosen is chosen, and Enter takes it.
    void typingFiltersTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("taken"); // "" when nothing can be taken
        const QString lord = U("Повелитель Бурь Севера");
        QTest::newRow("part of a name, any case") << "LPH" << QStringList{"Alpha"} << "Alpha";
        QTest::newRow("Cyrillic, any case") << U("бурь С") << QStringList{lord} << lord;
        QTest::newRow("ranks") << "a1" << QStringList{U("Гром")} << U("Гром");
        QTest::newRow("element") << "wind" << QStringList{lord} << lord;
        QTest::newRow("name and ranks") << "a 5" << QStringList{"Alpha"} << "Alpha";
        QTest::newRow("name or ranks, a bad card listed")
            << "Z" << QStringList{"zeta", U("Десятка")} << "zeta";
        QTest::newRow("only a card that cannot be chosen")
            << U("десят") << QStringList{U("Десятка")} << "";
        QTest::newRow("nothing") << "qq" << QStringList{} << "";
    }
    void typingFiltersTheList() {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(QString, taken);
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(6, "beta");
        QStringList items;
        QString filter;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            for (QChar c : typed) // typed with the list focused, as a keyboard would
                QTest::sendKeyEvent(QTest::Click, picker->pCardName, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            items = Items(picker);
            filter = picker->pFilter->text();
            QTest::keyClick(picker->pCardName, Qt::Key_Return);
            if (picker->isVisible())
                QTest::keyClick(picker->pCardName, Qt::Key_Escape);
        });
        t.Click(t.Label("lLeft6"));
        QCOMPARE(filter, typed);
        QCOMPARE(items, listed);
        QCOMPARE(t.main.CardBox(6)->title(), taken.isEmpty() ? QString("beta") : taken);
    }

    // The filter chooses the first card that can be chosen, never one listed disabled before
    // it.
    void theFilterChoosesOnlyACardThatCanBeChosen() {
        CatalogueDir catalogue("[Aa Bad]\nLeft=1\nUp=10\nRight=1\nDown=1\n"
                               "[Ab Unknown]\nLeft=1\nUp=1\nRight=1\nDown=1\nElement=9\n"
                               "[Ac Good]\nLeft=1\nUp=2\nRight=3\nDown=4\n");
        Table t(catalogue.Path());
        QString current;
        bool okOn = false;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            QTest::keyClicks(picker->pFilter, "a");
            current = picker->pCardName->currentText();
            okOn = picker->bOK->isEnabled();
            QTest::keyClick(picker->pCardName, Qt::Key_Escape);
        });
        t.Click(t.Label("lUp2"));
        QCOMPARE(current, QString("Ac Good"));
        QVERIFY(okOn);
    }

    // A catalogue of cards none of which can be chosen offers nothing: a required choice can
    // be left, whatever makes the cards unplayable.
    void nothingChoosableCanBeLeft_data() {
        QTest::addColumn<QByteArray>("cards");
        QTest::newRow("bad ranks") << QByteArray("[A]\nLeft=10\n[B]\nUp=Z\n");
        QTest::newRow("unknown elements")
            << QByteArray("[A]\nLeft=1\nElement=9\n[B]\nUp=2\nElement=Fire\n");
    }
    void nothingChoosableCanBeLeft() {
        QFETCH(QByteArray, cards);
        CatalogueDir catalogue(cards);
        Table t(catalogue.Path());
        t.selectCard.SetChoiceRequired(true);
        bool left = false;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            QTest::keyClick(picker->pCardName, Qt::Key_Escape);
            left = !picker->isVisible();
            if (!left)
                picker->done(QDialog::Rejected);
        });
        t.Click(t.Label("lUp2"));
        t.selectCard.SetChoiceRequired(false);
        QVERIFY(left);
    }

    // What the filter finds, word by word: a word is found in the name in any case, in the
    // ranks read left, up, right, down in any case, or at the start of the element's name.
    void cardMatches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        // "Moss Sprite": left A, up 9, right 1, down empty; Fire.
        QTest::newRow("the whole query in the name") << "SS SPR" << true;
        QTest::newRow("a word of the name in another case, a word of the ranks")
            << "moss A9" << true;
        QTest::newRow("ranks in another case") << "sprite a91" << true;
        QTest::newRow("ranks in their order, the empty one as -") << "91-" << true;
        QTest::newRow("ranks out of their order") << "9A" << false;
        QTest::newRow("ranks up before left") << "moss 9A1" << false;
        QTest::newRow("the start of the element") << "moss fi" << true;
        QTest::newRow("the element in another case") << "FIRE" << true;
        QTest::newRow("the element not at its start") << "moss ire" << false;
        QTest::newRow("a word found nowhere") << "moss owl" << false;
    }
    void cardMatches() {
        QFETCH(QString, query);
        QFETCH(bool, found);
        const kav::CardEntry moss{"Moss Sprite", "A", "9", "1", "", 1};
        QCOMPARE(kav::CardMatches(moss, query), found);
    }

    // With nothing to offer, Escape closes the picker and the slot keeps its card.
    void emptyCatalogueCanBeLeft_data() {
        QTest::addColumn<bool>("escape"); // else a close request
        QTest::newRow("Escape") << true;
        QTest::newRow("close request") << false;
    }
    void emptyCatalogueCanBeLeft() {
        QFETCH(bool, escape);
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(4, "Alpha");
        QFile::resize(catalogue.dir.filePath("Cards.ini"), 0);
        int items = -1;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            items = picker->pCardName->count();
            if (escape)
                QTest::keyClick(picker->pCardName, Qt::Key_Escape);
            else
                picker->close();
        });
        t.Click(t.Label("lUp4"));
        QCOMPARE(items, 0);
        QVERIFY(!t.selectCard.isVisible());
        QCOMPARE(t.main.CardBox(4)->title(), QString("Alpha"));
        QCOMPARE(t.Records().Slot(4).name, "Alpha");
        QCOMPARE(t.Text("lUp4"), QString("5"));
        QVERIFY(t.CanDrag(4));
    }

    // The title, naming the hand place, shows whole at every size of the font; the list, OK
    // and the filter take the window's width.
    void wideEnoughForItsTitle_data() { kav::test::FontPixelRows(); }

    void wideEnoughForItsTitle() {
        QFETCH(int, pixels);
        kav::CardPickerWindow picker;
        kav::test::SetFontPixels(picker, pixels);
        picker.SetPlace(QStringLiteral("противник, место 4"));
        QCOMPARE(picker.windowTitle(), QString("Выбор карты: противник, место 4"));
        QVERIFY(kav::test::TitleFits(picker));
        for (QWidget* w :
             {static_cast<QWidget*>(picker.pCardName), static_cast<QWidget*>(picker.pFilter)})
            QCOMPARE(w->width(), picker.width());
        QVERIFY(picker.rect().contains(picker.bOK->geometry()));
    }

    // A long name fills the caption whole and the record with 14 characters; a filled slot
    // is replaced entirely and stays draggable; either side's slot takes the same card.
    void chosenCardFillsTheSlot() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        const QString lord = U("Повелитель Бурь Севера");
        t.PickCard(3, "zeta");
        t.PickCard(3, lord, "lElement");
        t.PickCard(7, lord, "lLeft");
        for (int slot : {3, 7}) {
            const QString k = QString::number(slot);
            const kav::Card& card = t.Records().Slot(slot);
            QCOMPARE(t.main.CardBox(slot)->title(), lord);
            QCOMPARE(QString::fromUtf8(card.name.str()), U("Повелитель Бур"));
            QCOMPARE(t.Text("lLeft" + k), QString("7"));
            QCOMPARE(card.left, "7");
            QCOMPARE(t.Text("lRight" + k), QString());
            QVERIFY(card.right.empty());
            QCOMPARE(t.Text("lElement" + k), QString("w"));
            QCOMPARE(card.element, "w");
            QCOMPARE(card.owner, slot <= 5 ? kav::kOpponent : kav::kPlayer);
            QVERIFY(t.CanDrag(slot));
        }
        // Filling a slot leaves the scores, colours and field alone.
        QCOMPARE(t.Fill(3), kav::ui::kOpponentColour);
        QCOMPARE(t.Text("lScore1"), QString("5"));
    }
};

QTEST_MAIN(SelectCardTest)
#include "card_picker_qtest.moc"
