/*
 * Resolves where the card catalogue is read and written and where the rules document is found,
 * from the folders ProgramPlaces gathers. CatalogueToRead, CatalogueToWrite and RulesDocument each
 * try those folders in a fixed order and take the first that holds the file. CatalogueForReading
 * and CatalogueForWriting call ProgramPlaces afresh on every call, so a user copy made by one
 * write is the one the next read finds. The only writes here are the folder made by mkpath and the
 * whole-file copy of an installed catalogue into the user's folder.
 */
#include "app/data_paths.h"

#include "widgets/language.h"
#include "catalogue/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifndef KAVESSA_DATA_FROM_BIN
// The path from the executable's folder to the installed data folder; a build may define its own.
#define KAVESSA_DATA_FROM_BIN "../share/kavessa"
#endif

namespace kav::app {
namespace {

const QString kCatalogueName = QStringLiteral("Cards.ini");

std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

bool IsFile(const QString& file) {
    return !file.isEmpty() && QFileInfo(file).isFile();
}

QString InDir(const QString& dir, const QString& name) {
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

// Copies `from` to `to` so that `to` is either absent or whole: written beside and renamed.
bool CopyWhole(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // A read that stops short returns false before the target is opened, so a partial source never
    // reaches `to`.
    if (source.error() != QFileDevice::NoError)
        return false;
    // QSaveFile writes to a temporary file beside `to` and renames it only on commit, so a short
    // write or a failed commit leaves the old `to`, or none, in place.
    QSaveFile target(to);
    return target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() &&
           target.commit();
}

} // namespace

DataPlaces ProgramPlaces() {
    DataPlaces places;
    // The executable's folder is the parent of Catalogue::DefaultPath(), the file beside the
    // program.
    places.programDir = QString::fromStdString(Catalogue::DefaultPath().parent_path().string());
    places.workingDir = QDir::currentPath();
    places.userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString installed =
        QDir::cleanPath(QDir(places.programDir).filePath(QStringLiteral(KAVESSA_DATA_FROM_BIN)));
    if (QFileInfo(installed).isDir())
        places.installedDirs << installed;
    return places;
}

std::filesystem::path CatalogueToRead(const DataPlaces& places) {
    const QString beside = InDir(places.programDir, kCatalogueName);
    if (IsFile(beside))
        return ToPath(beside);
    if (const QString copy = InDir(places.userDir, kCatalogueName); IsFile(copy))
        return ToPath(copy);
    for (const QString& dir : places.installedDirs)
        if (const QString installed = InDir(dir, kCatalogueName); IsFile(installed))
            return ToPath(installed);
    // No catalogue anywhere: the path beside the program is returned although no file lies there.
    return ToPath(beside);
}

std::filesystem::path CatalogueToWrite(const DataPlaces& places) {
    const QString beside = InDir(places.programDir, kCatalogueName);
    // Not installed (the build tree), or a catalogue kept with the program: written in place.
    if (places.installedDirs.isEmpty() || IsFile(beside))
        return ToPath(beside);
    if (places.userDir.isEmpty()) // no home: the write fails and says so, the prefix stays
        return {};

    const QString copy = InDir(places.userDir, kCatalogueName);
    if (IsFile(copy))
        return ToPath(copy);
    QDir().mkpath(places.userDir);
    for (const QString& dir : places.installedDirs) {
        if (const QString installed = InDir(dir, kCatalogueName); IsFile(installed)) {
            // Only the first installed folder holding a catalogue is copied, and the result of the
            // copy is not looked at; `copy` is returned either way.
            CopyWhole(installed, copy);
            break;
        }
    }
    return ToPath(copy);
}

std::filesystem::path CatalogueForReading(const std::filesystem::path& configured) {
    // The test compares the path as given, so the default spelled any other way is used as it
    // stands.
    return configured == Catalogue::DefaultPath() ? CatalogueToRead(ProgramPlaces()) : configured;
}

std::filesystem::path CatalogueForWriting(const std::filesystem::path& configured) {
    return configured == Catalogue::DefaultPath() ? CatalogueToWrite(ProgramPlaces()) : configured;
}

QStringList RulesFolders(const DataPlaces& places) {
    return QStringList{places.workingDir, places.programDir} + places.installedDirs;
}

QStringList RulesFolders() {
    return RulesFolders(ProgramPlaces());
}

QStringList RulesDocumentCandidates(const QStringList& folders, const QString& languageCode) {
    QStringList names;
    // Russian and an empty code look only for Rules.htm. For "en", Rules.en.htm is tried in every
    // folder before Rules.htm in any, so the language's own version wins over a Russian one in an
    // earlier folder.
    if (languageCode != QLatin1String("ru") && !languageCode.isEmpty())
        names << QStringLiteral("Rules.%1.htm").arg(languageCode);
    names << QStringLiteral("Rules.htm");
    QStringList files;
    for (const QString& name : names)
        for (const QString& dir : folders)
            if (!dir.isEmpty())
                files << QDir(dir).filePath(name);
    return files;
}

QString RulesDocument(const DataPlaces& places, const QString& languageCode) {
    for (const QString& file : RulesDocumentCandidates(RulesFolders(places), languageCode))
        if (IsFile(file))
            return QFileInfo(file).absoluteFilePath();
    return {};
}

QString InterfaceLanguageCode() {
    return LanguageCode(InterfaceLanguage());
}

} // namespace kav::app
