/*
 * Implements the catalogue as a State (the parsed text, whether a file was found, and any read
 * error) loaded once by the constructor, with every read answered from that text through Ready.
 * Every change (WriteCard, WriteText, WriteInt, RemoveCard, RenameCard) goes through Replace.
 * Replace takes the lock and loads the file afresh, or the starting copy while the file is still
 * missing. It then lets an edit callback compute the new text or a refusal, and replaces the file
 * only when something must change. After each Replace, state_ holds the text last seen or written,
 * so later reads on the same object match it. Problems walks the lines once and lists every fault
 * in line order.
 */
#include "catalogue/catalogue.h"

#include "catalogue/file_replace.h"
#include "catalogue/ini_text.h"
#include "model/game.h"
#include "model/printable.h"

#include <cerrno>

#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kav {

namespace fs = std::filesystem;

namespace {

// Accepts a leading '+', which from_chars alone refuses, and demands that the whole text be
// consumed. "+7" gives 7, while "7x", "", "+" and an out-of-range number give nothing. The check
// on text[1] keeps "+-5" from being stripped to "-5" and read as -5.
std::optional<long long> WholeNumber(std::string_view text) {
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

} // namespace

// A FileFault::None returns a default error with no path or card, which is how Load records a read
// that succeeded or found no file.
CatalogueError CatalogueErrorFrom(const FileError& error, std::string_view card) {
    CatalogueError e;
    switch (error.fault) {
    case FileFault::None:
        return e;
    case FileFault::NotRegularFile:
        e.fault = CatalogueFault::NotRegularFile;
        break;
    case FileFault::ReadOnly:
        e.fault = CatalogueFault::ReadOnly;
        break;
    case FileFault::ReadFailed:
        // A read that failed with EFBIG is reported as TooLarge rather than as a plain read
        // failure.
        e.fault = error.error == EFBIG ? CatalogueFault::TooLarge : CatalogueFault::ReadFailed;
        break;
    case FileFault::WriteFailed:
        e.fault = CatalogueFault::WriteFailed;
        break;
    case FileFault::Busy:
        e.fault = CatalogueFault::Busy;
        break;
    }
    e.error = error.error;
    e.path = error.path;
    e.card = card;
    return e;
}

// The catalogue's text and whether it came from a file.
struct Catalogue::State {
    // Parsed at construction by Load, or left unparsed after a write until Ready parses it.
    IniText text;
    bool found = false;
    // Default (no fault) when the file was read or was missing.
    CatalogueError readError;

    State() = default;
    // parseNow false leaves the bytes unparsed; only Ready parses them later.
    State(std::string bytes, bool fromFile, bool parseNow)
        : text(std::move(bytes), parseNow), found(fromFile) {}
};

// A missing or unreadable file gets a default State: empty text and found false. readError is what
// tells the two cases apart.
std::unique_ptr<Catalogue::State> Catalogue::Load(const fs::path& path) {
    FileError error;
    std::optional<std::string> data = ReadRegularFile(path, error, IniText::kMaxBytes);
    auto state =
        data ? std::make_unique<State>(std::move(*data), true, true) : std::make_unique<State>();
    state->readError = CatalogueErrorFrom(error);
    return state;
}

// Case-sensitive and one character only, so "10" and "a" are refused while "" is accepted.
bool CardEntry::IsPlayableRank(std::string_view rank) {
    return rank.empty() ||
           (rank.size() == 1 && (rank[0] == 'A' || (rank[0] >= '1' && rank[0] <= '9')));
}

bool CardEntry::HasPlayableRanks() const {
    return IsPlayableRank(left) && IsPlayableRank(up) && IsPlayableRank(right) &&
           IsPlayableRank(down);
}

bool SameHandName(std::string_view a, std::string_view b) {
    return CardName(a) == CardName(b);
}

Catalogue::Catalogue(std::filesystem::path file) : path_(std::move(file)), state_(Load(path_)) {}

// A starting copy equal to the file itself is dropped, so Replace never treats the file as its own
// source. The copy is read only when the file is missing without a read error; an unreadable file
// stays empty and keeps its error.
Catalogue::Catalogue(std::filesystem::path file, std::filesystem::path startFrom)
    : path_(std::move(file)), startFrom_(std::move(startFrom)), state_(Load(path_)) {
    if (startFrom_ == path_)
        startFrom_.clear();
    else if (!state_->found && !state_->readError && !startFrom_.empty())
        state_ = Load(startFrom_);
}

Catalogue::~Catalogue() = default;
Catalogue::Catalogue(Catalogue&&) noexcept = default;
Catalogue& Catalogue::operator=(Catalogue&&) noexcept = default;

std::filesystem::path Catalogue::DefaultPath() {
    std::error_code ec;
    // Works where /proc/self/exe exists; otherwise the path is the bare "Cards.ini", resolved
    // against the working directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("Cards.ini") : exe.parent_path() / "Cards.ini";
}

// A catalogue that wrote the file keeps the new text unread until it is asked for it: the
// writer is often done with it.
const IniText& Catalogue::Ready() const {
    // Ready is const, but state_ points to a non-const State, so parsing here can change the text
    // on first use.
    if (!state_->text.Parsed())
        state_->text.Parse();
    return state_->text;
}

bool Catalogue::Found() const {
    return state_->found;
}

const CatalogueError& Catalogue::ReadError() const {
    return state_->readError;
}

std::vector<std::string> Catalogue::CardNames() const {
    std::vector<std::string> names;
    const IniText& t = Ready();
    names.reserve(t.CardOrder().size());
    // CardOrder holds indexes into Sections, one per card section in file order.
    for (int s : t.CardOrder())
        names.emplace_back(t.Sections()[static_cast<std::size_t>(s)].name);
    return names;
}

std::string Catalogue::ReadText(std::string_view card, std::string_view key,
                                std::string_view fallback) const {
    const std::optional<std::string_view> value = Ready().Value(card, key);
    return std::string(value ? *value : fallback);
}

long long Catalogue::ReadInt(std::string_view card, std::string_view key,
                             long long fallback) const {
    const std::optional<std::string_view> value = Ready().Value(card, key);
    if (!value)
        return fallback;
    return WholeNumber(*value).value_or(fallback);
}

CardEntry Catalogue::ReadEntry(std::string_view card) const {
    CardEntry entry;
    entry.name = card;
    entry.left = ReadText(card, "Left");
    entry.up = ReadText(card, "Up");
    entry.right = ReadText(card, "Right");
    entry.down = ReadText(card, "Down");
    // ReadInt returns 0 both for a missing key and for text that is not a number. The extra lookup
    // below tells these apart: "Element = x" gives -1, no Element line gives 0, and "12" stays 12,
    // which HasKnownElement then refuses.
    entry.element = ReadInt(card, "Element", 0);
    if (const std::optional<std::string_view> text = Ready().Value(card, "Element");
        text && !WholeNumber(*text))
        entry.element = -1;
    return entry;
}

std::vector<std::string> Catalogue::UnplayableCards() const {
    std::vector<std::string> names;
    // Parses each card's entry in full, so the cost grows with the number of cards times five
    // lookups.
    for (const std::string& name : CardNames())
        if (!ReadEntry(name).Playable())
            names.push_back(name);
    return names;
}

std::string Catalogue::HandNameClash(std::string_view name) const {
    return Ready().HandNameClash(name);
}

std::vector<CatalogueProblem> Catalogue::Problems() const {
    using Kind = CatalogueProblem::Kind;
    using LineKind = IniText::Kind;
    const IniText& t = Ready();
    std::vector<CatalogueProblem> problems;
    auto add = [&](Kind kind, std::size_t line, std::string_view card, std::string_view key = {},
                   std::string_view other = {}) {
        // Lines are stored 0-based; problems report them 1-based.
        problems.push_back({kind, static_cast<int>(line) + 1, Excerpt(t.LineText(line)),
                            std::string(card), std::string(key), std::string(other)});
    };
    // Names already seen, by the 14 characters a hand keeps of them.
    std::unordered_map<std::string, std::string_view> handNames;
    // Views into the parsed text, which outlives the loop. The set is cleared at each section
    // line, so duplicates are counted within one section only.
    std::unordered_set<std::string_view> keysSeen; // of the current section
    for (std::size_t i = 0; i < t.Lines().size(); ++i) {
        const IniText::Line& line = t.Lines()[i];
        const std::string_view key = t.KeyOf(line), value = t.ValueOf(line);
        const IniText::Section* section =
            line.section >= 0 ? &t.Sections()[static_cast<std::size_t>(line.section)] : nullptr;
        // Empty for a line outside any section and for a section that names no card.
        const std::string_view card = section && section->card ? section->name : std::string_view{};
        switch (line.kind) {
        case LineKind::Blank:
        case LineKind::Comment:
            break;
        case LineKind::Unreadable:
            add(Kind::UnreadableLine, i, card);
            break;
        case LineKind::Section: {
            keysSeen.clear();
            if (!section->card) {
                add(Kind::BadSection, i, key);
                break;
            }
            // Only the first section of a name enters the clash check; any later one is reported
            // as DuplicateSection instead. Its keys are still checked, against a freshly cleared
            // set.
            const int first = t.FirstSection(section->name);
            if (&t.Sections()[static_cast<std::size_t>(first)] != section) {
                add(Kind::DuplicateSection, i, card);
                break;
            }
            const auto [it, inserted] =
                handNames.try_emplace(std::string(CardName(card).view()), card);
            if (!inserted)
                add(Kind::NameClash, i, card, {}, it->second);
            break;
        }
        case LineKind::Key: {
            if (!section) {
                add(Kind::KeyOutsideCard, i, {}, key);
                break;
            }
            // Checked before the card test, so a repeated key is reported in non-card sections
            // too, while ranks and elements are checked only in card sections.
            if (!keysSeen.insert(key).second) {
                add(Kind::DuplicateKey, i, card, key);
                break;
            }
            if (!section->card)
                break;
            const bool rank = key == "Left" || key == "Up" || key == "Right" || key == "Down";
            if (rank && !CardEntry::IsPlayableRank(value))
                add(Kind::BadRank, i, card, key);
            if (key == "Element") {
                const std::optional<long long> n = WholeNumber(value);
                // The element must lie in 0..kElementCount-1; "-1", "9" and "x" are all reported.
                if (!n || *n < 0 || *n >= kElementCount)
                    add(Kind::BadElement, i, card, key);
            }
            break;
        }
        }
    }
    return problems;
}

CatalogueError Catalogue::WriteCard(const CardEntry& entry) {
    // The only write that checks 14-character clashes. The element is written in decimal, so -1
    // goes into the file as "-1".
    return Write(entry.name,
                 {{"Left", entry.left},
                  {"Up", entry.up},
                  {"Right", entry.right},
                  {"Down", entry.down},
                  {"Element", std::to_string(entry.element)}},
                 true);
}

CatalogueError Catalogue::WriteText(std::string_view card, std::string_view key,
                                    std::string_view value) {
    return Write(card, {{std::string(key), std::string(value)}}, false);
}

CatalogueError Catalogue::WriteInt(std::string_view card, std::string_view key, long long value) {
    return WriteText(card, key, std::to_string(value));
}

// The name, keys and values are checked before any lock is taken, so these refusals never touch
// the file.
CatalogueError Catalogue::Write(std::string_view card, const IniText::Values& values,
                                bool checkClash) {
    // Refuse what one line cannot carry back unchanged.
    auto refuse = [&](CatalogueFault fault, std::string_view key = {}) {
        CatalogueError e;
        e.fault = fault;
        e.path = path_.string();
        e.card = card;
        e.key = key;
        return e;
    };
    if (const CatalogueFault fault = CheckCardName(card); fault != CatalogueFault::None)
        return refuse(fault);
    for (const auto& [key, value] : values) {
        if (!IsWritableKey(key))
            return refuse(CatalogueFault::BadKey, key);
        switch (CheckLineText(value)) {
        case TextFault::NotUtf8:
            return refuse(CatalogueFault::ValueNotUtf8, key);
        case TextFault::Control:
            return refuse(CatalogueFault::ValueControl, key);
        case TextFault::OuterSpace:
            return refuse(CatalogueFault::ValueOuterSpace, key);
        case TextFault::None:
            break;
        }
    }
    // The clash is judged against the text read under the lock, so a card that another writer
    // added in the meantime counts.
    return Replace(card, [&](const IniText& fresh, CatalogueError& error) {
        if (checkClash) {
            if (std::string other = fresh.HandNameClash(card); !other.empty()) {
                error = refuse(CatalogueFault::NameClash);
                error.other = std::move(other);
                return std::string();
            }
        }
        return fresh.Edited(card, values, error);
    });
}

CatalogueError Catalogue::RemoveCard(std::string_view name) {
    // Refusals for a card the file lacks or holds twice come from Removed through the error.
    return Replace(name, [&](const IniText& fresh, CatalogueError& error) {
        return fresh.Removed(name, error);
    });
}

CatalogueError Catalogue::RenameCard(std::string_view from, std::string_view to) {
    auto refuse = [&](CatalogueFault fault, std::string other = {}) {
        CatalogueError e;
        e.fault = fault;
        e.path = path_.string();
        e.card = to;
        e.other = std::move(other);
        return e;
    };
    if (const CatalogueFault fault = CheckCardName(to); fault != CatalogueFault::None)
        return refuse(fault);
    return Replace(from, [&](const IniText& fresh, CatalogueError& error) {
        // A rename to the same name skips both checks and leaves the outcome to Renamed.
        if (to != from) {
            if (fresh.FirstSection(to) >= 0) {
                error = refuse(CatalogueFault::NameTaken, std::string(to));
                return std::string();
            }
            for (int s : fresh.CardOrder()) {
                const std::string_view other = fresh.Sections()[static_cast<std::size_t>(s)].name;
                // Skipping `from` itself lets a card change only characters after its 14th. For
                // example, a card whose name is longer than 14 characters can change its tail
                // without clashing with itself.
                if (other != from && SameHandName(other, to)) {
                    error = refuse(CatalogueFault::NameClash, std::string(other));
                    return std::string();
                }
            }
        }
        return fresh.Renamed(from, to, error);
    });
}

// Other writers are serialised by the lock; reads done without it may see the file between
// replacements.
CatalogueError Catalogue::Replace(std::string_view card, const Edit& edit) {
    // Under the lock, start from the file as it is now, so a change made meanwhile by someone
    // else is not undone, and never replace a file that could not be read.
    LockedReplacement replacement(path_);
    if (const FileError e = replacement.Begin(); e)
        return CatalogueErrorFrom(e, card);
    std::unique_ptr<State> fresh = Load(path_);
    // A file that is still missing under the lock starts as its starting copy, so that of
    // two first writes the second starts from the first's file.
    const bool missing = !fresh->found && !fresh->readError;
    if (missing && !startFrom_.empty())
        fresh = Load(startFrom_);
    if (fresh->readError) {
        CatalogueError e = fresh->readError;
        e.card = card;
        return e;
    }

    // The new text, then the file replaced in one step (not at all when nothing changes).
    CatalogueError error;
    std::string edited = edit(fresh->text, error);
    // Even on refusal, state_ takes the fresh text, so later reads reflect the file as it stood
    // under the lock.
    if (error) {
        error.path = path_.string();
        state_ = std::move(fresh);
        return error;
    }
    if (edited.size() >= IniText::kMaxBytes) { // it could not be read back
        error.fault = CatalogueFault::TooLarge;
        error.path = path_.string();
        error.card = card;
        state_ = std::move(fresh);
        return error;
    }
    // An edit that changes nothing leaves the file untouched, including its modification time.
    if (!missing && edited == fresh->text.Bytes()) {
        state_ = std::move(fresh);
        return {};
    }
    // A failed replacement leaves the old file, and state_ keeps the text it was read as.
    if (const FileError e = replacement.Replace(edited); e) {
        state_ = std::move(fresh);
        return CatalogueErrorFrom(e, card);
    }
    // Stored unparsed, since the caller may not read again; Ready parses it on demand.
    state_ = std::make_unique<State>(std::move(edited), true, false);
    return {};
}

CatalogueFault Catalogue::CheckCardName(std::string_view name) {
    return CheckSectionName(name);
}

Card HandCardFromEntry(const CardEntry& entry, int slot) {
    Card card;
    card.name = entry.name; // keeps the first 14 characters
    card.laid = 0;
    card.owner = SlotOwner(slot);
    card.elementBonus = 0;
    card.left = entry.left; // a rank keeps the first character of its text
    card.up = entry.up;
    card.right = entry.right;
    card.down = entry.down;
    card.element = entry.Code();
    return card;
}

} // namespace kav
