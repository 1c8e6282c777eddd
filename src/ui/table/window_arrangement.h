#pragma once
// Where the table's window and the windows beside it stand: each window's place and size kept
// between runs (ui::WindowPlaces), and, until the statistics window has a place of its own,
// that window (the companion) just right of the table with the pair centred on the screen.

#include "widgets/window_places.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QMainWindow;
class QMargins;
class QWidget;

namespace kav {

class WindowArrangement : public QObject {
    Q_OBJECT

  public:
    // `assumedCompanionWidth`: the companion's outer width while none is attached.
    WindowArrangement(QMainWindow& table, ui::Preferences& preferences, int assumedCompanionWidth);

    // The window the table keeps room for at its right; followed while it still stands where
    // it was put.
    void SetCompanion(QWidget* companion);
    QWidget* Companion() const { return companion_; }

    // The kept places (see ui::WindowPlaces).
    ui::WindowPlaces& Places() { return places_; }
    // `window` at the place and size it had when the program last ended, else centred on the
    // table's screen; wholly on a screen either way.
    void Place(QWidget* window, const QString& key);

    // The table shown for the first time in this run: at its kept place (under `tableKey`);
    // else as large as fits beside room for the companion, the pair centred, and the companion
    // put beside it unless `companionKept` (it has a kept place of its own).
    void FirstShow(const QString& tableKey, bool companionKept);
    // The table and the companion centred as a pair on the table's screen.
    void CentreWithCompanion();
    // The companion's frame just right of the table's, centred on the screen's height.
    void PlaceCompanionBeside();
    // The companion was put somewhere on purpose: it is no longer kept beside the table.
    void StopFollowing() { placedAt_.reset(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The frames come a moment after the windows appear and change where their edges are: the
    // companion follows while its inner top-left is where it was put (the user has not moved
    // it).
    void KeepCompanionBeside();
    int CompanionOuterWidth(const QMargins& tableFrame) const;

    QMainWindow& table_;
    ui::WindowPlaces places_;
    int assumedCompanionWidth_;
    QWidget* companion_ = nullptr;
    std::optional<QPoint> placedAt_;
};

} // namespace kav
