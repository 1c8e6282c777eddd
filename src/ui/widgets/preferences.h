#pragma once
// The user's choices kept between runs, one accessor per setting, all in one settings file
// that this object alone reads and writes.
//
// The file is only ever replaced when it is a regular file (or a link to one) or does not
// exist yet. Anything else at its place (a device such as /dev/null, a fifo, a link to
// either, a folder) is left alone and not even read: the choices then last for the run only,
// and this is said once on standard error.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

namespace kav::ui {

class Preferences {
  public:
    // `file` empty: the desktop's usual place for the program's settings.
    explicit Preferences(const QString& file = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The settings file, and whether the choices are kept in it.
    QString FilePath() const { return path_; }
    bool Kept() const { return settings_ != nullptr; }

    // The computer's level by its name (empty: none chosen yet); before there were levels,
    // "best play" was a tick of its own, which stands for its level until one is chosen.
    QString ComputerLevel() const;
    void SetComputerLevel(const QString& level);
    bool StrongOpponent() const;

    // Ticks of the menus, each with its default.
    bool Ponder() const;
    void SetPonder(bool on);
    bool FieldMargins() const;
    void SetFieldMargins(bool on);
    bool CapturePreview() const;
    void SetCapturePreview(bool on);
    bool MoveList() const;
    void SetMoveList(bool on);
    bool AskBeforeDiscarding() const;
    void SetAskBeforeDiscarding(bool on);
    bool CaptureAnimation() const;
    void SetCaptureAnimation(bool on);
    bool KeepPlayerHand() const;
    void SetKeepPlayerHand(bool on);
    bool HideOpponentCards() const;
    void SetHideOpponentCards(bool on);
    bool FairComputer() const;
    void SetFairComputer(bool on);
    // Whether the game graph and the ranked moves panels are shown.
    bool GraphShown() const;
    void SetGraphShown(bool on);
    bool RankedMovesShown() const;
    void SetRankedMovesShown(bool on);

    // The recent games, most recent first, as stored (the caller tidies them).
    QStringList RecentGames() const;
    void SetRecentGames(const QStringList& files);
    // The folder the game file dialog opens in.
    QString LastGameFolder() const;
    void SetLastGameFolder(const QString& folder);

    // The rule ticks the table had when the program last ended ("elemental", "same", "plus",
    // "sameWall" for those on); nothing before the first end.
    std::optional<QStringList> Rules() const;
    void SetRules(const QStringList& rules);

    // The place and size of the window named `window` ("table", "statistics", "moveList",
    // "review", "rules", "graph", "rankedMoves"), as window_places.h keeps it (Qt's geometry or
    // panel state; older versions kept a rectangle); an invalid value when it has none yet.
    QVariant WindowPlace(const QString& window) const;
    bool HasWindowPlace(const QString& window) const;
    void SetWindowPlace(const QString& window, const QVariant& place);

  private:
    QVariant Value(const QString& key, const QVariant& byDefault = {}) const;
    void SetValue(const QString& key, const QVariant& value);
    bool Contains(const QString& key) const;

    QString path_;
    std::unique_ptr<QSettings> settings_; // null: not kept, the choices live in memory_
    QVariantMap memory_;
};

} // namespace kav::ui
