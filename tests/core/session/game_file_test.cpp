#include "session/game_file.h"

#include <gtest/gtest.h>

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
    g.squareElements[4] = "W"; // square 22
    g.squareElements[8] = "H"; // square 33
    g.rules = {.elemental = true, .same = false, .plus = true};
    g.sameWall = true;
    g.moves = {{1, 22}, {8, 11}, {4, 33}};
    g.side = kOpponent;
    return g;
}

TEST(GameFile, TextRoundTrip) {
    const SavedGame g = Sample();
    const GameFileContents read = ParseGameText(GameFileText(g));
    ASSERT_FALSE(read.error) << read.error.where << " " << read.error.detail;
    EXPECT_EQ(read.game, g);
}

TEST(GameFile, WriteIsAtomicAndReadsBack) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavessa-game-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "game.json";
    { std::ofstream(file) << "old"; }
    ASSERT_FALSE(WriteGameFile(file, Sample()));
    EXPECT_EQ(ReadGameFile(file).game, Sample());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no leftovers

    // A write that cannot happen leaves the old file as it was.
    const GameFileError refused = WriteGameFile(dir / "no such folder" / "game.json", Sample());
    EXPECT_EQ(refused.fault, GameFileFault::CannotWrite);
    EXPECT_EQ(ReadGameFile(dir / "missing.json").error.fault, GameFileFault::CannotOpen);
    EXPECT_EQ(ReadGameFile(dir).error.fault, GameFileFault::CannotOpen);
    std::filesystem::resize_file(file, kGameFileLimit + 1);
    EXPECT_EQ(ReadGameFile(file).error.fault, GameFileFault::TooLarge);
    std::filesystem::remove_all(dir);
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

TEST(GameFile, BadFilesAreNamedAndGiveNoGame) {
    struct {
        std::string text;
        GameFileFault fault;
        std::string where;
        PlayRefusal refusal = PlayRefusal::None;
    } const cases[] = {
        {"{\"hands\": [", GameFileFault::NotJson, ""},
        {"[1, 2]", GameFileFault::WrongType, ""},
        {"{}", GameFileFault::Missing, "hands"},
        {Game("", "[]"), GameFileFault::BadValue, "hands"},
        {Game("", "{}"), GameFileFault::WrongType, "hands"},
        {Game(R"(,"colour":1)"), GameFileFault::UnknownField, "\"colour\""},
        {Game(R"(,"rules":["Same","Reverse"])"), GameFileFault::BadValue, "rules[1]"},
        {Game(R"(,"elements":{"14":"F"})"), GameFileFault::BadValue, "elements.\"14\""},
        {Game(R"(,"elements":{"22":"X"})"), GameFileFault::BadValue, "elements.\"22\""},
        {Game(R"(,"side":"both")"), GameFileFault::BadValue, "side"},
        {Game("", R"([{"name":"a","up":"10"}])"), GameFileFault::BadValue, "hands"},
        {Game("", "[" + std::string(R"({"name":"a","up":"10"},)") + R"({"name":"b"},)" +
                      R"({"name":"c"},{"name":"d"},{"name":"e"},{"name":"f"},{"name":"g"},)" +
                      R"({"name":"h"},{"name":"i"},{"name":"j"}])"),
         GameFileFault::BadValue, "hands[0].up"},
        {Game(R"(,"moves":[{"slot":1}])"), GameFileFault::Missing, "moves[0].square"},
        {Game(R"(,"moves":[{"slot":"1","square":11}])"), GameFileFault::WrongType, "moves[0].slot"},
        {Game(R"(,"moves":[{"slot":1,"square":11},{"slot":6,"square":11}])"),
         GameFileFault::BadMove, "moves[1]", PlayRefusal::SquareOccupied},
        {Game(R"(,"moves":[{"slot":1,"square":11},{"slot":1,"square":12}])"),
         GameFileFault::BadMove, "moves[1]", PlayRefusal::SlotPlayed},
        {Game(R"(,"moves":[{"slot":18446744073709551615,"square":11}])"), GameFileFault::BadMove,
         "moves[0]", PlayRefusal::BadSlot},
        {Game(R"(,"moves":[{"slot":1,"square":-4294967274}])"), GameFileFault::BadMove, "moves[0]",
         PlayRefusal::BadSquare},
    };
    for (const auto& c : cases) {
        const GameFileContents read = ParseGameText(c.text);
        EXPECT_EQ(read.error.fault, c.fault) << c.text;
        EXPECT_EQ(read.error.where, c.where) << c.text;
        EXPECT_EQ(read.error.refusal, c.refusal) << c.text;
        EXPECT_EQ(read.game, SavedGame{}) << c.text;
    }

    // A slot without a card cannot be played.
    std::string hands = "[";
    for (int i = 0; i < 10; ++i)
        hands += std::string(i ? "," : "") + (i == 5 ? R"({"name":""})" : R"({"name":"c"})");
    hands += "]";
    const GameFileContents empty =
        ParseGameText(Game(R"(,"moves":[{"slot":6,"square":11}])", hands));
    EXPECT_EQ(empty.error.refusal, PlayRefusal::SlotEmpty);
}

} // namespace
} // namespace kav
