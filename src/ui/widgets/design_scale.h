#pragma once
// A window drawn at one size that grows and shrinks as a whole: every control keeps its place,
// size and font relative to the window, by one scale (the smaller of the width's and the
// height's), and the drawing is centred where the window is wider or taller than it. Used by
// the table and the statistics window, which are laid out by coordinates, not by layouts.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace kav::ui {

class DesignScale {
  public:
    // For `host`, drawn at `design` size with `font` (its font at scale 1, in points or in
    // pixels); the scale never goes below `floor` (0: no floor, only the host's minimum size
    // limits it). Controls with a font of their own in pixels keep it in proportion.
    DesignScale(QWidget& host, QSize design, const QFont& font, double floor = 0);

    // Records the places, sizes and own fonts of the host's controls as drawn now, at scale
    // 1. Controls made later are left alone.
    void Record();
    // Works the scale and the origin out from the host's size; when either changed, places
    // every recorded control and sets the fonts, and returns true (the host then redraws what
    // depends on the scale).
    bool Fit();

    double Scale() const { return scale_; }
    // Where the drawing begins in the host (centred).
    QPoint Origin() const { return origin_; }
    int Scaled(int pixels) const;
    // A rectangle of the drawing at the scale; its edges rounded so that neighbours stay
    // neighbours.
    QRect Scaled(const QRect& rect) const;

  private:
    void Apply();

    struct Designed {
        QWidget* widget;
        QRect rect;
        int fontPixels; // 0: the font of its parent
    };
    QWidget& host_;
    QSize design_;
    QFont font_;
    double floor_;
    std::vector<Designed> designed_;
    double scale_ = 1.0;
    QPoint origin_;
};

} // namespace kav::ui
