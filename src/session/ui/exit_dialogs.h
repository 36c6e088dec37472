// The look of the exit confirmation, the other-exit notice and the reconnect
// window. What their buttons do is the session's: each button calls the
// callback it is given (without one, the window hides itself). A callback may
// hide the window or deleteLater() it, but must not delete it at once.
#pragma once

#include "session/ui/picture_button.h"
#include "session/ui/side_window.h"

#include <QLabel>
#include <functional>
#include <optional>

namespace mj {

namespace dialog_text {
inline const QString kExitQuestion = QStringLiteral("您真的要退出吗？");
inline const QString kExitRoundRunning = QStringLiteral("游戏正在进行，逃跑会扣分！");
inline const QString kExitRoundStarting = QStringLiteral("游戏马上开始，请不要退出，退出会被托管扣分！");
inline const QString kReconnectQuestion = QStringLiteral("网络断开，需要重连吗？");
// The countdown line: the seconds followed by " 秒后自动重连".
QString ReconnectSeconds(int seconds);
}  // namespace dialog_text

// A side window with message lines and two picture buttons under them.
class ChoiceDialog : public SideWindow {
  Q_OBJECT
 public:
  std::function<void()> onAccept;
  std::function<void()> onReject;

  PictureButton *acceptButton() const { return accept_; }
  PictureButton *rejectButton() const { return reject_; }

 protected:
  ChoiceDialog(const ChromePictures &pictures, const QString &background, QSize buttonSize,
               const QPixmap &acceptPicture, const QPixmap &rejectPicture, QWidget *parent);
  QLabel *AddLine(const QString &text, int pixelSize, const QColor &colour);
  // Stacks the visible lines in the middle and the buttons under them.
  void Arrange();
  void showEvent(QShowEvent *e) override;

 private:
  std::vector<QLabel *> lines_;
  PictureButton *accept_;
  PictureButton *reject_;
};

// The exit confirmation (the confirm and cancel buttons, 65 x 30).
class ExitDialog : public ChoiceDialog {
  Q_OBJECT
 public:
  explicit ExitDialog(const ChromePictures &pictures, QWidget *parent = nullptr);

  // The load, which starts again from the design lines (the question shown,
  // the warnings hidden): the running-round warning shows while a round
  // runs and the player is not watching; the background picture is cleared
  // while the seat-change display is up.
  void Load(bool roundRunning, bool isWatching, bool shuffleShown);
  // The warning of the moment: each given label shown or hidden (with its
  // design text), the others left as they are.
  void ApplyWarning(std::optional<bool> question, std::optional<bool> running, std::optional<bool> starting);

  QLabel *question() const { return label1_; }
  QLabel *runningWarning() const { return label2_; }
  QLabel *startingWarning() const { return label3_; }

 private:
  QLabel *label1_;
  QLabel *label2_;
  QLabel *label3_;
};

// The notice that another player left (OK and cancel, 70 x 30).
class OtherExitDialog : public ChoiceDialog {
  Q_OBJECT
 public:
  explicit OtherExitDialog(const ChromePictures &pictures, QWidget *parent = nullptr);
  // The dispatcher's text, shown as plain text.
  void SetText(const QString &text);
  QLabel *message() const { return label1_; }

 private:
  QLabel *label1_;
};

// The reconnect window (reconnect and cancel, 65 x 30).
class ReconnectDialog : public ChoiceDialog {
  Q_OBJECT
 public:
  explicit ReconnectDialog(const ChromePictures &pictures, QWidget *parent = nullptr);
  // The countdown line, as the session words it.
  void SetTimeText(const QString &text);
  QLabel *question() const { return question_; }
  QLabel *timeLabel() const { return time_; }

 private:
  QLabel *question_;
  QLabel *time_;
};

}  // namespace mj
