// Where the catalogue is read and written, and which rules document opens, for the program
// in its build tree and installed.

#include "catalogue/catalogue.h"
#include "catalogue/data_places.h"
#include "support/as_nobody.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using kav::DataPlaces;

namespace {

// A sandbox with the four places: prog/ (the executable's folder), share/ (installed data),
// user/ (the user's data folder), work/ (the current folder).
class Sandbox {
  public:
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "kavessa-places-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Dir(const std::string& name) const { return root_ / name; }
    fs::path File(const std::string& dir, const std::string& name) const { return Dir(dir) / name; }
    void Write(const std::string& dir, const std::string& name, const std::string& bytes) const {
        fs::create_directories(Dir(dir));
        std::ofstream(File(dir, name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& dir, const std::string& name) const {
        std::ifstream in(File(dir, name), std::ios::binary);
        if (!in)
            return "<missing>";
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // installed: whether the program runs installed (its data folder exists).
    DataPlaces Places(bool installed) const {
        DataPlaces p;
        p.programDir = Dir("prog");
        p.workingDir = Dir("work");
        p.userDir = Dir("user");
        if (installed)
            p.installedDirs.push_back(Dir("share"));
        return p;
    }
    std::string Which(const fs::path& file) const {
        for (const char* dir : {"prog", "user", "share", "work"})
            if (file == File(dir, "Cards.ini"))
                return dir;
        return "elsewhere: " + file.string();
    }

  private:
    fs::path root_;
};

const std::string kInstalled = "; shipped\n[Ash Wolf]\nLeft=3\nUp=5\nRight=2\nDown=7\nElement=1\n";

struct LookupCase {
    const char* name;
    bool installed;
    std::vector<std::string> present; // folders holding a Cards.ini
    std::string read, written;
};

} // namespace

TEST(CataloguePlaces, ReadAndWrittenCatalogue) {
    const LookupCase cases[] = {
        // The build tree: the file beside the program, even when missing (created there).
        {"build tree", false, {"prog"}, "prog", "prog"},
        {"build tree, no catalogue", false, {}, "prog", "prog"},
        {"build tree ignores a user copy", false, {"prog", "user"}, "prog", "prog"},
        // Installed: a catalogue kept beside the program still comes first, written in place.
        {"installed, copy beside the program", true, {"prog", "user", "share"}, "prog", "prog"},
        {"installed, before the first write", true, {"share"}, "share", "user"},
        {"installed, after the first write", true, {"user", "share"}, "user", "user"},
        {"installed, no catalogue at all", true, {}, "prog", "user"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        fs::create_directories(box.Dir("share"));
        for (const std::string& dir : c.present)
            box.Write(dir, "Cards.ini", dir);

        const DataPlaces places = box.Places(c.installed);
        EXPECT_EQ(box.Which(kav::CatalogueToRead(places)), c.read);
        EXPECT_EQ(box.Which(kav::CatalogueToWrite(places)), c.written);
        // Nothing was written to the catalogues that were there.
        for (const std::string& dir : c.present)
            EXPECT_EQ(box.Read(dir, "Cards.ini"), dir);
    }
}

// The first write of an installed program copies the installed catalogue, comments and all,
// and writes the copy; from then on the copy is read, and the installed file never changes.
// Until that write there is no copy, and the catalogue reads as the installed one.
TEST(CataloguePlaces, FirstWriteCopiesTheInstalledCatalogue) {
    Sandbox box;
    box.Write("share", "Cards.ini", kInstalled);
    const DataPlaces places = box.Places(true);

    kav::Catalogue target(kav::CatalogueToWrite(places), kav::CatalogueToRead(places));
    EXPECT_FALSE(fs::exists(box.File("user", "Cards.ini")));
    EXPECT_EQ(target.CardNames(), std::vector<std::string>{"Ash Wolf"});
    ASSERT_TRUE(target.WriteCard({"Moss Sprite", "1", "2", "3", "4", 6}).ok());

    const kav::Catalogue read(kav::CatalogueToRead(places));
    EXPECT_EQ(box.Which(read.Path()), "user");
    EXPECT_EQ(read.CardNames(), (std::vector<std::string>{"Ash Wolf", "Moss Sprite"}));
    EXPECT_EQ(box.Read("user", "Cards.ini").rfind("; shipped\n", 0), 0u);
    EXPECT_EQ(box.Read("share", "Cards.ini"), kInstalled);

    // A second write goes to the same copy and makes no new one from the installed file.
    kav::Catalogue again(kav::CatalogueToWrite(places), kav::CatalogueToRead(places));
    ASSERT_TRUE(again.WriteCard({"Ash Wolf", "9", "9", "9", "9", 0}).ok());
    EXPECT_EQ(kav::Catalogue(kav::CatalogueToRead(places)).ReadEntry("Ash Wolf").left, "9");
    EXPECT_EQ(box.Read("share", "Cards.ini"), kInstalled);
}

// When the user's folder cannot be made, the write fails with a reason and nothing is written
// anywhere: the windows go on reading the installed catalogue.
TEST(CataloguePlaces, UnwritableUserFolderFailsTheWrite) {
    Sandbox box;
    box.Write("share", "Cards.ini", kInstalled);
    box.Write("", "blocker", "a file where the user's folder would go");
    DataPlaces places = box.Places(true);
    places.userDir = box.File("", "blocker") / "Kavessa";

    kav::Catalogue target(kav::CatalogueToWrite(places), kav::CatalogueToRead(places));
    EXPECT_FALSE(target.WriteCard({"Moss Sprite", "1", "2", "3", "4", 6}).ok());
    EXPECT_EQ(box.Which(kav::CatalogueToRead(places)), "share");
    EXPECT_EQ(box.Read("share", "Cards.ini"), kInstalled);
    EXPECT_FALSE(fs::exists(box.File("prog", "Cards.ini")));
}

// A user's copy that is there but cannot be read (its folder may not be searched) is the one
// read, and says why it cannot be, rather than being looked past for the installed one.
TEST(CataloguePlaces, AnUnreadableUserCopyIsNotLookedPast) {
    Sandbox box;
    box.Write("share", "Cards.ini", kInstalled);
    box.Write("user", "Cards.ini", "[Mine]\n");
    fs::permissions(box.Dir(""),
                    fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::add);
    fs::permissions(box.Dir("user"), fs::perms::none);
    const DataPlaces places = box.Places(true);
    const bool held = kav::test::HoldsForAnOrdinaryUser([&] {
        const kav::Catalogue read(kav::CatalogueToRead(places));
        return read.Path() == box.File("user", "Cards.ini") && read.ReadError().error == EACCES &&
               kav::CatalogueToWrite(places) == read.Path();
    });
    fs::permissions(box.Dir("user"), fs::perms::owner_all);
    EXPECT_TRUE(held);
}

// Any catalogue path other than the program's default is left as it is given.
TEST(CataloguePlaces, GivenPathsStandAsTheyAre) {
    const fs::path chosen = "/nonexistent/chosen/Cards.ini";
    EXPECT_EQ(kav::CatalogueForReading(chosen), chosen);
    EXPECT_EQ(kav::CatalogueForWriting(chosen), chosen);
}

TEST(CataloguePlaces, UserDataFolder) {
    EXPECT_EQ(kav::UserDataDir("/x/data", "/home/u"), fs::path("/x/data/Kavessa"));
    EXPECT_EQ(kav::UserDataDir("relative", "/home/u"), fs::path("/home/u/.local/share/Kavessa"));
    EXPECT_EQ(kav::UserDataDir(nullptr, "/home/u"), fs::path("/home/u/.local/share/Kavessa"));
    EXPECT_EQ(kav::UserDataDir("", "/home/u"), fs::path("/home/u/.local/share/Kavessa"));
    EXPECT_EQ(kav::UserDataDir(nullptr, ""), fs::path());
    EXPECT_EQ(kav::UserDataDir(nullptr, nullptr), fs::path());
}

TEST(RulesDocumentPlaces, FirstCandidatePresent) {
    struct Case {
        const char* name;
        std::string language;
        std::vector<std::string> present; // "folder/name"
        std::string opened;               // "folder/name" or ""
    };
    const std::vector<std::string> everywhere{"work/Rules.htm",    "prog/Rules.htm",
                                              "share/Rules.htm",   "work/Rules.en.htm",
                                              "prog/Rules.en.htm", "share/Rules.en.htm"};
    const Case cases[] = {
        {"ru: working folder first", "ru", everywhere, "work/Rules.htm"},
        {"en: working folder first", "en", everywhere, "work/Rules.en.htm"},
        {"ru: beside the program", "ru", {"prog/Rules.htm", "share/Rules.htm"}, "prog/Rules.htm"},
        {"ru: installed", "ru", {"share/Rules.htm"}, "share/Rules.htm"},
        {"ru never opens the English one", "ru", {"work/Rules.en.htm"}, ""},
        {"en: own language anywhere before Russian",
         "en",
         {"work/Rules.htm", "share/Rules.en.htm"},
         "share/Rules.en.htm"},
        {"en: Russian when there is no English", "en", {"prog/Rules.htm"}, "prog/Rules.htm"},
        {"none anywhere", "en", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        auto split = [](const std::string& file) {
            const std::size_t slash = file.find('/');
            return std::pair{file.substr(0, slash), file.substr(slash + 1)};
        };
        for (const std::string& file : c.present) {
            const auto [dir, name] = split(file);
            box.Write(dir, name, "<html></html>");
        }
        fs::path expected;
        if (!c.opened.empty()) {
            const auto [dir, name] = split(c.opened);
            expected = box.File(dir, name);
        }
        EXPECT_EQ(kav::RulesDocument(box.Places(true), c.language), expected);
    }
}
