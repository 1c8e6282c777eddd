#include "session/game_document.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace kav {
namespace {

// Two saved games hold the same game whatever position each shows and whichever side it
// names for a search. Nor is whether a card laid in the game's moves is face
// down: that changes as the table steps back over its move, not as the game changes.
bool SameGame(const SavedGame& a, const SavedGame& b) {
    if (!(a.hands == b.hands && a.squareElements == b.squareElements && a.rules == b.rules &&
          a.sameWall == b.sameWall && a.moves == b.moves && a.setup == b.setup && a.pool == b.pool))
        return false;
    std::array<bool, 10> laid{};
    for (const MoveChoice& move : a.moves)
        if (move.slot >= 1 && move.slot <= 10)
            laid[move.slot - 1] = true;
    for (std::size_t i = 0; i < laid.size(); ++i)
        if (!laid[i] && a.hidden[i] != b.hidden[i])
            return false;
    return true;
}

bool Exists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(file), ec);
}

} // namespace

GameDocument::GameDocument(GameSession& session) : session_(session) {
    SessionChanged();
}

GameDocument::Outcome GameDocument::Open(const std::filesystem::path& file,
                                         const std::function<void()>& beforeChange) {
    Outcome outcome = Take(ReadGameFile(file), beforeChange);
    if (outcome.opened)
        BelongTo(file, session_.WholeGame());
    return outcome;
}

GameDocument::Outcome GameDocument::Paste(std::string_view text,
                                          const std::function<void()>& beforeChange) {
    Outcome outcome = Take(ParseGameText(text), beforeChange);
    // A game of its own: saving it must never overwrite the file of the game it replaced.
    if (outcome.opened)
        Detach();
    return outcome;
}

GameFileError GameDocument::SaveAs(const std::filesystem::path& file) {
    const SavedGame whole = session_.WholeGame();
    if (GameFileError error = WriteGameFile(file, whole))
        return error;
    BelongTo(file, whole);
    return {};
}

GameDocument::Outcome GameDocument::Take(const GameFileContents& contents,
                                         const std::function<void()>& beforeChange) {
    if (contents.error)
        return {contents.error, false};
    if (beforeChange)
        beforeChange();
    if (!session_.Open(contents.game))
        return {};
    return {{}, true};
}

void GameDocument::BelongTo(const std::filesystem::path& file, const SavedGame& saved) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    file_ = ec ? file : absolute;
    saved_ = saved;
    savedText_ = GameFileText(saved);
    SessionChanged();
}

std::string GameDocument::Copy() const {
    return GameFileText(session_.WholeGame());
}

void GameDocument::Detach() {
    file_.clear();
    saved_.reset();
    savedText_.clear();
    SessionChanged();
}

// The one place the mark is set and cleared. A game saved or opened is unsaved once it
// differs from what was saved; any other game once it has a move.
void GameDocument::SessionChanged() {
    const SavedGame now = session_.WholeGame();
    unsaved_ = saved_ ? !SameGame(*saved_, now) : !now.moves.empty();
}

std::vector<std::string> TidyRecentGames(const std::vector<std::string>& list,
                                         const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> kept;
    for (const std::string& file : list) {
        if (kept.size() == kRecentGamesKept)
            break;
        if (file.empty() || std::find(kept.begin(), kept.end(), file) != kept.end())
            continue;
        if (!(exists ? exists(file) : Exists(file)))
            continue;
        kept.push_back(file);
    }
    return kept;
}

std::vector<std::string> AddRecentGame(const std::vector<std::string>& list,
                                       const std::string& file,
                                       const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> with{file};
    with.insert(with.end(), list.begin(), list.end());
    return TidyRecentGames(with, exists);
}

} // namespace kav
