/*
 * Writes a GameReview, move by move, as JSON or as a text table. Absent numbers become null in
 * JSON and "-" in text. The JSON rows also carry "better", with its line when there is one.
 */
#include "tools/solve_review.h"

#include "tools/input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>

namespace kav {
namespace {

nlohmann::json Number(const std::optional<int>& n) {
    return n ? nlohmann::json(*n) : nlohmann::json();
}

// 3 gives "+3", 0 gives "0", -2 gives "-2", and no value gives "-".
std::string Signed(const std::optional<int>& n) {
    if (!n)
        return "-";
    std::string text = std::to_string(*n);
    if (*n > 0)
        text.insert(text.begin(), '+');
    return text;
}

} // namespace

nlohmann::json ReviewJson(const GameReview& review) {
    nlohmann::json rows = nlohmann::json::array();
    for (const ReviewedMove& m : review.moves) {
        nlohmann::json better;
        if (m.better) {
            // The line is null unless the review holds one for the better move.
            better = {{"slot", m.better->slot}, {"square", m.better->square}, {"line", nullptr}};
            if (m.betterLine) {
                better["line"] = nlohmann::json::array();
                for (const MoveChoice& c : *m.betterLine)
                    better["line"].push_back({{"slot", c.slot}, {"square", c.square}});
            }
        }
        rows.push_back({{"move", m.move},
                        {"slot", m.slot},
                        {"square", m.square},
                        {"margin", Number(m.margin)},
                        {"best", Number(m.best)},
                        {"loss", Number(m.loss)},
                        {"better", better}});
    }
    return {{"review", rows}};
}

void PrintReview(std::ostream& out, const Game& game, const GameReview& review, double seconds) {
    // An empty review prints only this line, with no table or timing.
    if (review.moves.empty()) {
        out << "No moves to review.\n";
        return;
    }
    out << "Review against best play, margins of the side whose card it is (- where no line "
           "finishes):\n";
    out << "Move  Side      Slot  Card            Square  Margin  Best  Loss\n";
    for (const ReviewedMove& m : review.moves) {
        // Names come from the game file: control characters are shown escaped.
        const std::string name = Printable(game.Slot(m.slot).name.view());
        // Counts UTF-8 characters, not bytes, so the card column pads to 14 characters.
        const auto chars = static_cast<std::size_t>(
            std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        // std::left is used for the side column only; std::right restores right alignment for the
        // rest.
        out << std::setw(4) << m.move << "  " << std::left << std::setw(8)
            << (m.side == kPlayer ? "player" : "opponent") << std::right << std::setw(6) << m.slot
            << "  " << name << std::string(chars < 14 ? 14 - chars : 0, ' ') << std::setw(8)
            << m.square << std::setw(8) << Signed(m.margin) << std::setw(6) << Signed(m.best)
            << std::setw(6) << (m.loss ? std::to_string(*m.loss) : "-");
        if (m.Mistake())
            out << "  mistake";
        if (m.better)
            out << ", better slot " << m.better->slot << " onto " << m.better->square;
        // Words the change: a positive best reads "win", otherwise "draw"; a zero margin reads
        // "draw", otherwise "loss". A best of +2 with a margin of 0 prints "win -> draw". The
        // separator depends on whether "mistake" was printed.
        if (m.ResultChanged())
            out << (m.Mistake() ? ", " : "  ") << (*m.best > 0 ? "win" : "draw") << " -> "
                << (*m.margin == 0 ? "draw" : "loss");
        out << "\n";
    }
    // The count is pluralised, and the seconds are the caller's timing.
    out << "Review: " << review.moves.size() << (review.moves.size() == 1 ? " move" : " moves")
        << ", " << std::fixed << std::setprecision(2) << seconds << " s\n";
}

} // namespace kav
