#pragma once
// The game on the table as a document: the file it belongs to (or none), whether it holds
// changes not yet saved, and the commands that move it between the table and a file or the
// clipboard's text. Saving writes the whole game, the moves that can be redone included, and
// the position shown; opening shows that position again. Stepping through the moves (take
// back, redo, a row of the move list or of the review) changes neither what is saved nor the
// unsaved mark; another move after stepping back replaces the later ones and is a change.
//
// The document does not watch the session itself: whoever observes the session calls
// SessionChanged, which is where the unsaved mark is worked out.

#include "session/game_file.h"
#include "session/game_session.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class GameDocument {
  public:
    explicit GameDocument(GameSession& session);

    // The file the game was opened from or last saved to; empty: none.
    const std::filesystem::path& File() const { return file_; }
    // Moves on the table that no file or copy holds as they stand.
    bool Unsaved() const { return unsaved_; }
    // The text last written to or read from the file; empty: none.
    const std::string& SavedText() const { return savedText_; }

    // Reads `file` as a saved game and puts it on the table. Nothing changes when the file
    // cannot be read or is no saved game (the error says why) or the session refuses it
    // (`opened` false, no error: a search runs). `beforeChange` runs once the game is known
    // good, just before the table changes.
    struct Outcome {
        GameFileError error;
        bool opened = false;
    };
    Outcome Open(const std::filesystem::path& file, const std::function<void()>& beforeChange = {});
    // Saved-game text (the clipboard's) put on the table as Open does; the game then belongs
    // to no file and, with moves, is unsaved.
    Outcome Paste(std::string_view text, const std::function<void()>& beforeChange = {});
    // Writes the whole game to `file`, which becomes the game's file; on failure the file and
    // the mark stay as they were.
    GameFileError SaveAs(const std::filesystem::path& file);
    // The game as saved-game text, for the clipboard.
    std::string Copy() const;
    // The table holds a game of its own (a new game, a replayed deal): no file, nothing saved.
    void Detach();

    // Works the unsaved mark out again; called after every change of the session.
    void SessionChanged();

  private:
    // A game read (or refused) put on the table: refused games change nothing, and
    // `beforeChange` runs only once the game is known to be readable.
    Outcome Take(const GameFileContents& contents, const std::function<void()>& beforeChange);
    // The game on the table is now `saved`, as it stands in `file`.
    void BelongTo(const std::filesystem::path& file, const SavedGame& saved);

    GameSession& session_;
    std::filesystem::path file_;
    // The game as last saved or opened (for the mark), and its text.
    std::optional<SavedGame> saved_;
    std::string savedText_;
    bool unsaved_ = false;
};

// The recent games list: most recent first, at most this many entries.
inline constexpr std::size_t kRecentGamesKept = 8;

// The list as it is shown and kept: in its order, without empty entries, repeats and files
// that no longer exist (`exists`; by default anything the system finds at the path, a broken
// link aside), cut to kRecentGamesKept.
std::vector<std::string>
TidyRecentGames(const std::vector<std::string>& list,
                const std::function<bool(const std::string&)>& exists = {});
// `file` put first in `list` (an earlier entry of it dropped), tidied as above.
std::vector<std::string> AddRecentGame(const std::vector<std::string>& list,
                                       const std::string& file,
                                       const std::function<bool(const std::string&)>& exists = {});

} // namespace kav
