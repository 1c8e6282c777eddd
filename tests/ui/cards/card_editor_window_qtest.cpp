// The card editor as the user drives it: typing into its fields, choosing an element,
// pressing "Обновить", and reading back what reached the catalogue file.

#include "cards/card_editor_window.h"
#include "catalogue/catalogue.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using namespace kav;
namespace fs = std::filesystem;

namespace {

// Types `text` key by key, as a keyboard would (any script, not only ASCII).
void Type(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const char* const kTwoCards = "[Ворон]\nLeft=1\nUp=2\nRight=3\nDown=4\nElement=6\n\n"
                              "[Кит]\nLeft=A\nUp=A\nRight=9\nDown=8\nElement=4\n";

} // namespace

class CardEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    fs::path path_;
    std::unique_ptr<kav::CardEditorWindow> editor_;

    template <class T> T* Child(const char* name) {
        T* child = editor_->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    QLineEdit* Field(const char* name) { return Child<QLineEdit>(name); }
    QComboBox* Element() { return Child<QComboBox>("pElement"); }

    // Fills the fields as a user would; an empty element name leaves no element chosen.
    void Fill(const QString& name, const QString& lurd, const QString& element) {
        SetFace(lurd, element);
        Field("pName")->setText(name);
    }
    // The ranks and the element only.
    void SetFace(const QString& lurd, const QString& element) {
        const char* ranks[4] = {"pLeft", "pUp", "pRight", "pDown"};
        for (int i = 0; i < 4; ++i) {
            Field(ranks[i])->clear();
            if (lurd[i] != u'-')
                Type(Field(ranks[i]), lurd.mid(i, 1));
        }
        Element()->setCurrentIndex(element.isEmpty() ? -1 : Element()->findText(element));
    }

    // Runs `action`; a warning box it raises is closed and its text returned ("" when none
    // came); a question whether to replace a card is answered with `reply` and its text
    // (question and values) kept in `question`.
    QString WarningDuring(const std::function<void()>& action,
                          QMessageBox::StandardButton reply = QMessageBox::Yes,
                          QString* question = nullptr) {
        QString text;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            for (auto* box : editor_->findChildren<QMessageBox*>()) {
                if (!box->isVisible())
                    continue;
                if (box->icon() == QMessageBox::Warning) {
                    text = box->text();
                    box->accept();
                } else if (box->icon() == QMessageBox::Question) {
                    if (question)
                        *question = box->text() + u'\n' + box->informativeText();
                    box->button(reply)->click();
                }
            }
        });
        answer.start();
        action();
        return text;
    }
    QString Status() { return Child<QLabel>("lStatus")->text(); }

    void ExpectCard(const std::string& name, const std::string& lurd, long long element) {
        const Catalogue catalogue(path_);
        const char* keys[4] = {"Left", "Up", "Right", "Down"};
        for (int i = 0; i < 4; ++i) {
            const std::string expected = lurd[i] == '-' ? "" : lurd.substr(i, 1);
            // A missing key would read as the fallback: each key must be there.
            QCOMPARE(catalogue.ReadText(name, keys[i], "missing"), expected);
        }
        QCOMPARE(catalogue.ReadInt(name, "Element", -1), element);
    }

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = fs::path(dir_->path().toStdString()) / "Cards.ini";
        editor_ = std::make_unique<kav::CardEditorWindow>(path_);
    }
    void cleanup() {
        editor_.reset();
        dir_.reset();
    }

    void windowAndControls() {
        QCOMPARE(editor_->windowTitle(), QStringLiteral("Редактор карт"));
        QVERIFY(!editor_->isVisible());
        QCOMPARE(editor_->size(), QSize(432, 130));
        QCOMPARE(editor_->minimumSize(), editor_->maximumSize());
        const Qt::WindowFlags flags = editor_->windowFlags();
        QVERIFY(flags.testFlag(Qt::Tool));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        // Choices only, in element-number order, none chosen at first.
        QVERIFY(!Element()->isEditable());
        QStringList items;
        for (int i = 0; i < Element()->count(); ++i)
            items << Element()->itemText(i);
        QCOMPARE(items, QStringList({"Fire", "Ice", "Thunder", "Water", "Wind", "Earth", "Poison",
                                     "Holy"}));
        QCOMPARE(Element()->currentIndex(), -1);
        QCOMPARE(Child<QPushButton>("bAddCard")->text(), QStringLiteral("Обновить"));

        // Places in the cross of a card, and the tab order through them.
        const std::pair<const char*, QRect> places[] = {
            {"pLeft", {8, 72, 17, 17}},         {"pUp", {24, 56, 17, 17}},
            {"pRight", {40, 72, 17, 17}},       {"pDown", {24, 88, 17, 17}},
            {"pElement", {64, 72, 105, 21}},    {"pName", {8, 16, 161, 21}},
            {"bAddCard", {176, 16, 90, 23}},    {"bRenameCard", {176, 43, 90, 23}},
            {"bRemoveCard", {176, 70, 90, 23}}, {"pFilter", {274, 16, 150, 21}},
            {"lbCards", {274, 41, 150, 64}}};
        QCOMPARE(Child<QLabel>("lStatus")->geometry(), QRect(8, 110, 416, 16));
        // Every field has its caption, whose mnemonic leads to it.
        for (const auto& [caption, field] : {std::pair{"lNameCaption", "pName"},
                                             {"lRanksCaption", "pLeft"},
                                             {"lElementCaption", "pElement"},
                                             {"lFilterCaption", "pFilter"}})
            QCOMPARE(Child<QLabel>(caption)->buddy(), Child<QWidget>(field));
        QCOMPARE(Status(), QString());
        QWidget* expectedNext = nullptr;
        for (const auto& [name, place] : places) {
            auto* control = Child<QWidget>(name);
            QCOMPARE(control->geometry(), place);
            if (expectedNext)
                QCOMPARE(expectedNext->objectName(), control->objectName());
            expectedNext = control->nextInFocusChain();
            while (expectedNext->focusPolicy() == Qt::NoFocus)
                expectedNext = expectedNext->nextInFocusChain();
        }
    }

    // The editor on the cards there are: choosing one in the list or typing its name loads
    // it; one rank changed and written back changes that line only; a rename and a removal
    // ask first and change the file and the list; the filter narrows the list.
    void loadsRenamesAndRemovesTheCardsThereAre() {
        WriteFile(path_, kTwoCards);
        editor_->show();
        auto* list = Child<QListWidget>("lbCards");
        auto listed = [&] {
            QStringList names;
            for (int i = 0; i < list->count(); ++i)
                names << list->item(i)->text();
            return names;
        };
        auto fields = [&] {
            QStringList texts;
            for (const char* name : {"pName", "pLeft", "pUp", "pRight", "pDown"})
                texts << Field(name)->text();
            return texts << Element()->currentText();
        };
        QCOMPARE(listed(), QStringList({"Ворон", "Кит"}));
        QVERIFY(!Child<QPushButton>("bRemoveCard")->isEnabled());

        list->setCurrentRow(1);
        QCOMPARE(fields(), QStringList({"Кит", "A", "A", "9", "8", "Water"}));
        QVERIFY(Child<QPushButton>("bRemoveCard")->isEnabled());
        Field("pDown")->clear();
        Type(Field("pDown"), "7");
        QCOMPARE(WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }), QString());
        std::string want = kTwoCards;
        want.replace(want.find("Down=8"), 6, "Down=7");
        QCOMPARE(FileText(path_), want);

        Field("pName")->clear();
        Type(Field("pName"), "Ворон");
        QCOMPARE(fields(), QStringList({"Ворон", "1", "2", "3", "4", "Earth"}));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Ворон"));

        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* ask = editor_->findChild<QInputDialog*>("RenameQuestion");
                ask && ask->isVisible()) {
                ask->setTextValue(QStringLiteral("Ворон Ночи"));
                ask->accept();
            }
        });
        answer.start();
        Child<QPushButton>("bRenameCard")->click();
        answer.stop();
        want.replace(want.find("[Ворон]"), std::string("[Ворон]").size(), "[Ворон Ночи]");
        QCOMPARE(FileText(path_), want);
        QCOMPARE(Field("pName")->text(), QStringLiteral("Ворон Ночи"));
        QCOMPARE(listed(), QStringList({"Ворон Ночи", "Кит"}));

        for (const auto& [filter, found] : {std::pair{"earth", QStringList{"Ворон Ночи"}},
                                            {"A9", QStringList{"Кит"}},
                                            {"ИТ", QStringList{"Кит"}},
                                            {"", QStringList{"Ворон Ночи", "Кит"}}}) {
            Field("pFilter")->setText(QString::fromUtf8(filter));
            QCOMPARE(listed(), found);
        }

        QString question;
        WarningDuring([&] { Child<QPushButton>("bRemoveCard")->click(); }, QMessageBox::No,
                      &question);
        QVERIFY(question.contains(QStringLiteral("Ворон Ночи")));
        QCOMPARE(FileText(path_), want);
        WarningDuring([&] { Child<QPushButton>("bRemoveCard")->click(); });
        QCOMPARE(FileText(path_), want.substr(want.find("[Кит]")));
        QCOMPARE(listed(), QStringList({"Кит"}));
        QVERIFY(Status().contains(QStringLiteral("удалена")));
        editor_->hide();
    }

    // After the filter changes, the first card it finds is in sight, however far down the list
    // was scrolled before.
    void filteringScrollsToTheFirstMatch() {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += "[Card " + std::to_string(100 + i) + "]\nLeft=1\nUp=2\nRight=3\nDown=4\n";
        text += "[Zeta]\nLeft=5\nUp=5\nRight=5\nDown=5\n";
        WriteFile(path_, text);
        editor_->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
        auto* list = Child<QListWidget>("lbCards");
        list->setCurrentRow(list->count() - 1); // "Zeta", the list scrolled to its end
        QTRY_VERIFY(list->verticalScrollBar()->value() > 0);
        for (const char* filter : {"Card 1", "Card 15", "Card 10"}) {
            Field("pFilter")->setText(QString::fromUtf8(filter));
            QVERIFY(list->count() > 1);
            QTRY_VERIFY2(list->viewport()->rect().contains(list->visualItemRect(list->item(0))),
                         filter);
        }
        editor_->hide();
    }

    // A card the reader finds fault with is marked in the list and, chosen, shows why.
    void aFaultyCardShowsTheReason() {
        WriteFile(path_, "[Десятка]\nLeft=10\nUp=1\nRight=1\nDown=1\nElement=1\n");
        editor_->show();
        auto* list = Child<QListWidget>("lbCards");
        QVERIFY(list->item(0)->toolTip().contains(QStringLiteral("Left=10")));
        list->setCurrentRow(0);
        QVERIFY(Status().contains(QStringLiteral("Строка 2")));
        QVERIFY(Status().contains(QStringLiteral("Left")));
        editor_->hide();
    }

    void writesWhatTheFieldsHold_data() {
        QTest::addColumn<QString>("typed");   // left, up, right, down; '-' types nothing
        QTest::addColumn<QString>("element"); // "" chooses none
        QTest::addColumn<QString>("stored");  // the ranks the file holds, '-' for empty
        QTest::addColumn<int>("number");
        QTest::newRow("all ranks, Fire") << "5A19"
                                         << "Fire"
                                         << "5A19" << 1;
        QTest::newRow("lower-case a is ten") << "a2a3"
                                             << "Wind"
                                             << "A2A3" << 5;
        QTest::newRow("Holy") << "9999"
                              << "Holy"
                              << "9999" << 8;
        QTest::newRow("Water is not Wind") << "1111"
                                           << "Water"
                                           << "1111" << 4;
        QTest::newRow("nothing but the name") << "----"
                                              << ""
                                              << "----" << 0;
        QTest::newRow("some ranks empty") << "7--A"
                                          << "Earth"
                                          << "7--A" << 6;
    }
    void writesWhatTheFieldsHold() {
        QFETCH(QString, typed);
        QFETCH(QString, element);
        QFETCH(QString, stored);
        QFETCH(int, number);
        WriteFile(path_, kTwoCards);
        editor_->show();
        Fill(QStringLiteral("Лунная сова"), typed, element);
        QCOMPARE(WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }), QString());
        ExpectCard("Лунная сова", stored.toStdString(), number);
        QVERIFY(editor_->isVisible());
        QCOMPARE(Status(), QStringLiteral("Карта «Лунная сова» добавлена."));
        // The new card joins the others, which stay as they were.
        QCOMPARE(Catalogue(path_).CardNames(),
                 (std::vector<std::string>{"Ворон", "Кит", "Лунная сова"}));
        ExpectCard("Ворон", "1234", 6);
        ExpectCard("Кит", "AA98", 4);
    }

    // An existing card is replaced only when the user agrees, having seen both sets of
    // values; a refusal leaves the file alone.
    void replacesAnExistingCardOnlyWhenAskedTo() {
        WriteFile(path_, kTwoCards);
        editor_->show();
        Fill(QStringLiteral("Ворон"), "9-8a", "Poison");
        QString question;
        WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }, QMessageBox::No, &question);
        QVERIFY2(question.contains(QStringLiteral("Ворон")) &&
                     question.contains(QStringLiteral("слева 1, сверху 2, справа 3, снизу 4, "
                                                      "элемент Earth")) &&
                     question.contains(QStringLiteral("слева 9, сверху –, справа 8, снизу A, "
                                                      "элемент Poison")),
                 qPrintable(question));
        QCOMPARE(FileText(path_), std::string(kTwoCards));
        QCOMPARE(Status(), QString());

        WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }, QMessageBox::Yes);
        ExpectCard("Ворон", "9-8A", 7);
        ExpectCard("Кит", "AA98", 4);
        QCOMPARE(Catalogue(path_).CardNames(), (std::vector<std::string>{"Ворон", "Кит"}));
        QCOMPARE(Status(), QStringLiteral("Карта «Ворон» заменена."));

        // A second press with the same fields leaves the file as it is.
        const std::string once = FileText(path_);
        WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }, QMessageBox::Yes);
        QCOMPARE(FileText(path_), once);
    }

    // A name longer than the 14 characters the table shows is warned of as it is typed, and
    // written all the same.
    void longNameIsWarnedOfNotRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning"); // the status line as the name is typed
        QTest::newRow("15 letters") << "Stormcrown Arch"
                                    << "Видны 14 символов: «Stormcrown Arc»";
        QTest::newRow("Cyrillic") << "Страж северных гор"
                                  << "Видны 14 символов: «Страж северных»";
        QTest::newRow("14 letters") << "Stormcrown Arc"
                                    << "";
        QTest::newRow("short") << "Ворон"
                               << "";
    }
    void longNameIsWarnedOfNotRefused() {
        QFETCH(QString, name);
        QFETCH(QString, warning);
        WriteFile(path_, kTwoCards);
        editor_->show();
        Field("pName")->clear();
        Type(Field("pName"), name); // the name of a card there is loads that card
        QCOMPARE(Status(), warning);
        SetFace("1234", "Fire");
        auto* status = Child<QLabel>("lStatus");
        QCOMPARE(status->toolTip().isEmpty(), warning.isEmpty());
        QVERIFY(status->fontMetrics().horizontalAdvance(warning) <= status->width()); // not cut

        // Written as typed; the status then tells what was written.
        const bool exists = name == QStringLiteral("Ворон");
        QCOMPARE(WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }, QMessageBox::Yes),
                 QString());
        ExpectCard(name.toStdString(), "1234", 1);
        QCOMPARE(Status(), (exists ? QStringLiteral("Карта «%1» заменена.")
                                   : QStringLiteral("Карта «%1» добавлена."))
                               .arg(name));
        // A letter more brings the warning when that passes 14; a short name takes it away.
        const bool passes = name.size() + 1 > 14;
        Field("pName")->setText(name + u'x');
        QCOMPARE(Status().startsWith(QStringLiteral("Видны 14 символов")), passes);
        Field("pName")->setText(QStringLiteral("Кит"));
        QCOMPARE(Status().isEmpty(), passes);
    }

    void rankFieldsRefuseOtherCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("B") << "B"
                           << "";
        QTest::newRow("lower-case b") << "b"
                                      << "";
        QTest::newRow("Cyrillic а") << "а"
                                    << "";
        QTest::newRow("space") << " "
                               << "";
        QTest::newRow("ten in digits") << "10"
                                       << "1";
        QTest::newRow("second character") << "7A"
                                          << "7";
        QTest::newRow("refused then good") << "x4"
                                           << "4";
    }
    void rankFieldsRefuseOtherCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        for (const char* name : {"pLeft", "pUp", "pRight", "pDown"}) {
            Field(name)->clear();
            Type(Field(name), typed);
            QCOMPARE(Field(name)->text(), shown);
        }
    }

    void refusedNameIsReportedAndNothingWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("bracket") << "Ворон]";
        QTest::newRow("leading space") << " Ворон";
        QTest::newRow("trailing space") << "Ворон ";
        QTest::newRow("tab") << "Во\tрон";
        QTest::newRow("first 14 characters of another card") << "Glacier Mammoth II";
    }
    void refusedNameIsReportedAndNothingWritten() {
        QFETCH(QString, name);
        const std::string before = std::string(kTwoCards) + "\n[Glacier Mammoth]\nLeft=1\n";
        WriteFile(path_, before);
        editor_->show();
        Fill(name, "1234", "Fire");
        const QString message = WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); });
        QVERIFY2(message.contains(QStringLiteral("Имя карты")), qPrintable(message));
        if (name.startsWith(u'G'))
            QVERIFY2(message.contains(QStringLiteral("«Glacier Mammoth»")), qPrintable(message));
        QCOMPARE(FileText(path_), before);
        QCOMPARE(Status(), QString());
        QVERIFY(editor_->isVisible());
        QCOMPARE(Field("pName")->text(), name); // kept for correcting
    }

    // The catalogue's folder cannot exist: its place is taken by a regular file. This holds
    // for every user, root included.
    void refusedWriteIsReportedAndEditorStaysOpen() {
        const fs::path blocker = fs::path(dir_->path().toStdString()) / "blocker";
        WriteFile(blocker, "not a folder");
        editor_ = std::make_unique<kav::CardEditorWindow>(blocker / "Cards.ini");
        editor_->show();
        Fill(QStringLiteral("Ворон"), "1234", "Fire");
        const QString message = WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); });
        QVERIFY2(message.contains(QStringLiteral("Ворон")) &&
                     message.contains(QStringLiteral("не записан")),
                 qPrintable(message));
        QVERIFY(editor_->isVisible());
        QCOMPARE(FileText(blocker), std::string("not a folder"));

        // A read-only catalogue is refused as well, and stays exactly as it was.
        WriteFile(path_, kTwoCards);
        fs::permissions(path_,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        editor_ = std::make_unique<kav::CardEditorWindow>(path_);
        editor_->show();
        Fill(QStringLiteral("Ворон"), "9999", "Holy");
        QVERIFY(!WarningDuring([&] { Child<QPushButton>("bAddCard")->click(); }).isEmpty());
        QCOMPARE(FileText(path_), std::string(kTwoCards));
        fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
    }

    // Opened modally, several cards written in one opening, closed by its close box; the next
    // opening shows the same fields with the keyboard on the left rank, centred on the screen.
    void modalOpeningsKeepFieldsAndFocus() {
        bool wasModal = false;
        QTimer::singleShot(0, this, [&] {
            wasModal = QApplication::activeModalWidget() == editor_.get();
            Fill(QStringLiteral("Ворон"), "1234", "Fire");
            Child<QPushButton>("bAddCard")->click();
            Fill(QStringLiteral("Кит"), "a5--", "Holy");
            Child<QPushButton>("bAddCard")->click();
            Field("pName")->setFocus();
            editor_->close();
        });
        editor_->ShowModal();
        QVERIFY(wasModal);
        QVERIFY(!editor_->isVisible());
        ExpectCard("Ворон", "1234", 1);
        ExpectCard("Кит", "A5--", 8);

        QWidget* focus = nullptr;
        QStringList fields;
        QRect frame;
        QTimer::singleShot(0, this, [&] {
            focus = editor_->focusWidget();
            for (const char* name : {"pName", "pLeft", "pUp", "pRight", "pDown"})
                fields << Field(name)->text();
            fields << Element()->currentText();
            frame = editor_->frameGeometry();
            editor_->close();
        });
        editor_->ShowModal();
        QCOMPARE(focus, Field("pLeft"));
        QCOMPARE(fields, QStringList({"Кит", "A", "5", "", "", "Holy"}));
        const QRect screen = editor_->screen()->geometry();
        QCOMPARE(frame.topLeft(),
                 screen.topLeft() + QPoint((screen.width() - frame.width()) / 2,
                                           (screen.height() - frame.height()) / 2));
    }
};

QTEST_MAIN(CardEditorTest)
#include "card_editor_window_qtest.moc"
