#pragma once
// The card catalogue, Cards.ini: one INI section per card with the keys "Left", "Up",
// "Right", "Down" (rank texts) and "Element" (element number 0..8). UTF-8; a byte-order mark
// and CRLF line ends are accepted.
//
// A Catalogue object serves one task (one picker showing, one deal, one editor showing): it
// reads the file when constructed and keeps nothing between tasks. A missing file is an
// empty catalogue, never an error. Every write reaches the file before it returns and is
// atomic: the new file is written beside the old one and renamed over it, so a failure
// never leaves a half-written or empty catalogue; comments and the order of cards survive.

#include "model/records.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

// A card's entry as the catalogue holds it.
struct CardEntry {
    std::string Name;
    std::string Left, Up, Right, Down; // whole texts, as the card's labels show them
    long long Element = 0;             // as read; 0 when missing or not a whole number

    // The element code the number stands for; numbers outside 0..8 give no element.
    std::string_view Code() const { return ElementCodeOf(Element); }
};

// The record of hand slot `slot` (1..10) filled from an entry: the name's first 14
// characters, Used 0, Owner 0 for slots 1..5 and 1 for 6..10, no bonus, the first character
// of each rank text (empty text: empty rank), the element code.
TCard HandCardFromEntry(const CardEntry& entry, int slot);

class Catalogue {
  public:
    explicit Catalogue(std::filesystem::path file);
    ~Catalogue();
    Catalogue(Catalogue&&) noexcept;
    Catalogue& operator=(Catalogue&&) noexcept;

    // "Cards.ini" in the directory of the running executable.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return path_; }

    // Section names in file order (names that CheckCardName refuses, which only a damaged
    // file can hold, are left out).
    std::vector<std::string> CardNames() const;
    // The value, or `fallback` when the section or key is missing.
    std::string ReadText(std::string_view card, std::string_view key,
                         std::string_view fallback = "") const;
    // The value as a whole number, or `fallback` when missing or not a whole number.
    long long ReadInt(std::string_view card, std::string_view key, long long fallback = 0) const;
    // The four rank texts and the element number of a card (defaults for what is missing).
    CardEntry ReadEntry(std::string_view card) const;

    // Each write returns "" on success, else the reason (in Russian, ready to show to the
    // user). A refused write leaves the file exactly as it was.
    [[nodiscard]] std::string WriteText(std::string_view card, std::string_view key,
                                        std::string_view value);
    [[nodiscard]] std::string WriteInt(std::string_view card, std::string_view key,
                                       long long value);
    // Writes "Left", "Up", "Right", "Down", "Element" of entry.Name in this order, stopping at
    // the first refused write (the keys before it stay written); returns its reason or "".
    [[nodiscard]] std::string WriteCard(const CardEntry& entry);

    // Why `name` cannot be a section name (empty, '[' or ']', a line break or another
    // control character, leading or trailing spaces), or "" when it can.
    static std::string CheckCardName(std::string_view name);

  private:
    struct Parsed; // the file as read, with what a write needs to give it back unchanged

    std::filesystem::path path_;
    std::unique_ptr<Parsed> parsed_;
};

} // namespace kav
