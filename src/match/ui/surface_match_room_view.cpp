/*
 * Switches the table's labels to an ordinary room, hiding the match labels and showing coins and
 * levels, and writes the match value into the third info label.
 */
#include "match/ui/surface_match_room_view.h"

namespace mj {

namespace {

void SetShown(QWidget *w, bool on) {
  if (w != nullptr) w->setVisible(on);
}

}  // namespace

void SurfaceMatchRoomView::ShowOrdinaryRoom() {
  for (int i = 0; i < 3; ++i) SetShown(surface_.lbl_matchinfo(i), false);
  for (int i = 0; i < 4; ++i) {
    SetShown(surface_.lbl_score(i), false);
    SetShown(surface_.lbl_sort(i), false);
    SetShown(surface_.Cash(i), true);
    SetShown(surface_.Level(i), true);
  }
  if (QLabel *t = surface_.lbl_matchtime()) {
    // The text is cleared as well, so showing the label again can't bring back an old time.
    t->setText(QString());
    t->hide();
  }
}

void SurfaceMatchRoomView::ShowMatchValue(std::int32_t value) {
  if (QLabel *l = surface_.lbl_matchinfo(2)) l->setText(QString::number(value));
}

}  // namespace mj
