#pragma once
// A filled rectangle without outline: the coloured square behind a label.

#include <QColor>
#include <QWidget>

namespace kav {

class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ BrushColor WRITE SetBrushColor)

  public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return brush_; }
    // Repaints only when the colour changes, so a once-a-second refresh costs nothing idle.
    void SetBrushColor(const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor brush_;
};

} // namespace kav
