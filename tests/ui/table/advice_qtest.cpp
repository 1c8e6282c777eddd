// The computer move and the suggestion on the table: their answers against the core search,
// the table locked while they search and unlocked after, the clicks they ignore, the end of
// the game reached by a computer move, and a search cancelled by closing the table.

#include "ui/table/table_harness.h"

#include "search/advice.h"
#include "search/engine.h"
#include "search/perfect.h"
#include "stats/statistics_window.h"
#include "widgets/game_words.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;
using kav::test::TenDistinctCards;

namespace {

const char* kLocked[] = {"gCardBox1", "gCardBox2", "gFieldBox", "gRules",
                         "bMove1",    "bMove2",    "bReset"};

// The answer of the core for the table's game as it stands.
struct Expected {
    kav::CardStats stats;
    std::optional<kav::MoveChoice> choice;
};
Expected CoreAnswer(const kav::MainWindow& main, int side) {
    std::atomic<bool> cancel{false};
    const kav::Game& game = main.Session().Records();
    const kav::SearchOutcome outcome =
        kav::Search(kav::MakeSearchInput(game, side, main.Session().Rules()), cancel);
    return {outcome.cardStats, kav::ChooseMove(game, side, outcome.cardStats)};
}

kav::PerfectOutcome CoreBestPlay(const kav::MainWindow& main, int side) {
    std::atomic<bool> cancel{false};
    return kav::SearchPerfect(
        kav::MakeSearchInput(main.Session().Records(), side, main.Session().Rules()), cancel);
}

} // namespace

class AdviceTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{TenDistinctCards()};

    // A dealt table (fixed seed) with the given plays already made by mouse. Nothing is
    // searched ahead, so each press starts its own search.
    std::unique_ptr<Table> Dealt(const std::vector<std::pair<int, int>>& plays) {
        auto table = std::make_unique<Table>(catalogue_.Path());
        table->main.findChild<QAction*>("actionPonder")->setChecked(false);
        table->Find<QCheckBox>("cSame")->setChecked(true);
        table->Find<QCheckBox>("cPlus")->setChecked(true);
        table->Click(table->Button("bReset")); // the first run ticked the deal
        for (auto [slot, square] : plays)
            table->DragToSquare(slot, square);
        return table;
    }

    bool Locked(Table& t, bool locked) {
        for (const char* name : kLocked)
            if (t.Find<QWidget>(name)->isEnabled() == locked)
                return false;
        return true;
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void computerMovePlaysTheCoreChoice() {
        auto t = Dealt({{6, 22}, {1, 11}, {7, 33}});
        const Expected expected = CoreAnswer(t->main, kav::kOpponent);
        QVERIFY(expected.choice);
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);

        t->Click(t->Button("bMove1"));
        QVERIFY(t->main.Session().SearchRunning());
        QVERIFY(Locked(*t, true));
        QVERIFY(t->Find<QWidget>("bStatistics")->isEnabled());
        QVERIFY(t->Find<QWidget>("bShowRules")->isEnabled());
        QVERIFY(t->Find<QCheckBox>("cRandomize")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);

        QVERIFY(!t->main.Session().SearchRunning());
        QVERIFY(Locked(*t, false));
        const kav::Cell& cell =
            t->Records().board.cells[expected.choice->square / 10][expected.choice->square % 10];
        QVERIFY(cell.card.laid);
        QCOMPARE(cell.cardTag.str(), std::to_string(expected.choice->slot));
        QCOMPARE(t->Records().board.moveCount, 4);
        // The card box sits on its square, which now refuses further drops.
        QGroupBox* square = t->main.Square(expected.choice->square);
        QCOMPARE(t->main.CardBox(expected.choice->slot)->parentWidget(), square);
        QVERIFY(!square->isEnabled());
        const kav::StatsView view = t->main.Analysis().Statistics();
        QVERIFY(view.cardStats == expected.stats);
        QVERIFY(view.proposalSquare == 0);
    }

    void suggestionIsPublishedAndPlaysNothing() {
        auto t = Dealt({{1, 22}, {6, 13}, {2, 31}});
        const kav::Game before = t->Records();
        const Expected expected = CoreAnswer(t->main, kav::kPlayer);
        QVERIFY(expected.choice);
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);

        t->Click(t->Button("bMove2"));
        QVERIFY(Locked(*t, true));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);

        QVERIFY(Locked(*t, false));
        QVERIFY(t->Records().board == before.board);
        const kav::StatsView view = t->main.Analysis().Statistics();
        QVERIFY(view.cardStats == expected.stats);
        const kav::Proposal proposal = kav::ProposalFor(before, *expected.choice);
        QCOMPARE(view.proposalSquare, proposal.square);
        QCOMPARE(view.proposalCard, proposal.card);
        QVERIFY(!view.searchRunning);
        // The statistics window is told: the sentence and the suggested square.
        kav::StatisticsWindow stat(t->main);
        t->main.SetStatisticsWindow(&stat);
        QCOMPARE(stat.findChild<QLabel*>("lPropose")->text(),
                 kav::ui::GameWords::Move(QString::fromStdString(proposal.card), proposal.square));
        QCOMPARE(stat.findChild<QLabel*>("l" + QString::number(proposal.square))->text(),
                 QString::fromStdString(proposal.card));
        QCOMPARE(stat.findChild<QLabel*>("lStat10")->text(),
                 QString::number(expected.stats[0].move));
        // Each row names its card: the player's hand, searched last.
        for (int r = 1; r <= 5; ++r) {
            const kav::CardFace& face = t->main.Session().Face(r + 5);
            const QString card =
                QString::fromStdString(face.name + " (" + face.left + " " + face.up + " " +
                                       face.right + " " + face.down + ")");
            auto* row = stat.findChild<QLabel*>(QStringLiteral("Label%1").arg(r));
            QCOMPARE(row->toolTip(), card);
            QCOMPARE(row->accessibleName(), QStringLiteral("%1: %2").arg(r).arg(card));
        }
        // Beside the counts, each kept move's margin under best play; below, the best move.
        const kav::PerfectOutcome bestPlay = CoreBestPlay(t->main, kav::kPlayer);
        QVERIFY(bestPlay.best && bestPlay.best->margin);
        for (int r = 1; r <= 5; ++r) {
            QString margin;
            for (const kav::PerfectMove& m : bestPlay.moves)
                if (m.slot == r + 5 && m.square == static_cast<int>(expected.stats[r - 1].move))
                    margin = kav::ui::GameWords::Margin(*m.margin);
            QCOMPARE(stat.findChild<QLabel*>(QStringLiteral("lMargin%1").arg(r))->text(), margin);
        }
        QVERIFY(stat.findChild<QLabel*>("lBestMove")
                    ->text()
                    .endsWith(kav::ui::GameWords::MarginWords(*bestPlay.best->margin)));

        // A computer move afterwards withdraws the suggestion.
        t->Click(t->Button("bMove1"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 30000);
        QVERIFY(t->main.Analysis().Statistics().proposalSquare == 0);
    }

    // The count level by default; Лучшая игра chosen plays the best move by margin where the
    // counts would choose another, and the level is remembered between runs.
    void bestPlayLevelPlaysTheBestMoveByMargin() {
        auto t = Dealt({{6, 22}, {1, 11}, {7, 33}});
        auto* best = t->main.findChild<QAction*>("actionLevelBest");
        auto* count = t->main.findChild<QAction*>("actionLevelCount");
        QVERIFY(best && count && best->isCheckable());
        QVERIFY(count->isChecked() && !best->isChecked());
        QCOMPARE(best->text(), QStringLiteral("Лучшая игра"));
        const Expected counts = CoreAnswer(t->main, kav::kOpponent);
        const kav::PerfectOutcome bestPlay = CoreBestPlay(t->main, kav::kOpponent);
        QVERIFY(bestPlay.best);
        const kav::MoveChoice bestMove{bestPlay.best->slot, bestPlay.best->square};
        QVERIFY(counts.choice != bestMove); // the position tells the two apart

        best->trigger();
        QVERIFY(best->isChecked() && !count->isChecked());
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        t->Click(t->Button("bMove1"));
        QVERIFY(done.wait(30000));
        const kav::Cell& cell =
            t->Records().board.cells[bestMove.square / 10][bestMove.square % 10];
        QVERIFY(cell.card.laid);
        QCOMPARE(cell.cardTag.str(), std::to_string(bestMove.slot));

        const QString file = t->preferencesDir.filePath("Kavessa.ini");
        auto again = std::make_unique<Table>(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, std::function<QString(bool)>{},
            file);
        QVERIFY(again->main.findChild<QAction*>("actionLevelBest")->isChecked());
        again->main.findChild<QAction*>("actionLevelWithin4")->trigger();
        again.reset();
        again = std::make_unique<Table>(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, std::function<QString(bool)>{},
            file);
        QVERIFY(again->main.findChild<QAction*>("actionLevelWithin4")->isChecked());
        QVERIFY(!again->main.findChild<QAction*>("actionLevelBest")->isChecked());
        QCOMPARE(again->main.Analysis().Level(), kav::MoveLevel::Within4);
    }

    void clicksWithoutAPositionToSearchAreIgnored_data() {
        QTest::addColumn<int>("setup");
        QTest::newRow("empty hands after start-up") << 0;
        QTest::newRow("new game without the deal (boxes empty, old names kept)") << 1;
        QTest::newRow("opponent has laid all five cards") << 2;
    }
    void clicksWithoutAPositionToSearchAreIgnored() {
        QFETCH(int, setup);
        std::unique_ptr<Table> t;
        if (setup == 0) {
            t = std::make_unique<Table>(catalogue_.Path());
        } else if (setup == 1) {
            t = Dealt({});
            t->Find<QCheckBox>("cRandomize")->setChecked(false);
            t->Click(t->Button("bReset"));
        } else {
            t = Dealt({{1, 11}, {2, 12}, {3, 13}, {4, 21}, {5, 22}});
        }
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        t->Click(t->Button("bMove1"));
        QVERIFY(!t->main.Session().SearchRunning());
        QVERIFY(Locked(*t, false));
        if (setup != 2) {
            t->Click(t->Button("bMove2"));
            QVERIFY(!t->main.Session().SearchRunning());
        }
        QTest::qWait(50);
        QCOMPARE(done.count(), 0);
    }

    void computerMoveOnTheLastSquareEndsTheGameWhileLocked() {
        auto t = Dealt({{6, 11}, {1, 12}, {7, 13}, {2, 21}, {8, 22}, {3, 23}, {9, 31}, {4, 32}});
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        auto seen = std::make_shared<QString>();
        auto lockedDuringMessage = std::make_shared<bool>(false);
        Table* table = t.get();
        kav::test::OnNextModal([=, this](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box)
                return;
            *seen = box->windowTitle();
            // Announced once the computer's card is down, the table still locked.
            *lockedDuringMessage = Locked(*table, true);
            box->button(QMessageBox::Ok)->click();
        });
        t->Click(t->Button("bMove1"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        QCOMPARE(*seen, QString::fromUtf8("Конец игры"));
        QVERIFY(*lockedDuringMessage);
        QVERIFY(Locked(*t, false));
        QVERIFY(!t->main.Session().SearchRunning());
        QCOMPARE(t->Records().board.moveCount, 9);
    }

    // "Стоп" in the statistics window, or Escape in either window, stops a search: the table
    // comes back as after a finished one, nothing is played or suggested, and the statistics
    // keep only rows that were complete. The field shows a busy cursor meanwhile.
    void stoppingASearch_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("how");
        QTest::newRow("computer move, Стоп") << int(kav::kOpponent) << 0;
        QTest::newRow("computer move, Escape on the table") << int(kav::kOpponent) << 1;
        QTest::newRow("suggestion, Escape on the statistics") << int(kav::kPlayer) << 2;
    }
    void stoppingASearch() {
        QFETCH(int, side);
        QFETCH(int, how);
        auto t = Dealt({}); // an empty field: far too long to finish meanwhile
        kav::StatisticsWindow stat(t->main);
        t->main.SetStatisticsWindow(&stat);
        const kav::Game before = t->Records();
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        auto* field = t->Find<QWidget>("gFieldBox");
        QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);

        t->Click(t->Button(side == kav::kOpponent ? "bMove1" : "bMove2"));
        QVERIFY(t->main.Session().SearchRunning());
        QCOMPARE(field->cursor().shape(), Qt::BusyCursor);
        QTRY_VERIFY(t->main.Analysis().Statistics().gamesCounted > 0);
        const kav::StatsView running = t->main.Analysis().Statistics();
        QCOMPARE(running.gamesTotal, 5'225'472'000ull);
        if (how == 0)
            QTest::mouseClick(stat.findChild<QPushButton*>("bStop"), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&t->main, Qt::Key_Escape);
        else
            QTest::keyClick(&stat, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);

        QVERIFY(!t->main.Session().SearchRunning());
        QVERIFY(Locked(*t, false));
        QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(t->Records().board == before.board);
        const kav::StatsView view = t->main.Analysis().Statistics();
        QVERIFY(view.proposalSquare == 0);
        for (const kav::MoveTally& row : view.cardStats) {
            const std::uint64_t games = std::uint64_t{row.losses} + row.draws + row.wins;
            QVERIFY(row.move == 0 ? games == 0 : games == 116'121'600u);
        }
        QVERIFY(!stat.findChild<QPushButton*>("bStop")->isEnabled());

        // The table answers as before: a card can be played by hand.
        t->DragToSquare(side == kav::kOpponent ? 1 : 6, 22);
        QCOMPARE(t->Records().board.moveCount, 1);
    }

    void closingTheTableCancelsARunningSearch() {
        auto t = Dealt({}); // an empty field: the longest search there is
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        QSignalSpy closed(&t->main, &kav::MainWindow::Closed);
        t->Click(t->Button("bMove2"));
        QVERIFY(t->main.Session().SearchRunning());
        // The event loop keeps running during the search: timers fire, windows answer.
        bool ticked = false;
        QTimer::singleShot(20, [&] { ticked = true; });
        QTRY_VERIFY(ticked);
        QVERIFY(t->main.Session().SearchRunning());

        t->main.close();
        QCOMPARE(closed.count(), 1);
        t.reset(); // waits for the search thread, which stops within a moment
        QCOMPARE(done.count(), 0);
    }
};

QTEST_MAIN(AdviceTest)
#include "advice_qtest.moc"
