// Base of the picture widgets that keep what they draw: drawing goes into a
// canvas image that survives repaints, and painting shows the canvas.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>

class QMouseEvent;

namespace mj {

// A 0x00BBGGRR colour as a QColor.
QColor ColourFromBgr(std::uint32_t bgr);
// Mouse-event arguments as the widgets' events carry them: buttons 1 left,
// 2 right, 4 middle; shift 1, ctrl 2, alt 4.
int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QWidget *parent = nullptr);

  // What the widget shows now (device-independent size).
  const QImage &Canvas();

 protected:
  // Clears the canvas to fully transparent, or to colour when given.
  void ClearCanvas(const QColor &colour = Qt::transparent);
  void PaintStretched(const QPixmap &picture);
  // A picture written to the widget: when not empty, optionally takes its
  // size, then shows it stretched.
  void ShowPicture(const QPixmap &picture, bool sizeToPicture);
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  QImage &canvas();

 private:
  void matchSize();

  QImage canvas_;
};

}  // namespace mj
