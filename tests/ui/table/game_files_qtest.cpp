// The game's file as the user meets it through the window: a game opened is the file's and
// saved, a game pasted has no file of its own, the recent games name each file once, and the
// card command of the keyboard opens the place of the side whose turn it is.

#include "ui/table/table_harness.h"

#include "session/game_file.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::OnNextModal;
using kav::test::Table;

namespace {

const QByteArray kCards = "[Weak]\nLeft=1\nUp=1\nRight=1\nDown=1\n"
                          "[Threes]\nLeft=3\nUp=3\nRight=3\nDown=3\n";

QAction* Action(const Table& t, const char* name) {
    return t.main.findChild<QAction*>(name);
}

QByteArray Slurp(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A game of ten cards with one move, as a file holds it.
std::string GameText(int firstSlot) {
    kav::SavedGame game;
    for (int i = 0; i < 10; ++i)
        game.hands[i] = {"card " + std::to_string(i + 1), "1", "2", "3", "4", ""};
    game.moves = {{firstSlot, 22}};
    return kav::GameFileText(game);
}

} // namespace

class GameFilesTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{kCards};
    QTemporaryDir files_;

    // A file holding a game, named `name` in the test's folder.
    QString GameFile(const QString& name, int firstSlot) {
        const QString path = files_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromStdString(GameText(firstSlot)));
        return path;
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    // Opened, the game is the file's as saved: no mark of changes; a game pasted over it is
    // no longer the file's, and Ctrl+S asks for a file instead of writing over the one opened.
    void aPastedGameHasNoFileOfItsOwn() {
        const QString file = GameFile("opened.kavessa", 1);
        const QByteArray before = Slurp(file);
        QStringList asked;
        Table t(catalogue_.Path(), 7, {}, [&](bool forSaving) {
            asked << (forSaving ? "save" : "open");
            return forSaving ? QString() : file;
        });
        Action(t, "actionOpen")->trigger();
        QCOMPARE(t.Records().board.moveCount, 1);
        QVERIFY2(!t.main.windowTitle().startsWith('*'), qPrintable(t.main.windowTitle()));
        QVERIFY2(t.main.windowTitle().contains("opened.kavessa"), qPrintable(t.main.windowTitle()));

        QGuiApplication::clipboard()->setText(QString::fromStdString(GameText(2)));
        Action(t, "actionPasteGame")->trigger();
        QCOMPARE(t.Records().Slot(2).laid, std::uint8_t{1});
        QVERIFY2(!t.main.windowTitle().contains("opened.kavessa"),
                 qPrintable(t.main.windowTitle()));
        Action(t, "actionSave")->trigger();
        QCOMPARE(asked, (QStringList{"open", "save"}));
        QCOMPARE(Slurp(file), before);
    }

    // Opening the same file again puts it at the top of the recent games, once.
    void theRecentGamesNameEachFileOnce() {
        const QString a = GameFile("a.kavessa", 1), b = GameFile("b.kavessa", 2);
        QString next;
        Table t(catalogue_.Path(), 7, {}, [&](bool) { return next; });
        for (const QString& file : {a, b, a, a}) {
            next = file;
            Action(t, "actionOpen")->trigger();
        }
        auto* menu = t.main.findChild<QMenu*>("menuRecentGames");
        QVERIFY(menu);
        emit menu->aboutToShow();
        QStringList shown;
        for (const QAction* action : menu->actions())
            shown << action->text();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].contains("a.kavessa") && shown[1].contains("b.kavessa"),
                 qPrintable(shown.join(" | ")));
    }

    // A '&' in a file's name is shown as it is in the recent games, not taken for a
    // shortcut mark (which is the entry's number).
    void aRecentGameNamedWithAnAmpersandShowsIt() {
        const QString file = GameFile("R&D.kavessa", 1);
        Table t(catalogue_.Path(), 7, {}, [&](bool) { return file; });
        Action(t, "actionOpen")->trigger();
        auto* menu = t.main.findChild<QMenu*>("menuRecentGames");
        QVERIFY(menu);
        emit menu->aboutToShow();
        QVERIFY(!menu->actions().isEmpty());
        // As a menu draws it: "&&" is one '&', a single '&' marks the next character.
        QString shown = menu->actions().first()->text();
        shown.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
        QVERIFY2(shown.contains("R&D.kavessa"), qPrintable(shown));
    }

    // F3 with no card picked opens the first place of the hand whose turn it is.
    void theCardCommandOpensThePlaceOfTheSideToMove() {
        Table t(catalogue_.Path());
        for (const int slot : {1, 6}) {
            OnNextModal([](QWidget* w) {
                auto* picker = qobject_cast<kav::CardPickerWindow*>(w);
                if (!picker)
                    return;
                picker->pCardName->setCurrentIndex(picker->pCardName->findText("Threes"));
                QTest::mouseClick(picker->bOK, Qt::LeftButton);
            });
            t.main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&t.main));
            QTest::keyClick(&t.main, Qt::Key_F3);
            QCOMPARE(t.main.CardBox(slot)->title(), QString("Threes"));
            if (slot == 1) { // the opponent lays a card: the player's turn
                for (int s = 2; s <= 10; ++s)
                    if (s != 6)
                        t.PickCard(s, "Weak");
                t.PickCard(6, "Weak");
                t.Play(2, 11);
            }
        }
    }
};

QTEST_MAIN(GameFilesTest)
#include "game_files_qtest.moc"
