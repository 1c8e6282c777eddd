#include "session/game_document.h"

#include "support/as_nobody.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kav {
namespace {

// A whole game of nine moves on ten distinct cards, and the same hands with no move.
SavedGame NineMoves() {
    SavedGame g;
    const char* ranks[] = {"1357", "2468", "3579", "4681", "5792",
                           "6813", "7924", "8135", "9246", "A357"};
    for (int i = 0; i < 10; ++i)
        g.hands[i] = {"card " + std::to_string(i + 1), std::string(1, ranks[i][0]),
                      std::string(1, ranks[i][1]),     std::string(1, ranks[i][2]),
                      std::string(1, ranks[i][3]),     ""};
    g.moves = {{1, 11}, {6, 12}, {2, 13}, {7, 21}, {3, 22}, {8, 23}, {4, 31}, {9, 32}, {5, 33}};
    return g;
}

class GameDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kavessa-document-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        nineFile = dir / "nine.kavessa";
        std::ofstream(nineFile) << GameFileText(NineMoves());
        badFile = dir / "bad.kavessa";
        std::ofstream(badFile) << "{\"hands\": 3}";
        SavedGame start = NineMoves();
        start.moves.clear();
        session.Open(start);
        document.Detach();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // One step of a script; false when it was refused.
    bool Run(const std::string& step) {
        const std::vector<MoveChoice> nine = NineMoves().moves;
        if (step == "open")
            return document.Open(nineFile).opened;
        if (step == "reopen")
            return document.Open(dir / "saved.kavessa").opened;
        if (step == "bad") {
            const GameDocument::Outcome outcome = document.Open(badFile);
            return !outcome.opened && outcome.error.fault == GameFileFault::WrongType;
        }
        if (step == "save")
            return !document.SaveAs(dir / "saved.kavessa");
        if (step == "play") { // the game's own next move
            const MoveChoice move = nine[static_cast<std::size_t>(session.MovesMade())];
            return session.PlayCard(move.slot, move.square).played();
        }
        if (step == "other") { // another card of the side to play, on the same square
            const MoveChoice move = nine[static_cast<std::size_t>(session.MovesMade())];
            return session
                .PlayCard(move.slot == 5 || move.slot == 10 ? move.slot - 1 : move.slot + 1,
                          move.square)
                .played();
        }
        if (step == "back")
            return session.TakeBack();
        if (step == "redo")
            return session.Redo();
        if (step.rfind("goto", 0) == 0)
            return session.GoToMove(std::stoi(step.substr(4)));
        if (step == "paste") {
            SavedGame three = NineMoves();
            three.moves.resize(3);
            return document.Paste(GameFileText(three)).opened;
        }
        if (step == "new") {
            session.Open(SavedGame{});
            document.Detach();
            return true;
        }
        if (step == "replay") {
            const bool replayed = session.ReplayDeal();
            document.Detach();
            return replayed;
        }
        ADD_FAILURE() << "unknown step " << step;
        return false;
    }

    std::filesystem::path dir, nineFile, badFile;
    GameSession session;
    GameDocument document{session};
};

struct Script {
    const char* steps;
    bool unsaved;
    const char* file; // the document's file name, "" for none
    int moves;        // moves the game holds, those to redo included
    int shown;        // moves made on the table
};

// After each script the session tells the document of its changes, as the window does.
TEST_F(GameDocumentTest, Scripts) {
    const Script scripts[] = {
        {"open", false, "nine.kavessa", 9, 9},
        // Stepping through the moves is no change.
        {"open back back", false, "nine.kavessa", 9, 7},
        {"open goto3 redo goto0", false, "nine.kavessa", 9, 0},
        {"open back redo", false, "nine.kavessa", 9, 9},
        // A move after stepping back replaces the later ones: a change.
        {"open back back other", true, "nine.kavessa", 8, 8},
        {"open back back play", true, "nine.kavessa", 8, 8},
        // Saved from a position stepped back to: every move kept, that position shown.
        {"open goto3 save reopen", false, "saved.kavessa", 9, 3},
        {"open back back save back reopen", false, "saved.kavessa", 9, 7},
        {"open goto0 save reopen", false, "saved.kavessa", 9, 0},
        {"play play", true, "", 2, 2},
        {"play play back back", true, "", 2, 0},
        {"play play save", false, "saved.kavessa", 2, 2},
        {"play play back save reopen", false, "saved.kavessa", 2, 1},
        // A pasted game belongs to no file; with moves it is unsaved.
        {"open paste", true, "", 3, 3},
        {"play save paste", true, "", 3, 3},
        {"open new", false, "", 0, 0},
        {"open back replay", false, "", 0, 0},
        // A file that is no saved game changes nothing.
        {"open back bad", false, "nine.kavessa", 9, 8},
        {"play bad", true, "", 1, 1},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.steps);
        TearDown();
        SetUp();
        std::istringstream steps(script.steps);
        for (std::string step; steps >> step;) {
            ASSERT_TRUE(Run(step)) << step;
            document.SessionChanged();
        }
        EXPECT_EQ(document.Unsaved(), script.unsaved);
        EXPECT_EQ(document.File().filename().string(), script.file);
        EXPECT_EQ(static_cast<int>(session.Moves().size()), script.moves);
        EXPECT_EQ(session.MovesMade(), script.shown);
    }
}

TEST_F(GameDocumentTest, SavedFromAnyPositionHoldsEveryMove) {
    ASSERT_TRUE(Run("open"));
    ASSERT_TRUE(session.GoToMove(4));
    ASSERT_FALSE(document.SaveAs(dir / "saved.kavessa"));
    const GameFileContents read = ReadGameFile(dir / "saved.kavessa");
    ASSERT_FALSE(read.error);
    EXPECT_EQ(read.game.moves, NineMoves().moves);
    EXPECT_EQ(read.game.shown, 4u);
    EXPECT_EQ(document.SavedText(), GameFileText(read.game));
    // The copy is the whole game too.
    EXPECT_EQ(ParseGameText(document.Copy()).game, read.game);
}

// A game set up from a position, with a card the program knows but shows face down: stepping
// back over that card's move neither marks the game unsaved nor loses the set-up, and saving
// there keeps every move.
TEST_F(GameDocumentTest, ASetUpGameSteppedBackKeepsItsStartAndMoves) {
    ASSERT_TRUE(session.SetupLay(1, 22));
    ASSERT_TRUE(session.SetHidden(2, true));
    ASSERT_TRUE(session.MakeStart());
    ASSERT_FALSE(document.SaveAs(dir / "saved.kavessa"));
    ASSERT_TRUE(session.PlayCard(2, 11).played());
    ASSERT_TRUE(session.PlayCard(7, 33).played());
    ASSERT_FALSE(document.SaveAs(dir / "saved.kavessa"));
    ASSERT_TRUE(session.TakeBack());
    ASSERT_TRUE(session.TakeBack());
    document.SessionChanged();
    EXPECT_FALSE(document.Unsaved());
    ASSERT_FALSE(document.SaveAs(dir / "saved.kavessa"));
    const GameFileContents read = ReadGameFile(dir / "saved.kavessa");
    ASSERT_FALSE(read.error);
    EXPECT_EQ(read.game.moves, (std::vector<MoveChoice>{{2, 11}, {7, 33}}));
    EXPECT_EQ(read.game.shown, 0u);
    ASSERT_TRUE(read.game.setup);
    EXPECT_EQ(read.game.setup, session.WholeGame().setup);
    EXPECT_TRUE(read.game.hidden[1]); // face down again at the position shown
    ASSERT_TRUE(Run("reopen"));
    EXPECT_EQ(session.MovesMade(), 0);
    EXPECT_TRUE(session.Hidden(2));
    EXPECT_TRUE(session.Redo());
    EXPECT_TRUE(session.Redo());
    EXPECT_FALSE(document.Unsaved());
}

TEST(GameFileShown, ReadAndChecked) {
    SavedGame g = NineMoves();
    g.shown = 4;
    const std::string text = GameFileText(g);
    EXPECT_NE(text.find("\"shown\": 4"), std::string::npos) << text;
    EXPECT_EQ(ParseGameText(text).game, g);
    // Shown at the last move, the file is as it always was: no field of its own.
    g.shown = 9;
    EXPECT_EQ(GameFileText(g).find("shown"), std::string::npos);
    g.shown.reset();
    EXPECT_EQ(ParseGameText(GameFileText(g)).game.ShownMoves(), 9u);
    for (const char* bad : {"10", "-1", "\"3\""}) {
        std::string text9 = GameFileText(g);
        text9.insert(text9.rfind('}'), ", \"shown\": " + std::string(bad));
        const GameFileError error = ParseGameText(text9).error;
        EXPECT_TRUE(error) << bad;
        EXPECT_EQ(error.where, "shown") << bad;
    }
}

// Every file that cannot be opened is named by what stands at its place.
TEST_F(GameDocumentTest, CauseOfAFileNotOpened) {
    const std::filesystem::path file = dir / "game.kavessa";
    struct Case {
        const char* name;
        std::function<void()> make;
        FileCause cause;
    };
    const Case cases[] = {
        {"missing", [] {}, FileCause::Missing},
        {"folder", [&] { std::filesystem::create_directory(file); }, FileCause::Folder},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, FileCause::Fifo},
        {"device", [&] { std::filesystem::create_symlink("/dev/null", file); }, FileCause::Device},
        {"link loop",
         [&] {
             std::filesystem::create_symlink(dir / "other", file);
             std::filesystem::create_symlink(file, dir / "other");
         },
         FileCause::LinkLoop},
        {"dangling link", [&] { std::filesystem::create_symlink(dir / "nothing", file); },
         FileCause::Missing},
        {"missing folder on the way", [&] { std::ofstream(dir / "plain"); }, FileCause::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make();
        const std::filesystem::path path =
            std::string(c.name) == "missing folder on the way" ? dir / "plain" / "game" : file;
        const GameDocument::Outcome outcome = document.Open(path);
        EXPECT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.error.fault, GameFileFault::CannotOpen);
        EXPECT_EQ(outcome.error.cause, c.cause);
    }
    // A file, or a folder on the way, that may not be read, as an ordinary user meets it.
    TearDown();
    SetUp();
    std::ofstream(file) << GameFileText(NineMoves());
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_TRUE(test::HoldsForAnOrdinaryUser(
        [&] { return ReadGameFile(file).error.cause == FileCause::NoPermission; }));
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_TRUE(test::HoldsForAnOrdinaryUser(
        [&] { return ReadGameFile(file).error.cause == FileCause::NoPermission; }));
}

// A game that cannot be saved is named by what stands at its place, or by the system's own
// error number; nothing is created at the place or beside it, and a file kept is unchanged.
TEST_F(GameDocumentTest, CauseOfAGameNotSaved) {
    const std::filesystem::path file = dir / "game.kavessa";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::filesystem::path path;
        FileCause cause;
        int error; // the system's number, 0 where the cause says it all
    };
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(file); }, file, FileCause::Folder, 0},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, file, FileCause::Fifo, 0},
        {"link to a fifo",
         [&] {
             ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(dir / "pipe", file);
         },
         file, FileCause::Fifo, 0},
        {"dangling link", [&] { std::filesystem::create_symlink(dir / "nothing", file); }, file,
         FileCause::DanglingLink, 0},
        {"link loop",
         [&] {
             std::filesystem::create_symlink(dir / "other", file);
             std::filesystem::create_symlink(file, dir / "other");
         },
         file, FileCause::LinkLoop, ELOOP},
        {"read-only file",
         [&] {
             std::ofstream(file) << "kept";
             std::filesystem::permissions(file, std::filesystem::perms::owner_read);
         },
         file, FileCause::NoPermission, EACCES},
        {"missing folder", [] {}, dir / "gone" / "game.kavessa", FileCause::Missing, ENOENT},
        {"a file on the way", [&] { std::ofstream(dir / "plain") << "kept"; },
         dir / "plain" / "game.kavessa", FileCause::Missing, ENOTDIR},
    };
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    };
    auto bytes = [](const std::filesystem::path& f) {
        std::ostringstream text;
        text << std::ifstream(f).rdbuf();
        return text.str();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make();
        const std::set<std::string> before = listing();
        const GameFileError error = WriteGameFile(c.path, NineMoves());
        EXPECT_EQ(error.fault, GameFileFault::CannotWrite);
        EXPECT_EQ(error.cause, c.cause);
        EXPECT_EQ(error.error, c.error);
        EXPECT_EQ(listing(), before);
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file))) {
            EXPECT_EQ(bytes(file), "kept");
        }
    }
    // A device of the test's own (as /dev/null's), so that a fault replaces nothing of the
    // system's.
    TearDown();
    SetUp();
    if (::mknod((dir / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        std::filesystem::create_symlink(dir / "null", file);
        EXPECT_EQ(WriteGameFile(file, NineMoves()).cause, FileCause::Device);
        EXPECT_TRUE(std::filesystem::is_character_file(dir / "null"));
    }
}

TEST(RecentGames, Rule) {
    const std::set<std::string> present = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    auto exists = [&](const std::string& f) { return present.count(f) > 0; };
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        List list;
        const char* added; // nullptr: only tidied
        List shown;
    };
    const Case cases[] = {
        {"order kept", {"c", "a", "b"}, nullptr, {"c", "a", "b"}},
        {"added first", {"c", "a", "b"}, "d", {"d", "c", "a", "b"}},
        {"added again moves up", {"c", "a", "b"}, "b", {"b", "c", "a"}},
        {"repeats dropped", {"a", "b", "a", "b"}, nullptr, {"a", "b"}},
        {"empty entries dropped", {"", "a", ""}, nullptr, {"a"}},
        {"missing files dropped", {"gone", "a", "lost"}, nullptr, {"a"}},
        {"cut to eight",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         nullptr,
         {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"added to a full list",
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         "j",
         {"j", "a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.added ? AddRecentGame(c.list, c.added, exists)
                          : TidyRecentGames(c.list, exists),
                  c.shown);
    }
    // A thousand entries are cut before any is looked at past the eighth kept.
    List thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.push_back(i % 2 ? "a" : std::string(1, static_cast<char>('a' + i % 10)));
    EXPECT_LE(TidyRecentGames(thousand, exists).size(), kRecentGamesKept);
    // By default the system says what exists.
    EXPECT_EQ(TidyRecentGames({"/no/such/kavessa/game", std::filesystem::temp_directory_path()}),
              List{std::filesystem::temp_directory_path().string()});
}

} // namespace
} // namespace kav
