#pragma once
// Saved games: the JSON the command-line analyser reads (tools/solve.h describes it), so a
// game saved by the program can be analysed from the command line and a game written by hand
// can be opened. Reading checks everything, the moves included (each must be playable in
// turn); writing is atomic (a temporary file beside the target, renamed over it).

#include "rules/play.h"
#include "session/game_session.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav {

enum class GameFileFault {
    None,
    CannotOpen,   // Detail: the system's reason
    CannotWrite,  // Detail: the system's reason
    TooLarge,     // Detail: the size limit in bytes
    NotJson,      // Detail: the parser's position and reason
    WrongType,    // Where: the field; Detail: what was expected
    UnknownField, // Where: the field
    Missing,      // Where: the field
    BadValue,     // Where: the field; Detail: the value
    BadMove,      // Where: "moves[i]"; Refusal says why it cannot be played
};

struct GameFileError {
    GameFileFault fault = GameFileFault::None;
    std::string where;  // the place in the file, as "hands[3].element"
    std::string detail; // see GameFileFault
    PlayRefusal refusal = PlayRefusal::None;

    explicit operator bool() const { return fault != GameFileFault::None; }
};

struct GameFileContents {
    SavedGame game;
    GameFileError error; // when set, game is to be ignored
};

inline constexpr std::uintmax_t kGameFileLimit = 1u << 20;

GameFileContents ParseGameText(std::string_view text);
GameFileContents ReadGameFile(const std::filesystem::path& path);

std::string GameFileText(const SavedGame& game);
GameFileError WriteGameFile(const std::filesystem::path& path, const SavedGame& game);

} // namespace kav
