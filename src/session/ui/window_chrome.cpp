/*
 * Draws a frameless window's border and title band and turns mouse input on them into button
 * pictures, a system move or callbacks. Layout computes the geometry in twips from the host's size
 * and places the child widgets in pixels; the surface then paints the skin pieces that Layout
 * stored. Presses, releases and moves step one shared TitleButtons state, and ApplyPictures copies
 * that state to the two buttons.
 */
#include "session/ui/window_chrome.h"

#include "media/ui/client_fonts.h"
#include "session/twips.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace mj {

inline const QString kMainCaption = QStringLiteral("云雀麻将");

// The window's own surface under everything: paints the border pieces.
class ChromeSurface : public QWidget {
 public:
  ChromeSurface(QWidget *host, WindowChrome *chrome) : QWidget(host), chrome_(chrome) {
    // Without tracking, Qt sends moves only while a mouse button is held, and plain hovering could
    // not reset the title buttons.
    setMouseTracking(true);
    // Qt does not clear the background before a paint, so the painting itself has to cover the
    // surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    const QPixmap skin = chrome_->pictures_.Named(chrome_picture::kTitleSkin);
    if (skin.isNull()) {
      PaintPlain(p);
      return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A piece's source is given in twips of the skin's nominal size, and the scale maps it to the
    // picture actually loaded. If the picture has half as many pixels across as kSkinWidthTw has
    // twips, sx is 0.5 and a source x of 300 is read from pixel 150.
    const double sx = skin.width() / double(kSkinWidthTw);
    const double sy = skin.height() / double(kSkinHeightTw);
    for (const SkinPiece &piece : chrome_->layout_.pieces) {
      const QRectF src(piece.source.x() * sx, piece.source.y() * sy, piece.source.width() * sx,
                       piece.source.height() * sy);
      // Dividing as double keeps the fractions of a pixel that a whole-number division would cut
      // off.
      const QRectF target(piece.target.x() / double(kTwipsPerPixel), piece.target.y() / double(kTwipsPerPixel),
                          piece.target.width() / double(kTwipsPerPixel),
                          piece.target.height() / double(kTwipsPerPixel));
      p.drawPixmap(target, skin, src);
    }
  }
  void mouseMoveEvent(QMouseEvent *) override { chrome_->WindowMouseMove(); }

 private:
  // Without the skin: a dark band and a thin border.
  void PaintPlain(QPainter &p) {
    const QRect band(0, 0, width(), TwipsToPixels(300));
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(0x2c, 0x4a, 0x6e));
    g.setColorAt(1, QColor(0x17, 0x2b, 0x45));
    p.fillRect(rect(), QColor(0x17, 0x2b, 0x45));
    p.fillRect(band, g);
    p.setPen(QColor(0x5d, 0x7f, 0xa8));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so it is shrunk to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

  WindowChrome *chrome_;
};

// The transparent drag area over the title band.
class DragArea : public QWidget {
 public:
  DragArea(QWidget *host, WindowChrome *chrome) : QWidget(host), chrome_(chrome) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void mousePressEvent(QMouseEvent *e) override {
    if (e->button() == Qt::LeftButton) chrome_->DragPressed();
  }
  void mouseMoveEvent(QMouseEvent *) override {
    // DragPressed leaves the size-all cursor set; the next move to arrive here puts the arrow
    // back.
    setCursor(Qt::ArrowCursor);
    chrome_->WindowMouseMove();
  }

 private:
  WindowChrome *chrome_;
};

// The host owns this object and the widgets made here. Later children lie above earlier ones, so
// the buttons, made after the drag area, get their own clicks. Layout has to run before the pieces
// are in place.
WindowChrome::WindowChrome(QWidget *host, ChromePictures pictures)
    : QObject(host), host_(host), pictures_(std::move(pictures)) {
  host_->setWindowFlag(Qt::FramelessWindowHint, true);
  host_->setWindowTitle(kMainCaption);
  surface_ = new ChromeSurface(host_, this);
  surface_->lower();

  icon_ = new QLabel(host_);
  icon_->setScaledContents(true);
  icon_->setAttribute(Qt::WA_TransparentForMouseEvents);

  caption_ = new QLabel(kMainCaption, host_);
  caption_->setTextFormat(Qt::PlainText);
  QFont f = caption_->font();
  SetDrawingFamily(f, QStringLiteral("宋体"));
  f.setPixelSize(12);
  caption_->setFont(f);
  caption_->adjustSize();
  caption_->setAttribute(Qt::WA_TransparentForMouseEvents);

  drag_ = new DragArea(host_, this);

  close_ = new PictureButton(host_);
  close_->SetLook(PictureButton::Look::Close);
  min_ = new PictureButton(host_);
  min_->SetLook(PictureButton::Look::Minimise);
  for (auto [button, b] : {std::pair{close_, TitleButton::Close}, std::pair{min_, TitleButton::Minimise}}) {
    // The callbacks outlive the loop, so each captures its own copy of the button's identity.
    const TitleButton which = b;
    button->onPress = [this, which] { ButtonEvent(which, &TitleButtons::MouseDown); };
    button->onRelease = [this, which] { ButtonEvent(which, &TitleButtons::MouseUp); };
    button->onMove = [this, which] { ButtonEvent(which, &TitleButtons::MouseMove); };
  }
  close_->onClick = [this] {
    if (onExitButton) onExitButton();
  };
  min_->onClick = [this] {
    if (onMinimiseButton) onMinimiseButton();
    host_->showMinimized();
  };
  startSystemMove = [this] {
    // The handle is null until the host's native window exists; a drag before that moves nothing.
    if (QWindow *w = host_->window()->windowHandle()) w->startSystemMove();
  };
  ApplyPictures();
}

QWidget *WindowChrome::surface() const { return surface_; }
QWidget *WindowChrome::dragArea() const { return drag_; }

QRect WindowChrome::TwipsRectToPixels(const QRect &tw) { return mj::TwipsToPixels(QRectF(tw)); }

void WindowChrome::Layout() {
  const QSize outerTw = PixelsToTwips(host_->size());
  auto buttonSize = [this](const QString &name) {
    const QPixmap p = pictures_.Named(name);
    // A missing picture counts as 16 by 16 pixels, so its button still gets a place.
    return PixelsToTwips(p.isNull() ? QSize(16, 16) : p.size());
  };
  // Sizes come from picture 1 of each button whatever state is showing, so a pressed button does
  // not shift the layout.
  layout_ = LayoutTitleBar(outerTw, outerTw.width(), buttonSize(chrome_picture::CloseButton(1)),
                           buttonSize(chrome_picture::MinButton(1)), !host_->windowIcon().isNull());
  surface_->setGeometry(host_->rect());
  surface_->lower();
  if (layout_.icon) {
    icon_->setPixmap(host_->windowIcon().pixmap(TwipsToPixels(QSize(240, 240))));
    icon_->setGeometry(TwipsRectToPixels(*layout_.icon));
  }
  close_->setGeometry(TwipsRectToPixels(layout_.close));
  min_->setGeometry(TwipsRectToPixels(layout_.minimise));
  buttons_.Laid();
  // Applied after Laid, so that the buttons show the state as that call leaves it.
  ApplyPictures();
  // Raised above the drag area, which would otherwise take the presses wherever the two overlap.
  close_->raise();
  min_->raise();
  drag_->setGeometry(TwipsRectToPixels(layout_.dragArea));
  caption_->move(TwipsToPixels(QPointF(layout_.caption)));
  QPalette pal = caption_->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  caption_->setPalette(pal);
  surface_->update();
}

void WindowChrome::SetShown(bool shown) {
  for (QWidget *w : std::initializer_list<QWidget *>{surface_, icon_, caption_, drag_, close_, min_}) {
    w->setVisible(shown);
  }
}

void WindowChrome::ApplyPictures() {
  auto apply = [this](PictureButton *button, ButtonPicture pic, QString (*name)(int)) {
    // The enum's value doubles as the number in the picture's name. Pictures count from 1 and
    // plain states from 0, so picture 1 goes with plain state 0. Both are set each time, whether
    // or not the picture was found.
    const int element = static_cast<int>(pic);
    button->SetPicture(pictures_.Named(name(element)));
    button->SetPlainState(element - 1);
  };
  apply(close_, buttons_.picture(TitleButton::Close), &chrome_picture::CloseButton);
  apply(min_, buttons_.picture(TitleButton::Minimise), &chrome_picture::MinButton);
}

// The step is a pointer to a member function, so press, release and move share one path and the
// pictures are refreshed after each.
void WindowChrome::ButtonEvent(TitleButton b, void (TitleButtons::*step)(TitleButton)) {
  (buttons_.*step)(b);
  ApplyPictures();
}

void WindowChrome::WindowMouseMove() {
  // Moves are frequent, so the pictures are looked up again only when RestoreNormal returns true.
  if (buttons_.RestoreNormal()) ApplyPictures();
}

// The system move comes last because it hands the pointer to the window system; the side windows
// and the cursor have to be dealt with before that.
void WindowChrome::DragPressed() {
  if (hideSideWindows) hideSideWindows();
  drag_->setCursor(Qt::SizeAllCursor);
  if (startSystemMove) startSystemMove();
}

}  // namespace mj
