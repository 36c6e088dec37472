// The main window's own chrome: the skin border and title band, the icon,
// caption, minimise and close buttons and the drag area (all in twips), the
// buttons' pictures by mouse state, and the reset of the table buttons' hover
// pictures when the mouse reaches the strip behind them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

namespace mj {

// The skin picture: 46 x 220 pixels.
constexpr int kSkinWidthTw = 690;
constexpr int kSkinHeightTw = 3300;

// One piece of the border: the skin's source rectangle stretched onto the
// window's target rectangle (twips).
struct SkinPiece {
  QRect target;
  QRect source;
};

struct TitleBarLayout {
  // Top-left, top band, top-right, left edge, right edge, bottom-left,
  // bottom edge, bottom-right.
  std::array<SkinPiece, 8> pieces;
  // Only when the window has an icon.
  std::optional<QRect> icon;
  QRect close;
  QRect minimise;
  QRect dragArea;
  QPoint caption;
  // The inside left for the table area.
  QRect tableArea;
};

// outer: the window's outer size; innerWidth: its inner width; the buttons'
// sizes are those of their pictures. All in twips.
TitleBarLayout LayoutTitleBar(QSize outer, int innerWidth, QSize closeSize, QSize minSize, bool hasIcon);

// The elements that hold a title button's pictures: 1 normal, 2 mouse-over,
// 3 pressed.
enum class ButtonPicture { Normal = 1, Hover = 2, Pressed = 3 };
enum class TitleButton { Close, Minimise };

// The pictures the two title buttons show. The first move over a button
// after a reset shows its mouse-over picture; the next move over the window
// or the drag area restores both normal pictures.
class TitleButtons {
 public:
  ButtonPicture picture(TitleButton b) const { return b == TitleButton::Close ? close_ : min_; }
  // TitleButtonsReset: true while both buttons show their normal pictures.
  bool reset() const { return reset_; }

  // The layout gives both buttons their normal pictures (the flag stays).
  void Laid();
  void MouseDown(TitleButton b) { Set(b, ButtonPicture::Pressed); }
  void MouseUp(TitleButton b) { Set(b, ButtonPicture::Hover); }
  void MouseMove(TitleButton b);
  // A move over the window outside its elements, or over the drag area.
  // Returns true when the pictures changed.
  bool RestoreNormal();

 private:
  void Set(TitleButton b, ButtonPicture p) { (b == TitleButton::Close ? close_ : min_) = p; }
  ButtonPicture close_ = ButtonPicture::Normal;
  ButtonPicture min_ = ButtonPicture::Normal;
  bool reset_ = true;
};

}  // namespace mj
