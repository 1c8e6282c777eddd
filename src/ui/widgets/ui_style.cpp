/*
 * Implements the shared look helpers: fixed pixel-sized fonts, a numeric tag stored as a dynamic
 * Qt property, and labels and shapes whose fill is the palette's Window colour. It also shrinks
 * text to fit a label and clamps a window's frame into a screen's available area. The tag and the
 * fill live on the widgets themselves, so SetTag pairs with TagOf and SetFill with FillOf.
 */
#include "widgets/ui_style.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace kav::ui {

namespace {
const char* const kTagProperty = "tag";
} // namespace

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void InstallFontSubstitutes() {
    // Liberation Sans has the metrics of the sans-serif face these windows were drawn for;
    // DejaVu Sans is on every Debian desktop as the fallback.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Verdana", {"DejaVu Sans", "Liberation Sans"});
}

QFont DefaultFont() {
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    return font;
}

QFont VerdanaFont(int pixelHeight) {
    QFont font("Verdana");
    font.setPixelSize(pixelHeight);
    return font;
}

void SetTag(QObject* control, int tag) {
    control->setProperty(kTagProperty, tag);
}

int TagOf(const QObject* control) {
    // A null control, or one never tagged, yields 0 because an invalid property converts to 0.
    return control ? control->property(kTagProperty).toInt() : 0;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
                  int tag) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // The fixed size keeps layouts from resizing the label away from its designed box.
    label->setFixedSize(geometry.size());
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(false);
    SetTag(label, tag);
    return label;
}

QWidget* MakeShape(QWidget* parent, const QString& name, const QRect& geometry,
                   const QColor& fill) {
    auto* shape = new QWidget(parent);
    shape->setObjectName(name);
    shape->setGeometry(geometry);
    // Auto-fill paints the palette's Window role, which SetFill sets and FillOf reads back.
    shape->setAutoFillBackground(true);
    SetFill(shape, fill);
    return shape;
}

void SetFill(QWidget* shape, const QColor& fill) {
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, fill);
    shape->setPalette(palette);
}

QColor FillOf(const QWidget* shape) {
    return shape->palette().color(QPalette::Window);
}

void SetFittedText(QLabel* label, const QString& text, int pixelHeight) {
    QFont font = label->font();
    // Tries sizes from pixelHeight down to 7 and stops at the first whose width fits; if none
    // fits, the font is left at 7, and a pixelHeight of 6 or less leaves the font unchanged.
    for (int size = pixelHeight; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= label->width())
            break;
    }
    label->setFont(font);
    label->setText(text);
}

void MoveOnScreen(QWidget* window, const QPoint& globalTopLeft) {
    QScreen* screen = QGuiApplication::screenAt(globalTopLeft);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->move(globalTopLeft);
        return;
    }
    const QRect area = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    // Before its first showing a window's frame is unknown; its owner's frame stands in.
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (window->frameGeometry() == window->geometry() && owner)
        size += owner->frameGeometry().size() - owner->geometry().size();
    // right()+1 is the area's outer edge: with a 1920-wide area starting at 0 and a 400-wide
    // frame, an x of 1800 becomes 1520. A frame wider than the area ends at its left edge, because
    // max is applied last.
    const int x =
        std::max(area.left(), std::min(globalTopLeft.x(), area.right() + 1 - size.width()));
    const int y =
        std::max(area.top(), std::min(globalTopLeft.y(), area.bottom() + 1 - size.height()));
    window->move(x, y);
}

bool IsEnterPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

int TitleWidth(const QWidget* window) {
    // For a title 100 pixels wide in a font 14 pixels high, the result is 100*6/5 + 6*14 = 204.
    const QFontMetrics metrics(window->font());
    // A desktop's title font runs up to a fifth wider than the dialog font; the frame takes
    // about six line heights for its icon, buttons and margins.
    return metrics.horizontalAdvance(window->windowTitle()) * 6 / 5 + 6 * metrics.height();
}

} // namespace kav::ui
