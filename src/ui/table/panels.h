#pragma once
// The panels of the table's window: the statistics, the moves, the review and whatever else
// shows the game beside the table, each in a dock widget of the main window. Two
// arrangements: by default every panel floats as a window of its own (the statistics beside
// the table, kept above it), as the program has always looked; docked, every panel sits in
// the table's window around the board. The user may move any panel between the two; where
// they stand is kept with the main window's own state (see WindowPlaces).
//
// Adding a panel is one line in MainWindow's constructor:
//     panels_.Add(new MyPanel(session_, this), "dMyPanel", tr("Моя панель"),
//                 Qt::BottomDockWidgetArea);
// The name is the dock's objectName, under which its place is kept: keep it once chosen.
// The content keeps its own objectName, so tests find it as before; panels_.DockOf(content)
// gives the dock, whose toggleViewAction() is a ready menu tick.

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace kav {

class Panels : public QObject {
    Q_OBJECT

  public:
    explicit Panels(QMainWindow& window);

    // `content` as a panel of the window, floating (shown if `content` was visible, else
    // hidden until shown); docked at `area` in the docked arrangement. `closable`: its title
    // bar has a close button. Returns the dock.
    QDockWidget* Add(QWidget* content, const QString& name, const QString& title,
                     Qt::DockWidgetArea area, bool closable = true);
    // The dock that holds `content` (nullptr: none).
    QDockWidget* DockOf(const QWidget* content) const;
    QList<QDockWidget*> Docks() const;
    // Shows or hides the panel of `content`.
    void SetShown(QWidget* content, bool shown);

    // Every panel docked in the window at its area (panels of one area one above the other);
    // the window grows to hold them, within its screen. Hidden panels stay hidden.
    void ArrangeDocked();
    // Every panel floating as a window of its own at the size its content was made for; the
    // window back to the size it had before any panel was docked.
    // Whether any panel is docked in the window.
    bool AnyDocked() const;
    void ArrangeFloating();

  signals:
    // The user closed the panel of `content` (not the program ending).
    void Closed(QWidget* content);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Panel {
        QDockWidget* dock;
        QWidget* content;
        Qt::DockWidgetArea area;
        QSize size;          // the content's own size when it was added
        bool fitted = false; // floating at that size since it was last shown
    };
    // A floating panel's window sized so that its content has the size it was made for.
    void FitToContent(Panel& panel);

    QMainWindow& window_;
    QList<Panel> panels_;
    QSize windowSize_; // the window's size with no panel docked
};

} // namespace kav
