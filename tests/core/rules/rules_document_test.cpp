// The worked examples of the rules documents (data/Rules.htm and its English version
// Rules.en.htm) played through the program's own rules: every "after" picture must be what
// laying the marked card on the "before" picture gives, and both languages show the same
// examples.

#include "rules/play.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kav {
namespace {

struct Square {
    std::string element; // the square's letter
    std::string effect;  // "+1", "-1" or ""
    bool hasCard = false;
    char owner = 0;    // 'o' or 'p'
    bool laid = false; // the card laid by the example's move
    std::string face;  // left, up, right, down as test::Card takes them
    std::string cardElement;

    bool operator==(const Square&) const = default;
};

void PrintTo(const Square& sq, std::ostream* out) {
    *out << "[" << sq.element << "|" << sq.effect << "|";
    if (sq.hasCard)
        *out << sq.owner << (sq.laid ? "*" : "") << " " << sq.face << " " << sq.cardElement;
    *out << "]";
}

using Picture = std::vector<Square>; // nine squares, rows top to bottom, left to right

struct Example {
    std::string rules; // data-rules: "basic", "elemental", "same", "plus", "samewall"
    Picture before, after;
};

std::string ReadFile(const std::string& name) {
    std::ifstream in(std::string(KAVESSA_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the element that begins with `open` (its first occurrence at or after `from`):
// from the end of its tag to the next '<', a lone no-break space read as empty; empty when
// `open` is not there.
std::string TextAfter(const std::string& html, const std::string& open, std::size_t from = 0) {
    const std::size_t at = html.find(open, from);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = html.find('>', at) + 1;
    const std::string text = html.substr(begin, html.find('<', begin) - begin);
    return text == "&nbsp;" ? std::string() : text;
}

// The contents of the cells (<td ...>text</td>) of a card's 3x3 table, in order.
std::vector<std::string> CellTexts(const std::string& table) {
    std::vector<std::string> texts;
    for (std::size_t at = table.find("<td"); at != std::string::npos; at = table.find("<td", at)) {
        const std::size_t begin = table.find('>', at) + 1;
        const std::size_t end = table.find("</td>", begin);
        const std::string text = table.substr(begin, end - begin);
        texts.push_back(text == "&nbsp;" ? std::string() : text);
        at = end;
    }
    return texts;
}

// The nine squares of one field picture.
Picture ParsePicture(const std::string& html) {
    const std::string marker = "<td class=\"sq\" ";
    const std::string cardMarker = "<table class=\"card ";
    Picture squares;
    for (std::size_t at = html.find(marker); at != std::string::npos;) {
        const std::size_t next = html.find(marker, at + marker.size());
        const std::string cell = html.substr(at, next == std::string::npos ? next : next - at);
        Square sq;
        sq.element = TextAfter(cell, "<td class=\"sqel\"");
        sq.effect = TextAfter(cell, "<td class=\"eff\"");
        if (const std::size_t card = cell.find(cardMarker); card != std::string::npos) {
            const std::size_t classEnd = cell.find('"', card + cardMarker.size());
            const std::string classes =
                cell.substr(card + cardMarker.size(), classEnd - card - cardMarker.size());
            const std::vector<std::string> t =
                CellTexts(cell.substr(card, cell.find("</table>", card) - card));
            if (t.size() == 9 &&
                classes != "blank") { // up in the middle of the top row, left-element-right, down
                sq.hasCard = true;
                sq.owner = classes[0];
                // The card laid by the move stands in a dark frame, a table around it.
                sq.laid = cell.find("<table class=\"laid\"") != std::string::npos;
                auto rank = [](const std::string& r) { return r.empty() ? std::string("-") : r; };
                sq.face = rank(t[3]) + rank(t[1]) + rank(t[5]) + rank(t[7]);
                sq.cardElement = t[4];
            }
        }
        squares.push_back(sq);
        at = next;
    }
    return squares;
}

std::vector<Example> ParseExamples(const std::string& html) {
    const std::string start = "<div class=\"example\" data-rules=\"";
    const std::string field = "<table class=\"field";
    std::vector<Example> examples;
    for (std::size_t from = html.find(start); from != std::string::npos;) {
        const std::size_t end = html.find(start, from + 1);
        const std::string body = html.substr(from, end == std::string::npos ? end : end - from);
        const std::size_t first = body.find(field);
        const std::size_t second = body.find(field, first + 1);
        Example ex{body.substr(start.size(), body.find('"', start.size()) - start.size()), {}, {}};
        if (first != std::string::npos && second != std::string::npos) { // else: left empty
            ex.before = ParsePicture(body.substr(first, second - first));
            ex.after = ParsePicture(body.substr(second));
        }
        examples.push_back(ex);
        from = end;
    }
    return examples;
}

int SquareOf(std::size_t index) {
    return SquareCode(static_cast<int>(index % 3) + 1, 3 - static_cast<int>(index / 3));
}

char OwnerChar(const Card& card) {
    return card.owner == kPlayer ? 'p' : 'o';
}

// Lays the example's marked card on its "before" picture with the example's rules and checks
// the result against its "after" picture: owners, cards in place, effect labels.
void CheckExample(const Example& ex, const std::string& where) {
    SCOPED_TRACE(where + " (" + ex.rules + ")");
    ASSERT_EQ(ex.before.size(), 9u);
    ASSERT_EQ(ex.after.size(), 9u);
    RuleOptions rules;
    rules.elemental = ex.rules.find("elemental") != std::string::npos;
    rules.same = ex.rules.find("same") != std::string::npos;
    rules.plus = ex.rules.find("plus") != std::string::npos;

    std::array<ElementCodeText, 9> elements;
    for (std::size_t i = 0; i < 9; ++i) {
        const int code = SquareOf(i);
        elements[SquareIndex(SquareX(code), SquareY(code))] = ex.before[i].element;
    }
    Game game;
    ResetGameRecords(game, elements);
    SetSameWall(game.board, ex.rules.find("samewall") != std::string::npos);

    // The cards already down are played hand slots as a game would hold them (slot 6 is kept
    // for the laid card): tagged squares, slots marked played, scores and move count to match.
    int laidSquare = 0, laidCount = 0;
    int nextSlot[2] = {1, 7}; // by owner
    for (std::size_t i = 0; i < 9; ++i) {
        const Square& sq = ex.before[i];
        if (!sq.hasCard)
            continue;
        EXPECT_TRUE(sq.effect.empty()) << "a 'before' picture shows an effect at " << SquareOf(i);
        const std::uint8_t owner = sq.owner == 'p' ? kPlayer : kOpponent;
        const Card card = test::MakeCard("card", sq.face, sq.cardElement);
        if (sq.laid) {
            laidSquare = SquareOf(i);
            ++laidCount;
            EXPECT_EQ(owner, kPlayer);
            game.Slot(6) = card;
            game.Slot(6).owner = kPlayer;
            continue;
        }
        const int slot = nextSlot[owner]++;
        ASSERT_LE(slot, owner == kPlayer ? 10 : 5) << "too many cards down for one side";
        game.Slot(slot) = card;
        game.Slot(slot).owner = owner;
        game.Slot(slot).laid = 1;
        Cell& cell = game.board.cells[SquareX(SquareOf(i))][SquareY(SquareOf(i))];
        test::Put(game.board, SquareOf(i), card, owner);
        cell.cardTag = std::to_string(slot);
        ++game.board.moveCount;
        // The card counts for the side that owns it now, no longer for its hand's side.
        game.scores[owner] += 1;
        game.scores[SlotOwner(slot)] -= 1;
    }
    ASSERT_EQ(laidCount, 1);
    ASSERT_EQ(CheckGame(game), "");
    ASSERT_TRUE(PlayCard(game, 6, laidSquare, rules).played());

    for (std::size_t i = 0; i < 9; ++i) {
        const int code = SquareOf(i);
        SCOPED_TRACE("square " + std::to_string(code));
        const Square& before = ex.before[i];
        const Square& after = ex.after[i];
        const Card& card = game.board.cells[SquareX(code)][SquareY(code)].card;
        // The picture changes only colours and effect labels.
        EXPECT_EQ(after.hasCard, before.hasCard);
        EXPECT_EQ(after.face, before.face);
        EXPECT_EQ(after.cardElement, before.cardElement);
        EXPECT_EQ(after.element, before.element);
        EXPECT_EQ(after.laid, before.laid);
        if (!after.hasCard) {
            EXPECT_TRUE(after.effect.empty());
            continue;
        }
        EXPECT_EQ(after.owner, OwnerChar(card));
        // The effect label as the table shows it for a laid card.
        const std::string effect = !rules.elemental || after.element.empty()
                                       ? ""
                                       : (after.element == after.cardElement ? "+1" : "-1");
        if (after.laid) {
            EXPECT_EQ(after.effect, effect);
        }
    }
}

const std::vector<std::string> kDocuments = {"Rules.htm", "Rules.en.htm"};

TEST(RulesDocument, EveryExampleFollowsTheRules) {
    for (const std::string& name : kDocuments) {
        const std::vector<Example> examples = ParseExamples(ReadFile(name));
        ASSERT_FALSE(examples.empty()) << name;
        // Every rule has its example.
        for (const char* rule : {"basic", "elemental", "same", "samewall", "plus"}) {
            bool found = false;
            for (const Example& ex : examples)
                found = found || ex.rules.find(rule) != std::string::npos;
            EXPECT_TRUE(found) << name << " has no example of " << rule;
        }
        for (std::size_t i = 0; i < examples.size(); ++i)
            CheckExample(examples[i], name + " example " + std::to_string(i + 1));
    }
}

TEST(RulesDocument, BothLanguagesShowTheSameExamples) {
    const std::vector<Example> russian = ParseExamples(ReadFile("Rules.htm"));
    const std::vector<Example> english = ParseExamples(ReadFile("Rules.en.htm"));
    ASSERT_EQ(english.size(), russian.size());
    for (std::size_t i = 0; i < russian.size(); ++i) {
        SCOPED_TRACE("example " + std::to_string(i + 1));
        EXPECT_EQ(english[i].rules, russian[i].rules);
        EXPECT_EQ(english[i].before, russian[i].before);
        EXPECT_EQ(english[i].after, russian[i].after);
    }
}

} // namespace
} // namespace kav
