// What keeps the pictures the tests take for docs/ (with MJ_SNAP_DIR set)
// the same from run to run. The client's moving parts would otherwise stand
// wherever the moment of the picture finds them: the text cursor's blink,
// the ticker's scroll, the member badges' shine, a step of the round. Each
// is held at one of the client's own pictures, so a picture still shows
// the client as it draws; only the moment is fixed.
#pragma once

#include "media/ui/move_word.h"
#include "support/pump.h"
#include "table/ui/pic_label.h"
#include "table/table_state.h"
#include "table/ui/table_surface.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>
#include <functional>
#include <utility>

namespace mj::test {

// Whether this run takes pictures.
inline bool TakesPictures() { return !qEnvironmentVariableIsEmpty("MJ_SNAP_DIR"); }

// A ticker's scroll stops at this step of the message on show (6 pixels a
// step, one step every 100 ms): the first characters of the line have come
// in from the right.
inline constexpr int kTickerHeldStep = 40;

inline bool TickerHeld(const moveWord &ticker) {
  return ticker.Queue().InProgress() && ticker.Queue().StepCounter() > kTickerHeldStep;
}

// For a whole test program that takes pictures: the text cursor stays shown
// instead of blinking, and every ticker's scroll stops at kTickerHeldStep of
// the first message it shows (the messages after it wait).
class StillPictures : public QObject {
 public:
  StillPictures() {
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override {
    if (e->type() != QEvent::Timer || qobject_cast<QTimer *>(watched) == nullptr) return false;
    for (QWidget *w : QApplication::allWidgets()) {
      const auto *ticker = qobject_cast<moveWord *>(w);
      if (ticker != nullptr && watched == &ticker->Timer()) return TickerHeld(*ticker);
    }
    return false;
  }
};

// Before a picture of the client's table: waits until every ticker that
// shows a message has come to its held step, and turns the member badges'
// shine back to its first picture, which then stands for ten ticks.
inline void SettleForPicture(TableState &t, TableSurface &surface) {
  PumpUntil(
      [] {
        for (QWidget *w : QApplication::allWidgets()) {
          const auto *ticker = qobject_cast<moveWord *>(w);
          if (ticker != nullptr && ticker->Queue().InProgress() && !TickerHeld(*ticker)) return false;
        }
        return true;
      },
      20000);
  bool shining = false;
  for (std::size_t i = 0; i < 4; ++i) {
    shining = shining || (t.VipBlinkOn && surface.img_vip(static_cast<int>(i))->isVisibleTo(&surface));
    // The next step of the shine shows the badge's first picture.
    t.VipBlinkCount[i] = 9;
    t.VipBlinkFrame[i] = 3;
  }
  if (shining) {
    PumpUntil([&] {
      for (std::size_t i = 0; i < 4; ++i)
        if (t.VipBlinkCount[i] != 9) return true;
      return false;
    });
  }
}

// Runs 'action' once, at the first timer event the application delivers
// once 'when' holds: right after the client's step that made it hold, or
// inside a wait of that step's, before a later step changes what it drew.
class AtFirstTimerEvent : public QObject {
 public:
  AtFirstTimerEvent(std::function<bool()> when, std::function<void()> action)
      : when_(std::move(when)), action_(std::move(action)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  bool done() const { return done_; }

 protected:
  bool eventFilter(QObject *, QEvent *e) override {
    if (!done_ && e->type() == QEvent::Timer && when_()) {
      done_ = true;
      action_();
    }
    return false;
  }

 private:
  std::function<bool()> when_;
  std::function<void()> action_;
  bool done_ = false;
};

}  // namespace mj::test
