/*
 * Puts the round's steps on the table's widgets: dice badge, banker marks, claim buttons and
 * clock. Pictures are looked up in the id tables and set through Load. Most methods set a fixed
 * group of widgets at once, so that a badge's parts appear and go together.
 */
#include "commands/ui/surface_round_view.h"

namespace mj {

void SurfaceRoundView::Load(PicLabel *target, int resId) {
  if (target != nullptr) target->SetPicture(pictures_.Picture(resId), resId);
}

void SurfaceRoundView::ShowDiceBadge(int sum, int face1, int face2) {
  TableSurface &t = surface();
  for (int i = 0; i < 3; ++i) t.lbfont(i)->hide();
  t.lblDifen()->setText(QString::number(sum));
  t.lblDifen()->show();
  t.imgBeishu()->show();
  // The faces index the picture table directly, without a range check, so the caller must pass
  // indexes that lie within it.
  Load(t.imgsezi(0), ids_.DicePicId[static_cast<std::size_t>(face1)]);
  Load(t.imgsezi(1), ids_.DicePicId[static_cast<std::size_t>(face2)]);
  t.imgsezi(0)->show();
  t.imgsezi(1)->show();
}

void SurfaceRoundView::HideDiceBadge() {
  TableSurface &t = surface();
  t.lblDifen()->hide();
  t.imgBeishu()->hide();
  t.imgsezi(0)->hide();
  t.imgsezi(1)->hide();
  for (int i = 0; i < 3; ++i) {
    t.lbfont(i)->hide();
    // Raising a hidden label settles its place in the stacking, so it is on top when it is shown
    // later.
    t.lbfont(i)->raise();
  }
}

void SurfaceRoundView::ShowWealthBadge(bool on) {
  surface().Imgwealth()->setVisible(on);
  surface().lbwealth()->setVisible(on);
}

void SurfaceRoundView::ShowBankerMarks(const QString &wind) {
  TableSurface &t = surface();
  // An empty wind keeps the text already there; the marks are shown all the same.
  if (!wind.isEmpty()) t.Zhuang()->setText(wind);
  t.ZhiNan()->show();
  t.Host()->show();
  t.Zhuang()->show();
  t.Zhuang()->raise();
}

void SurfaceRoundView::ShowClaimButtons(const ClaimLights &lights) {
  for (int i = 0; i < 6; ++i) {
    PicLabel *op = surface().Operation(i);
    if (op == nullptr) continue;
    const auto k = static_cast<std::size_t>(i);
    // Each button has its own picture index and enabled state; a disabled button is still shown
    // and raised.
    Load(op, ids_.OpPicId[static_cast<std::size_t>(lights.picture[k])]);
    op->setEnabled(lights.enabled[k]);
    op->show();
    op->raise();
  }
}

ClockAnchors SurfaceRoundView::Anchors() const {
  TableSurface &t = surface();
  ClockAnchors a;
  a.wealth = t.Imgwealth()->geometry();
  a.host = t.Host()->geometry();
  a.tou2 = t.Tou(2)->geometry();
  a.mohe = t.MoHe()->geometry();
  a.timeImg = t.Time_Img()->pos();
  return a;
}

void SurfaceRoundView::PlaceClock(const ClockPlace &place) {
  TableSurface &t = surface();
  t.Time_Img()->move(place.timeImg);
  t.Number()->move(place.number);
  // Brought forward after the move, so the clock is not covered at its new place.
  t.BringClockToFront(TableSurface::ClockFront::Prompt);
}

void SurfaceRoundView::HideBirdMarkers() {
  for (int i = 0; i < 2; ++i) surface().img_picNiao(i)->hide();
}

void SurfaceRoundView::HideMatchTime() {
  surface().lbl_matchtime()->setText(QString());
  surface().lbl_matchtime()->hide();
}

}  // namespace mj
