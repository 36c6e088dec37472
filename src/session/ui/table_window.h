// The table window as the views the dispatcher drives reach it: the table
// surface, the advertisement panes, the exit dialogs, the countdown and the
// system message lines, and the top-level window itself.
#pragma once

#include <QString>

class QWidget;

namespace mj {

class ExitDialog;
class OtherExitDialog;
class TableSurface;
class WebAdPanes;

class TableWindow {
 public:
  virtual ~TableWindow() = default;

  virtual TableSurface &surface() = 0;
  // Null while they do not exist.
  virtual WebAdPanes *ads() const = 0;
  virtual ExitDialog *exitDialog() const = 0;
  virtual OtherExitDialog *otherExitDialog() const = 0;

  virtual void ShowCountdown(int secs, bool red) = 0;
  virtual void HideCountdown() = 0;
  virtual void AddSysMsgLine(int line, const QString &text) = 0;

  // The top-level window: the result windows' parent; minimised, restored
  // and activated as a whole.
  virtual QWidget &widget() = 0;
};

}  // namespace mj
