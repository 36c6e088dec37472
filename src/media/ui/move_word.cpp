/*
 * Scrolls queued messages across a canvas, one step per timer tick. Add puts a message in the
 * queue and wakes the timer if needed; TimerFired records the time, calls Tick, and stops the
 * timer once the queue has nothing left. Tick lets the queue advance the text using measured
 * widths, then either emits EndShow or repaints through PrintText.
 */
#include "media/ui/move_word.h"

#include "media/picture_widget_rules.h"
#include "media/ui/client_fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace mj {
namespace {
const QColor kTickerBackground(255, 0, 0);
}

moveWord::moveWord(QWidget *parent) : CanvasWidget(parent) {
  QFont f = font();
  SetDrawingFamily(f, QStringLiteral("宋体"));
  f.setPointSize(18);
  setFont(f);
  ClearCanvas(kTickerBackground);
  connect(&timer_, &QTimer::timeout, this, &moveWord::TimerFired);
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
  // An active timer is left alone, since restarting it would delay the next step.
  if (seq != 0 && queue_.Running() && !timer_.isActive()) StartTimer();
  return seq;
}

void moveWord::StartTimer() {
  if (!lastFired_ || stepMs_ <= 0) {
    // The first message: the timer runs at the interval set now, for good.
    if (stepMs_ == 0) stepMs_ = speed_;
    timer_.setInterval(stepMs_);
    timer_.start();
    return;
  }
  // Resumed after a rest: the first step comes when the timer's rhythm
  // would have brought it, then the steps go on at its interval.
  const auto since =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *lastFired_);
  // With a 100 ms step and 250 ms since the last firing, the wait is 100 - 50 = 50 ms. The
  // remainder is below the step, so the wait is never zero.
  timer_.start(stepMs_ - static_cast<int>(since.count() % stepMs_));
}

void moveWord::TimerFired() {
  lastFired_ = std::chrono::steady_clock::now();
  // Resuming starts the timer with a shortened wait, which also becomes its interval; the full
  // step is put back here.
  if (timer_.interval() != stepMs_) timer_.setInterval(stepMs_);
  Tick();
  // Nothing queued and nothing scrolling: the timer rests until the next
  // message.
  if (!queue_.InProgress() && queue_.Held() == 0) timer_.stop();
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
    // Drawn after the shade and one pixel up and left of it, so the text lies on top.
    p.setPen(ColourFromBgr(fore));
    p.setClipRect(QRect(QPoint(x - 1, 1), QPoint(w - 1, h - 1)));
    p.drawText(QRect(QPoint(x - 1, 1), QPoint(w - 1, h - 1)), flags, text);
  }
  update();
}

}  // namespace mj
