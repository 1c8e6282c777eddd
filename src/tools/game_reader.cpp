#include "tools/game_reader.h"

#include "rules/play.h"
#include "tools/input.h"

namespace kav {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* kRanks = "a rank (expected \"1\" to \"9\", \"A\" or \"\")";
constexpr const char* kElements = "(expected \"\", F, I, T, W, w, E, P or H)";

// What a field holding a refused value should hold, by the field's place.
std::string Expected(const std::string& where) {
    if (EndsWith(where, ".slot"))
        return "a hand slot (1 to 10)";
    if (EndsWith(where, ".square"))
        return "a square code (11 to 33)";
    return kRanks;
}

// A refused value, worded for its field.
std::string BadValue(const GameFileError& e) {
    const std::string& v = e.Detail;
    if (e.Where == "hands")
        return "hands: expected 10 cards, got " + v;
    if (e.Where == "side")
        return "side: expected \"player\" or \"opponent\", got " + v;
    if (e.Where.rfind("rules[", 0) == 0)
        return e.Where + ": unknown rule " + v + " (expected Elemental, Same, Plus or Same Wall)";
    if (v.empty()) // a key of "elements"
        return e.Where + ": not a square code (11 to 33)";
    if (e.Where.rfind("elements.", 0) == 0 || EndsWith(e.Where, ".element"))
        return e.Where + ": unknown element code " + v + " " + kElements;
    return e.Where + ": " + v + " is not " + kRanks;
}

std::string WithArticle(const std::string& kind) {
    return (kind == "object" ? "an " : "a ") + kind;
}

std::string BadMove(const GameFileError& e) {
    const std::string& n = e.Detail;
    switch (e.Refusal) {
    case PlayRefusal::BadSlot:
        return e.Where + ".slot: " + n + " is not a hand slot (1 to 10)";
    case PlayRefusal::BadSquare:
        return e.Where + ".square: " + n + " is not a square code (11 to 33)";
    case PlayRefusal::SquareOccupied:
        return e.Where + ".square: square " + n + " is occupied";
    case PlayRefusal::SlotPlayed:
        return e.Where + ".slot: slot " + n + " is already played";
    case PlayRefusal::SlotEmpty:
        return e.Where + ".slot: slot " + n + " holds no card";
    case PlayRefusal::FieldFull:
        return e.Where + ": the field is full";
    default:
        return e.Where + ": cannot be played";
    }
}

} // namespace

std::string EnglishMessage(const GameFileError& e) {
    const std::string at = e.Where.empty() ? "GAME" : e.Where;
    switch (e.Fault) {
    case GameFileFault::None:
        return {};
    case GameFileFault::CannotOpen:
        return "GAME: cannot open: " + e.Detail;
    case GameFileFault::CannotWrite:
        return "GAME: cannot write: " + e.Detail;
    case GameFileFault::TooLarge:
        return "GAME: larger than " + e.Detail + " bytes; not read";
    case GameFileFault::NotJson:
        return "GAME: bad JSON: " + e.Detail;
    case GameFileFault::WrongType:
        return at + ": expected " + (e.Where.empty() ? "a JSON object" : WithArticle(e.Detail)) +
               ", got " + e.Found;
    case GameFileFault::UnknownField:
        return at + ": unknown field (expected " + e.Detail + ")";
    case GameFileFault::DuplicateField:
        return at + ": given twice (a field is named once)";
    case GameFileFault::Missing:
        return at + ": missing" +
               (e.Where == "hands" ? " (a list of 10 cards, hand slots 1 to 10)" : "");
    case GameFileFault::BadValue:
        return BadValue(e);
    case GameFileFault::NotWholeNumber:
        return at + ": " + e.Detail + " is not a whole number; expected " + Expected(e.Where);
    case GameFileFault::NumberTooLarge:
        return at + ": " + e.Detail + " is too large; expected " + Expected(e.Where);
    case GameFileFault::BadMove:
        return BadMove(e);
    }
    return at + ": not a game";
}

int ParseSide(const std::string& text, const std::string& where) {
    if (text == "player")
        return kPlayer;
    if (text == "opponent")
        return kOpponent;
    Fail(where + ": expected \"player\" or \"opponent\", got " + Quoted(text));
}

ParsedGame ParseGame(const std::string& text) {
    const GameFileContents read = ParseGameText(text);
    if (read.Error)
        Fail(EnglishMessage(read.Error));
    ParsedGame p;
    p.game = StartingRecords(read.Game);
    p.rules = read.Game.Rules;
    p.side = read.Game.Side;
    for (const MoveChoice& move : read.Game.Moves)
        PlayCard(p.game, move.Slot, move.Square, p.rules);
    return p;
}

} // namespace kav
