#pragma once
// A saved game's faults in the words the windows show the user.

#ifndef Q_MOC_RUN
#include "session/game_file.h"
#endif

#include <QCoreApplication>
#include <QString>

namespace kav {

class GameFileMessages {
    Q_DECLARE_TR_FUNCTIONS(GameFileMessages)

  public:
    // Why `file` could not be opened as a saved game: the whole message, ending with the
    // reassurance that the game on the table is as it was.
    static QString OpenFailed(const QString& file, const GameFileError& error);
    // Why text from the clipboard could not be taken as a saved game, as OpenFailed.
    static QString PasteFailed(const GameFileError& error);
    // Why the game could not be written to `file`.
    static QString SaveFailed(const QString& file, const GameFileError& error);

  private:
    // What is wrong with the saved game, in one or two sentences.
    static QString Problem(const GameFileError& error);
};

} // namespace kav
