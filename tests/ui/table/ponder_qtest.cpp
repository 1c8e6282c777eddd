// Searching ahead while the user thinks: the move button takes the finished result at once
// and plays what a fresh search plays, a change of the position drops the search under way,
// and with the option off nothing is searched ahead.

#include "ui/table/table_harness.h"

#include "search/advice.h"
#include "search/engine.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;
using kav::test::TenDistinctCards;
using Ponder = kav::Analysis::AheadState;
using Plays = std::vector<std::pair<int, int>>;

namespace {

// Runs a blocking search on the window's current records and rules for side. Its cancel flag is
// never set, so the result is a full reference for comparing with the window's own search.
kav::SearchOutcome FreshSearch(const kav::MainWindow& main, int side) {
    std::atomic<bool> cancel{false};
    return kav::Search(kav::MakeSearchInput(main.Session().Records(), side, main.Session().Rules()),
                       cancel);
}

// Number of analysis threads still running; used to see whether a dropped search really ended.
int Threads(const Table& t) {
    return t.main.Analysis().ThreadsAlive();
}

} // namespace

class PonderTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{TenDistinctCards()};

    // Builds a table with Same and Plus ticked and presses new game so cards are dealt. It then
    // drags each (slot, square) pair in order, so the side to move depends on how many plays are
    // given.
    std::unique_ptr<Table> Dealt(const Plays& plays) {
        auto table = std::make_unique<Table>(catalogue_.Path());
        table->Find<QCheckBox>("cSame")->setChecked(true);
        table->Find<QCheckBox>("cPlus")->setChecked(true);
        table->Click(table->Button("bReset"));
        for (auto [slot, square] : plays)
            table->DragToSquare(slot, square);
        return table;
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    // Slots 1 to 5 belong to the opponent and 6 to 10 to the player. After three alternating
    // plays, the side that did not open moves next: the opponent in the first row, the player in
    // the second.
    void pressAfterTheSearchAheadAnswersAtOnce_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<Plays>("plays");
        QTest::newRow("computer move") << int(kav::kOpponent) << Plays{{6, 22}, {1, 11}, {7, 33}};
        QTest::newRow("suggestion") << int(kav::kPlayer) << Plays{{1, 22}, {6, 13}, {2, 31}};
    }

    // The other side's button, while the search ahead runs or after it finished, searches
    // for that side: its own counts, never the ones searched ahead.
    void theOtherSidesButtonGetsItsOwnCounts_data() {
        // The side searched ahead is the side to move after plays; the test then presses the other
        // side's button.
        QTest::addColumn<int>("ahead"); // the side searched ahead
        QTest::addColumn<Plays>("plays");
        QTest::addColumn<bool>("finished");
        const Plays opponentNext{{6, 22}, {1, 11}, {7, 33}};
        const Plays playerNext{{1, 22}, {6, 13}, {2, 31}};
        QTest::newRow("suggestion while the computer's runs")
            << int(kav::kOpponent) << opponentNext << false;
        QTest::newRow("suggestion after the computer's finished")
            << int(kav::kOpponent) << opponentNext << true;
        QTest::newRow("computer move while the suggestion's runs")
            << int(kav::kPlayer) << playerNext << false;
        QTest::newRow("computer move after the suggestion's finished")
            << int(kav::kPlayer) << playerNext << true;
    }
    // other = 1 - ahead relies on the two sides being 0 and 1. The reference search runs before
    // any waiting, on the same position the button will search. Rows with finished false press
    // while the search ahead is still running.
    void theOtherSidesButtonGetsItsOwnCounts() {
        QFETCH(int, ahead);
        QFETCH(Plays, plays);
        QFETCH(bool, finished);
        auto t = Dealt(plays);
        QCOMPARE(t->main.Session().NextSide(), ahead);
        const int other = 1 - ahead;
        const kav::SearchOutcome fresh = FreshSearch(t->main, other);
        if (finished)
            QTRY_COMPARE_WITH_TIMEOUT(t->main.Analysis().Ahead(), Ponder::Finished, 60000);
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        t->Click(t->Button(other == kav::kOpponent ? "bMove1" : "bMove2"));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 60000);
        QCOMPARE(t->main.Analysis().Statistics().searchSide, other);
        QVERIFY(t->main.Analysis().Statistics().cardStats == fresh.cardStats);
    }
    // The test waits, up to 60 seconds, for the search ahead to finish. A copy of the records is
    // taken before the press so the opponent's play or the player's unchanged board can be checked
    // against it.
    void pressAfterTheSearchAheadAnswersAtOnce() {
        QFETCH(int, side);
        QFETCH(Plays, plays);
        auto t = Dealt(plays);
        QCOMPARE(t->main.Session().NextSide(), side);
        QTRY_COMPARE_WITH_TIMEOUT(t->main.Analysis().Ahead(), Ponder::Finished, 60000);
        // Searching ahead neither locks the table nor shows a search as running.
        QVERIFY(t->Button("bMove1")->isEnabled() && t->Find<QWidget>("gFieldBox")->isEnabled());
        QVERIFY(!t->main.Session().SearchRunning() &&
                !t->main.Analysis().Statistics().searchRunning);

        const kav::Game before = t->Records();
        const kav::SearchOutcome fresh = FreshSearch(t->main, side);
        // The move that a fresh search's counts lead to; the press must yield this same move.
        const std::optional<kav::MoveChoice> choice =
            kav::ChooseMove(before, side, fresh.cardStats);
        QVERIFY(choice);
        QSignalSpy done(&t->main, &kav::MainWindow::SearchDone);
        t->Click(t->Button(side == kav::kOpponent ? "bMove1" : "bMove2"));
        // The count is read right after the click with no waiting, so it is 1 only if the finished
        // result was used during the click itself.
        QCOMPARE(done.count(), 1); // no new search: answered within the click
        QVERIFY(t->main.Analysis().Statistics().cardStats == fresh.cardStats);
        if (side == kav::kOpponent) {
            // A square number packs row and column as tens and units; 31 reads cells[3][1]. The
            // cell's tag must name the chosen slot.
            const kav::Cell& cell =
                t->Records().board.cells[choice->square / 10][choice->square % 10];
            QVERIFY(cell.card.laid);
            QCOMPARE(cell.cardTag.str(), std::to_string(choice->slot));
        } else {
            // A suggestion leaves the board as it was and only reports the proposed card and
            // square.
            QVERIFY(t->Records().board == before.board);
            const kav::Proposal proposal = kav::ProposalFor(before, *choice);
            QCOMPARE(t->main.Analysis().Statistics().proposalCard, proposal.card);
            QCOMPARE(t->main.Analysis().Statistics().proposalSquare, proposal.square);
        }
    }

    // An empty field takes far longer than the test: a search ahead that is dropped must end
    // within moments, and the next one examines the new position.
    void changingThePositionDropsTheSearchAhead_data() {
        // 0 plays a card, 1 unticks Same, 2 turns the search-ahead option off.
        QTest::addColumn<int>("change");
        QTest::newRow("a card played") << 0;
        QTest::newRow("a rule ticked") << 1;
        QTest::newRow("the option turned off") << 2;
    }
    // On an empty field the search ahead is still running when checked, with exactly one thread.
    // After a card or a rule change a new search must take over with one thread. With the option
    // off, no thread may remain. The check after 50 ms shows the count stays put rather than
    // passing by chance.
    void changingThePositionDropsTheSearchAhead() {
        QFETCH(int, change);
        auto t = Dealt({});
        QTRY_COMPARE(t->main.Analysis().Ahead(), Ponder::Running);
        QCOMPARE(Threads(*t), 1);
        if (change == 0)
            t->DragToSquare(1, 22);
        else if (change == 1)
            t->Find<QCheckBox>("cSame")->setChecked(false);
        else
            t->main.findChild<QAction*>("actionPonder")->trigger();
        QTRY_COMPARE(t->main.Analysis().Ahead(), change == 2 ? Ponder::None : Ponder::Running);
        QTRY_COMPARE_WITH_TIMEOUT(Threads(*t), change == 2 ? 0 : 1, 5000);
        QTest::qWait(50);
        QCOMPARE(Threads(*t), change == 2 ? 0 : 1);
    }

    // On by default and remembered; off, no search runs ahead of a press.
    void optionOffSearchesNothingAhead() {
        // Turning the option off writes it to the preferences file. A second table built on that
        // same file starts with it off. A deal, a play and a rule change then still leave nothing
        // searching ahead and no thread alive.
        auto t = Dealt({});
        auto* option = t->main.findChild<QAction*>("actionPonder");
        QVERIFY(option && option->isCheckable() && option->isChecked());
        QCOMPARE(option->text(), QStringLiteral("Считать заранее"));
        option->trigger();
        const QString file = t->preferencesDir.filePath("Kavessa.ini");
        Table again(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, std::function<QString(bool)>{},
            file);
        QVERIFY(!again.main.findChild<QAction*>("actionPonder")->isChecked());
        again.Click(again.Button("bReset"));
        again.DragToSquare(6, 22);
        again.Find<QCheckBox>("cPlus")->setChecked(true);
        QTest::qWait(50);
        QCOMPARE(again.main.Analysis().Ahead(), Ponder::None);
        QCOMPARE(Threads(again), 0);
    }
};

QTEST_MAIN(PonderTest)
#include "ponder_qtest.moc"
