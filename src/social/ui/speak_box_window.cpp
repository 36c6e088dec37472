/*
 * Shows a chat line in a bubble window cut to the outline of its picture. SpeakBoxes makes the
 * bubble for a position on demand, GetSpeakBox gives it size, picture and mask, and showMe places
 * it and starts the fade. From then on the timer drives tmrFadeIn_Timer, which sets the opacity
 * until the fade reports its end. The bubble is then emptied and parked, not destroyed, so the
 * next line uses the same window again.
 */
#include "social/ui/speak_box_window.h"

#include "media/ui/client_fonts.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace mj {

frmSpeakBox::frmSpeakBox(const std::array<QPixmap, 4> &pictures, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      pictures_(pictures) {
  setWindowTitle(kSpeakBoxCaption);
  // A bubble that appears must not take the keyboard focus from the window the player is using.
  setAttribute(Qt::WA_ShowWithoutActivating);
  label_ = new QLabel(this);
  // The text comes from chat, so markup in it is shown as typed and not rendered.
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont f = DrawingFont(QStringLiteral("宋体"));
  f.setPointSizeF(10.5);
  label_->setFont(f);
  label_->resize(140, 50);
  timer_.setInterval(kFadeIntervalMs);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { tmrFadeIn_Timer(); });
}

void frmSpeakBox::GetSpeakBox(int p, std::int64_t &keyColour) {
  // Another position changes nothing, and keyColour is not written back.
  if (p < 0 || p > 3) return;
  position_ = p;
  setProperty("Tag", SpeakBoxTag(p));
  const QSize size = SpeakBoxSize(p);
  picture_ = pictures_[static_cast<std::size_t>(p)];
  hide();
  setFixedSize(size);
  QImage image = picture_.isNull() ? QImage(size, QImage::Format_ARGB32) : picture_.toImage();
  if (picture_.isNull()) image.fill(Qt::white);
  // The rows are read as 32-bit QRgb values below, so the format has to be ARGB32 whatever the
  // picture had.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Fast scaling copies existing pixels. Smooth scaling would blend edges into colours that no
  // longer equal the key, and these would stay in the outline.
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()));
  for (int y = 0; y < size.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    // Pixel (x, y) lands at y * width + x: with a width of 100, pixel (3, 2) is entry 203.
    std::copy(row, row + size.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * size.width());
  }
  const std::uint32_t key = SpeakBoxKeyColour(keyColour, pixels);
  keyColour = key;
  QRegion region;
  for (const QRect &r : SpeakBoxRuns(pixels, size.width(), size.height(), key)) region += r;
  setMask(region);
}

void frmSpeakBox::showMe(int seat, const QString &text, const SpeakFadeArgs &args, QPoint mainTopLeft,
                         Scale scale) {
  if (seat >= 0 && seat <= 3) move(mainTopLeft + SpeakBoxShownAt(seat, scale));
  // Starting the fade and the timer anew lets a line that arrives in the middle of a fade run its
  // full course.
  StartFade(fade_, args);
  label_->setText(text);
  timer_.start();
}

void frmSpeakBox::SetWindowAlpha(int alpha) {
  // A refused value leaves both alpha_ and the real opacity alone, so the two stay in step. An
  // alpha of 51 gives an opacity of 0.2.
  if (!AlphaApplies(alpha)) return;
  alpha_ = alpha;
  setWindowOpacity(alpha / 255.0);
}

void frmSpeakBox::tmrFadeIn_Timer() {
  const FadeStep step = FadeTick(fade_);
  SetWindowAlpha(step.alpha);
  if (step.ended) {
    timer_.stop();
    label_->clear();
    // Only the left edge changes and the window stays shown, so the timer must already be stopped
    // or it would go on ticking for a parked bubble.
    move(SpeakBoxParkedLeft(width()), y());
  }
}

void frmSpeakBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (!picture_.isNull()) {
    p.drawPixmap(rect(), picture_);
  } else {
    p.fillRect(rect(), Qt::white);
  }
}

SpeakBoxes::SpeakBoxes(PictureSource &pictures, QWidget *mainWindow, std::function<Scale()> scale)
    : pictures_(pictures), main_(mainWindow), scale_(std::move(scale)) {}

frmSpeakBox *SpeakBoxes::ShowSpeakBox(int p) {
  if (p < 0 || p > 3) return nullptr;
  QPointer<frmSpeakBox> &slot = boxes_[static_cast<std::size_t>(p)];
  // The main window owns the bubbles. If it deletes one, the QPointer turns null and the next call
  // makes a new one.
  if (slot) return slot.data();
  std::array<QPixmap, 4> picture{};
  // Only the entry for p is filled, so this box must keep its position: GetSpeakBox with another
  // one would find a null picture.
  picture[static_cast<std::size_t>(p)] = pictures_.Named(QStringLiteral("Speak%1").arg(p));
  auto *box = new frmSpeakBox(picture, main_);
  // A key below 1 makes the top-left pixel of the picture the colour that is cut away.
  std::int64_t key = 0;
  box->GetSpeakBox(p, key);
  box->labPhrase()->setText(QStringLiteral("  "));
  const Scale s = scale_ ? scale_() : Scale{};
  const QPoint corner = main_ != nullptr ? main_->geometry().topLeft() : QPoint();
  box->move(corner + SpeakBoxCreatedAt(p, s));
  box->labPhrase()->move(SpeakLabelAt(p, s));
  box->show();
  slot = box;
  return box;
}

void SpeakBoxes::ShowLine(int p, const QString &text) {
  frmSpeakBox *box = ShowSpeakBox(p);
  if (box == nullptr) return;
  const QPoint corner = main_ != nullptr ? main_->geometry().topLeft() : QPoint();
  box->showMe(p, text, SpeakFadeArgs{}, corner, scale_ ? scale_() : Scale{});
  // showMe does not show a hidden window, so a bubble hidden by HideAll or StopAll needs this.
  box->show();
}

void SpeakBoxes::HideAll() {
  for (auto &b : boxes_) {
    if (b) b->hide();
  }
}

void SpeakBoxes::StopAll() {
  for (auto &b : boxes_) {
    if (!b) continue;
    // The timer stops first, since a later tick would set the alpha again. HideAll leaves it
    // running.
    b->tmrFadeIn().stop();
    b->SetWindowAlpha(0);
    b->hide();
  }
}

}  // namespace mj
