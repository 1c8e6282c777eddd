/*
 * Runs the kavessa-solve command. ParseArgs turns the arguments into an Options record and refuses
 * contradictory combinations. RunSolve then reads and parses GAME and runs one mode: a match
 * between two levels, best play averaged over hidden hands, a review of the moves played, or an
 * analysis of the side to move. The analysis gathers the count search (engine or reference), the
 * optional best-play search and an optional advised move into an Analysis, which PrintJson or
 * PrintText renders. Because ParseArgs ties flags together, later code may rely on them: --perfect
 * or --advice always leave a best-play result to dereference. Bad input becomes one line on err
 * and exit status 2.
 */
#include "tools/solve.h"

#include "model/game.h"
#include "rules/play.h"
#include "search/advice.h"
#include "search/engine.h"
#include "search/reference.h"
#include "tools/game_reader.h"
#include "tools/input.h"
#include "tools/solve_hidden.h"
#include "tools/solve_match.h"
#include "tools/solve_perfect.h"
#include "tools/solve_review.h"

#include <array>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iomanip>
#include <istream>
#include <optional>
#include <ostream>

namespace kav {
namespace {

using nlohmann::json;

// Printed to out with status 0 when --help or -h is given and the other arguments still parse;
// GAME may then be left out.
constexpr const char* kUsage =
    "usage: kavessa-solve [--side player|opponent] [--reference] [--perfect | --perfect-only]\n"
    "                     [--advice LEVEL [--seed N]] [--threads N] [--lang en|ru] [--json] GAME\n"
    "       kavessa-solve --review [--threads N] [--json] GAME\n"
    "       kavessa-solve --hidden [--pool FILE] [--hands N|all] [--seed N] [--side S]\n"
    "                     [--threads N] [--json] GAME\n"
    "       kavessa-solve --match LEVEL_A LEVEL_B [--deals N] [--seed N] [--rules LIST]\n"
    "                     [--cards FILE] [--threads N] [--json]\n"
    "GAME is a JSON file, or - for standard input. --lang words the proposal line of the\n"
    "text output in English (the default) or in the program's Russian; the JSON \"proposal\"\n"
    "is always the Russian sentence. --review holds every move of GAME against best play.\n"
    "--advice adds the move the program's computer plays at LEVEL, with its best-play margin:\n"
    "  count    the count choice (the program's default)\n"
    "  best     the highest margin; on equal margins the most games won\n"
    "  within2  a move drawn among those at most 2 points below the highest margin\n"
    "  within4  a move drawn among those at most 4 points below the highest margin\n"
    "--seed N (a whole number, default 0) draws the same move of within2 or within4 again.\n"
    "--hidden plays against the cards GAME marks hidden: per move, best play averaged over\n"
    "the hands they may be (every hand when there are at most 2000, else --hands N drawn from\n"
    "--seed N, 200 by default), from the pool FILE (a catalogue), GAME's own pool or the\n"
    "program's catalogue.\n"
    "--match plays N random deals (default 10) from the card catalogue the program reads\n"
    "(or FILE), each twice with the levels' seats and cards swapped, level A holding the\n"
    "player's cards in the first game; it reports A's wins, draws and losses against B and\n"
    "A's mean final margin. --seed N repeats a match; LIST names the rules as saved games\n"
    "do, comma-separated (\"Elemental,Same,Same Wall,Plus\"; none by default). --threads N\n"
    "plays N deals at once (0: one per hardware thread).\n";

// What the command line asked for. ParseArgs fills it in one pass and then checks the
// combinations, so the modes never mix.
struct Options {
    std::optional<int> side;
    bool reference = false;
    bool perfect = false;     // the best-play search as well
    bool perfectOnly = false; // the best-play search instead of the count search
    bool review = false;      // every move held against best play, nothing else
    bool hidden = false;      // best play averaged over the hands of the hidden cards
    HiddenToolOptions hiddenOptions;
    // These record that a flag appeared, so a repeat can be refused; handsGiven also ties --hands
    // to --hidden.
    bool handsGiven = false, seedGiven = false;
    // 0 stands for one thread per hardware thread.
    int threads = 0;
    std::optional<MoveLevel> advice; // --advice: the move of that level as well
    std::uint64_t seed = 0;
    bool json = false;
    bool russian = false; // --lang ru: the proposal line in the program's Russian sentence
    bool help = false;
    std::optional<std::string> game;
    std::optional<MatchRequest> match; // --match: a match between two levels, nothing else
    // These only record presence: the values of --deals and --rules go into a MatchSetup, and the
    // --cards file into a string, both local to ParseArgs.
    bool deals = false, rules = false, cards = false; // given (they belong to --match)
};

// `where` prefixes the message, so a bad level names which of the two --match arguments it was.
MoveLevel LevelArgument(const std::string& v, const std::string& where) {
    const std::optional<MoveLevel> level = LevelNamed(v);
    if (!level)
        Fail(where + ": expected count, best, within2 or within4, got " + QuotedExcerpt(v));
    return *level;
}

Options ParseArgs(const std::vector<std::string>& args) {
    Options o;
    MatchSetup matchSetup;
    std::optional<std::string> cards;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the value either from "--name=value" or from the next argument. In the second case
        // it advances i, so the loop skips the argument it consumed. "--pool=" yields an empty
        // value; a bare "--pool" at the end fails with "missing value".
        auto value = [&](const std::string& name) -> std::string {
            if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0)
                return a.substr(name.size() + 1);
            if (i + 1 >= args.size())
                Fail(name + ": missing value");
            return args[++i];
        };
        // Only the exact name or "name=" matches, so "--poolx" falls through to "unknown option".
        auto is = [&](const std::string& name) { return a == name || a.rfind(name + "=", 0) == 0; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--reference") {
            o.reference = true;
        } else if (a == "--perfect") {
            if (o.perfectOnly)
                Fail("--perfect and --perfect-only: give one of them");
            o.perfect = true;
        } else if (a == "--perfect-only") {
            if (o.perfect && !o.perfectOnly)
                Fail("--perfect and --perfect-only: give one of them");
            o.perfect = o.perfectOnly = true;
        } else if (a == "--review") {
            o.review = true;
        } else if (a == "--hidden") {
            if (o.hidden)
                Fail("--hidden: given twice");
            o.hidden = true;
        } else if (is("--pool")) {
            const std::string v = value("--pool");
            if (o.hiddenOptions.pool)
                Fail("--pool: given twice");
            o.hiddenOptions.pool = v;
        } else if (is("--hands")) {
            const std::string v = value("--hands");
            if (o.handsGiven)
                Fail("--hands: given twice");
            // The parsed count goes straight into the hidden-hand analysis options.
            ParseHands(v, o.hiddenOptions.analysis);
            o.handsGiven = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (is("--side")) {
            // The value is parsed before the repeat check, so a bad side is reported even when
            // --side was also given twice.
            const int side = ParseSide(value("--side"), "--side");
            if (o.side) // the last one would win unseen
                Fail("--side: given twice");
            o.side = side;
        } else if (is("--lang")) {
            const std::string v = value("--lang");
            if (v != "en" && v != "ru")
                Fail("--lang: expected en or ru, got " + QuotedExcerpt(v));
            o.russian = v == "ru";
        } else if (is("--advice")) {
            const std::string v = value("--advice");
            const std::optional<MoveLevel> level = LevelNamed(v);
            if (!level)
                Fail("--advice: expected count, best, within2 or within4, got " + QuotedExcerpt(v));
            if (o.advice)
                Fail("--advice: given twice");
            o.advice = level;
        } else if (a == "--match") {
            if (o.match)
                Fail("--match: given twice");
            // Two arguments must follow: with {"--match", "best"}, i is 0 and 0 + 2 >= 2 fails.
            if (i + 2 >= args.size())
                Fail("--match: expected two levels, LEVEL_A LEVEL_B");
            // The two levels are taken by position whatever they look like, so in "--match --json
            // best" the level "--json" is refused.
            o.match.emplace();
            o.match->setup.a = LevelArgument(args[++i], "--match LEVEL_A");
            o.match->setup.b = LevelArgument(args[++i], "--match LEVEL_B");
        } else if (is("--deals")) {
            const std::string v = value("--deals");
            // At most six digits keep from_chars within int (999999 at most) before the range 1 to
            // 100000 is checked. n is always set because digits implies a non-empty number.
            int n = -1;
            const bool digits = !v.empty() && v.size() <= 6 &&
                                v.find_first_not_of("0123456789") == std::string::npos;
            if (digits)
                std::from_chars(v.data(), v.data() + v.size(), n);
            if (!digits || n < 1 || n > 100000)
                Fail("--deals: expected a whole number from 1 to 100000, got " + QuotedExcerpt(v));
            if (o.deals)
                Fail("--deals: given twice");
            o.deals = true;
            matchSetup.deals = n;
        } else if (is("--rules")) {
            if (o.rules)
                Fail("--rules: given twice");
            o.rules = true;
            // The rule names go into the local matchSetup, which is copied into the match only
            // after the loop.
            ParseRuleList(value("--rules"), "--rules", matchSetup);
        } else if (is("--cards")) {
            if (o.cards)
                Fail("--cards: given twice");
            o.cards = true;
            cards = value("--cards");
            if (cards->empty())
                Fail("--cards: expected a card catalogue file, got \"\"");
        } else if (is("--seed")) {
            const std::string v = value("--seed");
            std::uint64_t n = 0;
            // from_chars reports values above the uint64 maximum as out of range through ec. The
            // digit check also refuses signs, spaces and anything after the number.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos ||
                ec != std::errc() || end != v.data() + v.size())
                Fail("--seed: expected a whole number from 0 to 18446744073709551615, got " +
                     QuotedExcerpt(v));
            if (o.seedGiven) // the last one would win unseen
                Fail("--seed: given twice");
            o.seedGiven = true;
            o.seed = n;
        } else if (is("--threads")) {
            const std::string v = value("--threads");
            // Digits only: no sign, no spaces, nothing after the number.
            int n = -1;
            // Three digits at most, so 999 is the largest value read, and the check below refuses
            // anything over 256; 0 stays valid. Unlike the other options, a repeated --threads is
            // not refused: the last one holds.
            const bool digits = !v.empty() && v.size() <= 3 &&
                                v.find_first_not_of("0123456789") == std::string::npos;
            if (digits)
                std::from_chars(v.data(), v.data() + v.size(), n);
            if (!digits || n > 256)
                Fail("--threads: expected a whole number from 0 (all) to 256, got " +
                     QuotedExcerpt(v));
            o.threads = n;
        } else if (a.size() > 1 && a[0] == '-') {
            Fail("unknown option " + QuotedExcerpt(a));
        } else if (o.game) {
            Fail("more than one GAME given: " + QuotedExcerpt(*o.game) + " and " +
                 QuotedExcerpt(a));
        } else {
            o.game = a;
        }
    }
    // The match is checked and returned before the GAME checks below, since a match plays deals of
    // its own.
    if (o.match) {
        if (o.game)
            Fail("--match: plays deals of its own; leave out GAME (" + QuotedExcerpt(*o.game) +
                 ")");
        if (o.review || o.reference || o.perfect || o.side || o.advice || o.russian)
            Fail("--match: plays a match only; leave out --review, --side, --reference, "
                 "--perfect, --perfect-only, --advice and --lang");
        if (o.hidden || o.hiddenOptions.pool || o.handsGiven)
            Fail("--match: plays a match only; leave out --hidden, --pool and --hands");
        // Assigning matchSetup replaces the whole setup, including the levels --match already
        // read, so they are saved and restored. Seed, threads and json are copied here because
        // their flags may come after --match.
        const MoveLevel a = o.match->setup.a, b = o.match->setup.b;
        o.match->setup = matchSetup;
        o.match->setup.a = a;
        o.match->setup.b = b;
        o.match->setup.seed = o.seed;
        o.match->threads = o.threads;
        o.match->json = o.json;
        if (cards)
            o.match->cards = *cards;
        return o;
    }
    // Outside a match, the flags that only a match reads are refused instead of being silently
    // ignored.
    if (o.deals || o.rules || o.cards)
        Fail("--deals, --rules and --cards belong to --match");
    // --help alone needs no GAME.
    if (!o.help && !o.game)
        Fail("missing GAME (a JSON file, or - for standard input)");
    if (o.review && (o.reference || o.perfect || o.side || o.advice))
        Fail("--review: reviews the moves played only; leave out --side, --reference, "
             "--perfect, --perfect-only and --advice");
    if (o.hidden && (o.review || o.reference || o.perfect || o.advice))
        Fail("--hidden: averages best play over the hidden cards only; leave out --review, "
             "--reference, --perfect, --perfect-only and --advice");
    // When both are given without --hidden, the message names --hands.
    if (!o.hidden && (o.hiddenOptions.pool || o.handsGiven))
        Fail(std::string(o.handsGiven ? "--hands" : "--pool") + ": goes with --hidden");
    // Copied unconditionally; only RunHidden reads hiddenOptions.
    o.hiddenOptions.analysis.seed = o.seed;
    o.hiddenOptions.analysis.threads = o.threads;
    o.hiddenOptions.json = o.json;
    // The count level weighs the count search's results, which --perfect-only never produces.
    if (o.advice == MoveLevel::Count && o.perfectOnly)
        Fail("--advice count: the count choice needs the count search; leave out --perfect-only");
    return o;
}

// A square as the English proposal line names it.
std::string_view SquareWords(int square) {
    // Codes are two digits: the first is the column from the left, the second the row from the
    // bottom, so 13 is the top-left corner. Any other code gives an empty name.
    switch (square) {
    case 11:
        return "bottom-left corner";
    case 12:
        return "left square";
    case 13:
        return "top-left corner";
    case 21:
        return "bottom square";
    case 22:
        return "centre square";
    case 23:
        return "top square";
    case 31:
        return "bottom-right corner";
    case 32:
        return "right square";
    case 33:
        return "top-right corner";
    default:
        return "";
    }
}

std::string SideName(int side) {
    // Any side other than kPlayer is named "opponent".
    return side == kPlayer ? "player" : "opponent";
}

// The name as JSON text would carry it, whatever bytes the card name holds.
json Text(std::string_view s) {
    // Dumping with error_handler_t::replace turns invalid UTF-8 into U+FFFD, and parsing the
    // result back gives a string that later dumps cannot fail on; a name holding the byte 0xFF
    // comes out as the replacement character.
    return json::parse(json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace));
}

// What a search of the side to move found.
struct Analysis {
    // False when CanSearch refused the position; the count fields then keep their defaults.
    bool searched = false;
    CardStats stats{};
    std::uint64_t games = 0; // the engine's count; 0 for the reference search
    // Stays 1 for the reference search, which reports no thread count.
    int threads = 1;
    // Covers only the count search; the best-play search and the advice are not timed.
    double seconds = 0;
    std::optional<MoveChoice> choice;
    std::optional<Proposal> proposal;            // the suggestion, for the player only
    std::optional<PerfectOutcome> perfect;       // with --perfect or --advice
    std::optional<std::vector<MoveChoice>> line; // behind the best move, with --perfect
    std::optional<PerfectMove> advised;          // with --advice, its margin from best play
};

Analysis Analyse(const ParsedGame& p, const Options& options) {
    Analysis a;
    const Game& game = p.game;
    a.searched = CanSearch(game, p.side);
    // No count search with --perfect-only, or when the position cannot be searched.
    const bool counting = a.searched && !options.perfectOnly;
    const auto started = std::chrono::steady_clock::now();
    if (counting && options.reference) {
        ReferenceSearch state;
        MoveTally tally{};
        FindMove(game.board, game.scores, game.playerHand, game.opponentHand,
                 static_cast<std::uint8_t>(p.side), tally, 0, p.rules, state);
        a.stats = state.cardStats;
    } else if (counting) {
        // Nothing ever raises this flag, so the search always runs to completion.
        const std::atomic<bool> cancel{false};
        const SearchOutcome o =
            Search(MakeSearchInput(game, p.side, p.rules), cancel, nullptr, options.threads);
        a.stats = o.cardStats;
        a.games = o.games;
        a.threads = o.threads;
    }
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (counting)
        a.choice = ChooseMove(game, p.side, a.stats);
    // Only the player's side gets a proposal; for the opponent the choice stays as the computer's
    // move.
    if (a.choice && p.side == kPlayer)
        a.proposal = ProposalFor(game, *a.choice);
    if (options.perfect || options.advice)
        a.perfect = RunPerfectSearch(game, p.side, p.rules, options.threads, options.perfect);
    if (options.perfect)
        a.line = RunBestLine(game, p.side, p.rules, *a.perfect, options.threads);
    if (options.advice && a.searched) {
        const auto move =
            AdviseMove(*options.advice, game, p.side, a.stats, counting, *a.perfect, options.seed);
        if (move) {
            // The margin starts empty and is copied from the best-play row with the same slot and
            // square. It stays empty when no row matches.
            a.advised = PerfectMove{move->slot, move->square, {}};
            for (const PerfectMove& m : a.perfect->moves)
                if (m.slot == move->slot && m.square == move->square)
                    a.advised->margin = m.margin;
        }
    }
    return a;
}

void PrintJson(const ParsedGame& p, const Options& options, const Analysis& a, std::ostream& out) {
    const Game& game = p.game;
    // The player holds slots 6 to 10 and the opponent 1 to 5; stats row k belongs to slot
    // firstSlot + k, so for the player row 2 is slot 8.
    const int firstSlot = p.side == kPlayer ? 6 : 1;
    json j;
    j["side"] = SideName(p.side);
    j["searched"] = a.searched;
    j["search"] = options.reference ? "reference" : "engine";
    // scores[0] is the opponent's and scores[1] the player's, as the text output labels them.
    j["scores"] = {game.scores[0], game.scores[1]};
    json owners = json::object();
    // Only squares holding a laid card appear, keyed by their square code as a string, for example
    // "22".
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (game.board.cells[x][y].card.laid)
                owners[std::to_string(SquareCode(x, y))] = game.board.cells[x][y].card.owner;
    j["owners"] = owners;
    json rows = json::array();
    for (int k = 0; k < 5; ++k)
        rows.push_back({{"slot", firstSlot + k},
                        {"move", a.stats[k].move},
                        {"losses", a.stats[k].losses},
                        {"draws", a.stats[k].draws},
                        {"wins", a.stats[k].wins}});
    // With --perfect-only, "stats", "choice" and "proposal" are left out entirely rather than set
    // to null.
    if (!options.perfectOnly) {
        j["stats"] = rows;
        j["choice"] =
            a.choice ? json{{"slot", a.choice->slot}, {"square", a.choice->square}} : json();
        // "" when there is no proposal; Text repairs any bytes in the card name that are not valid
        // UTF-8.
        j["proposal"] = Text(a.proposal ? RussianProposal(*a.proposal) : "");
    }
    if (options.perfect)
        j["perfect"] = PerfectJson(game, p.rules, *a.perfect, a.line);
    if (options.advice)
        j["advised"] = a.advised
                           ? json{{"slot", a.advised->slot},
                                  {"square", a.advised->square},
                                  {"margin", a.advised->margin ? json(*a.advised->margin) : json()}}
                           : json();
    // The reference search counts no games, so the key is omitted for it.
    if (!options.reference)
        j["games"] = a.games;
    j["threads"] = a.threads;
    j["seconds"] = a.seconds;
    // The replace handler keeps invalid UTF-8 anywhere in the tree from making dump throw.
    out << j.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

// The advised move's line of the text output, with --advice.
void PrintAdvice(std::ostream& out, const Options& options, const Analysis& a) {
    if (!options.advice)
        return;
    out << "Advised (" << LevelName(*options.advice) << "): ";
    if (!a.advised) {
        out << "none\n";
        return;
    }
    out << "slot " << a.advised->slot << " onto square " << a.advised->square << ", margin ";
    // "-" stands for a move whose best-play line does not finish. A positive margin gets a "+",
    // zero is printed bare, and a negative margin carries its own "-".
    if (!a.advised->margin)
        out << "-";
    else
        out << (*a.advised->margin > 0 ? "+" : "") << *a.advised->margin;
    out << "\n";
}

// Card names come from the game file: they are printed with their control characters
// escaped, so a name cannot move the cursor or clear the screen.
void PrintText(const ParsedGame& p, const Options& options, const Analysis& a, std::ostream& out) {
    const Game& game = p.game;
    const int firstSlot = p.side == kPlayer ? 6 : 1;
    out << "Side to move: " << SideName(p.side)
        << (p.side == kPlayer ? " (suggestion)" : " (computer move)") << "\n";
    out << "Scores: opponent " << int(game.scores[0]) << ", player " << int(game.scores[1]) << "\n";
    // This returns before the best-play output too, even when --perfect was given.
    if (!a.searched) {
        out << "Nothing searched: a hand slot holds no card, the field is full, or the side has "
               "no card left.\n";
        return;
    }
    if (options.perfect)
        PrintPerfect(out, game, p.rules, *a.perfect, a.line);
    // With --perfect-only there are no count rows, choice or proposal: only the best-play output
    // and the advice are printed.
    if (options.perfectOnly) {
        PrintAdvice(out, options, a);
        return;
    }
    out << "Slot  Card            Move    Losses     Draws      Wins\n";
    for (int k = 0; k < 5; ++k) {
        const MoveTally& r = a.stats[k];
        const CardName& name = game.Slot(firstSlot + k).name;
        const std::string shown = Printable(name.view());
        const auto chars = static_cast<std::size_t>(
            std::count_if(shown.begin(), shown.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        out << std::setw(4) << firstSlot + k << "  " << shown
            << std::string(chars < 14 ? 14 - chars : 0, ' ') << std::setw(6) << r.move
            << std::setw(10) << r.losses << std::setw(10) << r.draws << std::setw(10) << r.wins
            << "\n";
    }
    if (a.choice)
        out << "Choice: slot " << a.choice->slot << " onto square " << a.choice->square << "\n";
    else
        out << "Choice: none\n";
    // A proposal is only made from a choice, so the English branch below may dereference a.choice.
    if (a.proposal && options.russian)
        out << "Предложение: " << Printable(RussianProposal(*a.proposal)) << "\n";
    else if (a.proposal)
        out << "Proposal: " << Printable(a.proposal->card) << " to the "
            << SquareWords(a.choice->square) << "\n";
    PrintAdvice(out, options, a);
    out << "Search: " << (options.reference ? "reference" : "engine") << ", " << a.threads
        << (a.threads == 1 ? " thread" : " threads");
    if (!options.reference)
        out << ", " << a.games << " games";
    out << ", " << std::fixed << std::setprecision(2) << a.seconds << " s\n";
}

} // namespace

int RunSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    // Declared outside the try so the modes below can use them once parsing succeeded.
    Options options;
    ParsedGame p;
    try {
        options = ParseArgs(args);
        if (options.help) {
            out << kUsage;
            return 0;
        }
        // A match needs no GAME, so it returns before any input is read.
        if (options.match)
            return RunMatch(*options.match, out);
        p = ParseGame(ReadInputText(*options.game, in, "GAME", kGameFileLimit));
        // --side overrides the side the game file names, after the file has been parsed.
        if (options.side)
            p.side = *options.side;
    } catch (const InputError& e) {
        err << "kavessa-solve: " << e.message << "\n";
        return 2;
    } catch (const std::exception& e) { // nothing the input holds should get here
        err << "kavessa-solve: GAME: " << Printable(e.what()) << "\n";
        return 2;
    }
    if (options.hidden) {
        try {
            // Only InputError is caught here; RunHidden refuses bad hidden-hand input that way.
            RunHidden(p, options.hiddenOptions, out);
        } catch (const InputError& e) {
            err << "kavessa-solve: " << e.message << "\n";
            return 2;
        }
        return 0;
    }
    if (options.review) {
        const auto started = std::chrono::steady_clock::now();
        const std::atomic<bool> cancel{false};
        // The review starts from the position before the first move and replays GAME's moves, not
        // the position after them that p.game holds.
        const GameReview review =
            ReviewGame({p.start, p.rules, p.moves}, cancel, {}, options.threads);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (options.json)
            out << ReviewJson(review).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
        else
            PrintReview(out, p.game, review, seconds);
        return 0;
    }
    const Analysis a = Analyse(p, options);
    if (options.json)
        PrintJson(p, options, a, out);
    else
        PrintText(p, options, a, out);
    return 0;
}

std::string_view RussianSquareWords(int square) {
    // The names follow the codes 11, 12, 13, 21, … 33 in turn, each the Russian counterpart of
    // SquareWords' name for that code.
    static constexpr std::array<std::string_view, 9> kNames = {
        "левый нижний угол",  "левую клетку",       "левый верхний угол",
        "нижнюю клетку",      "центральную клетку", "верхнюю клетку",
        "правый нижний угол", "правую клетку",      "правый верхний угол"};
    // A code that is no square gives an empty view, so RussianProposal then ends in " в ".
    if (!IsSquareCode(square))
        return {};
    return kNames[SquareIndex(square)];
}

std::string RussianProposal(const Proposal& proposal) {
    // The card name is joined as it stands; both callers pass the sentence through Printable or
    // Text before printing it.
    return proposal.card + " в " + std::string(RussianSquareWords(proposal.square));
}

} // namespace kav
