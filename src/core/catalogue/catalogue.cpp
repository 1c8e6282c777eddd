#include "catalogue/catalogue.h"

#include "model/game.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kav {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr long long kMaxFileBytes = 0xFFFF0000; // well beyond any catalogue; 32-bit offsets

enum class TextFault { None, NotUtf8, Control, OuterSpace };

// Whether `text` survives a round trip through one line: well-formed UTF-8, no control
// characters (C0, DEL, C1: line breaks among them), and no spaces at either end (the reader
// trims them).
TextFault CheckLineText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = WellFormedUtf8Length(text.substr(i));
        if (n == 0)
            return TextFault::NotUtf8;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c < 0x20 || c == 0x7F || c1)
            return TextFault::Control;
        i += n;
    }
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return TextFault::OuterSpace;
    return TextFault::None;
}

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::optional<long long> WholeNumber(std::string_view text) {
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

CatalogueError Fault(CatalogueFault fault, const fs::path& path, int error = 0) {
    CatalogueError e;
    e.fault = fault;
    e.path = path.string();
    e.error = error;
    return e;
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f = -1) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// The file behind `path`, following symbolic links; the path itself when it is none or
// when its target does not exist (the caller tells a dangling link by lstat).
fs::path ResolvedTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec))
        return path;
    const fs::path resolved = fs::canonical(path, ec);
    return ec ? path : resolved;
}

// Reads the regular file at `path` whole. A missing file gives nullopt and no error.
// Anything but a regular file is refused before it is read: a pipe would block, a device
// could be endless.
std::optional<std::string> ReadRegularFile(const fs::path& path, CatalogueError& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int e = errno;
        struct stat link {};
        if ((e == ENOENT || e == ENOTDIR) && ::lstat(path.c_str(), &link) == 0 &&
            S_ISLNK(link.st_mode)) {
            error = Fault(CatalogueFault::NotRegularFile, path); // a dangling link
        } else if (e != ENOENT && e != ENOTDIR) {
            error = Fault(CatalogueFault::ReadFailed, path, e);
        }
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = Fault(CatalogueFault::NotRegularFile, path, S_ISDIR(st.st_mode) ? EISDIR : 0);
        return std::nullopt;
    }
    if (st.st_size >= kMaxFileBytes) { // the reader keeps 32-bit offsets
        error = Fault(CatalogueFault::ReadFailed, path, EFBIG);
        return std::nullopt;
    }
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        error =
            Fault(errno == ENOENT ? CatalogueFault::None : CatalogueFault::ReadFailed, path, errno);
        return std::nullopt;
    }
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) { // replaced meanwhile
        error = Fault(CatalogueFault::NotRegularFile, path);
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Fault(CatalogueFault::ReadFailed, path, errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() >= kMaxFileBytes) {
            error = Fault(CatalogueFault::ReadFailed, path, EFBIG);
            return std::nullopt;
        }
    }
    return data;
}

} // namespace

// The file's bytes split into lines, with what each line is to the reader.
struct Catalogue::Text {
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
    std::string_view KeyOf(const Line& line) const {
        return std::string_view(bytes).substr(line.keyBegin, line.keySize);
    }
    std::string_view ValueOf(const Line& line) const {
        return std::string_view(bytes).substr(line.valueBegin, line.valueSize);
    }
    struct Section {
        std::size_t header = 0; // index of its section line
        std::size_t end = 0;    // index of the line after its last line
        bool card = false;      // names a card
        std::string_view name;
        int nextSame = -1; // the next section with the same name
    };

    std::string bytes;
    bool found = false;
    CatalogueError readError;
    std::vector<Line> lines;
    std::vector<Section> sections;
    // Card name -> its first section: open addressing over a power-of-two table of section
    // numbers (-1 free), filled once by Parse.
    std::vector<int> nameSlots;
    std::vector<int> cardOrder; // first sections in file order

    bool parsed = true;

    Text() = default;
    explicit Text(std::string data, bool parseNow = true) : bytes(std::move(data)), found(true) {
        if (parseNow)
            Parse();
        else
            parsed = false;
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    void Parse() {
        parsed = true;
        const std::string_view all = bytes;
        lines.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
        std::size_t pos = all.starts_with(kBom) ? kBom.size() : 0;
        while (pos < all.size()) {
            Line line;
            line.begin = static_cast<std::uint32_t>(pos);
            std::size_t end = pos;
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
            lines.push_back(line);
        }
        const auto headers = static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [](const Line& l) { return l.kind == Kind::Section; }));
        std::size_t slots = 16;
        while (slots < 2 * headers)
            slots *= 2;
        nameSlots.assign(slots, -1);
        // Sections and the cards they name.
        int current = -1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            if (line.kind == Kind::Section) {
                if (current >= 0)
                    sections[static_cast<std::size_t>(current)].end = i;
                Section s;
                s.header = i;
                s.name = KeyOf(line);
                s.card = line.closed && CheckCardName(s.name) == CatalogueFault::None;
                sections.push_back(s);
                current = static_cast<int>(sections.size()) - 1;
                if (s.card) {
                    int& slot = nameSlots[Slot(s.name)];
                    if (slot < 0) {
                        slot = current;
                        cardOrder.push_back(current);
                    } else {
                        int last = slot;
                        while (sections[static_cast<std::size_t>(last)].nextSame >= 0)
                            last = sections[static_cast<std::size_t>(last)].nextSame;
                        sections[static_cast<std::size_t>(last)].nextSame = current;
                    }
                }
            }
            line.section = current;
        }
        if (current >= 0)
            sections[static_cast<std::size_t>(current)].end = lines.size();
    }

    // The slot of `name` in nameSlots: the one holding its first section, or the free one
    // where it goes.
    std::size_t Slot(std::string_view name) const {
        std::uint64_t hash = 0xcbf29ce484222325u; // FNV-1a
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        const std::size_t mask = nameSlots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const int slot = nameSlots[i];
            if (slot < 0 || sections[static_cast<std::size_t>(slot)].name == name)
                return i;
        }
    }
    // The first section of card `name`, or -1.
    int FirstSection(std::string_view name) const {
        return nameSlots.empty() ? -1 : nameSlots[Slot(name)];
    }

    // A section line keeps the text between its brackets as its key.
    static void Classify(Line& line, std::string_view all) {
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
    std::string HandNameClash(std::string_view name) const {
        for (int s : cardOrder) {
            const std::string_view other = sections[static_cast<std::size_t>(s)].name;
            if (other != name && SameHandName(other, name))
                return std::string(other);
        }
        return {};
    }

    std::string_view LineText(std::size_t i) const {
        return std::string_view(bytes).substr(lines[i].begin, lines[i].end - lines[i].begin);
    }

    // The first value of `key` in the sections of `card`, or nothing.
    std::optional<std::string_view> Value(std::string_view card, std::string_view key) const {
        for (int s = FirstSection(card); s >= 0;
             s = sections[static_cast<std::size_t>(s)].nextSame) {
            const Section& section = sections[static_cast<std::size_t>(s)];
            for (std::size_t i = section.header + 1; i < section.end; ++i)
                if (lines[i].kind == Kind::Key && KeyOf(lines[i]) == key)
                    return ValueOf(lines[i]);
        }
        return std::nullopt;
    }

    // The line break this file uses: that of its first line that has one.
    std::string_view LineBreak() const {
        for (const Line& line : lines)
            if (line.next > line.end)
                return std::string_view(bytes).substr(line.end, line.next - line.end);
        return "\n";
    }

    // The break to end inserted lines with when they go before line `i`: that of the line
    // before, so the bytes that follow still read as they did (a lone CR followed by an
    // inserted line's LF would otherwise join into one break and swallow a blank line).
    std::string_view BreakBefore(std::size_t i) const {
        if (i > 0 && lines[i - 1].next > lines[i - 1].end)
            return std::string_view(bytes).substr(lines[i - 1].end,
                                                  lines[i - 1].next - lines[i - 1].end);
        return LineBreak();
    }

    CatalogueError LineFault(CatalogueFault fault, std::size_t line, std::string_view card,
                             std::string_view key) const {
        CatalogueError e;
        e.fault = fault;
        e.card = card;
        e.key = key;
        e.line = static_cast<int>(line) + 1;
        e.lineText = LineText(line);
        return e;
    }

    // The file with `values` of `card` set: only the lines of that card change. A refusal
    // (the card named twice, or one of the keys given twice) comes back in `error`.
    std::string Edited(std::string_view card,
                       const std::vector<std::pair<std::string, std::string>>& values,
                       CatalogueError& error) const {
        const std::string_view all = bytes;
        auto keyLine = [&](const std::string& key, const std::string& value) {
            return key + '=' + value;
        };

        const int first = FirstSection(card);
        if (first < 0) {
            // A new card: after the last line that is neither blank nor a comment and the
            // blank lines after it, so comments that close the file stay last; at the end
            // when the file has no such line.
            std::size_t at = lines.size();
            for (std::size_t i = lines.size(); i-- > 0;)
                if (lines[i].kind != Kind::Blank && lines[i].kind != Kind::Comment) {
                    at = i + 1;
                    while (at < lines.size() && lines[at].kind == Kind::Blank)
                        ++at;
                    break;
                }
            const std::string_view eol = BreakBefore(at);
            std::string section;
            const std::size_t offset = at < lines.size() ? lines[at].begin : all.size();
            const std::size_t start = all.starts_with(kBom) ? kBom.size() : 0;
            if (offset > start && !lines.empty()) {
                if (lines[at - 1].next == lines[at - 1].end)
                    section += eol; // the last line had no line break
                if (lines[at - 1].kind != Kind::Blank)
                    section += eol;
            }
            section += '[';
            section += card;
            section += ']';
            section += eol;
            for (const auto& [key, value] : values) {
                section += keyLine(key, value);
                section += eol;
            }
            if (at < lines.size())
                section += eol;
            std::string out(all.substr(0, offset));
            out += section;
            out += all.substr(offset);
            return out;
        }

        const Section& s = sections[static_cast<std::size_t>(first)];
        if (s.nextSame >= 0) {
            error = LineFault(CatalogueFault::DuplicateSection,
                              sections[static_cast<std::size_t>(s.nextSame)].header, card, "");
            return {};
        }
        // Where each key stands now.
        std::vector<std::size_t> at(values.size(), SIZE_MAX);
        for (std::size_t i = s.header + 1; i < s.end; ++i) {
            if (lines[i].kind != Kind::Key)
                continue;
            for (std::size_t k = 0; k < values.size(); ++k)
                if (KeyOf(lines[i]) == values[k].first) {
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
        std::size_t lastContent = s.header;
        for (std::size_t i = s.header + 1; i < s.end; ++i)
            if (lines[i].kind != Kind::Blank && lines[i].kind != Kind::Comment)
                lastContent = i;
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
            inserts.emplace_back(before, keyLine(values[k].first, values[k].second));
        }
        std::stable_sort(inserts.begin(), inserts.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        std::string out;
        out.reserve(all.size() + 256);
        out += all.substr(0, lines.empty() ? all.size() : lines[0].begin);
        std::size_t next = 0;
        auto flushInserts = [&](std::size_t before) {
            const std::string_view eol = BreakBefore(before);
            for (; next < inserts.size() && inserts[next].first == before; ++next) {
                if (!out.empty() && out.back() != '\n' && out.back() != '\r')
                    out += eol; // after a last line without a line break
                out += inserts[next].second;
                out += eol;
            }
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            flushInserts(i);
            const Line& line = lines[i];
            std::size_t k = values.size();
            for (std::size_t j = 0; j < values.size(); ++j)
                if (at[j] == i)
                    k = j;
            if (k < values.size() && ValueOf(line) != values[k].second) {
                out += keyLine(values[k].first, values[k].second);
                out += all.substr(line.end, line.next - line.end);
            } else {
                out += all.substr(line.begin, line.next - line.begin);
            }
        }
        flushInserts(lines.size());
        return out;
    }
};

namespace {

// What a write may replace: nothing (a new file), or the regular file `old` describes.
struct WriteTarget {
    CatalogueError error; // why no write can happen
    bool exists = false;
    struct stat old {};
};

// Whether a write to `target` (named `shown` in messages) can happen, before anything is
// created for it: a regular file that is writable and not marked read-only for everyone (a
// mark the rename would otherwise step over), or no file at all, in a folder that can be
// written. Folders, devices, pipes and dangling links are refused.
WriteTarget CheckTarget(const fs::path& shown, const fs::path& target) {
    WriteTarget t;
    if (target.empty()) {
        t.error = Fault(CatalogueFault::WriteFailed, shown, ENOENT);
        return t;
    }
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::stat(target.c_str(), &t.old) != 0) {
        t.error = Fault(CatalogueFault::NotRegularFile, shown); // a dangling link
        return t;
    }
    if (::stat(target.c_str(), &t.old) == 0) {
        if (!S_ISREG(t.old.st_mode)) {
            t.error = Fault(CatalogueFault::NotRegularFile, shown);
            return t;
        }
        if ((t.old.st_mode & 0222) == 0) {
            t.error = Fault(CatalogueFault::ReadOnly, shown);
            return t;
        }
        const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (probe < 0) {
            t.error = Fault(CatalogueFault::WriteFailed, shown, errno);
            return t;
        }
        ::close(probe);
        t.exists = true;
    } else if (errno != ENOENT) {
        t.error = Fault(CatalogueFault::WriteFailed, shown, errno);
        return t;
    }
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        t.error = Fault(CatalogueFault::WriteFailed, shown, errno);
    return t;
}

// Replaces `target` by a file holding `bytes`, or leaves it untouched and says why not. The
// bytes go to a new file in the same directory, which is flushed to the disk and then
// renamed over the old one, so a crash or a full disk never leaves a half-written file.
CatalogueError ReplaceFile(const fs::path& shown, const fs::path& target,
                           const std::string& bytes) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // 1. The file as it is now (it may have changed since the check before the lock); the
    //    new file takes over its permissions, owner and group.
    const WriteTarget checked = CheckTarget(shown, target);
    if (checked.error)
        return checked.error;
    const bool keepMode = checked.exists;
    const struct stat& old = checked.old;
    const mode_t mode = keepMode ? (old.st_mode & 07777) : 0666;

    // 2. Create the new file under a name no one else uses.
    static std::atomic<unsigned> counter = 0;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        std::string name = "." + target.filename().string() + ".new-" + std::to_string(::getpid()) +
                           '-' + std::to_string(++counter);
        temp = dir / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST)
            return Fault(CatalogueFault::WriteFailed, shown, errno);
    }
    if (fd < 0)
        return Fault(CatalogueFault::WriteFailed, shown, EEXIST);

    // 3. Fill it, flush it, and only then put it in place.
    int error = 0;
    if (keepMode && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Giving a file away takes privilege; keeping its group takes only membership. A
        // file others could write through its group is not handed to another group.
        struct stat now {};
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && ::fstat(fd, &now) == 0 &&
            now.st_gid != old.st_gid && (old.st_mode & S_IWGRP))
            error = EPERM;
    }
    if (keepMode && error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return Fault(CatalogueFault::WriteFailed, shown, error);
    }

    // 4. Make the rename itself durable.
    const Descriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0)
        (void)::fsync(folder.fd);
    return {};
}

// Removes the new files that writers which died before their rename left beside `target`
// (".Cards.ini.new-PID-N" of a process that no longer runs).
void RemoveStaleTempFiles(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + target.filename().string() + ".new-";
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        const std::string_view rest = name.substr(prefix.size());
        long long pid = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (ec != std::errc() || end == rest.data() + rest.size() || *end != '-' || pid <= 0 ||
            pid > INT32_MAX)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            (void)::unlinkat(::dirfd(d), entry->d_name, 0);
    }
    ::closedir(d);
}

// An exclusive lock on ".Cards.ini.lock" beside the catalogue, released with the object
// (or by the system when the process dies). The lock file stays after a write, for the next
// writers to lock; a writer that created it and then wrote nothing removes it again. That
// is safe because a writer holds the lock only once the name still leads to the file it
// locked: one that locked a file removed meanwhile starts over.
class WriteLock {
  public:
    CatalogueError Take(const fs::path& shown, const fs::path& target) {
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        file_ = dir / ("." + target.filename().string() + ".lock");
        // Writers hold the lock for one card's write; one that holds it far longer has hung.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            if (CatalogueError e = Open(shown); e)
                return e;
            while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR)
                    return Fault(CatalogueFault::WriteFailed, shown, errno);
                if (std::chrono::steady_clock::now() > deadline)
                    return Fault(CatalogueFault::Busy, shown);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            struct stat held {
            }, named{};
            if (::fstat(fd_, &held) == 0 && ::stat(file_.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return {};
            Close(); // removed or replaced while we waited for it
            created_ = false;
        }
    }
    // The write happened: the lock file stays for the next writers.
    void Keep() { created_ = false; }
    ~WriteLock() { Close(); }

  private:
    CatalogueError Open(const fs::path& shown) {
        constexpr int kFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
        created_ = fd_ >= 0;
        if (fd_ >= 0 || errno != EEXIST)
            return fd_ >= 0 ? CatalogueError{} : Fault(CatalogueFault::WriteFailed, shown, errno);
        fd_ = ::open(file_.c_str(), O_RDWR | kFlags);
        const int first = errno;
        if (fd_ < 0 && first == EACCES) // another user's lock file locks as well when read-only
            fd_ = ::open(file_.c_str(), O_RDONLY | kFlags);
        // The first reason is the one that counts: a read-only retry of a file we may not
        // write says nothing about why.
        return fd_ >= 0 ? CatalogueError{} : Fault(CatalogueFault::WriteFailed, shown, first);
    }
    void Close() {
        if (fd_ < 0)
            return;
        if (created_)
            ::unlink(file_.c_str()); // still ours: the lock is held until the close below
        ::close(fd_);                // releases the lock
        fd_ = -1;
    }

    fs::path file_;
    int fd_ = -1;
    bool created_ = false;
};

std::unique_ptr<Catalogue::Text> Load(const fs::path& path) {
    CatalogueError error;
    std::optional<std::string> data = ReadRegularFile(path, error);
    auto text = data ? std::make_unique<Catalogue::Text>(std::move(*data))
                     : std::make_unique<Catalogue::Text>();
    text->readError = std::move(error);
    return text;
}

} // namespace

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

Catalogue::Catalogue(std::filesystem::path file) : path_(std::move(file)), text_(Load(path_)) {}

Catalogue::Catalogue(std::filesystem::path file, std::filesystem::path startFrom)
    : path_(std::move(file)), startFrom_(std::move(startFrom)), text_(Load(path_)) {
    if (startFrom_ == path_)
        startFrom_.clear();
    else if (!text_->found && !text_->readError && !startFrom_.empty())
        text_ = Load(startFrom_);
}

Catalogue::~Catalogue() = default;
Catalogue::Catalogue(Catalogue&&) noexcept = default;
Catalogue& Catalogue::operator=(Catalogue&&) noexcept = default;

std::filesystem::path Catalogue::DefaultPath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("Cards.ini") : exe.parent_path() / "Cards.ini";
}

// A catalogue that wrote the file keeps the new text unread until it is asked for it: the
// writer is often done with it.
const Catalogue::Text& Catalogue::Ready() const {
    if (!text_->parsed)
        text_->Parse();
    return *text_;
}

bool Catalogue::Found() const {
    return text_->found;
}

const CatalogueError& Catalogue::ReadError() const {
    return text_->readError;
}

std::vector<std::string> Catalogue::CardNames() const {
    std::vector<std::string> names;
    const Text& t = Ready();
    names.reserve(t.cardOrder.size());
    for (int s : t.cardOrder)
        names.emplace_back(t.sections[static_cast<std::size_t>(s)].name);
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
    entry.element = ReadInt(card, "Element");
    return entry;
}

std::vector<std::string> Catalogue::CardsWithBadRanks() const {
    std::vector<std::string> names;
    for (const std::string& name : CardNames())
        if (!ReadEntry(name).HasPlayableRanks())
            names.push_back(name);
    return names;
}

std::string Catalogue::HandNameClash(std::string_view name) const {
    return Ready().HandNameClash(name);
}

std::vector<CatalogueProblem> Catalogue::Problems() const {
    using Kind = CatalogueProblem::Kind;
    using LineKind = Text::Kind;
    const Text& t = Ready();
    std::vector<CatalogueProblem> problems;
    auto add = [&](Kind kind, std::size_t line, std::string_view card, std::string_view key = {},
                   std::string_view other = {}) {
        problems.push_back({kind, static_cast<int>(line) + 1, std::string(t.LineText(line)),
                            std::string(card), std::string(key), std::string(other)});
    };
    // Names already seen, by the 14 characters a hand keeps of them.
    std::unordered_map<std::string, std::string_view> handNames;
    std::unordered_set<std::string_view> keysSeen; // of the current section
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        const Text::Line& line = t.lines[i];
        const std::string_view key = t.KeyOf(line), value = t.ValueOf(line);
        const Text::Section* section =
            line.section >= 0 ? &t.sections[static_cast<std::size_t>(line.section)] : nullptr;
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
            const int first = t.FirstSection(section->name);
            if (&t.sections[static_cast<std::size_t>(first)] != section) {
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

CatalogueError Catalogue::Write(std::string_view card,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                bool checkClash) {
    // 1. Refuse what one line cannot carry back unchanged.
    auto refuse = [&](CatalogueFault fault, std::string_view key = {}) {
        CatalogueError e = Fault(fault, path_);
        e.card = card;
        e.key = key;
        return e;
    };
    if (const CatalogueFault fault = CheckCardName(card); fault != CatalogueFault::None)
        return refuse(fault);
    for (const auto& [key, value] : values) {
        const std::string_view k = Trim(key);
        if (key.empty() || k != key || key.find('=') != std::string::npos || key.front() == '[' ||
            key.front() == ';' || key.front() == '#' || CheckLineText(key) != TextFault::None)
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

    // 2. Under the lock, start from the file as it is now, so a change made meanwhile by
    //    someone else is not undone, and never replace a file that could not be read.
    //    The target is checked first: nothing, not even the lock file, is created for a
    //    write that cannot happen.
    const fs::path target = ResolvedTarget(path_);
    if (CatalogueError e = CheckTarget(path_, target).error; e) {
        e.card = card;
        return e;
    }
    WriteLock lock;
    if (CatalogueError e = lock.Take(path_, target); e) {
        e.card = card;
        return e;
    }
    RemoveStaleTempFiles(target);
    std::unique_ptr<Text> fresh = Load(path_);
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

    // 3. The new text, then the file replaced in one step (not at all when nothing changes).
    if (checkClash) {
        if (std::string other = fresh->HandNameClash(card); !other.empty()) {
            CatalogueError e = refuse(CatalogueFault::NameClash);
            e.other = std::move(other);
            text_ = std::move(fresh);
            return e;
        }
    }
    CatalogueError error;
    std::string edited = fresh->Edited(card, values, error);
    if (error) {
        error.path = path_.string();
        text_ = std::move(fresh);
        return error;
    }
    if (!missing && edited == fresh->bytes) {
        text_ = std::move(fresh);
        return {};
    }
    if (CatalogueError e = ReplaceFile(path_, target, edited); e) {
        e.card = card;
        text_ = std::move(fresh);
        return e;
    }
    lock.Keep();
    text_ = std::make_unique<Text>(std::move(edited), false);
    return {};
}

CatalogueError ReplaceFileContents(const std::filesystem::path& path, const std::string& bytes) {
    const fs::path target = ResolvedTarget(path);
    if (CatalogueError e = CheckTarget(path, target).error; e)
        return e;
    RemoveStaleTempFiles(target);
    return ReplaceFile(path, target, bytes);
}

CatalogueFault Catalogue::CheckCardName(std::string_view name) {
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
