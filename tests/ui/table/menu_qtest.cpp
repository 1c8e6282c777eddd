// The menu bar: its commands and shortcuts, take-back and redo on the table, saving and
// opening a game, a bad file refused with nothing changed, and replaying the deal.

#include "ui/table/table_harness.h"

#include "support/card_catalogues.h"

#include "session/game_file.h"
#include "stats/statistics_window.h"
#include "table/game_file_commands.h"
#include "table/game_file_messages.h"
#include "widgets/language.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using kav::test::CatalogueDir;
using kav::test::Table;

namespace {

const QByteArray& kCards = kav::test::kMenuCards;

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// What the table shows of the game: each card box's place, title, texts and colour, each
// square's labels and whether it takes a card, the scores and the rule boxes.
QStringList Shown(const Table& t) {
    QStringList shown;
    for (int slot = 1; slot <= 10; ++slot) {
        const QString k = QString::number(slot);
        QGroupBox* card = t.Box("gCard" + k);
        QString line = card->parentWidget()->objectName() + " " +
                       QString("%1,%2 ").arg(card->x()).arg(card->y()) + card->title();
        for (const char* label : {"lLeft", "lUp", "lRight", "lDown", "lElement"})
            line += "|" + t.Text(label + k);
        line += "|" + t.Fill(slot).name();
        shown << line;
    }
    for (int square : {11, 12, 13, 21, 22, 23, 31, 32, 33}) {
        const QString xy = QString::number(square);
        shown << xy + t.Text("lElement" + xy) + "|" + t.Text("lEffect" + xy) + "|" +
                     QString::number(t.Box("Field" + xy)->isEnabled());
    }
    shown << t.Text("lScore1") + ":" + t.Text("lScore2");
    for (const char* box : {"cElemental", "cSame", "cPlus", "cSameWall"})
        shown << QString::number(t.Find<QCheckBox>(box)->isChecked());
    return shown;
}

QAction* Action(const Table& t, const char* name) {
    return t.main.findChild<QAction*>(name);
}

// Puts at `file` (in `dir`) what `kind` names, if it is one a read and a write refuse
// alike: a "folder", a "fifo", a "device", a "dangling" link or links in a "loop". Returns
// whether it could be made; any other kind puts nothing and is left to the caller.
bool PutInTheWay(const QString& kind, const QTemporaryDir& dir, const QString& file) {
    if (kind == "folder")
        return QDir().mkdir(file);
    if (kind == "fifo")
        return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
    if (kind == "device")
        return QFile::link("/dev/null", file);
    if (kind == "dangling")
        return QFile::link(dir.filePath("nothing"), file);
    if (kind == "loop")
        return QFile::link(dir.filePath("other"), file) && QFile::link(file, dir.filePath("other"));
    return true;
}

} // namespace

class MenuTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{kCards};
    QTemporaryDir files_;

    // Hands set up by hand with Same and Elemental on, square 22 of Fire.
    void SetUp(Table& t) {
        t.Click(t.Find<QCheckBox>("cRandomize")); // off
        const char* opponent[] = {"Threes", "Down Two", "Weak", "Weak", "Weak"};
        const char* player[] = {"Pair", "Повелитель Бурь Севера", "Weak", "Weak", "Weak"};
        for (int i = 0; i < 5; ++i) {
            t.PickCard(i + 1, U(opponent[i]));
            t.PickCard(i + 6, U(player[i]));
        }
        t.PickElement(22, 1);
        t.Click(t.Find<QCheckBox>("cSame"));
        t.Click(t.Find<QCheckBox>("cElemental"));
    }

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void commands_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        auto row = [](const char* menu, const char* action, const char* text,
                      QKeySequence shortcut) {
            QTest::newRow(action) << menu << action << U(text) << shortcut;
        };
        row("menuGame", "actionNewGame", "Новая игра", QKeySequence(QKeySequence::New));
        row("menuGame", "actionOpen", "Открыть партию...", QKeySequence(QKeySequence::Open));
        row("menuGame", "actionSave", "Сохранить", QKeySequence(QKeySequence::Save));
        row("menuGame", "actionSaveAs", "Сохранить как...", QKeySequence("Ctrl+Shift+S"));
        row("menuGame", "actionTakeBack", "Взять ход назад", QKeySequence(QKeySequence::Undo));
        row("menuGame", "actionRedo", "Вернуть ход", QKeySequence(QKeySequence::Redo));
        row("menuGame", "actionReplayDeal", "Переиграть расклад", QKeySequence());
        row("menuGame", "actionQuit", "Выход", QKeySequence(QKeySequence::Quit));
        row("menuEdit", "actionCopyGame", "Копировать партию", QKeySequence(QKeySequence::Copy));
        row("menuEdit", "actionPasteGame", "Вставить партию", QKeySequence(QKeySequence::Paste));
        row("menuHelp", "actionRules", "Правила", QKeySequence(QKeySequence::HelpContents));
        row("menuHelp", "actionAbout", "О программе", QKeySequence());
        row("menuTable", "actionComputerMove", "Ход компьютера", QKeySequence("Ctrl+M"));
        row("menuTable", "actionSuggestion", "Предложить ход", QKeySequence("Ctrl+H"));
        row("menuTable", "actionChooseCard", "Выбрать карту...", QKeySequence("F3"));
        row("menuTable", "actionChooseElement", "Выбрать стихию клетки...", QKeySequence("F4"));
        row("menuTable", "actionElemental", "Elemental", QKeySequence("Ctrl+Shift+E"));
        row("menuTable", "actionPlus", "Plus", QKeySequence("Ctrl+Shift+P"));
        row("menuTable", "actionSame", "Same", QKeySequence("Ctrl+Shift+A"));
        row("menuTable", "actionSameWall", "Same Wall", QKeySequence("Ctrl+Shift+W"));
        row("menuTable", "actionRandomize", "Автогенерация поля и карт",
            QKeySequence("Ctrl+Shift+D"));
        row("menuTable", "actionStatistics", "Статистика", QKeySequence("Ctrl+I"));
        row("menuTable", "actionCardEditor", "Добавить карту", QKeySequence("Ctrl+K"));
    }

    // Each command sits in its menu with its text and the desktop's standard shortcut.
    void commands() {
        QFETCH(QString, menu);
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        Table t(catalogue_.Path());
        auto* m = t.main.findChild<QMenu*>(menu);
        QVERIFY(m);
        QVERIFY(t.main.menuBar()->actions().contains(m->menuAction()));
        QAction* a = t.main.findChild<QAction*>(action);
        QVERIFY(a);
        QVERIFY(m->actions().contains(a));
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), shortcut);
    }

    // Each card taken back leaves the table exactly as it was before that card, captures by
    // Same and Combo included; redo brings each position back; the keyboard does the same.
    void takeBackAndRedo() {
        Table t(catalogue_.Path());
        SetUp(t);
        QVERIFY(!Action(t, "actionTakeBack")->isEnabled());
        QList<QStringList> before;
        const std::pair<int, int> plays[] = {{3, 13}, {1, 12}, {2, 23}, {6, 22}};
        for (auto [slot, square] : plays) {
            before << Shown(t);
            t.Play(slot, square);
        }
        QCOMPARE(t.Text("lScore2"), QString("8")); // Same takes 12 and 23, Combo then 13
        const QStringList end = Shown(t);

        for (int i = 3; i >= 0; --i) {
            QVERIFY(Action(t, "actionTakeBack")->isEnabled());
            Action(t, "actionTakeBack")->trigger();
            QCOMPARE(Shown(t), before[i]);
        }
        QVERIFY(!Action(t, "actionTakeBack")->isEnabled());
        for (int i = 1; i < 4; ++i) {
            Action(t, "actionRedo")->trigger();
            QCOMPARE(Shown(t), before[i]);
        }
        t.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t.main));
        QTest::keySequence(&t.main, QKeySequence::Redo);
        QCOMPARE(Shown(t), end);
        QVERIFY(!Action(t, "actionRedo")->isEnabled());
        QTest::keySequence(&t.main, QKeySequence::Undo);
        QCOMPARE(Shown(t), before[3]);
        // A card played after a take-back: nothing left to redo.
        t.Play(7, 33);
        QVERIFY(!Action(t, "actionRedo")->isEnabled());
    }

    // While a search runs nothing can be taken back, and no game started or opened.
    void lockedDuringASearch() {
        Table t(catalogue_.Path());
        t.Click(t.Button("bReset")); // dealt
        t.Play(1, 22);
        t.Button("bMove2")->click(); // a long search from one card down
        QVERIFY(t.main.Session().SearchRunning());
        for (const char* name :
             {"actionTakeBack", "actionNewGame", "actionOpen", "actionReplayDeal", "actionRedo"})
            QVERIFY2(!Action(t, name)->isEnabled(), name);
        Action(t, "actionTakeBack")->trigger();
        t.main.TakeBack();
        QCOMPARE(t.Records().board.moveCount, 1);
        QVERIFY(Action(t, "actionSave")->isEnabled());
        t.main.close(); // cancels the search
    }

    // A saved game opens as it was saved: cards with their whole texts, elements, rule
    // boxes, every card on its square, and the moves can be taken back.
    void saveThenOpen() {
        const QString file = files_.filePath("game.json");
        Table t(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        SetUp(t);
        t.Click(t.Find<QCheckBox>("cSameWall"));
        for (auto [slot, square] : {std::pair{3, 13}, {1, 12}, {7, 33}})
            t.Play(slot, square);
        const QStringList saved = Shown(t);
        Action(t, "actionSave")->trigger();
        QVERIFY(QFileInfo(file).isFile());

        Table other(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        Action(other, "actionOpen")->trigger();
        QCOMPARE(Shown(other), saved);
        QVERIFY(other.Records().board == t.Records().board);
        Action(other, "actionTakeBack")->trigger();
        QCOMPARE(other.Records().board.moveCount, 2);
        QCOMPARE(other.Box("gCard7")->parentWidget(), other.Box("gCardBox2"));

        // Over the file again: the write replaces it whole, the move taken back kept to be
        // redone.
        Action(other, "actionSave")->trigger();
        const kav::SavedGame resaved = kav::ReadGameFile(file.toStdString()).game;
        QCOMPARE(resaved.moves.size(), 3u);
        QCOMPARE(resaved.ShownMoves(), 2u);
    }

    void badFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("not JSON") << QByteArray("[Weak]\nLeft=1\n") << U("не текст JSON");
        QTest::newRow("nine cards")
            << QByteArray(R"({"hands": [{"name": "a"}]})") << U("должно быть 10 карт, а их 1");
        QTest::newRow("hands a number past a double")
            << QByteArray(R"({"hands": 1e400})") << U("Недопустимое значение 1e400 в поле hands");
        QByteArray hands = R"({"hands": [)";
        for (int i = 0; i < 10; ++i)
            hands += QByteArray(i ? "," : "") + R"({"name": "c"})";
        QTest::newRow("occupied square")
            << hands + R"(], "moves": [{"slot": 1, "square": 22}, {"slot": 2, "square": 22}]})"
            << U("Ход moves[1] сделать нельзя: клетка уже занята");
        QTest::newRow("unknown rule")
            << hands + R"(], "rules": ["Reverse"]})" << U("Недопустимое значение \"Reverse\"");
        QTest::newRow("missing file") << QByteArray() << U("такого файла нет");
    }

    // A file that is no game is named with its problem, and the table stays as it was.
    void badFileChangesNothing() {
        QFETCH(QByteArray, text);
        QFETCH(QString, said);
        const QString file = files_.filePath(QTest::currentDataTag());
        if (!text.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        Table t(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        t.Click(t.Button("bReset"));
        t.Play(6, 13);
        const QStringList before = Shown(t);
        const kav::Game records = t.Records();
        QString shown;
        kav::test::OnNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shown = box->objectName() + ": " + box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        Action(t, "actionOpen")->trigger();
        QVERIFY2(shown.startsWith("mBadGameFile: "), qPrintable(shown));
        QVERIFY2(shown.contains(said), qPrintable(shown));
        QVERIFY(shown.contains(QDir::toNativeSeparators(file)));
        QCOMPARE(Shown(t), before);
        QVERIFY(t.Records().board == records.board);
        QVERIFY(Action(t, "actionTakeBack")->isEnabled());
    }

    void openFailureNamesItsCause_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing") << "missing" << U("такого файла нет");
        QTest::newRow("folder") << "folder" << U("это папка");
        QTest::newRow("fifo") << "fifo" << U("именованный канал");
        QTest::newRow("device") << "device" << U("это устройство");
        QTest::newRow("link loop") << "loop" << U("замкнуты в кольцо");
        QTest::newRow("dangling link") << "dangling" << U("такого файла нет");
        QTest::newRow("no permission") << "unreadable" << U("нет прав на чтение");
    }

    // A file that cannot be read is named by what stands at its place, never called "not a
    // saved game"; a fifo is not opened (it would block).
    void openFailureNamesItsCause() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QTemporaryDir dir;
        const QString file = dir.filePath("game.kavessa");
        QVERIFY(PutInTheWay(kind, dir, file));
        if (kind == "unreadable") {
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kav::GameFileText({}).c_str());
            f.close();
            QVERIFY(f.setPermissions({}));
        }
        Table t(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        const auto shown = t.ReadNextBox();
        Action(t, "actionOpen")->trigger();
        QVERIFY2(shown->startsWith("mBadGameFile: "), qPrintable(*shown));
        QVERIFY2(shown->contains(said), qPrintable(*shown));
        QVERIFY2(!shown->contains(U("не сохранённая партия")), qPrintable(*shown));
    }

    void saveFailureNamesItsCause_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("missing folder") << "missing" << U("Папки, в которую он записывается, нет");
        QTest::newRow("a file on the way") << "on the way" << U("Папки, в которую он записывается");
        QTest::newRow("folder") << "folder" << U("Это папка, а не файл");
        QTest::newRow("fifo") << "fifo" << U("Это именованный канал");
        QTest::newRow("dangling link") << "dangling" << U("ссылка, которая никуда не ведёт");
        QTest::newRow("link loop") << "loop" << U("замкнуты в кольцо");
        QTest::newRow("read-only file") << "read-only" << U("Нет прав на запись");
    }

    // A game that could not be saved is told why in the interface's words, not in the
    // system's English; a fifo is not opened (it would block).
    void saveFailureNamesItsCause() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QTemporaryDir dir;
        QString file = dir.filePath("game.kavessa");
        QVERIFY(PutInTheWay(kind, dir, file));
        if (kind == "missing")
            file = dir.filePath("gone/game.kavessa");
        else if (kind == "on the way") {
            QVERIFY(QFile(dir.filePath("plain")).open(QIODevice::WriteOnly));
            file = dir.filePath("plain/game.kavessa");
        } else if (kind == "read-only") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner));
        }
        Table t(catalogue_.Path(), 7, {}, [file](bool) { return file; });
        const auto shown = t.ReadNextBox();
        Action(t, "actionSaveAs")->trigger();
        QVERIFY2(shown->startsWith("mSaveFailed: "), qPrintable(*shown));
        QVERIFY2(shown->contains(said), qPrintable(*shown));
        // The reason, after the file's name, has no word of English (fifo is its name).
        const QString reason = shown->mid(shown->lastIndexOf("\n\n")).remove("fifo");
        QVERIFY2(!reason.contains(QRegularExpression("[A-Za-z]")), qPrintable(*shown));
    }

    void systemReasonsInTheInterfaceLanguage_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("disk full")
            << ENOSPC << U("на диске нет места") << "no space left on the disk";
        QTest::newRow("read-only file system")
            << EROFS << U("файловая система доступна только для чтения")
            << "the file system is read-only";
        QTest::newRow("quota") << EDQUOT << U("превышена дисковая квота") << "disk quota exceeded";
        QTest::newRow("input/output") << EIO << U("ошибка ввода-вывода") << "input/output error";
        QTest::newRow("too large")
            << EFBIG << U("файл стал бы слишком большим") << "the file would grow too large";
        // Any other: the system's own words, with the number to look them up by.
        QTest::newRow("other") << EPROTO << U("системная ошибка %1").arg(EPROTO)
                               << QString("system error %1").arg(EPROTO);
    }

    // The system's reasons for a game not saved or not opened are worded in the interface's
    // language.
    void systemReasonsInTheInterfaceLanguage() {
        QFETCH(int, error);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        kav::GameFileError fault{kav::GameFileFault::CannotWrite, {}, std::strerror(error)};
        fault.error = error;
        kav::GameFileError notRead = fault;
        notRead.fault = kav::GameFileFault::CannotOpen;
        const QString saved = kav::GameFileMessages::SaveFailed("game.kavessa", fault);
        const QString opened = kav::GameFileMessages::OpenFailed("game.kavessa", notRead);
        QVERIFY2(saved.contains(russian), qPrintable(saved));
        QVERIFY2(opened.contains(russian), qPrintable(opened));
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), kav::ui::Language::English);
        const QString savedEn = kav::GameFileMessages::SaveFailed("game.kavessa", fault);
        const QString openedEn = kav::GameFileMessages::OpenFailed("game.kavessa", notRead);
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), kav::ui::Language::Russian);
        QVERIFY2(savedEn.contains(english), qPrintable(savedEn));
        QVERIFY2(openedEn.contains(english), qPrintable(openedEn));
    }

    // A file whose name is no UTF-8 text, named by the system's own bytes (as the command
    // line gives it), is opened like any other.
    void aNameThatIsNotUtf8Opens() {
        const QTemporaryDir dir;
        const std::filesystem::path file =
            std::filesystem::path(QFile::encodeName(dir.path()).toStdString()) /
            "partie \xe9t\xe9.kavessa";
        kav::SavedGame game;
        game.hands[0] = {"Weak", "1", "1", "1", "1", ""};
        game.moves = {{1, 22}};
        QVERIFY(!kav::WriteGameFile(file, game));
        Table t(catalogue_.Path());
        QVERIFY(t.main.OpenGameFile(file));
        QCOMPARE(t.main.Session().MovesMade(), 1);
        QCOMPARE(t.main.Files().Document().File(), file);
    }

    // The same ten cards and square elements again, nothing played.
    void replayDeal() {
        Table t(catalogue_.Path(), 11);
        t.Click(t.Find<QCheckBox>("cElemental"));
        t.Click(t.Button("bReset"));
        const QStringList dealt = Shown(t);
        t.Play(2, 22);
        t.Play(8, 11);
        Action(t, "actionReplayDeal")->trigger();
        QCOMPARE(Shown(t), dealt);
        QCOMPARE(t.Records().board.moveCount, 0);
        QVERIFY(!Action(t, "actionTakeBack")->isEnabled());
    }

    // The move list follows the table and is remembered; the review covers the moves made.
    void moveListAndReview() {
        Table t(catalogue_.Path(), 11);
        t.Click(t.Button("bReset"));
        auto* moves = t.main.findChild<QWidget*>("fMoves");
        QVERIFY(moves && !moves->isVisible());
        Action(t, "actionMoveList")->trigger();
        QVERIFY(moves->isVisible());
        t.Play(2, 22);
        t.Play(8, 11);
        auto* list = moves->findChild<QTableWidget*>("pMoves");
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->currentRow(), 2);
        Action(t, "actionTakeBack")->trigger();
        QCOMPARE(list->currentRow(), 1);
        list->setCurrentCell(0, 0); // a click on the first row: back to the start
        QCOMPARE(t.Records().board.moveCount, 0);
        list->setCurrentCell(2, 0);
        QCOMPARE(t.Records().board.moveCount, 2);

        // Shown again at the next start, quitting with it open included, until closed.
        Table again(
            catalogue_.Path(), 11, [](const QUrl&) { return true; }, {},
            t.preferencesDir.filePath("Kavessa.ini"));
        QVERIFY(again.main.findChild<QWidget*>("fMoves")->isVisible());
        QVERIFY(again.main.close());
        Table third(
            catalogue_.Path(), 11, [](const QUrl&) { return true; }, {},
            t.preferencesDir.filePath("Kavessa.ini"));
        QVERIFY(third.main.findChild<QWidget*>("fMoves")->isVisible());
        third.main.findChild<QWidget*>("fMoves")->close();
        QVERIFY(!Action(third, "actionMoveList")->isChecked());

        Action(t, "actionReview")->trigger();
        auto* review = t.main.findChild<QWidget*>("fReview");
        QVERIFY(review && review->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(review->findChild<QTableWidget*>("pReview")->rowCount(), 2,
                                  60000);
    }

    // The statistics window's place and size are those it had when the program last quit, and
    // one that no longer fits the screen is pulled back onto it.
    void statisticsPlaceRemembered() {
        const QTemporaryDir folder;
        const QString preferences = folder.filePath("Kavessa.ini");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect place(screen.left() + 20, screen.top() + 30, 360, 540);
        {
            Table t(
                catalogue_.Path(), 7, [](const QUrl&) { return true; }, {}, preferences);
            kav::StatisticsWindow stat(t.main);
            t.main.SetStatisticsWindow(&stat);
            // The window it is seen in: a panel of the table's window, floating by default.
            QWidget* window = stat.window();
            QVERIFY(window != &t.main);
            window->resize(place.size());
            window->move(place.topLeft());
            QVERIFY(t.main.close());
        }
        {
            Table t(
                catalogue_.Path(), 7, [](const QUrl&) { return true; }, {}, preferences);
            kav::StatisticsWindow stat(t.main);
            t.main.SetStatisticsWindow(&stat);
            QCOMPARE(QRect(stat.window()->pos(), stat.window()->size()), place);
        }
        // Saved on a larger screen, right of and below this one.
        QSettings(preferences, QSettings::IniFormat)
            .setValue("places/statistics",
                      QRect(screen.right() + 100, screen.bottom() + 100, screen.width() + 50, 600));
        {
            Table t(
                catalogue_.Path(), 7, [](const QUrl&) { return true; }, {}, preferences);
            kav::StatisticsWindow stat(t.main);
            t.main.SetStatisticsWindow(&stat);
            QVERIFY(screen.contains(QRect(stat.window()->pos(), stat.window()->size())));
            QVERIFY(stat.width() >= stat.minimumWidth());
        }
    }

    // With moves on the table that were not saved as they stand, a new game, a replayed deal,
    // opening a game and quitting ask first: "Отмена" keeps the game, and "Больше не спрашивать"
    // stops the questions.
    void askBeforeDroppingAnUnsavedGame() {
        const QString file = files_.filePath("asked.json");
        Table t(
            catalogue_.Path(), 7, [](const QUrl&) { return true; }, [file](bool) { return file; });
        Action(t, "actionAskBeforeDiscarding")->setChecked(true);
        auto answer = [](bool discard, bool dontAsk) {
            auto asked = std::make_shared<QString>();
            kav::test::OnNextModal([=](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box)
                    return;
                *asked = box->objectName();
                if (dontAsk)
                    box->findChild<QCheckBox*>("cDontAskAgain")->setChecked(true);
                (discard ? box->findChild<QPushButton*>("bDiscard")
                         : box->button(QMessageBox::Cancel))
                    ->click();
            });
            return asked;
        };
        t.Click(t.Button("bReset")); // nothing played: nothing asked
        QVERIFY(!QApplication::activeModalWidget());
        t.Play(1, 22);
        for (const char* action : {"actionNewGame", "actionReplayDeal", "actionOpen"}) {
            const auto asked = answer(false, false);
            Action(t, action)->trigger();
            QCOMPARE(*asked, QStringLiteral("mDiscardGame"));
            QCOMPARE(t.Records().board.moveCount, 1);
        }
        const auto asked = answer(false, false);
        QVERIFY(!t.main.close());
        QCOMPARE(*asked, QStringLiteral("mDiscardGame"));
        QVERIFY(t.main.isVisible());

        Action(t, "actionSave")->trigger(); // saved as it stands: nothing to lose
        t.Click(t.Button("bReset"));
        QCOMPARE(t.Records().board.moveCount, 0);
        t.Play(2, 11); // (the same deal again: the same move would be the game saved)
        const auto lastAsked = answer(true, true);
        t.Click(t.Button("bReset"));
        QCOMPARE(*lastAsked, QStringLiteral("mDiscardGame"));
        QCOMPARE(t.Records().board.moveCount, 0);
        t.Play(1, 22);
        t.Click(t.Button("bReset")); // not asked again
        QCOMPARE(t.Records().board.moveCount, 0);
        // The menu's tick shows it and brings the questions back.
        QAction* ask = Action(t, "actionAskBeforeDiscarding");
        QVERIFY(ask->isCheckable() && !ask->isChecked());
        ask->trigger();
        QVERIFY(ask->isChecked());
        t.Play(2, 11); // (not the game saved)
        const auto askedAgain = answer(false, false);
        t.Click(t.Button("bReset"));
        QCOMPARE(*askedAgain, QStringLiteral("mDiscardGame"));
        QCOMPARE(t.Records().board.moveCount, 1);
    }
};

QTEST_MAIN(MenuTest)
#include "menu_qtest.moc"
