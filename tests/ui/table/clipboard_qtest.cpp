// Games on the clipboard and a hand that stays: Ctrl+C and Ctrl+V of the game as saved-game
// text, the question before an unsaved game is replaced, text that is no game refused with
// the table unchanged; "Оставить мою руку" on a new game, remembered.

#include "ui/table/table_harness.h"

#include "support/card_catalogues.h"

#include "session/game_file.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <QtTest>

using kav::test::CatalogueDir;
using kav::test::OnNextModal;
using kav::test::Table;

namespace {

const QByteArray& kCards = kav::test::kClipboardCards;

QAction* Action(const Table& t, const char* name) {
    return t.main.findChild<QAction*>(name);
}

// Answers the next message box with `button` and gives its name and text.
std::shared_ptr<QString> AnswerNextBox(QMessageBox::StandardButton button) {
    auto shown = std::make_shared<QString>();
    OnNextModal([shown, button](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            *shown = box->objectName() + ": " + box->text();
            box->button(button)->click();
        }
    });
    return shown;
}

} // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

    CatalogueDir catalogue_{kCards};
    QTemporaryDir files_;

  private slots:
    void initTestCase() { kav::ui::InstallFontSubstitutes(); }

    // Copied from one table and pasted into another, the game is the same game: hands with
    // their whole texts, elements, rules and every move, which can still be taken back.
    void aGameGoesThroughTheClipboardUnchanged() {
        Table t(catalogue_.Path(), 11);
        t.Click(t.Find<QCheckBox>("cElemental"));
        t.Click(t.Button("bReset")); // dealt, with square elements
        t.PickCard(8, QString::fromUtf8("Повелитель Бурь Севера"));
        t.Click(t.Find<QCheckBox>("cSame"));
        t.Play(2, 22);
        t.Play(8, 11);
        Action(t, "actionCopyGame")->trigger();
        const kav::SavedGame copied = t.main.Session().Save();
        QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), kav::GameFileText(copied));

        Table other(catalogue_.Path(), 3);
        other.Click(other.Button("bReset"));
        Action(other, "actionPasteGame")->trigger();
        QVERIFY(other.main.Session().Save() == copied);
        QVERIFY(other.Records().board == t.Records().board);
        QCOMPARE(other.main.CardBox(8)->title(), QString::fromUtf8("Повелитель Бурь Севера"));
        Action(other, "actionTakeBack")->trigger();
        QCOMPARE(other.Records().board.moveCount, 1);
    }

    void textThatIsNoGameChangesNothing_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("not JSON") << QByteArray("[Weak]") << QString::fromUtf8("не текст JSON");
        QTest::newRow("nine cards") << QByteArray(R"({"hands": [{"name": "a"}]})")
                                    << QString::fromUtf8("должно быть 10 карт, а их 1");
        QTest::newRow("empty") << QByteArray() << QString::fromUtf8("в буфере обмена нет текста");
        QTest::newRow("a number") << QByteArray("7")
                                  << QString::fromUtf8("Текст должен быть объектом JSON");
        // Binary data well under the size limit is named for what it is, not as too large.
        QByteArray binary(900 * 1024, '\0');
        for (qsizetype i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<char>(0x80 + (i * 7) % 128);
        QTest::newRow("900 KB binary") << binary << QString::fromUtf8("двоичные данные");
        QTest::newRow("2 MB of text")
            << QByteArray(2 * 1024 * 1024, 'x') << QString::fromUtf8("в буфере 2097152 байт");
    }
    // Text that is no game is refused with the reader's message, which speaks of the
    // clipboard, never of a file; the table stays.
    void textThatIsNoGameChangesNothing() {
        QFETCH(QByteArray, text);
        QFETCH(QString, said);
        Table t(catalogue_.Path());
        t.Click(t.Button("bReset"));
        t.Play(6, 13);
        const kav::SavedGame before = t.main.Session().Save();
        auto* data = new QMimeData;
        data->setData("text/plain", text);
        QGuiApplication::clipboard()->setMimeData(data);
        const auto shown = AnswerNextBox(QMessageBox::Ok);
        Action(t, "actionPasteGame")->trigger();
        QVERIFY2(shown->startsWith("mBadGameText: "), qPrintable(*shown));
        QVERIFY2(shown->contains(said), qPrintable(*shown));
        QVERIFY2(!shown->contains(QString::fromUtf8("файл"), Qt::CaseInsensitive),
                 qPrintable(*shown));
        QVERIFY(t.main.Session().Save() == before);
    }

    // A pasted game replaces an unsaved one only when the user agrees.
    void pastingOverAnUnsavedGameAsksFirst() {
        const QString preferences = files_.filePath("ask.ini");
        QSettings(preferences, QSettings::IniFormat).setValue("askBeforeDiscarding", true);
        Table source(catalogue_.Path(), 5);
        source.Click(source.Button("bReset"));
        Action(source, "actionCopyGame")->trigger();

        Table t(catalogue_.Path(), 7, {}, {}, preferences);
        t.Click(t.Button("bReset"));
        t.Play(6, 13);
        const kav::SavedGame unsaved = t.main.Session().Save();
        auto shown = AnswerNextBox(QMessageBox::Cancel);
        Action(t, "actionPasteGame")->trigger();
        QVERIFY2(shown->startsWith("mDiscardGame: "), qPrintable(*shown));
        QVERIFY(t.main.Session().Save() == unsaved);
        shown = AnswerNextBox(QMessageBox::Ok);
        Action(t, "actionPasteGame")->trigger();
        QVERIFY(t.main.Session().Save() == source.main.Session().Save());
    }

    // With "Оставить мою руку" ticked a new game keeps the player's five cards and deals the
    // opponent's; the tick is remembered for the next run.
    void aNewGameCanKeepThePlayersHand() {
        const QString preferences = files_.filePath("keep.ini");
        QStringList mine;
        {
            Table t(catalogue_.Path(), 7, {}, {}, preferences);
            t.Click(t.Button("bReset"));
            const char* picked[] = {"Threes", "Pair", "Weak", "Threes", "Pair"};
            for (int slot = 6; slot <= 10; ++slot)
                t.PickCard(slot, picked[slot - 6]);
            t.Play(6, 22);
            QAction* keep = Action(t, "actionKeepHand");
            QVERIFY(keep && keep->isCheckable() && !keep->isChecked());
            keep->trigger();
            for (int slot = 6; slot <= 10; ++slot)
                mine << t.main.CardBox(slot)->title();
            t.Click(t.Button("bReset"));
            QCOMPARE(t.Records().board.moveCount, 0);
            for (int slot = 6; slot <= 10; ++slot)
                QCOMPARE(t.main.CardBox(slot)->title(), mine[slot - 6]);
        }
        Table again(catalogue_.Path(), 7, {}, {}, preferences);
        QVERIFY(Action(again, "actionKeepHand")->isChecked());
        Table dealt(catalogue_.Path(), 7);
        again.Click(again.Button("bReset"));
        dealt.Click(dealt.Button("bReset"));
        for (int slot = 1; slot <= 5; ++slot) // the opponent's: as the seed deals them
            QCOMPARE(again.main.CardBox(slot)->title(), dealt.main.CardBox(slot)->title());
    }
};

QTEST_MAIN(ClipboardTest)
#include "clipboard_qtest.moc"
