/*
 * Runs the hidden-card analysis for one parsed game and writes it either as JSON or as a table.
 * ParseHands turns the --hands value into HiddenOptions. RunHidden copies the game into a
 * HiddenInput, picks the card pool and refuses what CheckHiddenInput faults. It then runs
 * AnalyseHidden and prints the outcome. The helpers give a move with no finished hands "-" in text
 * and null in JSON, instead of a mean.
 */
#include "tools/solve_hidden.h"

#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"
#include "tools/cards.h"
#include "tools/game_reader.h"
#include "tools/input.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace kav {
namespace {

using nlohmann::json;

// Every side other than kPlayer is named "opponent".
std::string SideName(int side) {
    return side == kPlayer ? "player" : "opponent";
}

// The playable cards of the catalogue `file`; InputError when it cannot be read.
std::vector<CardFace> PoolFromFile(const std::string& file) {
    // The read error is checked before Found, so an unreadable file reports why it failed rather
    // than that it is missing; the path is quoted cut to 4096 characters.
    const Catalogue catalogue(file);
    if (catalogue.ReadError())
        Fail("--pool: " + DescribeCatalogueError(catalogue.ReadError()));
    if (!catalogue.Found())
        Fail("--pool: " + QuotedExcerpt(file, 4096) + " does not exist");
    return CataloguePool(catalogue);
}

// showpos signs every value, zero included: 0.5 gives "+0.50", -1.25 gives "-1.25", 0 gives
// "+0.00".
std::string Signed(double mean) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << std::showpos << mean;
    return s.str();
}

// A move with no hands counted has no mean to show.
std::string Mean(const HiddenMove& m) {
    return m.hands ? Signed(m.Mean()) : "-";
}

json MeanJson(const HiddenMove& m) {
    return m.hands ? json(m.Mean()) : json();
}

} // namespace

void ParseHands(const std::string& value, HiddenOptions& options) {
    if (value == "all") {
        options.all = true;
        return;
    }
    // from_chars alone would stop at the first non-digit, so the digit check and the end check
    // refuse "12x" and " 5", ec refuses overflow, and the range check refuses "0" and "100000001".
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
        ec != std::errc() || end != value.data() + value.size() || n == 0 || n > 100000000)
        Fail("--hands: expected a whole number from 1 to 100000000 or all, got " +
             QuotedExcerpt(value));
    // Clearing all lets a later --hands N override an earlier --hands all.
    options.hands = n;
    options.all = false;
}

void RunHidden(const ParsedGame& p, const HiddenToolOptions& options, std::ostream& out) {
    HiddenInput in;
    in.game = p.game;
    in.side = p.side;
    in.rules = p.rules;
    // HiddenInput numbers slots 1 to 10 while the parsed game's list starts at 0, so slot k reads
    // p.hidden[k - 1].
    for (int slot = 1; slot <= 10; ++slot)
        in.hidden[slot] = p.hidden[slot - 1];
    // A card already laid in the move list has been seen, so its slot cannot be hidden; the
    // message names the move's index.
    for (std::size_t i = 0; i < p.moves.size(); ++i)
        if (in.hidden[p.moves[i].slot])
            Fail("moves[" + std::to_string(i) + "].slot: slot " + std::to_string(p.moves[i].slot) +
                 " is hidden; a card laid is known");
    // The pool is, in order: the --pool file, the pool the game holds, or every playable card of
    // the program's catalogue.
    if (options.pool)
        in.pool = PoolFromFile(*options.pool);
    else if (p.pool)
        in.pool = *p.pool;
    else
        in.pool = CataloguePool(Catalogue(CatalogueToRead(ProgramPlaces())));

    // Counts the hidden slots whose card is still in hand. For example, with slots 6 and 8 hidden
    // and slot 8 laid, places is 1. It feeds the PoolTooSmall message and the "none" in the text
    // output.
    int places = 0;
    for (int slot = 1; slot <= 10; ++slot)
        places += in.hidden[slot] && !in.game.Slot(slot).laid;
    // These two faults end the run with InputError through Fail.
    switch (CheckHiddenInput(in)) {
    case HiddenFault::HiddenToMove:
        Fail("hands: a hidden card in the hand of the side to move (" + SideName(in.side) +
             "); only the other side's cards can be hidden");
    case HiddenFault::PoolTooSmall:
        Fail("pool: " + std::to_string(PlayablePool(in.pool).size()) + " playable cards for " +
             std::to_string(places) + " hidden places");
    // Any other fault goes on to the search, whose outcome carries it and is written as not
    // searched.
    default:
        break; // nothing to search is said in the output, as without --hidden
    }

    // Nothing sets cancel, so the analysis runs to its end.
    const std::atomic<bool> cancel{false};
    const HiddenOutcome o = AnalyseHidden(in, options.analysis, cancel);
    const bool searched = o.fault == HiddenFault::None;
    if (options.json) {
        json moves = json::array();
        for (const HiddenMove& m : o.moves)
            moves.push_back({{"slot", m.slot},
                             {"square", m.square},
                             {"mean", MeanJson(m)},
                             {"won", m.won},
                             {"drawn", m.drawn},
                             {"lost", m.lost}});
        json j;
        j["side"] = SideName(in.side);
        j["searched"] = searched;
        // "hands" is the number of hands actually searched, not the number asked for.
        j["hidden"] = {{"hands", o.handsDone},
                       {"all", o.all},
                       {"moves", moves},
                       {"choice", o.choice ? json{{"slot", o.choice->slot},
                                                  {"square", o.choice->square},
                                                  {"mean", o.choice->Mean()}}
                                           : json()}};
        j["seconds"] = o.seconds;
        j["threads"] = o.threads;
        // The replace handler writes invalid UTF-8 in strings as U+FFFD instead of letting dump
        // throw.
        out << j.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return;
    }

    out << "Side to move: " << SideName(in.side) << "\n";
    out << "Hidden places:";
    for (int slot = 1; slot <= 10; ++slot)
        if (in.hidden[slot] && !in.game.Slot(slot).laid)
            out << " " << slot;
    // The pool size counts only the playable cards of the chosen pool.
    out << (places ? "" : " none") << "; pool of " << PlayablePool(in.pool).size()
        << " playable cards\n";
    if (!searched) {
        out << "Nothing searched: a hand slot holds no card, the field is full, or the side has "
               "no card left.\n";
        return;
    }
    // The seed is shown only for drawn hands, not when every hand was searched.
    out << "Hands: " << o.handsDone
        << (o.all ? " (every hand)" : " drawn (seed " + std::to_string(options.analysis.seed) + ")")
        << "\n";
    out << "Slot  Card            Move     Mean       Won     Drawn      Lost\n";
    for (const HiddenMove& m : o.moves) {
        const std::string shown = Printable(p.game.Slot(m.slot).name.view());
        // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so the column pads to
        // 14 characters, not bytes. "Ёж" is 4 bytes and 2 characters, so it gets 12 spaces. A
        // longer name gets no padding.
        const auto chars = static_cast<std::size_t>(
            std::count_if(shown.begin(), shown.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        out << std::setw(4) << m.slot << "  " << shown
            << std::string(chars < 14 ? 14 - chars : 0, ' ') << std::setw(6) << m.square
            << std::setw(9) << Mean(m) << std::setw(10) << m.won << std::setw(10) << m.drawn
            << std::setw(10) << m.lost << "\n";
    }
    // The choice's won count is set against its own hands, not handsDone.
    if (o.choice)
        out << "Choice: slot " << o.choice->slot << " onto square " << o.choice->square << ", mean "
            << Mean(*o.choice) << ", won in " << o.choice->won << " of " << o.choice->hands
            << " hands\n";
    else
        out << "Choice: none\n";
    // The thread count and time come from the analysis outcome.
    out << "Search: " << o.threads << (o.threads == 1 ? " thread" : " threads") << ", "
        << std::fixed << std::setprecision(2) << o.seconds << " s\n";
}

} // namespace kav
