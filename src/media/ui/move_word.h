// moveWord: a one-line ticker; queued messages scroll from the right edge
// to the left over an optional background picture.
#pragma once

#include "media/ticker.h"
#include "media/ui/canvas_widget.h"

#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <optional>

namespace mj {

class moveWord : public CanvasWidget {
  Q_OBJECT
  Q_PROPERTY(QPixmap picture READ BackPic WRITE SetBackPic)

 public:
  explicit moveWord(QWidget *parent = nullptr);

  // Font size in points, held to 8..24.
  void SetFontSize(int size);
  int FontSize() const;
  // Scroll interval in milliseconds; used when the first message starts the
  // timer.
  void SetSpeed(int ms) { speed_ = ms; }
  int Speed() const { return speed_; }
  // Draws a shade one pixel right of and below the text.
  void SetFontBold(bool on) { fontBold_ = on; }
  QPixmap BackPic() const { return backPic_; }
  // Stores the picture and, when it is not empty, shows it and takes its size.
  void SetBackPic(const QPixmap &picture);

  // Queues a message (text shown as plain text); returns its sequence
  // number, or 0 when the text is blank or the queue is full.
  double Add(const QString &text, std::uint32_t foreColor = TickerQueue::kDefaultColour,
             std::uint32_t shadeColor = TickerQueue::kDefaultColour, int pri = 0);

  // One step of the scroll timer.
  void Tick();

  // The scroll timer rests while the queue is empty and nothing scrolls: an
  // idle ticker costs no wake-ups. A message queued then resumes it at the
  // next step its steady rhythm would have had.

  const TickerQueue &Queue() const { return queue_; }
  const QTimer &Timer() const { return timer_; }

 signals:
  void EndShow(double key);

 private:
  void PrintText(const QString &text, std::uint32_t fore, std::uint32_t shade);
  void TimerFired();
  void StartTimer();

  TickerQueue queue_;
  QTimer timer_;
  QPixmap backPic_;
  int speed_ = 100;
  bool fontBold_ = false;
  // The scroll timer's interval, fixed when the first message starts it
  // (0 before), and when it last fired, for resuming in its rhythm.
  int stepMs_ = 0;
  std::optional<std::chrono::steady_clock::time_point> lastFired_;
};

}  // namespace mj
