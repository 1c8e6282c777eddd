/*
 * Keeps each user choice under a fixed key and reads and writes it through Value, SetValue and
 * Contains. These go to the QSettings INI file when the constructor found its path usable, and to
 * the in-memory map otherwise. The public accessors only pair a key with a default, so a setting
 * never written reads as that default. Every write is synced to disk straight away.
 */
#include "widgets/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kav::ui {
namespace {

// These are the key names stored in the file: renaming one makes existing settings files lose that
// choice, which then reads as its default.
constexpr auto kLevelKey = "computerLevel";
constexpr auto kStrongOpponentKey = "strongOpponent";
constexpr auto kPonderKey = "ponder";
constexpr auto kFieldMarginsKey = "fieldMargins";
constexpr auto kCapturePreviewKey = "capturePreview";
constexpr auto kMoveListKey = "moveList";
constexpr auto kAskBeforeDiscardingKey = "askBeforeDiscarding";
constexpr auto kCaptureAnimationKey = "captureAnimation";
constexpr auto kKeepPlayerHandKey = "keepPlayerHand";
constexpr auto kHideOpponentCardsKey = "hideOpponentCards";
constexpr auto kFairComputerKey = "fairComputer";
constexpr auto kGraphKey = "graph";
constexpr auto kRankedMovesKey = "rankedMoves";
constexpr auto kRecentGamesKey = "recentGames";
constexpr auto kLastGameFolderKey = "lastGameFolder";
constexpr auto kRulesKey = "rules";
// The slash makes each window's place a key inside the "places" group of the INI file, for example
// "places/table".
constexpr auto kPlacesGroup = "places/";

// Where QSettings keeps a user's settings of organisation and program "Kavessa" in its
// native format on this desktop.
QString DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Kavessa/Kavessa.conf"));
}

// Whether the settings may be read from and written to `path`: nothing there yet, a regular
// file, or a link to one. Looked at without opening it (a fifo would block).
bool MayUse(const QString& path) {
    const std::filesystem::path p(QFile::encodeName(path).toStdString());
    std::error_code ec;
    // symlink_status does not follow a link, so a link is judged here as itself, and its target is
    // only looked at below.
    const std::filesystem::file_status own = std::filesystem::symlink_status(p, ec);
    // Any failure other than a missing path refuses the file; a missing path is accepted whether
    // or not the library also set ec, since QSettings creates the file when it first writes.
    if (ec && own.type() != std::filesystem::file_type::not_found)
        return false;
    if (own.type() == std::filesystem::file_type::not_found)
        return true;
    if (std::filesystem::is_regular_file(own))
        return true;
    if (!std::filesystem::is_symlink(own))
        return false;
    // status follows the link: a dangling link, a link to a folder or device, or an error while
    // reading the target all give false.
    const std::filesystem::file_status target = std::filesystem::status(p, ec);
    return !ec && std::filesystem::is_regular_file(target);
}

} // namespace

Preferences::Preferences(const QString& file) : path_(file.isEmpty() ? DefaultPath() : file) {
    // A refused path leaves settings_ null, so Kept() reports false and every value lives only in
    // memory_ for this run.
    if (MayUse(path_)) {
        settings_ = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        return;
    }
    // Translated when the object is built, so the message is in the interface language only if the
    // translators were installed before Preferences is constructed.
    const QByteArray message =
        QCoreApplication::translate("Preferences",
                                    "Kavessa: настройки не будут сохранены: %1 — не обычный "
                                    "файл, он оставлен как есть.")
            .arg(QDir::toNativeSeparators(path_))
            .toLocal8Bit();
    std::fprintf(stderr, "%s\n", message.constData());
}

Preferences::~Preferences() = default;

// byDefault is returned when the key is absent from either store; a caller passing none gets an
// invalid QVariant, which converts to an empty string or list.
QVariant Preferences::Value(const QString& key, const QVariant& byDefault) const {
    if (settings_)
        return settings_->value(key, byDefault);
    return memory_.value(key, byDefault);
}

void Preferences::SetValue(const QString& key, const QVariant& value) {
    // Each choice reaches the file at once, as a program started meanwhile would read it.
    if (settings_) {
        settings_->setValue(key, value);
        settings_->sync();
    } else
        memory_.insert(key, value);
}

bool Preferences::Contains(const QString& key) const {
    return settings_ ? settings_->contains(key) : memory_.contains(key);
}

// An empty string when no level was ever saved, since the invalid default converts to empty.
QString Preferences::ComputerLevel() const {
    return Value(kLevelKey).toString();
}
void Preferences::SetComputerLevel(const QString& level) {
    SetValue(kLevelKey, level);
}
bool Preferences::StrongOpponent() const {
    return Value(kStrongOpponentKey, false).toBool();
}

bool Preferences::Ponder() const {
    return Value(kPonderKey, true).toBool();
}
void Preferences::SetPonder(bool on) {
    SetValue(kPonderKey, on);
}
bool Preferences::FieldMargins() const {
    return Value(kFieldMarginsKey, false).toBool();
}
void Preferences::SetFieldMargins(bool on) {
    SetValue(kFieldMarginsKey, on);
}
bool Preferences::CapturePreview() const {
    return Value(kCapturePreviewKey, true).toBool();
}
void Preferences::SetCapturePreview(bool on) {
    SetValue(kCapturePreviewKey, on);
}
bool Preferences::MoveList() const {
    return Value(kMoveListKey, false).toBool();
}
void Preferences::SetMoveList(bool on) {
    SetValue(kMoveListKey, on);
}
bool Preferences::AskBeforeDiscarding() const {
    return Value(kAskBeforeDiscardingKey, true).toBool();
}
void Preferences::SetAskBeforeDiscarding(bool on) {
    SetValue(kAskBeforeDiscardingKey, on);
}
bool Preferences::CaptureAnimation() const {
    return Value(kCaptureAnimationKey, true).toBool();
}
void Preferences::SetCaptureAnimation(bool on) {
    SetValue(kCaptureAnimationKey, on);
}
bool Preferences::KeepPlayerHand() const {
    return Value(kKeepPlayerHandKey, false).toBool();
}
void Preferences::SetKeepPlayerHand(bool on) {
    SetValue(kKeepPlayerHandKey, on);
}
bool Preferences::HideOpponentCards() const {
    return Value(kHideOpponentCardsKey, false).toBool();
}
void Preferences::SetHideOpponentCards(bool on) {
    SetValue(kHideOpponentCardsKey, on);
}
bool Preferences::FairComputer() const {
    return Value(kFairComputerKey, false).toBool();
}
void Preferences::SetFairComputer(bool on) {
    SetValue(kFairComputerKey, on);
}
bool Preferences::GraphShown() const {
    return Value(kGraphKey, false).toBool();
}
void Preferences::SetGraphShown(bool on) {
    SetValue(kGraphKey, on);
}
bool Preferences::RankedMovesShown() const {
    return Value(kRankedMovesKey, false).toBool();
}
void Preferences::SetRankedMovesShown(bool on) {
    SetValue(kRankedMovesKey, on);
}

QStringList Preferences::RecentGames() const {
    return Value(kRecentGamesKey).toStringList();
}
void Preferences::SetRecentGames(const QStringList& files) {
    SetValue(kRecentGamesKey, files);
}
QString Preferences::LastGameFolder() const {
    return Value(kLastGameFolderKey).toString();
}
void Preferences::SetLastGameFolder(const QString& folder) {
    SetValue(kLastGameFolderKey, folder);
}

// Contains tells a list never saved (nullopt) from one saved empty, which means every rule tick
// was off.
std::optional<QStringList> Preferences::Rules() const {
    if (!Contains(kRulesKey))
        return std::nullopt;
    return Value(kRulesKey).toStringList();
}
void Preferences::SetRules(const QStringList& rules) {
    SetValue(kRulesKey, rules);
}

// Returned as stored, without checking its type; invalid when nothing is kept under "places/" plus
// the window name.
QVariant Preferences::WindowPlace(const QString& window) const {
    return Value(kPlacesGroup + window);
}
bool Preferences::HasWindowPlace(const QString& window) const {
    return Contains(kPlacesGroup + window);
}
void Preferences::SetWindowPlace(const QString& window, const QVariant& place) {
    SetValue(kPlacesGroup + window, place);
}

} // namespace kav::ui
