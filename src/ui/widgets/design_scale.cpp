#include "widgets/design_scale.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kav::ui {

DesignScale::DesignScale(QWidget& host, QSize design, const QFont& font, double floor)
    : host_(host), design_(design), font_(font), floor_(floor) {
    // A font given in pixels is kept in points, at 96 dots per inch, so that it keeps
    // fractions of a pixel when scaled.
    if (font_.pointSizeF() <= 0)
        font_.setPointSizeF(font_.pixelSize() * 72.0 / 96.0);
}

void DesignScale::Record() {
    designed_.clear();
    for (QWidget* w : host_.findChildren<QWidget*>()) {
        const int pixels = w->testAttribute(Qt::WA_SetFont) ? w->font().pixelSize() : 0;
        designed_.push_back({w, w->geometry(), std::max(pixels, 0)});
    }
}

int DesignScale::Scaled(int pixels) const {
    return static_cast<int>(std::lround(pixels * scale_));
}

QRect DesignScale::Scaled(const QRect& r) const {
    const int left = Scaled(r.left());
    const int top = Scaled(r.top());
    return QRect(left, top, Scaled(r.right() + 1) - left, Scaled(r.bottom() + 1) - top);
}

bool DesignScale::Fit() {
    const double scale = std::max(floor_, std::min(double(host_.width()) / design_.width(),
                                                   double(host_.height()) / design_.height()));
    const QPoint origin((host_.width() - int(std::lround(design_.width() * scale))) / 2,
                        (host_.height() - int(std::lround(design_.height() * scale))) / 2);
    if (scale == scale_ && origin == origin_)
        return false;
    scale_ = scale;
    origin_ = origin;
    Apply();
    return true;
}

void DesignScale::Apply() {
    QFont font = font_;
    font.setPointSizeF(font_.pointSizeF() * scale_);
    host_.setFont(font);
    for (const Designed& d : designed_) {
        QRect r = Scaled(d.rect);
        // Controls moved to another parent since (a card laid on a square) are placed by
        // their parent's coordinates; only the host's own are centred.
        if (d.widget->parentWidget() == &host_)
            r.translate(origin_);
        d.widget->setFixedSize(r.size());
        d.widget->move(r.topLeft());
        if (d.fontPixels > 0) {
            QFont own = d.widget->font();
            own.setPointSizeF(d.fontPixels * scale_ * 72.0 / 96.0);
            d.widget->setFont(own);
        }
    }
}

} // namespace kav::ui
