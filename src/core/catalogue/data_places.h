#pragma once
// Where the program and the tools find their data files, and where a card write goes.
//
// The card catalogue is read from beside the executable when a Cards.ini lies there (the build
// tree, or a copy kept with the program), else from the user's own copy in the user's data
// folder, else from the installed one (<prefix>/share/kavessa). A catalogue beside the program
// is written in place. An installed program writes only the user's copy: the first write makes
// it from the installed catalogue, and from then on that copy is the one read. Nothing is ever
// written under the install prefix. A catalogue that is there but cannot be read (a folder on
// the way that may not be searched) is never looked past: reading it says why.
//
// The rules document is looked for in the working folder first, then beside the program, then
// in the installed data folder; an interface language other than Russian looks for its own
// version (Rules.en.htm) first and falls back to the Russian Rules.htm.

#include <filesystem>
#include <string>
#include <vector>

namespace kav {

struct DataPlaces {
    std::filesystem::path programDir; // folder of the running executable
    std::filesystem::path workingDir; // the current folder
    std::filesystem::path userDir;    // the user's data folder for the program
    // Installed data folders, most wanted first; empty when the program is not installed (it
    // runs from its build tree).
    std::vector<std::filesystem::path> installedDirs;
};

// The user's data folder for the program: $XDG_DATA_HOME/Kavessa when that is an absolute
// path, else ~/.local/share/Kavessa; empty without either.
std::filesystem::path UserDataDir(const char* xdgDataHome, const char* home);

// The places of the running executable: the user's folder from the environment, the installed
// folder where the installed layout puts the data relative to the executable.
DataPlaces ProgramPlaces();

// The catalogue to read now (see above). When there is none at all: the file beside the
// program, which reads as an empty catalogue.
std::filesystem::path CatalogueToRead(const DataPlaces& places);

// The catalogue a write goes to. For an installed program without a catalogue beside it, the
// user's copy (its folder made when need be). A missing copy is made by the write itself,
// whole, from the catalogue read until then: write through Catalogue(CatalogueToWrite,
// CatalogueToRead), which copies under the write's lock, so two first writes at once keep
// both cards. When the user's folder cannot be written, its path is returned all the same
// and the write then fails with the file system's reason.
std::filesystem::path CatalogueToWrite(const DataPlaces& places);

// The windows are given a catalogue path, by default the file beside the program
// (Catalogue::DefaultPath()). These resolve that default through the program's places at each
// use; any other path (a test's, a file chosen on purpose) is used as it stands.
std::filesystem::path CatalogueForReading(const std::filesystem::path& configured);
std::filesystem::path CatalogueForWriting(const std::filesystem::path& configured);

// The folders the rules document is looked for in, most wanted first: the working folder,
// the program's folder, the installed data folders.
std::vector<std::filesystem::path> RulesFolders(const DataPlaces& places);

// The files that may hold the rules document for the interface language `languageCode`
// ("ru", "en"), in the order they are tried: for a language other than Russian its own
// version (Rules.en.htm) in every folder, then the Russian Rules.htm in every folder.
std::vector<std::filesystem::path>
RulesDocumentCandidates(const std::vector<std::filesystem::path>& folders,
                        const std::string& languageCode);

// The first of those that exists, as an absolute path, or empty when there is none.
std::filesystem::path RulesDocument(const DataPlaces& places, const std::string& languageCode);

} // namespace kav
