// The table input's ports over the real widgets: one registry of the side
// windows and popup panels (a window not registered, or not made yet,
// counts as hidden), the bar's pictures and tooltips, the chat box and the
// main window.
#pragma once

#include "hands/table_input.h"
#include "media/picture_ids.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

namespace mj {

// How one side window is reached. Unset functions fall back on widget().
struct SideWindowEntry {
  // The window, or null while it does not exist.
  std::function<QWidget *()> widget;
  // Makes the window when it does not exist yet (showing uses it).
  std::function<QWidget *()> create;
  std::function<void()> hide;
  std::function<void()> unload;
};

class TableInputView : public TableInputPorts {
 public:
  TableInputView(QWidget &main, TableSurface &surface, PictureSource &pictures, const PictureIds &ids);

  // The registry.
  void Register(SideWin w, SideWindowEntry entry) { windows_[w] = std::move(entry); }
  // The table's other hover buttons join here: each reset puts its button's
  // normal picture back when it shows its hover picture.
  void AddHoverReset(std::function<void()> reset) { hoverResets_.push_back(std::move(reset)); }

  std::function<void(const ExitWarning &)> applyExitWarning;
  std::function<void()> minimizeLobbyOrEnd;
  std::function<void(int)> roundButton;
  std::function<void()> tilesMoved;

  // TableInputPorts.
  bool Visible(SideWin w) override;
  void Show(SideWin w) override;
  void Hide(SideWin w) override;
  void Unload(SideWin w) override;
  QSize Size(SideWin w) override;
  void Move(SideWin w, QPoint at, bool topmost) override;
  void Raise(SideWin w) override;
  void ApplyExitWarning(const ExitWarning &warning) override;
  QRect MainGeometry() override;
  QRect Pic1Geometry() override;
  bool MainNormal() override;
  void MinimiseMain() override;
  void MinimizeLobbyOrEnd() override;
  QString ChatText() override;
  void SetChatText(const QString &text) override;
  void FocusChat(bool atEnd) override;
  void SetBarPicture(int k, int entry) override;
  void SetBarTooltip(int k, const QString &text) override;
  void RoundButton(int k) override;
  void ResetOtherHovers() override;
  void TilesMoved() override;

 private:
  QWidget *Existing(SideWin w);

  QWidget &main_;
  TableSurface &surface_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  std::map<SideWin, SideWindowEntry> windows_;
  std::vector<std::function<void()>> hoverResets_;
};

}  // namespace mj
