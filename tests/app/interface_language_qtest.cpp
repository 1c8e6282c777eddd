// The windows' captions in both interface languages: Russian, the texts of the code, and
// English from the built translation; and the rules document that "Правила" opens in each.

#include "cards/card_editor_window.h"
#include "cards/card_picker_window.h"
#include "cards/element_picker_window.h"
#include "stats/statistics_window.h"
#include "table/main_window.h"
#include "widgets/game_words.h"
#include "widgets/language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using kav::ui::Language;

// Registers Language with Qt's meta-type system, so QTest::addColumn<Language> and QFETCH can
// carry it in the data rows below; without it the data-driven slots would not compile.
Q_DECLARE_METATYPE(Language)

namespace {

// The caption a control shows: a button's or check box's text, a group box's title, a label's
// text, a top-level window's title.
QString Caption(const QWidget* control) {
    // The casts are tried in order, and a control that is none of the three falls through to its
    // window title, so a top-level window given here yields its title; a check box is a
    // QAbstractButton and takes the first branch.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return control->windowTitle();
}

// One row per checked control: `name` is the objectName that findChild looks up, and both captions
// are UTF-8 literals, read with fromUtf8 so the Cyrillic survives.
struct Captions {
    const char* name;
    const char* russian;
    const char* english;
};

// The table's captions: the Russian ones are the program's own texts, the English ones
// those the English rules document names.
const Captions kTable[] = {
    {"bReset", "Новая игра", "New game"},
    {"bMove1", "<-- Ходить (AI)", "<-- Move (AI)"},
    {"bMove2", "Предложить ход -->", "Suggest a move -->"},
    {"bStatistics", "Статистика", "Statistics"},
    {"bShowRules", "Правила", "Rules"},
    {"cRandomize", "Автогенерация поля и карт", "Random cards and field"},
    {"gRules", "Правила", "Rules"},
    {"lCardEditorCaption", "Добавить карту", "Add a card"},
    {"gCardBox1", "Противник", "Opponent"},
    {"gCardBox2", "Игрок", "Player"},
    {"gFieldBox", "Поле", "Field"},
    {"cElemental", "Elemental", "Elemental"},
    {"cSameWall", "Same Wall", "Same Wall"},
};

} // namespace

class InterfaceLanguageTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after each test function, and for data-driven ones after each row.
    // SetInterfaceLanguage acts on the whole application, so without this reset an English row
    // would leave English in place for whatever test runs next.
    void cleanup() {
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), Language::Russian);
    }

    // One row per interface language; the same checks below pick the Russian or English column of
    // each caption.
    void tableCaptions_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("ru") << Language::Russian;
        QTest::newRow("en") << Language::English;
    }

    void tableCaptions() {
        QFETCH(Language, language);
        // An empty returned string means the switch succeeded. The language is set before any
        // window is built, so the captions compared are the ones these windows take in that
        // language.
        QCOMPARE(kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language), QString());
        QTemporaryDir dir;
        // The catalogue path points into a temporary folder, so the windows never touch the user's
        // own catalogue; the file itself is not created here.
        kav::MainWindowSettings settings;
        settings.catalogue = QDir(dir.path()).filePath("Cards.ini").toStdString();
        kav::MainWindow table(settings);
        kav::StatisticsWindow statistics(table);

        // Each control is found by object name. QVERIFY2 stops the row and names the missing
        // control before Caption could be handed a null pointer.
        for (const Captions& c : kTable) {
            const auto* control = table.findChild<QWidget*>(c.name);
            QVERIFY2(control, c.name);
            QCOMPARE(Caption(control),
                     QString::fromUtf8(language == Language::Russian ? c.russian : c.english));
        }
        const bool ru = language == Language::Russian;
        QCOMPARE(table.windowTitle(), ru ? QString("Kavessa (мини-игра из Орлундара)")
                                         : QString("Kavessa (mini-game from Orlundar)"));
        QCOMPARE(statistics.windowTitle(), ru ? QString("Статистика") : QString("Statistics"));

        // The editor and the picker share the table's catalogue path and take the table as parent,
        // like the windows the table opens itself.
        kav::CardEditorWindow editor(settings.catalogue, &table);
        QCOMPARE(editor.windowTitle(), ru ? QString("Редактор карт") : QString("Card editor"));
        QCOMPARE(editor.findChild<QAbstractButton*>("bAddCard")->text(),
                 ru ? QString("Обновить") : QString("Update"));
        kav::CardPickerWindow picker(settings.catalogue, &table);
        QCOMPARE(picker.windowTitle(), ru ? QString("Выбор карты") : QString("Choose a card"));
        kav::ElementPickerWindow elements(&table);
        QCOMPARE(elements.windowTitle(),
                 ru ? QString("Выбор элемента") : QString("Choose an element"));
        // SetPlace appends ": " and the place to the title in both languages, e.g. "2" turns
        // "Выбор карты" into "Выбор карты: 2".
        picker.SetPlace(QStringLiteral("2"));
        QCOMPARE(picker.windowTitle(),
                 ru ? QString("Выбор карты: 2") : QString("Choose a card: 2"));
        elements.SetPlace(QStringLiteral("13"));
        QCOMPARE(elements.windowTitle(),
                 ru ? QString("Выбор элемента: 13") : QString("Choose an element: 13"));
    }

    // The suggestion sentence in the interface's language: every square's words, and the
    // sentence around a card's name; no words for a code that is no square.
    void suggestionWords_data() {
        // The square codes in the table read as two digits: the first is the column (1 left, 2
        // middle, 3 right), the second the row (1 bottom, 2 middle, 3 top), so 11 is the
        // bottom-left corner and 23 the top square. 0, 14 and 41 fall outside the grid and must
        // give no words.
        QTest::addColumn<int>("square");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        const struct {
            int square;
            const char* russian;
            const char* english;
        } words[] = {
            {11, "левый нижний угол", "bottom-left corner"},
            {12, "левую клетку", "left square"},
            {13, "левый верхний угол", "top-left corner"},
            {21, "нижнюю клетку", "bottom square"},
            {22, "центральную клетку", "centre square"},
            {23, "верхнюю клетку", "top square"},
            {31, "правый нижний угол", "bottom-right corner"},
            {32, "правую клетку", "right square"},
            {33, "правый верхний угол", "top-right corner"},
            {0, "", ""},
            {14, "", ""},
            {41, "", ""},
        };
        // addRow names each row after its code, so a failure reports e.g. "13".
        for (const auto& w : words)
            QTest::addRow("%d", w.square)
                << w.square << QString::fromUtf8(w.russian) << QString::fromUtf8(w.english);
    }

    void suggestionWords() {
        QFETCH(int, square);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        const QString card = QStringLiteral("Moon Owl");
        // Both languages are checked inside every row, each switch verified to succeed; cleanup
        // restores Russian afterwards.
        for (Language language : {Language::Russian, Language::English}) {
            QCOMPARE(kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language),
                     QString());
            const bool ru = language == Language::Russian;
            const QString words = ru ? russian : english;
            QCOMPARE(kav::ui::GameWords::SquareAsTarget(square), words);
            // Move joins the card and the square's words with " в " or " to the ", e.g. "Moon Owl
            // to the top square" for 23; when the square has no words the whole sentence is empty.
            QCOMPARE(kav::ui::GameWords::Move(card, square),
                     words.isEmpty() ? QString()
                     : ru            ? card + QStringLiteral(" в ") + words
                                     : card + QStringLiteral(" to the ") + words);
            // An empty card name gives an empty sentence even for a valid square.
            QCOMPARE(kav::ui::GameWords::Move(QString(), square), QString());
        }
    }

    // "Правила" opens the document of the interface's language, the Russian one when there
    // is no other.
    void rulesDocumentFollowsTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("opened");
        const QStringList both{"Rules.htm", "Rules.en.htm"};
        QTest::newRow("ru") << Language::Russian << both << "Rules.htm";
        QTest::newRow("en") << Language::English << both << "Rules.en.htm";
        QTest::newRow("en without its own")
            << Language::English << QStringList{"Rules.htm"} << "Rules.htm";
    }

    void rulesDocumentFollowsTheLanguage() {
        QFETCH(Language, language);
        QFETCH(QStringList, present);
        QFETCH(QString, opened);
        // This switch's result is not compared; the click below shows which document the language
        // led to.
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language);
        QTemporaryDir dir;
        // The files are created empty, since only their presence decides which one is opened.
        for (const QString& name : present) {
            QFile file(QDir(dir.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QList<QUrl> urls;
        kav::MainWindowSettings settings;
        settings.catalogue = QDir(dir.path()).filePath("Cards.ini").toStdString();
        // The rules are searched only in the temporary folder, and openUrl stands in for opening
        // the document: the lambda records each URL it is given and returns true.
        settings.rulesFolders = {dir.path()};
        settings.openUrl = [&](const QUrl& url) {
            urls << url;
            return true;
        };
        kav::MainWindow table(settings);

        // Clicking "Правила" must hand exactly one URL over, the local-file URL of the expected
        // document; a second URL or a different file fails the comparison.
        table.findChild<QAbstractButton*>("bShowRules")->click();
        QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(QDir(dir.path()).filePath(opened))});
    }
};

QTEST_MAIN(InterfaceLanguageTest)
#include "interface_language_qtest.moc"
