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

PerfectOutcome RunPerfectSearch(const Game& game, int side, const RuleOptions& rules, int threads) {
    if (!CanSearch(game, side))
        return {};
    const std::atomic<bool> cancel{false};
    return SearchPerfect(MakeSearchInput(game, side, rules), cancel, nullptr, threads);
}

namespace {

nlohmann::json MoveJson(const PerfectMove& m) {
    return {{"slot", m.Slot},
            {"square", m.Square},
            {"margin", m.Margin ? nlohmann::json(*m.Margin) : nlohmann::json()}};
}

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
    default:
        return "plain";
    }
}

} // namespace

nlohmann::json PerfectJson(const Game& game, const RuleOptions& rules,
                           const PerfectOutcome& outcome) {
    nlohmann::json moves = nlohmann::json::array();
    for (const PerfectMove& m : outcome.Moves) {
        nlohmann::json move = MoveJson(m);
        move["captures"] = PreviewCaptures(game, m.Slot, m.Square, rules).Squares();
        moves.push_back(std::move(move));
    }
    return {{"moves", moves},
            {"choice", outcome.Best ? MoveJson(*outcome.Best) : nlohmann::json()}};
}

void PrintPerfect(std::ostream& out, const Game& game, const RuleOptions& rules,
                  const PerfectOutcome& outcome) {
    out << "Best play, margins of the side to move (- where no line finishes):\n";
    out << "Slot  Card           ";
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            out << std::setw(5) << SquareCode(x, y);
    out << "\n";
    for (std::size_t i = 0; i < outcome.Moves.size();) {
        const int slot = outcome.Moves[i].Slot;
        // Names come from the game file: control characters are shown escaped.
        const std::string name = Printable(game.Slot(slot).Name.view());
        const auto chars = static_cast<std::size_t>(
            std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        out << std::setw(4) << slot << "  " << name
            << std::string(chars < 15 ? 15 - chars : 0, ' ');
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                std::string cell = ".";
                if (i < outcome.Moves.size() && outcome.Moves[i].Slot == slot &&
                    outcome.Moves[i].Square == SquareCode(x, y))
                    cell = MarginText(outcome.Moves[i++].Margin);
                out << std::setw(5) << cell;
            }
        out << "\n";
    }
    if (outcome.Best)
        out << "Best move: slot " << outcome.Best->Slot << " onto square " << outcome.Best->Square
            << ", margin " << MarginText(outcome.Best->Margin) << "\n";
    else
        out << "Best move: none\n";
    bool anyTaken = false;
    for (const PerfectMove& m : outcome.Moves) {
        const CapturePreview preview = PreviewCaptures(game, m.Slot, m.Square, rules);
        if (preview.captures.empty())
            continue;
        if (!anyTaken)
            out << "Cards each move takes (Same, Plus and Combo captures marked):\n";
        anyTaken = true;
        out << std::setw(4) << m.Slot << " onto " << m.Square << ":";
        for (std::size_t i = 0; i < preview.captures.size(); ++i) {
            const PreviewCapture& c = preview.captures[i];
            out << (i ? ", " : " ") << c.square;
            if (c.rule != CaptureRule::Plain)
                out << " (" << CaptureRuleName(c.rule) << ")";
        }
        out << "\n";
    }
    if (!outcome.Moves.empty() && !anyTaken)
        out << "Captures: no move takes a card\n";
    out << "Best-play search: " << outcome.Threads
        << (outcome.Threads == 1 ? " thread" : " threads") << ", " << std::fixed
        << std::setprecision(2) << outcome.Seconds << " s\n";
}

} // namespace kav
