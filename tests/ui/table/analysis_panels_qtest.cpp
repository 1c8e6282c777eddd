// The graph of the game and the ranked moves, with the line stepped on the table: the
// numbers are those kavessa-solve prints for the same game (--review, --perfect-only).

#include <QtTest>

#include "table/game_graph.h"
#include "table/ranked_moves.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "session/analysis.h"
#include "session/auto_play.h"
#include "session/game_file.h"
#include "session/game_session.h"
#include "session/line_preview.h"
#include "table/computer_match.h"
#include "table/review_window.h"
#include "widgets/game_words.h"

namespace {

// The sample game of kavessa-solve: every rule, three square elements; `moves` after it.
kav::SavedGame SampleGame(const std::string& moves) {
    const std::string text = R"({"hands": [
        {"name": "Ember Drake", "left": "5", "up": "A", "right": "1", "down": "9", "element": "F"},
        {"name": "Salt Golem", "left": "7", "up": "3", "right": "3", "down": "8"},
        {"name": "Tide Witch", "left": "2", "up": "A", "right": "6", "down": "4", "element": "W"},
        {"name": "Frost Lynx", "left": "9", "up": "1", "right": "5", "down": "2", "element": "I"},
        {"name": "Moss Warden", "left": "4", "up": "7", "right": "8", "down": "6"},
        {"name": "Storm Heron", "left": "A", "up": "3", "right": "1", "down": "5", "element": "T"},
        {"name": "Clay Titan", "left": "6", "up": "2", "right": "7", "down": "9", "element": "E"},
        {"name": "Dune Runner", "left": "3", "up": "9", "right": "4", "down": "8"},
        {"name": "Gale Sprite", "left": "8", "up": "A", "right": "2", "down": "3", "element": "w"},
        {"name": "Dawn Paladin", "left": "1", "up": "6", "right": "5", "down": "7", "element": "H"}],
      "rules": ["Elemental", "Same", "Plus", "Same Wall"],
      "elements": {"11": "F", "22": "W", "33": "E"},
      "moves": [)" + moves + "]}";
    const kav::GameFileContents read = kav::ParseGameText(text);
    if (read.error)
        qFatal("sample game: %s", read.error.where.c_str());
    return read.game;
}

const char* kThreeMoves =
    R"({"slot": 1, "square": 22}, {"slot": 8, "square": 11}, {"slot": 4, "square": 33})";

struct Fixture {
    kav::GameSession session;
    kav::Analysis analysis{session, [](std::function<void()> task) {
                               QMetaObject::invokeMethod(qApp, std::move(task),
                                                         Qt::QueuedConnection);
                           }};
    kav::LinePreview preview{session};
};

} // namespace

class AnalysisPanelsTest : public QObject {
    Q_OBJECT

  private slots:
    // kavessa-solve --review on these six moves gives, per move, the margin kept by the side
    // that moved: 0 0 -2 -2 -2 0 (opponent, player, ...), best 0 0 0 2 2 2; so for the player
    // 0 (start), 0, 0, +2, -2, +2, 0, and losses 2, 4, 4, 2 from the third move on.
    void graphPointsAreTheReviewsAndAClickGoesThere() {
        kav::GameSession session;
        QVERIFY(session.Open(SampleGame(std::string(kThreeMoves) +
                                        R"(, {"slot": 6, "square": 12}, {"slot": 2, "square": 13},
                                           {"slot": 9, "square": 21})")));
        kav::GameGraph graph(session);
        graph.resize(480, 200);
        QSignalSpy reviewed(&graph, &kav::GameGraph::Reviewed);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        QTRY_VERIFY_WITH_TIMEOUT(reviewed.count() > 0, 60000);
        const std::vector<std::optional<int>> expected = {0, 0, 0, 2, -2, 2, 0};
        QCOMPARE(graph.Points(), expected);
        const std::optional<int> losses[] = {{}, {}, {}, 2, 4, 4, 2};
        for (int point = 0; point < 7; ++point)
            QCOMPARE(graph.MistakeAt(point), losses[point]);

        // A click on a point goes to that position; Left and Right step from there.
        QTest::mouseClick(&graph, Qt::LeftButton, {}, graph.PointPosition(2));
        QCOMPARE(session.MovesMade(), 2);
        QTest::keyClick(&graph, Qt::Key_Left);
        QCOMPARE(session.MovesMade(), 1);
        QTest::keyClick(&graph, Qt::Key_Right);
        QTest::keyClick(&graph, Qt::Key_Right);
        QCOMPARE(session.MovesMade(), 3);
        // Taken back, the moves stay drawn; a new move replaces them and is reviewed.
        graph.Refresh();
        QCOMPARE(graph.Points().size(), 7u);
        QVERIFY(session.PlayCard(10, 12).played());
        graph.Refresh();
        QCOMPARE(graph.Points().size(), 5u);
        QTRY_VERIFY_WITH_TIMEOUT(reviewed.count() > 1 && !graph.Reviewing(), 60000);
        QCOMPARE(graph.Points()[3], std::optional<int>(2));
        QVERIFY(graph.Points()[4].has_value());
    }

    // kavessa-solve --perfect-only on the sample game (player to move after three cards)
    // gives these margins in visiting order; the panel ranks them highest first, equal
    // margins in visiting order (no counts yet).
    void rankedMovesFollowBestPlay() {
        Fixture f;
        QVERIFY(f.session.Open(SampleGame(kThreeMoves)));
        kav::RankedMovesPanel panel(f.session, f.analysis, f.preview);
        QSignalSpy ranked(&panel, &kav::RankedMovesPanel::Ranked);
        panel.show();
        QTRY_VERIFY_WITH_TIMEOUT(ranked.count() > 0, 60000);
        const char* solved = "6:12:-2 6:13:0 6:21:2 6:23:0 6:31:0 6:32:0 7:12:-2 7:13:0 7:21:2 "
                             "7:23:-2 7:31:-2 7:32:2 9:12:0 9:13:0 9:21:0 9:23:0 9:31:-2 9:32:0 "
                             "10:12:0 10:13:0 10:21:2 10:23:-2 10:31:0 10:32:2";
        struct Move {
            int slot, square, margin;
        };
        std::vector<Move> expected;
        for (const QString& m : QString(solved).split(' ')) {
            const QStringList parts = m.split(':');
            expected.push_back({parts[0].toInt(), parts[1].toInt(), parts[2].toInt()});
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Move& a, const Move& b) { return a.margin > b.margin; });
        auto* table = panel.findChild<QTableWidget*>("pRankedMoves");
        QVERIFY(table);
        QCOMPARE(table->rowCount(), static_cast<int>(expected.size()));
        QCOMPARE(panel.Moves().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const kav::RankedMove& m = panel.Moves()[i];
            QCOMPARE(m.slot, expected[i].slot);
            QCOMPARE(m.square, expected[i].square);
            QCOMPARE(m.margin, std::optional<int>(expected[i].margin));
            QCOMPARE(table->item(static_cast<int>(i), 3)->text(),
                     kav::ui::GameWords::Margin(expected[i].margin));
        }
        QCOMPARE(table->item(0, 0)->text(), QString("Storm Heron"));
    }

    // Best play the table's analysis found here already is ranked at once, with no search of
    // the panel's own; the lines still come, each as BestLine gives it.
    void rankedMovesTakeTheAnalysisBestPlay() {
        Fixture f;
        QVERIFY(f.session.Open(SampleGame(kThreeMoves)));
        f.analysis.SetThinkAhead(true);
        QTRY_VERIFY_WITH_TIMEOUT(f.analysis.BestPlayHere() != nullptr, 60000);
        const kav::PerfectOutcome known = *f.analysis.BestPlayHere();

        kav::RankedMovesPanel panel(f.session, f.analysis, f.preview);
        QSignalSpy ranked(&panel, &kav::RankedMovesPanel::Ranked);
        panel.show();
        QCOMPARE(ranked.count(), 1); // within the show, before any event is handled
        const std::vector<kav::RankedMove> expected = kav::RankMoves(
            f.session.Records(), kav::kPlayer, f.session.Rules(), known, f.analysis.CountsHere());
        QCOMPARE(panel.Moves().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(panel.Moves()[i].slot, expected[i].slot);
            QCOMPARE(panel.Moves()[i].square, expected[i].square);
            QCOMPARE(panel.Moves()[i].margin, expected[i].margin);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Ranking(), 60000);
        const std::atomic<bool> never{false};
        for (const kav::RankedMove& m : panel.Moves()) {
            QVERIFY(m.lineKnown);
            QCOMPARE(m.line, kav::BestLine(f.session.Records(), kav::kPlayer, f.session.Rules(),
                                           {m.slot, m.square}, never, 1));
        }
    }

    // A row's line stepped forward three moves and back, then Escape: the game is as it was.
    // "Сыграть до сюда" lays exactly the moves shown, and they can be taken back.
    void steppingALineLeavesTheGameAndPlayToHerePlaysIt() {
        Fixture f;
        QVERIFY(f.session.Open(SampleGame(kThreeMoves)));
        const kav::SavedGame before = f.session.Save();
        kav::RankedMovesPanel panel(f.session, f.analysis, f.preview);
        QSignalSpy previewed(&panel, &kav::RankedMovesPanel::PreviewChanged);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Moves().empty() && panel.Moves()[0].lineKnown, 60000);
        const kav::RankedMove first = panel.Moves()[0];
        QVERIFY(first.line && first.line->size() == 5);
        auto* table = panel.findChild<QTableWidget*>("pRankedMoves");
        auto* state = panel.findChild<QLabel*>("lPreviewState");
        table->setFocus();
        table->setCurrentCell(0, 0); // choosing the row shows its move
        QVERIFY(f.preview.Active());
        QCOMPARE(f.preview.Step(), 1);
        QCOMPARE(kav::SquareOfSlot(f.preview.Shown(), first.slot), first.square);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(f.preview.Step(), 3);
        QVERIFY(state->text().contains("3"));
        const kav::MoveChoice third = (*first.line)[1];
        QCOMPARE(kav::SquareOfSlot(f.preview.Shown(), third.slot), third.square);
        QCOMPARE(f.session.Save(), before); // only shown
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(table, Qt::Key_Left);
        QCOMPARE(f.preview.Step(), 0);
        QTest::keyClick(table, Qt::Key_Escape);
        QVERIFY(!f.preview.Active());
        QCOMPARE(f.session.Save(), before);
        QCOMPARE(f.session.MovesMade(), 3);
        QCOMPARE(f.session.Moves().size(), 3u);
        QVERIFY(previewed.count() >= 6);

        // Three moves of the line shown, then played.
        table->setCurrentCell(1, 0);
        table->setCurrentCell(0, 0);
        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Right);
        const std::vector<kav::MoveChoice> shown = f.preview.MovesShown();
        QCOMPARE(shown.size(), 3u);
        panel.findChild<QPushButton*>("bPlayToHere")->click();
        QVERIFY(!f.preview.Active());
        QCOMPARE(f.session.MovesMade(), 6);
        const std::vector<kav::MoveChoice> played(f.session.Moves().begin() + 3,
                                                  f.session.Moves().end());
        QCOMPARE(played, shown);
        QCOMPARE(played[0], (kav::MoveChoice{first.slot, first.square}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.session.TakeBack());
        QCOMPARE(f.session.Save(), before);
    }

    // Enter plays the row's move; a move by hand ends a preview.
    void enterPlaysTheRowAndAMoveEndsThePreview() {
        Fixture f;
        QVERIFY(f.session.Open(SampleGame(kThreeMoves)));
        kav::RankedMovesPanel panel(f.session, f.analysis, f.preview);
        panel.show();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Moves().empty(), 60000);
        auto* table = panel.findChild<QTableWidget*>("pRankedMoves");
        table->setFocus();
        table->setCurrentCell(2, 0);
        QVERIFY(f.preview.Active());
        const kav::RankedMove third = panel.Moves()[2];
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(!f.preview.Active());
        QCOMPARE(f.session.Moves().back(), (kav::MoveChoice{third.slot, third.square}));

        int free = 0;
        for (int square : {11, 12, 13, 21, 23, 31, 32})
            if (!free && !f.session.Records().board.cells[square / 10][square % 10].card.laid)
                free = square;
        QVERIFY(f.preview.Start({{2, free}}));
        QVERIFY(f.session.TakeBack());
        QVERIFY(!f.preview.Active());
        QCOMPARE(f.preview.Shown().board.moveCount, f.session.Records().board.moveCount);
    }

    // The computer plays both sides to the end at best play, and stops when asked.
    void computerAgainstComputerPlaysToTheEndOrStops() {
        kav::GameSession session;
        QVERIFY(session.Open(SampleGame(kThreeMoves)));
        QWidget window;
        kav::ComputerMatch match(session, &window, 1);
        QSignalSpy running(&match, &kav::ComputerMatch::RunningChanged);
        match.Start(kav::MoveLevel::Best, kav::MoveLevel::Within4, 0);
        QVERIFY(match.Running());
        QTRY_VERIFY_WITH_TIMEOUT(!match.Running(), 60000);
        QCOMPARE(session.MovesMade(), 9);
        QCOMPARE(running.count(), 2);
        // Every opponent's move from the fourth on is one of the highest margin there.
        kav::SavedGame saved = session.Save();
        kav::Game game = kav::StartingRecords(saved);
        std::atomic<bool> never{false};
        for (std::size_t i = 0; i < saved.moves.size(); ++i) {
            const kav::MoveChoice& m = saved.moves[i];
            if (i >= 3 && i % 2 == 0) {
                const kav::PerfectOutcome best = kav::SearchPerfect(
                    kav::MakeSearchInput(game, kav::kOpponent, saved.rules), never, nullptr, 1);
                bool highest = false;
                for (const kav::PerfectMove& p : best.moves)
                    highest = highest || (p.slot == m.slot && p.square == m.square &&
                                          p.margin == best.best->margin);
                QVERIFY2(highest, qPrintable(QString("move %1").arg(i + 1)));
            }
            QVERIFY(kav::PlayCard(game, m.slot, m.square, saved.rules).played());
        }

        // Stopped before its first move is found: nothing is laid.
        for (int i = 0; i < 6; ++i)
            QVERIFY(session.TakeBack());
        match.Start(kav::MoveLevel::Best, kav::MoveLevel::Best, 0);
        match.Stop();
        QVERIFY(!match.Running());
        QTest::qWait(300);
        QCOMPARE(session.MovesMade(), 3);
    }
};

QTEST_MAIN(AnalysisPanelsTest)
#include "analysis_panels_qtest.moc"
