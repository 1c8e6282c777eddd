// Feeds arbitrary bytes to the catalogue as Cards.ini: every read and the check of problems
// must return without a crash or a hang, every listed name must be one a write accepts, and
// a write must keep what it was not asked to change:
//   - a new card is one block inserted into the file, every other byte kept in place;
//   - a card written over changes only its own five key lines: the other lines of the file
//     are the same, in the same order, and every other card reads as before;
//   - a refused write leaves the file as it was; the same write twice changes nothing.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-corpus-new
//   nice build/fuzz/bin/catalogue_fuzz -max_total_time=600 fuzz-corpus-new fuzz/corpus
//
// New inputs go to fuzz-corpus-new (not kept in the repository); fuzz/corpus holds a few
// seeds and every input that once found a fault.

#include "catalogue/catalogue.h"
#include "fuzz_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kav::fuzz::Folder;
using kav::fuzz::Slurp;
using kav::fuzz::Spit;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "catalogue_fuzz: %s\n", what);
        std::abort();
    }
}

// The lines of `text` (split at LF, CR LF or CR, breaks kept) other than key lines of the
// five card keys: what a write over an existing card must leave alone.
std::vector<std::string> OtherLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end != std::string::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n')
            ++next;
        const std::string line = text.substr(start, next - start);
        const std::size_t first = line.find_first_not_of(" \t");
        bool cardKey = false;
        if (first != std::string::npos)
            for (const char* key : {"Left", "Up", "Right", "Down", "Element"}) {
                const std::string k = key;
                if (line.compare(first, k.size(), k) == 0) {
                    const std::size_t after = line.find_first_not_of(" \t", first + k.size());
                    cardKey = cardKey || (after != std::string::npos && line[after] == '=');
                }
            }
        if (!cardKey)
            lines.push_back(line);
        start = next;
    }
    // A last line without a break may get one when a key is added after it.
    if (!lines.empty() && !lines.back().empty() && lines.back().back() != '\n' &&
        lines.back().back() != '\r')
        lines.back() += '\n';
    for (std::string& line : lines) // and a line's break may be CR LF or LF alike
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
    return lines;
}

struct Snapshot {
    std::vector<std::string> names;
    std::vector<kav::CardEntry> entries;
};

Snapshot Read(const fs::path& file) {
    Snapshot s;
    kav::Catalogue c(file);
    s.names = c.CardNames();
    for (const std::string& name : s.names) {
        Check(kav::Catalogue::CheckCardName(name) == kav::CatalogueFault::None,
              "listed a name a write refuses");
        s.entries.push_back(c.ReadEntry(name));
        (void)kav::HandCardFromEntry(s.entries.back(), 6);
    }
    (void)c.ReadEntry("No Such Card");
    (void)c.Problems();
    (void)c.UnplayableCards();
    return s;
}

bool SameEntry(const kav::CardEntry& a, const kav::CardEntry& b) {
    return a.name == b.name && a.left == b.left && a.up == b.up && a.right == b.right &&
           a.down == b.down && a.element == b.element;
}

// Everything but `written` reads as before, in the same order; `written` reads as `want`.
void CheckOthers(const Snapshot& before, const fs::path& file, const kav::CardEntry& want) {
    const Snapshot after = Read(file);
    std::vector<std::string> names = before.names;
    if (std::find(names.begin(), names.end(), want.name) == names.end())
        names.push_back(want.name);
    Check(after.names == names, "cards came or went, or changed order");
    for (std::size_t i = 0; i < after.names.size(); ++i) {
        if (after.names[i] == want.name)
            Check(SameEntry(after.entries[i], want), "the written card did not come back");
        else
            Check(SameEntry(after.entries[i], before.entries[i]), "another card changed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder folder;
    const fs::path file = folder.path / "Cards.ini";
    const std::string original(reinterpret_cast<const char*>(data), size);
    Spit(file, original);
    const Snapshot before = Read(file);

    // 1. A new card: one block inserted, every other byte in place.
    kav::CardEntry added{"Fuzz Card 0", "7", "", "A", "1", 4}; // a name the file lacks
    for (int n = 1;
         std::find(before.names.begin(), before.names.end(), added.name) != before.names.end(); ++n)
        added.name = "Fuzz Card " + std::to_string(n);
    kav::Catalogue c(file);
    const kav::CatalogueError addError = c.WriteCard(added);
    if (addError) {
        Check(Slurp(file) == original, "a refused write changed the file");
    } else {
        const std::string text = Slurp(file);
        std::size_t prefix = 0;
        while (prefix < original.size() && prefix < text.size() && original[prefix] == text[prefix])
            ++prefix;
        std::size_t suffix = 0;
        while (suffix < original.size() - prefix && suffix < text.size() - prefix &&
               original[original.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        Check(prefix + suffix == original.size(), "a new card moved or changed other bytes");
        CheckOthers(before, file, added);
        Check(c.WriteCard(added).ok() && Slurp(file) == text, "the same write changed the file");
        Spit(file, original);
    }

    // 2. The first card written over: only its key lines change.
    if (before.names.empty())
        return 0;
    const kav::CardEntry replaced{before.names.front(), "2", "9", "", "A", 8};
    kav::Catalogue d(file);
    if (const kav::CatalogueError e = d.WriteCard(replaced); e) {
        Check(Slurp(file) == original, "a refused write changed the file");
        Check(e.fault == kav::CatalogueFault::DuplicateKey ||
                  e.fault == kav::CatalogueFault::DuplicateSection ||
                  e.fault == kav::CatalogueFault::NameClash,
              "an unexpected refusal");
        return 0;
    }
    const std::string text = Slurp(file);
    Check(OtherLines(text) == OtherLines(original), "a write over a card changed other lines");
    CheckOthers(before, file, replaced);
    Check(d.WriteCard(replaced).ok() && Slurp(file) == text, "the same write changed the file");
    return 0;
}
