#pragma once
// Look and small helpers shared by the program's windows: the fonts, the two side colours,
// the numeric tag that controls carry, filled shapes, and keeping a window on the screen.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <string_view>

class QEvent;
class QLabel;
class QObject;
class QWidget;

namespace kav::ui {

// Card colours of the two sides.
inline const QColor kOpponentColour{240, 166, 202};
inline const QColor kPlayerColour{166, 202, 240};

// Maps the windows' font families ("MS Sans Serif", "Verdana") to fonts installed on the
// desktop. Call once, before the first window is created; calling again does no harm.
void InstallFontSubstitutes();

// Text of the core (UTF-8) as a QString.
QString FromUtf8(std::string_view text);

// The windows' default font: "MS Sans Serif" with a character height of 11 pixels.
QFont DefaultFont();
// "Verdana" with the given character height in pixels.
QFont VerdanaFont(int pixelHeight);

// The number a control carries: a hand slot 1..10 or a square code 11..33 (0: none).
void SetTag(QObject* control, int tag);
int TagOf(const QObject* control);

// A label with the given name, place, font and tag; centred both ways, transparent, empty.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
                  int tag);

// Whether `event` is a press of Return or Enter (either key confirms a picker's choice).
bool IsEnterPress(const QEvent* event);

// A filled rectangle without outline.
QWidget* MakeShape(QWidget* parent, const QString& name, const QRect& geometry, const QColor& fill);
void SetFill(QWidget* shape, const QColor& fill);
QColor FillOf(const QWidget* shape);

// Shrinks the label's font (never above `pixelHeight`) until `text` fits its width, then
// shows it; so a two-digit score stays readable in a box made for one digit.
void SetFittedText(QLabel* label, const QString& text, int pixelHeight);

// Moves the top-level `window` so that its top-left corner lies at `globalTopLeft`, pushed
// back inside the available area of the screen under that point so it is wholly visible,
// frame included (before its first showing, its owner's frame is taken as its own).
void MoveOnScreen(QWidget* window, const QPoint& globalTopLeft);

// The width a small window needs for the whole of its title in the title bar: the title in
// the window's font, with room for the frame's icon, buttons and margins (which the desktop
// draws in a font of about that size).
int TitleWidth(const QWidget* window);

} // namespace kav::ui
