// Feeds arbitrary bytes to the catalogue as Cards.ini and removes and renames its cards, as
// kavessa-cards and the card editor do:
//   - a refused removal or rename writes nothing: the file keeps every byte;
//   - a removal takes out one run of whole lines, and every other line stays byte for byte
//     in its order; the card is gone and every other card reads as before;
//   - a rename changes the one section line of the card, every other line byte for byte;
//     the card reads under its new name as it read under the old one.
// The card edited is the first, the last, or a name the file lacks, by the input's last byte.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-edit-new
//   nice build/fuzz/bin/card_edit_fuzz -max_total_time=600 fuzz-edit-new fuzz/corpus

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
        std::fprintf(stderr, "card_edit_fuzz: %s\n", what);
        std::abort();
    }
}

// The lines of `text` with their breaks (LF, CR LF or a lone CR), after a byte-order mark.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (start)
        lines.push_back(text.substr(0, 3));
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end != std::string::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n')
            ++next;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

struct Cards {
    std::vector<std::string> names;
    std::vector<kav::CardEntry> entries;
};

Cards Read(const fs::path& file) {
    Cards c;
    const kav::Catalogue catalogue(file);
    c.names = catalogue.CardNames();
    for (const std::string& name : c.names)
        c.entries.push_back(catalogue.ReadEntry(name));
    return c;
}

bool SameValues(const kav::CardEntry& a, const kav::CardEntry& b) {
    return a.left == b.left && a.up == b.up && a.right == b.right && a.down == b.down &&
           a.element == b.element;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder folder;
    const fs::path file = folder.path / "Cards.ini";
    const std::string original(reinterpret_cast<const char*>(data), size);
    Spit(file, original);
    const Cards before = Read(file);
    const int pick = size ? data[size - 1] % 3 : 0;
    const std::string card = before.names.empty() || pick == 2 ? "No Such Card"
                             : pick == 0                       ? before.names.front()
                                                               : before.names.back();
    const std::vector<std::string> lines = Lines(original);

    // 1. Removal.
    kav::Catalogue c(file);
    if (const kav::CatalogueError e = c.RemoveCard(card); e) {
        Check(Slurp(file) == original, "a refused removal changed the file");
    } else {
        const std::vector<std::string> after = Lines(Slurp(file));
        Check(after.size() < lines.size(), "a removal took out no line");
        // One run of whole lines gone: the lines before it and after it as they were.
        std::size_t head = 0;
        while (head < after.size() && after[head] == lines[head])
            ++head;
        const std::size_t cut = lines.size() - after.size();
        Check(std::equal(after.begin() + static_cast<std::ptrdiff_t>(head), after.end(),
                         lines.begin() + static_cast<std::ptrdiff_t>(head + cut)),
              "a removal changed a line it did not take out");
        const Cards now = Read(file);
        Check(std::find(now.names.begin(), now.names.end(), card) == now.names.end(),
              "the removed card is still there");
        std::size_t j = 0;
        for (std::size_t i = 0; i < before.names.size(); ++i) {
            if (before.names[i] == card)
                continue;
            Check(j < now.names.size() && now.names[j] == before.names[i] &&
                      SameValues(now.entries[j], before.entries[i]),
                  "a removal changed another card");
            ++j;
        }
        Check(j == now.names.size(), "a removal brought a card in");
        Spit(file, original);
    }

    // 2. Rename, to a name of its own.
    std::string to = "Fuzz Renamed 0";
    for (int n = 1; std::find(before.names.begin(), before.names.end(), to) != before.names.end();
         ++n)
        to = "Fuzz Renamed " + std::to_string(n);
    kav::Catalogue d(file);
    if (const kav::CatalogueError e = d.RenameCard(card, to); e) {
        Check(Slurp(file) == original, "a refused rename changed the file");
        return 0;
    }
    const std::vector<std::string> after = Lines(Slurp(file));
    Check(after.size() == lines.size(), "a rename changed the number of lines");
    int changed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (after[i] != lines[i]) {
            ++changed;
            Check(after[i].find(to) != std::string::npos, "a rename changed another line");
        }
    Check(changed == 1, "a rename did not change exactly one line");
    const Cards now = Read(file);
    Check(now.names.size() == before.names.size(), "a rename changed the number of cards");
    for (std::size_t i = 0; i < before.names.size(); ++i) {
        const bool renamed = before.names[i] == card;
        Check(now.names[i] == (renamed ? to : before.names[i]) &&
                  SameValues(now.entries[i], before.entries[i]),
              "a rename changed a card's place or values");
    }
    return 0;
}
