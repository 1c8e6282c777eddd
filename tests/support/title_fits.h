#pragma once
// Windows whose title must show whole, at every size of the font (the pickers name the place
// or square they serve in their title).

#include <QFont>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>

namespace kav::test {

// The font sizes a title is checked at, as rows of the column "pixels" of a data table.
inline void FontPixelRows() {
    QTest::addColumn<int>("pixels");
    for (int pixels : {11, 16, 24})
        QTest::addRow("%d px", pixels) << pixels;
}

inline void SetFontPixels(QWidget& window, int pixels) {
    QFont font = window.font();
    font.setPixelSize(pixels);
    window.setFont(font);
}

// The window is as wide as its title's text in its own font, and two lines' height more for
// the frame's buttons and edges.
inline bool TitleFits(const QWidget& window) {
    const QFontMetrics metrics(window.font());
    return window.width() >= metrics.horizontalAdvance(window.windowTitle()) + 2 * metrics.height();
}

} // namespace kav::test
