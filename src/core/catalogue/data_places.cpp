#include "catalogue/data_places.h"

#include "catalogue/catalogue.h"

#include <cstdlib>

#ifndef KAVESSA_DATA_FROM_BIN
#define KAVESSA_DATA_FROM_BIN "../share/kavessa"
#endif

namespace fs = std::filesystem;

namespace kav {
namespace {

const fs::path kCatalogueName = "Cards.ini";

bool IsFile(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

// Whether something may be at `file`: only the system's "not found" says there is nothing. A
// catalogue behind a folder that may not be searched is there all the same; reading it then
// says why it cannot be read, where looking past it would silently read another one.
bool Present(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::status(file, ec).type() != fs::file_type::not_found;
}

fs::path InDir(const fs::path& dir, const fs::path& name) {
    return dir.empty() ? fs::path() : dir / name;
}

} // namespace

fs::path UserDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "Kavessa";
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "Kavessa";
    return {};
}

DataPlaces ProgramPlaces() {
    DataPlaces places;
    places.programDir = Catalogue::DefaultPath().parent_path();
    std::error_code ec;
    places.workingDir = fs::current_path(ec);
    places.userDir = UserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    const fs::path installed = (places.programDir / KAVESSA_DATA_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec))
        places.installedDirs.push_back(installed);
    return places;
}

fs::path CatalogueToRead(const DataPlaces& places) {
    const fs::path beside = InDir(places.programDir, kCatalogueName);
    if (Present(beside))
        return beside;
    if (const fs::path copy = InDir(places.userDir, kCatalogueName); Present(copy))
        return copy;
    for (const fs::path& dir : places.installedDirs)
        if (const fs::path installed = InDir(dir, kCatalogueName); IsFile(installed))
            return installed;
    return beside;
}

fs::path CatalogueToWrite(const DataPlaces& places) {
    const fs::path beside = InDir(places.programDir, kCatalogueName);
    // Not installed (the build tree), or a catalogue kept with the program: written in place.
    if (places.installedDirs.empty() || Present(beside))
        return beside;
    if (places.userDir.empty()) // no home: the write fails and says so, the prefix stays
        return {};

    // The copy itself is made by the write, from the catalogue read until then, under the
    // write's lock (a Catalogue given CatalogueToRead as its starting copy).
    const fs::path copy = InDir(places.userDir, kCatalogueName);
    if (!IsFile(copy)) {
        std::error_code ec;
        fs::create_directories(places.userDir, ec);
    }
    return copy;
}

fs::path CatalogueForReading(const fs::path& configured) {
    return configured == Catalogue::DefaultPath() ? CatalogueToRead(ProgramPlaces()) : configured;
}

fs::path CatalogueForWriting(const fs::path& configured) {
    return configured == Catalogue::DefaultPath() ? CatalogueToWrite(ProgramPlaces()) : configured;
}

std::vector<fs::path> RulesFolders(const DataPlaces& places) {
    std::vector<fs::path> folders{places.workingDir, places.programDir};
    folders.insert(folders.end(), places.installedDirs.begin(), places.installedDirs.end());
    return folders;
}

std::vector<fs::path> RulesDocumentCandidates(const std::vector<fs::path>& folders,
                                              const std::string& languageCode) {
    std::vector<std::string> names;
    if (languageCode != "ru" && !languageCode.empty())
        names.push_back("Rules." + languageCode + ".htm");
    names.push_back("Rules.htm");
    std::vector<fs::path> files;
    for (const std::string& name : names)
        for (const fs::path& dir : folders)
            if (!dir.empty())
                files.push_back(dir / name);
    return files;
}

fs::path RulesDocument(const DataPlaces& places, const std::string& languageCode) {
    for (const fs::path& file : RulesDocumentCandidates(RulesFolders(places), languageCode))
        if (IsFile(file)) {
            std::error_code ec;
            const fs::path absolute = fs::absolute(file, ec);
            return ec ? file : absolute;
        }
    return {};
}

} // namespace kav
