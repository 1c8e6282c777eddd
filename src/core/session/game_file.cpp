#include "session/game_file.h"

#include "catalogue/catalogue.h"
#include "catalogue/file_replace.h"
#include "model/printable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

namespace kav {
namespace {

using nlohmann::json;

// A fault found while reading; caught in ParseGameText and nowhere else.
struct Fault {
    GameFileError error;
};

[[noreturn]] void Fail(GameFileFault fault, std::string where, std::string detail = {},
                       PlayRefusal refusal = PlayRefusal::None) {
    throw Fault{{fault, std::move(where), std::move(detail), {}, refusal}};
}

// A field name as a place in the file: plain when it is a word, quoted otherwise; a long one
// cut short, as every text from the file that an error quotes is.
std::string FieldName(const std::string& key) {
    const bool word = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
    return word ? Excerpt(key) : QuotedExcerpt(key);
}

// A place deeper than this many bytes is named by its start: nesting has no limit.
constexpr std::size_t kPlaceLimit = 200;

// The parser's message with the token it last read cut short: the token can be the rest of
// the file.
std::string ShortParserMessage(std::string message) {
    constexpr std::string_view kLastRead = "; last read: '";
    const std::size_t start = message.find(kLastRead);
    if (start == std::string::npos)
        return message;
    const std::size_t from = start + kLastRead.size();
    const std::size_t to = message.rfind('\'');
    if (to == std::string::npos || to < from)
        return message;
    return message.substr(0, from) + Excerpt(std::string_view(message).substr(from, to - from)) +
           message.substr(to);
}

// "at line L, column C" of the `offset`-th byte of `text` (counted from 1 along its line), as
// the parser words its own positions.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n');
    const long line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column =
        lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's DOM builder, told where in the document it is, so that what it alone sees
// can be reported at its field: a key named twice in one object (the library would keep
// the last value silently), and numbers with a point or an exponent or beyond 64 bits,
// whose text the DOM would lose. Such a number is stored as the index of its text in
// `numberTexts`: the reader never takes a value that is not a whole number, it only names
// it. A parse error is kept with its line and column.
class PlacedParser : public nlohmann::detail::json_sax_dom_parser<json> {
  public:
    PlacedParser(json& root, std::string_view text)
        : json_sax_dom_parser(root, false), text_(text) {}

    bool null() { return Value() && json_sax_dom_parser::null(); }
    bool boolean(bool v) { return Value() && json_sax_dom_parser::boolean(v); }
    bool number_integer(json::number_integer_t v) {
        return Value() && json_sax_dom_parser::number_integer(v);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return Value() && json_sax_dom_parser::number_unsigned(v);
    }
    bool number_float(json::number_float_t, const std::string& s) {
        numberTexts.push_back(s);
        return Value() &&
               json_sax_dom_parser::number_float(static_cast<double>(numberTexts.size() - 1), s);
    }
    bool string(std::string& v) { return Value() && json_sax_dom_parser::string(v); }
    bool binary(json::binary_t& v) { return Value() && json_sax_dom_parser::binary(v); }
    bool start_object(std::size_t n) {
        if (!Value())
            return false;
        levels_.push_back({});
        return json_sax_dom_parser::start_object(n);
    }
    bool key(std::string& k) {
        Level& level = levels_.back();
        level.key = k;
        if (!level.keys.insert(k).second) {
            duplicate = Place();
            return false;
        }
        return json_sax_dom_parser::key(k);
    }
    bool end_object() {
        levels_.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t n) {
        if (!Value())
            return false;
        levels_.push_back({true});
        return json_sax_dom_parser::start_array(n);
    }
    bool end_array() {
        levels_.pop_back();
        return json_sax_dom_parser::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // A number beyond a double stops the parser; it is named at its field, as a whole
        // number beyond 64 bits is.
        if constexpr (std::is_same_v<Exception, nlohmann::detail::out_of_range>)
            if (e.id == 406 && message.empty()) {
                // Outside an object the number stands where the game's object should.
                if (levels_.empty() || levels_.front().array)
                    notObject = levels_.empty() ? "number" : "array";
                else
                    tooLarge = {Place(), Excerpt(token)};
            }
        if (message.empty()) {
            std::string what = e.what();
            if (const auto p = what.find("] "); p != std::string::npos)
                what = what.substr(p + 2);
            if (what.rfind("parse error ", 0) == 0)
                what = what.substr(12);
            // Parse errors carry their line and column; say where the others were found.
            if (what.rfind("at line ", 0) != 0)
                what = LineAndColumn(text_, position) + ": " + what;
            message = Printable(ShortParserMessage(what));
        }
        return json_sax_dom_parser::parse_error(position, std::string(), e);
    }

    std::vector<std::string> numberTexts;
    std::string message;   // a parse error, with its position
    std::string duplicate; // the place of a key named twice in one object
    std::optional<std::pair<std::string, std::string>> tooLarge; // a number's place and text
    std::string notObject; // the JSON type of a root that stopped the parser before its end

  private:
    struct Level {
        bool array = false;
        std::size_t items = 0; // in an array: the values seen so far
        std::string key{};     // in an object: the key of the value being read
        std::set<std::string> keys{};
    };

    // Counts a value into the array it belongs to.
    bool Value() {
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().items;
        return true;
    }

    // One step down into `level`: its item `index`, or the value of its present key.
    static void Step(std::string& path, const Level& level, std::size_t index) {
        if (level.array) {
            path += '[';
            path += std::to_string(index);
            path += ']';
        } else {
            if (!path.empty())
                path += '.';
            path += FieldName(level.key);
        }
    }

    // The place of the innermost object or array being read, as "hands[3]" (the root is the
    // outermost object, so the path starts below it).
    std::string Path() const {
        std::string path;
        for (std::size_t i = 1; i < levels_.size(); ++i) {
            if (path.size() > kPlaceLimit)
                return path + "\u2026";
            Step(path, levels_[i - 1], levels_[i - 1].items - 1);
        }
        return path;
    }

    // The place of the value being read in it, before the value is counted into its array.
    std::string Place() const {
        std::string path = Path();
        if (!levels_.empty())
            Step(path, levels_.back(), levels_.back().items);
        return path;
    }

    std::string_view text_;
    std::vector<Level> levels_;
};

class Reader {
  public:
    explicit Reader(std::vector<std::string> numberTexts) : numberTexts_(std::move(numberTexts)) {}

    void Read(const json& root, SavedGame& game) const {
        if (!root.is_object())
            WrongType(root, "", "object");
        CheckKeys(root, {"hands", "rules", "elements", "moves", "side", "shown", "setup", "pool"},
                  "");
        ReadRules(root, game);
        ReadElements(root, game);
        ReadHands(root, game);
        ReadPool(root, game);
        ReadSetup(root, game);
        ReadMoves(root, game);
        if (root.contains("side")) {
            const std::string& side = GetString(root["side"], "side");
            if (side != "player" && side != "opponent")
                Fail(GameFileFault::BadValue, "side", QuotedExcerpt(side));
            game.side = side == "player" ? kPlayer : kOpponent;
        }
        // How many of the moves the table shows; without it, all of them.
        if (root.contains("shown")) {
            const auto [shown, text] = GetWhole(root["shown"], "shown");
            if (shown < 0 || static_cast<std::size_t>(shown) > game.moves.size())
                Fail(GameFileFault::BadValue, "shown", text);
            game.shown = static_cast<std::size_t>(shown);
        }
    }

  private:
    [[noreturn]] static void WrongType(const json& j, const std::string& where,
                                       const char* expected) {
        GameFileError error{GameFileFault::WrongType, where, expected};
        error.found = j.type_name();
        throw Fault{std::move(error)};
    }

    static const std::string& GetString(const json& j, const std::string& where) {
        if (!j.is_string())
            WrongType(j, where, "string");
        return j.get_ref<const std::string&>();
    }

    // A whole number as written, clamped to +-1000 (more than any slot or square), and its
    // text for messages.
    std::pair<int, std::string> GetWhole(const json& j, const std::string& where) const {
        if (j.is_number_float()) {
            const std::string& text = numberTexts_.at(static_cast<std::size_t>(j.get<double>()));
            const bool digits = text.find_first_not_of("-0123456789") == std::string::npos;
            Fail(digits ? GameFileFault::NumberTooLarge : GameFileFault::NotWholeNumber, where,
                 Excerpt(text));
        }
        if (!j.is_number_integer())
            WrongType(j, where, "whole number");
        if (j.is_number_unsigned()) {
            const std::uint64_t v = j.get<std::uint64_t>();
            return {v > 1000 ? 1000 : static_cast<int>(v), std::to_string(v)};
        }
        const long long v = j.get<long long>();
        return {v < -1000 ? -1000 : v > 1000 ? 1000 : static_cast<int>(v), std::to_string(v)};
    }

    static void CheckKeys(const json& object, std::initializer_list<const char*> known,
                          const std::string& where) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::find(known.begin(), known.end(), key) != known.end())
                continue;
            std::string list;
            for (const char* k : known)
                list += std::string(list.empty() ? "" : ", ") + k;
            Fail(GameFileFault::UnknownField,
                 (where.empty() ? "" : where + ".") + QuotedExcerpt(key), list);
        }
    }

    static std::string GetElement(const json& j, const std::string& where) {
        const std::string& code = GetString(j, where);
        if (ElementNumber(code) < 0)
            Fail(GameFileFault::BadValue, where, QuotedExcerpt(code));
        return code;
    }

    static void ReadRules(const json& root, SavedGame& game) {
        if (!root.contains("rules"))
            return;
        const json& rules = root["rules"];
        if (!rules.is_array())
            WrongType(rules, "rules", "list");
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const std::string where = "rules[" + std::to_string(i) + "]";
            const std::string& name = GetString(rules[i], where);
            if (name == "Elemental")
                game.rules.elemental = true;
            else if (name == "Same")
                game.rules.same = true;
            else if (name == "Plus")
                game.rules.plus = true;
            else if (name == "Same Wall")
                game.sameWall = true;
            else
                Fail(GameFileFault::BadValue, where, QuotedExcerpt(name));
        }
    }

    static void ReadElements(const json& root, SavedGame& game) {
        if (!root.contains("elements"))
            return;
        const json& elements = root["elements"];
        if (!elements.is_object())
            WrongType(elements, "elements", "object");
        for (const auto& [key, value] : elements.items()) {
            const std::string where = "elements." + QuotedExcerpt(key);
            const bool digits =
                key.size() == 2 && key[0] >= '1' && key[0] <= '3' && key[1] >= '1' && key[1] <= '3';
            if (!digits)
                Fail(GameFileFault::BadValue, where);
            const int square = (key[0] - '0') * 10 + (key[1] - '0');
            game.squareElements[SquareIndex(square)] = GetElement(value, where);
        }
    }

    static void ReadHands(const json& root, SavedGame& game) {
        if (!root.contains("hands"))
            Fail(GameFileFault::Missing, "hands");
        const json& hands = root["hands"];
        if (!hands.is_array())
            WrongType(hands, "hands", "list");
        if (hands.size() != 10)
            Fail(GameFileFault::BadValue, "hands", std::to_string(hands.size()));
        for (int i = 0; i < 10; ++i) {
            const std::string where = "hands[" + std::to_string(i) + "]";
            const json& c = hands[i];
            if (!c.is_object())
                WrongType(c, where, "object");
            CheckKeys(c, {"name", "left", "up", "right", "down", "element", "hidden"}, where);
            // A hidden place needs no card; when it has one, the program knows what the
            // table shows face down.
            if (c.contains("hidden")) {
                if (!c["hidden"].is_boolean())
                    WrongType(c["hidden"], where + ".hidden", "true or false");
                game.hidden[i] = c["hidden"].get<bool>();
            }
            if (!game.hidden[i] && !c.contains("name"))
                Fail(GameFileFault::Missing, where + ".name");
            game.hands[i] = ReadFace(c, where);
        }
    }

    // The cards a hidden card may be: card records as in "hands", each with a name.
    static void ReadPool(const json& root, SavedGame& game) {
        if (!root.contains("pool"))
            return;
        const json& pool = root["pool"];
        if (!pool.is_array())
            WrongType(pool, "pool", "list");
        game.pool.emplace();
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const std::string where = "pool[" + std::to_string(i) + "]";
            const json& c = pool[i];
            if (!c.is_object())
                WrongType(c, where, "object");
            CheckKeys(c, {"name", "left", "up", "right", "down", "element"}, where);
            if (!c.contains("name"))
                Fail(GameFileFault::Missing, where + ".name");
            CardFace face = ReadFace(c, where);
            if (face.Empty())
                Fail(GameFileFault::BadValue, where + ".name", QuotedExcerpt(face.name));
            game.pool->push_back(std::move(face));
        }
    }

    static int GetSide(const json& j, const std::string& where) {
        const std::string& side = GetString(j, where);
        if (side != "player" && side != "opponent")
            Fail(GameFileFault::BadValue, where, QuotedExcerpt(side));
        return side == "player" ? kPlayer : kOpponent;
    }

    // The set-up position: "setup": {"field": {"22": {"slot": 3, "owner": "player"}, ...},
    // "turn": "player" | "opponent"}.
    void ReadSetup(const json& root, SavedGame& game) const {
        if (!root.contains("setup"))
            return;
        const json& setup = root["setup"];
        if (!setup.is_object())
            WrongType(setup, "setup", "object");
        CheckKeys(setup, {"field", "turn"}, "setup");
        SetupPosition position;
        if (setup.contains("turn"))
            position.turn = GetSide(setup["turn"], "setup.turn");
        if (setup.contains("field")) {
            const json& field = setup["field"];
            if (!field.is_object())
                WrongType(field, "setup.field", "object");
            for (const auto& [key, value] : field.items()) {
                const std::string where = "setup.field." + QuotedExcerpt(key);
                const bool digits = key.size() == 2 && key[0] >= '1' && key[0] <= '3' &&
                                    key[1] >= '1' && key[1] <= '3';
                if (!digits)
                    Fail(GameFileFault::BadValue, where);
                if (!value.is_object())
                    WrongType(value, where, "object");
                CheckKeys(value, {"slot", "owner"}, where);
                for (const char* k : {"slot", "owner"})
                    if (!value.contains(k))
                        Fail(GameFileFault::Missing, where + "." + k);
                const auto [slot, slotText] = GetWhole(value["slot"], where + ".slot");
                if (!IsHandSlot(slot)) {
                    GameFileError error{GameFileFault::ImpossibleSetup, where, slotText};
                    error.setupFault = SetupFault::BadSlot;
                    throw Fault{std::move(error)};
                }
                const int owner = GetSide(value["owner"], where + ".owner");
                position.field.push_back({(key[0] - '0') * 10 + (key[1] - '0'), slot, owner});
            }
        }
        // Squares ascending, whatever order the file names them in.
        std::sort(position.field.begin(), position.field.end(),
                  [](const SetupCard& a, const SetupCard& b) { return a.square < b.square; });
        game.setup = position;
        const SetupCheck check = CheckSetup(game);
        if (check.fault != SetupFault::None) {
            const SetupCard& c = position.field[check.index];
            GameFileError error{GameFileFault::ImpossibleSetup,
                                "setup.field." + QuotedExcerpt(std::to_string(c.square)),
                                std::to_string(c.slot)};
            if (check.fault == SetupFault::OnFieldTwice)
                for (const SetupCard& other : position.field)
                    if (other.slot == c.slot && other.square != c.square) {
                        error.detail = std::to_string(other.square);
                        break;
                    }
            error.setupFault = check.fault;
            throw Fault{std::move(error)};
        }
    }

    static CardFace ReadFace(const json& c, const std::string& where) {
        CardFace face;
        if (c.contains("name"))
            face.name = GetString(c["name"], where + ".name");
        const std::pair<const char*, std::string*> ranks[] = {
            {"left", &face.left}, {"up", &face.up}, {"right", &face.right}, {"down", &face.down}};
        for (auto [key, rank] : ranks) {
            if (!c.contains(key))
                continue;
            *rank = GetString(c[key], where + "." + key);
            // A card shows the rank it plays: "1" to "9", "A" or none.
            if (!CardEntry::IsPlayableRank(*rank))
                Fail(GameFileFault::BadValue, where + "." + key, QuotedExcerpt(*rank));
        }
        if (c.contains("element"))
            face.element = GetElement(c["element"], where + ".element");
        return face;
    }

    // Each move is played in turn on the game the file sets up, as a game in the program is.
    void ReadMoves(const json& root, SavedGame& game) const {
        if (!root.contains("moves"))
            return;
        const json& moves = root["moves"];
        if (!moves.is_array())
            WrongType(moves, "moves", "list");
        Game records = StartingRecords(game);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const std::string where = "moves[" + std::to_string(i) + "]";
            const json& m = moves[i];
            if (!m.is_object())
                WrongType(m, where, "object");
            CheckKeys(m, {"slot", "square"}, where);
            if (!m.contains("slot"))
                Fail(GameFileFault::Missing, where + ".slot");
            if (!m.contains("square"))
                Fail(GameFileFault::Missing, where + ".square");
            const auto [slot, slotText] = GetWhole(m["slot"], where + ".slot");
            const auto [square, squareText] = GetWhole(m["square"], where + ".square");
            const PlayRefusal refusal = PlayCard(records, slot, square, game.rules).refusal;
            switch (refusal) {
            case PlayRefusal::None:
                break;
            case PlayRefusal::BadSquare:
            case PlayRefusal::SquareOccupied:
                Fail(GameFileFault::BadMove, where, squareText, refusal);
            case PlayRefusal::FieldFull:
                Fail(GameFileFault::BadMove, where, {}, refusal);
            default:
                Fail(GameFileFault::BadMove, where, slotText, refusal);
            }
            game.moves.push_back({slot, square});
        }
    }

    std::vector<std::string> numberTexts_;
};

} // namespace

GameFileContents ParseGameText(std::string_view text) {
    GameFileContents contents;
    if (text.size() > kGameFileLimit) {
        contents.error = {GameFileFault::TooLarge, {}, std::to_string(kGameFileLimit)};
        return contents;
    }
    try {
        // The parser takes a NUL byte for the end of its input and would leave whatever
        // follows unread. No JSON text holds one: the parser reads up to it, and a NUL after
        // a whole value is refused where it stands, as any other byte after the value.
        const std::size_t nul = text.find('\0');
        json root;
        PlacedParser parser(root, text.substr(0, nul));
        const bool parsed = json::sax_parse(text.substr(0, nul), &parser);
        if (!parser.duplicate.empty())
            Fail(GameFileFault::DuplicateField, parser.duplicate);
        if (!parser.notObject.empty())
            throw Fault{{GameFileFault::WrongType, {}, "object", parser.notObject}};
        if (parser.tooLarge)
            Fail(GameFileFault::NumberTooLarge, parser.tooLarge->first, parser.tooLarge->second);
        if (!parsed || !parser.message.empty())
            Fail(GameFileFault::NotJson, {}, parser.message);
        if (nul != std::string_view::npos)
            Fail(GameFileFault::NotJson, {},
                 LineAndColumn(text, nul + 1) +
                     ": syntax error after the value - a NUL byte; expected end of input");
        Reader(std::move(parser.numberTexts)).Read(root, contents.game);
    } catch (const Fault& fault) {
        contents.error = fault.error;
        contents.game = {};
    } catch (const std::exception& e) { // nothing a file holds should get here
        contents.error = {GameFileFault::NotJson, {}, Printable(Excerpt(e.what(), kPlaceLimit))};
        contents.game = {};
    }
    return contents;
}

namespace {

// The cause named from the system's error number.
FileCause CauseOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileCause::Missing;
    case ELOOP:
        return FileCause::LinkLoop;
    case EACCES:
    case EPERM:
        return FileCause::NoPermission;
    case EISDIR:
        return FileCause::Folder;
    default:
        return FileCause::Other;
    }
}

// The system's error number as the fault's cause, the system's own words as its detail.
GameFileError SystemFault(GameFileFault fault, int error) {
    GameFileError e{fault, {}, std::strerror(error)};
    e.cause = CauseOf(error);
    e.error = error;
    return e;
}

GameFileError CannotOpen(int error) {
    return SystemFault(GameFileFault::CannotOpen, error);
}

GameFileError NotAFile(GameFileFault fault, FileCause cause) {
    GameFileError e{fault, {}, "not a regular file"};
    e.cause = cause;
    return e;
}

// What kind of thing, other than a regular file, `status` describes.
FileCause KindOf(const std::filesystem::file_status& status) {
    if (std::filesystem::is_directory(status))
        return FileCause::Folder;
    if (std::filesystem::is_fifo(status))
        return FileCause::Fifo;
    if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))
        return FileCause::Device;
    return FileCause::NotRegular;
}

// Why a write refused the thing at `path` as no regular file: looked at again, without
// opening it.
GameFileError NotWritable(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status))
        return NotAFile(GameFileFault::CannotWrite, KindOf(status));
    std::error_code own;
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, own));
    if (link && !own && (!ec || ec.value() == ENOENT))
        return NotAFile(GameFileFault::CannotWrite, FileCause::DanglingLink);
    return SystemFault(GameFileFault::CannotWrite, ec ? ec.value() : ENOENT);
}

} // namespace

GameFileContents ReadGameFile(const std::filesystem::path& path) {
    GameFileContents contents;
    // Looked at before it is opened, without opening it (a fifo would block): the system's
    // own reason, so that a folder on the way that may not be searched is not a missing file,
    // and what stands there when it is no file.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        contents.error = CannotOpen(ec ? ec.value() : ENOENT);
        return contents;
    }
    if (!std::filesystem::is_regular_file(status)) {
        contents.error = NotAFile(GameFileFault::CannotOpen, KindOf(status));
        return contents;
    }
    if (std::filesystem::file_size(path, ec) > kGameFileLimit && !ec) {
        contents.error = {GameFileFault::TooLarge, {}, std::to_string(kGameFileLimit)};
        return contents;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        contents.error = CannotOpen(errno);
        return contents;
    }
    // At most one byte past the limit is read, whatever the file grew to meanwhile.
    std::string text(kGameFileLimit + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        contents.error = CannotOpen(errno);
        return contents;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParseGameText(text);
}

namespace {

json CardJson(const CardFace& face) {
    json card = {{"name", face.name},
                 {"left", face.left},
                 {"up", face.up},
                 {"right", face.right},
                 {"down", face.down}};
    if (!face.element.empty())
        card["element"] = face.element;
    return card;
}

} // namespace

std::string GameFileText(const SavedGame& game) {
    json root;
    json hands = json::array();
    for (std::size_t i = 0; i < game.hands.size(); ++i) {
        const CardFace& face = game.hands[i];
        if (game.hidden[i]) {
            // Face down: the card only when the program knows it.
            json card = face.Empty() ? json::object() : CardJson(face);
            card["hidden"] = true;
            hands.push_back(card);
        } else {
            hands.push_back(CardJson(face));
        }
    }
    root["hands"] = hands;
    if (game.pool) {
        json pool = json::array();
        for (const CardFace& face : *game.pool)
            pool.push_back(CardJson(face));
        root["pool"] = pool;
    }
    if (game.setup) {
        json field = json::object();
        for (const SetupCard& c : game.setup->field)
            field[std::to_string(c.square)] = {
                {"slot", c.slot}, {"owner", c.owner == kPlayer ? "player" : "opponent"}};
        root["setup"] = {{"field", field},
                         {"turn", game.setup->turn == kPlayer ? "player" : "opponent"}};
    }
    json rules = json::array();
    if (game.rules.elemental)
        rules.push_back("Elemental");
    if (game.rules.same)
        rules.push_back("Same");
    if (game.rules.plus)
        rules.push_back("Plus");
    if (game.sameWall)
        rules.push_back("Same Wall");
    root["rules"] = rules;
    json elements = json::object();
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (const auto& e = game.squareElements[SquareIndex(x, y)]; !e.empty())
                elements[std::to_string(SquareCode(x, y))] = e.str();
    root["elements"] = elements;
    json moves = json::array();
    for (const MoveChoice& move : game.moves)
        moves.push_back({{"slot", move.slot}, {"square", move.square}});
    root["moves"] = moves;
    // Written only when some moves lie after the position shown, so that a game shown at its
    // last move reads as it always has.
    if (game.ShownMoves() < game.moves.size())
        root["shown"] = game.ShownMoves();
    root["side"] = game.side == kPlayer ? "player" : "opponent";
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

GameFileError WriteGameFile(const std::filesystem::path& path, const SavedGame& game) {
    // Written as the catalogue is: the file keeps its mode and owner, a link its target.
    const FileError error = ReplaceFileContents(path, GameFileText(game));
    switch (error.fault) {
    case FileFault::None:
        return {};
    case FileFault::NotRegularFile:
        return NotWritable(path);
    case FileFault::ReadOnly:
        return SystemFault(GameFileFault::CannotWrite, EACCES);
    default:
        return SystemFault(GameFileFault::CannotWrite, error.error ? error.error : EIO);
    }
}

} // namespace kav
