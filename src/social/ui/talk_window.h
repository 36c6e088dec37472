// The chat log window Talk: the log's lines in a list, closed by its top
// strip or by Alt, then C in the list.
#pragma once

#include "session/ui/side_window.h"
#include "social/talk_log.h"
#include "social/ui/side_parts.h"

#include <QListWidget>
#include <array>

namespace mj {

class TalkWindow : public SideWindow {
  Q_OBJECT
 public:
  static constexpr QSize kSize{319, 181};

  TalkWindow(const TalkLog &log, PictureSource &pictures, QWidget *parent);

  // Shows the log's lines, its last line in view.
  void Sync();
  QListWidget *Text1() const { return text1_; }
  ClickStrip *Label1() const { return label1_; }
  // A key pressed in the list (as its key code: 18 Alt, 67 C).
  void Text1_KeyDown(int keyCode);

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  const TalkLog &log_;
  qint64 dropped_ = 0;  // the log's Dropped when the list last followed it
  QListWidget *text1_ = nullptr;
  ClickStrip *label1_ = nullptr;
  std::array<std::int16_t, 2> AltCKeys{};
};

}  // namespace mj
