#pragma once
// Saved games: the JSON the command-line analyser reads (tools/solve.h describes it), so a
// game saved by the program can be analysed from the command line and a game written by hand
// can be opened. This is the one reader of that format, for the program and the analyser
// alike. Reading checks everything, the moves included (each must be playable in turn), and
// says where the file goes wrong; the texts of an error (Where, Detail) are printable as they
// are, since text from the file in them is escaped. Writing is atomic and keeps the file
// what it was to the system (ReplaceFileContents): its mode and owner, a link to it.

#include "rules/play.h"
#include "session/game_session.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav {

enum class GameFileFault {
    None,
    CannotOpen,     // detail: the system's reason
    CannotWrite,    // detail: the system's reason
    TooLarge,       // detail: the size limit in bytes
    NotJson,        // detail: "at line L, column C: " and the parser's reason
    WrongType,      // where: the field; detail: what was expected; found: the JSON type found
    UnknownField,   // where: the field; detail: the fields known there, as "a, b, c"
    DuplicateField, // where: the field named twice in one object
    Missing,        // where: the field
    BadValue,       // where: the field; detail: the value, quoted; empty for a bad square code
    NotWholeNumber, // where: the field; detail: the number as written (1.5, 1e2)
    NumberTooLarge, // where: the field; detail: the number as written, beyond 64 bits
    BadMove,        // where: "moves[i]"; refusal says why; detail: the slot or square concerned
    // A set-up position that cannot be: where: "setup.field.\"22\"" (the card concerned);
    // setupFault says why; detail: its slot, or for OnFieldTwice the other square.
    ImpossibleSetup,
};

// What stands at a path that could not be opened or written as a file (with CannotOpen and
// CannotWrite).
enum class FileCause {
    Other,        // detail: the system's reason
    Missing,      // nothing there (a link to nothing included)
    Folder,       // a folder
    Fifo,         // a named pipe
    Device,       // a device (character or block)
    NotRegular,   // something else that is no file (a socket)
    LinkLoop,     // links that lead round in a circle
    NoPermission, // the file, or a folder on the way, may not be read (or written)
    DanglingLink, // with CannotWrite: a link to nothing (a read calls it Missing)
};

struct GameFileError {
    GameFileFault fault = GameFileFault::None;
    std::string where;   // the place in the file, as "hands[3].element"
    std::string detail;  // see GameFileFault
    std::string found{}; // with WrongType: "string", "number", "array", "object", "null" ...
    PlayRefusal refusal = PlayRefusal::None;
    FileCause cause = FileCause::Other; // with CannotOpen and CannotWrite
    int error = 0; // with CannotOpen and CannotWrite: the system's error number, when it gave one
    SetupFault setupFault = SetupFault::None;

    explicit operator bool() const { return fault != GameFileFault::None; }
};

struct GameFileContents {
    SavedGame game;
    GameFileError error; // when set, game is to be ignored
};

// Saved games are a few hundred bytes; anything larger than this is not one and is refused
// before it is read.
inline constexpr std::size_t kGameFileLimit = std::size_t{1} << 20;

GameFileContents ParseGameText(std::string_view text);
GameFileContents ReadGameFile(const std::filesystem::path& path);

std::string GameFileText(const SavedGame& game);
GameFileError WriteGameFile(const std::filesystem::path& path, const SavedGame& game);

} // namespace kav
