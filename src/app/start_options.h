#pragma once
// The program's command line:
//   --lang ru|en          the interface language (default: from the user's locale)
//   --quit-after-start    start, show the windows, quit once the event loop runs (a check
//                         that an installed program starts)
//   --help, --version
//   GAME                  a saved game to open at start
// Qt's own options (-platform and the like) are taken by QApplication before these.

#include "widgets/language.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

class QApplication;
class QCoreApplication;

namespace kav::app {

struct StartOptions {
    std::optional<ui::Language> language; // empty: the user's locale decides
    bool quitAfterStart = false;
    QString gameFile; // empty: a new game

    bool help = false;
    bool version = false;
};

// Parses `arguments` (the program's name first). On a mistake, returns nothing and sets
// `error` to a message for the user.
std::optional<StartOptions> ParseStartOptions(const QStringList& arguments, QString* error);

// Whether the command line asks for --help or --version (before any "--"): the program then
// prints and ends, with no window and no display needed.
bool AsksOnlyForText(int argc, const char* const* argv);

// Start-up of the program before its windows: reads the command line, sets the interface
// language, the version and (for a window application) the window icon. Returns an exit code
// when the program is to end here (--help, --version, a mistake on the command line), nothing
// when the windows are to open; `options` gets what was asked for.
std::optional<int> StartUp(QCoreApplication& app, StartOptions& options);

// Runs the event loop until the program ends; with --quit-after-start it ends as soon as the
// loop has run once.
int RunEventLoop(QApplication& app, const StartOptions& options);

// The file named by the command-line argument `argument` as the system names it. A name that
// is not UTF-8 does not survive Qt's text, so it is taken from the program's own arguments
// (`argv`, as QApplication left them), whose bytes decode to the same text; `argument` as
// it stands when none does.
std::filesystem::path ArgumentPath(const QString& argument, int argc, char** argv);

} // namespace kav::app
