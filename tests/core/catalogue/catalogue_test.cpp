#include "catalogue/catalogue.h"
#include "catalogue/ini_text.h"
#include "support/as_nobody.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kav {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using test::AsNobody;
using test::kNobody;

void Spit(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Each test gets an empty folder of its own; `file` is Cards.ini in it (not created).
class CatalogueFile : public ::testing::Test {
  protected:
    void SetUp() override {
        static int n = 0;
        // The temporary folder ($TMPDIR), never a system folder.
        const fs::path base = fs::temp_directory_path();
        dir =
            base / ("kavessa-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Cards.ini";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Names in the folder, so a test can see that no temporary file was left behind.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir, file;
};

CardEntry Entry(std::string name, std::string l, std::string u, std::string r, std::string d,
                long long element) {
    return {std::move(name), std::move(l), std::move(u), std::move(r), std::move(d), element};
}

void ExpectSameEntry(const CardEntry& got, const CardEntry& want) {
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.left, want.left) << want.name;
    EXPECT_EQ(got.up, want.up) << want.name;
    EXPECT_EQ(got.right, want.right) << want.name;
    EXPECT_EQ(got.down, want.down) << want.name;
    EXPECT_EQ(got.element, want.element) << want.name;
}

TEST_F(CatalogueFile, CardsWrittenAreListedInWriteOrderAndReadBackUnchanged) {
    const std::vector<CardEntry> cards = {
        Entry("Moss Sprite", "1", "4", "2", "3", 0),
        Entry("Warden of the Glass Tower", "A", "9", "7", "A", 8), // longer than 14
        Entry("Страж северных перевалов", "5", "6", "Ж", "2", 5),  // multi-byte
        Entry("Blank Slate", "", "", "", "", 0),
        Entry("Two Letters", "7x", "A", "1", "3", 4),
        Entry("a=b ;#!", "2", "2", "2", "2", 1),
    };
    {
        Catalogue c(file);
        for (const CardEntry& e : cards)
            ASSERT_TRUE(c.WriteCard(e).ok());
        ExpectSameEntry(c.ReadEntry("Moss Sprite"), cards[0]); // the same object sees it
    }
    EXPECT_TRUE(Slurp(file).starts_with(
        "[Moss Sprite]\nLeft=1\nUp=4\nRight=2\nDown=3\nElement=0\n\n[Warden of the Glass "
        "Tower]\n"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{".Cards.ini.lock", "Cards.ini"}));

    Catalogue c(file);
    std::vector<std::string> names;
    for (const CardEntry& e : cards)
        names.push_back(e.name);
    EXPECT_EQ(c.CardNames(), names);
    for (const CardEntry& e : cards)
        ExpectSameEntry(c.ReadEntry(e.name), e);
}

TEST_F(CatalogueFile, NamesComeInFileOrderOnceEach) {
    Spit(file, "stray=1\n[Zeta]\nLeft=1\n[alpha]\n[Mid Card]\nUp=2\n[Zeta]\nDown=3\n"
               "[ALPHA]\nnot a key line\n");
    Catalogue c(file);
    EXPECT_EQ(c.CardNames(), (std::vector<std::string>{"Zeta", "alpha", "Mid Card", "ALPHA"}));
    EXPECT_EQ(c.ReadText("Zeta", "Down"), "3"); // a repeated section adds to the first
    EXPECT_EQ(c.ReadText("Zeta", "Left"), "1");
    EXPECT_EQ(c.ReadText("ALPHA", "Up", "-"), "-"); // names are case-sensitive
}

TEST_F(CatalogueFile, MissingFileSectionOrKeyGivesTheDefaults) {
    {
        Catalogue none(file);
        EXPECT_TRUE(none.CardNames().empty());
        EXPECT_EQ(none.ReadText("Any", "Left"), "");
        EXPECT_EQ(none.ReadText("Any", "Left", "x"), "x");
        EXPECT_EQ(none.ReadInt("Any", "Element", 7), 7);
        ExpectSameEntry(none.ReadEntry("Any"), Entry("Any", "", "", "", "", 0));
    }
    EXPECT_FALSE(fs::exists(file)); // reading creates nothing
    Catalogue inMissingFolder(dir / "no such folder" / "Cards.ini");
    EXPECT_TRUE(inMissingFolder.CardNames().empty());

    Spit(file, "[Half Card]\nLeft=5\nUp=\n");
    Catalogue c(file);
    ExpectSameEntry(c.ReadEntry("Half Card"), Entry("Half Card", "5", "", "", "", 0));
    ExpectSameEntry(c.ReadEntry("Gone Card"), Entry("Gone Card", "", "", "", "", 0));
    EXPECT_EQ(c.ReadText("Half Card", "Up", "x"), ""); // present but empty is not missing
    EXPECT_EQ(c.ReadInt("Half Card", "Element", -4), -4);
}

TEST_F(CatalogueFile, WholeNumbersAreDecimalOrTheFallback) {
    const std::vector<std::pair<std::string, long long>> cases = {
        {"5", 5},
        {"-2", -2},
        {"+3", 3},
        {"  7  ", 7},
        {"0", 0},
        {"", 99},
        {"abc", 99},
        {"5x", 99},
        {"1.5", 99},
        {"0x10", 99},
        {"--2", 99},
        {"+-2", 99},
        {"+", 99},
        {"- 1", 99},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", 99},
    };
    auto key = [](std::size_t i) { return std::string(1, 'K').append(std::to_string(i)); };
    std::string text = "[Card]\n";
    for (std::size_t i = 0; i < cases.size(); ++i)
        text += key(i) + '=' + cases[i].first + '\n';
    Spit(file, text);
    Catalogue c(file);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(c.ReadInt("Card", key(i), 99), cases[i].second) << "'" << cases[i].first << "'";
}

TEST(CardEntryCode, ElementNumbersOutsideTheTableGiveNoElement) {
    const std::vector<std::pair<long long, std::string_view>> cases = {
        {0, ""}, {1, "F"}, {4, "W"}, {5, "w"}, {8, "H"}, {9, ""}, {-1, ""}, {1LL << 40, ""}};
    for (const auto& [number, code] : cases) {
        CardEntry e;
        e.element = number;
        EXPECT_EQ(e.Code(), code) << number;
    }
}

TEST(HandCardFromEntry, FillsEveryFieldOfTheSlotRecord) {
    const CardEntry e = Entry("Страж северных перевалов", "7x", "", "A", "Жук", 5);
    for (int slot : {1, 5, 6, 10}) {
        const Card c = HandCardFromEntry(e, slot);
        EXPECT_EQ(c.name, "Страж северных"); // 14 characters, 27 bytes
        EXPECT_EQ(c.laid, 0);
        EXPECT_EQ(c.owner, slot > 5 ? kPlayer : kOpponent) << slot;
        EXPECT_EQ(c.elementBonus, 0);
        EXPECT_EQ(c.left, "7");
        EXPECT_TRUE(c.up.empty());
        EXPECT_EQ(c.right, "A");
        EXPECT_EQ(c.down, "Ж");
        EXPECT_EQ(c.element, "w");
    }
    EXPECT_EQ(HandCardFromEntry(Entry("Plain", "1", "2", "3", "4", 12), 6),
              (Card{"Plain", 0, kPlayer, 0, "1", "2", "3", "4", ""}));
}

// A catalogue with comments everywhere the format allows them.
constexpr std::string_view kCommented = "; Our cards\n"
                                        "; two header lines\n"
                                        "\n"
                                        "; Level 1\n"
                                        "[Moss Sprite]\n"
                                        "Left=1\n"
                                        "Up=4\n"
                                        "Right=2\n"
                                        "Down=3\n"
                                        "Element=0\n"
                                        "\n"
                                        "; Level 2\n"
                                        "\n"
                                        "; second comment block\n"
                                        "[Ember Newt]\n"
                                        "Left=3\n"
                                        "Up=2\n"
                                        "Right=5\n"
                                        "Down=1\n"
                                        "Element=1\n"
                                        "\n"
                                        "[Tin Golem]\n"
                                        "Left=4\n"
                                        "Up=4\n"
                                        "Right=2\n"
                                        "Down=3\n"
                                        "Element=0\n"
                                        "\n"
                                        "; the end\n";

TEST_F(CatalogueFile, ReplacingACardChangesItsValuesAndNothingElse) {
    Spit(file, kCommented);
    Catalogue c(file);
    ASSERT_TRUE(c.WriteCard(Entry("Ember Newt", "9", "", "A", "7", 6)).ok());
    std::string want(kCommented);
    want.replace(want.find("Left=3\nUp=2\nRight=5\nDown=1\nElement=1"), 36,
                 "Left=9\nUp=\nRight=A\nDown=7\nElement=6");
    EXPECT_EQ(Slurp(file), want);

    // The same values once more leave the bytes as they are.
    ASSERT_TRUE(c.WriteCard(Entry("Ember Newt", "9", "", "A", "7", 6)).ok());
    EXPECT_EQ(Slurp(file), want);
}

TEST_F(CatalogueFile, ANewCardGoesAtTheEndAndCommentsSurvive) {
    Spit(file, kCommented);
    Catalogue c(file);
    ASSERT_TRUE(c.WriteCard(Entry("Rune Owl", "2", "3", "4", "5", 2)).ok());
    std::string want(kCommented);
    want.insert(want.find("; the end"), "[Rune Owl]\nLeft=2\nUp=3\nRight=4\nDown=5\nElement=2\n\n");
    EXPECT_EQ(Slurp(file), want);
}

// Whatever the file holds besides the card written, a write keeps it byte for byte: lines
// the reader does not understand, repeated cards and keys, odd section lines, missing line
// breaks. `want` is the file after writing Moss Sprite's Left as 5.
TEST_F(CatalogueFile, AWriteKeepsEveryOtherByteOfTheFile) {
    const std::string kNew = "[Moss Sprite]\nLeft=5\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", kNew},
        {"; only a comment\n\n; and another\n", "; only a comment\n\n; and another\n\n" + kNew},
        {"\xEF\xBB\xBF[A]\nLeft=1\nUp=1\n\xEF\xBB\xBF[B]\nLeft=2\nUp=2\n",
         "\xEF\xBB\xBF[A]\nLeft=1\nUp=1\n\xEF\xBB\xBF[B]\nLeft=2\nUp=2\n\n" + kNew},
        {"[A]\nUp=1\n\xC2\xA0[B]\nUp=2\n\xE2\x80\x8B[C]\nB]\njunk\n[A]\nUp=3\nUp=4\n",
         "[A]\nUp=1\n\xC2\xA0[B]\nUp=2\n\xE2\x80\x8B[C]\nB]\njunk\n[A]\nUp=3\nUp=4\n\n" + kNew},
        {"[A]\nUp=1\n; the end\n", "[A]\nUp=1\n\n" + kNew + "\n; the end\n"},
        {"stray=1\n[Moss Sprite] trailing\nLeft=1",
         "stray=1\n[Moss Sprite] trailing\nLeft=1\n\n" + kNew},
        {"[Moss Sprite]\nUp=2\nLeft = 1 \n", "[Moss Sprite]\nUp=2\nLeft=5\n"},
        {"[Moss Sprite]\nLeft=5\nx\0y\n"s, "[Moss Sprite]\nLeft=5\nx\0y\n"s},
        {"[Moss Sprite]\r\nUp=2\r\n; note\r\n\r\n[Ember Newt]\r\n",
         "[Moss Sprite]\r\nUp=2\r\nLeft=5\r\n; note\r\n\r\n[Ember Newt]\r\n"},
        {"[Moss Sprite]", "[Moss Sprite]\nLeft=5\n"},
        {"[Moss Sprite]\nElement=1\n[]\n[Moss\n", "[Moss Sprite]\nElement=1\nLeft=5\n[]\n[Moss\n"},
        {"[Moss Sprite]\rDown=1\r[Ember Newt\r", "[Moss Sprite]\rDown=1\rLeft=5\r[Ember Newt\r"},
        // Mixed breaks: a new card takes the break of the line it follows, a lone CR too.
        {"[A]\r\nUp=1\r\n[B]\nUp=2\r", "[A]\r\nUp=1\r\n[B]\nUp=2\r\r[Moss Sprite]\rLeft=5\r"},
        // An unchanged value, spaced otherwise: nothing to write, not a byte changes.
        {"[Moss Sprite]\nLeft = 5\nUp=2\n", "[Moss Sprite]\nLeft = 5\nUp=2\n"},
    };
    for (const auto& [before, want] : cases) {
        Spit(file, before);
        Catalogue c(file);
        ASSERT_TRUE(c.WriteText("Moss Sprite", "Left", "5").ok()) << before;
        EXPECT_EQ(Slurp(file), want) << before;
        ASSERT_TRUE(c.WriteText("Moss Sprite", "Left", "5").ok());
        EXPECT_EQ(Slurp(file), want) << before;
        EXPECT_EQ(Catalogue(file).ReadText("Moss Sprite", "Left"), "5") << before;
    }
}

// Removing Moss Sprite, or renaming it Rune Owl, changes that card's lines only: every other
// byte stays, whatever the file's breaks, marks and odd lines. No want: refused, and the
// file stays as it was.
TEST_F(CatalogueFile, ARemovalOrRenameKeepsEveryOtherByteOfTheFile) {
    struct Case {
        std::string before;
        std::optional<std::string> removed, renamed;
    };
    const std::vector<Case> cases = {
        // The blank lines after the card go with it; a comment before the next card stays.
        {"[A]\nUp=1\n\n[Moss Sprite]\nLeft=1\nUp=2\n\n; about B\n[B]\nUp=3\n",
         "[A]\nUp=1\n\n; about B\n[B]\nUp=3\n",
         "[A]\nUp=1\n\n[Rune Owl]\nLeft=1\nUp=2\n\n; about B\n[B]\nUp=3\n"},
        // The last card takes the blank lines before it; comments closing the file stay.
        {"[A]\nUp=1\n\n[Moss Sprite]\nLeft=1\n", "[A]\nUp=1\n",
         "[A]\nUp=1\n\n[Rune Owl]\nLeft=1\n"},
        {"[A]\nUp=1\n\n[Moss Sprite]\nLeft=1\n\n; the end", "[A]\nUp=1\n\n; the end",
         "[A]\nUp=1\n\n[Rune Owl]\nLeft=1\n\n; the end"},
        {"\xEF\xBB\xBF[Moss Sprite]\r\nLeft=1\r\n", "\xEF\xBB\xBF",
         "\xEF\xBB\xBF[Rune Owl]\r\nLeft=1\r\n"},
        {" \t[Moss Sprite] \nLeft=1\n[B]", "[B]", " \t[Rune Owl] \nLeft=1\n[B]"},
        {"[A]\rUp=1\r[Moss Sprite]\rLeft=1\r[B]\r", "[A]\rUp=1\r[B]\r",
         "[A]\rUp=1\r[Rune Owl]\rLeft=1\r[B]\r"},
        {"junk\n[Moss Sprite]\nLeft=1\nx\0y\n[Moss\n[]\n"s, "junk\n[Moss\n[]\n",
         "junk\n[Rune Owl]\nLeft=1\nx\0y\n[Moss\n[]\n"s},
        // A card followed at once by the next keeps the blank line before it.
        {"[A]\nUp=1\n\n[Moss Sprite]\nLeft=1\n[B]\nUp=3\n", "[A]\nUp=1\n\n[B]\nUp=3\n",
         "[A]\nUp=1\n\n[Rune Owl]\nLeft=1\n[B]\nUp=3\n"},
        {"[Moss Sprite]\n[Rune Owl]\nUp=1\n", "[Rune Owl]\nUp=1\n", std::nullopt},
        {"[A]\nUp=1\n", std::nullopt, std::nullopt},
        {"[Moss Sprite]\nLeft=1\n[A]\n[Moss Sprite]\nLeft=2\n", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const bool remove : {true, false}) {
            Spit(file, c.before);
            fs::remove(dir / ".Cards.ini.lock"); // left by the last write, for the next
            Catalogue catalogue(file);
            const CatalogueError e = remove ? catalogue.RemoveCard("Moss Sprite")
                                            : catalogue.RenameCard("Moss Sprite", "Rune Owl");
            const std::optional<std::string>& want = remove ? c.removed : c.renamed;
            EXPECT_EQ(e.ok(), want.has_value()) << c.before;
            EXPECT_EQ(Slurp(file), want.value_or(c.before)) << c.before;
            if (!want) {
                EXPECT_EQ(Listing(), std::vector<std::string>{"Cards.ini"}) << c.before;
            }
        }
    }
}

// What a removal or rename refuses, and why; nothing is written.
TEST_F(CatalogueFile, RemovalsAndRenamesThatCannotHappenAreRefused) {
    const std::string text = "[Moss Sprite]\nLeft=1\n[Glacier Mammoth]\nUp=2\n[Twice]\n[Twice]\n";
    Spit(file, text);
    struct Case {
        std::string from, to; // no `to`: a removal
        CatalogueFault fault;
        std::string other;
    };
    const std::vector<Case> cases = {
        {"Rune Owl", "", CatalogueFault::NoSuchCard, ""},
        {"Twice", "", CatalogueFault::DuplicateSection, ""},
        {"Rune Owl", "Ash Wyrm", CatalogueFault::NoSuchCard, ""},
        {"Twice", "Once", CatalogueFault::DuplicateSection, ""},
        {"Moss Sprite", "Glacier Mammoth", CatalogueFault::NameTaken, "Glacier Mammoth"},
        {"Glacier Mammoth", "Moss Sprite", CatalogueFault::NameTaken, "Moss Sprite"}, // the first
        {"Moss Sprite", "Glacier Mammoth II", CatalogueFault::NameClash, "Glacier Mammoth"},
        {"Moss Sprite", "", CatalogueFault::EmptyName, ""},
        {"Moss Sprite", "Moss]", CatalogueFault::NameBracket, ""},
        {"Moss Sprite", "Moss\nSprite", CatalogueFault::NameControl, ""},
    };
    for (const Case& c : cases) {
        Catalogue catalogue(file);
        const bool removal = c.to.empty() && c.fault != CatalogueFault::EmptyName;
        const CatalogueError e =
            removal ? catalogue.RemoveCard(c.from) : catalogue.RenameCard(c.from, c.to);
        EXPECT_EQ(e.fault, c.fault) << c.from << " -> " << c.to;
        EXPECT_EQ(e.other, c.other) << c.from << " -> " << c.to;
        EXPECT_EQ(Slurp(file), text);
        EXPECT_EQ(Listing(), std::vector<std::string>{"Cards.ini"});
    }
    // A name that shares its 14 characters with only the card renamed is no clash.
    Catalogue c(file);
    ASSERT_TRUE(c.RenameCard("Glacier Mammoth", "Glacier Mammoth II").ok());
    EXPECT_EQ(c.CardNames(),
              (std::vector<std::string>{"Moss Sprite", "Glacier Mammoth II", "Twice"}));
}

// A hand-edited file in which a card's lines are mixed up with others: what the reader
// takes, and a write of that card refused with the line it cannot keep.
TEST_F(CatalogueFile, RepeatedCardsAndKeysReadTheirFirstValueAndAreNotWrittenOver) {
    const std::string text = "\xEF\xBB\xBF[A]\nLeft=1\nUp=1\n\xEF\xBB\xBF[B]\nLeft=2\nUp=2\n"
                             "[C]\nDown=3\n[C]\nDown=4\nRight=5\n";
    Spit(file, text);
    Catalogue c(file);
    EXPECT_EQ(c.CardNames(), (std::vector<std::string>{"A", "C"}));
    ExpectSameEntry(c.ReadEntry("A"), Entry("A", "1", "1", "", "", 0));
    ExpectSameEntry(c.ReadEntry("C"), Entry("C", "", "", "5", "3", 0));

    const CatalogueError a = c.WriteCard(Entry("A", "9", "9", "9", "9", 1));
    EXPECT_EQ(a.fault, CatalogueFault::DuplicateKey);
    EXPECT_EQ(a.line, 5);
    EXPECT_EQ(a.lineText, "Left=2");
    EXPECT_EQ(a.key, "Left");
    const CatalogueError cc = c.WriteText("C", "Up", "1");
    EXPECT_EQ(cc.fault, CatalogueFault::DuplicateSection);
    EXPECT_EQ(cc.line, 9);
    EXPECT_EQ(cc.lineText, "[C]");
    EXPECT_EQ(Slurp(file), text);
}

TEST_F(CatalogueFile, ByteOrderMarkAndCrLfAreReadAndKept) {
    std::string crlf;
    for (char ch : kCommented)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    Spit(file, "\xEF\xBB\xBF" + crlf);
    Catalogue c(file);
    EXPECT_EQ(c.CardNames(), (std::vector<std::string>{"Moss Sprite", "Ember Newt", "Tin Golem"}));
    ExpectSameEntry(c.ReadEntry("Moss Sprite"), Entry("Moss Sprite", "1", "4", "2", "3", 0));
    ASSERT_TRUE(c.WriteText("Tin Golem", "Up", "8").ok());
    std::string want = crlf;
    want.replace(want.find("Up=4\r\nRight=2\r\nDown=3\r\nElement=0\r\n\r\n; the"), 4, "Up=8");
    EXPECT_EQ(Slurp(file), "\xEF\xBB\xBF" + want);
}

TEST_F(CatalogueFile, NamesTheFormatCannotHoldAreRefusedAndNothingIsWritten) {
    const std::vector<std::pair<std::string, CatalogueFault>> refused = {
        {"", CatalogueFault::EmptyName},
        {"[Bracket", CatalogueFault::NameBracket},
        {"Bracket]", CatalogueFault::NameBracket},
        {"Two\nLines", CatalogueFault::NameControl},
        {"Carriage\rReturn", CatalogueFault::NameControl},
        {"Tab\tName", CatalogueFault::NameControl},
        {"Bell\x07", CatalogueFault::NameControl},
        {"Del\x7F", CatalogueFault::NameControl},
        {"\xC2\x85Next line", CatalogueFault::NameControl},
        {" Leading", CatalogueFault::NameOuterSpace},
        {"Trailing ", CatalogueFault::NameOuterSpace},
        {"Bad \xFF utf", CatalogueFault::NameNotUtf8},
        {"Cut \xD0", CatalogueFault::NameNotUtf8},
        {std::string("Nul\0Byte", 8), CatalogueFault::NameControl},
    };
    Spit(file, kCommented);
    Catalogue c(file);
    for (const auto& [name, fault] : refused) {
        EXPECT_EQ(Catalogue::CheckCardName(name), fault) << "'" << name << "'";
        EXPECT_EQ(c.WriteText(name, "Left", "1").fault, fault);
        EXPECT_EQ(c.WriteInt(name, "Element", 1).fault, fault);
        const CatalogueError e = c.WriteCard(Entry(name, "1", "1", "1", "1", 1));
        EXPECT_EQ(e.fault, fault);
        EXPECT_EQ(e.card, name);
    }
    EXPECT_EQ(Slurp(file), kCommented);

    for (std::string_view name :
         {"Ash Wyrm", "Страж", "a=b", ";semi", "#hash", "x", "Mid  Gap", "Émile\xC2\xA0Nbsp"})
        EXPECT_EQ(Catalogue::CheckCardName(name), CatalogueFault::None) << name;
}

// A hand record keeps 14 characters of a name, so a second card whose name shares them
// would play as the first. The same card written again is no clash.
TEST_F(CatalogueFile, ANameSharingItsFirst14CharactersWithAnotherCardIsRefused) {
    Spit(file, "[Glacier Mammoth]\nLeft=1\n[Страж северных]\nUp=2\n");
    Catalogue c(file);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Glacier Mammoth II", "Glacier Mammoth"},
        {"Glacier Mammot", "Glacier Mammoth"},
        {"Страж северных перевалов", "Страж северных"},
        {"Glacier Mammoth", ""},
        {"Glacier Mammo", ""},
        {"Страж северны", ""},
    };
    for (const auto& [name, other] : cases) {
        EXPECT_EQ(c.HandNameClash(name), other) << name;
        if (other.empty())
            continue;
        const CatalogueError e = c.WriteCard(Entry(name, "1", "1", "1", "1", 1));
        EXPECT_EQ(e.fault, CatalogueFault::NameClash) << name;
        EXPECT_EQ(e.other, other);
    }
    EXPECT_EQ(Slurp(file), "[Glacier Mammoth]\nLeft=1\n[Страж северных]\nUp=2\n");
    EXPECT_TRUE(c.WriteCard(Entry("Glacier Mammoth", "2", "2", "2", "2", 2)).ok());
}

// One replacement of the file for the whole card: a value refused leaves every key as it
// was, and a crash can only leave the card wholly old or wholly new.
TEST_F(CatalogueFile, ValuesALineCannotCarryBackAreRefusedAndNothingIsWritten) {
    Catalogue c(file);
    const std::vector<std::pair<std::string_view, CatalogueFault>> values = {
        {"a\nb", CatalogueFault::ValueControl},  {" 5", CatalogueFault::ValueOuterSpace},
        {"5 ", CatalogueFault::ValueOuterSpace}, {"\t", CatalogueFault::ValueControl},
        {"\x01", CatalogueFault::ValueControl},  {"\xFF", CatalogueFault::ValueNotUtf8},
    };
    for (const auto& [value, fault] : values)
        EXPECT_EQ(c.WriteText("Moss Sprite", "Left", value).fault, fault) << value;
    EXPECT_FALSE(fs::exists(file));

    Spit(file, kCommented);
    const CatalogueError e = c.WriteCard(Entry("Moss Sprite", "9", "2\n", "3", "4", 0));
    EXPECT_EQ(e.fault, CatalogueFault::ValueControl);
    EXPECT_EQ(e.key, "Up");
    EXPECT_EQ(Slurp(file), kCommented);
    for (std::string_view key : {"Le=ft", "", " Left", "[Left", ";Left"})
        EXPECT_EQ(c.WriteText("Moss Sprite", key, "1").fault, CatalogueFault::BadKey) << key;
}

TEST_F(CatalogueFile, RefusedWritesReportTheReasonAndLeaveTheFileAsItWas) {
    // A folder where the catalogue should be: not readable as a catalogue, not replaceable.
    fs::create_directory(file);
    {
        Catalogue c(file);
        EXPECT_TRUE(c.CardNames().empty());
        EXPECT_EQ(c.ReadError().fault, CatalogueFault::NotRegularFile);
        const CatalogueError e = c.WriteCard(Entry("Moss Sprite", "1", "2", "3", "4", 0));
        EXPECT_EQ(e.fault, CatalogueFault::NotRegularFile);
        EXPECT_EQ(e.path, file.string());
        EXPECT_TRUE(fs::is_directory(file));
        EXPECT_TRUE(fs::is_empty(file));
    }
    fs::remove(file);

    // A path through a regular file: the folder cannot exist.
    Spit(file, kCommented);
    Catalogue through(file / "Cards.ini");
    const CatalogueError e = through.WriteText("Moss Sprite", "Left", "9");
    EXPECT_EQ(e.fault, CatalogueFault::WriteFailed);
    EXPECT_EQ(e.error, ENOTDIR);
    EXPECT_EQ(e.path, (file / "Cards.ini").string());

    // A file marked read-only is left alone, also for a user the system would let write.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    Catalogue c(file);
    EXPECT_EQ(c.WriteText("Moss Sprite", "Left", "9").fault, CatalogueFault::ReadOnly);
    EXPECT_EQ(c.ReadText("Moss Sprite", "Left"), "1");
    EXPECT_EQ(Slurp(file), kCommented);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Cards.ini"})); // no lock file either
}

// Writes that the file system refuses give its first reason: a folder the writer may not
// write refuses the lock file with EACCES (a read-only retry once turned that into ENOENT).
TEST_F(CatalogueFile, ReadOnlyFolderRefusesTheWrite) {
    Spit(file, kCommented);
    if (::geteuid() == 0) { // the file is nobody's, the folder is not
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const auto check = [&] {
        Catalogue c(file);
        const CatalogueError e = c.WriteText("Moss Sprite", "Left", "9");
        return e.fault == CatalogueFault::WriteFailed && e.error == EACCES;
    };
    EXPECT_TRUE(test::HoldsForAnOrdinaryUser(check));
    EXPECT_EQ(Slurp(file), kCommented);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Cards.ini"}));
}

// A write that fails midway (a full disk; here the file size limit of the process, with its
// signal ignored) leaves the file whole and nothing beside it, not even the lock file.
TEST_F(CatalogueFile, AWriteFailingMidwayLeavesNothingBehind) {
    Spit(file, kCommented);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        Catalogue c(file);
        const CatalogueError e = c.WriteText("Moss Sprite", "Left", "9");
        ::_exit(e.fault == CatalogueFault::WriteFailed && e.error == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Slurp(file), kCommented);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Cards.ini"}));
}

// A rewrite keeps the file's group; when the writer cannot (it is not in the group), a
// file the group may write is refused rather than handed to the writer's group, and one
// the group may only read is written.
TEST_F(CatalogueFile, RewriteKeepsTheGroupOrRefuses) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a group the writer is not in: run as the superuser";
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    for (const bool groupWritable : {true, false}) {
        Spit(file, kCommented);
        ASSERT_EQ(::chown(file.c_str(), kNobody, 0), 0); // group root: nobody is not in it
        ASSERT_EQ(::chmod(file.c_str(), groupWritable ? 0664 : 0644), 0);
        const std::optional<bool> held = AsNobody([&] {
            Catalogue c(file);
            const CatalogueError e = c.WriteText("Moss Sprite", "Left", "9");
            return groupWritable ? e.fault == CatalogueFault::WriteFailed && e.error == EPERM
                                 : e.ok();
        });
        EXPECT_TRUE(held.value_or(false)) << groupWritable;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        if (groupWritable) {
            EXPECT_EQ(st.st_gid, 0u);
            EXPECT_EQ(Slurp(file), kCommented);
        } else {
            EXPECT_EQ(Catalogue(file).ReadText("Moss Sprite", "Left"), "9");
        }
        EXPECT_EQ(st.st_mode & 07777, groupWritable ? 0664u : 0644u);
    }
}

// Read-only means no write bit for anyone: a file its group may write is written by a member
// of the group who does not own it.
TEST_F(CatalogueFile, AFileTheGroupMayWriteIsWrittenByTheGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file another user owns: run as the superuser";
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    Spit(file, kCommented);
    ASSERT_EQ(::chown(file.c_str(), 0, kNobody), 0); // the superuser's, nobody's group
    ASSERT_EQ(::chmod(file.c_str(), 0460), 0);       // the owner may only read it
    const std::optional<bool> held = AsNobody([&] {
        Catalogue c(file);
        return c.WriteText("Moss Sprite", "Left", "9").ok();
    });
    EXPECT_TRUE(held.value_or(false));
    EXPECT_EQ(Catalogue(file).ReadText("Moss Sprite", "Left"), "9");
}

// The limit holds at its very size, whether the system tells the size beforehand or not (a
// file of the kernel's, which tells 0), and a file at the limit is refused before anything
// is read or reserved for it (a sparse terabyte here).
TEST_F(CatalogueFile, AFileOfTheLimitOrMoreIsNotRead) {
    FileError error;
    Spit(file, "Linux\n");
    EXPECT_FALSE(ReadRegularFile(file, error, 6));
    EXPECT_EQ(error.error, EFBIG);
    error = {};
    EXPECT_EQ(ReadRegularFile(file, error, 7), "Linux\n");
    EXPECT_TRUE(error.ok());
    if (ReadRegularFile("/proc/sys/kernel/ostype", error, 1000) == "Linux\n") {
        EXPECT_FALSE(ReadRegularFile("/proc/sys/kernel/ostype", error, 6));
        EXPECT_EQ(error.error, EFBIG);
    }
    error = {};
    const std::uint64_t terabyte = std::uint64_t{1} << 40;
    std::error_code ec;
    fs::resize_file(file, terabyte, ec);
    if (ec)
        GTEST_SKIP() << "no sparse terabyte here: " << ec.message();
    EXPECT_FALSE(ReadRegularFile(file, error, terabyte));
    EXPECT_EQ(error.error, EFBIG);
}

// Anything but a regular file, behind a link or not, is refused at once: never replaced by
// a regular file, never read (a pipe would block), and nothing is created for the write,
// not even the lock file (beside the link's target, which may be a system folder).
TEST_F(CatalogueFile, OnlyARegularFileIsReadOrReplaced) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "pipe", dir / "to pipe");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_symlink("/dev/null", dir / "to device");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "to folder");
    const bool strayBefore = fs::exists("/dev/.null.lock");
    for (const fs::path& path : {dir / "pipe", dir / "to pipe", dir / "dangling", dir / "to device",
                                 dir / "folder", dir / "to folder"}) {
        Catalogue c(path);
        EXPECT_EQ(c.ReadError().fault, CatalogueFault::NotRegularFile) << path;
        EXPECT_TRUE(c.CardNames().empty());
        EXPECT_EQ(c.WriteCard(Entry("Moss Sprite", "1", "2", "3", "4", 0)).fault,
                  CatalogueFault::NotRegularFile)
            << path;
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"dangling", "folder", "pipe", "to device",
                                                   "to folder", "to pipe"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_EQ(fs::exists("/dev/.null.lock"), strayBefore); // only looked at, never written

    // No name at all: nothing in the current folder (once "..lock").
    const fs::path before = fs::current_path();
    fs::current_path(dir / "folder");
    Catalogue none("");
    EXPECT_EQ(none.WriteCard(Entry("Moss Sprite", "1", "2", "3", "4", 0)).fault,
              CatalogueFault::WriteFailed);
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A loop of links is no dangling link: reading and every kind of write name the loop, as
// the system does, and nothing is created beside it.
TEST_F(CatalogueFile, ALoopOfLinksIsNamedAsSuch) {
    fs::create_symlink(dir / "b", dir / "a");
    fs::create_symlink(dir / "a", dir / "b");
    Catalogue c(dir / "a");
    EXPECT_EQ(c.ReadError().fault, CatalogueFault::ReadFailed);
    EXPECT_EQ(c.ReadError().error, ELOOP);
    for (const CatalogueError& e :
         {c.WriteCard(Entry("Moss Sprite", "1", "2", "3", "4", 0)), c.RemoveCard("Moss Sprite"),
          c.RenameCard("Moss Sprite", "Rune Owl")}) {
        EXPECT_EQ(e.fault, CatalogueFault::WriteFailed);
        EXPECT_EQ(e.error, ELOOP);
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "b"}));
}

// A file far larger than any catalogue is refused before it is read (a sparse file: it takes
// no room on the disk), and so is a write that would make the file that large.
TEST_F(CatalogueFile, AFileFarLargerThanACatalogueIsNotRead) {
    Spit(file, "[Moss Sprite]\nLeft=1\n");
    for (const std::uintmax_t size :
         {std::uintmax_t{3} << 30, std::uintmax_t{IniText::kMaxBytes}}) {
        fs::resize_file(file, size);
        Catalogue c(file);
        EXPECT_EQ(c.ReadError().fault, CatalogueFault::TooLarge) << size;
        EXPECT_TRUE(c.CardNames().empty());
        EXPECT_EQ(c.WriteCard(Entry("Rune Owl", "1", "2", "3", "4", 0)).fault,
                  CatalogueFault::TooLarge);
        EXPECT_EQ(fs::file_size(file), size);
    }
    // One byte under the limit, and a write that would reach it.
    std::string text = "[Moss Sprite]\nLeft=1\n;";
    text.resize(IniText::kMaxBytes - 1, 'x');
    Spit(file, text);
    Catalogue c(file);
    EXPECT_TRUE(c.ReadError().ok());
    EXPECT_EQ(c.ReadText("Moss Sprite", "Left"), "1");
    EXPECT_EQ(c.WriteText("Moss Sprite", "Up", "2").fault, CatalogueFault::TooLarge);
    EXPECT_EQ(fs::file_size(file), IniText::kMaxBytes - 1);
}

// A line of any length is quoted by its start: a message shows it whole.
TEST_F(CatalogueFile, FaultsQuoteOnlyTheStartOfALongLine) {
    const std::string longName(100000, 'n');
    const std::string longLine(1 << 20, 'x');
    Spit(file, "[" + longName + "]\n[" + longName + "]\n" + longLine + "\n");
    Catalogue c(file);
    const std::vector<CatalogueProblem> problems = c.Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].lineText, "[" + std::string(59, 'n') + "\u2026");
    EXPECT_EQ(problems[1].lineText, std::string(60, 'x') + "\u2026");
    EXPECT_EQ(problems[0].card, longName); // the name itself stays whole: the editor marks it
    const CatalogueError e = c.WriteCard(Entry(longName, "1", "2", "3", "4", 0));
    EXPECT_EQ(e.fault, CatalogueFault::DuplicateSection);
    EXPECT_EQ(e.lineText, "[" + std::string(59, 'n') + "\u2026");
}

// New files left by writers that died before their rename are removed by the next write;
// one of a process that still runs is not.
TEST_F(CatalogueFile, LeftoverFilesOfDeadWritersAreRemoved) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = ".Cards.ini.new-" + std::to_string(child) + "-3";
    const std::string live = ".Cards.ini.new-" + std::to_string(::getppid()) + "-1";
    Spit(dir / dead, "half");
    Spit(dir / live, "busy");
    Spit(dir / ".Cards.ini.new-x-1", "not ours");
    Catalogue c(file);
    ASSERT_TRUE(c.WriteCard(Entry("Moss Sprite", "1", "2", "3", "4", 0)).ok());
    std::vector<std::string> want = {".Cards.ini.lock", ".Cards.ini.new-x-1", live, "Cards.ini"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Listing(), want);
}

std::string WriterCard(int writer, int card) {
    std::string name = "W";
    name += std::to_string(writer);
    name += ' ';
    name += std::to_string(card);
    return name;
}

// Starts `writers` child processes that wait on a pipe until all are forked, so that
// their writes overlap from the first; each runs `write(w)` and exits 0 when it held.
// Gives whether every child did.
bool RunTogether(int writers, const std::function<bool(int)>& write) {
    int barrier[2];
    if (::pipe(barrier) != 0)
        return false;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(barrier[1]);
            char c;
            while (::read(barrier[0], &c, 1) < 0 && errno == EINTR) {
            } // end of file: everyone is there
            ::_exit(write(w) ? 0 : 1);
        }
        if (pid > 0)
            children.push_back(pid);
    }
    ::close(barrier[0]);
    ::close(barrier[1]); // go
    bool ok = static_cast<int>(children.size()) == writers;
    for (pid_t pid : children) {
        int status = 0;
        ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             ok;
    }
    return ok;
}

// Writers in several processes, started together, each writing cards of its own many
// times: every card of every writer is in the file at the end (a lock that let two writers
// in at once would lose some).
TEST_F(CatalogueFile, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4, kCards = 150;
    ASSERT_TRUE(RunTogether(kWriters, [&](int w) {
        for (int i = 0; i < kCards; ++i) {
            Catalogue c(file);
            const std::string name = WriterCard(w, i);
            if (!c.WriteCard(Entry(name, std::to_string(1 + i % 9), "A", "1", "2", w)).ok())
                return false;
        }
        return true;
    }));
    Catalogue c(file);
    EXPECT_EQ(c.CardNames().size(), std::size_t{kWriters * kCards});
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kCards; ++i) {
            const std::string name = WriterCard(w, i);
            ExpectSameEntry(c.ReadEntry(name),
                            Entry(name, std::to_string(1 + i % 9), "A", "1", "2", w));
        }
    EXPECT_TRUE(c.Problems().empty());
}

// Writers in several processes that add, remove and rename cards together: at the end the
// file holds exactly what each writer's own sequence leaves.
TEST_F(CatalogueFile, ConcurrentWritersRemovingAndRenamingLoseNothing) {
    constexpr int kWriters = 4, kCards = 45;
    auto renamed = [](int w, int i) { return WriterCard(w, i) + " R"; };
    ASSERT_TRUE(RunTogether(kWriters, [&](int w) {
        for (int i = 0; i < kCards; ++i) {
            const std::string name = WriterCard(w, i);
            if (!Catalogue(file).WriteCard(Entry(name, "1", "2", "3", "4", w)).ok())
                return false;
            if (i % 3 == 1 && !Catalogue(file).RemoveCard(name).ok())
                return false;
            if (i % 3 == 2 && !Catalogue(file).RenameCard(name, renamed(w, i)).ok())
                return false;
        }
        return true;
    }));
    Catalogue c(file);
    EXPECT_EQ(c.CardNames().size(), std::size_t{kWriters * kCards * 2 / 3});
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kCards; ++i) {
            if (i % 3 == 1)
                continue; // removed: the count above leaves no room for it
            const std::string name = i % 3 == 2 ? renamed(w, i) : WriterCard(w, i);
            ExpectSameEntry(c.ReadEntry(name), Entry(name, "1", "2", "3", "4", w));
        }
    EXPECT_TRUE(c.Problems().empty());
}

// The user's own copy starts from the catalogue the program reads, taken under the write's
// lock: first writes made together all keep their cards and every card of the original.
TEST_F(CatalogueFile, FirstWritesOfACopyStartFromTheOriginalAndLoseNothing) {
    const fs::path installed = dir / "installed.ini";
    Spit(installed, kCommented);
    const std::vector<std::string> original = Catalogue(installed).CardNames();
    EXPECT_EQ(Catalogue(file, installed).CardNames(), original); // read as the original
    EXPECT_FALSE(fs::exists(file));
    constexpr int kWriters = 4;
    for (int round = 0; round < 10; ++round) {
        fs::remove(file);
        ASSERT_TRUE(RunTogether(kWriters, [&](int w) {
            Catalogue c(file, installed);
            return c.WriteCard(Entry(WriterCard(w, round), "1", "2", "3", "4", 0)).ok();
        }));
        const Catalogue copy(file);
        EXPECT_EQ(copy.CardNames().size(), original.size() + kWriters) << round;
        for (const std::string& name : original)
            EXPECT_EQ(copy.ReadEntry(name).left, Catalogue(installed).ReadEntry(name).left);
    }
    EXPECT_EQ(Slurp(installed), kCommented);
}

TEST(CardEntryRanks, OnlyEmptyOneToNineAndAPlay) {
    for (std::string_view rank : {"", "1", "5", "9", "A"})
        EXPECT_TRUE(CardEntry::IsPlayableRank(rank)) << rank;
    for (std::string_view rank : {"0", "10", "a", "Z", "7x", " ", "Ж", "AA"})
        EXPECT_FALSE(CardEntry::IsPlayableRank(rank)) << rank;
    EXPECT_TRUE(Entry("n", "1", "", "A", "9", 0).HasPlayableRanks());
    for (int edge = 0; edge < 4; ++edge) {
        std::string r[4] = {"1", "1", "1", "1"};
        r[edge] = "10";
        EXPECT_FALSE(Entry("n", r[0], r[1], r[2], r[3], 0).HasPlayableRanks()) << edge;
    }
}

// An element other than 0 (none) to 8 would be dropped on the way to a hand: such a card is
// not playable, as one with a bad rank is not.
TEST_F(CatalogueFile, AnUnknownElementMakesACardUnplayable) {
    struct {
        const char* line;
        long long element;
        bool playable;
    } const cases[] = {
        {"", 0, true},
        {"Element=0\n", 0, true},
        {"Element=8\n", 8, true},
        {"Element=9\n", 9, false},
        {"Element=-1\n", -1, false},
        {"Element=Fire\n", -1, false},
        {"Element=\n", -1, false},
        {"Element=99999999999999999999\n", -1, false},
    };
    for (const auto& c : cases) {
        Spit(file, std::string("[Card]\nLeft=1\nUp=1\nRight=1\nDown=1\n") + c.line);
        const Catalogue catalogue(file);
        const CardEntry e = catalogue.ReadEntry("Card");
        EXPECT_EQ(e.element, c.element) << c.line;
        EXPECT_TRUE(e.HasPlayableRanks()) << c.line;
        EXPECT_EQ(e.Playable(), c.playable) << c.line;
        EXPECT_EQ(catalogue.UnplayableCards().empty(), c.playable) << c.line;
    }
}

// Every problem of a hand-edited file, by kind and line, in line order.
TEST_F(CatalogueFile, ProblemsNameTheLineOfEachFault) {
    using K = CatalogueProblem::Kind;
    Spit(file, "stray=1\n"                 // 1
               "[Glacier Mammoth]\n"       // 2
               "Left=Z\n"                  // 3
               "Up=10\n"                   // 4
               "Right=A\n"                 // 5
               "Element=9\n"               // 6
               "Left=1\n"                  // 7
               "\xEF\xBB\xBF[B]\n"         // 8
               "[Glacier Mammoth II]\n"    // 9
               "Element=x\n"               // 10
               "[Glacier Mammoth]\n"       // 11
               "[Open\n"                   // 12
               "; fine\n"                  // 13
               "[Ok]\nLeft=1\nElement=8\n" // 14-16
    );
    const std::vector<std::pair<K, int>> want = {
        {K::KeyOutsideCard, 1},    {K::BadRank, 3},        {K::BadRank, 4},   {K::BadElement, 6},
        {K::DuplicateKey, 7},      {K::UnreadableLine, 8}, {K::NameClash, 9}, {K::BadElement, 10},
        {K::DuplicateSection, 11}, {K::BadSection, 12},
    };
    const std::vector<CatalogueProblem> got = Catalogue(file).Problems();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].first) << i;
        EXPECT_EQ(got[i].line, want[i].second) << i;
    }
    EXPECT_EQ(got[1].lineText, "Left=Z");
    EXPECT_EQ(got[1].card, "Glacier Mammoth");
    EXPECT_EQ(got[6].other, "Glacier Mammoth");
    EXPECT_EQ(Catalogue(file).UnplayableCards(),
              (std::vector<std::string>{"Glacier Mammoth", "Glacier Mammoth II"}));
}

TEST_F(CatalogueFile, WritesKeepChangesMadeMeanwhileThePermissionsAndTheLink) {
    Spit(file, kCommented);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("Cards.ini", dir / "Link.ini");
    Catalogue first(dir / "Link.ini");
    Catalogue second(file);
    ASSERT_TRUE(first.WriteText("Rune Owl", "Left", "2").ok());
    ASSERT_TRUE(second.WriteText("Glass Eel", "Left", "3").ok());

    EXPECT_TRUE(fs::is_symlink(dir / "Link.ini"));
    Catalogue after(dir / "Link.ini");
    EXPECT_EQ(after.ReadText("Rune Owl", "Left"), "2");
    EXPECT_EQ(after.ReadText("Glass Eel", "Left"), "3");
    EXPECT_EQ(after.CardNames().size(), 5u);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Listing(), (std::vector<std::string>{".Cards.ini.lock", "Cards.ini", "Link.ini"}));
}

} // namespace
} // namespace kav
