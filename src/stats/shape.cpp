/*
 * Fills its whole rectangle with one colour, starting from the palette's button colour.
 */
#include "stats/shape.h"

#include <QPainter>

namespace kav {

TShape::TShape(QWidget* parent) : QWidget(parent), brush_(palette().color(QPalette::Button)) {}

void TShape::SetBrushColor(const QColor& colour) {
    if (colour == brush_)
        return;
    brush_ = colour;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), brush_);
}

} // namespace kav
