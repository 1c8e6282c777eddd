#include "catalogue/catalogue.h"

#include "model/game.h"

// SimpleIni as Debian ships it: the template bodies are compiled only where
// SI_IMPLEMENTATION is defined, and the default converter needs ConvertUTF.h, which the
// package leaves out. We keep the data as UTF-8 bytes through the char interface, so no
// conversion is needed (and none is wanted: the bytes of the file come back unchanged).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kav {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The reason behind an errno value, as the user reads it.
std::string Reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "отказано в доступе";
    case EROFS:
        return "файловая система доступна только для чтения";
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "превышена дисковая квота";
    case ENOENT:
        return "папка не существует";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "по этому пути находится папка";
    case EIO:
        return "ошибка ввода-вывода";
    case ENAMETOOLONG:
        return "слишком длинный путь";
    case ELOOP:
        return "слишком много символических ссылок";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case EBUSY:
    case ETXTBSY:
        return "файл занят";
    default:
        return "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

std::string Quoted(const fs::path& path) {
    return "«" + path.string() + "»";
}

std::string WriteFailure(const fs::path& path, const std::string& reason) {
    return "Не удалось записать каталог карт " + Quoted(path) + ": " + reason;
}

// Length of the well-formed UTF-8 character at the start of `s`, or 0 when it is malformed
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8CharLength(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80)
        return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else
        return 0;
    if (s.size() < n || b(1) < lo || b(1) > hi)
        return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF)
            return 0;
    return n;
}

enum class TextFault { None, NotUtf8, Control, OuterSpace };

// Whether `text` survives a round trip through one INI line: well-formed UTF-8, no control
// characters (C0, DEL, C1: line breaks among them), and no spaces at either end (the reader
// trims them).
TextFault CheckLineText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text.substr(i));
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

std::string CheckKey(std::string_view key) {
    const bool bad = key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' ||
                     key.front() == ';' || key.front() == '#' ||
                     CheckLineText(key) != TextFault::None;
    return bad ? "Недопустимое имя ключа «" + std::string(key) + "» в каталоге карт." : "";
}

std::string CheckValue(std::string_view key, std::string_view value) {
    const std::string what = "Значение ключа «" + std::string(key) + "»";
    switch (CheckLineText(value)) {
    case TextFault::NotUtf8:
        return what + " должно быть текстом в кодировке UTF-8.";
    case TextFault::Control:
        return what + " не может содержать переводы строк и другие управляющие символы.";
    case TextFault::OuterSpace:
        return what + " не может начинаться или заканчиваться пробелом.";
    case TextFault::None:
        break;
    }
    return "";
}

bool IsCommentLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first != std::string_view::npos && (line[first] == ';' || line[first] == '#');
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The comment lines after the last entry of the file, which the INI library reads past
// without keeping them (it keeps a comment only in front of a section or key, and the
// file's opening comment block). Returned with "\n" line ends, or "" when there are none.
std::string TrailingComments(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    // 1. Where the kept part ends: after the last line that is neither blank nor a
    //    comment, or, in a file without such a line, after its opening comment block.
    std::size_t from = 0;
    bool entry = false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!IsBlankLine(lines[i]) && !IsCommentLine(lines[i])) {
            from = i + 1;
            entry = true;
        }
    if (!entry)
        while (from < lines.size() && !lines[from].empty() &&
               (lines[from][0] == ';' || lines[from][0] == '#'))
            ++from;
    // 2. The comment lines from there on, with the blank lines between them.
    while (from < lines.size() && !IsCommentLine(lines[from]))
        ++from;
    std::size_t to = lines.size();
    while (to > from && !IsCommentLine(lines[to - 1]))
        --to;
    std::string tail;
    for (std::size_t i = from; i < to; ++i) {
        tail += lines[i];
        tail += '\n';
    }
    return tail;
}

// Replaces `target` by a file holding `bytes`, or leaves it untouched and returns why not.
// The bytes go to a new file in the same directory, which is flushed to the disk and then
// renamed over the old one, so a crash or a full disk never leaves a half-written file.
std::string ReplaceFile(const fs::path& file, const std::string& bytes) {
    // 1. Write beside the file a symbolic link points to, not over the link.
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        const fs::path resolved = fs::weakly_canonical(file, ec);
        if (!ec)
            target = resolved;
    }
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // 2. An existing file must be writable, and not marked read-only for everyone (a mark
    //    the rename would otherwise step over); the new file takes over its permissions.
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return WriteFailure(file, Reason(EISDIR));
        if ((old.st_mode & 0222) == 0)
            return WriteFailure(file, "файл доступен только для чтения");
        const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0)
            return WriteFailure(file, Reason(errno));
        ::close(probe);
        mode = old.st_mode & 07777;
        keepMode = true;
    } else if (errno != ENOENT)
        return WriteFailure(file, Reason(errno));

    // 3. Create the new file under a name no one else uses.
    static unsigned counter = 0;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        std::string name = target.filename().string();
        name.insert(0, 1, '.');
        name += ".new-" + std::to_string(::getpid()) + '-' + std::to_string(++counter);
        temp = dir / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST)
            return WriteFailure(file, Reason(errno));
    }
    if (fd < 0)
        return WriteFailure(file, Reason(EEXIST));

    // 4. Fill it, flush it, and only then put it in place.
    int error = 0;
    if (keepMode) {
        (void)::fchown(fd, old.st_uid, old.st_gid); // may be refused; the mode still holds
        if (::fchmod(fd, mode) != 0)
            error = errno;
    }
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
        return WriteFailure(file, Reason(error));
    }

    // 5. Make the rename itself durable.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return "";
}

// Collects the library's output with one blank line between sections where it writes two,
// so a file laid out the usual way comes back byte for byte. The library ends every line
// with a write of its own and writes each separating blank line the same way; a third
// newline in a row is always such a separator.
class CompactWriter : public CSimpleIniCaseA::OutputWriter {
  public:
    explicit CompactWriter(std::string& out) : out_(out) {}
    void Write(const char* text) override {
        if (std::strcmp(text, "\n") != 0)
            newlines_ = 0;
        else if (++newlines_ >= 3)
            return;
        out_ += text;
    }

  private:
    std::string& out_;
    int newlines_ = 0;
};

} // namespace

struct Catalogue::Parsed {
    // UTF-8, names and keys case-sensitive, one value per key, one-line values, "key=value".
    struct Ini : CSimpleIniCaseA {
        Ini() : CSimpleIniCaseA(true, false, false) { SetSpaces(false); }
    } ini;
    bool bom = false;     // the file starts with a byte-order mark
    bool crlf = false;    // the file's lines end with CR LF
    std::string trailing; // comments after the last entry
    std::string damage;   // why a write must not replace this file

    // Reads `file`; a missing file (or missing folder) is an empty catalogue.
    explicit Parsed(const fs::path& file) {
        std::string data;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                damage = ReadFailure(file, Reason(errno));
            return;
        }
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                damage = ReadFailure(file, Reason(errno));
                ::close(fd);
                return;
            }
            if (n == 0)
                break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);

        // The library stops at a NUL byte; writing back what it read would cut the file.
        if (data.find('\0') != std::string::npos)
            damage = "Каталог карт " + Quoted(file) +
                     " повреждён (содержит нулевой байт); запись отменена, чтобы не "
                     "потерять его содержимое.";
        std::string_view text = data;
        if (damage.empty())
            damage = UnclosedSection(file, text.starts_with(kBom) ? text.substr(3) : text);
        if (!Load(text) && damage.empty())
            damage = ReadFailure(file, "недостаточно памяти");
    }

    // The text of a file, as Text() gives it.
    struct FromText {};
    Parsed(FromText, std::string_view text) { (void)Load(text); }

    bool Load(std::string_view text) {
        bom = text.starts_with(kBom);
        if (bom)
            text.remove_prefix(kBom.size());
        crlf = text.find("\r\n") != std::string_view::npos;
        trailing = TrailingComments(text);
        return ini.LoadData(text.data(), text.size()) >= 0;
    }

    // The library takes a section line without its closing bracket as the start of a name
    // that runs on into the following lines, and writes that name back as two lines, which
    // the next read takes apart again: each write would damage the file further.
    static std::string UnclosedSection(const fs::path& file, std::string_view text) {
        int number = 0;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(start, end - start);
            ++number;
            const std::size_t first = line.find_first_not_of(" \t");
            if (first != std::string_view::npos && line[first] == '[' &&
                line.find(']', first) == std::string_view::npos)
                return "Каталог карт " + Quoted(file) + " повреждён: в строке " +
                       std::to_string(number) +
                       " нет закрывающей скобки «]» после имени карты; запись отменена, чтобы "
                       "не потерять его содержимое.";
            start = end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
                            text[end + 1] == '\n'
                        ? end + 2
                        : end + 1;
        }
        return "";
    }

    static std::string ReadFailure(const fs::path& file, const std::string& reason) {
        return "Не удалось прочитать каталог карт " + Quoted(file) + ": " + reason +
               "; запись отменена, чтобы не потерять его содержимое.";
    }

    // The file's new content: the library's text with the file's own byte-order mark, line
    // ends and trailing comments.
    std::string Text() const {
        std::string body;
        CompactWriter writer(body);
        ini.Save(writer, false);
        // A "[]" line without keys leaves only the blank line the library writes after each
        // section; the next read would drop it.
        body.erase(0, std::min(body.find_first_not_of('\n'), body.size()));
        // A line that merely starts with the bytes of a byte-order mark must not become one
        // by moving to the top (the library writes keys outside any section first).
        if (!bom && body.starts_with(kBom))
            body.insert(0, 1, '\n');
        if (!trailing.empty()) {
            if (!body.empty())
                body += '\n';
            body += trailing;
        }
        std::string out = bom ? std::string(kBom) : std::string();
        for (char c : body) {
            if (c == '\n' && crlf)
                out += '\r';
            out += c;
        }
        return out;
    }

    // Text() once more from its own output until it stands still. The library does not
    // always read its own layout back as it wrote it (a comment at the top of a file becomes
    // the file's opening comment and gets a blank line after it, for one), so without this a
    // second write of the same value could still move blank lines about. Values, names and
    // comments are the same in every round; only the layout settles.
    std::string SettledText() const {
        std::string text = Text();
        for (int round = 0; round < 4; ++round) {
            std::string again = Parsed(FromText{}, text).Text();
            if (again == text)
                break;
            text = std::move(again);
        }
        return text;
    }

    const char* Value(std::string_view card, std::string_view key) const {
        // A name with a NUL byte cannot be in the file; the library would cut it short.
        if (card.find('\0') != std::string_view::npos || key.find('\0') != std::string_view::npos)
            return nullptr;
        return ini.GetValue(std::string(card).c_str(), std::string(key).c_str(), nullptr);
    }
};

Catalogue::Catalogue(std::filesystem::path file)
    : path_(std::move(file)), parsed_(std::make_unique<Parsed>(path_)) {}

Catalogue::~Catalogue() = default;
Catalogue::Catalogue(Catalogue&&) noexcept = default;
Catalogue& Catalogue::operator=(Catalogue&&) noexcept = default;

std::filesystem::path Catalogue::DefaultPath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("Cards.ini") : exe.parent_path() / "Cards.ini";
}

std::vector<std::string> Catalogue::CardNames() const {
    CSimpleIniCaseA::TNamesDepend sections;
    parsed_->ini.GetAllSections(sections);
    sections.sort(CSimpleIniCaseA::Entry::LoadOrder());
    std::vector<std::string> names;
    names.reserve(sections.size());
    for (const auto& section : sections)
        if (CheckCardName(section.pItem).empty())
            names.emplace_back(section.pItem);
    return names;
}

std::string Catalogue::ReadText(std::string_view card, std::string_view key,
                                std::string_view fallback) const {
    const char* value = parsed_->Value(card, key);
    return std::string(value ? std::string_view(value) : fallback);
}

long long Catalogue::ReadInt(std::string_view card, std::string_view key,
                             long long fallback) const {
    const char* value = parsed_->Value(card, key);
    if (!value)
        return fallback;
    std::string_view text = value;
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

CardEntry Catalogue::ReadEntry(std::string_view card) const {
    CardEntry entry;
    entry.Name = card;
    entry.Left = ReadText(card, "Left");
    entry.Up = ReadText(card, "Up");
    entry.Right = ReadText(card, "Right");
    entry.Down = ReadText(card, "Down");
    entry.Element = ReadInt(card, "Element");
    return entry;
}

std::string Catalogue::WriteText(std::string_view card, std::string_view key,
                                 std::string_view value) {
    // 1. Refuse what one INI line cannot carry back unchanged.
    if (std::string error = CheckCardName(card); !error.empty())
        return error;
    if (std::string error = CheckKey(key); !error.empty())
        return error;
    if (std::string error = CheckValue(key, value); !error.empty())
        return error;

    // 2. Start from the file as it is now, so a change made meanwhile by someone else is
    //    not undone, and never replace a file that could not be read whole.
    auto fresh = std::make_unique<Parsed>(path_);
    if (!fresh->damage.empty())
        return fresh->damage;

    // 3. Change the value (a new section goes at the end, a new key at the end of its
    //    section) and replace the file.
    const std::string section(card), name(key), text(value);
    if (fresh->ini.SetValue(section.c_str(), name.c_str(), text.c_str()) < 0)
        return WriteFailure(path_, "недостаточно памяти");
    if (std::string error = ReplaceFile(path_, fresh->SettledText()); !error.empty())
        return error;
    parsed_ = std::move(fresh);
    return "";
}

std::string Catalogue::WriteInt(std::string_view card, std::string_view key, long long value) {
    return WriteText(card, key, std::to_string(value));
}

std::string Catalogue::WriteCard(const CardEntry& entry) {
    for (const auto& [key, value] :
         {std::pair<std::string_view, std::string_view>{"Left", entry.Left},
          {"Up", entry.Up},
          {"Right", entry.Right},
          {"Down", entry.Down}})
        if (std::string error = WriteText(entry.Name, key, value); !error.empty())
            return error;
    return WriteInt(entry.Name, "Element", entry.Element);
}

std::string Catalogue::CheckCardName(std::string_view name) {
    if (name.empty())
        return "Имя карты не может быть пустым.";
    if (name.find_first_of("[]") != std::string_view::npos)
        return "Имя карты не может содержать квадратные скобки «[» и «]».";
    switch (CheckLineText(name)) {
    case TextFault::NotUtf8:
        return "Имя карты должно быть текстом в кодировке UTF-8.";
    case TextFault::Control:
        return "Имя карты не может содержать переводы строк и другие управляющие символы.";
    case TextFault::OuterSpace:
        return "Имя карты не может начинаться или заканчиваться пробелом.";
    case TextFault::None:
        break;
    }
    return "";
}

TCard HandCardFromEntry(const CardEntry& entry, int slot) {
    TCard card;
    card.Name = entry.Name; // keeps the first 14 characters
    card.Used = 0;
    card.Owner = SlotOwner(slot);
    card.ElementBonus = 0;
    card.Left = entry.Left; // a rank keeps the first character of its text
    card.Up = entry.Up;
    card.Right = entry.Right;
    card.Down = entry.Down;
    card.Element = entry.Code();
    return card;
}

} // namespace kav
