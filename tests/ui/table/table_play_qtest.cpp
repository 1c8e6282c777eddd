// Playing on the table: games set up by hand through the pickers and played with the mouse
// to each result, the rule options reaching the captures, refused drops, the hand boxes as
// dock sites, and the field display.

#include "ui/table/table_harness.h"

#include "support/card_catalogues.h"

#include "rules/play.h"

#include <QCheckBox>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;

namespace {

const QByteArray& kCards = kav::test::kWeakAndStrong;

QString Name(const char* s) {
    return QString::fromUtf8(s);
}

// Ten equal cards, those of slots 1 to 8 laid on every square but the bottom-right one (33):
// the ninth card is still to be laid.
bool OneCardLeft(Table& t) {
    for (int slot = 1; slot <= 10; ++slot)
        t.PickCard(slot, "Weak");
    const int squares[] = {11, 12, 13, 21, 22, 23, 31, 32};
    for (int i = 0; i < 8; ++i)
        if (!t.main.PlayCard(i + 1, squares[i]))
            return false;
    return true;
}

} // namespace

class TablePlayTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void wholeGameToEachResult_data() {
        QTest::addColumn<QString>("opponentCard");
        QTest::addColumn<QString>("playerCard");
        QTest::addColumn<int>("opponentScore");
        QTest::addColumn<int>("playerScore");
        QTest::addColumn<QString>("message");
        QTest::newRow("player ahead") << "Weak"
                                      << "Strong" << 1 << 9 << Name("Победа - это здорово!");
        QTest::newRow("draw") << "Weak"
                              << "Weak" << 5 << 5 << Name("И все же ничья");
        QTest::newRow("opponent ahead") << "Strong"
                                        << "Weak" << 9 << 1 << Name("Это полный провал...");
    }

    // Five cards a side entered through the card picker, laid by dragging in turns on
    // squares 11, 12, 13, 21, ..., 33 with the opponent first.
    void wholeGameToEachResult() {
        QFETCH(QString, opponentCard);
        QFETCH(QString, playerCard);
        QFETCH(int, opponentScore);
        QFETCH(int, playerScore);
        QFETCH(QString, message);
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        for (int slot = 1; slot <= 10; ++slot)
            t.PickCard(slot, slot <= 5 ? opponentCard : playerCard);
        QCOMPARE(t.Find<QGroupBox>("gCard6")->title(), playerCard);

        const int squares[] = {11, 12, 13, 21, 22, 23, 31, 32, 33};
        const int hands[] = {1, 6, 2, 7, 3, 8, 4, 9, 5};
        QString shown;
        for (int i = 0; i < 9; ++i) {
            shown = t.Play(hands[i], squares[i]);
            QGroupBox* square = t.Find<QGroupBox>("Field" + QString::number(squares[i]));
            QGroupBox* card = t.Find<QGroupBox>("gCard" + QString::number(hands[i]));
            QCOMPARE(card->parentWidget(), square);
            QCOMPARE(card->pos(), QPoint(12, 12)); // centred: (129 - 105) / 2, (137 - 113) / 2
            QVERIFY(!square->isEnabled());
            if (i < 8)
                QVERIFY(shown.isEmpty());
        }
        QCOMPARE(shown, Name("Конец игры|") + message);
        QCOMPARE(t.Text("lScore1"), QString::number(opponentScore));
        QCOMPARE(t.Text("lScore2"), QString::number(playerScore));
        // The cards on the field show their owners: all the opponent's points lie there,
        // the player keeps one card in hand.
        int pink = 0;
        for (int slot = 1; slot <= 9; ++slot)
            pink += t.Fill(slot) == kav::ui::kOpponentColour;
        QCOMPARE(pink, opponentScore);
        QCOMPARE(t.Records().board.moveCount, 9);
    }

    void ruleOptionsReachTheCaptures_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("playerCard");
        QTest::addColumn<int>("playerScore");
        QTest::addColumn<QString>("effect");
        QTest::newRow("basic only") << ""
                                    << "Pair" << 5 << "";
        QTest::newRow("Same") << "cSame"
                              << "Pair" << 7 << "";
        QTest::newRow("Plus without equal sums") << "cPlus"
                                                 << "Pair" << 5 << "";
        QTest::newRow("Plus") << "cPlus"
                              << "Hollow" << 7 << "";
        QTest::newRow("Same without equal ranks") << "cSame"
                                                  << "Hollow" << 5 << "";
        QTest::newRow("Elemental, own element") << "cElemental"
                                                << "Pair" << 7 << "+1";
        QTest::newRow("Elemental, no element") << "cElemental"
                                               << "Hollow" << 5 << "-1";
    }

    // Opponent "Weak" below and "Twos" above square 12, which is Fire; the player's card is
    // laid between them with one rule box ticked.
    void ruleOptionsReachTheCaptures() {
        QFETCH(QString, box);
        QFETCH(QString, playerCard);
        QFETCH(int, playerScore);
        QFETCH(QString, effect);
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(1, "Weak");
        t.PickCard(2, "Twos");
        t.PickCard(6, playerCard, "lLeft");
        t.PickElement(12, 1);
        QCOMPARE(t.Text("lElement12"), QString("F"));
        if (!box.isEmpty())
            t.Click(t.Find<QCheckBox>(box));
        t.Play(1, 11);
        t.Play(2, 13);
        t.Play(6, 12);
        QCOMPARE(t.Text("lScore2"), QString::number(playerScore));
        QCOMPARE(t.Text("lScore1"), QString::number(10 - playerScore));
        QCOMPARE(t.Text("lEffect12"), effect);
        QCOMPARE(t.Text("lEffect11"), QString()); // no element there
        const QColor captured =
            playerScore == 7 ? kav::ui::kPlayerColour : kav::ui::kOpponentColour;
        QCOMPARE(t.Fill(1), captured);
        QCOMPARE(t.Fill(2), captured);
    }

    // The effect labels follow the Elemental box at once, both ways.
    void elementalBoxShowsAndHidesEffects() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(6, "Pair");
        t.PickCard(7, "Weak");
        t.PickCard(8, "Weak");
        t.PickElement(11, 1); // Fire: Pair's own element
        t.PickElement(12, 4); // Water
        t.Play(6, 11);
        t.Play(7, 12);
        t.Play(8, 13);
        QCOMPARE(t.Text("lEffect11"), QString());
        t.Click(t.Find<QCheckBox>("cElemental"));
        QCOMPARE(t.Text("lEffect11"), QString("+1"));
        QCOMPARE(t.Text("lEffect12"), QString("-1"));
        QCOMPARE(t.Text("lEffect13"), QString());
        QCOMPARE(t.Text("lEffect22"), QString());
        t.Click(t.Find<QCheckBox>("cElemental"));
        QCOMPARE(t.Text("lEffect11"), QString());
        QCOMPARE(t.Text("lEffect12"), QString());
    }

    // Same Wall: the board's flag follows the box, and a card against the wall takes part in Same.
    void sameWallCountsTheEdge() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.Click(t.Find<QCheckBox>("cSameWall"));
        t.Click(t.Find<QCheckBox>("cSame"));
        QCOMPARE(t.Records().board.sameWall, true);
        t.PickCard(1, "Strong");
        t.PickCard(6, "Strong");
        t.Play(1, 11); // opponent's Strong at the bottom-left corner
        t.Play(6, 12); // player's Strong: Left meets the wall (A = A), Down meets 11's Up (A = A)
        QCOMPARE(t.Text("lScore2"), QString("6"));
        QCOMPARE(t.Fill(1), kav::ui::kPlayerColour);
        t.Click(t.Find<QCheckBox>("cSameWall"));
        QCOMPARE(t.Records().board.sameWall, false);
    }

    // Drops the game refuses leave the card box where it was and change nothing.
    void refusedDropsGoBack() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(1, "Weak");
        t.PickCard(2, "Weak");
        QGroupBox* card2 = t.Find<QGroupBox>("gCard2");
        QGroupBox* hand = t.Find<QGroupBox>("gCardBox1");
        const QPoint home = card2->pos();
        t.Play(1, 22);

        // Onto the occupied square: not a dock site, back home.
        t.DragToSquare(2, 22);
        QCOMPARE(card2->parentWidget(), hand);
        QCOMPARE(card2->pos(), home);
        // Onto the score: no dock site there, back home.
        t.Drag(2, t.Find<QWidget>("lScore1"));
        QCOMPARE(card2->parentWidget(), hand);
        QCOMPARE(card2->pos(), home);
        QCOMPARE(t.Records().board.moveCount, 1);

        // An empty slot cannot be lifted at all; a program's dock of it is refused.
        QGroupBox* empty = t.Find<QGroupBox>("gCard3");
        const QPoint emptyHome = empty->pos();
        t.DragToSquare(3, 11);
        QCOMPARE(empty->parentWidget(), hand);
        QCOMPARE(empty->pos(), emptyHome);
        QVERIFY(!t.main.PlayCard(3, 11));
        QCOMPARE(empty->parentWidget(), hand);

        // A played card on its locked square neither moves nor opens the picker.
        QGroupBox* card1 = t.Find<QGroupBox>("gCard1");
        t.DragToSquare(1, 33);
        QCOMPARE(card1->parentWidget(), t.main.Square(22));
        bool pickerOpened = false;
        const auto watching = kav::test::OnNextModal([&](QWidget* w) {
            pickerOpened = true;
            if (auto* picker = qobject_cast<kav::CardPickerWindow*>(w)) {
                picker->pCardName->setCurrentIndex(0);
                picker->bOK->click();
            }
        });
        t.Click(t.Label("lLeft1"));
        QTest::qWait(150);
        *watching = false;
        QVERIFY(!pickerOpened);
        QCOMPARE(t.Records().board.moveCount, 1);
        QVERIFY(t.Records().Slot(2).laid == 0);
    }

    // The release only asks: the game is played, and the table drawn from it, once the
    // release has been handled. Until then the card box lies where it was let go and no other
    // card is taken up; a drop the game refuses then goes back to its hand, and a drop asked
    // on a game replaced since is not played.
    void dropIsPlayedOnceTheReleaseIsHandled() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        for (int slot : {1, 2, 6})
            t.PickCard(slot, "Weak");
        kav::TableView& view = t.View();
        QGroupBox* card1 = t.main.CardBox(1);
        QGroupBox* card2 = t.main.CardBox(2);
        QGroupBox* card6 = t.main.CardBox(6);
        const QPoint home2 = card2->pos();
        const QPoint home6 = card6->pos();

        t.LetGo(t.Carry(1, t.main.Square(22)));
        const QRect letGo = card1->geometry();
        QCOMPARE(card1->parentWidget(), &view);
        QCOMPARE(t.Records().board.moveCount, 0);
        QVERIFY(view.PlayPending());
        // Another drag before the play is made takes nothing up.
        QLabel* grip = t.Label("lUp2");
        const QPoint from = t.main.mapFromGlobal(grip->mapToGlobal(grip->rect().center()));
        const QPoint to = t.main.mapFromGlobal(
            t.main.Square(33)->mapToGlobal(t.main.Square(33)->rect().center()));
        t.Mouse(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            t.Mouse(QEvent::MouseMove, from + (to - from) * step / 4);
        t.LetGo(to);
        QCOMPARE(card2->parentWidget(), t.Box("gCardBox1"));
        QCOMPARE(card2->pos(), home2);
        QCOMPARE(card1->geometry(), letGo);
        QCOMPARE(card1->parentWidget(), &view);
        t.MakeAskedPlay();
        QVERIFY(!view.PlayPending());
        QCOMPARE(t.Records().board.moveCount, 1);
        QCOMPARE(t.Records().board.cells[2][2].cardTag, "1");
        QCOMPARE(card1->parentWidget(), t.main.Square(22));
        QCOMPARE(card1->pos(), QPoint((t.main.Square(22)->width() - card1->width()) / 2,
                                      (t.main.Square(22)->height() - card1->height()) / 2));
        QCOMPARE(card2->pos(), home2);
        QVERIFY(!t.Records().Slot(2).laid);

        // Refused (the square is taken): where it was let go until then, then home.
        t.LetGo(t.Carry(6, t.main.Square(22)));
        QCOMPARE(card6->parentWidget(), &view);
        t.MakeAskedPlay();
        QCOMPARE(card6->parentWidget(), t.Box("gCardBox2"));
        QCOMPARE(card6->pos(), home6);
        QCOMPARE(t.Records().board.moveCount, 1);

        // The game replaced before the play is made (a new game or an opened one drops the
        // card held): not played, home.
        t.LetGo(t.Carry(6, t.main.Square(33)));
        view.DropHeld();
        t.MakeAskedPlay();
        QCOMPARE(t.Records().board.moveCount, 1);
        QCOMPARE(card6->parentWidget(), t.Box("gCardBox2"));
        QCOMPARE(card6->pos(), home6);
        t.Play(6, 33); // and it can be played again after
        QCOMPARE(card6->parentWidget(), t.main.Square(33));
    }

    // The drop that ends the game: played once the release has been handled, and the result
    // announced once, after that.
    void gameEndingDropAnnouncesOnce() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        QVERIFY(OneCardLeft(t));
        QStringList announced;
        for (int i = 0; i < 2; ++i)
            t.answers.push_back([&](QDialog& box) {
                announced << box.objectName();
                return int(QMessageBox::Ok);
            });
        t.LetGo(t.Carry(9, t.main.Square(33)));
        QCOMPARE(t.Records().board.moveCount, 8);
        t.MakeAskedPlay();
        QCOMPARE(t.Records().board.moveCount, 9);
        QVERIFY(announced.isEmpty()); // not inside the play's step either
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(announced, QStringList{"mGameOver"});
        QCOMPARE(t.main.CardBox(9)->parentWidget(), t.main.Square(33));
    }

    void droppedOnAHandGoesBackHome_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("the other side's hand") << "gCardBox1";
        QTest::newRow("its own hand, over another card") << "gCard9";
        QTest::newRow("the score") << "lScore2";
    }

    // A card box let go anywhere but a free square goes back to its own place in its own
    // hand, unplayed; it can be played from there later, for its own side.
    void droppedOnAHandGoesBackHome() {
        QFETCH(QString, target);
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        t.PickCard(6, "Strong");
        t.PickCard(9, "Weak");
        QGroupBox* card = t.Find<QGroupBox>("gCard6");
        const QPoint home = card->pos();
        t.Drag(6, t.Find<QWidget>(target));
        QCOMPARE(card->parentWidget(), t.Box("gCardBox2"));
        QCOMPARE(card->pos(), home);
        QCOMPARE(t.Records().board.moveCount, 0);
        QCOMPARE(t.Records().Slot(6).laid, 0);

        t.Play(6, 33);
        QCOMPARE(card->parentWidget(), t.main.Square(33));
        QCOMPARE(t.Records().board.cells[3][3].card.owner, kav::kPlayer);
        QCOMPARE(t.Records().board.cells[3][3].cardTag, "6");
    }

    // A card laid by the program (as the computer move lays its card) takes the road of a
    // drag.
    void programmaticPlayTakesTheRoadOfADrag() {
        CatalogueDir catalogue(kCards);
        Table t(catalogue.Path());
        QVERIFY(OneCardLeft(t));
        QVERIFY(!t.main.PlayCard(9, 11)); // taken
        QString shown;
        bool informationOwnedByTable = false;
        kav::test::OnNextModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            shown = box->text();
            informationOwnedByTable =
                box->icon() == QMessageBox::Information && box->parentWidget() == &t.main;
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(t.main.PlayCard(9, 33));
        QCoreApplication::sendPostedEvents(); // the result is announced after the play
        QCOMPARE(shown, Name("И все же ничья"));
        QVERIFY(informationOwnedByTable);
        QCOMPARE(t.main.CardBox(9)->parentWidget(), t.main.Square(33));
        QVERIFY(!t.main.Square(33)->isEnabledTo(t.Box("gFieldBox"))); // locked of its own
    }
};

QTEST_MAIN(TablePlayTest)
#include "table_play_qtest.moc"
