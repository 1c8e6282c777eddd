/*
 * Runs the best-play search for a position and writes its result. RunPerfectSearch searches.
 * RunBestLine supplies the line after the best move. PerfectJson and PrintPerfect write the
 * outcome with the captures each move makes. The line comes from the outcome when the search was
 * asked for it, so callers search first, then get the line, then write.
 */
#include "tools/solve_perfect.h"

#include "search/advice.h"
#include "session/capture_preview.h"
#include "tools/input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>

namespace kav {

PerfectOutcome RunPerfectSearch(const Game& game, int side, const RuleOptions& rules, int threads,
                                bool line) {
    // An unsearchable position gives an empty outcome: no moves and no best move, shown as "Best
    // move: none".
    if (!CanSearch(game, side))
        return {};
    const std::atomic<bool> cancel{false};
    PerfectSearcher searcher;
    // Nothing sets cancel; line asks the searcher to keep the line behind its best move.
    return searcher.Search(MakeSearchInput(game, side, rules), cancel, {nullptr, threads, line});
}

std::optional<std::vector<MoveChoice>> RunBestLine(const Game& game, int side,
                                                   const RuleOptions& rules,
                                                   const PerfectOutcome& outcome, int threads) {
    // There is no line without a best move, or when its margin is absent because no line finishes.
    if (!outcome.best || !outcome.best->margin)
        return std::nullopt;
    // The search's own line is reused, so no second search is run.
    if (outcome.line)
        return outcome.line;
    const std::atomic<bool> cancel{false};
    // Otherwise BestLine searches again from the best move's slot and square.
    return BestLine(game, side, rules, {outcome.best->slot, outcome.best->square}, cancel, threads);
}

namespace {

nlohmann::json MoveJson(const PerfectMove& m) {
    return {{"slot", m.slot},
            {"square", m.square},
            {"margin", m.margin ? nlohmann::json(*m.margin) : nlohmann::json()}};
}

// 3 gives "+3", 0 gives "0", -2 gives "-2", and no margin gives "-".
std::string MarginText(const std::optional<int>& margin) {
    if (!margin)
        return "-";
    std::string text = std::to_string(*margin);
    if (*margin > 0)
        text.insert(text.begin(), '+');
    return text;
}

const char* CaptureRuleName(CaptureRule rule) {
    switch (rule) {
    case CaptureRule::Same:
        return "Same";
    case CaptureRule::Plus:
        return "Plus";
    case CaptureRule::Combo:
        return "Combo";
    // Every rule other than Same, Plus and Combo is called "plain".
    default:
        return "plain";
    }
}

} // namespace

nlohmann::json PerfectJson(const Game& game, const RuleOptions& rules,
                           const PerfectOutcome& outcome,
                           const std::optional<std::vector<MoveChoice>>& line) {
    nlohmann::json moves = nlohmann::json::array();
    for (const PerfectMove& m : outcome.moves) {
        nlohmann::json move = MoveJson(m);
        // Captures are previewed on the current game for each move in turn.
        move["captures"] = PreviewCaptures(game, m.slot, m.square, rules).Squares();
        moves.push_back(std::move(move));
    }
    nlohmann::json choice;
    if (outcome.best) {
        choice = MoveJson(*outcome.best);
        // The line stays null unless one is given; with no best move, "choice" itself stays null.
        choice["line"] = nlohmann::json();
        if (line) {
            choice["line"] = nlohmann::json::array();
            for (const MoveChoice& m : *line)
                choice["line"].push_back({{"slot", m.slot}, {"square", m.square}});
        }
    }
    return {{"moves", moves}, {"choice", choice}};
}

void PrintPerfect(std::ostream& out, const Game& game, const RuleOptions& rules,
                  const PerfectOutcome& outcome,
                  const std::optional<std::vector<MoveChoice>>& line) {
    out << "Best play, margins of the side to move (- where no line finishes):\n";
    out << "Slot  Card           ";
    // The columns run x outer and y inner, so the nine square codes come in that order.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            out << std::setw(5) << SquareCode(x, y);
    out << "\n";
    // i moves forward only when a move matches the column being printed. Each row therefore
    // expects its slot's moves to be next in the list, in the same square order as the columns.
    for (std::size_t i = 0; i < outcome.moves.size();) {
        const int slot = outcome.moves[i].slot;
        // Names come from the game file: control characters are shown escaped.
        const std::string name = Printable(game.Slot(slot).name.view());
        // Same UTF-8 character count as the tool's other tables, padding the name to 15
        // characters.
        const auto chars = static_cast<std::size_t>(
            std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        out << std::setw(4) << slot << "  " << name
            << std::string(chars < 15 ? 15 - chars : 0, ' ');
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                std::string cell = ".";
                // A square with no move for this slot shows ".".
                if (i < outcome.moves.size() && outcome.moves[i].slot == slot &&
                    outcome.moves[i].square == SquareCode(x, y))
                    cell = MarginText(outcome.moves[i++].margin);
                out << std::setw(5) << cell;
            }
        out << "\n";
    }
    if (outcome.best)
        out << "Best move: slot " << outcome.best->slot << " onto square " << outcome.best->square
            << ", margin " << MarginText(outcome.best->margin) << "\n";
    if (outcome.best && line) {
        out << "Then:";
        // An empty line means the best move fills the field.
        if (line->empty())
            out << " the field is full";
        for (std::size_t i = 0; i < line->size(); ++i)
            out << (i ? ", " : " ") << "slot " << (*line)[i].slot << " onto " << (*line)[i].square;
        out << "\n";
    } else if (outcome.best) {
        out << "Then: no line finishes\n";
    }
    if (!outcome.best)
        out << "Best move: none\n";
    // The heading is printed once, before the first move that takes a card.
    bool anyTaken = false;
    for (const PerfectMove& m : outcome.moves) {
        const CapturePreview preview = PreviewCaptures(game, m.slot, m.square, rules);
        if (preview.captures.empty())
            continue;
        if (!anyTaken)
            out << "Cards each move takes (Same, Plus and Combo captures marked):\n";
        anyTaken = true;
        out << std::setw(4) << m.slot << " onto " << m.square << ":";
        for (std::size_t i = 0; i < preview.captures.size(); ++i) {
            const PreviewCapture& c = preview.captures[i];
            out << (i ? ", " : " ") << c.square;
            if (c.rule != CaptureRule::Plain)
                out << " (" << CaptureRuleName(c.rule) << ")";
        }
        out << "\n";
    }
    // The "no captures" line appears only when there were moves to check.
    if (!outcome.moves.empty() && !anyTaken)
        out << "Captures: no move takes a card\n";
    // The thread count and time are the search's own, from the outcome.
    out << "Best-play search: " << outcome.threads
        << (outcome.threads == 1 ? " thread" : " threads") << ", " << std::fixed
        << std::setprecision(2) << outcome.seconds << " s\n";
}

} // namespace kav
