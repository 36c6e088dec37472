#include "media/ui/move_word.h"

#include "media/picture_widget_rules.h"

#include <QFontMetrics>
#include <QPainter>

namespace mj {
namespace {
const QColor kTickerBackground(255, 0, 0);
}

moveWord::moveWord(QWidget *parent) : CanvasWidget(parent) {
  QFont f = font();
  f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
  f.setPointSize(18);
  setFont(f);
  ClearCanvas(kTickerBackground);
  connect(&timer_, &QTimer::timeout, this, &moveWord::Tick);
}

void moveWord::SetFontSize(int size) {
  QFont f = font();
  f.setPointSize(ClampFontSize(size, 8, 24));
  setFont(f);
}

int moveWord::FontSize() const { return font().pointSize(); }

void moveWord::SetBackPic(const QPixmap &picture) {
  backPic_ = picture;
  ShowPicture(picture, true);
}

double moveWord::Add(const QString &text, std::uint32_t foreColor, std::uint32_t shadeColor, int pri) {
  const double seq = queue_.Add(text, foreColor, shadeColor, pri);
  if (seq != 0 && queue_.Running() && !timer_.isActive()) {
    timer_.setInterval(speed_);
    timer_.start();
  }
  return seq;
}

void moveWord::Tick() {
  const QFontMetrics metrics(font());
  const auto width = [&metrics](const QString &t) { return metrics.horizontalAdvance(t); };
  if (queue_.OnTick(width, this->width()) == TickerQueue::Tick::Ended) {
    emit EndShow(queue_.Current().seq);
    return;
  }
  if (queue_.InProgress()) {
    const TickerMessage &m = queue_.Current();
    PrintText(m.text, m.fore, m.shade);
  }
}

void moveWord::PrintText(const QString &text, std::uint32_t fore, std::uint32_t shade) {
  ClearCanvas(kTickerBackground);
  PaintStretched(backPic_);
  if (!text.isEmpty()) {
    const int w = width();
    const int h = height();
    const int x = queue_.DrawX(w);
    QPainter p(&canvas());
    p.setFont(font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (fontBold_) {
      p.setPen(ColourFromBgr(shade));
      p.setClipRect(QRect(QPoint(x, 2), QPoint(w - 1, h - 1)));
      p.drawText(QRect(QPoint(x, 2), QPoint(w - 1, h - 1)), flags, text);
    }
    p.setPen(ColourFromBgr(fore));
    p.setClipRect(QRect(QPoint(x - 1, 1), QPoint(w - 1, h - 1)));
    p.drawText(QRect(QPoint(x - 1, 1), QPoint(w - 1, h - 1)), flags, text);
  }
  update();
}

}  // namespace mj
