#pragma once
// A saved game's faults in the words the windows show the user.

#ifndef Q_MOC_RUN
#include "session/game_file.h"
#endif

#include <QCoreApplication>
#include <QString>

#include <cstddef>

namespace kav {

class GameFileMessages {
    Q_DECLARE_TR_FUNCTIONS(GameFileMessages)

  public:
    // Why `file` could not be opened as a saved game: the whole message, ending with the
    // reassurance that the game on the table is as it was.
    static QString OpenFailed(const QString& file, const GameFileError& error);
    // Why text from the clipboard could not be taken as a saved game, as OpenFailed.
    static QString PasteFailed(const GameFileError& error);
    // The clipboard refused before it is read as a game: more text than a game ever is, data
    // that is no text, no text at all.
    static QString ClipboardTooLarge(qsizetype bytes, std::size_t limit);
    static QString ClipboardNotText();
    static QString ClipboardEmpty();
    // Why the game could not be written to `file`.
    static QString SaveFailed(const QString& file, const GameFileError& error);

  private:
    // Why a file could not be read at all: what stands at its place.
    static QString NotRead(const GameFileError& error);
    // Why a file could not be written: what stands at its place, or the system's reason.
    static QString NotWritten(const GameFileError& error);
    // What is wrong with the saved game (of the clipboard's text, or of a file), in one or two
    // sentences.
    static QString Problem(const GameFileError& error, bool clipboard);
};

} // namespace kav
