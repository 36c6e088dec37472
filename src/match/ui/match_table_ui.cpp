/*
 * Ties the tournament panels and the goods window to the mouse and to the table's controls. The
 * constructor makes the widgets, Bind supplies the panels' logic, and JoinTable adds the registry
 * entries and starts watching the goods button and the location picture. Mouse events then reach
 * eventFilter, which turns them into calls on the panels or the goods window and still passes them
 * on. Until Bind has run, panels_ is null and the filter ignores every event.
 */
#include "match/ui/match_table_ui.h"

#include "hands/ui/table_input_view.h"
#include "table/ui/table_surface.h"

#include <QLabel>
#include <QMouseEvent>

namespace mj {

MatchTableUi::MatchTableUi(QWidget &table, PictureSource &pictures, Clock &clock, double scaleX, double scaleY)
    : table_(&table),
      pictures_(pictures),
      widgets_(std::make_unique<MatchPanelWidgets>(table, pictures, clock, scaleX, scaleY)) {
  // A press on the table itself (not on one of its controls) closes the panels.
  table.installEventFilter(this);
}

// The watched widgets may be destroyed before this object. Their QPointers then read null, which
// is why each is tested, and deleting a null goods_ does nothing.
MatchTableUi::~MatchTableUi() {
  if (table_) table_->removeEventFilter(this);
  if (bank_) bank_->removeEventFilter(this);
  if (location_) location_->removeEventFilter(this);
  delete goods_.data();
}

void MatchTableUi::Bind(MatchPanels &panels, const MatchRecords &m, GoodsWindowState &goodsState) {
  panels_ = &panels;
  widgets_->Attach(panels);
  // A second Bind switches the panels but keeps a goods window that still exists, along with the
  // records and state it was made with.
  if (!goods_ && table_) goods_ = new GoodsWindow(m, goodsState, pictures_, *table_, table_->window());
}

void MatchTableUi::JoinRegistry(TableInputView &registry) {
  MatchPanelWidgets *w = widgets_.get();
  // The closures hold plain pointers to this object and its widgets, so they must not be called
  // after it is destroyed.
  const auto entry = [this, w](MatchPanelId id) {
    return SideWindowEntry{[w, id] { return w->Panel(id); }, {},
                           [this, id] {
                             if (panels_ != nullptr) panels_->OnCloseList(id == MatchPanelId::Match ? 0 : 1);
                           },
                           {}};
  };
  registry.Register(SideWin::Pic_matchDetail, entry(MatchPanelId::Match));
  registry.Register(SideWin::Pic_sortDetail, entry(MatchPanelId::Rank));
  registry.AddHoverReset([w] { w->ResetTableHover(); });
}

void MatchTableUi::WatchBank(PicLabel *bank) {
  if (bank_) bank_->removeEventFilter(this);
  bank_ = bank;
  if (bank != nullptr) {
    bank->setMouseTracking(true);
    bank->installEventFilter(this);
  }
}

void MatchTableUi::ApplyBankPicture() {
  if (!bank_ || panels_ == nullptr) return;
  const int id = panels_->goods().Bank.picture;
  // The button remembers its picture id, so repeated mouse moves over it don't set the same
  // picture again.
  if (bank_->picId() != id) bank_->SetPicture(pictures_.Picture(id), id);
}

void MatchTableUi::ResetBankHover() {
  if (panels_ != nullptr && GoodsTableMove(panels_->goods())) ApplyBankPicture();
}

void MatchTableUi::JoinTable(TableSurface &surface, TableInputView &registry) {
  JoinRegistry(registry);
  WatchBank(surface.Bank());
  registry.AddHoverReset([this] { ResetBankHover(); });
  // Joining again moves the filter to the new location picture, as WatchBank does for the button.
  if (location_) location_->removeEventFilter(this);
  location_ = surface.imgLocation();
  if (location_) {
    location_->setMouseTracking(true);
    location_->installEventFilter(this);
  }
  widgets_->SetTableControls(&surface);
  // The match-info labels of a match room: the texts the clock keeps.
  TableSurface *t = &surface;
  // The surface is held by plain pointer and must outlive this function's use. Each label is
  // looked up at every call and skipped when null.
  widgets_->applyTableLabels = [t](const MatchPanelState &s) {
    for (int i = 0; i < 2; ++i) {
      if (QLabel *l = t->lbl_matchinfo(i)) l->setText(s.lbl_matchinfo[i].caption);
    }
    if (QLabel *l = t->lbl_matchtime()) {
      l->setText(s.lbl_matchtime.caption);
      l->setVisible(s.lbl_matchtime.visible);
    }
  };
  // Comes last, when the table controls and the label function are both in place.
  widgets_->PanelsChanged();
}

void MatchTableUi::GoodsChanged() {
  if (goods_) goods_->Refresh();
}

void MatchTableUi::LeaveTable() {
  if (panels_ != nullptr) panels_->HideAll();
}

bool MatchTableUi::eventFilter(QObject *watched, QEvent *event) {
  if (panels_ == nullptr) return false;
  if (watched == table_ && event->type() == QEvent::MouseButtonPress) {
    // A control of the table (a claim button, a tile of the hand) answers a
    // press over it itself, even one it leaves to the table: only the bare
    // table, or a control switched off, lets the press count as the table's.
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    const QWidget *under = table_->childAt(at);
    const MatchPanelState &s = panels_->state();
    // A panel still zooming counts as open even if its visible flag is not set, so a press closes
    // it too.
    if ((under == nullptr || !under->isEnabled()) &&
        (s.match.Pic_matchDetail.visible || s.match.zooming || s.rank.Pic_sortDetail.visible || s.rank.zooming))
      panels_->HidePanels();
  } else if (watched == bank_ && event->type() == QEvent::MouseButtonRelease) {
    const auto *me = static_cast<QMouseEvent *>(event);
    // Acts on the release of the left button only; other buttons do nothing here.
    if (me->button() == Qt::LeftButton && goods_) goods_->BankClick();
  } else if (watched == bank_ && event->type() == QEvent::MouseMove) {
    if (GoodsHoverOn(panels_->goods(), GoodsHover::Bank)) ApplyBankPicture();
  } else if (watched == location_ && event->type() == QEvent::MouseMove) {
    ResetBankHover();
  }
  // The table's own handlers still see every event.
  return false;
}

}  // namespace mj
