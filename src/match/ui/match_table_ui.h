// Everything of the tournament on the table in one place, for the
// application to make and bind: the panel widgets (the view the match
// panels' logic is made with), the goods window, their places in the table
// input's registry and hover resets, the click on the table that closes the
// panels and the goods button that toggles the goods window.
//
// Making it: MatchTableUi ui(surface, pictures, clock, scaleX, scaleY);
// then MatchPanels panels(m, d, clock, requests, ui.view(), scaleX);
// then ui.Bind(panels, m, goodsState) and ui.JoinTable(surface, registry).
#pragma once

#include "match/ui/goods_window.h"
#include "match/ui/match_panel_widgets.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace mj {

class TableInputView;
class TableSurface;
class PicLabel;

class MatchTableUi final : public QObject {
 public:
  MatchTableUi(QWidget &table, PictureSource &pictures, Clock &clock, double scaleX, double scaleY);
  ~MatchTableUi() override;

  // The view to make MatchPanels with.
  MatchPanelsView &view() { return *widgets_; }
  MatchPanelWidgets &widgets() { return *widgets_; }
  // The goods window, made at Bind (hidden).
  GoodsWindow *goods() const { return goods_; }

  // Connects the widgets to the panels' logic and makes the goods window
  // over the goods records and their window state.
  void Bind(MatchPanels &panels, const MatchRecords &m, GoodsWindowState &goodsState);

  // Joins the table: the two panels in the registry (Esc and the table
  // input's other closing steps reach them), the strips' and strip button's
  // hover reset, the goods button, and the table's match-info labels.
  void JoinTable(TableSurface &surface, TableInputView &registry);
  // The same without a table surface: the registry only. bank may be null.
  void JoinRegistry(TableInputView &registry);
  void WatchBank(PicLabel *bank);

  // The mouse over the table background or the location picture: the
  // goods button's hover picture goes.
  void ResetBankHover();

  // A goods command changed the goods: the window's contents follow.
  void GoodsChanged();
  // Leaving the table: strips, panels and the strip button hide.
  void LeaveTable();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QPointer<QWidget> table_;
  PictureSource &pictures_;
  std::unique_ptr<MatchPanelWidgets> widgets_;
  MatchPanels *panels_ = nullptr;
  QPointer<GoodsWindow> goods_;
  QPointer<PicLabel> bank_;
  QPointer<QWidget> location_;
  // Paints the goods button's picture of the moment.
  void ApplyBankPicture();
};

}  // namespace mj
