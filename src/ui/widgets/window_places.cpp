#include "widgets/window_places.h"

#include "widgets/preferences.h"

#include "widgets/screen_fit.h"

#include <QDataStream>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace kav::ui {

namespace {

// Qt's geometry state starts with this number, then its version.
constexpr quint32 kGeometryMagic = 0x1D9D0CB;
// Far beyond any desktop, yet small enough that no sum of a few of them leaves an int.
constexpr int kFarthest = 1'000'000;

bool PlausibleRect(const QRect& r) {
    const auto near = [](int v) { return v >= -kFarthest && v <= kFarthest; };
    return near(r.left()) && near(r.top()) && near(r.right()) && near(r.bottom()) &&
           r.right() >= r.left() - 1 && r.bottom() >= r.top() - 1;
}

FrameBox BoxOf(const QRect& r) {
    return {r.left(), r.top(), std::int64_t(r.right()) - r.left() + 1,
            std::int64_t(r.bottom()) - r.top() + 1};
}

// A box as a rectangle, its numbers first brought within reach of every screen.
QRect RectOf(const FrameBox& box) {
    const auto bounded = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, -kFarthest, kFarthest));
    };
    return QRect(bounded(box.left), bounded(box.top), bounded(box.width), bounded(box.height));
}

// The frame at `frame` moved (and where needed shrunk) wholly onto a screen.
void FitFrame(QWidget* window, const FrameBox& frame, const QMargins& margins) {
    const QRect area = AvailableAreaFor(RectOf(frame));
    const std::int64_t aroundWidth = margins.left() + margins.right();
    const std::int64_t aroundHeight = margins.top() + margins.bottom();
    const FrameBox fitted = FitInto(frame, BoxOf(area), window->minimumWidth() + aroundWidth,
                                    window->minimumHeight() + aroundHeight);
    // Every number of `fitted` lies within the screen's area now.
    const QSize size(int(fitted.width - aroundWidth), int(fitted.height - aroundHeight));
    if (size != window->size())
        window->resize(size.expandedTo(QSize(1, 1)));
    const QPoint topLeft(int(fitted.left), int(fitted.top));
    if (topLeft != window->pos())
        window->move(topLeft);
}

} // namespace

WindowPlaces::WindowPlaces(Preferences& preferences) : preferences_(preferences) {}

bool WindowPlaces::Has(const QString& key) const {
    return preferences_.HasWindowPlace(key);
}

void WindowPlaces::Track(QWidget* window, const QString& key) {
    for (auto& [kept, keptKey] : windows_)
        if (kept == window) {
            keptKey = key;
            return;
        }
    windows_.append({window, key});
}

void WindowPlaces::TrackState(QMainWindow* window, const QString& key) {
    for (auto& [kept, keptKey] : states_)
        if (kept == window) {
            keptKey = key;
            return;
        }
    states_.append({window, key});
}

bool WindowPlaces::Restore(QWidget* window, const QString& key) {
    Track(window, key);
    const QVariant kept = preferences_.WindowPlace(key);
    if (kept.typeId() == QMetaType::QRect) {
        // Older versions kept the frame's top-left and the inner size.
        const QRect rect = kept.toRect();
        const QMargins margins = FrameMargins(window);
        FrameBox frame = BoxOf(rect);
        if (frame.width <= 0 || frame.height <= 0)
            return false;
        frame.width += margins.left() + margins.right();
        frame.height += margins.top() + margins.bottom();
        FitFrame(window, frame, margins);
        return true;
    }
    if (kept.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray geometry = kept.toByteArray();
    const std::optional<SavedPlace> saved = ReadGeometry(geometry);
    if (!saved || !window->restoreGeometry(geometry))
        return false;
    // The frame as it was drawn when the place was saved is the best guess of the frame it
    // will have: it is what the window must keep on the screen.
    const QMargins margins(saved->client.left() - saved->frame.left(),
                           saved->client.top() - saved->frame.top(),
                           saved->frame.right() - saved->client.right(),
                           saved->frame.bottom() - saved->client.bottom());
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) {
        KeepOnScreen(window);
        return true;
    }
    const FrameBox frame = BoxOf(saved->frame);
    const QRect area = AvailableAreaFor(saved->frame);
    const FrameBox fitted =
        FitInto(frame, BoxOf(area), window->minimumWidth() + margins.left() + margins.right(),
                window->minimumHeight() + margins.top() + margins.bottom());
    if (fitted.left != frame.left || fitted.top != frame.top || fitted.width != frame.width ||
        fitted.height != frame.height) {
        // The inner area: once Qt has restored a geometry, a move would be taken as the inner
        // area's place on some window systems and as the frame's on others.
        window->setGeometry(
            QRect(int(fitted.left), int(fitted.top), int(fitted.width), int(fitted.height))
                .marginsRemoved(margins));
    }
    return true;
}

bool WindowPlaces::RestoreState(QMainWindow* window, const QString& key) {
    TrackState(window, key);
    const QVariant kept = preferences_.WindowPlace(key);
    if (kept.typeId() != QMetaType::QByteArray || !window->restoreState(kept.toByteArray()))
        return false;
    // Qt keeps floating panels on the screen itself.
    return true;
}

void WindowPlaces::SaveAll() const {
    // A panel docked in another window keeps the place it had as a window of its own.
    for (const auto& [window, key] : windows_)
        if (window->isVisible() && window->isWindow())
            preferences_.SetWindowPlace(key, window->saveGeometry());
    for (const auto& [window, key] : states_)
        preferences_.SetWindowPlace(key, window->saveState());
}

std::optional<WindowPlaces::SavedPlace> WindowPlaces::ReadGeometry(const QByteArray& geometry) {
    QDataStream in(geometry);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    in >> magic >> major >> minor;
    if (magic != kGeometryMagic || major < 1 || major > 3)
        return std::nullopt;
    SavedPlace place;
    QRect normal;
    in >> place.frame >> normal;
    if (!PlausibleRect(place.frame) || !PlausibleRect(normal))
        return std::nullopt;
    place.client = normal;
    if (major >= 2) {
        qint32 screenNumber = 0, screenWidth = 0;
        quint8 maximized = 0, fullScreen = 0;
        in >> screenNumber >> maximized >> fullScreen >> screenWidth;
        if (screenWidth < 0 || screenWidth > kFarthest)
            return std::nullopt;
    }
    if (major >= 3) {
        in >> place.client;
        if (!PlausibleRect(place.client))
            return std::nullopt;
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return place;
}

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner != window && owner->frameGeometry() != owner->geometry())
        return FrameMargins(owner);
    constexpr int kBorder = 4;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {kBorder, title + kBorder, kBorder, kBorder};
}

QRect AvailableAreaFor(const QRect& frame) {
    QScreen* best = nullptr;
    std::int64_t bestShare = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const std::int64_t share = std::int64_t(common.width()) * common.height();
        if (!common.isEmpty() && share > bestShare) {
            best = screen;
            bestShare = share;
        }
    }
    if (!best)
        best = QGuiApplication::screenAt(frame.center());
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : frame;
}

void KeepOnScreen(QWidget* window) {
    const QMargins margins = FrameMargins(window);
    const QPoint topLeft = window->pos(); // the frame's, for a window
    FitFrame(window,
             {topLeft.x(), topLeft.y(),
              std::int64_t(window->width()) + margins.left() + margins.right(),
              std::int64_t(window->height()) + margins.top() + margins.bottom()},
             margins);
}

QWidget* OwnWindow(QWidget* widget) {
    if (widget->isWindow())
        return widget;
    auto* dock = qobject_cast<QDockWidget*>(widget->parentWidget());
    return dock && dock->isFloating() ? dock : nullptr;
}

void PlaceFrameAt(QWidget* window, const QPoint& frameTopLeft) {
    window->move(frameTopLeft);
    KeepOnScreen(window);
}

} // namespace kav::ui
