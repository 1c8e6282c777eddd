#include "table/window_arrangement.h"

#include "widgets/ui_style.h"

#include <QEvent>
#include <QMainWindow>
#include <QMargins>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kav {

WindowArrangement::WindowArrangement(QMainWindow& table, ui::Preferences& preferences,
                                     int assumedCompanionWidth)
    : QObject(&table), table_(table), places_(preferences),
      assumedCompanionWidth_(assumedCompanionWidth) {
    table_.installEventFilter(this);
}

void WindowArrangement::SetCompanion(QWidget* companion) {
    if (companion_)
        companion_->removeEventFilter(this);
    companion_ = companion;
    if (companion_)
        companion_->installEventFilter(this);
}

void WindowArrangement::Place(QWidget* window, const QString& key) {
    if (places_.Restore(window, key))
        return;
    const QRect area = ui::AvailableAreaFor(table_.frameGeometry());
    const QMargins frame = ui::FrameMargins(window);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(area.center());
    ui::PlaceFrameAt(window, outer.topLeft());
}

void WindowArrangement::FirstShow(const QString& tableKey, bool companionKept) {
    if (places_.Restore(&table_, tableKey))
        return;
    // On a small screen (or at a large scale) the table starts as large as fits.
    if (QScreen* screen = table_.screen()) {
        const QMargins frame = ui::FrameMargins(&table_);
        // Room is left for the companion at its right.
        const int companion = CompanionOuterWidth(frame);
        const QSize room =
            screen->availableGeometry().size() -
            QSize(frame.left() + frame.right() + companion, frame.top() + frame.bottom());
        if (table_.width() > room.width() || table_.height() > room.height())
            table_.resize(table_.size().boundedTo(room).expandedTo(table_.minimumSizeHint()));
    }
    CentreWithCompanion();
    if (!companion_ || companionKept || ui::OwnWindow(companion_) != companion_)
        return;
    PlaceCompanionBeside();
    // The window system tells the frames a little after the windows appear, not always with a
    // move: they are looked at for a few seconds, until both are known.
    auto* watch = new QTimer(this);
    watch->setInterval(100);
    connect(watch, &QTimer::timeout, this, [this, watch, ticks = 0]() mutable {
        KeepCompanionBeside();
        const bool framesKnown = table_.frameGeometry() != table_.geometry() && companion_ &&
                                 (companion_->frameGeometry() != companion_->geometry() ||
                                  companion_->windowFlags().testFlag(Qt::FramelessWindowHint));
        if (framesKnown || ++ticks >= 50) {
            placedAt_.reset();
            watch->deleteLater();
        }
    });
    watch->start();
}

void WindowArrangement::CentreWithCompanion() {
    QScreen* screen = table_.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = ui::FrameMargins(&table_);
    const int companion = CompanionOuterWidth(frame);
    const QSize outer = table_.size().grownBy(frame);
    // On a screen narrower than the pair the window keeps its title bar on the screen.
    ui::PlaceFrameAt(&table_, {area.left() + (area.width() - companion - outer.width()) / 2,
                               area.top() + (area.height() - outer.height()) / 2});
}

void WindowArrangement::PlaceCompanionBeside() {
    if (!companion_)
        return;
    const QRect frame = table_.frameGeometry();
    const QRect area = ui::AvailableAreaFor(frame);
    const QMargins companionFrame = ui::FrameMargins(companion_);
    const int companionHeight =
        companion_->height() + companionFrame.top() + companionFrame.bottom();
    ui::PlaceFrameAt(companion_, {frame.right() + 1,
                                  area.top() + std::max(0, (area.height() - companionHeight) / 2)});
    placedAt_ = companion_->geometry().topLeft();
}

bool WindowArrangement::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = event->type() == QEvent::Move;
    if ((watched == &table_ && moved) ||
        (watched == companion_ && (moved || event->type() == QEvent::Resize)))
        KeepCompanionBeside();
    return QObject::eventFilter(watched, event);
}

void WindowArrangement::KeepCompanionBeside() {
    if (placedAt_ && companion_ && companion_->geometry().topLeft() == *placedAt_)
        PlaceCompanionBeside();
}

int WindowArrangement::CompanionOuterWidth(const QMargins& tableFrame) const {
    if (!companion_)
        return assumedCompanionWidth_;
    if (companion_->frameGeometry() != companion_->geometry())
        return companion_->frameGeometry().width();
    // Until the window system has framed it, the companion is taken to have the table's frame.
    return companion_->width() + tableFrame.left() + tableFrame.right();
}

} // namespace kav
