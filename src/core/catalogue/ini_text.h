#pragma once
// The catalogue's INI text, read without losing a byte: the file's bytes split into lines,
// each with what it is to the reader (catalogue.h describes the dialect), and edits that
// change only the lines they must and keep every other byte as it was.

#include "catalogue/catalogue_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kav {

// Why a text cannot be carried by one line and read back unchanged.
enum class TextFault { None, NotUtf8, Control, OuterSpace };

// Well-formed UTF-8, no control characters (C0, DEL, C1: line breaks among them), and no
// spaces at either end (the reader trims them).
TextFault CheckLineText(std::string_view text);
// Why `name` cannot name a section the reader takes for a card, or None.
CatalogueFault CheckSectionName(std::string_view name);
// Whether `key` can be written as a key and read back as the same key.
bool IsWritableKey(std::string_view key);

class IniText {
  public:
    enum class Kind : std::uint8_t { Blank, Comment, Section, Key, Unreadable };
    // Offsets into `bytes`, kept small: a catalogue of 100,000 cards has 700,000 lines.
    struct Line {
        std::uint32_t begin = 0; // first byte (after a leading byte-order mark)
        std::uint32_t end = 0;   // the byte after the line's text
        std::uint32_t next = 0;  // the first byte of the next line (after the line break)
        std::uint32_t keyBegin = 0, keySize = 0;     // a key line's key; a section's name
        std::uint32_t valueBegin = 0, valueSize = 0; // a key line's value
        std::int32_t section = -1; // the section the line belongs to (-1: before the first)
        Kind kind = Kind::Blank;
        bool closed = false; // a section line that ends in ']'
    };
    struct Section {
        std::size_t header = 0; // index of its section line
        std::size_t end = 0;    // index of the line after its last line
        bool card = false;      // names a card
        std::string_view name;
        int nextSame = -1; // the next section with the same name
    };
    using Values = std::vector<std::pair<std::string, std::string>>;

    // A catalogue of this many bytes or more is not read: 100,000 cards take about 7 MB, and
    // a file a hundred times larger than any catalogue would only fill the memory.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 20;

    // `parseNow` false leaves the lines unread until Parse: a writer is often done with the
    // text it wrote.
    explicit IniText(std::string bytes = {}, bool parseNow = true);
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    bool Parsed() const { return parsed_; }
    void Parse();

    const std::string& Bytes() const { return bytes_; }
    const std::vector<Line>& Lines() const { return lines_; }
    const std::vector<Section>& Sections() const { return sections_; }
    // The first section of each card, in file order.
    const std::vector<int>& CardOrder() const { return cardOrder_; }

    std::string_view KeyOf(const Line& line) const {
        return std::string_view(bytes_).substr(line.keyBegin, line.keySize);
    }
    std::string_view ValueOf(const Line& line) const {
        return std::string_view(bytes_).substr(line.valueBegin, line.valueSize);
    }
    std::string_view LineText(std::size_t i) const {
        return std::string_view(bytes_).substr(lines_[i].begin, lines_[i].end - lines_[i].begin);
    }

    // The first section of card `name`, or -1.
    int FirstSection(std::string_view name) const;
    // The card other than `name` whose first 14 characters are those of `name`, or "".
    std::string HandNameClash(std::string_view name) const;
    // The first value of `key` in the sections of `card`, or nothing.
    std::optional<std::string_view> Value(std::string_view card, std::string_view key) const;

    // The text with `values` of `card` set: only the lines of that card change; a new card
    // goes after the last card. A refusal (the card named twice, or one of the keys given
    // twice) comes back in `error`.
    std::string Edited(std::string_view card, const Values& values, CatalogueError& error) const;
    // The text without the section of `card`: its lines up to its last key and the blank lines
    // after them (the blank lines before it when it is the last thing in the file); comments
    // after its keys stay, with the card that follows. Refused for a card the text does not
    // hold (NoSuchCard) or holds twice.
    std::string Removed(std::string_view card, CatalogueError& error) const;
    // The text with the section line of `card` naming `to` instead; every other byte, that
    // line's spacing included, stays. Refused as Removed is; `to` is not checked.
    std::string Renamed(std::string_view card, std::string_view to, CatalogueError& error) const;

  private:
    std::size_t Slot(std::string_view name) const;
    static void Classify(Line& line, std::string_view all);
    std::string_view LineBreak() const;
    std::string_view BreakBefore(std::size_t i) const;
    CatalogueError LineFault(CatalogueFault fault, std::size_t line, std::string_view card,
                             std::string_view key) const;
    // The only section of `card`, or nullptr with the refusal in `error`.
    const Section* OnlySection(std::string_view card, CatalogueError& error) const;
    // The section's last line that is neither blank nor a comment (its header when none).
    std::size_t LastContent(const Section& s) const;
    std::string WithNewSection(std::string_view card, const Values& values) const;
    std::string WithValuesSet(const Section& s, std::string_view card, const Values& values,
                              CatalogueError& error) const;

    std::string bytes_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    // Card name -> its first section: open addressing over a power-of-two table of section
    // numbers (-1 free), filled once by Parse.
    std::vector<int> nameSlots_;
    std::vector<int> cardOrder_;
    bool parsed_ = false;
};

} // namespace kav
