#include "tools/solve.h"

#include "model/game.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/reference.h"
#include "tools/solve_perfect.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace kav {
namespace {

using nlohmann::json;

// A problem with the command line or the game, reported as one line; never escapes RunSolve.
struct InputError {
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw InputError{std::move(message)};
}

constexpr const char* kUsage =
    "usage: kavessa-solve [--side player|opponent] [--reference] [--perfect | --perfect-only]\n"
    "                     [--threads N] [--json] GAME\n"
    "GAME is a JSON file, or - for standard input.\n";

struct Options {
    std::optional<int> side;
    bool reference = false;
    bool perfect = false;     // the best-play search as well
    bool perfectOnly = false; // the best-play search instead of the count search
    int threads = 0;
    bool json = false;
    bool help = false;
    std::optional<std::string> game;
};

int ParseSide(const std::string& text, const std::string& where) {
    if (text == "player")
        return kPlayer;
    if (text == "opponent")
        return kOpponent;
    Fail(where + ": expected \"player\" or \"opponent\", got \"" + text + "\"");
}

Options ParseArgs(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const std::string& name) -> std::string {
            if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0)
                return a.substr(name.size() + 1);
            if (i + 1 >= args.size())
                Fail(name + ": missing value");
            return args[++i];
        };
        auto is = [&](const std::string& name) { return a == name || a.rfind(name + "=", 0) == 0; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--reference") {
            o.reference = true;
        } else if (a == "--perfect") {
            o.perfect = true;
        } else if (a == "--perfect-only") {
            o.perfect = o.perfectOnly = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (is("--side")) {
            o.side = ParseSide(value("--side"), "--side");
        } else if (is("--threads")) {
            const std::string v = value("--threads");
            int n = -1;
            std::istringstream s(v);
            if (v.empty() || v.size() > 3 || !(s >> n) || !s.eof() || n < 0 || n > 256)
                Fail("--threads: expected a whole number from 0 (all) to 256, got \"" + v + "\"");
            o.threads = n;
        } else if (a.size() > 1 && a[0] == '-') {
            Fail("unknown option \"" + a + "\"");
        } else if (o.game) {
            Fail("more than one GAME given: \"" + *o.game + "\" and \"" + a + "\"");
        } else {
            o.game = a;
        }
    }
    if (!o.help && !o.game)
        Fail("missing GAME (a JSON file, or - for standard input)");
    return o;
}

std::string ReadGameText(const std::string& file, std::istream& in) {
    std::ostringstream text;
    if (file == "-") {
        text << in.rdbuf();
        if (in.bad())
            Fail("GAME: cannot read standard input");
        return text.str();
    }
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        Fail("GAME: \"" + file + "\" is a folder, not a file");
    std::ifstream f(file, std::ios::binary);
    if (!f)
        Fail("GAME: cannot open \"" + file + "\": " + std::strerror(errno));
    text << f.rdbuf();
    if (f.bad() || (f.fail() && !f.eof() && text.str().empty() && f.peek() != EOF))
        Fail("GAME: cannot read \"" + file + "\"");
    return text.str();
}

std::string TypeName(const json& j) {
    return j.type_name();
}

const std::string& GetString(const json& j, const std::string& where) {
    if (!j.is_string())
        Fail(where + ": expected a string, got " + TypeName(j));
    return j.get_ref<const std::string&>();
}

long long GetInt(const json& j, const std::string& where) {
    if (!j.is_number_integer())
        Fail(where + ": expected a whole number, got " +
             (j.is_number() ? std::string("a fraction") : TypeName(j)));
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > 1000000)
        return 1000000; // out of every range below; keeps the message short
    return j.get<long long>();
}

void CheckKeys(const json& object, std::initializer_list<const char*> known,
               const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || key == k;
        if (!ok) {
            std::string list;
            for (const char* k : known)
                list += std::string(list.empty() ? "" : ", ") + k;
            Fail((where.empty() ? "" : where + ".") + json(key).dump() +
                 ": unknown field (expected " + list + ")");
        }
    }
}

ElementCodeText GetElement(const json& j, const std::string& where) {
    const std::string& code = GetString(j, where);
    if (ElementNumber(code) < 0)
        Fail(where + ": unknown element code " +
             json(code).dump(-1, ' ', false, json::error_handler_t::replace) +
             " (expected \"\", F, I, T, W, w, E, P or H)");
    return ElementCodeText(code);
}

struct ParsedGame {
    Game game;
    RuleOptions rules;
    int side = kPlayer;
};

ParsedGame ParseGame(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (const auto p = what.find("] "); p != std::string::npos)
            what = what.substr(p + 2);
        Fail("GAME: bad JSON: " + what);
    }
    if (!root.is_object())
        Fail("GAME: expected a JSON object, got " + TypeName(root));
    CheckKeys(root, {"hands", "rules", "elements", "moves", "side"}, "");

    ParsedGame p;
    bool sameWall = false;
    if (root.contains("rules")) {
        const json& rules = root["rules"];
        if (!rules.is_array())
            Fail("rules: expected a list of rule names, got " + TypeName(rules));
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const std::string where = "rules[" + std::to_string(i) + "]";
            const std::string& name = GetString(rules[i], where);
            if (name == "Elemental")
                p.rules.Elemental = true;
            else if (name == "Same")
                p.rules.Same = true;
            else if (name == "Plus")
                p.rules.Plus = true;
            else if (name == "Same Wall")
                sameWall = true;
            else
                Fail(where + ": unknown rule " +
                     json(name).dump(-1, ' ', false, json::error_handler_t::replace) +
                     " (expected Elemental, Same, Plus or Same Wall)");
        }
    }

    std::array<ElementCodeText, 9> squareElements{};
    if (root.contains("elements")) {
        const json& elements = root["elements"];
        if (!elements.is_object())
            Fail("elements: expected an object from square codes to element codes, got " +
                 TypeName(elements));
        for (const auto& [key, value] : elements.items()) {
            const std::string where =
                "elements." + json(key).dump(-1, ' ', false, json::error_handler_t::replace);
            const bool digits =
                key.size() == 2 && key[0] >= '0' && key[0] <= '9' && key[1] >= '0' && key[1] <= '9';
            const int square = digits ? (key[0] - '0') * 10 + (key[1] - '0') : 0;
            if (!IsSquareCode(square))
                Fail(where + ": not a square code (11 to 33)");
            squareElements[(SquareX(square) - 1) * 3 + SquareY(square) - 1] =
                GetElement(value, where);
        }
    }
    ResetGameRecords(p.game, squareElements);
    SetSameWall(p.game.Board, sameWall);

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
        TCard& card = p.game.Slot(slot);
        card = TCard{};
        card.Name = GetString(c["name"], where + ".name");
        const std::pair<const char*, Rank*> ranks[] = {
            {"left", &card.Left}, {"up", &card.Up}, {"right", &card.Right}, {"down", &card.Down}};
        for (auto [key, rank] : ranks)
            if (c.contains(key))
                *rank = GetString(c[key], where + "." + key);
        if (c.contains("element"))
            card.Element = GetElement(c["element"], where + ".element");
        card.Owner = SlotOwner(slot);
    }

    if (root.contains("moves")) {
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
            const long long slot = GetInt(m["slot"], where + ".slot");
            const long long square = GetInt(m["square"], where + ".square");
            if (!IsHandSlot(static_cast<int>(std::clamp(slot, -1LL, 99LL))))
                Fail(where + ".slot: " + std::to_string(slot) + " is not a hand slot (1 to 10)");
            if (square < 11 || square > 33 || !IsSquareCode(static_cast<int>(square)))
                Fail(where + ".square: " + std::to_string(square) +
                     " is not a square code (11 to 33)");
            const int s = static_cast<int>(slot), q = static_cast<int>(square);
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

    if (root.contains("side"))
        p.side = ParseSide(GetString(root["side"], "side"), "side");
    return p;
}

std::string SideName(int side) {
    return side == kPlayer ? "player" : "opponent";
}

// The name as JSON text would carry it, whatever bytes the card name holds.
json Text(std::string_view s) {
    return json::parse(json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace));
}

} // namespace

int RunSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    Options options;
    ParsedGame p;
    try {
        options = ParseArgs(args);
        if (options.help) {
            out << kUsage;
            return 0;
        }
        p = ParseGame(ReadGameText(*options.game, in));
        if (options.side)
            p.side = *options.side;
    } catch (const InputError& e) {
        err << "kavessa-solve: " << e.message << "\n";
        return 2;
    } catch (const std::exception& e) { // nothing the input holds should get here
        err << "kavessa-solve: GAME: " << e.what() << "\n";
        return 2;
    }

    // The search, or nothing when there is nothing to search.
    const Game& game = p.game;
    const bool searchable = CanSearch(game, p.side);
    TCardStats stats{};
    std::uint64_t games = 0;
    int threads = 1;
    const auto started = std::chrono::steady_clock::now();
    const bool counting = searchable && !options.perfectOnly;
    if (counting && options.reference) {
        ReferenceSearch state;
        TMoveTally tally{};
        FindMove(game.Board, game.Scores, game.PlayerHand, game.OpponentHand,
                 static_cast<std::uint8_t>(p.side), tally, 0, p.rules, state);
        stats = state.CardStats;
    } else if (counting) {
        const std::atomic<bool> cancel{false};
        const SearchOutcome o =
            Search(MakeSearchInput(game, p.side, p.rules), cancel, nullptr, options.threads);
        stats = o.CardStats;
        games = o.Games;
        threads = o.Threads;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::optional<PerfectOutcome> perfect =
        options.perfect ? std::optional(RunPerfectSearch(game, p.side, p.rules, options.threads))
                        : std::nullopt;
    const std::optional<MoveChoice> choice =
        counting ? ChooseMove(game, p.side, stats) : std::nullopt;
    const std::string proposal =
        choice && p.side == kPlayer ? ProposalFor(game, *choice).Text : std::string();
    const int firstSlot = p.side == kPlayer ? 6 : 1;

    if (options.json) {
        json j;
        j["side"] = SideName(p.side);
        j["searched"] = searchable;
        j["search"] = options.reference ? "reference" : "engine";
        j["scores"] = {game.Scores[0], game.Scores[1]};
        json owners = json::object();
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y)
                if (game.Board.Cells[x][y].Card.Used)
                    owners[std::to_string(SquareCode(x, y))] = game.Board.Cells[x][y].Card.Owner;
        j["owners"] = owners;
        json rows = json::array();
        for (int k = 0; k < 5; ++k)
            rows.push_back({{"slot", firstSlot + k},
                            {"move", stats[k].Move},
                            {"losses", stats[k].Losses},
                            {"draws", stats[k].Draws},
                            {"wins", stats[k].Wins}});
        if (!options.perfectOnly) {
            j["stats"] = rows;
            j["choice"] =
                choice ? json{{"slot", choice->Slot}, {"square", choice->Square}} : json();
            j["proposal"] = Text(proposal);
        }
        if (perfect)
            j["perfect"] = PerfectJson(*perfect);
        if (!options.reference)
            j["games"] = games;
        j["threads"] = threads;
        j["seconds"] = seconds;
        out << j.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return 0;
    }

    out << "Side to move: " << SideName(p.side)
        << (p.side == kPlayer ? " (suggestion)" : " (computer move)") << "\n";
    out << "Scores: opponent " << int(game.Scores[0]) << ", player " << int(game.Scores[1]) << "\n";
    if (!searchable) {
        out << "Nothing searched: a hand slot holds no card, the field is full, or the side has "
               "no card left.\n";
        return 0;
    }
    if (perfect)
        PrintPerfect(out, game, *perfect);
    if (options.perfectOnly)
        return 0;
    out << "Slot  Card            Move    Losses     Draws      Wins\n";
    for (int k = 0; k < 5; ++k) {
        const TMoveTally& r = stats[k];
        const std::string name = game.Slot(firstSlot + k).Name.str();
        out << std::setw(4) << firstSlot + k << "  " << name
            << std::string(name.size() < 14 ? 14 - name.size() : 0, ' ') << std::setw(6) << r.Move
            << std::setw(10) << r.Losses << std::setw(10) << r.Draws << std::setw(10) << r.Wins
            << "\n";
    }
    if (choice)
        out << "Choice: slot " << choice->Slot << " onto square " << choice->Square << "\n";
    else
        out << "Choice: none\n";
    if (!proposal.empty())
        out << "Предложение: " << proposal << "\n";
    out << "Search: " << (options.reference ? "reference" : "engine") << ", " << threads
        << (threads == 1 ? " thread" : " threads");
    if (!options.reference)
        out << ", " << games << " games";
    out << ", " << std::fixed << std::setprecision(2) << seconds << " s\n";
    return 0;
}

} // namespace kav
