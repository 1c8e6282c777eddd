/*
 * Tests the card catalogue, an INI-style file where each section is a card and its keys hold the
 * card's values, read and written through Catalogue. Fixture tests each get a fresh folder and use
 * Slurp and Spit to compare and plant exact bytes, so comments, a byte order mark, CR/LF line
 * ends, permissions and symbolic links can be checked to survive a write. Writes return an empty
 * string on success and a Russian reason on refusal, and a refused write must leave the file byte
 * for byte as it was. The remaining tests cover CardEntry::Code and HandCardFromEntry, which turn
 * an entry into a hand-card record.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kav {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so "\r\n" and a byte order mark stay as they are in the
// comparisons.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary ofstream truncates the file and writes the exact bytes, with no newline conversion.
void Spit(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Each test gets an empty folder of its own; `file` is Cards.ini in it (not created).
class CatalogueFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id together with this counter gives each test its own folder name, even
        // across test processes running side by side; remove_all clears a leftover folder with the
        // same name.
        static int n = 0;
        // In memory where the system offers it: every write flushes to the device.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir =
            base / ("kavessa-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Cards.ini";
    }
    void TearDown() override {
        std::error_code ec;
        // Some tests strip write or execute permission from the folder or the file, so owner
        // rights are restored first, or remove_all could fail. The error_code overloads keep
        // TearDown from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Names in the folder, so a test can see that no temporary file was left behind.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Sorted so the comparison does not depend on the order the file system lists entries in.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir, file;
};

// Fields in CardEntry's order: name, then Left, Up, Right, Down, then the element number.
CardEntry Entry(std::string name, std::string l, std::string u, std::string r, std::string d,
                long long element) {
    return {std::move(name), std::move(l), std::move(u), std::move(r), std::move(d), element};
}

// Compares field by field, each failure tagged with the card's name, so one mismatch does not hide
// the others.
void ExpectSameEntry(const CardEntry& got, const CardEntry& want) {
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_EQ(got.Left, want.Left) << want.Name;
    EXPECT_EQ(got.Up, want.Up) << want.Name;
    EXPECT_EQ(got.Right, want.Right) << want.Name;
    EXPECT_EQ(got.Down, want.Down) << want.Name;
    EXPECT_EQ(got.Element, want.Element) << want.Name;
}

// The cards cover a name longer than 14 characters, a multi-byte name, empty sides, a
// two-character side and a name containing "=", ";", "#" and "!".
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
            ASSERT_EQ(c.WriteCard(e), "");
        // A card written is visible through the same object at once, without reopening the file.
        ExpectSameEntry(c.ReadEntry("Moss Sprite"), cards[0]); // the same object sees it
    }
    // The layout written: a section header, the keys in the order Left, Up, Right, Down, Element,
    // and a blank line after each card.
    EXPECT_TRUE(Slurp(file).starts_with(
        "[Moss Sprite]\nLeft=1\nUp=4\nRight=2\nDown=3\nElement=0\n\n[Warden of the Glass "
        "Tower]\n"));
    // Only Cards.ini remains, so no temporary file from the writes was left behind.
    EXPECT_EQ(Listing(), std::vector<std::string>{"Cards.ini"});

    Catalogue c(file);
    std::vector<std::string> names;
    for (const CardEntry& e : cards)
        names.push_back(e.Name);
    // Names come back in write order, not sorted.
    EXPECT_EQ(c.CardNames(), names);
    for (const CardEntry& e : cards)
        ExpectSameEntry(c.ReadEntry(e.Name), e);
}

TEST_F(CatalogueFile, NamesComeInFileOrderOnceEach) {
    // "stray=1" before any section is ignored, the repeated [Zeta] is listed once, "not a key
    // line" is skipped, and "alpha" and "ALPHA" are two different cards.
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
        // An unknown card still yields an entry carrying the asked name, with empty sides and
        // element 0.
        ExpectSameEntry(none.ReadEntry("Any"), Entry("Any", "", "", "", "", 0));
    }
    EXPECT_FALSE(fs::exists(file)); // reading creates nothing
    // A folder that does not exist reads the same as a missing file: an empty catalogue, with no
    // error.
    Catalogue inMissingFolder(dir / "no such folder" / "Cards.ini");
    EXPECT_TRUE(inMissingFolder.CardNames().empty());

    Spit(file, "[Half Card]\nLeft=5\nUp=\n");
    Catalogue c(file);
    ExpectSameEntry(c.ReadEntry("Half Card"), Entry("Half Card", "5", "", "", "", 0));
    ExpectSameEntry(c.ReadEntry("Gone Card"), Entry("Gone Card", "", "", "", "", 0));
    // A key that is present but empty returns "", not the fallback; a missing key falls back, for
    // ReadInt too.
    EXPECT_EQ(c.ReadText("Half Card", "Up", "x"), ""); // present but empty is not missing
    EXPECT_EQ(c.ReadInt("Half Card", "Element", -4), -4);
}

TEST_F(CatalogueFile, WholeNumbersAreDecimalOrTheFallback) {
    // ReadInt accepts decimal digits only, with one optional sign and surrounding spaces;
    // everything else, including hexadecimal, a space after the sign and a value one past
    // INT64_MAX, returns the fallback, e.g. "  7  " gives 7 and "9223372036854775808" gives 99.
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
    // Keys K0, K1, … put every case on its own key within the same section.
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
        e.Element = number;
        EXPECT_EQ(e.Code(), code) << number;
    }
}

TEST(HandCardFromEntry, FillsEveryFieldOfTheSlotRecord) {
    const CardEntry e = Entry("Страж северных перевалов", "7x", "", "A", "Жук", 5);
    // Slots 1 and 5 belong to the opponent, 6 and 10 to the player: Owner is kPlayer exactly when
    // slot > 5.
    for (int slot : {1, 5, 6, 10}) {
        const TCard c = HandCardFromEntry(e, slot);
        EXPECT_EQ(c.Name, "Страж северных"); // 14 characters, 27 bytes
        EXPECT_EQ(c.Used, 0);
        EXPECT_EQ(c.Owner, slot > 5 ? kPlayer : kOpponent) << slot;
        EXPECT_EQ(c.ElementBonus, 0);
        // Each side keeps only its first character, counted in UTF-8 characters: "7x" becomes "7",
        // and "Жук" becomes the two-byte "Ж".
        EXPECT_EQ(c.Left, "7");
        EXPECT_TRUE(c.Up.empty());
        EXPECT_EQ(c.Right, "A");
        EXPECT_EQ(c.Down, "Ж");
        EXPECT_EQ(c.Element, "w");
    }
    // Element 12 lies outside the table, so the hand card gets an empty element; Used and
    // ElementBonus start at 0.
    EXPECT_EQ(HandCardFromEntry(Entry("Plain", "1", "2", "3", "4", 12), 6),
              (TCard{"Plain", 0, kPlayer, 0, "1", "2", "3", "4", ""}));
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
    ASSERT_EQ(c.WriteCard(Entry("Ember Newt", "9", "", "A", "7", 6)), "");
    std::string want(kCommented);
    // 36 is the length of Ember Newt's old five-line block. Replacing it in place checks that only
    // those values changed and that an empty Up is written as "Up=", not dropped.
    want.replace(want.find("Left=3\nUp=2\nRight=5\nDown=1\nElement=1"), 36,
                 "Left=9\nUp=\nRight=A\nDown=7\nElement=6");
    EXPECT_EQ(Slurp(file), want);

    // The same values once more leave the bytes as they are.
    ASSERT_EQ(c.WriteCard(Entry("Ember Newt", "9", "", "A", "7", 6)), "");
    // An identical second write must not reformat or touch the bytes.
    EXPECT_EQ(Slurp(file), want);
}

TEST_F(CatalogueFile, ANewCardGoesAtTheEndAndCommentsSurvive) {
    Spit(file, kCommented);
    Catalogue c(file);
    ASSERT_EQ(c.WriteCard(Entry("Rune Owl", "2", "3", "4", "5", 2)), "");
    std::string want(kCommented);
    // The new card goes after the last card's blank line but before the closing comment, with a
    // blank line of its own, so "; the end" stays last.
    want.insert(want.find("; the end"), "[Rune Owl]\nLeft=2\nUp=3\nRight=4\nDown=5\nElement=2\n\n");
    EXPECT_EQ(Slurp(file), want);
}

TEST_F(CatalogueFile, AfterOneWriteTheSameWriteLeavesTheFileAsItIsAndKeepsComments) {
    // Layouts that a first write may reshape: empty, comments only, keys before any card, repeated
    // blank lines, a BOM with CRLF and a "#" comment, trailing text after a header, spaced keys,
    // empty [] sections and a BOM inside the text.
    const std::vector<std::string> layouts = {
        "",
        "; only a comment\n\n; and another\n",
        "; comment right above the first card\n[Moss Sprite]\nLeft=1\n",
        "stray=1\n; before a card\n[Moss Sprite]\nUp=2\n\n\n\n[Ember Newt]\nLeft=3\n; end",
        "\xEF\xBB\xBF\r\n; header\r\n\r\n\r\n[Moss Sprite]\r\n# hash comment\r\nLeft=1\r\n",
        "[Moss Sprite] trailing text\nLeft = 1 \nnot a key\n[]\nEmpty=section\n",
        "[]\n[Ember Newt]\nLeft=1\n",
        "[]\n; comment\n\n\n; above a key outside any card\nstray=1\n",
        "[Moss Sprite]\nUp=1\n[]\n\xEF\xBB\xBF[Not a card]=\n",
    };
    // The first write may reshape the file, but repeating it must leave the bytes unchanged, and
    // no existing card may be lost.
    for (const std::string& layout : layouts) {
        Spit(file, layout);
        Catalogue c(file);
        std::vector<std::string> names = c.CardNames();
        // The expected names are those already read, with Moss Sprite appended when the layout
        // lacked it.
        if (std::find(names.begin(), names.end(), "Moss Sprite") == names.end())
            names.push_back("Moss Sprite");
        ASSERT_EQ(c.WriteText("Moss Sprite", "Left", "5"), "") << layout;
        const std::string once = Slurp(file);
        ASSERT_EQ(c.WriteText("Moss Sprite", "Left", "5"), "");
        EXPECT_EQ(Slurp(file), once) << layout;
        // Each of these comments that the layout contains must still be in the file after the
        // first write.
        for (std::string_view comment : {"; only a comment", "; and another", "; comment right",
                                         "; before a card", "; end", "; header", "# hash"})
            if (layout.find(comment) != std::string::npos) {
                EXPECT_NE(once.find(comment), std::string::npos) << layout << comment;
            }
        const Catalogue after(file);
        EXPECT_EQ(after.ReadText("Moss Sprite", "Left"), "5");
        EXPECT_EQ(after.CardNames(), names) << layout;
    }
}

TEST_F(CatalogueFile, ByteOrderMarkAndCrLfAreReadAndKept) {
    std::string crlf;
    // Every "\n" becomes "\r\n", so the whole commented catalogue uses Windows line ends.
    for (char ch : kCommented)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    Spit(file, "\xEF\xBB\xBF" + crlf);
    Catalogue c(file);
    EXPECT_EQ(c.CardNames(), (std::vector<std::string>{"Moss Sprite", "Ember Newt", "Tin Golem"}));
    ExpectSameEntry(c.ReadEntry("Moss Sprite"), Entry("Moss Sprite", "1", "4", "2", "3", 0));
    ASSERT_EQ(c.WriteText("Tin Golem", "Up", "8"), "");
    std::string want = crlf;
    // Only Tin Golem's "Up=4" may change. The search text runs up to "; the", which tells it apart
    // from Moss Sprite's identical block followed by "; Level 2"; the BOM and the CRLFs must stay.
    want.replace(want.find("Up=4\r\nRight=2\r\nDown=3\r\nElement=0\r\n\r\n; the"), 4, "Up=8");
    EXPECT_EQ(Slurp(file), "\xEF\xBB\xBF" + want);
}

TEST_F(CatalogueFile, NamesTheFormatCannotHoldAreRefusedAndNothingIsWritten) {
    // Refused names: empty, brackets, line breaks, tab and other control characters, including the
    // two-byte U+0085, leading or trailing spaces, invalid or cut-off UTF-8, and a NUL byte.
    const std::vector<std::string> refused = {
        "",
        "[Bracket",
        "Bracket]",
        "Two\nLines",
        "Carriage\rReturn",
        "Tab\tName",
        "Bell\x07",
        "Del\x7F",
        "\xC2\x85Next line",
        " Leading",
        "Trailing ",
        "Bad \xFF utf",
        "Cut \xD0",
        std::string("Nul\0Byte", 8),
    };
    Spit(file, kCommented);
    Catalogue c(file);
    // Every writer returns exactly CheckCardName's reason, and none of them writes anything.
    for (const std::string& name : refused) {
        const std::string why = Catalogue::CheckCardName(name);
        EXPECT_TRUE(why.starts_with("Имя карты")) << "'" << name << "': " << why;
        EXPECT_EQ(c.WriteText(name, "Left", "1"), why);
        EXPECT_EQ(c.WriteInt(name, "Element", 1), why);
        EXPECT_EQ(c.WriteCard(Entry(name, "1", "1", "1", "1", 1)), why);
    }
    EXPECT_EQ(Slurp(file), kCommented);

    // Accepted names include "=", a leading ";" or "#", a double space inside, and a no-break
    // space (U+00A0), unlike U+0085 above.
    for (std::string_view name :
         {"Ash Wyrm", "Страж", "a=b", ";semi", "#hash", "x", "Mid  Gap", "Émile\xC2\xA0Nbsp"})
        EXPECT_EQ(Catalogue::CheckCardName(name), "") << name;
}

TEST_F(CatalogueFile, ValuesALineCannotCarryBackAreRefusedAndTheCardStopsThere) {
    Catalogue c(file);
    // A value with a newline, leading or trailing whitespace, or a control character is refused
    // before the file is created.
    for (std::string_view value : {"a\nb", " 5", "5 ", "\t", "\x01"})
        EXPECT_NE(c.WriteText("Moss Sprite", "Left", value), "") << value;
    EXPECT_FALSE(fs::exists(file));

    // WriteCard writes the keys one by one and stops at the first bad value, so Left is already in
    // the file when Up is refused.
    const std::string why = c.WriteCard(Entry("Moss Sprite", "1", "2\n", "3", "4", 0));
    EXPECT_TRUE(why.starts_with("Значение ключа «Up»")) << why;
    EXPECT_EQ(Slurp(file), "[Moss Sprite]\nLeft=1\n"); // the keys before it stay written
    // Key names containing "=" or empty are refused as well.
    EXPECT_NE(c.WriteText("Moss Sprite", "Le=ft", "1"), "");
    EXPECT_NE(c.WriteText("Moss Sprite", "", "1"), "");
}

TEST_F(CatalogueFile, RefusedWritesReportTheReasonAndLeaveTheFileAsItWas) {
    // A folder where the catalogue should be: not readable as a catalogue, not replaceable.
    fs::create_directory(file);
    {
        // A folder standing at the catalogue's path reads as an empty catalogue, and the write is
        // refused without putting anything inside it.
        Catalogue c(file);
        EXPECT_TRUE(c.CardNames().empty());
        const std::string why = c.WriteCard(Entry("Moss Sprite", "1", "2", "3", "4", 0));
        EXPECT_NE(why.find("по этому пути находится папка"), std::string::npos) << why;
        EXPECT_TRUE(fs::is_directory(file));
        EXPECT_TRUE(fs::is_empty(file));
    }
    fs::remove(file);

    // A path through a regular file: the folder cannot exist.
    Spit(file, kCommented);
    // A path that runs through a regular file is refused with the exact reason shown below.
    Catalogue through(file / "Cards.ini");
    const std::string why = through.WriteText("Moss Sprite", "Left", "9");
    EXPECT_EQ(why, "Не удалось записать каталог карт «" + (file / "Cards.ini").string() +
                       "»: часть пути не является папкой");

    // A file marked read-only is left alone, also for a user the system would let write.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    // A read-only file is refused even for a user the system would let write. The old value still
    // reads back, and Listing shows no temporary file.
    Catalogue c(file);
    EXPECT_NE(c.WriteText("Moss Sprite", "Left", "9").find("только для чтения"), std::string::npos);
    EXPECT_EQ(c.ReadText("Moss Sprite", "Left"), "1");
    EXPECT_EQ(Slurp(file), kCommented);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Cards.ini"});
}

TEST_F(CatalogueFile, ReadOnlyFolderRefusesTheWrite) {
    // The superuser is not bound by folder permissions, so the refusal could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    Spit(file, kCommented);
    // Without write permission on the folder, the file cannot be replaced, and the write must be
    // refused with a permission reason.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Catalogue c(file);
    const std::string why = c.WriteText("Moss Sprite", "Left", "9");
    EXPECT_NE(why.find("отказано в доступе"), std::string::npos) << why;
    EXPECT_EQ(Slurp(file), kCommented);
}

TEST_F(CatalogueFile, AFileTheReaderCannotTakeWholeIsNeverReplaced) {
    // Damaged files: reading still yields Moss Sprite's Left, but every write is refused with the
    // damage named and the bytes left as they were. The 38 keeps the NUL byte in the string; lines
    // are counted across CRLF and bare CR alike, and "  [Ember Newt" still counts as an unclosed
    // header.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("[Moss Sprite]\nLeft=1\n\0[Ember Newt]\nUp=2\n", 38), "нулевой байт"},
        {"[Moss Sprite]\nLeft=1\n[Ember Newt\nUp=2\n", "в строке 3 нет закрывающей скобки"},
        {"[Moss Sprite]\r\nLeft=1\r\n\r\n  [Ember Newt\r\n", "в строке 4 нет закрывающей"},
        {"\xEF\xBB\xBF[Moss Sprite]\rLeft=1\r[Ember Newt\r", "в строке 3 нет закрывающей"},
    };
    for (const auto& [damaged, reason] : cases) {
        Spit(file, damaged);
        Catalogue c(file);
        EXPECT_EQ(c.ReadText("Moss Sprite", "Left"), "1");
        const std::string why = c.WriteText("Moss Sprite", "Left", "2");
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        EXPECT_EQ(Slurp(file), damaged);
    }
}

TEST_F(CatalogueFile, WritesKeepChangesMadeMeanwhileThePermissionsAndTheLink) {
    Spit(file, kCommented);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("Cards.ini", dir / "Link.ini");
    // One object writes through a symbolic link, the other through the real path, each with its
    // own Catalogue.
    Catalogue first(dir / "Link.ini");
    Catalogue second(file);
    ASSERT_EQ(first.WriteText("Rune Owl", "Left", "2"), "");
    ASSERT_EQ(second.WriteText("Glass Eel", "Left", "3"), "");

    EXPECT_TRUE(fs::is_symlink(dir / "Link.ini"));
    Catalogue after(dir / "Link.ini");
    EXPECT_EQ(after.ReadText("Rune Owl", "Left"), "2");
    EXPECT_EQ(after.ReadText("Glass Eel", "Left"), "3");
    // The catalogue's three cards plus Rune Owl and Glass Eel make five, so the second writer kept
    // the first one's card instead of overwriting it from an older view.
    EXPECT_EQ(after.CardNames().size(), 5u);
    // The file's permission bits must come through the writes unchanged, and the link must still
    // be a link.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Cards.ini", "Link.ini"}));
}

} // namespace
} // namespace kav
