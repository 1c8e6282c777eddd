/*
 * Turns the saved-game reader's structured errors into one line of English and builds a ParsedGame
 * from game text. ParseGame runs ParseGameText and fails with EnglishMessage on any error. It then
 * sets up the starting records and replays the moves shown when the game was saved. The helpers
 * choose their wording from the field path in where, matching its prefix or suffix.
 */
#include "tools/game_reader.h"

#include "rules/play.h"
#include "tools/input.h"

namespace kav {
namespace {

// The size test comes first so that the offset passed to compare cannot wrap below zero.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* kRanks = "a rank (expected \"1\" to \"9\", \"A\" or \"\")";
constexpr const char* kElements = "(expected \"\", F, I, T, W, w, E, P or H)";

// What a field holding a refused value should hold, by the field's place.
std::string Expected(const std::string& where) {
    // e.g. "moves[2].slot" expects a hand slot and "setup.field[0].square" a square code; any
    // other field is taken to hold a rank.
    if (EndsWith(where, ".slot"))
        return "a hand slot (1 to 10)";
    if (EndsWith(where, ".square"))
        return "a square code (11 to 33)";
    return kRanks;
}

// A refused value, worded for its field.
std::string BadValue(const GameFileError& e) {
    // The tests run in order: the pool name and the rules are recognised before the empty-detail
    // test, and that test comes before the element test, so an empty detail under "elements."
    // reports a bad square key rather than an element.
    const std::string& v = e.detail;
    if (e.where == "hands")
        return "hands: expected 10 cards, got " + v;
    if (e.where == "side" || e.where == "setup.turn" || EndsWith(e.where, ".owner"))
        return e.where + ": expected \"player\" or \"opponent\", got " + v;
    if (e.where.rfind("pool[", 0) == 0 && EndsWith(e.where, ".name"))
        return e.where + ": a card of the pool needs a name";
    if (e.where.rfind("rules[", 0) == 0)
        return e.where + ": unknown rule " + v + " (expected Elemental, Same, Plus or Same Wall)";
    if (v.empty()) // a key of "elements" or "setup.field"
        return e.where + ": not a square code (11 to 33)";
    if (e.where.rfind("elements.", 0) == 0 || EndsWith(e.where, ".element"))
        return e.where + ": unknown element code " + v + " " + kElements;
    return e.where + ": " + v + " is not " + kRanks;
}

// "an" goes only before "object"; every other kind gets "a".
std::string WithArticle(const std::string& kind) {
    return (kind == "object" ? "an " : "a ") + kind;
}

// detail holds the refused slot or square number, which each message quotes; a refusal not listed
// gets the generic "cannot be played".
std::string BadMove(const GameFileError& e) {
    const std::string& n = e.detail;
    switch (e.refusal) {
    case PlayRefusal::BadSlot:
        return e.where + ".slot: " + n + " is not a hand slot (1 to 10)";
    case PlayRefusal::BadSquare:
        return e.where + ".square: " + n + " is not a square code (11 to 33)";
    case PlayRefusal::SquareOccupied:
        return e.where + ".square: square " + n + " is occupied";
    case PlayRefusal::SlotPlayed:
        return e.where + ".slot: slot " + n + " is already played";
    case PlayRefusal::SlotEmpty:
        return e.where + ".slot: slot " + n + " holds no card";
    case PlayRefusal::FieldFull:
        return e.where + ": the field is full";
    default:
        return e.where + ": cannot be played";
    }
}

} // namespace

std::string EnglishMessage(const GameFileError& e) {
    // An empty where means the file as a whole, named "GAME".
    const std::string at = e.where.empty() ? "GAME" : e.where;
    switch (e.fault) {
    case GameFileFault::None:
        return {};
    case GameFileFault::CannotOpen:
        return "GAME: cannot open: " + e.detail;
    case GameFileFault::CannotWrite:
        return "GAME: cannot write: " + e.detail;
    case GameFileFault::TooLarge:
        return "GAME: larger than " + e.detail + " bytes; not read";
    case GameFileFault::NotJson:
        return "GAME: bad JSON: " + e.detail;
    case GameFileFault::WrongType:
        // At the top level the expected kind is always a JSON object, whatever detail holds.
        return at + ": expected " + (e.where.empty() ? "a JSON object" : WithArticle(e.detail)) +
               ", got " + e.found;
    case GameFileFault::UnknownField:
        return at + ": unknown field (expected " + e.detail + ")";
    case GameFileFault::DuplicateField:
        return at + ": given twice (a field is named once)";
    case GameFileFault::Missing:
        return at + ": missing" +
               (e.where == "hands" ? " (a list of 10 cards, hand slots 1 to 10)" : "");
    case GameFileFault::BadValue:
        return BadValue(e);
    case GameFileFault::NotWholeNumber:
        return at + ": " + e.detail + " is not a whole number; expected " + Expected(e.where);
    case GameFileFault::NumberTooLarge: // beyond a double, any field can hold one
        return at + ": " + e.detail + " is too large" +
               (EndsWith(e.where, ".slot") || EndsWith(e.where, ".square")
                    ? "; expected " + Expected(e.where)
                    : "");
    case GameFileFault::BadMove:
        return BadMove(e);
    case GameFileFault::ImpossibleSetup:
        // Any setup fault not listed is worded as a bad square code.
        switch (e.setupFault) {
        case SetupFault::BadSlot:
            return at + ".slot: " + e.detail + " is not a hand slot (1 to 10)";
        case SetupFault::NotDealt:
            return at + ".slot: slot " + e.detail +
                   " holds no known card: more cards on the field than were dealt";
        case SetupFault::OnFieldTwice:
            return at + ".slot: this card is also on square " + e.detail +
                   ": a card lies in one place";
        case SetupFault::BadOwner:
            return at + ".owner: expected \"player\" or \"opponent\"";
        default:
            return at + ": not a square code (11 to 33)";
        }
    }
    // Reached only for a fault value that none of the cases names.
    return at + ": not a game";
}

// Only the exact lower-case words are taken.
int ParseSide(const std::string& text, const std::string& where) {
    if (text == "player")
        return kPlayer;
    if (text == "opponent")
        return kOpponent;
    Fail(where + ": expected \"player\" or \"opponent\", got " + QuotedExcerpt(text));
}

ParsedGame ParseGame(const std::string& text) {
    const GameFileContents read = ParseGameText(text);
    if (read.error)
        Fail(EnglishMessage(read.error));
    ParsedGame p;
    p.game = StartingRecords(read.game);
    p.rules = read.game.rules;
    p.side = read.game.side;
    // start is copied before the replay below, so it holds the position before the first move.
    p.start = p.game;
    // The position the game was saved at: moves after it (to be redone) are not played.
    p.moves.assign(read.game.moves.begin(),
                   read.game.moves.begin() + static_cast<std::ptrdiff_t>(read.game.ShownMoves()));
    p.hidden = read.game.hidden;
    p.pool = read.game.pool;
    // Each kept move is replayed in order under the file's rules, so p.game ends at the saved
    // position.
    for (const MoveChoice& move : p.moves)
        PlayCard(p.game, move.slot, move.square, p.rules);
    return p;
}

} // namespace kav
