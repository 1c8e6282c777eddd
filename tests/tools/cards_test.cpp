/*
 * Runs the kavessa-cards tool in-process through test::Cards, each test on a fresh Cards.ini
 * written from kGood into a temporary folder of its own. The tests check the output of list and
 * check on good and faulty catalogues, and that set, rename and remove rewrite only the one card.
 * Every refused input must give status 2, one short line on standard error, nothing on standard
 * output, and an unchanged file. Link loops and oversized files must be refused by name, and set
 * must start a missing user copy from the catalogue the program reads.
 */
#include "tools/cards.h"

#include "catalogue/data_places.h"

#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kav {
namespace {

namespace fs = std::filesystem;

using Result = test::ToolResult;
using test::Cards;

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CardsTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("kavessa-cards-" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that stopped before TearDown.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "Cards.ini").string();
        // Written in binary mode so the file holds exactly kGood's bytes, which later tests
        // compare byte for byte.
        std::ofstream(file, std::ios::binary) << kGood;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A comment line and two cards; the second has an empty Up rank and element 5, which list
    // shows as "-" and "Wind", while element 0 shows as "none".
    static constexpr const char* kGood =
        "; cards\n[Moss Sprite]\nLeft=1\nUp=4\nRight=2\nDown=3\n"
        "Element=0\n\n[Ember Newt of the Deep]\nLeft=A\nUp=\nRight=5\n"
        "Down=1\nElement=5\n";
    fs::path dir;
    std::string file;
};

TEST_F(CardsTool, ListsAndChecksACatalogue) {
    const Result list = Cards({"list", file});
    EXPECT_EQ(list.status, 0);
    // list prints one tab-separated line per card: name, the four ranks, then the element.
    EXPECT_EQ(list.out,
              "Moss Sprite\t1\t4\t2\t3\tnone\nEmber Newt of the Deep\tA\t-\t5\t1\tWind\n");
    const Result check = Cards({"check", file});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, file + ": 2 cards, no problems\n");

    std::ofstream(file, std::ios::binary)
        << "[A]\nLeft=10\n\xEF\xBB\xBF[B]\nLeft=2\nElement=12\n[A]\n[Glacier Mammoth]\n"
           "[Glacier Mammoth II]\n";
    // The element the file gives A ("12": the line before it is no section) shown as written.
    EXPECT_EQ(Cards({"list", file}).out,
              "A\t10\t-\t-\t-\t\"12\"\nGlacier Mammoth\t-\t-\t-\t-\tnone\n"
              "Glacier Mammoth II\t-\t-\t-\t-\tnone\n");
    // Problems found by check give status 1 and go to standard output, not to standard error.
    const Result bad = Cards({"check", file});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "");
    EXPECT_EQ(bad.out,
              file +
                  ":2: card \"A\": rank Left is not 1 to 9, A or empty; the card is left out "
                  "of the random deal: \"Left=10\"\n" +
                  file +
                  ":3: not a section, a key, a comment or blank; the line is not read: "
                  "\"\\u{FEFF}[B]\"\n" +
                  file +
                  ":4: key \"Left\" again in card \"A\" (its first value is read): "
                  "\"Left=2\"\n" +
                  file +
                  ":5: card \"A\": Element is not a whole number from 0 to 8: "
                  "\"Element=12\"\n" +
                  file + ":6: card \"A\" again (its first section is read): \"[A]\"\n" + file +
                  ":8: card \"Glacier Mammoth II\" shares its first 14 characters with "
                  "\"Glacier Mammoth\" (a hand keeps only 14): \"[Glacier Mammoth II]\"\n");
}

TEST_F(CardsTool, SetWritesOneCardAsTheEditorDoes) {
    // Shows what set accepts: a lowercase "a" is written as rank A, an empty argument as an empty
    // rank, and "holy" as Element=8. A new card is appended after a blank line.
    Result r = Cards({"set", file, "Rune Owl", "2", "a", "", "9", "holy"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "card \"Rune Owl\" added\n");
    EXPECT_EQ(Slurp(file), std::string(kGood) + "\n[Rune Owl]\nLeft=2\nUp=A\nRight=\nDown=9\n"
                                                "Element=8\n");
    // Replacing an existing card rewrites its section where it stands; only its presence is
    // checked here.
    r = Cards({"set", file, "Moss Sprite", "5", "5", "5", "5", "3"});
    EXPECT_EQ(r.out, "card \"Moss Sprite\" replaced\n");
    EXPECT_NE(Slurp(file).find("[Moss Sprite]\nLeft=5\nUp=5\nRight=5\nDown=5\nElement=3\n"),
              std::string::npos);
}

TEST_F(CardsTool, RemoveAndRenameChangeOneCardAsTheEditorDoes) {
    Result r = Cards({"rename", file, "Moss Sprite", "Rune Owl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "card \"Moss Sprite\" renamed to \"Rune Owl\"\n");
    std::string want(kGood);
    // 11 is the length of "Moss Sprite"; rename changes only the section header.
    want.replace(want.find("Moss Sprite"), 11, "Rune Owl");
    EXPECT_EQ(Slurp(file), want);
    r = Cards({"remove", file, "Ember Newt of the Deep"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "card \"Ember Newt of the Deep\" removed\n");
    // Removing the last card also drops the blank line before it, leaving the file ending with the
    // previous card's final newline.
    EXPECT_EQ(Slurp(file), want.substr(0, want.find("\n[Ember")));
}

// Bad input and refused writes: one line naming the problem, nothing on standard output,
// status 2, and the file as it was.
TEST_F(CardsTool, BadInputAndRefusedWritesGetOneLineAndStatusTwo) {
    ::mkfifo((dir / "pipe").c_str(), 0600);
    // A FIFO stands in for anything that is not a regular file; each command must refuse it by
    // that reason.
    const std::string pipe = (dir / "pipe").string();
    const std::string missing = (dir / "none.ini").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, "missing command"},
        {{"show"}, "unknown command \"show\""},
        {{"check", file, "x"}, "check: expected at most one FILE"},
        {{"check", missing}, "does not exist"},
        {{"list", pipe}, "is not a regular file"},
        {{"set", pipe, "X", "1", "1", "1", "1", "0"}, "is not a regular file"},
        {{"set", file, "X", "1", "1", "1", "1"}, "set: expected FILE NAME LEFT UP RIGHT DOWN"},
        {{"set", file, "X", "10", "1", "1", "1", "0"}, "LEFT: \"10\" is not a rank"},
        {{"set", file, "X", "1", "Z", "1", "1", "0"}, "UP: \"Z\" is not a rank"},
        {{"set", file, "X", "1", "1", "1", "1", "9"}, "ELEMENT: \"9\" is not an element"},
        {{"set", file, "X", "1", "1", "1", "1", "Lava"}, "ELEMENT: \"Lava\" is not an element"},
        {{"set", file, "", "1", "1", "1", "1", "0"}, "NAME: a card name cannot be empty"},
        {{"set", file,
          "a\x1b"
          "2J",
          "1", "1", "1", "1", "0"},
         "NAME: \"a\\e2J\" holds a line break"},
        {{"set", file, "Ember Newt of the Shallows", "1", "1", "1", "1", "0"},
         "shares its first 14 characters with the card \"Ember Newt of the Deep\""},
        {{"remove", file}, "remove: expected FILE NAME, got 1 arguments"},
        {{"remove", file, "Rune Owl"}, "NAME: no card \"Rune Owl\" in"},
        {{"remove", pipe, "Moss Sprite"}, "is not a regular file"},
        {{"rename", file, "Moss Sprite"}, "rename: expected FILE OLD NEW"},
        {{"rename", file, "Rune Owl", "Ash Wyrm"}, "OLD: no card \"Rune Owl\" in"},
        {{"rename", file, "Moss Sprite", "Ember Newt of the Deep"},
         "NEW: a card \"Ember Newt of the Deep\" is already in"},
        {{"rename", file, "Moss Sprite", "Ember Newt of the Shallows"},
         "NEW: \"Ember Newt of the Shallows\" shares its first 14 characters"},
        {{"rename", file, "Moss Sprite", "Moss]"}, "NEW: \"Moss]\" holds '[' or ']'"},
        // A file that is not there holds no card to remove or rename, and is not made.
        {{"remove", missing, "Moss Sprite"}, "FILE: \"" + missing + "\" does not exist"},
        {{"rename", missing, "Moss Sprite", "Rune Owl"},
         "FILE: \"" + missing + "\" does not exist"},
        // Long arguments are quoted by their start (the length of every line is checked below).
        {{"remove", file, std::string(900000, 'n')}, "NAME: no card \"nnnn"},
        {{"set", file, "X", std::string(900000, '1'), "1", "1", "1", "0"}, "LEFT: \"1111"},
        {{std::string(900000, 'c')}, "unknown command \"cccc"},
    };
    // Each refusal: status 2, empty standard output, the expected text on standard error, and
    // exactly one newline, at the very end.
    for (const Case& c : cases) {
        const Result r = Cards(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << "want: " << c.message << "\ngot:  " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // An escape byte in an argument must not reach the terminal raw.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        // Holds even for the 900000-character arguments, which are quoted only by their start.
        EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 200);
    }
    // No refused command may have touched the catalogue.
    EXPECT_EQ(Slurp(file), kGood);
    EXPECT_FALSE(fs::exists(missing));
    // Two entries only: no temporary or new file was left behind by any refused write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "only Cards.ini and the pipe";
}

// A loop of links is named as check names it, by remove and rename too; a file far larger
// than any catalogue (sparse here) is refused with the limit, without reading it.
TEST_F(CardsTool, LinkLoopsAndHugeFilesAreNamedForWhatTheyAre) {
    const std::string loop = (dir / "a").string();
    // Two links pointing at each other, so resolving either fails with ELOOP.
    fs::create_symlink(dir / "b", dir / "a");
    fs::create_symlink(dir / "a", dir / "b");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"check", loop},
                                               {"remove", loop, "Moss Sprite"},
                                               {"rename", loop, "Moss Sprite", "Rune Owl"}}) {
        const Result r = Cards(args);
        EXPECT_EQ(r.status, 2);
        // The system's own ELOOP message must appear, as check reports it.
        EXPECT_NE(r.err.find(std::strerror(ELOOP)), std::string::npos) << r.err;
    }
    // Grows the file to 3 GiB; the space is not written, so this is quick, and the tool must
    // refuse the file by its size without reading it.
    fs::resize_file(file, std::uintmax_t{3} << 30);
    const Result r = Cards({"check", file});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kavessa-cards: FILE: \"" + file +
                         "\" is larger than 64 MiB, far more than any card catalogue; not read\n");
}

// `set` on the user's copy before it exists starts it from the catalogue the program reads
// until then, so none of those cards vanish from the program; any other file starts empty.
TEST_F(CardsTool, SetOnAMissingUserCopyStartsFromTheCatalogueTheProgramReads) {
    DataPlaces places;
    places.programDir = dir / "bin";
    places.userDir = dir / "user";
    places.installedDirs = {dir / "share"};
    const fs::path copy = places.userDir / "Cards.ini";
    const fs::path installed = dir / "share" / "Cards.ini";
    for (const fs::path& d : {places.programDir, places.userDir, dir / "share"})
        fs::create_directories(d);
    std::ofstream(installed) << kGood;
    // A missing user copy starts from the installed catalogue, found here in installedDirs.
    EXPECT_EQ(StartingCopy(copy, places), installed);
    // The path is recognised as the user copy even when written with a "." component.
    EXPECT_EQ(StartingCopy(places.userDir / "." / "Cards.ini", places), installed);
    // An empty path means the file starts empty: only the user copy inherits the installed cards.
    EXPECT_EQ(StartingCopy(dir / "other.ini", places), fs::path());
    DataPlaces noHome = places;
    noHome.userDir.clear();
    // With no user folder, no path can be the user copy.
    EXPECT_EQ(StartingCopy(copy, noHome), fs::path());
    std::ofstream(copy) << kGood;
    EXPECT_EQ(StartingCopy(copy, places), fs::path()); // there already

    // The tool as run: the user's folder from XDG_DATA_HOME, the catalogue it reads beside
    // the executable (the build tree's).
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string xdg = (dir / "xdg").string();
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // The user copy's place under XDG_DATA_HOME, where the set below writes.
    const fs::path user = dir / "xdg" / "Kavessa" / "Cards.ini";
    const Result r = Cards({"set", user.string(), "Zz Probe Card", "2", "A", "", "9", "Holy"});
    // Restored before any ASSERT, so a failing assertion cannot leave the environment changed for
    // later tests.
    if (saved)
        ::setenv("XDG_DATA_HOME", saved, 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(r.status, 0) << r.err;
    const Catalogue read(CatalogueToRead(ProgramPlaces()));
    ASSERT_TRUE(read.Found());
    std::vector<std::string> want = read.CardNames();
    want.push_back("Zz Probe Card");
    // The new copy holds every card the program read before, in the same order, with the new card
    // appended last.
    EXPECT_EQ(Catalogue(user).CardNames(), want);
}

} // namespace
} // namespace kav
