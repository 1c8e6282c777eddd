#pragma once
// Where the windows stand between runs. Each window's place and size are kept as Qt's own
// geometry state (QWidget::saveGeometry), a main window's panels as its window state
// (QMainWindow::saveState); both are checked before they are used and the window then kept
// wholly on a screen, its frame counted. One object does this for every window of the
// program, so that each is placed and saved the same way.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QByteArray;
class QMainWindow;
class QSettings;
class QWidget;

namespace kav::ui {

class Preferences;

class WindowPlaces {
  public:
    // The places are kept in the user's preferences, each under its window's name.
    explicit WindowPlaces(Preferences& preferences);

    // Puts `window` at the place and size kept under `key`, wholly on a screen, and says
    // whether one was kept. Either way the window is kept under `key` from now on (see
    // SaveAll). A place written by older versions as a rectangle is read too.
    bool Restore(QWidget* window, const QString& key);
    // Keeps `window` under `key` from now on without moving it.
    void Track(QWidget* window, const QString& key);
    // The main window's panels as they were under `key`; whether any were kept.
    bool RestoreState(QMainWindow* window, const QString& key);
    void TrackState(QMainWindow* window, const QString& key);
    // Whether a place is kept under `key`.
    bool Has(const QString& key) const;
    // Writes the place of every visible window kept, and the panels of every main window.
    void SaveAll() const;

    // The outer frame and the inner area kept in Qt's geometry state `geometry`, when it is
    // one with places and sizes that a screen can hold (each coordinate within a million
    // pixels); anything else is not handed to Qt.
    struct SavedPlace {
        QRect frame, client;
    };
    static std::optional<SavedPlace> ReadGeometry(const QByteArray& geometry);

  private:
    Preferences& preferences_;
    QList<std::pair<QWidget*, QString>> windows_;
    QList<std::pair<QMainWindow*, QString>> states_;
};

// The frame `window` is drawn with: the real one once the window system has told it, before
// that its owner's, else an estimate from the style.
QMargins FrameMargins(const QWidget* window);
// The available area of the screen that holds most of `frame` (the primary screen when none
// does).
QRect AvailableAreaFor(const QRect& frame);
// Moves (and where needed shrinks) the top-level `window` so that its frame lies wholly in
// the available area of the screen that holds most of it.
void KeepOnScreen(QWidget* window);
// The window `widget` is seen in as a window of its own: itself when it is one, the floating
// panel (dock widget) that holds it; nullptr while it is docked in another window.
QWidget* OwnWindow(QWidget* widget);
// `window` with its frame's top-left at `frameTopLeft`, then kept on the screen as above.
void PlaceFrameAt(QWidget* window, const QPoint& frameTopLeft);

} // namespace kav::ui
