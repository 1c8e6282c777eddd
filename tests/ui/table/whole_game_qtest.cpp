// The game as a document: stepped back on the table (by the move list, by the review) and
// saved, it keeps every move, and opens again at the position it was saved at.

#include "ui/table/table_harness.h"

#include "session/game_file.h"

#include <QAction>
#include <QFile>
#include <QTableWidget>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::Table;

namespace {

// Nine moves on ten distinct cards.
kav::SavedGame NineMoves() {
    kav::SavedGame g;
    const char* ranks[] = {"1357", "2468", "3579", "4681", "5792",
                           "6813", "7924", "8135", "9246", "A357"};
    for (int i = 0; i < 10; ++i) {
        auto rank = [&](int k) { return std::string(1, ranks[i][k]); };
        g.hands[static_cast<std::size_t>(i)] = {
            "Card " + std::to_string(i), rank(0), rank(1), rank(2), rank(3), ""};
    }
    g.moves = {{1, 11}, {6, 12}, {2, 13}, {7, 21}, {3, 22}, {8, 23}, {4, 31}, {9, 32}, {5, 33}};
    return g;
}

void ClickRow(QTableWidget* table, int row) {
    const QRect cell = table->visualItemRect(table->item(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class WholeGameTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{kav::test::TenDistinctCards()};
    QTemporaryDir files_;

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void steppedBackAndSavedKeepsEveryMove() {
        const QString file = files_.filePath("nine.kavessa");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(kav::GameFileText(NineMoves())));
        }
        Table t(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        QVERIFY(t.main.OpenGameFile(file));
        QCOMPARE(t.main.Session().MovesMade(), 9);

        // Back by a row of the move list (row n: after n moves).
        t.main.findChild<QAction*>("actionMoveList")->trigger();
        auto* moves = t.main.findChild<QTableWidget*>("pMoves");
        QVERIFY(moves && moves->isVisible());
        ClickRow(moves, 7);
        QCOMPARE(t.main.Session().MovesMade(), 7);

        // Back by a row of the review (row n: before move n + 1).
        t.main.findChild<QAction*>("actionReview")->trigger();
        auto* review = t.main.findChild<QTableWidget*>("pReview");
        QTRY_COMPARE_WITH_TIMEOUT(review->rowCount(), 7, 60000);
        ClickRow(review, 3);
        QCOMPARE(t.main.Session().MovesMade(), 3);
        QCOMPARE(t.main.Session().Moves().size(), 9u);
        // Stepping through the game is no change to save.
        QVERIFY(!t.main.windowTitle().startsWith('*'));

        QTest::keyClick(&t.main, Qt::Key_S, Qt::ControlModifier);
        const kav::GameFileContents saved = kav::ReadGameFile(file.toStdString());
        QVERIFY(!saved.error);
        QCOMPARE(saved.game.moves, NineMoves().moves);
        QCOMPARE(saved.game.ShownMoves(), 3u);

        Table again(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        again.main.findChild<QAction*>("actionOpen")->trigger();
        QCOMPARE(again.main.Session().Moves().size(), 9u);
        QCOMPARE(again.main.Session().MovesMade(), 3);
        QVERIFY(again.main.findChild<QAction*>("actionRedo")->isEnabled());
        QVERIFY(!again.main.windowTitle().startsWith('*'));
        for (int made = 4; made <= 9; ++made)
            again.main.findChild<QAction*>("actionRedo")->trigger();
        QVERIFY(again.Records().board == [] {
            kav::GameSession whole;
            whole.Open(NineMoves());
            return whole.Records().board;
        }());
    }
};

QTEST_MAIN(WholeGameTest)
#include "whole_game_qtest.moc"
