/*
 * Parses catalogue text into lines and sections, and builds edited copies of those bytes in which
 * every line that is not edited stays byte for byte as it was. Parse splits the bytes into Line
 * records of offsets (text start, text end, start of the next line) and classifies each one. It
 * then groups the lines into sections and indexes card names in an open-addressed hash table,
 * chaining later sections of the same name through nextSame. Value, Edited, Removed and Renamed
 * all look cards up through that index and never change the object: the edits return a new string
 * for the caller to write. Without Parse the index is empty, so the text holds no cards.
 */
#include "catalogue/ini_text.h"

#include "model/game.h"
#include "model/printable.h"

#include <algorithm>
#include <cstdint>

namespace kav {

namespace {

// A UTF-8 byte order mark: Parse starts after it, and the edits keep it in front of the first
// line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Trims only spaces and tabs, and gives an empty view for an all-blank string; for example "
// a=b\t" gives "a=b".
std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

} // namespace

// Walks the text one code point at a time, so a malformed sequence is reported before any control
// character that comes after it, and both are reported before outer spaces.
TextFault CheckLineText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = WellFormedUtf8Length(text.substr(i));
        if (n == 0)
            return TextFault::NotUtf8;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // C1 control characters U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F, so
        // a two-byte sequence led by 0xC2 with a second byte below 0xA0 is one of them.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c < 0x20 || c == 0x7F || c1)
            return TextFault::Control;
        i += n;
    }
    // Tabs have already failed as Control, so only the plain space is left to check at the two
    // ends.
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return TextFault::OuterSpace;
    return TextFault::None;
}

// The checks run in a fixed order, so a name with both a bracket and bad UTF-8 reports
// NameBracket.
CatalogueFault CheckSectionName(std::string_view name) {
    if (name.empty())
        return CatalogueFault::EmptyName;
    if (name.find_first_of("[]") != std::string_view::npos)
        return CatalogueFault::NameBracket;
    switch (CheckLineText(name)) {
    case TextFault::NotUtf8:
        return CatalogueFault::NameNotUtf8;
    case TextFault::Control:
        return CatalogueFault::NameControl;
    case TextFault::OuterSpace:
        return CatalogueFault::NameOuterSpace;
    case TextFault::None:
        break;
    }
    return CatalogueFault::None;
}

// Refuses any key that would read back differently once written: '=' would split it, a leading '['
// would make a section and ';' or '#' a comment, and outer blanks would be trimmed off by
// Classify.
bool IsWritableKey(std::string_view key) {
    return !key.empty() && Trim(key) == key && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';' && key.front() != '#' &&
           CheckLineText(key) == TextFault::None;
}

IniText::IniText(std::string bytes, bool parseNow) : bytes_(std::move(bytes)) {
    if (parseNow)
        Parse();
}

void IniText::Parse() {
    parsed_ = true;
    const std::string_view all = bytes_;
    // Only a size hint: a file broken by lone CRs can hold more lines than it has LFs.
    lines_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    std::size_t pos = all.starts_with(kBom) ? kBom.size() : 0;
    while (pos < all.size()) {
        Line line;
        line.begin = static_cast<std::uint32_t>(pos);
        std::size_t end = pos;
        // CR, LF and CRLF each end a line, and a CR followed by an LF counts as a single break;
        // "a\n\rb" still gives three lines, because the CR there begins a blank line of its own.
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        std::size_t next = end;
        if (next < all.size() && all[next] == '\r')
            ++next;
        if (next < all.size() && all[next] == '\n' && (next == end || all[next - 1] == '\r'))
            ++next;
        line.end = static_cast<std::uint32_t>(end);
        line.next = static_cast<std::uint32_t>(next);
        pos = next;
        Classify(line, all);
        lines_.push_back(line);
    }
    const auto headers = static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [](const Line& l) { return l.kind == Kind::Section; }));
    // A power of two, because Slot masks the hash with it, and at least twice the header count, so
    // the table is never more than half full and probing always reaches a free slot. For example,
    // 20 headers give 64 slots.
    std::size_t slots = 16;
    while (slots < 2 * headers)
        slots *= 2;
    nameSlots_.assign(slots, -1);
    // Sections and the cards they name.
    int current = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            if (current >= 0)
                sections_[static_cast<std::size_t>(current)].end = i;
            Section s;
            s.header = i;
            s.name = KeyOf(line);
            // Unclosed or badly named headers still start sections, so the keys under them are not
            // counted in the card above, but they are never indexed as cards.
            s.card = line.closed && CheckSectionName(s.name) == CatalogueFault::None;
            sections_.push_back(s);
            current = static_cast<int>(sections_.size()) - 1;
            // The first section of a name takes the slot and enters cardOrder_; a later one is
            // appended to the end of the chain, so the chain follows file order and OnlySection
            // can tell a duplicate.
            if (s.card) {
                int& slot = nameSlots_[Slot(s.name)];
                if (slot < 0) {
                    slot = current;
                    cardOrder_.push_back(current);
                } else {
                    int last = slot;
                    while (sections_[static_cast<std::size_t>(last)].nextSame >= 0)
                        last = sections_[static_cast<std::size_t>(last)].nextSame;
                    sections_[static_cast<std::size_t>(last)].nextSame = current;
                }
            }
        }
        // Lines before the first header belong to no section and get -1.
        line.section = current;
    }
    if (current >= 0)
        sections_[static_cast<std::size_t>(current)].end = lines_.size();
}

// The slot of `name` in nameSlots_: the one holding its first section, or the free one
// where it goes.
std::size_t IniText::Slot(std::string_view name) const {
    // Probes linearly from the hash; the loop ends because the table always has free slots.
    std::uint64_t hash = 0xcbf29ce484222325u; // FNV-1a
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    const std::size_t mask = nameSlots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const int slot = nameSlots_[i];
        if (slot < 0 || sections_[static_cast<std::size_t>(slot)].name == name)
            return i;
    }
}
// The first section of card `name`, or -1.
int IniText::FirstSection(std::string_view name) const {
    // An empty table means Parse never ran.
    return nameSlots_.empty() ? -1 : nameSlots_[Slot(name)];
}

// A section line keeps the text between its brackets as its key.
void IniText::Classify(Line& line, std::string_view all) {
    // The tests run in order, so "[a]=b" is classified as a section, not a key. "=x", with an
    // empty key, is Unreadable, and an unclosed "[abc" stays a Section with closed false and no
    // name.
    const std::string_view t = Trim(all.substr(line.begin, line.end - line.begin));
    auto at = [&](std::string_view part) {
        return static_cast<std::uint32_t>(part.data() - all.data());
    };
    if (t.empty()) {
        line.kind = Kind::Blank;
    } else if (t.front() == ';' || t.front() == '#') {
        line.kind = Kind::Comment;
    } else if (t.front() == '[') {
        line.kind = Kind::Section;
        if (t.size() >= 2 && t.back() == ']') {
            line.keyBegin = at(t) + 1;
            line.keySize = static_cast<std::uint32_t>(t.size() - 2);
            line.closed = true;
        }
    } else if (const std::size_t eq = t.find('=');
               eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
        line.kind = Kind::Key;
        const std::string_view key = Trim(t.substr(0, eq));
        const std::string_view value = Trim(t.substr(eq + 1));
        line.keyBegin = at(key);
        line.keySize = static_cast<std::uint32_t>(key.size());
        line.valueBegin = value.empty() ? at(t) : at(value);
        line.valueSize = static_cast<std::uint32_t>(value.size());
    } else {
        line.kind = Kind::Unreadable;
    }
}

// The card other than `name` whose first 14 characters are those of `name`, or "".
std::string IniText::HandNameClash(std::string_view name) const {
    // Looks only at first sections, in file order, and returns the first clash it finds.
    for (int s : cardOrder_) {
        const std::string_view other = sections_[static_cast<std::size_t>(s)].name;
        if (other != name && CardName(other) == CardName(name))
            return std::string(other);
    }
    return {};
}

// The first value of `key` in the sections of `card`, or nothing.
std::optional<std::string_view> IniText::Value(std::string_view card, std::string_view key) const {
    // Searches every section of the card along the chain, in file order; unlike the edits, a
    // duplicated card is not refused here.
    for (int s = FirstSection(card); s >= 0; s = sections_[static_cast<std::size_t>(s)].nextSame) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        for (std::size_t i = section.header + 1; i < section.end; ++i)
            if (lines_[i].kind == Kind::Key && KeyOf(lines_[i]) == key)
                return ValueOf(lines_[i]);
    }
    return std::nullopt;
}

// The line break this file uses: that of its first line that has one.
std::string_view IniText::LineBreak() const {
    // Falls back to LF when no line in the file has a break at all.
    for (const Line& line : lines_)
        if (line.next > line.end)
            return std::string_view(bytes_).substr(line.end, line.next - line.end);
    return "\n";
}

// The break to end inserted lines with when they go before line `i`: that of the line
// before, so the bytes that follow still read as they did (a lone CR followed by an
// inserted line's LF would otherwise join into one break and swallow a blank line).
std::string_view IniText::BreakBefore(std::size_t i) const {
    if (i > 0 && lines_[i - 1].next > lines_[i - 1].end)
        return std::string_view(bytes_).substr(lines_[i - 1].end,
                                               lines_[i - 1].next - lines_[i - 1].end);
    return LineBreak();
}

CatalogueError IniText::LineFault(CatalogueFault fault, std::size_t line, std::string_view card,
                                  std::string_view key) const {
    CatalogueError e;
    e.fault = fault;
    e.card = card;
    e.key = key;
    // Stored 1-based, as the error reports it.
    e.line = static_cast<int>(line) + 1;
    e.lineText = Excerpt(LineText(line));
    return e;
}

// Fails with NoSuchCard, or with DuplicateSection pointing at the header of the second section, so
// that no edit ever picks one of two sections.
const IniText::Section* IniText::OnlySection(std::string_view card, CatalogueError& error) const {
    const int first = FirstSection(card);
    if (first < 0) {
        error.fault = CatalogueFault::NoSuchCard;
        error.card = card;
        return nullptr;
    }
    const Section& s = sections_[static_cast<std::size_t>(first)];
    if (s.nextSame >= 0) {
        error = LineFault(CatalogueFault::DuplicateSection,
                          sections_[static_cast<std::size_t>(s.nextSame)].header, card, "");
        return nullptr;
    }
    return &s;
}

// Gives the header itself when the section holds only blank lines and comments.
std::size_t IniText::LastContent(const Section& s) const {
    std::size_t last = s.header;
    for (std::size_t i = s.header + 1; i < s.end; ++i)
        if (lines_[i].kind != Kind::Blank && lines_[i].kind != Kind::Comment)
            last = i;
    return last;
}

std::string IniText::Edited(std::string_view card, const Values& values,
                            CatalogueError& error) const {
    // A card not yet in the file is appended as a new section, so there is no duplicate to refuse.
    if (FirstSection(card) < 0)
        return WithNewSection(card, values);
    const Section* s = OnlySection(card, error);
    return s ? WithValuesSet(*s, card, values, error) : std::string();
}

std::string IniText::Removed(std::string_view card, CatalogueError& error) const {
    const Section* s = OnlySection(card, error);
    if (!s)
        return {};
    // Cuts from the header through the last key and the blank lines after it; a comment after the
    // last key is kept. For example, "[a]\nk=1\n\n; note\n[b]" loses "[a]\nk=1\n\n". When only
    // blank lines are left to the end of the file, the blank lines before the header go as well.
    std::size_t from = s->header, to = LastContent(*s) + 1;
    while (to < s->end && lines_[to].kind == Kind::Blank)
        ++to;
    if (to == lines_.size())
        while (from > 0 && lines_[from - 1].kind == Kind::Blank)
            --from;
    const std::string_view all = bytes_;
    const std::size_t cutBegin = lines_[from].begin;
    const std::size_t cutEnd = to < lines_.size() ? lines_[to].begin : all.size();
    std::string out(all.substr(0, cutBegin));
    out += all.substr(cutEnd);
    return out;
}

std::string IniText::Renamed(std::string_view card, std::string_view to,
                             CatalogueError& error) const {
    const Section* s = OnlySection(card, error);
    if (!s)
        return {};
    const Line& header = lines_[s->header];
    std::string out = bytes_;
    // Only the bytes between the brackets change, so any spacing around the name and the line
    // break stay as they were.
    out.replace(header.keyBegin, header.keySize, to);
    return out;
}

// A new card goes after the last line that is neither blank nor a comment and the blank
// lines after it, so comments that close the file stay last; at the end when the file has no
// such line.
std::string IniText::WithNewSection(std::string_view card, const Values& values) const {
    const std::string_view all = bytes_;
    std::size_t at = lines_.size();
    // Scans back for the last line with content, then skips the blank lines after it.
    for (std::size_t i = lines_.size(); i-- > 0;)
        if (lines_[i].kind != Kind::Blank && lines_[i].kind != Kind::Comment) {
            at = i + 1;
            while (at < lines_.size() && lines_[at].kind == Kind::Blank)
                ++at;
            break;
        }
    const std::string_view eol = BreakBefore(at);
    std::string section;
    const std::size_t offset = at < lines_.size() ? lines_[at].begin : all.size();
    const std::size_t start = all.starts_with(kBom) ? kBom.size() : 0;
    // When text comes before the new section (more than a BOM), a missing final break is added
    // first, then a blank line unless the line before is blank. For example, "[a]\nk=1" with no
    // final break becomes "[a]\nk=1\n\n[b]\n...".
    if (offset > start && !lines_.empty()) {
        if (lines_[at - 1].next == lines_[at - 1].end)
            section += eol; // the last line had no line break
        if (lines_[at - 1].kind != Kind::Blank)
            section += eol;
    }
    section += '[';
    section += card;
    section += ']';
    section += eol;
    for (const auto& [key, value] : values) {
        section += KeyLine(key, value);
        section += eol;
    }
    // Keeps a blank line between the new card and the trailing comments it was placed above.
    if (at < lines_.size())
        section += eol;
    std::string out(all.substr(0, offset));
    out += section;
    out += all.substr(offset);
    return out;
}

std::string IniText::WithValuesSet(const Section& s, std::string_view card, const Values& values,
                                   CatalogueError& error) const {
    const std::string_view all = bytes_;
    // Where each key stands now.
    std::vector<std::size_t> at(values.size(), SIZE_MAX);
    // Only the keys asked for are checked: a second line for one of them fails with DuplicateKey
    // at that line, while other keys may repeat freely.
    for (std::size_t i = s.header + 1; i < s.end; ++i) {
        if (lines_[i].kind != Kind::Key)
            continue;
        for (std::size_t k = 0; k < values.size(); ++k)
            if (KeyOf(lines_[i]) == values[k].first) {
                if (at[k] != SIZE_MAX) {
                    error = LineFault(CatalogueFault::DuplicateKey, i, card, values[k].first);
                    return {};
                }
                at[k] = i;
            }
    }
    // A missing key goes after the nearest key before it in the order given, else
    // before the nearest one after it, else after the section's last line that is
    // neither blank nor a comment. inserts[i]: the lines to put before line i.
    const std::size_t lastContent = LastContent(s);
    std::vector<std::pair<std::size_t, std::string>> inserts; // (before line, text)
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (at[k] != SIZE_MAX)
            continue;
        std::size_t before = SIZE_MAX;
        for (std::size_t j = k; j-- > 0;)
            if (at[j] != SIZE_MAX) {
                before = at[j] + 1;
                break;
            }
        if (before == SIZE_MAX)
            for (std::size_t j = k + 1; j < values.size(); ++j)
                if (at[j] != SIZE_MAX) {
                    before = at[j];
                    break;
                }
        if (before == SIZE_MAX)
            before = lastContent + 1;
        inserts.emplace_back(before, KeyLine(values[k].first, values[k].second));
    }
    // The sort is stable, so new lines meant for the same place keep the order the keys were given
    // in.
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string out;
    out.reserve(all.size() + 256);
    // Copies the bytes before the first line, which can only be a BOM, or everything when there
    // are no lines.
    out += all.substr(0, lines_.empty() ? all.size() : lines_[0].begin);
    std::size_t next = 0;
    auto flushInserts = [&](std::size_t before) {
        const std::string_view eol = BreakBefore(before);
        for (; next < inserts.size() && inserts[next].first == before; ++next) {
            // Only possible when inserting after a last line that has no break.
            if (!out.empty() && out.back() != '\n' && out.back() != '\r')
                out += eol; // after a last line without a line break
            out += inserts[next].second;
            out += eol;
        }
    };
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        flushInserts(i);
        const Line& line = lines_[i];
        std::size_t k = values.size();
        for (std::size_t j = 0; j < values.size(); ++j)
            if (at[j] == i)
                k = j;
        // A line whose value changes is rebuilt as key=value plus its own line break, which drops
        // its indentation and spacing; a line with an unchanged value is copied as it stands.
        if (k < values.size() && ValueOf(line) != values[k].second) {
            out += KeyLine(values[k].first, values[k].second);
            out += all.substr(line.end, line.next - line.end);
        } else {
            out += all.substr(line.begin, line.next - line.begin);
        }
    }
    // Inserts placed after the file's last line are written here.
    flushInserts(lines_.size());
    return out;
}

} // namespace kav
