#include "session/capture_preview.h"

#include "session/game_session.h"

#include <bit>

namespace kav {

std::vector<int> CapturePreview::Squares() const {
    std::vector<int> squares;
    squares.reserve(captures.size());
    for (const PreviewCapture& c : captures)
        squares.push_back(c.square);
    return squares;
}

CapturePreview PreviewCaptures(const Game& game, int slot, int square, const RuleOptions& rules) {
    CapturePreview preview;
    Game copy = game;
    CaptureRecord record;
    preview.refusal = PlayCard(copy, slot, square, rules, &record).refusal;
    if (preview.refusal != PlayRefusal::None)
        return preview;
    // Square indices run in code order, so the lowest bit first gives ascending codes.
    for (unsigned t = record.taken; t; t &= t - 1) {
        const int index = std::countr_zero(t);
        const unsigned bit = 1u << index;
        CaptureRule rule = CaptureRule::Combo;
        if (record.same & bit)
            rule = CaptureRule::Same;
        else if (record.plus & bit)
            rule = CaptureRule::Plus;
        else if (record.beaten & bit)
            rule = CaptureRule::Plain;
        preview.captures.push_back({SquareCode(IndexX(index), IndexY(index)), rule});
    }
    return preview;
}

CapturePreview PreviewCaptures(const GameSession& session, int slot, int square) {
    // The session keeps an emptied slot's record empty too, so PlayCard refuses it as the
    // session would.
    return PreviewCaptures(session.Records(), slot, square, session.Rules());
}

} // namespace kav
