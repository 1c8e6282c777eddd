#include "tools/game_reader.h"

#include "rules/play.h"
#include "tools/input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace kav {
namespace {

using nlohmann::json;

std::string TypeName(const json& j) {
    return j.type_name();
}

// The library's DOM builder, keeping the first error with the place it was found at
// instead of throwing it: a number too large for a double, for one, comes with no
// position of its own.
struct PlacedParser : nlohmann::detail::json_sax_dom_parser<json> {
    explicit PlacedParser(json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        if (message.empty()) {
            std::string what = e.what();
            if (const auto p = what.find("] "); p != std::string::npos)
                what = what.substr(p + 2);
            message = std::move(what);
            offset = position;
        }
        return json_sax_dom_parser::parse_error(position, std::string(), e);
    }

    std::string message;
    std::size_t offset = 0;
};

json ParseJson(const std::string& text) {
    json root;
    PlacedParser parser(root);
    if (json::sax_parse(text, &parser) && parser.message.empty())
        return root;
    std::string message = Printable(parser.message);
    // Parse errors carry their line and column; say where the others were found.
    if (message.find(" at line ") == std::string::npos) {
        const std::size_t offset = std::min(parser.offset, text.size());
        const std::size_t lineStart = text.rfind('\n', offset ? offset - 1 : 0);
        const long line =
            1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
        const std::size_t column =
            lineStart == std::string::npos || offset == 0 ? offset : offset - lineStart - 1;
        message = "at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                  message;
    }
    Fail("GAME: bad JSON: " + message);
}

const std::string& GetString(const json& j, const std::string& where) {
    if (!j.is_string())
        Fail(where + ": expected a string, got " + TypeName(j));
    return j.get_ref<const std::string&>();
}

// A whole number checked by `valid`, else a message naming it as the input wrote it and
// `what` it should be.
int GetNumber(const json& j, const std::string& where, bool (*valid)(long long), const char* what) {
    if (!j.is_number_integer())
        Fail(where + ": expected a whole number, got " +
             (j.is_number() ? std::string("a fraction") : TypeName(j)));
    const bool fits = !j.is_number_unsigned() || j.get<std::uint64_t>() <= 1000000;
    if (!fits || !valid(j.get<long long>()))
        Fail(where + ": " + j.dump() + " is not " + what);
    return static_cast<int>(j.get<long long>());
}

void CheckKeys(const json& object, std::initializer_list<const char*> known,
               const std::string& where) {
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) !=
            known.end())
            continue;
        std::string list;
        for (const char* k : known)
            list += std::string(list.empty() ? "" : ", ") + k;
        Fail((where.empty() ? "" : where + ".") + Quoted(key) + ": unknown field (expected " +
             list + ")");
    }
}

ElementCodeText GetElement(const json& j, const std::string& where) {
    const std::string& code = GetString(j, where);
    if (ElementNumber(code) < 0)
        Fail(where + ": unknown element code " + Quoted(code) +
             " (expected \"\", F, I, T, W, w, E, P or H)");
    return ElementCodeText(code);
}

Rank GetRank(const json& j, const std::string& where) {
    const std::string& text = GetString(j, where);
    const bool playable = text.empty() || (text.size() == 1 &&
                                           (text[0] == 'A' || (text[0] >= '1' && text[0] <= '9')));
    if (!playable)
        Fail(where + ": " + Quoted(text) +
             " is not a rank (expected \"1\" to \"9\", \"A\" or \"\")");
    return Rank(text);
}

// "Same Wall" is a wall setting, not a capture rule, so it comes back on its own.
bool ParseRules(const json& root, RuleOptions& rules) {
    bool sameWall = false;
    if (!root.contains("rules"))
        return sameWall;
    const json& list = root["rules"];
    if (!list.is_array())
        Fail("rules: expected a list of rule names, got " + TypeName(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "rules[" + std::to_string(i) + "]";
        const std::string& name = GetString(list[i], where);
        if (name == "Elemental")
            rules.elemental = true;
        else if (name == "Same")
            rules.same = true;
        else if (name == "Plus")
            rules.plus = true;
        else if (name == "Same Wall")
            sameWall = true;
        else
            Fail(where + ": unknown rule " + Quoted(name) +
                 " (expected Elemental, Same, Plus or Same Wall)");
    }
    return sameWall;
}

std::array<ElementCodeText, 9> ParseSquareElements(const json& root) {
    std::array<ElementCodeText, 9> squares{};
    if (!root.contains("elements"))
        return squares;
    const json& elements = root["elements"];
    if (!elements.is_object())
        Fail("elements: expected an object from square codes to element codes, got " +
             TypeName(elements));
    for (const auto& [key, value] : elements.items()) {
        const std::string where = "elements." + Quoted(key);
        const bool digits =
            key.size() == 2 && key[0] >= '0' && key[0] <= '9' && key[1] >= '0' && key[1] <= '9';
        const int square = digits ? (key[0] - '0') * 10 + (key[1] - '0') : 0;
        if (!IsSquareCode(square))
            Fail(where + ": not a square code (11 to 33)");
        squares[(SquareX(square) - 1) * 3 + SquareY(square) - 1] = GetElement(value, where);
    }
    return squares;
}

void ParseHands(const json& root, Game& game) {
    if (!root.contains("hands"))
        Fail("hands: missing (a list of 10 cards, hand slots 1 to 10)");
    const json& hands = root["hands"];
    if (!hands.is_array())
        Fail("hands: expected a list of 10 cards, got " + TypeName(hands));
    if (hands.size() != 10)
        Fail("hands: expected 10 cards, got " + std::to_string(hands.size()));
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string where = "hands[" + std::to_string(slot - 1) + "]";
        const json& c = hands[slot - 1];
        if (!c.is_object())
            Fail(where + ": expected a card object, got " + TypeName(c));
        CheckKeys(c, {"name", "left", "up", "right", "down", "element"}, where);
        if (!c.contains("name"))
            Fail(where + ".name: missing");
        Card& card = game.Slot(slot);
        card = Card{};
        card.name = GetString(c["name"], where + ".name");
        const std::pair<const char*, Rank*> ranks[] = {
            {"left", &card.left}, {"up", &card.up}, {"right", &card.right}, {"down", &card.down}};
        for (auto [key, rank] : ranks)
            if (c.contains(key))
                *rank = GetRank(c[key], where + "." + key);
        if (c.contains("element"))
            card.element = GetElement(c["element"], where + ".element");
        card.owner = SlotOwner(slot);
    }
}

void PlayMoves(const json& root, ParsedGame& p) {
    if (!root.contains("moves"))
        return;
    const json& moves = root["moves"];
    if (!moves.is_array())
        Fail("moves: expected a list of moves, got " + TypeName(moves));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string where = "moves[" + std::to_string(i) + "]";
        const json& m = moves[i];
        if (!m.is_object())
            Fail(where + ": expected {\"slot\": 1-10, \"square\": 11-33}, got " + TypeName(m));
        CheckKeys(m, {"slot", "square"}, where);
        if (!m.contains("slot"))
            Fail(where + ".slot: missing");
        if (!m.contains("square"))
            Fail(where + ".square: missing");
        const int s = GetNumber(
            m["slot"], where + ".slot", [](long long n) { return n >= 1 && n <= 10; },
            "a hand slot (1 to 10)");
        const int q = GetNumber(
            m["square"], where + ".square",
            [](long long n) { return n >= 11 && n <= 33 && IsSquareCode(static_cast<int>(n)); },
            "a square code (11 to 33)");
        switch (PlayCard(p.game, s, q, p.rules).refusal) {
        case PlayRefusal::None:
            break;
        case PlayRefusal::SquareOccupied:
            Fail(where + ".square: square " + std::to_string(q) + " is occupied");
        case PlayRefusal::SlotPlayed:
            Fail(where + ".slot: slot " + std::to_string(s) + " is already played");
        case PlayRefusal::SlotEmpty:
            Fail(where + ".slot: slot " + std::to_string(s) + " holds no card");
        case PlayRefusal::FieldFull:
            Fail(where + ": the field is full");
        default:
            Fail(where + ": cannot be played");
        }
    }
}

} // namespace

int ParseSide(const std::string& text, const std::string& where) {
    if (text == "player")
        return kPlayer;
    if (text == "opponent")
        return kOpponent;
    Fail(where + ": expected \"player\" or \"opponent\", got " + Quoted(text));
}

ParsedGame ParseGame(const std::string& text) {
    const json root = ParseJson(text);
    if (!root.is_object())
        Fail("GAME: expected a JSON object, got " + TypeName(root));
    CheckKeys(root, {"hands", "rules", "elements", "moves", "side"}, "");

    ParsedGame p;
    const bool sameWall = ParseRules(root, p.rules);
    ResetGameRecords(p.game, ParseSquareElements(root));
    SetSameWall(p.game.board, sameWall);
    ParseHands(root, p.game);
    PlayMoves(root, p);
    if (root.contains("side"))
        p.side = ParseSide(GetString(root["side"], "side"), "side");
    return p;
}

} // namespace kav
