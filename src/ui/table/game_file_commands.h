#pragma once
// The table's file commands: open (from the file dialog, the recent games or the command
// line), save, save as, copy and paste the game as text, and the question before an unsaved
// game is dropped; the window's title names the game's file and marks unsaved moves. What is
// saved and when the game counts as unsaved is the game document's (session/game_document.h);
// this class words it for the user and asks for files.
//
// An unsaved game is asked about before a file is read, so nothing is read that would then
// be thrown away.

#ifndef Q_MOC_RUN
#include "session/game_document.h"
#include "session/game_session.h"
#endif
#include "widgets/dialog_seam.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QMessageBox;
class QWidget;

namespace kav {

namespace ui {
class Preferences;
}

class GameFileCommands : public QObject {
    Q_OBJECT

  public:
    // Asks for the file to save a game to (`forSaving`) or to open one from; an empty answer
    // cancels.
    using FileChooser = std::function<QString(bool forSaving)>;

    // `window` carries the title and owns the boxes; `chooseFile` empty: the desktop's file
    // dialog; `beforeChange` runs just before a game read or pasted replaces the table's.
    GameFileCommands(QWidget* window, GameSession& session, ui::Preferences& preferences,
                     FileChooser chooseFile, ui::DialogRunner runDialog,
                     std::function<void()> beforeChange);

    const GameDocument& Document() const { return document_; }
    bool Unsaved() const { return document_.Unsaved(); }

    void Open();
    // Opens the saved game in `file` (asking first about an unsaved game); a file that cannot
    // be opened is reported and the game on the table stays. Returns whether it was opened.
    bool OpenFile(const std::filesystem::path& file);
    bool OpenFile(const QString& file);
    // To the game's file without asking when it has one, else as SaveAs.
    void Save();
    void SaveAs();
    void Copy();
    void Paste();
    // Fills `menu` with the recent games, numbered, each opening its file; `enabled` false
    // while a search runs.
    void FillRecentMenu(QMenu* menu);

    // Before `action` (new game, replayed deal, opening, pasting, quitting) drops an unsaved
    // game: whether the user agrees (asked unless they said not to ask again).
    bool MayDiscardGame(const QString& action);
    // The table holds a game of its own (new game, replayed deal).
    void Detach();
    // The session changed: the unsaved mark and the title follow.
    void SessionChanged();

  signals:
    // The user ticked "do not ask again" in the question.
    void AskBeforeDiscardingChanged(bool ask);

  private:
    bool Write(const std::filesystem::path& file);
    QString ChooseFile(bool forSaving);
    void UpdateTitle();
    void RememberFolder(const std::filesystem::path& file);
    std::vector<std::string> RecentGames() const;
    void RememberRecent();
    int Show(QMessageBox& box);
    QString DisplayName(const std::filesystem::path& file) const;

    QWidget* window_;
    GameSession& session_;
    ui::Preferences& preferences_;
    GameDocument document_;
    FileChooser chooseFile_;
    ui::DialogRunner runDialog_;
    std::function<void()> beforeChange_;
};

// A file name of the system (its bytes as they are) and the same name as the windows show it.
std::filesystem::path PathOf(const QString& file);
QString NameOf(const std::filesystem::path& file);

} // namespace kav
