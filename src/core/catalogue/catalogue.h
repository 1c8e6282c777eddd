#pragma once
// The card catalogue, Cards.ini: one INI section per card with the keys "Left", "Up",
// "Right", "Down" (rank texts) and "Element" (element number 0..8). UTF-8; a byte-order mark
// at the start and CRLF line ends are accepted.
//
// The dialect, which reader and writer share:
//   - lines end at LF, CR LF or a lone CR;
//   - a line whose first character after spaces and tabs is '[' is a section line; it names
//     a card when it ends in ']' and the text between the brackets is a name CheckCardName
//     accepts; any other section line still ends the section before it;
//   - "key = value" lines belong to the section above them; key and value are trimmed of
//     spaces and tabs; names and keys are case-sensitive;
//   - lines starting with ';' or '#' are comments; every other line is kept but not read;
//   - a card named by several sections, or a key given twice, reads its first value.
//
// A Catalogue object serves one task on one thread (one picker showing, one deal, one editor
// showing): it reads the file when constructed and keeps nothing between tasks. A missing file is
// an empty catalogue, never an error. A write changes the lines of the one card it writes and keeps
// every other byte of the file; it is one atomic replacement of the file (a new file beside it,
// flushed, renamed over it), made under an exclusive lock on a lock file beside the catalogue after
// reading the file afresh, so a crash leaves every card wholly old or wholly new and two writers
// never undo each other.

#include "catalogue/catalogue_error.h"
#include "model/records.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kav {

class IniText;

// A card's entry as the catalogue holds it.
struct CardEntry {
    std::string name;
    std::string left, up, right, down; // whole texts, as the catalogue holds them
    long long element = 0;             // as read; 0 when missing, -1 when not a whole number

    // The element code the number stands for; numbers outside 0..8 give no element.
    std::string_view Code() const { return ElementCodeOf(element); }
    // Whether a rank text is one the rules play as written: empty, "1" to "9" or "A".
    static bool IsPlayableRank(std::string_view rank);
    // Whether every rank is playable.
    bool HasPlayableRanks() const;
    // Whether the element is one of 0 (none) to 8.
    bool HasKnownElement() const { return element >= 0 && element < kElementCount; }
    // Whether a hand may hold the card as the catalogue gives it: playable ranks and a known
    // element. A card that is not must not reach a hand unnoticed (its element would be
    // dropped, or its ranks played otherwise than written): the picker marks it and the
    // random deal leaves it out.
    bool Playable() const { return HasPlayableRanks() && HasKnownElement(); }
};

// The record of hand slot `slot` (1..10) filled from an entry: the name's first 14
// characters, laid 0, owner 0 for slots 1..5 and 1 for 6..10, no bonus, the first character
// of each rank text (empty text: empty rank), the element code.
Card HandCardFromEntry(const CardEntry& entry, int slot);

// Whether two card names share the 14 characters a hand record keeps of them.
bool SameHandName(std::string_view a, std::string_view b);

// One problem of a catalogue as `Catalogue::Problems` lists them.
struct CatalogueProblem {
    enum class Kind {
        UnreadableLine,   // neither a section, a key, a comment nor blank
        KeyOutsideCard,   // a key line before the first section
        BadSection,       // a section line with no closing ']' or a name a write refuses
        DuplicateSection, // a second section of the same card
        DuplicateKey,     // a key given twice in one card
        BadRank,          // a rank other than empty, "1".."9" or "A"
        BadElement,       // an element that is not a whole number 0..8
        NameClash,        // shares its first 14 characters with `other`, listed earlier
    };
    Kind kind;
    int line = 0;         // 1-based
    std::string lineText; // the line as the file holds it (Excerpt: at most its start)
    std::string card;
    std::string key;
    std::string other;
};

class Catalogue {
  public:
    explicit Catalogue(std::filesystem::path file);
    // A catalogue whose file may not exist yet and then starts as a copy of `startFrom` (the
    // catalogue the program reads, for the user's own copy): while `file` is missing it reads
    // as `startFrom`, and a write makes `file` from `startFrom`'s text as it is at the write,
    // under the write's lock, so that two first writes at once both keep their card.
    Catalogue(std::filesystem::path file, std::filesystem::path startFrom);
    ~Catalogue();
    Catalogue(Catalogue&&) noexcept;
    Catalogue& operator=(Catalogue&&) noexcept;

    // "Cards.ini" in the directory of the running executable.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return path_; }
    // Whether the file was there when read (a missing file reads as an empty catalogue).
    bool Found() const;
    // Why the file could not be read (not a regular file, no permission, ...); ok() when it
    // was read or is missing. A catalogue that could not be read is empty.
    const CatalogueError& ReadError() const;

    // Names of the card sections in file order, each once.
    std::vector<std::string> CardNames() const;
    // The value, or `fallback` when the section or key is missing.
    std::string ReadText(std::string_view card, std::string_view key,
                         std::string_view fallback = "") const;
    // The value as a whole number, or `fallback` when missing or not a whole number.
    long long ReadInt(std::string_view card, std::string_view key, long long fallback = 0) const;
    // The four rank texts and the element number of a card (defaults for what is missing).
    CardEntry ReadEntry(std::string_view card) const;
    // The names of the cards that are not Playable, in file order.
    std::vector<std::string> UnplayableCards() const;
    // The card other than `name` whose first 14 characters are those of `name`, or "".
    std::string HandNameClash(std::string_view name) const;
    // Every problem of the file, in line order.
    std::vector<CatalogueProblem> Problems() const;

    // Writes "Left", "Up", "Right", "Down" and "Element" of entry.name in one replacement
    // of the file: a new card goes at the end of the cards, an existing one has its five
    // lines replaced in place (a missing key is added beside its neighbours), and no other
    // line changes. Refused, with nothing written, for a name CheckCardName refuses, for a
    // name that shares its first 14 characters with another card, for values a line cannot
    // carry back, and for a card the file holds twice or with a repeated key among the five.
    [[nodiscard]] CatalogueError WriteCard(const CardEntry& entry);
    // The same for one key of one card (no check of 14-character clashes).
    [[nodiscard]] CatalogueError WriteText(std::string_view card, std::string_view key,
                                           std::string_view value);
    [[nodiscard]] CatalogueError WriteInt(std::string_view card, std::string_view key,
                                          long long value);

    // Removes card `name` in one replacement of the file, as a write does: its section goes
    // with the blank lines after it, and no other line changes. Refused, with nothing
    // written, for a card the file does not hold or holds twice.
    [[nodiscard]] CatalogueError RemoveCard(std::string_view name);
    // Renames card `from` to `to` in one replacement of the file: only its section line
    // changes. Refused, with nothing written, as RemoveCard is, and for a new name
    // CheckCardName refuses, one another card has, or one that shares its first 14
    // characters with another card.
    [[nodiscard]] CatalogueError RenameCard(std::string_view from, std::string_view to);

    // Why `name` cannot be a card name, or None when it can.
    static CatalogueFault CheckCardName(std::string_view name);

  private:
    struct State; // the text and whether it came from a file
    // Computes the new text from the file as it is under the lock; a refusal comes back in
    // the error and nothing is written.
    using Edit = std::function<std::string(const IniText&, CatalogueError&)>;

    static std::unique_ptr<State> Load(const std::filesystem::path& path);
    [[nodiscard]] CatalogueError
    Write(std::string_view card, const std::vector<std::pair<std::string, std::string>>& values,
          bool checkClash);
    // One locked read-edit-replace of the file; `card` is named in its errors.
    [[nodiscard]] CatalogueError Replace(std::string_view card, const Edit& edit);

    const IniText& Ready() const;

    std::filesystem::path path_;
    std::filesystem::path startFrom_; // see the constructor; empty for none
    std::unique_ptr<State> state_;
};

} // namespace kav
