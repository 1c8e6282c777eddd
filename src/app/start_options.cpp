/*
 * Reads the command line for both the windowed start and the text-only one. StartUp sets the
 * version and, for a GUI application, the desktop name and icon, then parses, installs the
 * interface language, and either prints and returns an exit status or returns nullopt so that main
 * goes on to build the windows. The option descriptions are translated when a Parser is built, so
 * one is built for each parse and again for the help text after SetInterfaceLanguage has run. A
 * failed parse is therefore run twice. main calls RunEventLoop and ArgumentPath once the windows
 * exist.
 */
#include "app/start_options.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <string_view>

#ifndef KAVESSA_VERSION
// The version reported when the build gives none.
#define KAVESSA_VERSION "0"
#endif

namespace kav::app {
namespace {

// Descriptions are read in the interface language, so the parser that prints the help is
// built after the translators are in place.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption lang{QStringLiteral("lang"),
                            QCoreApplication::translate("kav::app::StartOptions",
                                                        "Язык окон: ru или en (по умолчанию — "
                                                        "язык системы)."),
                            QStringLiteral("ru|en")};
    QCommandLineOption quit{
        QStringLiteral("quit-after-start"),
        QCoreApplication::translate("kav::app::StartOptions",
                                    "Открыть окна и сразу завершиться (проверка запуска).")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("kav::app::StartOptions", "Показать эту справку.")};
    QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("kav::app::StartOptions", "Показать версию программы.")};

    Parser() {
        parser.setApplicationDescription(QCoreApplication::translate(
            "kav::app::StartOptions",
            "Kavessa: игра в карточную мини-игру Орлундара и её анализ."));
        parser.addOptions({lang, quit, help, version});
        parser.addPositionalArgument(
            QStringLiteral("game"),
            QCoreApplication::translate("kav::app::StartOptions",
                                        "Сохранённая партия, открываемая при запуске."),
            QStringLiteral("[game]"));
    }
};

// The text is converted to the locale's 8-bit encoding for the terminal and flushed at once, so it
// is out before the program returns.
void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::optional<StartOptions> ParseStartOptions(const QStringList& arguments, QString* error) {
    Parser p;
    // parse() only reports: the parser neither prints nor exits, and the message comes back
    // through `error`. help and version are plain options, read with isSet below.
    if (!p.parser.parse(arguments)) {
        *error = p.parser.errorText();
        return std::nullopt;
    }
    const QStringList positional = p.parser.positionalArguments();
    // Only one saved game is accepted: `kavessa a b` is refused, naming b.
    if (positional.size() > 1) {
        *error = QCoreApplication::translate("kav::app::StartOptions", "Лишний аргумент: «%1».")
                     .arg(positional[1]);
        return std::nullopt;
    }
    StartOptions options;
    if (!positional.isEmpty())
        options.gameFile = positional.front();
    if (p.parser.isSet(p.lang)) {
        const QString code = p.parser.value(p.lang);
        options.language = ui::LanguageFromCode(code);
        // An empty result means a code the reader does not know, and the whole command line is
        // refused.
        if (!options.language) {
            *error = QCoreApplication::translate("kav::app::StartOptions",
                                                 "Неизвестный язык «%1»: ожидается ru или en.")
                         .arg(code);
            return std::nullopt;
        }
    }
    options.quitAfterStart = p.parser.isSet(p.quit);
    options.help = p.parser.isSet(p.help);
    options.version = p.parser.isSet(p.version);
    return options;
}

// Scans the raw argv before any application object exists, so --help and --version need no
// display. A `--` ends the options, so a game file named --help after it opens the windows.
bool AsksOnlyForText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;
        if (arg == "-h" || arg == "--help" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

std::optional<int> StartUp(QCoreApplication& app, StartOptions& options) {
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVESSA_VERSION));
    // Only a QGuiApplication has a desktop name and a window icon; the QCoreApplication of the
    // text-only start skips this.
    if (qobject_cast<QGuiApplication*>(&app)) {
        // The desktop entry's name, so that the desktop ties the windows to it and its icon.
        QGuiApplication::setDesktopFileName(QStringLiteral(KAVESSA_APP_ID));
        QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(KAVESSA_APP_ID),
                                                        QIcon(QStringLiteral(":/kavessa.png"))));
    }

    // The lower-case program name, "kavessa" by default, starts every message on standard error.
    const QString program = QCoreApplication::applicationName().toLower();
    QString error;
    const std::optional<StartOptions> parsed = ParseStartOptions(app.arguments(), &error);
    // A mistake is reported in the language the system asks for.
    const ui::Language language =
        parsed && parsed->language ? *parsed->language : ui::SystemLanguage();
    const QString missing = ui::SetInterfaceLanguage(app, language);
    if (!parsed) {
        ParseStartOptions(app.arguments(), &error); // the message again, now translated
        Print(stderr, program + QStringLiteral(": ") + error + QLatin1Char('\n'));
        // Status 2 for a refused command line, before any window is made.
        return 2;
    }
    options = *parsed;
    if (options.help) {
        // A new Parser, built with the translators in place, so the help reads in the chosen
        // language.
        Print(stdout, Parser().parser.helpText());
        return 0;
    }
    if (options.version) {
        Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    // A non-empty result of SetInterfaceLanguage is printed as a warning and start-up goes on. It
    // comes after help and version, so those print without it.
    if (!missing.isEmpty())
        Print(stderr, program + QStringLiteral(": ") + missing + QLatin1Char('\n'));
    return std::nullopt;
}

int RunEventLoop(QApplication& app, const StartOptions& options) {
    // The zero timer fires once the loop runs, so the windows are shown and then the program ends
    // with the loop's status.
    if (options.quitAfterStart)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

std::filesystem::path ArgumentPath(const QString& argument, int argc, char** argv) {
    // The argument Qt decoded is matched back to the argv entry it came from, so the path keeps
    // that entry's exact bytes. Only when no entry decodes to it is the name encoded again.
    for (int i = 1; i < argc; ++i)
        if (QFile::decodeName(argv[i]) == argument)
            return std::filesystem::path(std::string(argv[i]));
    return std::filesystem::path(QFile::encodeName(argument).toStdString());
}

} // namespace kav::app
