// The interface language: chosen from the locale or the command line, and the English
// translation loaded from the built .qm files.

#include "app/start_options.h"
#include "widgets/language.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using kav::ui::Language;

// Registers Language so it can travel in QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(Language)

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after each test function and data row, putting the whole application back to Russian,
    // so an English row never leaks into the next test.
    void cleanup() {
        kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), Language::Russian);
    }

    // Only the language part of the locale counts, not the country: both Russian locales give
    // Russian, while uk_UA, de_DE and the C locale all fall back to English.
    void languageForLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("language");
        QTest::newRow("ru_RU") << "ru_RU" << Language::Russian;
        QTest::newRow("ru_UA") << "ru_UA" << Language::Russian;
        QTest::newRow("en_GB") << "en_GB" << Language::English;
        QTest::newRow("de_DE") << "de_DE" << Language::English;
        QTest::newRow("uk_UA") << "uk_UA" << Language::English;
        QTest::newRow("C") << "C" << Language::English;
    }

    void languageForLocale() {
        QFETCH(QString, locale);
        QFETCH(Language, language);
        QCOMPARE(kav::ui::LanguageForLocale(QLocale(locale)), language);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("valid");
        // The parsed language is optional, so the column holds its int value, or -1 when no --lang
        // was given.
        QTest::addColumn<int>("language"); // -1: none given
        QTest::addColumn<bool>("quitAfterStart");
        QTest::addColumn<QString>("gameFile");

        QTest::newRow("nothing") << QStringList{} << true << -1 << false << QString();
        QTest::newRow("--lang en")
            << QStringList{"--lang", "en"} << true << int(Language::English) << false << QString();
        // "--lang=RU" checks that the "=" form and an upper-case code are accepted alike.
        QTest::newRow("--lang=RU")
            << QStringList{"--lang=RU"} << true << int(Language::Russian) << false << QString();
        QTest::newRow("quit after start, English")
            << QStringList{"--quit-after-start", "--lang", "en"} << true << int(Language::English)
            << true << QString();
        // A bare argument is taken as the game file to open.
        QTest::newRow("a saved game") << QStringList{"--lang", "en", "game.kavessa"} << true
                                      << int(Language::English) << false << QString("game.kavessa");
        QTest::newRow("unknown language")
            << QStringList{"--lang", "de"} << false << -1 << false << QString();
        QTest::newRow("language missing")
            << QStringList{"--lang"} << false << -1 << false << QString();
        QTest::newRow("unknown option")
            << QStringList{"--colour"} << false << -1 << false << QString();
        // Two bare arguments make the command line invalid, whatever their names.
        QTest::newRow("two games")
            << QStringList{"a.kavessa", "Cards.ini"} << false << -1 << false << QString();
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, valid);
        QFETCH(int, language);
        QFETCH(bool, quitAfterStart);
        QFETCH(QString, gameFile);

        QString error;
        // The program name is put first, as argv[0] would be, so the parser sees a real command
        // line.
        const auto options =
            kav::app::ParseStartOptions(QStringList{"kavessa"} + arguments, &error);
        // Failure must both return no options and fill `error`; success must leave `error` empty.
        QCOMPARE(options.has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
        if (!options)
            return;
        // Maps the optional language to -1 when absent, matching the column's encoding.
        QCOMPARE(options->language ? int(*options->language) : -1, language);
        QCOMPARE(options->quitAfterStart, quitAfterStart);
        QCOMPARE(options->gameFile, gameFile);
    }

    // English comes from the built translation; Russian is the texts of the code.
    void translatorFollowsTheLanguage() {
        auto& app = *QCoreApplication::instance();
        // A string of the StartOptions context; the English .qm must hold its translation for this
        // lookup to succeed.
        const char* context = "kav::app::StartOptions";
        const char* source = "Показать эту справку.";

        QCOMPARE(kav::ui::SetInterfaceLanguage(app, Language::English), QString());
        QCOMPARE(kav::ui::InterfaceLanguage(), Language::English);
        QCOMPARE(QCoreApplication::translate(context, source), QString("Show this help."));

        QCOMPARE(kav::ui::SetInterfaceLanguage(app, Language::Russian), QString());
        QCOMPARE(kav::ui::InterfaceLanguage(), Language::Russian);
        // In Russian no translation applies, so translate hands the source text back unchanged.
        QCOMPARE(QCoreApplication::translate(context, source), QString::fromUtf8(source));
    }

    // Qt's own buttons and dialogs speak the interface's language: Russian from Qt's
    // translations (qt6-translations-l10n, a dependency of the package), English as Qt writes
    // them.
    void qtsOwnTextsFollowTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("Russian") << Language::Russian << "&Да"
                                 << "&Нет"
                                 << "Перейти к:";
        QTest::newRow("English") << Language::English << "&Yes"
                                 << "&No"
                                 << "Look in:";
    }
    void qtsOwnTextsFollowTheLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, lookIn);
        QCOMPARE(kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(), language), QString());
        // Standard buttons take their labels from Qt's own translations, so "&Да" here shows those
        // were installed alongside the program's translation.
        QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), yes);
        QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), no);
        // The "QFileDialog" context reaches Qt's file-dialog texts directly, without building a
        // dialog.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    }

    // Without the .qm file the program says so and stays Russian.
    void missingTranslationStaysRussian() {
        QTemporaryDir empty;
        // The third argument lists the folders searched for the .qm file. An empty folder makes
        // loading fail: the returned reason names the missing file and the language stays Russian.
        const QString why = kav::ui::SetInterfaceLanguage(*QCoreApplication::instance(),
                                                          Language::English, {empty.path()});
        QVERIFY(why.contains("kavessa_en.qm"));
        QCOMPARE(kav::ui::InterfaceLanguage(), Language::Russian);
    }
};

QTEST_MAIN(LanguageTest)
#include "language_qtest.moc"
