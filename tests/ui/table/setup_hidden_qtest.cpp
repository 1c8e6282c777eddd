// Set-up mode and hidden cards on the table: a position set up from the keyboard and saved, a
// hidden card named as it is laid, and the statistics window showing the means.
#include "table_harness.h"

#include "session/game_file.h"
#include "stats/statistics_window.h"
#include "table/table_view.h"

#include <QRegularExpression>
#include <QSignalSpy>

using kav::test::CatalogueDir;
using kav::test::OnNextModal;
using kav::test::Table;
using kav::test::TenDistinctCards;

class SetupHiddenTest : public QObject {
    Q_OBJECT

    static void Key(Table& t, int key) {
        QTest::keyClick(&t.main, static_cast<Qt::Key>(key));
        QApplication::processEvents();
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void positionSetUpByKeysAndSaved() {
        CatalogueDir cards(TenDistinctCards());
        QTemporaryDir games;
        const QString file = games.filePath("set-up.json");
        Table t(
            cards.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        t.Click(t.Button("bReset")); // deals ten cards
        auto* view = t.main.findChild<kav::TableView*>();
        QVERIFY(view);

        Key(t, Qt::Key_F6); // set-up
        QVERIFY(t.main.SetupMode());
        Key(t, Qt::Key_1); // the opponent's first card ...
        Key(t, Qt::Key_5); // ... the cursor on the centre ...
        Key(t, Qt::Key_5); // ... laid there, taking nothing
        QVERIFY(t.Records().board.cells[2][2].card.laid);
        Key(t, Qt::Key_T); // the player's turn
        Key(t, Qt::Key_1);
        Key(t, Qt::Key_7); // the player's first card on the top-left square
        Key(t, Qt::Key_7);
        QCOMPARE(view->CursorSquare(), 13);
        Key(t, Qt::Key_O); // that card now the opponent's
        Key(t, Qt::Key_F6);
        QVERIFY(!t.main.SetupMode());
        QCOMPARE(t.Records().board.moveCount, 2);
        QCOMPARE(t.Records().scores, (kav::Scores{6, 4}));
        QCOMPARE(t.main.Session().NextSide(), int(kav::kPlayer));
        QVERIFY(!t.main.Session().CanTakeBack());

        QTest::keyClick(&t.main, Qt::Key_S, Qt::ControlModifier);
        const kav::GameFileContents read = kav::ReadGameFile(file.toStdString());
        QVERIFY2(!read.error, read.error.where.c_str());
        QVERIFY(read.game.setup);
        QCOMPARE(read.game.setup->turn, int(kav::kPlayer));
        QVERIFY(read.game.setup->field ==
                (std::vector<kav::SetupCard>{{13, 6, kav::kOpponent}, {22, 1, kav::kOpponent}}));
        QVERIFY(read.game.moves.empty());

        // Play goes on from it; take-back stops at the set-up position.
        t.DragToSquare(7, 11);
        QCOMPARE(t.Records().board.moveCount, 3);
        QTest::keyClick(&t.main, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t.Records().board.moveCount, 2);
        QVERIFY(!t.main.Session().CanTakeBack());
    }

    void hiddenCardIsNamedWhenLaid() {
        CatalogueDir cards(TenDistinctCards());
        Table t(cards.Path());
        t.Click(t.Button("bReset"));
        Key(t, Qt::Key_F6);
        Key(t, Qt::Key_1);         // the opponent's first card, picked
        Key(t, Qt::Key_Backspace); // its place emptied: a card nobody knows ...
        Key(t, Qt::Key_X);         // ... face down
        Key(t, Qt::Key_F6);
        QVERIFY(t.main.Session().Hidden(1));
        QCOMPARE(t.Box("gCard1")->title(), QStringLiteral("(закрыта)"));
        QCOMPARE(t.Text("lUp1"), QStringLiteral("?"));
        QVERIFY(t.CanDrag(1));

        // Laid, the picker asks which card it was: once the release has been handled, not
        // inside it (while the pressed button's grab holds the pointer).
        bool asked = false;
        OnNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
            if (!picker)
                return;
            asked = true;
            picker->pCardName->setCurrentIndex(picker->pCardName->findText("Card 3"));
            QTest::mouseClick(picker->bOK, Qt::LeftButton);
        });
        t.LetGo(t.Carry(1, t.main.Square(11)));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!asked);
        QVERIFY(!t.Records().board.cells[1][1].card.laid);
        QCOMPARE(t.main.CardBox(1)->parentWidget(), &t.View()); // where it was let go
        t.MakeAskedPlay();
        QVERIFY(asked);
        QVERIFY(t.Records().board.cells[1][1].card.laid);
        QCOMPARE(t.main.CardBox(1)->parentWidget(), t.main.Square(11));
        QVERIFY(!t.main.Session().Hidden(1));
        QCOMPARE(t.Records().board.cells[1][1].card.name.str(), std::string("Card 3"));
        QCOMPARE(t.Box("gCard1")->title().contains("Card 3"), true);
        QCOMPARE(t.Text("lUp1"), QStringLiteral("6"));
    }

    void statisticsShowMeans() {
        CatalogueDir cards(TenDistinctCards());
        QTemporaryDir games;
        Table t(cards.Path());
        kav::StatisticsWindow stat(t.main);
        t.main.SetStatisticsWindow(&stat);
        // Six cards down, the player to move, the opponent's last two cards hidden, a pool
        // of four: six hands.
        kav::SavedGame g;
        const char* faces[10] = {"5A19", "7338", "2A64", "9152", "4786",
                                 "A315", "6279", "3948", "8A23", "1657"};
        for (int i = 0; i < 10; ++i) {
            const std::string f = faces[i];
            g.hands[i] = {"card " + std::to_string(i + 1),
                          f.substr(0, 1),
                          f.substr(1, 1),
                          f.substr(2, 1),
                          f.substr(3, 1),
                          ""};
        }
        g.hidden[3] = g.hidden[4] = true;
        g.hands[3] = g.hands[4] = {};
        g.pool = std::vector<kav::CardFace>{{"p1", "9", "9", "9", "9", ""},
                                            {"p2", "1", "1", "1", "1", ""},
                                            {"p3", "A", "2", "A", "2", ""},
                                            {"p4", "3", "8", "5", "7", ""}};
        g.moves = {{1, 11}, {6, 12}, {2, 13}, {7, 21}, {3, 22}, {8, 23}};
        const QString file = games.filePath("hidden.json");
        QVERIFY(!kav::WriteGameFile(file.toStdString(), g));
        QVERIFY(t.main.OpenGameFile(file));

        QSignalSpy done(&t.main, &kav::MainWindow::SearchDone);
        t.Click(t.Button("bMove2"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        auto* header = stat.findChild<QLabel*>("lMarginHeader");
        QCOMPARE(header->text(), QStringLiteral("Среднее"));
        QCOMPARE(stat.findChild<QLabel*>("Label24")->text(), QStringLiteral("Выиграно"));
        // Each unplayed card's row: a square, shares of the six hands, a mean with one decimal.
        for (int r : {4, 5}) {
            const QString mean = stat.findChild<QLabel*>("lMargin" + QString::number(r))->text();
            QVERIFY2(QRegularExpression("^(\\+|\u2212)?\\d+[.,]\\d$").match(mean).hasMatch(),
                     qPrintable(mean));
            const QString square =
                stat.findChild<QLabel*>("lStat" + QString::number(10 * r))->text();
            QVERIFY(kav::IsSquareCode(square.toInt()));
            QVERIFY(stat.findChild<QLabel*>("lStat" + QString::number(10 * r + 3))
                        ->text()
                        .endsWith(" %"));
        }
        QCOMPARE(stat.findChild<QLabel*>("lTimeLeft")->text(), QStringLiteral("рук: 6 из 6"));
        QVERIFY(stat.findChild<QLabel*>("lBestMove")
                    ->text()
                    .startsWith("Лучший ход против закрытых карт: "));
        // Nothing laid: the suggestion only suggests.
        QCOMPARE(t.Records().board.moveCount, 6);
    }
};

QTEST_MAIN(SetupHiddenTest)
#include "setup_hidden_qtest.moc"
