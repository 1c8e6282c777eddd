// The table without the mouse: a whole game picked, laid, saved and opened again with keys
// alone; the marks of the card picked and of the square cursor; and the table view drawn from
// a session with no main window around it.

#include "ui/table/table_harness.h"

#include "catalogue/catalogue.h"
#include "session/capture_preview.h"
#include "session/game_file.h"
#include "table/table_view.h"

#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::OnNextModal;
using kav::test::Table;

namespace {

// The key that lays a card on `square` in the numeric keypad's layout.
Qt::Key KeypadKey(int square) {
    return Qt::Key(Qt::Key_0 + (kav::SquareY(square) - 1) * 3 + kav::SquareX(square));
}

// The first place of the hand whose turn it is that still holds its card (1-5).
int FirstPlaceLeft(const Table& t) {
    const int first = t.main.Session().NextSide() == kav::kOpponent ? 1 : 6;
    for (int place = 0; place < 5; ++place)
        if (!t.Records().Slot(first + place).laid)
            return place + 1;
    return 0;
}

int FirstFreeSquare(const Table& t) {
    for (int y = 3; y >= 1; --y)
        for (int x = 1; x <= 3; ++x)
            if (!t.Records().board.cells[x][y].card.laid)
                return kav::SquareCode(x, y);
    return 0;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    // Dealt with Ctrl+N, played to the end with digits, arrows and Enter, saved with Ctrl+S;
    // then opened as from the command line, a card taken back and saved again with Ctrl+S,
    // to the same file and without a question.
    void wholeGameByKeys() {
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        QTemporaryDir files;
        const QString file = files.filePath("game.kavessa");
        int asked = 0;
        QString verdict;
        {
            Table t(
                catalogue.Path(), 7, [](const QUrl&) { return true; },
                [&](bool) {
                    ++asked;
                    return file;
                });
            t.main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&t.main));
            QTest::keySequence(&t.main, QKeySequence::New);
            QVERIFY(!t.main.Session().Face(1).Empty());

            // A pick shows, Escape drops it; a square taken refuses the card, which stays picked.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus, Qt::Key_2);
            auto* picked = t.Find<QWidget>("fPicked");
            QVERIFY(picked->isVisible());
            QVERIFY(picked->geometry().contains(t.Box("gCard2")->geometry()));
            QTest::keyClick(focus, Qt::Key_Escape);
            QVERIFY(!picked->isVisible());

            for (int move = 0; move < 9; ++move) {
                focus = QApplication::focusWidget();
                QTest::keyClick(focus, Qt::Key(Qt::Key_0 + FirstPlaceLeft(t)));
                // The first card goes to the centre, where the cursor will first show.
                const int square = move == 0 ? kav::SquareCode(2, 2) : FirstFreeSquare(t);
                if (move == 8)
                    t.answers.push_back([&](QDialog& box) {
                        verdict = box.objectName();
                        return int(QMessageBox::Ok);
                    });
                if (move % 2 == 0) {
                    // The digit puts the cursor there, the same digit again lays the card.
                    QTest::keyClick(focus, KeypadKey(square), Qt::KeypadModifier);
                    QCOMPARE(t.Records().board.moveCount, move);
                    QTest::keyClick(focus, KeypadKey(square), Qt::KeypadModifier);
                    t.MakeAskedPlay();
                } else {
                    // The cursor stays where the last card went, and the arrows move it.
                    auto* cursor = t.Find<QWidget>("fCursor");
                    QVERIFY(cursor->isVisible());
                    if (move == 1) {
                        QCOMPARE(cursor->parentWidget(), t.Box("Field22"));
                        QTest::keyClick(focus, Qt::Key_Return); // the centre is taken
                        t.MakeAskedPlay();
                        QVERIFY(picked->isVisible());
                    }
                    QTest::keyClick(focus, Qt::Key_Up);
                    for (int i = 0; i < 2; ++i) {
                        QTest::keyClick(focus, Qt::Key_Up);
                        QTest::keyClick(focus, Qt::Key_Left);
                    }
                    const int at = t.main.findChild<kav::TableView*>()->CursorSquare();
                    const int cursorX = kav::SquareX(at);
                    const int cursorY = kav::SquareY(at);
                    for (int x = cursorX; x < kav::SquareX(square); ++x)
                        QTest::keyClick(focus, Qt::Key_Right);
                    for (int y = cursorY; y > kav::SquareY(square); --y)
                        QTest::keyClick(focus, Qt::Key_Down);
                    QTest::keyClick(focus, move % 4 == 1 ? Qt::Key_Return : Qt::Key_Space);
                    t.MakeAskedPlay();
                }
                QCOMPARE(t.Records().board.moveCount, move + 1);
                QVERIFY(!picked->isVisible());
            }
            QCoreApplication::sendPostedEvents(); // the result is announced after the key
            QCOMPARE(verdict, QString("mGameOver"));
            QVERIFY(t.main.windowTitle().startsWith('*'));
            t.main.activateWindow(); // back from the end-of-game message
            QVERIFY(QTest::qWaitForWindowActive(&t.main));
            QTest::keySequence(&t.main, QKeySequence::Save);
            QCOMPARE(asked, 1);
            QCOMPARE(kav::ReadGameFile(file.toStdString()).game.moves.size(), 9u);
            QVERIFY(t.main.windowTitle().startsWith("game.kavessa"));
        }

        Table again(
            catalogue.Path(), 7, [](const QUrl&) { return true; },
            [&](bool) {
                ++asked;
                return QString();
            });
        QVERIFY(again.main.OpenGameFile(file));
        QCOMPARE(again.Records().board.moveCount, 9);
        again.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&again.main));
        // A move taken back is no change to the game: saved again, it keeps every move and
        // the position shown.
        QTest::keySequence(&again.main, QKeySequence::Undo);
        QVERIFY(again.main.windowTitle().startsWith("game.kavessa"));
        QTest::keySequence(&again.main, QKeySequence::Save);
        QCOMPARE(asked, 1);
        const kav::SavedGame saved = kav::ReadGameFile(file.toStdString()).game;
        QCOMPARE(saved.moves.size(), 9u);
        QCOMPARE(saved.ShownMoves(), 8u);
        QVERIFY(again.main.windowTitle().startsWith("game.kavessa"));
    }

    // The pointer takes over from a pick: after a drag nothing is picked any more, and a
    // digit picks a card again instead of moving the cursor for a pick that is gone.
    void dragEndsAKeyboardPick() {
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        Table t(catalogue.Path());
        t.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t.main));
        QTest::keySequence(&t.main, QKeySequence::New);
        kav::TableView& view = t.View();
        auto* picked = t.Find<QWidget>("fPicked");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QCOMPARE(view.HeldSlot(), 1);
        t.Drag(2, t.Label("lScore1")); // another card carried and let go off the field
        QCOMPARE(view.HeldSlot(), 0);
        QVERIFY(!picked->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QCOMPARE(view.HeldSlot(), 3);
        QVERIFY(picked->isVisible());
        t.DragToSquare(3, 22); // the card picked, laid with the mouse
        QCOMPARE(t.Records().board.cells[2][2].cardTag, "3");
        QCOMPARE(view.HeldSlot(), 0);
        QVERIFY(!picked->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QCOMPARE(view.HeldSlot(), 6); // the player's first card
    }

    // A file that is not a saved game: the message, and the game on the table stays.
    void badFileAtStart() {
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        QTemporaryDir files;
        QFile bad(files.filePath("bad.kavessa"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("[Weak]\n");
        bad.close();
        Table t(catalogue.Path());
        const kav::Game before = t.Records();
        QString shown;
        OnNextModal([&](QWidget* w) {
            shown = w->objectName();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        QVERIFY(!t.main.OpenGameFile(bad.fileName()));
        QCOMPARE(shown, QString("mBadGameFile"));
        QVERIFY(t.Records().board == before.board);
        QVERIFY(!t.main.windowTitle().contains("bad.kavessa"));
    }

    // Key sequences after a pick, typed on the table: a digit only moves the square cursor;
    // the same digit again, Enter or Space lay the card there; Tab and Shift+Tab change the
    // card picked; Escape drops it. `laid` lists "slot@square" of every card laid.
    void keysAfterAPick_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("laid");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("cursor");
        QTest::newRow("1-2: the cursor moves, nothing laid") << "1 2"
                                                             << "" << 1 << 21;
        QTest::newRow("1-2-Enter") << "1 2 Enter"
                                   << "1@21" << 0 << 21;
        QTest::newRow("1-2-2") << "1 2 2"
                               << "1@21" << 0 << 21;
        QTest::newRow("1-2-Space") << "1 2 Space"
                                   << "1@21" << 0 << 21;
        QTest::newRow("1-2-3: another digit moves again") << "1 2 3"
                                                          << "" << 1 << 31;
        QTest::newRow("1-2-3-3") << "1 2 3 3"
                                 << "1@31" << 0 << 31;
        QTest::newRow("1-2-3-2: back, not laid") << "1 2 3 2"
                                                 << "" << 1 << 21;
        // A cursor shown before the pick takes Enter, but a digit only after it moved there.
        QTest::newRow("Up-1-5: cursor there before the pick") << "Up 1 5"
                                                              << "" << 1 << 22;
        QTest::newRow("Up-1-Enter") << "Up 1 Enter"
                                    << "1@22" << 0 << 22;
        QTest::newRow("1-Tab") << "1 Tab"
                               << "" << 2 << 0;
        QTest::newRow("1-Tab-Tab-4-4") << "1 Tab Tab 4 4"
                                       << "3@12" << 0 << 12;
        QTest::newRow("1-Shift+Tab: round the hand") << "1 Backtab"
                                                     << "" << 5 << 0;
        QTest::newRow("Tab without a pick picks nothing") << "Tab"
                                                          << "" << 0 << 0;
        QTest::newRow("1-Escape") << "1 Escape"
                                  << "" << 0 << 0;
        QTest::newRow("1-2-Escape-2: picks again") << "1 2 Escape 2"
                                                   << "" << 2 << 21;
        QTest::newRow("1-2-Escape-Enter") << "1 2 Escape Enter"
                                          << "" << 0 << 21;
        // Tab passes over the cards laid already: the opponent's 1 is on the field.
        QTest::newRow("Tab skips laid cards") << "1 5 5 1 1 1 5 Tab"
                                              << "1@22 6@11" << 2 << 11;
        QTest::newRow("a taken square refuses, the pick stays") << "1 5 5 1 5 5"
                                                                << "1@22" << 6 << 22;
    }

    void keysAfterAPick() {
        QFETCH(QString, keys);
        QFETCH(QString, laid);
        QFETCH(int, held);
        QFETCH(int, cursor);
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        kav::GameSession session;
        kav::Analysis analysis(
            session,
            [](std::function<void()> task) {
                QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
            },
            1);
        kav::TableView view(session, analysis);
        const kav::Catalogue cards(catalogue.Path());
        session.NewGame(&cards, 7, false);
        view.Draw(~0u);
        QStringList played;
        QObject::connect(&view, &kav::TableView::PlayRequested, [&](int slot, int square) {
            if (session.PlayCard(slot, square).played()) {
                played << QStringLiteral("%1@%2").arg(slot).arg(square);
                view.Draw(kav::kCardsChanged);
            }
        });
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        const QMap<QString, Qt::Key> named{{"Enter", Qt::Key_Return},  {"Space", Qt::Key_Space},
                                           {"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab},
                                           {"Escape", Qt::Key_Escape}, {"Up", Qt::Key_Up}};
        for (const QString& key : keys.split(' ')) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &view;
            if (named.contains(key))
                QTest::keyClick(focus, named[key],
                                key == "Backtab" ? Qt::ShiftModifier : Qt::NoModifier);
            else
                QTest::keyClick(focus, Qt::Key(Qt::Key_0 + key.toInt()));
            QCoreApplication::sendPostedEvents(&view); // a card laid is played from there
        }
        QCOMPARE(played.join(' '), laid);
        QCOMPARE(view.HeldSlot(), held);
        QCOMPARE(view.CursorSquare(), cursor);
        auto* mark = view.findChild<QWidget*>("fPicked");
        QCOMPARE(mark->isVisible(), held != 0);
        if (held) {
            // The mark frames the card picked and leaves its name, the box's title, in sight.
            QGroupBox* card = view.CardBox(held);
            QVERIFY(mark->geometry().contains(card->geometry()));
            QStyleOptionGroupBox option;
            option.initFrom(card);
            option.text = card->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect title = card->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                              QStyle::SC_GroupBoxLabel, card);
            const QRect titleInMark(
                mark->mapFrom(card->parentWidget(), card->geometry().topLeft() + title.topLeft()),
                title.size());
            const QRect frameInside = mark->rect().adjusted(3, 3, -3, -3);
            QVERIFY(frameInside.contains(titleInMark));
        }
    }

    // Keys that must do nothing: a digit for a card laid already picks nothing; Enter with a
    // card picked and no square under the cursor is left to the window (not swallowed); a
    // pick ends when the turn passes by another card; and while a search holds the table no
    // key picks or lays a card.
    void keysThatDoNothing() {
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        kav::GameSession session;
        kav::Analysis analysis(
            session,
            [](std::function<void()> task) {
                QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
            },
            1);
        analysis.SetThinkAhead(false);
        kav::TableView view(session, analysis);
        const kav::Catalogue cards(catalogue.Path());
        session.NewGame(&cards, 7, false);
        view.Draw(~0u);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy plays(&view, &kav::TableView::PlayRequested);
        auto play = [&](int slot, int square) {
            QVERIFY(session.PlayCard(slot, square).played());
            view.Draw(kav::kCardsChanged);
        };

        // Enter after a pick, with no cursor shown yet.
        QVERIFY(view.HandleKey(Qt::Key_1, Qt::NoModifier));
        QCOMPARE(view.HeldSlot(), 1);
        QCOMPARE(view.CursorSquare(), 0);
        QVERIFY(!view.HandleKey(Qt::Key_Return, Qt::NoModifier));
        QVERIFY(!view.HandleKey(Qt::Key_Space, Qt::NoModifier));
        QCOMPARE(view.HeldSlot(), 1);

        // The opponent's turn passes by another of its cards: the pick ends with it.
        play(2, 22);
        QCOMPARE(view.HeldSlot(), 0);
        play(6, 11);

        // The opponent's 2 is on the field: its digit picks nothing.
        QVERIFY(view.HandleKey(Qt::Key_2, Qt::NoModifier));
        QCOMPARE(view.HeldSlot(), 0);

        // A search holds the table: a card picked before stays unlaid, and no key picks.
        QVERIFY(view.HandleKey(Qt::Key_1, Qt::NoModifier));
        QVERIFY(view.HandleKey(Qt::Key_3, Qt::NoModifier)); // the cursor on 31
        QVERIFY(session.StartSearch(kav::kOpponent));
        view.SetSearchLock(true); // as the window does while a search holds the session
        for (const int key : {Qt::Key_3, Qt::Key_Return, Qt::Key_4, Qt::Key_4})
            view.HandleKey(key, Qt::NoModifier);
        QCoreApplication::sendPostedEvents(&view);
        QCOMPARE(plays.size(), 0);
        view.SetSearchLock(false);
        session.EndSearch();
    }

    // The view alone: it draws the session it is given and asks for plays by keys, changing
    // nothing itself.
    void viewWithoutMainWindow() {
        CatalogueDir catalogue(kav::test::TenDistinctCards());
        kav::GameSession session;
        kav::Analysis analysis(
            session,
            [](std::function<void()> task) {
                QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
            },
            1);
        analysis.SetThinkAhead(false);
        kav::TableView view(session, analysis);
        const kav::Catalogue cards(catalogue.Path());
        session.NewGame(&cards, 7, false);
        view.Draw(~0u);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* card = view.CardBox(6);
        QCOMPARE(card->title(), QString::fromStdString(session.Face(6).name));
        QCOMPARE(view.findChild<QLabel*>("lUp6")->text(),
                 QString::fromStdString(session.Face(6).up));
        QVERIFY(card->accessibleName().contains(card->title()));

        QSignalSpy plays(&view, &kav::TableView::PlayRequested);
        QVERIFY(view.HandleKey(Qt::Key_3, Qt::NoModifier)); // the opponent begins: slot 3
        QCOMPARE(view.HeldSlot(), 3);
        QVERIFY(view.HandleKey(Qt::Key_9, Qt::KeypadModifier));
        QCOMPARE(plays.size(), 0);
        // The key only asks: the play is asked for once the key has been handled, and a
        // second lay before then asks for nothing more.
        QVERIFY(view.HandleKey(Qt::Key_9, Qt::KeypadModifier));
        QCOMPARE(plays.size(), 0);
        QVERIFY(view.PlayPending());
        QVERIFY(view.HandleKey(Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::sendPostedEvents(&view);
        QVERIFY(!view.PlayPending());
        QCOMPARE(plays.size(), 1);
        QCOMPARE(plays[0], (QList<QVariant>{3, 33}));
        QVERIFY(!session.Records().Slot(3).laid); // the view only asks
        QCOMPARE(view.HeldSlot(), 3);

        session.PlayCard(3, 33);
        view.Draw(kav::kCardsChanged);
        QCOMPARE(view.CardBox(3)->parentWidget(), view.Square(33));
        QCOMPARE(view.HeldSlot(), 0); // the player's turn now
        QVERIFY(view.Square(33)->accessibleDescription().contains(
            QString::fromStdString(session.Face(3).name)));

        // A capture turns the taken card's colour over a short time; the next key ends it.
        view.SetCaptureAnimation(true);
        std::optional<std::pair<int, int>> taking;
        for (int slot = 6; slot <= 10 && !taking; ++slot)
            for (int square : {23, 32})
                if (!taking && !kav::PreviewCaptures(session, slot, square).captures.empty())
                    taking = std::pair{slot, square};
        if (!taking)
            QSKIP("no card of this deal takes the opponent's");
        session.PlayCard(taking->first, taking->second);
        view.Draw(kav::kCardsChanged);
        auto* taken = view.findChild<QWidget*>("sCardColor3");
        QCOMPARE(session.Records().board.cells[3][3].card.owner, kav::kPlayer);
        QVERIFY(kav::ui::FillOf(taken) != kav::ui::kPlayerColour); // still turning
        QVERIFY(!view.HandleKey(Qt::Key_Escape, Qt::NoModifier));
        QCOMPARE(kav::ui::FillOf(taken), kav::ui::kPlayerColour);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_qtest.moc"
