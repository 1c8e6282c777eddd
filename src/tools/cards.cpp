/*
 * The command-line card catalogue tool. RunCards takes the command from the first argument, and
 * each command checks its own arguments before it opens a Catalogue, then either prints from it
 * (check, list) or writes through it (set, remove, rename). Every refusal goes through Fail, which
 * throws InputError; RunCards catches it, prints one line on err and returns 2. A write to the
 * user's copy that does not exist yet first gets a starting catalogue from StartingCopy. Catalogue
 * faults and file problems become one line of English through DescribeCatalogueError and
 * DescribeCatalogueProblem, which are shared beyond this file.
 */
#include "tools/cards.h"

#include "catalogue/data_places.h"
#include "catalogue/ini_text.h"

#include "tools/input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace kav {
namespace {

// Printed on out with status 0 for --help or -h; any other misuse gets a one-line message on err
// instead.
constexpr const char* kUsage =
    "usage: kavessa-cards check [FILE]\n"
    "       kavessa-cards list [FILE]\n"
    "       kavessa-cards set FILE NAME LEFT UP RIGHT DOWN ELEMENT\n"
    "       kavessa-cards remove FILE NAME\n"
    "       kavessa-cards rename FILE OLD NEW\n"
    "FILE is a card catalogue. Without it, check and list read the one the program reads:\n"
    "Cards.ini beside this tool, else the user's copy ($XDG_DATA_HOME/Kavessa or\n"
    "~/.local/share/Kavessa), else the installed one. set, remove and rename always need\n"
    "FILE and write only that file; when FILE is the user's copy and does not exist yet, it\n"
    "starts as a copy of the catalogue the program reads, as the card editor makes it.\n"
    "LEFT, UP, RIGHT and DOWN are 1 to 9, A or \"\" (none); ELEMENT is 0 to 8 or an\n"
    "element's name (Fire, Ice, Thunder, Water, Wind, Earth, Poison, Holy, none). OLD must\n"
    "name a card; NEW must be free and is checked as NAME is.\n";

// An empty rank means none and shows as "-", so every line of list keeps six tab-separated
// columns; any other rank goes through Printable.
std::string RankShown(const std::string& rank) {
    return rank.empty() ? "-" : Printable(rank);
}

// A file name as the messages quote it: whole unless no system call would take it.
std::string QuotedFile(std::string_view file) {
    // The limit of 4096 is handed to QuotedExcerpt, so only a longer name is shortened in a
    // message.
    return QuotedExcerpt(file, 4096);
}

// A catalogue that could be read; a missing one is an error for this tool, which has
// nothing to check or list in it.
Catalogue OpenExisting(const std::string& file) {
    // The read error is tested before Found, so a file that exists but cannot be read is reported
    // by its fault rather than as missing; Fail does not return, so the catalogue is returned only
    // when it was read and found.
    Catalogue catalogue(file);
    if (catalogue.ReadError())
        Fail(DescribeCatalogueError(catalogue.ReadError()));
    if (!catalogue.Found())
        Fail("FILE: " + QuotedFile(file) + " does not exist");
    return catalogue;
}

// Removing or renaming needs a catalogue with the card in it: a missing file is named as
// such, not as a file without the card.
void RequireFile(const Catalogue& catalogue, const std::string& file) {
    // A catalogue with a read error passes here; only a file that was read without error and not
    // found stops the command.
    if (!catalogue.ReadError() && !catalogue.Found())
        Fail("FILE: " + QuotedFile(file) + " does not exist");
}

// Each problem is printed as FILE:LINE: description: quoted line. The summary line appears only
// when there are no problems, e.g. "FILE: 1 card, no problems" or "FILE: 3 cards, no problems".
// The return value, 0 or 1, becomes the exit status through RunCards.
int Check(const std::string& file, std::ostream& out) {
    const Catalogue catalogue = OpenExisting(file);
    const std::vector<CatalogueProblem> problems = catalogue.Problems();
    for (const CatalogueProblem& p : problems)
        out << Printable(file) << ':' << p.line << ": " << DescribeCatalogueProblem(p) << ": "
            << Quoted(p.lineText) << '\n';
    const std::size_t cards = catalogue.CardNames().size();
    if (problems.empty())
        out << Printable(file) << ": " << cards << (cards == 1 ? " card" : " cards")
            << ", no problems\n";
    return problems.empty() ? 0 : 1;
}

// The element column is "none" for 0, the element's name when it is known, and otherwise the raw
// Element text as the file holds it, quoted.
int List(const std::string& file, std::ostream& out) {
    const Catalogue catalogue = OpenExisting(file);
    for (const std::string& name : catalogue.CardNames()) {
        const CardEntry e = catalogue.ReadEntry(name);
        // An unknown element as the file writes it ("9", "Fire"), quoted.
        out << Printable(name) << '\t' << RankShown(e.left) << '\t' << RankShown(e.up) << '\t'
            << RankShown(e.right) << '\t' << RankShown(e.down) << '\t'
            << (e.element == 0        ? std::string("none")
                : e.HasKnownElement() ? std::string(ElementName[e.element])
                                      : Quoted(catalogue.ReadText(name, "Element")))
            << '\n';
    }
    return 0;
}

// Only a lone lower-case "a" is rewritten, to "A"; any other text must pass IsPlayableRank
// unchanged, and LEFT, UP, RIGHT or DOWN in the message names the failing argument.
std::string ParseRank(const std::string& text, const char* what) {
    if (text.size() == 1 && text[0] == 'a')
        return "A"; // as the editor takes a typed lower-case letter
    if (!CardEntry::IsPlayableRank(text))
        Fail(std::string(what) + ": " + QuotedExcerpt(text) +
             " is not a rank (expected 1 to 9, A or \"\" for none)");
    return text;
}

// A single digit 0 to 8 is taken as the number itself. Anything else, such as "9", "08" or "10",
// must match "none" or an element name, ignoring case, so "FIRE" and "fire" both give Fire's
// index.
long long ParseElement(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '8')
        return text[0] - '0';
    auto same = [&](std::string_view name) {
        // The sizes are compared first because this form of std::equal reads text only as far as
        // name's length, so "Firestorm" would otherwise match "Fire".
        return name.size() == text.size() &&
               std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
                   // The cast to unsigned char keeps std::tolower defined for bytes above 127, as
                   // in UTF-8 text, where char can be negative.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (same("none"))
        return 0;
    // The loop starts at 1 because index 0 is already matched above as "none".
    for (int n = 1; n < kElementCount; ++n)
        if (same(ElementName[n]))
            return n;
    // Fail does not return, so the function needs no return after it.
    Fail("ELEMENT: " + QuotedExcerpt(text) +
         " is not an element (expected 0 to 8, or Fire, Ice, Thunder, Water, Wind, Earth, "
         "Poison, Holy, none)");
}

// The catalogue FILE to write. The user's copy, when it does not exist yet, starts from the
// catalogue the program reads until then, as the card editor's first write makes it.
Catalogue OpenForWriting(const std::string& file, const DataPlaces& places) {
    // StartingCopy gives a path only when FILE is the user's copy and there is a catalogue to
    // start from. Only then is the user's directory created, so that the new file can be written.
    // A failure to create it is not reported here.
    const std::filesystem::path start = StartingCopy(file, places);
    if (!start.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(places.userDir, ec);
    }
    return Catalogue(file, start);
}

// a[0] is the command, so eight entries are the command and seven arguments; e.g. "set F N 1 2 3
// 4" has seven entries and reports "got 6 arguments". All fields and the name are checked before
// the file is opened, so bad input never creates the user's directory or touches the file.
int Set(const std::vector<std::string>& a, const DataPlaces& places, std::ostream& out) {
    if (a.size() != 8)
        Fail("set: expected FILE NAME LEFT UP RIGHT DOWN ELEMENT, got " +
             std::to_string(a.size() - 1) + " arguments");
    CardEntry entry;
    entry.name = a[2];
    entry.left = ParseRank(a[3], "LEFT");
    entry.up = ParseRank(a[4], "UP");
    entry.right = ParseRank(a[5], "RIGHT");
    entry.down = ParseRank(a[6], "DOWN");
    entry.element = ParseElement(a[7]);
    CatalogueError refusal;
    // The name is checked on its own first, and the card is filled in so that
    // DescribeCatalogueError can quote it.
    refusal.fault = Catalogue::CheckCardName(entry.name);
    refusal.card = entry.name;
    if (refusal)
        Fail(DescribeCatalogueError(refusal));

    Catalogue catalogue = OpenForWriting(a[1], places);
    const std::vector<std::string> names = catalogue.CardNames();
    // Taken before the write, only to word the result as "replaced" or "added".
    const bool existed = std::find(names.begin(), names.end(), entry.name) != names.end();
    if (const CatalogueError error = catalogue.WriteCard(entry); error)
        Fail(DescribeCatalogueError(error));
    out << "card " << QuotedExcerpt(entry.name) << (existed ? " replaced" : " added") << '\n';
    return 0;
}

int Remove(const std::vector<std::string>& a, const DataPlaces& places, std::ostream& out) {
    // Three entries: the command, FILE and NAME.
    if (a.size() != 3)
        Fail("remove: expected FILE NAME, got " + std::to_string(a.size() - 1) + " arguments");
    Catalogue catalogue = OpenForWriting(a[1], places);
    // Run after OpenForWriting, so a FILE that is the missing user's copy is still opened with its
    // starting copy before the check.
    RequireFile(catalogue, a[1]);
    if (const CatalogueError error = catalogue.RemoveCard(a[2]); error)
        Fail(DescribeCatalogueError(error));
    out << "card " << QuotedExcerpt(a[2]) << " removed\n";
    return 0;
}

int Rename(const std::vector<std::string>& a, const DataPlaces& places, std::ostream& out) {
    if (a.size() != 4)
        Fail("rename: expected FILE OLD NEW, got " + std::to_string(a.size() - 1) + " arguments");
    Catalogue catalogue = OpenForWriting(a[1], places);
    RequireFile(catalogue, a[1]);
    // Faults of the existing card (no such card, or a second section) are credited to OLD; name
    // faults of the new one, such as a taken or bracketed name, are credited to NEW.
    if (const CatalogueError error = catalogue.RenameCard(a[2], a[3]); error)
        Fail(DescribeCatalogueError(error, error.fault == CatalogueFault::NoSuchCard ||
                                                   error.fault == CatalogueFault::DuplicateSection
                                               ? "OLD"
                                               : "NEW"));
    out << "card " << QuotedExcerpt(a[2]) << " renamed to " << QuotedExcerpt(a[3]) << '\n';
    return 0;
}

} // namespace

// Nothing is returned when there is no user directory. Both paths go through weakly_canonical, so
// a FILE given as the user's copy by another spelling, such as one with "..", still matches. The
// one error code is shared by both calls, and any error gives nothing. The catalogue the program
// reads is returned only when it is a regular file other than the copy itself.
std::filesystem::path StartingCopy(const std::filesystem::path& file, const DataPlaces& places) {
    if (places.userDir.empty())
        return {};
    const std::filesystem::path copy = places.userDir / "Cards.ini";
    std::error_code ec;
    if (std::filesystem::weakly_canonical(file, ec) !=
            std::filesystem::weakly_canonical(copy, ec) ||
        ec)
        return {};
    const std::filesystem::path read = CatalogueToRead(places);
    return std::filesystem::is_regular_file(read, ec) && read != copy ? read
                                                                      : std::filesystem::path();
}

// card, name and file are built up front for the cases below. where adds the line number and
// quoted line text only when the fault has a line (line > 0). A fault of None gives an empty
// string.
std::string DescribeCatalogueError(const CatalogueError& e, std::string_view nameArgument) {
    const std::string card = QuotedExcerpt(e.card);
    const std::string name = std::string(nameArgument) + ": ";
    const std::string file = QuotedFile(e.path);
    const std::string where =
        e.line > 0 ? file + " line " + std::to_string(e.line) + " " + Quoted(e.lineText) : file;
    switch (e.fault) {
    case CatalogueFault::None:
        return "";
    case CatalogueFault::EmptyName:
        return name + "a card name cannot be empty";
    case CatalogueFault::NoSuchCard:
        return name + "no card " + card + " in " + file;
    case CatalogueFault::NameTaken:
        return name + "a card " + card + " is already in " + file;
    case CatalogueFault::NameBracket:
        return name + card + " holds '[' or ']'";
    case CatalogueFault::NameNotUtf8:
        return name + card + " is not UTF-8 text";
    case CatalogueFault::NameControl:
        return name + card + " holds a line break, a tab or another control character";
    case CatalogueFault::NameOuterSpace:
        return name + card + " starts or ends with a space";
    case CatalogueFault::NameClash:
        return name + card + " shares its first 14 characters with the card " +
               QuotedExcerpt(e.other) + " (a hand keeps only 14)";
    case CatalogueFault::BadKey:
        return "key " + QuotedExcerpt(e.key) + " cannot be written";
    case CatalogueFault::ValueNotUtf8:
    case CatalogueFault::ValueControl:
    case CatalogueFault::ValueOuterSpace:
        return "the value of " + QuotedExcerpt(e.key) + " cannot be written on one line";
    case CatalogueFault::NotRegularFile:
        return "FILE: " + file + " is not a regular file (a folder, device, pipe or dangling link)";
    case CatalogueFault::ReadOnly:
        return "FILE: " + file + " is read-only";
    case CatalogueFault::ReadFailed:
        return "FILE: cannot read " + file + ": " + std::strerror(e.error);
    // An empty card means the fault came from a read. Shifting kMaxBytes right by 20 divides it by
    // 1048576, which gives the limit in whole MiB, dropping any remainder.
    case CatalogueFault::TooLarge: // a write names its card; a read does not
        return "FILE: " + file + (e.card.empty() ? " is" : " would grow") + " larger than " +
               std::to_string(IniText::kMaxBytes >> 20) +
               " MiB, far more than any card catalogue; " +
               (e.card.empty() ? "not read" : "nothing written");
    case CatalogueFault::WriteFailed:
        return "FILE: cannot write " + file + ": " + std::strerror(e.error);
    case CatalogueFault::Busy:
        return "FILE: " + file + " stayed locked by another writer; try again";
    case CatalogueFault::DuplicateSection:
        return "card " + card + " has a second section at " + where +
               "; mend the file by hand (nothing written)";
    case CatalogueFault::DuplicateKey:
        return "card " + card + " gives " + QuotedExcerpt(e.key) + " twice, again at " + where +
               "; mend the file by hand (nothing written)";
    }
    // Reached only for a fault value that none of the cases above names.
    return "unknown catalogue fault";
}

// The line number is left out because Check prints it before the description.
std::string DescribeCatalogueProblem(const CatalogueProblem& p) {
    using Kind = CatalogueProblem::Kind;
    switch (p.kind) {
    case Kind::UnreadableLine:
        return "not a section, a key, a comment or blank; the line is not read";
    case Kind::KeyOutsideCard:
        return "key " + QuotedExcerpt(p.key) + " before the first card";
    case Kind::BadSection:
        return "section line without its closing ']' or with a name no card can have";
    case Kind::DuplicateSection:
        return "card " + QuotedExcerpt(p.card) + " again (its first section is read)";
    case Kind::DuplicateKey:
        // A duplicate key found before any card name is placed as "this section".
        return "key " + QuotedExcerpt(p.key) + " again in " +
               (p.card.empty() ? std::string("this section") : "card " + QuotedExcerpt(p.card)) +
               " (its first value is read)";
    case Kind::BadRank:
        return "card " + QuotedExcerpt(p.card) + ": rank " + p.key +
               " is not 1 to 9, A or empty; the card is left out of the random deal";
    case Kind::BadElement:
        return "card " + QuotedExcerpt(p.card) + ": Element is not a whole number from 0 to 8";
    case Kind::NameClash:
        return "card " + QuotedExcerpt(p.card) + " shares its first 14 characters with " +
               QuotedExcerpt(p.other) + " (a hand keeps only 14)";
    }
    return "unknown problem";
}

// check and list without FILE read CatalogueToRead(ProgramPlaces()). set, remove and rename get
// the whole argument list, command included, so their FILE is a[1]. Every refusal ends with status
// 2, which keeps it apart from the 1 that check returns for a file with problems.
int RunCards(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty())
            Fail("missing command (check, list, set, remove or rename)");
        const std::string& command = args[0];
        if (command == "--help" || command == "-h") {
            out << kUsage;
            return 0;
        }
        if (command == "check" || command == "list") {
            // e.g. "check a b" has three entries and reports "got 2 arguments".
            if (args.size() > 2)
                Fail(command + ": expected at most one FILE, got " +
                     std::to_string(args.size() - 1) + " arguments");
            const std::string file =
                args.size() == 2 ? args[1] : CatalogueToRead(ProgramPlaces()).string();
            return command == "check" ? Check(file, out) : List(file, out);
        }
        if (command == "set")
            return Set(args, ProgramPlaces(), out);
        if (command == "remove")
            return Remove(args, ProgramPlaces(), out);
        if (command == "rename")
            return Rename(args, ProgramPlaces(), out);
        Fail("unknown command " + QuotedExcerpt(command) +
             " (expected check, list, set, remove or rename)");
    } catch (const InputError& e) {
        err << "kavessa-cards: " << e.message << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "kavessa-cards: " << Printable(e.what()) << "\n";
        return 2;
    }
}

} // namespace kav
