// The move list: what each row says, the highlighted position, and going to a move by a
// click or the arrow keys.

#include "table/move_list_window.h"

#include <QTableWidget>
#include <QtTest>

#include <cmath>

#include "session/game_session.h"

namespace {

// Builds a card face named name whose first four rank fields each take one character of lurd, in
// order, so lurd must hold at least four characters; "9999" gives four "9" ranks, and the last
// field stays empty.
kav::CardFace Face(const std::string& name, const char* lurd) {
    auto rank = [&](int i) { return std::string(1, lurd[i]); };
    return {name, rank(0), rank(1), rank(2), rank(3), ""};
}

QString Text(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

class MoveListTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test slot, so each slot starts from a fresh session and window. Every hand
    // slot holds "1111" except slot 6, which gets "9999" so that it can take the opponent's cards.
    void init() {
        session_ = std::make_unique<kav::GameSession>();
        for (int slot = 1; slot <= 10; ++slot)
            QVERIFY(session_->SetHandCard(
                slot, Face("card " + std::to_string(slot), slot == 6 ? "9999" : "1111")));
        // The window keeps the session it is given, so session_ is declared before window_ and is
        // destroyed after it.
        window_ = std::make_unique<kav::MoveListWindow>(*session_, nullptr);
        table_ = window_->findChild<QTableWidget*>("pMoves");
        QVERIFY(table_);
        // The opponent lays two cards beside the centre; the player's 9999 takes both.
        QVERIFY(session_->PlayCard(1, 12).played());
        QVERIFY(session_->PlayCard(2, 23).played());
        QVERIFY(session_->PlayCard(6, 22).played());
        window_->Refresh();
    }

    void rowsNameEveryMove() {
        // Row 0 stands for the start of the game and rows 1 to 3 for the three moves. On row 3,
        // column 4 counts the taken cards ("2"), and its tooltip gives each taken card's square on
        // its own line. The last move is highlighted.
        QCOMPARE(table_->rowCount(), 4);
        QCOMPARE(Text(table_, 0, 2), QString("Начало партии"));
        QCOMPARE(Text(table_, 1, 0), QString("1"));
        QCOMPARE(Text(table_, 1, 1), QString("Противник"));
        QCOMPARE(Text(table_, 1, 2), QString("card 1"));
        QCOMPARE(Text(table_, 1, 3), QString("левая клетка"));
        QCOMPARE(Text(table_, 1, 4), QString("—"));
        QCOMPARE(Text(table_, 3, 1), QString("Игрок"));
        QCOMPARE(Text(table_, 3, 3), QString("центральная клетка"));
        QCOMPARE(Text(table_, 3, 4), QString("2"));
        QCOMPARE(table_->item(3, 4)->toolTip(), QString("левая клетка\nверхняя клетка"));
        QCOMPARE(table_->currentRow(), 3);
    }

    // A click goes to the position after the move; the moves after it stay listed.
    void clickGoesToTheMove() {
        // The item's rectangle is read before the window is shown and then used as the click
        // point. A click on row 1 goes back to the position after one move: the player still has
        // 5, because the first card takes nothing. After two Down presses the player has 7 (5 + 2
        // taken). From row 3, three Up presses reach row 0 and no moves made.
        const QRect rect = table_->visualItemRect(table_->item(1, 2));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTest::mouseClick(table_->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(session_->MovesMade(), 1);
        QCOMPARE(table_->rowCount(), 4);
        QCOMPARE(table_->currentRow(), 1);
        QCOMPARE(session_->Records().scores[kav::kPlayer], 5);

        QTest::keyClick(table_, Qt::Key_Down);
        QCOMPARE(session_->MovesMade(), 2);
        QTest::keyClick(table_, Qt::Key_Down);
        QCOMPARE(session_->MovesMade(), 3);
        QCOMPARE(session_->Records().scores[kav::kPlayer], 7);
        QTest::keyClick(table_, Qt::Key_Up);
        QTest::keyClick(table_, Qt::Key_Up);
        QTest::keyClick(table_, Qt::Key_Up);
        QCOMPARE(session_->MovesMade(), 0);
        QCOMPARE(table_->currentRow(), 0);
    }

    // Take-back elsewhere (the menu) moves the highlight; a new card drops the moves after it.
    void followsTakeBackAndNewCards() {
        // Taking back the third move moves the highlight to row 2. Card 7 played on square 33 then
        // replaces the undone row instead of adding a fifth one.
        QVERIFY(session_->TakeBack());
        window_->Refresh();
        QCOMPARE(table_->currentRow(), 2);
        QVERIFY(session_->PlayCard(7, 33).played());
        window_->Refresh();
        QCOMPARE(table_->rowCount(), 4);
        QCOMPARE(Text(table_, 3, 2), QString("card 7"));
        QCOMPARE(Text(table_, 3, 3), QString("правый верхний угол"));
        QCOMPARE(table_->currentRow(), 3);
    }

    // The rule that took the cards is named; Same here: the player's 1111 meets two 1s.
    void takenNamesTheRule() {
        // A separate session in which every card is "1111" and only Same is on. Card 7 on square
        // 22 meets two 1s, on 12 and 23, so the Same rule takes both. The count cell appends the
        // rule, and the tooltip appends it to each square.
        kav::GameSession session;
        for (int slot = 1; slot <= 10; ++slot)
            QVERIFY(session.SetHandCard(slot, Face("card " + std::to_string(slot), "1111")));
        session.SetRules({.same = true});
        kav::MoveListWindow window(session, nullptr);
        QVERIFY(session.PlayCard(1, 12).played());
        QVERIFY(session.PlayCard(2, 23).played());
        QVERIFY(session.PlayCard(7, 22).played());
        window.Refresh();
        auto* table = window.findChild<QTableWidget*>("pMoves");
        QCOMPARE(Text(table, 3, 4), QString("2: Same"));
        QCOMPARE(table->item(3, 4)->toolTip(),
                 QString("левая клетка (Same)\nверхняя клетка (Same)"));
    }

    // Moves taken back read clearly (contrast 4.5:1 at least, against the cell's own ground
    // or the table's); the columns keep their widths when the list gets shorter.
    void undoneMovesReadableAndColumnsKeepTheirWidths() {
        // Two take-backs leave rows 2 and 3 as undone moves.
        QVERIFY(session_->TakeBack());
        QVERIFY(session_->TakeBack());
        window_->Refresh();
        // WCAG relative luminance: each sRGB channel is linearised (threshold 0.03928), then
        // weighted 0.2126, 0.7152 and 0.0722.
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        for (int row = 2; row <= 3; ++row)
            for (int column = 0; column < table_->columnCount(); ++column) {
                const QTableWidgetItem* item = table_->item(row, column);
                // An item with no brush of its own is drawn with the table palette's Text and Base
                // colours, so those colours are the ones compared.
                const QColor text = item->foreground().style() == Qt::NoBrush
                                        ? table_->palette().color(QPalette::Text)
                                        : item->foreground().color();
                const QColor ground = item->background().style() == Qt::NoBrush
                                          ? table_->palette().color(QPalette::Base)
                                          : item->background().color();
                // Contrast ratio (Llight + 0.05) / (Ldark + 0.05), with the order taken from max
                // and min. Black on white gives 1.05 / 0.05 = 21. Every cell of an undone row must
                // also be italic.
                const double a = luminance(text) + 0.05, b = luminance(ground) + 0.05;
                QVERIFY2(std::max(a, b) / std::min(a, b) >= 4.5,
                         qPrintable(QString("row %1, column %2").arg(row).arg(column)));
                QVERIFY(item->font().italic());
            }
        // Widths are recorded while four rows are listed. After ReplayDeal only the start row is
        // left, and each column must keep its width.
        std::vector<int> widths;
        for (int column = 0; column < table_->columnCount(); ++column)
            widths.push_back(table_->columnWidth(column));
        session_->ReplayDeal();
        window_->Refresh();
        QCOMPARE(table_->rowCount(), 1);
        for (int column = 0; column < table_->columnCount(); ++column)
            QCOMPARE(table_->columnWidth(column), widths[static_cast<std::size_t>(column)]);
    }

  private:
    std::unique_ptr<kav::GameSession> session_;
    std::unique_ptr<kav::MoveListWindow> window_;
    // Points at a child of window_ found by object name, so it lives only as long as window_ does.
    QTableWidget* table_ = nullptr;
};

QTEST_MAIN(MoveListTest)
#include "move_list_qtest.moc"
