// Feeds arbitrary bytes to the catalogue as Cards.ini: every read must return without a
// crash or a hang, every listed name must be one a write accepts, a refused write must leave
// the file as it was, and a write that succeeds must be read back, keep every other card and
// the order of cards, and leave the file unchanged when made a second time.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-corpus-new
//   nice build/fuzz/bin/catalogue_fuzz -max_total_time=180 fuzz-corpus-new fuzz/corpus
//
// New inputs go to fuzz-corpus-new (not kept in the repository); fuzz/corpus holds a few
// seeds and every input that once found a fault.

#include "catalogue/catalogue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of our own for one input, in memory when the system offers it (every write
// flushes the file to its device), removed when the input is done. libFuzzer may end the
// process without running exit handlers, so nothing is left for the end of the run.
struct Folder {
    Folder() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "kavessa-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    fs::path path;
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "catalogue_fuzz: %s\n", what);
        std::abort();
    }
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder folder;
    const fs::path file = folder.path / "Cards.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // 1. Every read.
    kav::Catalogue before(file);
    const std::vector<std::string> names = before.CardNames();
    std::vector<kav::CardEntry> entries;
    for (const std::string& name : names) {
        Check(kav::Catalogue::CheckCardName(name).empty(), "listed a name a write refuses");
        entries.push_back(before.ReadEntry(name));
        (void)before.ReadText(name, "Left", "?");
        (void)before.ReadInt(name, "Element", -1);
        (void)kav::HandCardFromEntry(entries.back(), 6);
    }
    (void)before.ReadEntry("No Such Card");

    // 2. A write: a new card, or the first card replaced.
    const std::string card = names.empty() ? "Fuzz Card" : names.front();
    if (!before.WriteText(card, "Up", "7").empty()) {
        Check(Slurp(file) == std::string(reinterpret_cast<const char*>(data), size),
              "a refused write changed the file");
        return 0;
    }
    std::string written = Slurp(file);
    Check(before.WriteText(card, "Up", "7").empty() && Slurp(file) == written,
          "the same write again changed the file");
    kav::Catalogue after(file);
    Check(after.ReadText(card, "Up") == "7", "the written value did not come back");
    const std::vector<std::string> namesAfter = after.CardNames();
    Check(namesAfter.size() == names.size() + (names.empty() ? 1 : 0), "cards came or went");
    for (std::size_t i = 0; i < names.size(); ++i) {
        Check(namesAfter[i] == names[i], "the order of cards changed");
        if (names[i] == card)
            continue;
        const kav::CardEntry e = after.ReadEntry(names[i]);
        Check(e.Left == entries[i].Left && e.Up == entries[i].Up && e.Right == entries[i].Right &&
                  e.Down == entries[i].Down && e.Element == entries[i].Element,
              "another card changed");
    }
    return 0;
}
