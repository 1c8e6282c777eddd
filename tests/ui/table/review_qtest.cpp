// The review window: the moves made so far, each with the margin it kept against best play,
// worked out without blocking; the numbers are those of the review itself.

#include <QtTest>

#include "table/review_window.h"
#include "widgets/game_words.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "session/game_session.h"

namespace {

kav::CardFace Face(const std::string& name, const char* lurd) {
    auto rank = [&](int i) { return std::string(1, lurd[i]); };
    return {name, rank(0), rank(1), rank(2), rank(3), ""};
}

// Ten distinct cards named "card 1" to "card 10", one per hand slot.
bool DealTen(kav::GameSession& session) {
    const char* faces[] = {"5A19", "7338", "2A64", "9152", "4786",
                           "A315", "6279", "3948", "8A23", "1657"};
    for (int slot = 1; slot <= 10; ++slot)
        if (!session.SetHandCard(slot, Face("card " + std::to_string(slot), faces[slot - 1])))
            return false;
    return true;
}

} // namespace

class ReviewWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void showsEveryMoveAgainstBestPlay() {
        kav::GameSession session;
        QVERIFY(DealTen(session));
        session.SetRules({.same = true, .plus = true});
        const std::pair<int, int> moves[] = {{1, 22}, {6, 11}, {7, 33}, {2, 13}, {3, 31}, {8, 12}};
        for (auto [slot, square] : moves)
            QVERIFY(session.PlayCard(slot, square).played());
        // One move taken back: the review covers the moves made, not those that can be redone.
        QVERIFY(session.TakeBack());

        kav::ReviewWindow window(session, nullptr);
        auto* table = window.findChild<QTableWidget*>("pReview");
        auto* status = window.findChild<QLabel*>("lReviewStatus");
        auto* stop = window.findChild<QPushButton*>("bReviewStop");
        QVERIFY(table && status && stop);
        window.StartReview();
        QVERIFY(window.isVisible());
        QVERIFY(stop->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window.Reviewing(), 60000);
        QVERIFY(!stop->isEnabled());

        std::atomic<bool> never{false};
        const kav::GameReview expected = kav::ReviewGame(kav::ReviewInputOf(session.Save()), never);
        QCOMPARE(table->rowCount(), 5);
        int mistakes = 0;
        for (int row = 0; row < 5; ++row) {
            const kav::ReviewedMove& move = expected.moves[static_cast<std::size_t>(row)];
            QCOMPARE(table->item(row, 0)->text(), QString::number(row + 1));
            QCOMPARE(table->item(row, 2)->text(), QString("card %1").arg(moves[row].first));
            QCOMPARE(table->item(row, 4)->text(), kav::ui::GameWords::Margin(*move.margin));
            QCOMPARE(table->item(row, 5)->text(), kav::ui::GameWords::Margin(*move.best));
            QCOMPARE(table->item(row, 6)->text(), QString::number(*move.loss));
            QCOMPARE(table->item(row, 7)->text().contains("ошибка"), move.Mistake());
            mistakes += move.Mistake();
        }
        QCOMPARE(status->text(), QString("Ходов: 5, ошибок: %1.").arg(mistakes));
        QVERIFY(mistakes > 0);

        // A click on a row, or Enter on it, goes to the position before that move and names
        // the better move; a mistake's row names it too.
        QSignalSpy shown(&window, &kav::ReviewWindow::PositionShown);
        for (int row = 0; row < 5; ++row) {
            const kav::ReviewedMove& move = expected.moves[static_cast<std::size_t>(row)];
            if (row % 2 == 0) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualItemRect(table->item(row, 2)).center());
            } else {
                table->setCurrentCell(row, 0);
                QTest::keyClick(table, Qt::Key_Return);
            }
            QCOMPARE(session.MovesMade(), row);
            QCOMPARE(shown.size(), row + 1);
            const QList<QVariant> args = shown.takeLast();
            shown.append(args);
            QCOMPARE(args.at(0).toInt(), move.better ? move.better->slot : 0);
            QCOMPARE(args.at(1).toInt(), move.better ? move.better->square : 0);
            QCOMPARE(table->item(row, 7)->text().contains("лучше: card "), move.Mistake());
        }
        // Going about the same game keeps the review; another game drops it at once.
        QVERIFY(session.GoToMove(5));
        window.Refresh();
        QCOMPARE(table->rowCount(), 5);
        session.ReplayDeal();
        window.Refresh();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(status->text().contains("другая партия"));
        table->setCurrentCell(0, 0);
        QCOMPARE(shown.size(), 5);
    }

    // A review under way when the game is replaced reports nothing of the old game; it can be
    // run again on the new one.
    void anotherGameDropsAReviewUnderWay() {
        kav::GameSession session;
        QVERIFY(DealTen(session));
        QVERIFY(session.PlayCard(1, 22).played());
        kav::ReviewWindow window(session, nullptr);
        auto* table = window.findChild<QTableWidget*>("pReview");
        window.StartReview();
        QVERIFY(window.Reviewing());
        session.ReplayDeal();
        QVERIFY(session.SetHandCard(6, Face("new card", "9999")));
        window.Refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!window.Reviewing(), 60000);
        QTest::qWait(50); // anything the run still posts
        QCOMPARE(table->rowCount(), 0);

        QVERIFY(session.PlayCard(6, 11).played());
        window.findChild<QPushButton*>("bReviewAgain")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.Reviewing(), 60000);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 2)->text(), QString("new card"));
    }

    void noMovesYet() {
        kav::GameSession session;
        kav::ReviewWindow window(session, nullptr);
        window.StartReview();
        QVERIFY(!window.Reviewing());
        QCOMPARE(window.findChild<QLabel*>("lReviewStatus")->text(), QString("Ходов ещё не было."));
    }

    void signedMargins_data() {
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("text");
        QTest::newRow("win") << 4 << "+4";
        QTest::newRow("draw") << 0 << "0";
        QTest::newRow("loss") << -2 << "\u22122";
    }
    void signedMargins() {
        QFETCH(int, margin);
        QFETCH(QString, text);
        QCOMPARE(kav::ui::GameWords::Margin(margin), text);
    }
};

QTEST_MAIN(ReviewWindowTest)
#include "review_qtest.moc"
