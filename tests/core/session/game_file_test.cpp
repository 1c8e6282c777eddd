#include "session/game_file.h"

#include "catalogue/catalogue.h"
#include "support/as_nobody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kav {
namespace {

SavedGame Sample() {
    SavedGame g;
    for (int i = 0; i < 10; ++i)
        g.hands[i] = {"card " + std::to_string(i + 1), "1", "2", "3", "4", i == 3 ? "F" : ""};
    g.hands[7] = {"Повелитель Бурь Севера", "9", "A", "", "2", "W"};
    g.squareElements[4] = "W";               // square 22
    g.squareElements[8] = "H";               // square 33
    g.squareElements[SquareIndex(12)] = "E"; // off the diagonal: a transposed square shows
    g.rules = {.elemental = true, .same = false, .plus = true};
    g.sameWall = true;
    g.moves = {{1, 22}, {8, 11}, {4, 33}};
    g.side = kOpponent;
    return g;
}

TEST(GameFile, TextRoundTrip) {
    const SavedGame g = Sample();
    const std::string text = GameFileText(g);
    const GameFileContents read = ParseGameText(text);
    ASSERT_FALSE(read.error) << read.error.where << " " << read.error.detail;
    EXPECT_EQ(read.game, g);
    EXPECT_NE(text.find(R"("12": "E")"), std::string::npos) << text;
    EXPECT_EQ(ParseGameText(text + " \t\r\n\n").game, g); // white space may follow
}

// A game set up as it stands: cards on the field with their owners, whose turn, hidden
// places (unknown and known-but-face-down) and a pool of its own, read back as written.
SavedGame SetUpSample() {
    SavedGame g = Sample();
    g.moves = {{9, 13}};
    g.side = kPlayer;
    g.setup = SetupPosition{{{11, 6, kOpponent}, {22, 2, kOpponent}, {31, 3, kPlayer}}, kPlayer};
    g.hidden[3] = true; // slot 4: known to the program, shown face down
    g.hidden[4] = true; // slot 5: unknown
    g.hands[4] = {};
    g.pool =
        std::vector<CardFace>{{"Moon Owl", "A", "1", "", "9", "H"}, {"Ash", "2", "", "3", "4", ""}};
    return g;
}

TEST(GameFile, SetUpPositionsHiddenPlacesAndThePoolRoundTrip) {
    const SavedGame g = SetUpSample();
    const std::string text = GameFileText(g);
    const GameFileContents read = ParseGameText(text);
    ASSERT_FALSE(read.error) << read.error.where << " " << read.error.detail << "\n" << text;
    EXPECT_EQ(read.game, g);
    EXPECT_EQ(GameFileText(read.game), text);
    // An unknown place is written as the bare mark.
    EXPECT_NE(text.find(R"({
      "hidden": true
    })"),
              std::string::npos)
        << text;
    // Files without the new parts read as before: no set-up, nothing hidden, no pool.
    SavedGame plain = Sample();
    const GameFileContents old = ParseGameText(GameFileText(plain));
    EXPECT_FALSE(old.game.setup);
    EXPECT_FALSE(old.game.pool);
    EXPECT_EQ(old.game.hidden, (std::array<bool, 10>{}));
    EXPECT_EQ(GameFileText(plain).find("setup"), std::string::npos);
}

class GameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("kavessa-game-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "game.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path dir, file;
};

TEST_F(GameFolder, WriteIsAtomicAndReadsBack) {
    { std::ofstream(file) << "old"; }
    ASSERT_FALSE(WriteGameFile(file, Sample()));
    EXPECT_EQ(ReadGameFile(file).game, Sample());
    EXPECT_EQ(Listing(), std::vector<std::string>{"game.json"}); // no leftovers

    // A write that cannot happen leaves the old file as it was.
    const GameFileError refused = WriteGameFile(dir / "no such folder" / "game.json", Sample());
    EXPECT_EQ(refused.fault, GameFileFault::CannotWrite);
    EXPECT_EQ(ReadGameFile(dir / "missing.json").error.fault, GameFileFault::CannotOpen);
    EXPECT_EQ(ReadGameFile(dir).error.fault, GameFileFault::CannotOpen);
    // The limit: a game padded to exactly the limit is read, one byte more is refused.
    std::string padded = GameFileText(Sample());
    padded.resize(kGameFileLimit, ' ');
    { std::ofstream(file, std::ios::binary) << padded; }
    EXPECT_EQ(ReadGameFile(file).game, Sample());
    EXPECT_EQ(ParseGameText(padded).game, Sample());
    { std::ofstream(file, std::ios::binary) << padded << ' '; }
    EXPECT_EQ(ReadGameFile(file).error.fault, GameFileFault::TooLarge);
    EXPECT_EQ(ParseGameText(padded + ' ').error.fault, GameFileFault::TooLarge);
}

// Saving over a file keeps what it is to the system: its mode, a link to it (the link
// stays, its target gets the game), and the folder holds nothing else afterwards, not even
// what a saver that died left behind.
TEST_F(GameFolder, SavingOverAFileKeepsItsModeAndLinks) {
    SavedGame first = Sample();
    first.moves.clear();
    ASSERT_FALSE(WriteGameFile(file, first));
    // 0664: not what a new file gets under the usual umask, nor what a private temporary
    // file starts with.
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                      std::filesystem::perms::others_read;
    const mode_t umask = ::umask(022);
    std::filesystem::permissions(file, mode);
    std::filesystem::create_symlink("game.json", dir / "link.json");
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    { std::ofstream(dir / (".game.json.new-" + std::to_string(dead) + "-1")) << "half"; }

    ASSERT_FALSE(WriteGameFile(dir / "link.json", Sample()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json"));
    EXPECT_EQ(ReadGameFile(file).game, Sample());
    ::umask(umask);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, mode);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"game.json", "link.json"}));
}

// A file behind a folder that may not be searched is there but cannot be read: the reader
// says so, not that it is missing.
TEST_F(GameFolder, AFolderThatCannotBeSearchedIsNotCalledMissing) {
    const std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directories(locked);
    ASSERT_FALSE(WriteGameFile(locked / "game.json", Sample()));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const bool named = test::HoldsForAnOrdinaryUser([&] {
        const GameFileError e = ReadGameFile(locked / "game.json").error;
        return e.fault == GameFileFault::CannotOpen && e.detail == std::strerror(EACCES);
    });
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_TRUE(named);
    EXPECT_EQ(ReadGameFile(locked / "missing.json").error.detail, std::strerror(ENOENT));
}

// A write that fails midway (here the file size limit of the process, with its signal
// ignored) leaves the old file whole and nothing else in the folder.
TEST_F(GameFolder, AWriteFailingMidwayLeavesTheOldFileWhole) {
    SavedGame old = Sample();
    old.moves.clear();
    ASSERT_FALSE(WriteGameFile(file, old));
    const std::uintmax_t size = std::filesystem::file_size(file);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(size / 2), static_cast<rlim_t>(size / 2)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        const GameFileError e = WriteGameFile(file, Sample());
        ::_exit(e.fault == GameFileFault::CannotWrite && e.detail == std::strerror(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadGameFile(file).game, old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"game.json"});
}

// One rule everywhere: a card a hand can hold is one the saved game keeps and reads back,
// and a card the reader refuses never reaches a hand.
TEST(GameFile, NothingAHandCanHoldIsRefusedByTheReader) {
    GameSession session;
    for (int slot = 1; slot <= 10; ++slot)
        ASSERT_TRUE(
            session.SetHandCard(slot, {"c" + std::to_string(slot), "1", "2", "3", "4", ""}));
    int held = 0, refused = 0;
    for (const std::string rank : {"", "1", "9", "A", "10", "Z", "7x", "a", "0", " 1", "Ж"})
        for (const std::string element : {"", "F", "H", "X", "f"})
            for (int edge = 0; edge < 4; ++edge) {
                CardFace face{"probe", "5", "5", "5", "5", element};
                (edge == 0   ? face.left
                 : edge == 1 ? face.up
                 : edge == 2 ? face.right
                             : face.down) = rank;
                const bool readable =
                    CardEntry::IsPlayableRank(rank) && ElementNumber(element) >= 0;
                ASSERT_EQ(session.SetHandCard(7, face), readable) << rank << " " << element;
                const GameFileContents read = ParseGameText(GameFileText(session.Save()));
                ASSERT_FALSE(read.error) << rank << " " << element << ": " << read.error.where;
                EXPECT_EQ(read.game, session.Save());
                ++(readable ? held : refused);
            }
    EXPECT_GT(held, 0);
    EXPECT_GT(refused, 0);
}

// The hands of a game every case below starts from; `extra` is spliced into the object.
std::string Game(const std::string& extra, const std::string& hands = {}) {
    std::string h = hands;
    if (h.empty()) {
        h = "[";
        for (int i = 0; i < 10; ++i)
            h += std::string(i ? "," : "") + R"({"name":"c)" + std::to_string(i) +
                 R"(","left":"1","up":"1","right":"1","down":"1"})";
        h += "]";
    }
    return R"({"hands":)" + h + extra + "}";
}

// Ten cards, the last one `last` when given, and no card in slot `empty` when given.
std::string Hands(const std::string& last = {}, int empty = 0) {
    std::string h = "[";
    for (int slot = 1; slot <= 10; ++slot) {
        std::string card = R"({"name":"c)" + std::to_string(slot) +
                           R"(","left":"1","up":"1","right":"1","down":"1"})";
        if (slot == empty)
            card = R"({"name":""})";
        if (slot == 10 && !last.empty())
            card = last;
        h += std::string(slot > 1 ? "," : "") + card;
    }
    return h + "]";
}

// The one table of files the reader refuses: each names the field, and the value or the
// reason, so the program and kavessa-solve can say exactly what is wrong and where.
TEST(GameFile, BadFilesAreNamedAndGiveNoGame) {
    struct {
        std::string text;
        GameFileFault fault;
        std::string where;
        std::string detail; // a part of Detail
        PlayRefusal refusal = PlayRefusal::None;
        std::string found = {};
    } const cases[] = {
        {"", GameFileFault::NotJson, "", "at line 1, column 1: syntax error"},
        {"{\"hands\": [", GameFileFault::NotJson, "", "at line 1, column 12: syntax error"},
        {"[1, 2]", GameFileFault::WrongType, "", "object", {}, "array"},
        {"{}", GameFileFault::Missing, "hands", ""},
        {Game("", "[]"), GameFileFault::BadValue, "hands", "0"},
        {Game("", "{}"), GameFileFault::WrongType, "hands", "list", {}, "object"},
        {Game(R"(,"colour":1)"), GameFileFault::UnknownField, "\"colour\"",
         "hands, rules, elements, moves, side, shown"},
        {Game(R"(,"rules":["Same","Reverse"])"), GameFileFault::BadValue, "rules[1]",
         "\"Reverse\""},
        {Game(R"(,"rules":"Same")"), GameFileFault::WrongType, "rules", "list", {}, "string"},
        {Game(R"(,"elements":{"14":"F"})"), GameFileFault::BadValue, "elements.\"14\"", ""},
        {Game(R"(,"elements":{"22":"X"})"), GameFileFault::BadValue, "elements.\"22\"", "\"X\""},
        {Game(R"(,"side":"both")"), GameFileFault::BadValue, "side", "\"both\""},
        {Game("", R"([{"name":"a","up":"10"}])"), GameFileFault::BadValue, "hands", "1"},
        {Game("", Hands("7")), GameFileFault::WrongType, "hands[9]", "object", {}, "number"},
        {Game("", Hands(R"({"left":"1"})")), GameFileFault::Missing, "hands[9].name", ""},
        {Game("", Hands(R"({"name":5})")),
         GameFileFault::WrongType,
         "hands[9].name",
         "string",
         {},
         "number"},
        {Game("", Hands(R"({"name":"x","up":null})")),
         GameFileFault::WrongType,
         "hands[9].up",
         "string",
         {},
         "null"},
        {Game("", Hands(R"({"name":"x","element":"X"})")), GameFileFault::BadValue,
         "hands[9].element", "\"X\""},
        {Game("", Hands(R"({"name":"x","colour":"red"})")), GameFileFault::UnknownField,
         "hands[9].\"colour\"", "name, left, up, right, down, element"},
        // Ranks the rules would not play as written.
        {Game("", Hands(R"({"name":"x","up":"10"})")), GameFileFault::BadValue, "hands[9].up",
         "\"10\""},
        {Game("", Hands(R"({"name":"x","left":"Z"})")), GameFileFault::BadValue, "hands[9].left",
         "\"Z\""},
        {Game("", Hands(R"({"name":"x","down":"a"})")), GameFileFault::BadValue, "hands[9].down",
         "\"a\""},
        // A field named twice would otherwise keep its last value unseen.
        {Game(R"(,"side":"player","side":"opponent")"), GameFileFault::DuplicateField, "side", ""},
        {Game(R"(,"moves":[{"slot":1,"square":11,"slot":2}])"), GameFileFault::DuplicateField,
         "moves[0].slot", ""},
        {Game("", Hands(R"({"name":"x","up":"1","up":"2"})")), GameFileFault::DuplicateField,
         "hands[9].up", ""},
        {Game(R"(,"moves":[{"slot":1}])"), GameFileFault::Missing, "moves[0].square", ""},
        {Game(R"(,"moves":[{"slot":"1","square":11}])"),
         GameFileFault::WrongType,
         "moves[0].slot",
         "whole number",
         {},
         "string"},
        {Game(R"(,"moves":[{"slot":1,"square":11},{"slot":6,"square":11}])"),
         GameFileFault::BadMove, "moves[1]", "11", PlayRefusal::SquareOccupied},
        {Game(R"(,"moves":[{"slot":1,"square":11},{"slot":1,"square":12}])"),
         GameFileFault::BadMove, "moves[1]", "1", PlayRefusal::SlotPlayed},
        {Game(R"(,"moves":[{"slot":6,"square":11}])", Hands({}, 6)), GameFileFault::BadMove,
         "moves[0]", "6", PlayRefusal::SlotEmpty},
        // Numbers are named as the file wrote them, and never wrap onto a real slot or square.
        {Game(R"(,"moves":[{"slot":0,"square":11}])"), GameFileFault::BadMove, "moves[0]", "0",
         PlayRefusal::BadSlot},
        {Game(R"(,"moves":[{"slot":11,"square":11}])"), GameFileFault::BadMove, "moves[0]", "11",
         PlayRefusal::BadSlot},
        {Game(R"(,"moves":[{"slot":18446744073709551615,"square":11}])"), GameFileFault::BadMove,
         "moves[0]", "18446744073709551615", PlayRefusal::BadSlot},
        {Game(R"(,"moves":[{"slot":1,"square":14}])"), GameFileFault::BadMove, "moves[0]", "14",
         PlayRefusal::BadSquare},
        {Game(R"(,"moves":[{"slot":1,"square":-4294967274}])"), GameFileFault::BadMove, "moves[0]",
         "-4294967274", PlayRefusal::BadSquare},
        {Game(R"(,"moves":[{"slot":1,"square":4294967318}])"), GameFileFault::BadMove, "moves[0]",
         "4294967318", PlayRefusal::BadSquare},
        {Game(R"(,"moves":[{"slot":1,"square":99999999999999999999}])"),
         GameFileFault::NumberTooLarge, "moves[0].square", "99999999999999999999"},
        {Game(R"(,"moves":[{"slot":1.5,"square":11}])"), GameFileFault::NotWholeNumber,
         "moves[0].slot", "1.5"},
        {Game(R"(,"moves":[{"slot":1e2,"square":11}])"), GameFileFault::NotWholeNumber,
         "moves[0].slot", "1e2"},
        // Beyond a double: too large as well, at its field.
        {Game(R"(,"moves":[{"slot":1,"square":1e400}])"), GameFileFault::NumberTooLarge,
         "moves[0].square", "1e400"},
        {Game(R"(,"moves":[{"slot":-1E400,"square":11}])"), GameFileFault::NumberTooLarge,
         "moves[0].slot", "-1E400"},
        {Game(R"(,"moves":[{"slot":1,"square":11},1E400])"), GameFileFault::NumberTooLarge,
         "moves[1]", "1E400"},
        // A number stopping the parser where the game's object should be is no field of it.
        {"1e999", GameFileFault::WrongType, "", "object", {}, "number"},
        {"-1e999999", GameFileFault::WrongType, "", "object", {}, "number"},
        {"[-1e999999]", GameFileFault::WrongType, "", "object", {}, "array"},
        // Nothing but white space may follow the game, a NUL byte no more than anything else.
        {Game("") + " x", GameFileFault::NotJson, "", "expected end of input"},
        {Game("") + std::string("\n\0garbage{{{", 12), GameFileFault::NotJson, "",
         "at line 2, column 1: syntax error after the value"},
        {Game("") + std::string("\0", 1), GameFileFault::NotJson, "",
         "at line 1, column " + std::to_string(Game("").size() + 1) + ": "},
        {Game("").substr(0, 20) + std::string("\0", 1) + Game("").substr(20),
         GameFileFault::NotJson, "", "at line 1, column 21: "},
        // Set-up positions that cannot be, and what a set-up, a hidden place or a pool
        // may not hold.
        {Game(R"(,"setup":{"field":{"22":{"slot":4,"owner":"player"}}})", Hands({}, 4)),
         GameFileFault::ImpossibleSetup, "setup.field.\"22\"", "4"},
        {Game(R"(,"setup":{"field":{"22":{"slot":10,"owner":"player"}}})",
              Hands(R"({"hidden":true})")),
         GameFileFault::ImpossibleSetup, "setup.field.\"22\"", "10"},
        {Game(R"(,"setup":{"field":{"12":{"slot":3,"owner":"player"},)"
              R"("31":{"slot":3,"owner":"opponent"}}})"),
         GameFileFault::ImpossibleSetup, "setup.field.\"31\"", "12"},
        {Game(R"(,"setup":{"field":{"22":{"slot":11,"owner":"player"}}})"),
         GameFileFault::ImpossibleSetup, "setup.field.\"22\"", "11"},
        {Game(R"(,"setup":{"field":{"22":{"slot":1,"owner":"both"}}})"), GameFileFault::BadValue,
         "setup.field.\"22\".owner", "\"both\""},
        {Game(R"(,"setup":{"field":{"22":{"slot":1,"owner":1}}})"),
         GameFileFault::WrongType,
         "setup.field.\"22\".owner",
         "string",
         {},
         "number"},
        {Game(R"(,"setup":{"field":{"40":{"slot":1,"owner":"player"}}})"), GameFileFault::BadValue,
         "setup.field.\"40\"", ""},
        {Game(R"(,"setup":{"field":{"22":{"owner":"player"}}})"), GameFileFault::Missing,
         "setup.field.\"22\".slot", ""},
        {Game(R"(,"setup":{"turn":"nobody"})"), GameFileFault::BadValue, "setup.turn",
         "\"nobody\""},
        {Game(R"(,"setup":{"fields":{}})"), GameFileFault::UnknownField, "setup.\"fields\"",
         "field, turn"},
        // A move of a card laid in the set-up.
        {Game(R"(,"setup":{"field":{"22":{"slot":1,"owner":"player"}}},)"
              R"("moves":[{"slot":1,"square":11}])"),
         GameFileFault::BadMove, "moves[0]", "1", PlayRefusal::SlotPlayed},
        // An unknown hidden card cannot be played before it is named.
        {Game(R"(,"moves":[{"slot":10,"square":11}])", Hands(R"({"hidden":true})")),
         GameFileFault::BadMove, "moves[0]", "10", PlayRefusal::SlotEmpty},
        {Game("", Hands(R"({"hidden":1})")),
         GameFileFault::WrongType,
         "hands[9].hidden",
         "true or false",
         {},
         "number"},
        {Game("", Hands(R"({"hidden":false})")), GameFileFault::Missing, "hands[9].name", ""},
        {Game(R"(,"pool":[{"name":"","up":"1"}])"), GameFileFault::BadValue, "pool[0].name",
         "\"\""},
        {Game(R"(,"pool":[{"name":"a","up":"0"}])"), GameFileFault::BadValue, "pool[0].up",
         "\"0\""},
        {Game(R"(,"pool":{})"), GameFileFault::WrongType, "pool", "list", {}, "object"},
        // Text from the file comes back with its control characters escaped.
        {Game(R"(,"rules":["Same\u001b[2J"])"), GameFileFault::BadValue, "rules[0]",
         "\"Same\\e[2J\""},
    };
    for (const auto& c : cases) {
        const GameFileContents read = ParseGameText(c.text);
        EXPECT_EQ(read.error.fault, c.fault) << c.text;
        EXPECT_EQ(read.error.where, c.where) << c.text;
        EXPECT_NE(read.error.detail.find(c.detail), std::string::npos) << c.text << "\n"
                                                                       << read.error.detail;
        EXPECT_EQ(c.detail.empty(), read.error.detail.empty()) << c.text << "\n"
                                                               << read.error.detail;
        EXPECT_EQ(read.error.refusal, c.refusal) << c.text;
        EXPECT_EQ(read.error.found, c.found) << c.text;
        EXPECT_EQ(read.game, SavedGame{}) << c.text;
    }
}

// Text of any length from the file is quoted by its start: a megabyte of it in a message
// froze the window that showed it.
TEST(GameFile, ErrorsQuoteOnlyTheStartOfLongText) {
    const std::string mb(100000, '7');
    const std::string word(100000, 'k');
    std::string deep = R"({"moves":)";
    for (int i = 0; i < 10000; ++i)
        deep += '[';
    deep += R"({"a":1,"a":2})";
    struct {
        std::string text;
        GameFileFault fault;
    } const cases[] = {
        {Game(R"(,"moves":[{"slot":1,"square":)" + mb + "}]"), GameFileFault::NumberTooLarge},
        {Game(R"(,"moves":[{"slot":1,"square":0.)" + mb + "}]"), GameFileFault::NotWholeNumber},
        {Game(R"(,"moves":[{"slot":1,"square":1e)" + mb + "}]"), GameFileFault::NumberTooLarge},
        {Game(",\"" + word + "\":1"), GameFileFault::UnknownField},
        {Game(R"(,"elements":{")" + word + R"(":"F"})"), GameFileFault::BadValue},
        {Game(R"(,"elements":{"22":")" + word + R"("})"), GameFileFault::BadValue},
        {Game(R"(,"rules":[")" + word + R"("])"), GameFileFault::BadValue},
        {Game(R"(,"side":")" + word + R"(")"), GameFileFault::BadValue},
        {Game("", Hands(R"({"name":"x","up":")" + word + R"("})")), GameFileFault::BadValue},
        {"{\"hands\":\"" + word, GameFileFault::NotJson},
        {deep, GameFileFault::DuplicateField},
    };
    for (const auto& c : cases) {
        const GameFileError e = ParseGameText(c.text).error;
        EXPECT_EQ(e.fault, c.fault) << c.text.substr(0, 80);
        EXPECT_LT(e.where.size() + e.detail.size(), 400u)
            << c.text.substr(0, 80) << "\n"
            << e.where.substr(0, 80) << " " << e.detail.substr(0, 200);
        EXPECT_NE((e.where + e.detail).find("\u2026"), std::string::npos)
            << e.where.substr(0, 80) << " " << e.detail.substr(0, 200);
    }
}

} // namespace
} // namespace kav
