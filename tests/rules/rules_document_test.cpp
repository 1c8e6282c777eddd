// The worked examples of the rules documents (data/Rules.htm and its English version
// Rules.en.htm) played through the program's own rules: every "after" picture must be what
// laying the marked card on the "before" picture gives, and both languages show the same
// examples.

#include "rules/play.h"
#include "support/boards.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kav {
namespace {

// One square of a parsed picture: its element letter and effect label, plus the card on it, if
// any.
struct Square {
    std::string element; // the square's letter
    std::string effect;  // "+1", "-1" or ""
    bool hasCard = false;
    char owner = 0;    // 'o' or 'p'
    bool laid = false; // the card laid by the example's move
    std::string face;  // left, up, right, down as test::Card takes them
    // The element letter printed in the card's centre cell.
    std::string cardElement;

    // Field-by-field equality, so the two languages' pictures must agree in every parsed detail.
    bool operator==(const Square&) const = default;
};

// Lets gtest print a square in failure messages; "*" after the owner marks the laid card.
void PrintTo(const Square& sq, std::ostream* out) {
    *out << "[" << sq.element << "|" << sq.effect << "|";
    if (sq.hasCard)
        *out << sq.owner << (sq.laid ? "*" : "") << " " << sq.face << " " << sq.cardElement;
    *out << "]";
}

using Picture = std::vector<Square>; // nine squares, rows top to bottom, left to right

// rules is the raw data-rules text; CheckExample turns it into options by substring search.
struct Example {
    std::string rules; // data-rules: "basic", "elemental", "same", "plus", "samewall"
    Picture before, after;
};

// Reads the file relative to KAVESSA_DATA_DIR; a file that cannot be opened reads as empty text,
// which then yields no examples and fails the emptiness assertion.
std::string ReadFile(const std::string& name) {
    std::ifstream in(std::string(KAVESSA_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The nine squares of one field picture.
Picture ParsePicture(const std::string& html) {
    static const std::regex element(R"(<span class="sqel">([^<]*)</span>)");
    static const std::regex effect(R"(<span class="eff">([^<]*)</span>)");
    // Groups 1 and 2 are the owner and the laid mark, then the card's 3 by 3 table gives up (3),
    // left (4), element (5), right (6) and down (7).
    static const std::regex card(
        R"(<table class="card (o|p)( laid)?"><tr><td></td><td>([^<]*)</td><td></td></tr>)"
        R"(<tr><td>([^<]*)</td><td class="cel">([^<]*)</td><td>([^<]*)</td></tr>)"
        R"(<tr><td></td><td>([^<]*)</td><td></td></tr></table>)");
    const std::string marker = "<td class=\"sq\">";
    Picture squares;
    // Each square's text runs from its marker to the next marker, or to the end of the input for
    // the last one.
    for (std::size_t at = html.find(marker); at != std::string::npos;) {
        const std::size_t next = html.find(marker, at + marker.size());
        const std::string cell = html.substr(at, next == std::string::npos ? next : next - at);
        Square sq;
        std::smatch m;
        if (std::regex_search(cell, m, element))
            sq.element = m[1];
        if (std::regex_search(cell, m, effect))
            sq.effect = m[1];
        if (std::regex_search(cell, m, card)) {
            sq.hasCard = true;
            sq.owner = m[1].str()[0];
            sq.laid = m[2].matched;
            // An empty rank cell becomes "-", the empty-rank notation test::Card takes.
            auto rank = [](const std::string& r) { return r.empty() ? std::string("-") : r; };
            // Reorders the table's up, left, right, down cells into left, up, right, down.
            sq.face = rank(m[4]) + rank(m[3]) + rank(m[6]) + rank(m[7]);
            sq.cardElement = m[5];
        }
        // Every marker adds a square, even an empty one, so CheckExample can demand exactly nine.
        squares.push_back(sq);
        at = next;
    }
    return squares;
}

std::vector<Example> ParseExamples(const std::string& html) {
    static const std::regex start(R"re(<div class="example" data-rules="([^"]*)">)re");
    const std::string field = "<table class=\"field";
    std::vector<Example> examples;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), start);
         it != std::sregex_iterator(); ++it) {
        // An example's body runs from its opening div to the next example's div, or to the end of
        // the document.
        const std::size_t from = static_cast<std::size_t>(it->position(0));
        const std::size_t end = html.find("<div class=\"example\"", from + 1);
        const std::string body = html.substr(from, end == std::string::npos ? end : end - from);
        const std::size_t first = body.find(field);
        const std::size_t second = body.find(field, first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue; // reported by the count check below
        // The "before" picture is the text between the first and second field tables; the "after"
        // picture is everything from the second one on.
        examples.push_back({(*it)[1], ParsePicture(body.substr(first, second - first)),
                            ParsePicture(body.substr(second))});
    }
    return examples;
}

// Maps a picture index, read row by row from the top, to a square code: index 0 gives column 1,
// row 3; index 4 gives column 2, row 2; index 8 gives column 3, row 1.
int SquareOf(std::size_t index) {
    return SquareCode(static_cast<int>(index % 3) + 1, 3 - static_cast<int>(index / 3));
}

// Any owner other than kPlayer reads as 'o'.
char OwnerChar(const TCard& card) {
    return card.Owner == kPlayer ? 'p' : 'o';
}

// Lays the example's marked card on its "before" picture with the example's rules and checks
// the result against its "after" picture: owners, cards in place, effect labels.
void CheckExample(const Example& ex, const std::string& where) {
    SCOPED_TRACE(where + " (" + ex.rules + ")");
    ASSERT_EQ(ex.before.size(), 9u);
    ASSERT_EQ(ex.after.size(), 9u);
    // Substring tests, so a "samewall" example also turns Same on, since its text contains "same".
    RuleOptions rules;
    rules.Elemental = ex.rules.find("elemental") != std::string::npos;
    rules.Same = ex.rules.find("same") != std::string::npos;
    rules.Plus = ex.rules.find("plus") != std::string::npos;

    // The square letters are stored in board order through SquareIndex, not in picture order.
    std::array<ElementCodeText, 9> elements;
    for (std::size_t i = 0; i < 9; ++i) {
        const int code = SquareOf(i);
        elements[SquareIndex(SquareX(code), SquareY(code))] = ex.before[i].element;
    }
    Game game;
    ResetGameRecords(game, elements);
    SetSameWall(game.Board, ex.rules.find("samewall") != std::string::npos);

    int laidSquare = 0, laidCount = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        const Square& sq = ex.before[i];
        if (!sq.hasCard)
            continue;
        EXPECT_TRUE(sq.effect.empty()) << "a 'before' picture shows an effect at " << SquareOf(i);
        if (sq.laid) {
            laidSquare = SquareOf(i);
            ++laidCount;
            EXPECT_EQ(sq.owner, 'p');
            // The laid card goes into hand slot 6, owned by the player, and is played through
            // PlayCard like a real move rather than put down directly.
            game.Slot(6) = test::Card("laid", sq.face, sq.cardElement);
            game.Slot(6).Owner = kPlayer;
        } else {
            test::Put(game.Board, SquareOf(i), test::Card("x", sq.face, sq.cardElement),
                      sq.owner == 'p' ? kPlayer : kOpponent);
        }
    }
    // Exactly one marked card per example; zero or two would make the move ambiguous.
    ASSERT_EQ(laidCount, 1);
    ASSERT_TRUE(PlayCard(game, 6, laidSquare, rules).played());

    for (std::size_t i = 0; i < 9; ++i) {
        const int code = SquareOf(i);
        SCOPED_TRACE("square " + std::to_string(code));
        const Square& before = ex.before[i];
        const Square& after = ex.after[i];
        const TCard& card = game.Board.Cells[SquareX(code)][SquareY(code)].Card;
        // The picture changes only colours and effect labels.
        EXPECT_EQ(after.hasCard, before.hasCard);
        EXPECT_EQ(after.face, before.face);
        EXPECT_EQ(after.cardElement, before.cardElement);
        EXPECT_EQ(after.element, before.element);
        EXPECT_EQ(after.laid, before.laid);
        // An empty square must not show an effect label in the "after" picture.
        if (!after.hasCard) {
            EXPECT_TRUE(after.effect.empty());
            continue;
        }
        EXPECT_EQ(after.owner, OwnerChar(card));
        // The effect label as the table shows it for a laid card.
        const std::string effect = !rules.Elemental || after.element.empty()
                                       ? ""
                                       : (after.element == after.cardElement ? "+1" : "-1");
        // Only the laid card's label is compared; labels on other cards are not checked.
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

// Examples are paired by position, so both documents must list them in the same order.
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
