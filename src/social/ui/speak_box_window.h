// The speech bubbles: per table position one frameless, top-most window
// shaped like its bubble picture, faded in and out by its own timer.
#pragma once

#include "social/speak_box.h"
#include "table/ui/picture_source.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

namespace mj {

class frmSpeakBox : public QWidget {
  Q_OBJECT
 public:
  // The fade ticks this often (as fast as the system's timers allow).
  static constexpr int kFadeIntervalMs = 15;

  // pictures: the four bubble pictures by position.
  frmSpeakBox(const std::array<QPixmap, 4> &pictures, QWidget *parent);

  // Takes the bubble shape of position p: the outline of its picture
  // without the key colour (below 1: the top-left pixel; the colour used
  // is written back).
  void GetSpeakBox(int p, std::int64_t &keyColour);
  int position() const { return position_; }

  // Shows a line: placed by the position, from the main window's corner
  // (another position stays where it is); the fade starts again.
  void showMe(int seat, const QString &text, const SpeakFadeArgs &args, QPoint mainTopLeft, Scale scale);
  // One fade tick (the timer's; tests call it by hand).
  void tmrFadeIn_Timer();
  QTimer &tmrFadeIn() { return timer_; }
  // The window's alpha (0-255) as last set.
  int alpha() const { return alpha_; }
  void SetWindowAlpha(int alpha);
  QLabel *labPhrase() const { return label_; }
  const SpeakFade &fade() const { return fade_; }

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  std::array<QPixmap, 4> pictures_;
  QPixmap picture_;
  QLabel *label_ = nullptr;
  QTimer timer_;
  SpeakFade fade_;
  int position_ = -1;
  int alpha_ = 255;
};

// The four bubbles, made on first use and kept; each bubble's picture is
// decoded when its bubble is first made.
class SpeakBoxes {
 public:
  // mainWindow: the bubbles are placed from its corner and belong to it.
  SpeakBoxes(PictureSource &pictures, QWidget *mainWindow, std::function<Scale()> scale);

  // Makes sure the bubble of position p (0-3) exists: shaped, off the
  // screen, top-most, shown. Returns it (null for another position).
  frmSpeakBox *ShowSpeakBox(int p);
  frmSpeakBox *Box(int p) const { return p >= 0 && p < 4 ? boxes_[static_cast<std::size_t>(p)].data() : nullptr; }
  // A received quick reply: the bubble of position p shows it.
  void ShowLine(int p, const QString &text);
  // The window was minimised, or the table left: every bubble hidden.
  void HideAll();
  // The window came back after a round was played: every bubble's fade
  // stops, fully transparent, hidden and kept top-most.
  void StopAll();

 private:
  PictureSource &pictures_;
  QWidget *main_;
  std::function<Scale()> scale_;
  std::array<QPointer<frmSpeakBox>, 4> boxes_{};
};

}  // namespace mj
