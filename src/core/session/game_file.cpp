#include "session/game_file.h"

#include "catalogue/catalogue.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace kav {
namespace {

using nlohmann::json;

// A fault found while reading; caught in ParseGameText and nowhere else.
struct Fault {
    GameFileError error;
};

[[noreturn]] void Fail(GameFileFault fault, std::string where, std::string detail = {},
                       PlayRefusal refusal = PlayRefusal::None) {
    throw Fault{{fault, std::move(where), std::move(detail), refusal}};
}

std::string Quoted(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

const std::string& GetString(const json& j, const std::string& where) {
    if (!j.is_string())
        Fail(GameFileFault::WrongType, where, "string");
    return j.get_ref<const std::string&>();
}

int GetInt(const json& j, const std::string& where) {
    if (!j.is_number_integer())
        Fail(GameFileFault::WrongType, where, "whole number");
    if (j.is_number_unsigned())
        return j.get<std::uint64_t>() > 1000 ? 1000 : static_cast<int>(j.get<std::uint64_t>());
    const long long v = j.get<long long>();
    return v < -1000 ? -1000 : v > 1000 ? 1000 : static_cast<int>(v);
}

void CheckKeys(const json& object, std::initializer_list<const char*> known,
               const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || key == k;
        if (!ok)
            Fail(GameFileFault::UnknownField, (where.empty() ? "" : where + ".") + Quoted(key));
    }
}

std::string GetElement(const json& j, const std::string& where) {
    const std::string& code = GetString(j, where);
    if (ElementNumber(code) < 0)
        Fail(GameFileFault::BadValue, where, Quoted(code));
    return code;
}

void ReadRules(const json& root, SavedGame& game) {
    if (!root.contains("rules"))
        return;
    const json& rules = root["rules"];
    if (!rules.is_array())
        Fail(GameFileFault::WrongType, "rules", "list");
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
            Fail(GameFileFault::BadValue, where, Quoted(name));
    }
}

void ReadElements(const json& root, SavedGame& game) {
    if (!root.contains("elements"))
        return;
    const json& elements = root["elements"];
    if (!elements.is_object())
        Fail(GameFileFault::WrongType, "elements", "object");
    for (const auto& [key, value] : elements.items()) {
        const std::string where = "elements." + Quoted(key);
        const bool digits =
            key.size() == 2 && key[0] >= '1' && key[0] <= '3' && key[1] >= '1' && key[1] <= '3';
        if (!digits)
            Fail(GameFileFault::BadValue, where);
        const int square = (key[0] - '0') * 10 + (key[1] - '0');
        game.squareElements[SquareIndex(square)] = GetElement(value, where);
    }
}

void ReadHands(const json& root, SavedGame& game) {
    if (!root.contains("hands"))
        Fail(GameFileFault::Missing, "hands");
    const json& hands = root["hands"];
    if (!hands.is_array())
        Fail(GameFileFault::WrongType, "hands", "list");
    if (hands.size() != 10)
        Fail(GameFileFault::BadValue, "hands", std::to_string(hands.size()));
    for (int i = 0; i < 10; ++i) {
        const std::string where = "hands[" + std::to_string(i) + "]";
        const json& c = hands[i];
        if (!c.is_object())
            Fail(GameFileFault::WrongType, where, "object");
        CheckKeys(c, {"name", "left", "up", "right", "down", "element"}, where);
        if (!c.contains("name"))
            Fail(GameFileFault::Missing, where + ".name");
        CardFace& face = game.hands[i];
        face.name = GetString(c["name"], where + ".name");
        const std::pair<const char*, std::string*> ranks[] = {
            {"left", &face.left}, {"up", &face.up}, {"right", &face.right}, {"down", &face.down}};
        for (auto [key, rank] : ranks) {
            if (!c.contains(key))
                continue;
            *rank = GetString(c[key], where + "." + key);
            // A card shows the rank it plays: "1" to "9", "A" or none.
            if (!CardEntry::IsPlayableRank(*rank))
                Fail(GameFileFault::BadValue, where + "." + key, Quoted(*rank));
        }
        if (c.contains("element"))
            face.element = GetElement(c["element"], where + ".element");
    }
}

// Each move is played in turn on the game the file sets up, as the analyser does.
void ReadMoves(const json& root, SavedGame& game) {
    if (!root.contains("moves"))
        return;
    const json& moves = root["moves"];
    if (!moves.is_array())
        Fail(GameFileFault::WrongType, "moves", "list");
    Game records;
    for (int slot = 1; slot <= 10; ++slot)
        if (!game.hands[slot - 1].Empty())
            records.Slot(slot) = RecordOfFace(game.hands[slot - 1], slot);
    ResetGameRecords(records, game.squareElements);
    SetSameWall(records.board, game.sameWall);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string where = "moves[" + std::to_string(i) + "]";
        const json& m = moves[i];
        if (!m.is_object())
            Fail(GameFileFault::WrongType, where, "object");
        CheckKeys(m, {"slot", "square"}, where);
        if (!m.contains("slot"))
            Fail(GameFileFault::Missing, where + ".slot");
        if (!m.contains("square"))
            Fail(GameFileFault::Missing, where + ".square");
        const MoveChoice move{GetInt(m["slot"], where + ".slot"),
                              GetInt(m["square"], where + ".square")};
        const PlayRefusal refusal = PlayCard(records, move.slot, move.square, game.rules).refusal;
        if (refusal != PlayRefusal::None)
            Fail(GameFileFault::BadMove, where, {}, refusal);
        game.moves.push_back(move);
    }
}

} // namespace

GameFileContents ParseGameText(std::string_view text) {
    GameFileContents contents;
    if (text.size() > kGameFileLimit) {
        contents.error = {GameFileFault::TooLarge, {}, std::to_string(kGameFileLimit)};
        return contents;
    }
    try {
        json root;
        try {
            root = json::parse(text);
        } catch (const json::parse_error& e) {
            std::string what = e.what();
            if (const auto p = what.find("] "); p != std::string::npos)
                what = what.substr(p + 2);
            Fail(GameFileFault::NotJson, {}, what);
        }
        if (!root.is_object())
            Fail(GameFileFault::WrongType, {}, "object");
        CheckKeys(root, {"hands", "rules", "elements", "moves", "side"}, "");
        SavedGame& game = contents.game;
        ReadRules(root, game);
        ReadElements(root, game);
        ReadHands(root, game);
        ReadMoves(root, game);
        if (root.contains("side")) {
            const std::string& side = GetString(root["side"], "side");
            if (side != "player" && side != "opponent")
                Fail(GameFileFault::BadValue, "side", Quoted(side));
            game.side = side == "player" ? kPlayer : kOpponent;
        }
    } catch (const Fault& fault) {
        contents.error = fault.error;
        contents.game = {};
    } catch (const std::exception& e) { // nothing a file holds should get here
        contents.error = {GameFileFault::NotJson, {}, e.what()};
        contents.game = {};
    }
    return contents;
}

GameFileContents ReadGameFile(const std::filesystem::path& path) {
    GameFileContents contents;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        contents.error = {GameFileFault::CannotOpen, {}, std::strerror(ENOENT)};
        return contents;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        contents.error = {GameFileFault::CannotOpen, {}, "not a regular file"};
        return contents;
    }
    if (std::filesystem::file_size(path, ec) > kGameFileLimit && !ec) {
        contents.error = {GameFileFault::TooLarge, {}, std::to_string(kGameFileLimit)};
        return contents;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        contents.error = {GameFileFault::CannotOpen, {}, std::strerror(errno)};
        return contents;
    }
    // At most one byte past the limit is read, whatever the file grew to meanwhile.
    std::string text(kGameFileLimit + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        contents.error = {GameFileFault::CannotOpen, {}, std::strerror(errno)};
        return contents;
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    return ParseGameText(text);
}

std::string GameFileText(const SavedGame& game) {
    json root;
    json hands = json::array();
    for (const CardFace& face : game.hands) {
        json card = {{"name", face.name},
                     {"left", face.left},
                     {"up", face.up},
                     {"right", face.right},
                     {"down", face.down}};
        if (!face.element.empty())
            card["element"] = face.element;
        hands.push_back(card);
    }
    root["hands"] = hands;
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
    root["side"] = game.side == kPlayer ? "player" : "opponent";
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

GameFileError WriteGameFile(const std::filesystem::path& path, const SavedGame& game) {
    const std::string text = GameFileText(game);
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += ".new-";
    hidden += std::to_string(::getpid());
    const std::filesystem::path temporary = path.parent_path() / hidden;
    auto failed = [&](int error) {
        ::unlink(temporary.c_str());
        return GameFileError{GameFileFault::CannotWrite, {}, std::strerror(error)};
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return GameFileError{GameFileFault::CannotWrite, {}, std::strerror(errno)};
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return failed(error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    if (::close(fd) != 0)
        return failed(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return failed(errno);
    return {};
}

} // namespace kav
