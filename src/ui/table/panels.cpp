/*
 * Wraps widgets in dock widgets of one main window and switches all of them together between
 * floating and docked. Each panel records its dock, content, area and the content's size when
 * added. A floating panel is sized so its content gets back that size. Docking grows the window so
 * the central widget keeps its room, and an event filter on every dock reports closes through
 * Closed.
 */
#include "table/panels.h"

#include "widgets/window_places.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMargins>
#include <QRect>

namespace kav {

Panels::Panels(QMainWindow& window) : QObject(&window), window_(window) {
    // Nesting lets docks share an area split one above the other, as ArrangeDocked adds them with
    // Qt::Vertical.
    window_.setDockNestingEnabled(true);
}

QDockWidget* Panels::Add(QWidget* content, const QString& name, const QString& title,
                         Qt::DockWidgetArea area, bool closable) {
    auto* dock = new QDockWidget(title, &window_);
    dock->setObjectName(name);
    QDockWidget::DockWidgetFeatures features =
        QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    if (closable)
        features |= QDockWidget::DockWidgetClosable;
    dock->setFeatures(features);
    // Size and visibility are read before setWidget reparents the content, since reparenting hides
    // a widget.
    const QSize size = content->size();
    const bool shown = content->isVisible();
    dock->setWidget(content);
    content->show(); // within the dock, which is what is shown and hidden
    window_.addDockWidget(area, dock);
    dock->setFloating(true);
    dock->setVisible(shown);
    dock->installEventFilter(this);
    panels_.append({dock, content, area, size});
    if (shown)
        FitToContent(panels_.back());
    return dock;
}

QDockWidget* Panels::DockOf(const QWidget* content) const {
    for (const Panel& panel : panels_)
        if (panel.content == content)
            return panel.dock;
    return nullptr;
}

QList<QDockWidget*> Panels::Docks() const {
    QList<QDockWidget*> docks;
    for (const Panel& panel : panels_)
        docks << panel.dock;
    return docks;
}

void Panels::SetShown(QWidget* content, bool shown) {
    for (Panel& panel : panels_) {
        if (panel.content != content)
            continue;
        content->show();
        // Fitting happens only the first time a hidden, unfitted panel is shown, so a floating
        // panel the user resized keeps that size when hidden and shown again.
        const bool first = shown && !panel.dock->isVisible() && !panel.fitted;
        panel.dock->setVisible(shown);
        if (first)
            FitToContent(panel);
    }
}

void Panels::FitToContent(Panel& panel) {
    panel.fitted = true;
    if (!panel.dock->isFloating())
        return;
    // Pending layout requests are handled now so the dock's frame is measured after layout:
    // content 400x300 in a dock of 410x330 gives 10x30 around it.
    QCoreApplication::sendPostedEvents(panel.dock, QEvent::LayoutRequest);
    const QSize around = panel.dock->size() - panel.content->size();
    panel.dock->resize(panel.size + around);
}

void Panels::ArrangeDocked() {
    // The size is remembered only while nothing is docked, so a second call does not record an
    // already grown window.
    if (!AnyDocked())
        windowSize_ = window_.size();
    const QSize before = window_.centralWidget() ? window_.centralWidget()->size() : QSize();
    for (Panel& panel : panels_) {
        panel.dock->setFloating(false);
        window_.addDockWidget(panel.area, panel.dock, Qt::Vertical);
    }
    // The board keeps the room it had: the window grows by the panels, within the screen.
    if (before.isValid()) {
        QCoreApplication::sendPostedEvents(&window_, QEvent::LayoutRequest);
        // Central widget 600x400 before and 450x400 after docking in an 800x500 window gives
        // 950x500, then bounded by the screen area less the frame.
        const QSize grown = window_.size() + before - window_.centralWidget()->size();
        const QRect area = ui::AvailableAreaFor(window_.frameGeometry());
        const QMargins frame = ui::FrameMargins(&window_);
        window_.resize(grown.boundedTo(area.size().shrunkBy(frame)));
        ui::KeepOnScreen(&window_);
    }
}

void Panels::ArrangeFloating() {
    const bool wasDocked = AnyDocked();
    for (Panel& panel : panels_) {
        panel.dock->setFloating(true);
        // Hidden panels are marked unfitted, so SetShown fits them when next shown.
        if (panel.dock->isVisible())
            FitToContent(panel);
        else
            panel.fitted = false;
    }
    if (wasDocked && windowSize_.isValid())
        window_.resize(windowSize_);
}

bool Panels::AnyDocked() const {
    for (const Panel& panel : panels_)
        if (!panel.dock->isFloating())
            return true;
    return false;
}

bool Panels::eventFilter(QObject* watched, QEvent* event) {
    // A panel is closed only by its close button: the program's end hides the panels.
    if (event->type() == QEvent::Close)
        for (const Panel& panel : panels_)
            if (panel.dock == watched)
                emit Closed(panel.content);
    // The event is passed on unchanged, so the dock still closes as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace kav
