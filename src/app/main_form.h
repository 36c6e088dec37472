// The table window as the session sees it: the system-message lines, the
// countdown, message boxes.
#pragma once

#include "session/session_ports.h"

#include <QLabel>
#include <QWidget>
#include <array>

namespace mj {

class MainForm : public QWidget, public SessionView {
  Q_OBJECT
 public:
  explicit MainForm(QWidget *parent = nullptr);

  void ClearSysMsg() override;
  void AddSysMsgLine(int line, const QString &text) override;
  void MessageBox(const QString &text, const QString &title) override;
  void ShowCountdown(int secs, bool red) override;
  void HideCountdown() override;
  void MinimizeTable() override;
  void ShowOtherExit(const QString &text) override;

  QString SysMsgText(int line) const { return sysmsg_[static_cast<std::size_t>(line & 1)]->text(); }

 private:
  std::array<QLabel *, 2> sysmsg_{};
  QLabel *number_ = nullptr;
};

}  // namespace mj
