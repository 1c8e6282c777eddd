/*
 * Plays two computer levels against each other and reports the match. ParseRuleList reads a
 * comma-separated rule list into a MatchSetup. RunMatch opens the card catalogue and deals with
 * DealMatch, then plays every deal with PlayMatch while timing it. It writes JSON with every game
 * as a saved game, or a short text summary from level A's side.
 */
#include "tools/solve_match.h"

#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"
#include "session/game_file.h"
#include "tools/cards.h"
#include "tools/input.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace kav {
namespace {

using nlohmann::json;

// The order is fixed whatever the input: with Plus and Same on, the result is "Same, Plus"; with
// no rule on, it is "none".
std::string RulesWords(const MatchSetup& s) {
    std::string words;
    const auto add = [&](bool on, const char* name) {
        if (on)
            words += (words.empty() ? "" : ", ") + std::string(name);
    };
    add(s.rules.elemental, "Elemental");
    add(s.rules.same, "Same");
    add(s.rules.plus, "Plus");
    add(s.sameWall, "Same Wall");
    return words.empty() ? "none" : words;
}

// Zero gets no sign: 0 gives "0.00", 1.5 gives "+1.50", -2 gives "-2.00".
std::string Signed(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << (value > 0 ? "+" : "") << value;
    return text.str();
}

json GameJson(const MatchGame& g) {
    // The saved game as the program writes it, so that it reads back as one.
    json j = json::parse(GameFileText(g.game));
    // The levels and margin are added to the saved-game object and overwrite any keys of the same
    // names.
    j["player"] = LevelName(g.player);
    j["opponent"] = LevelName(g.opponent);
    j["margin"] = g.margin;
    return j;
}

} // namespace

void ParseRuleList(const std::string& text, const std::string& where, MatchSetup& setup) {
    // All flags are reset first, so unnamed rules end off, an empty text means no rules, and a
    // repeat can be caught below.
    setup.rules = {};
    setup.sameWall = false;
    if (text.empty())
        return;
    std::size_t start = 0;
    // Each piece between commas is taken exactly, without trimming: "Same, Plus" refuses " Plus",
    // and a trailing comma refuses an empty name.
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string name =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The flag points at the setup field the name sets; it is null for any unknown name.
        bool* flag = name == "Elemental"   ? &setup.rules.elemental
                     : name == "Same"      ? &setup.rules.same
                     : name == "Plus"      ? &setup.rules.plus
                     : name == "Same Wall" ? &setup.sameWall
                                           : nullptr;
        if (!flag)
            Fail(where +
                 ": expected rules among Elemental, Same, Plus and Same Wall separated "
                 "by commas, got " +
                 QuotedExcerpt(name));
        // Since the flags were cleared on entry, a flag already set means the name came earlier in
        // this list.
        if (*flag)
            Fail(where + ": " + QuotedExcerpt(name) + " given twice");
        *flag = true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

int RunMatch(const MatchRequest& request, std::ostream& out) {
    // Without --cards, the catalogue the program reads is used.
    const std::filesystem::path file =
        request.cards ? *request.cards : CatalogueToRead(ProgramPlaces());
    const Catalogue catalogue(file);
    // A read error is reported before absence is checked.
    if (catalogue.ReadError())
        Fail(DescribeCatalogueError(catalogue.ReadError()));
    if (!catalogue.Found())
        Fail("the card catalogue " + QuotedExcerpt(file.string(), 4096) + " does not exist");
    const std::vector<SavedGame> deals = DealMatch(catalogue, request.setup);
    // An empty deal list is an error only when deals were asked for; zero deals plays an empty
    // match.
    if (deals.empty() && request.setup.deals > 0)
        Fail("the card catalogue " + QuotedExcerpt(file.string(), 4096) +
             " holds no card a hand may hold");

    // The timing covers play only, not the dealing above.
    const auto started = std::chrono::steady_clock::now();
    // Nothing sets cancel, so every deal is played.
    const std::atomic<bool> cancel{false};
    const MatchResult result = PlayMatch(deals, request.setup, cancel, {}, request.threads);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const MatchSummary& s = result.summary;
    const std::string a(LevelName(request.setup.a)), b(LevelName(request.setup.b));
    if (request.json) {
        json games = json::array();
        for (const MatchGame& g : result.games)
            games.push_back(GameJson(g));
        const json j = {
            {"a", a},
            {"b", b},
            {"deals", request.setup.deals},
            {"seed", request.setup.seed},
            {"summary", {{"won", s.won}, {"drawn", s.drawn}, {"lost", s.lost}, {"mean", s.mean}}},
            {"games", games},
            {"seconds", seconds}};
        out << j.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return 0;
    }
    // Both counts are shown: the deals asked for and the games actually played.
    out << "Match: " << a << " (A) against " << b << " (B), " << request.setup.deals
        << (request.setup.deals == 1 ? " deal, " : " deals, ") << result.games.size()
        << " games, seed " << request.setup.seed << ", rules: " << RulesWords(request.setup)
        << "\n";
    out << "A won " << s.won << ", drawn " << s.drawn << ", lost " << s.lost
        << "; A's mean final margin " << Signed(s.mean) << "\n";
    out << "Time: " << std::fixed << std::setprecision(1) << seconds << " s\n";
    return 0;
}

} // namespace kav
