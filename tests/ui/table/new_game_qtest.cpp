// The table as it opens and after a new game: layout and names, the first run, the random
// deal with a fixed seed, a catalogue with nothing to deal, the table put back after a
// finished game, and the rules document.

#include "ui/table/table_harness.h"

#include "support/card_catalogues.h"

#include "cards/catalogue_messages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QtTest>

#include <cerrno>

using kav::test::CatalogueDir;
using kav::test::Table;

namespace {

const QByteArray& kTrio = kav::test::kTrio;

const QByteArray kPair = R"([Weak]
Left=1
Up=1
Right=1
Down=1
[Strong]
Left=A
Up=A
Right=A
Down=A
)";

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The next modal window's name, and a message box's text after ": ", into `said`; the box
// is answered OK, any other window closed.
void SayNextModal(QString& said) {
    said.clear();
    kav::test::OnNextModal([&said](QWidget* w) {
        said = w->objectName();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            said += ": " + box->text();
            box->button(QMessageBox::Ok)->click();
        } else {
            w->close();
        }
    });
}

} // namespace

class NewGameTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tag");
        auto row = [](const char* name, const char* parent, QRect r, const char* caption,
                      int tag = 0) {
            QTest::newRow(name) << QString(name) << QString(parent) << r << U(caption) << tag;
        };
        row("gCardBox1", "tableArea", {8, 8, 121, 617}, "Противник");
        row("gFieldBox", "tableArea", {136, 8, 401, 433}, "Поле");
        row("gCardBox2", "tableArea", {544, 8, 121, 617}, "Игрок");
        row("gRules", "tableArea", {136, 448, 193, 129}, "Правила");
        row("bStatistics", "tableArea", {336, 456, 97, 25}, "Статистика");
        row("bShowRules", "tableArea", {440, 456, 97, 25}, "Правила");
        row("cRandomize", "tableArea", {336, 488, 201, 17}, "Автогенерация поля и карт");
        row("bReset", "tableArea", {336, 512, 201, 65}, "Новая игра");
        row("lScore1", "tableArea", {136, 576, 41, 49}, "5");
        row("bMove1", "tableArea", {184, 584, 145, 41}, "<-- Ходить (AI)");
        row("bMove2", "tableArea", {344, 584, 145, 41}, "Предложить ход -->");
        row("lScore2", "tableArea", {496, 576, 41, 49}, "5");
        row("cElemental", "gRules", {8, 24, 97, 17}, "Elemental");
        row("cPlus", "gRules", {8, 48, 97, 17}, "Plus");
        row("cSame", "gRules", {8, 72, 97, 17}, "Same");
        row("cSameWall", "gRules", {8, 96, 97, 17}, "Same Wall");
        row("bCardEditor", "gRules", {120, 24, 65, 89}, "Добавить карту");
        row("gCard1", "gCardBox1", {8, 16, 105, 113}, "", 1);
        row("gCard7", "gCardBox2", {8, 137, 105, 113}, "", 7);
        row("gCard10", "gCardBox2", {8, 500, 105, 113}, "", 10);
        row("sCardColor7", "gCard7", {8, 16, 89, 89}, "", 0);
        row("lUp7", "gCard7", {8, 16, 89, 33}, "", 7);
        row("lLeft7", "gCard7", {8, 44, 33, 33}, "", 7);
        row("lElement7", "gCard7", {40, 44, 25, 33}, "", 7);
        row("lRight7", "gCard7", {64, 44, 33, 33}, "", 7);
        row("lDown7", "gCard7", {8, 72, 89, 33}, "", 7);
        row("Field13", "gFieldBox", {8, 16, 129, 137}, "", 13);
        row("Field11", "gFieldBox", {8, 288, 129, 137}, "", 11);
        row("Field22", "gFieldBox", {136, 152, 129, 137}, "", 22);
        row("Field31", "gFieldBox", {264, 288, 129, 137}, "", 31);
        row("lElement13", "Field13", {112, 0, 17, 17}, "", 13);
        row("lEffect13", "Field13", {0, 0, 25, 17}, "", 13);
    }

    // Every control by its name, in its parent, place, size, caption and tag, as the table
    // first appears.
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, tag);
        CatalogueDir catalogue(kPair);
        Table t(catalogue.Path());
        QWidget* w = t.Find<QWidget>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(kav::ui::TagOf(w), tag);
        QString shown;
        if (auto* b = qobject_cast<QGroupBox*>(w))
            shown = b->title();
        else if (auto* l = qobject_cast<QLabel*>(w))
            shown = l->text();
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            shown = c->text();
        else if (auto* p = qobject_cast<QPushButton*>(w))
            shown = p->text().isEmpty() ? p->accessibleName() : p->text();
        QCOMPARE(shown, caption);
    }

    void windowFrameAndFocus() {
        CatalogueDir catalogue(kPair);
        Table t(catalogue.Path());
        QCOMPARE(t.main.windowTitle(), QString("Kavessa (мини-игра из Орлундара)"));
        // The table's own area lies below the menu bar, the window as much taller.
        QWidget* area = t.Find<QWidget>("tableArea");
        QCOMPARE(area->size(), QSize(673, 633));
        QCOMPARE(area->mapTo(&t.main, QPoint(0, 0)), QPoint(0, t.main.menuBar()->height()));
        QCOMPARE(t.main.size(), QSize(673, 633 + t.main.menuBar()->height()));
        // As drawn by default; it can be resized.
        QVERIFY(t.main.minimumSize().height() < t.main.height());
        QVERIFY(t.main.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(t.main.windowFlags() & Qt::WindowMinimizeButtonHint);
        t.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t.main));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("bReset"));
        const char* order[] = {"bMove2",     "bMove1",     "cElemental",  "cSame",
                               "cPlus",      "cSameWall",  "bCardEditor", "bStatistics",
                               "bShowRules", "cRandomize", "bReset"};
        for (const char* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(next));
        }
    }

    void placementLeavesRoomForStatistics_data() {
        QTest::addColumn<int>("companionWidth"); // 0: no statistics window attached
        QTest::newRow("assumed width") << 0;
        QTest::newRow("narrow companion") << 20;
        QTest::newRow("wider than the room left") << 700;
    }

    // This window and the statistics window are centred as a pair, this one on the left; on
    // a screen too narrow for the pair the window stays on the screen.
    void placementLeavesRoomForStatistics() {
        QFETCH(int, companionWidth);
        CatalogueDir catalogue(kPair);
        Table t(catalogue.Path());
        QWidget companion;
        companion.resize(companionWidth, 50);
        if (companionWidth > 0)
            t.main.SetCompanionWindow(&companion);
        t.main.CentreWithCompanion(); // the frame is known by now
        // A companion not shown yet is taken to have the table's frame.
        const int width = companionWidth > 0
                              ? companion.width() + t.main.frameGeometry().width() - t.main.width()
                              : kav::MainWindow::kStatisticsOuterWidth;
        const QRect screen = t.main.screen()->geometry();
        const QRect outer = t.main.frameGeometry();
        QCOMPARE(outer.top(), screen.top() + (screen.height() - outer.height()) / 2);
        QCOMPARE(
            outer.left(),
            std::max(screen.left(), screen.left() + (screen.width() - width - outer.width()) / 2));
    }

    // The first new game deals nothing even though a catalogue is there, and then ticks the
    // deal option, so the first press of "Новая игра" deals.
    void firstRunDealsNothing() {
        CatalogueDir catalogue(kPair);
        Table t(catalogue.Path());
        QVERIFY(t.Find<QCheckBox>("cRandomize")->isChecked());
        for (const char* box : {"cElemental", "cPlus", "cSame", "cSameWall"})
            QVERIFY(!t.Find<QCheckBox>(box)->isChecked());
        for (int slot = 1; slot <= 10; ++slot) {
            const QString k = QString::number(slot);
            QCOMPARE(t.Find<QGroupBox>("gCard" + k)->title(), QString());
            for (const char* l : {"lLeft", "lUp", "lRight", "lDown", "lElement"})
                QCOMPARE(t.Text(l + k), QString());
            QVERIFY(!t.CanDrag(slot));
            QVERIFY(t.Records().Slot(slot).name.empty());
        }
        for (int square : {11, 12, 13, 21, 22, 23, 31, 32, 33})
            QCOMPARE(t.Text("lElement" + QString::number(square)), QString());
        QCOMPARE(t.Text("lScore1"), QString("5"));
        QCOMPARE(t.Text("lScore2"), QString("5"));

        // An empty card box stays put when dragged.
        QGroupBox* card = t.Find<QGroupBox>("gCard1");
        t.DragToSquare(1, 22);
        QCOMPARE(card->parentWidget()->objectName(), QString("gCardBox1"));

        t.Click(t.Button("bReset"));
        QVERIFY(t.CanDrag(1));
        QVERIFY(!t.Find<QGroupBox>("gCard1")->title().isEmpty());
    }

    void dealWithFixedSeed_data() {
        QTest::addColumn<bool>("elemental");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("Elemental on") << true << 7u;
        QTest::newRow("Elemental on, another seed") << true << 2024u;
        QTest::newRow("Elemental off") << false << 7u;
    }

    // The deal shows the session's draws for its seed (pinned by the core's tests): the
    // squares' elements only with Elemental on, a card per slot. Shown texts are whole,
    // records keep one rank character and 14 name characters.
    void dealWithFixedSeed() {
        QFETCH(bool, elemental);
        QFETCH(unsigned, seed);
        CatalogueDir catalogue(kTrio);
        Table t(catalogue.Path(), seed);
        t.Find<QCheckBox>("cElemental")->setChecked(elemental);
        t.Click(t.Button("bReset"));

        const kav::DealDraws draws = kav::DrawDeal(seed, 3, elemental);
        int elements = 0;
        for (int x = 1; x <= 3; ++x) {
            for (int y = 1; y <= 3; ++y) {
                const int drawn = draws.elements[(x - 1) * 3 + y - 1];
                const QString expected =
                    drawn < 0 ? QString() : QString::fromUtf8(kav::ElementCode[drawn].data());
                const QString xy = QString::number(10 * x + y);
                QCOMPARE(t.Text("lElement" + xy), expected);
                QCOMPARE(QString::fromUtf8(t.Records().board.cells[x][y].fieldElement.str()),
                         expected);
                elements += !expected.isEmpty();
            }
        }
        if (elemental && seed == 7)
            QVERIFY(elements > 0); // the seed was chosen so that the case is not vacuous

        const QString names[] = {U("Ясень"), U("Повелитель Бурь Севера"), "Moss"};
        QSet<QString> dealt;
        for (int slot = 1; slot <= 10; ++slot) {
            const QString name = names[draws.cards[slot - 1]];
            const QString k = QString::number(slot);
            const kav::Card& card = t.Records().Slot(slot);
            dealt << name;
            QCOMPARE(t.Find<QGroupBox>("gCard" + k)->title(), name);
            QCOMPARE(QString::fromUtf8(card.name.str()), name.left(14));
            QCOMPARE(card.owner, slot <= 5 ? kav::kOpponent : kav::kPlayer);
            QCOMPARE(card.laid, 0);
            QVERIFY(t.CanDrag(slot));
            if (name == U("Ясень")) {
                QCOMPARE(t.Text("lLeft" + k), QString("7"));
                QCOMPARE(card.left, "7");
                QCOMPARE(t.Text("lDown" + k), QString());
                QVERIFY(card.down.empty());
                QCOMPARE(t.Text("lElement" + k), QString("w"));
                QCOMPARE(card.element, "w");
            } else if (name == "Moss") { // no Element key
                QCOMPARE(t.Text("lElement" + k), QString());
                QVERIFY(card.element.empty());
            } else {
                QCOMPARE(t.Text("lUp" + k), QString("4"));
                QCOMPARE(card.element, "W");
            }
        }
        QVERIFY(dealt.size() > 1);
    }

    // Cards whose ranks would not play as written, or whose element is unknown, are never
    // dealt, and named once a run.
    void cardsWithBadRanksAreLeftOutAndNamedOnce() {
        CatalogueDir catalogue(kTrio + "[Десятка]\nLeft=10\nUp=1\nRight=1\nDown=1\n"
                                       "[Пламя]\nLeft=9\nUp=9\nRight=9\nDown=9\nElement=Fire\n");
        Table t(catalogue.Path());
        QString said;
        kav::test::OnNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                said = box->objectName() + ": " + box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        t.Click(t.Button("bReset"));
        QVERIFY2(said.startsWith("mCardsLeftOut: "), qPrintable(said));
        QVERIFY(said.contains(U("Десятка")));
        QVERIFY(said.contains(U("Пламя")));
        bool namedAgain = false;
        const auto watching = kav::test::OnNextModal([&](QWidget* w) {
            namedAgain = true;
            w->close();
        });
        t.Click(t.Button("bReset"));
        QTest::qWait(250);
        *watching = false;
        QVERIFY(!namedAgain);
        for (int slot = 1; slot <= 10; ++slot)
            QVERIFY(t.Box("gCard" + QString::number(slot))->title() != U("Десятка"));
        for (int slot = 1; slot <= 10; ++slot)
            QVERIFY(t.Box("gCard" + QString::number(slot))->title() != U("Пламя"));
    }

    // A catalogue that is there but cannot be read (here a link to itself; a folder that may
    // not be searched is another) is named with the reason when a card is clicked, not called
    // missing.
    void aCatalogueThatCannotBeReadIsNamedOnACardClick() {
        CatalogueDir catalogue(kTrio);
        Table t(catalogue.Path());
        const QString file = catalogue.dir.filePath("Cards.ini");
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::link(file, file));
        QString said;
        SayNextModal(said);
        t.Click(t.Label("lUp3"));
        QVERIFY2(said.startsWith("mCatalogueNotRead: "), qPrintable(said));
        QVERIFY2(said.contains(QDir::toNativeSeparators(file)), qPrintable(said));
        QVERIFY2(said.contains(kav::CatalogueMessages::Reason(ELOOP)), qPrintable(said));
    }

    void nothingToDeal_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("missing file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("comments only") << true << QByteArray("; no cards yet\n");
    }

    // With nothing to deal, the table is reset all the same and the slots stay empty; a
    // message says what is missing and where the catalogue was looked for.
    void nothingToDeal() {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, text);
        CatalogueDir catalogue(text, fileExists);
        Table t(catalogue.Path());
        t.PickElement(22, 3);
        QCOMPARE(t.Text("lElement22"), QString("T"));
        t.Button("bMove1")->setEnabled(false);
        QString said;
        kav::test::OnNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                said = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        t.Click(t.Button("bReset"));
        QVERIFY2(said.contains(QDir::toNativeSeparators(catalogue.dir.filePath("Cards.ini"))),
                 qPrintable(said));
        QVERIFY(said.contains(fileExists ? U("нет ни одной карты") : U("Не найден")));
        for (int slot = 1; slot <= 10; ++slot) {
            QVERIFY(!t.CanDrag(slot));
            QCOMPARE(t.Find<QGroupBox>("gCard" + QString::number(slot))->title(), QString());
        }
        QCOMPARE(t.Text("lElement22"), QString());
        QVERIFY(t.Button("bMove1")->isEnabled());
        QCOMPARE(t.Records().board.moveCount, 0);
        QCOMPARE(t.Text("lScore1"), QString("5"));

        // Without the file a card click says so instead of opening an empty picker.
        if (!fileExists) {
            SayNextModal(said);
            t.Click(t.Label("lUp3"));
            QVERIFY2(said.startsWith("mNoCatalogue: "), qPrintable(said));
            QVERIFY(said.contains(QDir::toNativeSeparators(catalogue.dir.filePath("Cards.ini"))));
        }
    }

    // After a finished game with captures, a new game (no deal) brings every card box back
    // to its hand in its place and colour, opens every square and clears hand-set elements;
    // the Same Wall flags stay with their box.
    void newGameAfterFinishedGame() {
        CatalogueDir catalogue(kPair);
        Table t(catalogue.Path());
        t.Click(t.Find<QCheckBox>("cRandomize")); // off: set up by hand
        t.Click(t.Find<QCheckBox>("cSameWall"));
        for (int slot = 1; slot <= 10; ++slot)
            t.PickCard(slot, slot <= 5 ? "Weak" : "Strong");
        t.PickElement(33, 8);
        const int squares[] = {11, 12, 13, 21, 22, 23, 31, 32, 33};
        const int hands[] = {1, 6, 2, 7, 3, 8, 4, 9, 5};
        kav::test::OnNextModal([](QWidget* w) { w->close(); }); // the end-of-game message
        for (int i = 0; i < 9; ++i)
            QVERIFY(t.main.PlayCard(hands[i], squares[i]));
        QCoreApplication::sendPostedEvents(); // the result is announced after the play
        QCOMPARE(t.Fill(1), kav::ui::kPlayerColour);
        QVERIFY(t.Text("lScore2") != "5");

        t.Click(t.Button("bReset"));
        const int tops[] = {16, 137, 258, 379, 500};
        for (int slot = 1; slot <= 10; ++slot) {
            QGroupBox* card = t.main.CardBox(slot);
            QCOMPARE(card->parentWidget(), slot <= 5 ? t.Box("gCardBox1") : t.Box("gCardBox2"));
            QCOMPARE(card->pos(), QPoint(8, tops[(slot - 1) % 5]));
            QCOMPARE(t.Fill(slot), slot <= 5 ? kav::ui::kOpponentColour : kav::ui::kPlayerColour);
            QCOMPARE(card->title(), QString());
            QVERIFY(!t.CanDrag(slot));
        }
        for (int square : squares) {
            QVERIFY(t.main.Square(square)->isEnabled());
            QCOMPARE(t.Text("lEffect" + QString::number(square)), QString());
        }
        QCOMPARE(t.Text("lElement33"), QString());
        QCOMPARE(t.Text("lScore1"), QString("5"));
        QCOMPARE(t.Text("lScore2"), QString("5"));
        QCOMPARE(t.Records().board.moveCount, 0);
        QCOMPARE(t.Records().board.sameWall, true); // Same Wall still on
    }

    // The rules document: from the working directory when it is there, else the copy beside
    // the program; when neither is there, a message names both places.
    void rulesDocument() {
        QTemporaryDir work;
        const QString saved = QDir::currentPath();
        QDir::setCurrent(work.path());
        QList<QUrl> opened;
        CatalogueDir catalogue(kPair);
        {
            Table t(catalogue.Path(), 7, [&](const QUrl& url) {
                opened << url;
                return true;
            });
            const QString besideProgram =
                QDir(QCoreApplication::applicationDirPath()).filePath("Rules.htm");
            t.Click(t.Button("bShowRules"));
            if (QFileInfo(besideProgram).isFile())
                QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(besideProgram)});
        }

        QTemporaryDir program;
        kav::MainWindowSettings settings = Table::Settings(
            catalogue.Path(), 7,
            [&](const QUrl& url) {
                opened << url;
                return true;
            },
            {}, program.filePath("Kavessa.ini"));
        settings.rulesFolders = {work.path(), program.path()};
        kav::MainWindow table(settings);
        opened.clear();
        QString said;
        kav::test::OnNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                said = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        table.OnRulesDocumentClicked();
        QVERIFY(opened.isEmpty());
        for (const QTemporaryDir* dir : {&work, &program})
            QVERIFY2(said.contains(QDir::toNativeSeparators(dir->filePath("Rules.htm"))),
                     qPrintable(said));

        for (const QTemporaryDir* dir : {&program, &work}) {
            QFile rules(dir->filePath("Rules.htm"));
            QVERIFY(rules.open(QIODevice::WriteOnly));
            rules.close();
            opened.clear();
            table.OnRulesDocumentClicked();
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(rules).absoluteFilePath())});
        }
        // No viewer takes it: a message says so and names the file.
        settings.openUrl = [](const QUrl&) { return false; };
        kav::MainWindow noViewer(settings);
        QString name;
        said.clear();
        kav::test::OnNextModal([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                name = box->objectName();
                said = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        noViewer.OnRulesDocumentClicked();
        QCOMPARE(name, QStringLiteral("mNoViewer"));
        QVERIFY2(said.contains(QDir::toNativeSeparators(work.filePath("Rules.htm"))),
                 qPrintable(said));

        QVERIFY(!QApplication::activeModalWidget());
        QDir::setCurrent(saved);
    }
};

QTEST_MAIN(NewGameTest)
#include "new_game_qtest.moc"
