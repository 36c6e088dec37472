#include "commands/ui/surface_table_view.h"

#include "session/ui/exit_dialogs.h"

#include <QFont>
#include <array>
#include <span>

namespace mj {

SurfaceTableView::SurfaceTableView(ClientData &data, TableWindow &window, PictureSource &pictures,
                                   const PictureIds &ids)
    : data_(data), window_(window), pictures_(pictures), ids_(ids), countdown_(&window.surface(), pictures) {
  // The start countdown plays its three pictures once, over the round's
  // start and its deal, and then goes with its warning: left standing, its
  // last picture would cover the middle of the table all round.
  countdown_.ended = [this] { StopCountdownAni(*this, data_.commands.CountdownAniOn); };
}

void SurfaceTableView::LoadBtn(PicLabel *target, int index) {
  if (target == nullptr) return;
  const int id = ids_.BtnPicId[static_cast<std::size_t>(index)];
  target->SetPicture(pictures_.Picture(id), id);
}

void SurfaceTableView::HideReadyMarks() {
  for (int i = 0; i < 4; ++i) {
    if (PicLabel *mark = surface().OK(i)) mark->hide();
  }
}

bool SurfaceTableView::ReadyMarkShown(int p) const {
  const PicLabel *mark = surface().OK(p);
  return mark != nullptr && mark->isVisibleTo(&surface());
}

bool SurfaceTableView::NameLineEmpty(int p) const {
  const QLabel *nid = surface().Nid(p);
  return nid == nullptr || nid->text().isEmpty();
}

void SurfaceTableView::HideAvatar(int p) {
  if (PicLabel *tou = surface().Tou(p)) {
    tou->hide();
    tou->setEnabled(false);
  }
}

void SurfaceTableView::ClearAvatars() {
  for (int i = 0; i < 4; ++i) {
    if (PicLabel *tou = surface().Tou(i)) tou->ClearPicture();
  }
}

void SurfaceTableView::ShowMatchScore(int p, const MatchScore &s) {
  if (QLabel *l = surface().lbl_score(p)) l->setText(QString::number(s.match_score));
  if (QLabel *l = surface().lbl_sort(p)) l->setText(QString::number(s.match_sort));
}

void SurfaceTableView::ContinueButtonShowsContinue() { LoadBtn(surface().AnNiu(2), 6); }

void SurfaceTableView::ShowBankerWind(const QString &wind) {
  // The buttons stay enabled controls: what they do is ruled by the bar's
  // flags, and a disabled control would be drawn greyed for good.
  for (int i = 0; i < 3; ++i) LoadBtn(surface().AnNiu(i), 2 * i + 1);
  surface().Zhuang()->setText(wind);
  surface().Host()->show();
  surface().Zhuang()->show();
  surface().Zhuang()->raise();
}

void SurfaceTableView::ShowRuleLabel(int i) {
  if (QLabel *l = surface().lbfont(i)) l->show();
}

void SurfaceTableView::ShowWealth(std::int64_t smallest, int pointSize) {
  QLabel *label = surface().lbwealth();
  label->setText(QString::number(smallest));
  if (pointSize > 0) {
    QFont f = label->font();
    f.setPointSize(pointSize);
    label->setFont(f);
  }
  label->show();
  surface().Imgwealth()->show();
}

void SurfaceTableView::HideWealth() {
  surface().lbwealth()->hide();
  surface().Imgwealth()->hide();
}

void SurfaceTableView::StartCountdownAnimation() { countdown_.Start(CountdownAniRect(data_.table.scale)); }

void SurfaceTableView::StopCountdownAnimation() { countdown_.Stop(); }

void SurfaceTableView::ClearChat() {
  if (QLineEdit *chat = surface().Chat()) chat->clear();
}

void SurfaceTableView::CloseOtherExit() {
  if (OtherExitDialog *d = window_.otherExitDialog()) d->hide();
}

void SurfaceTableView::RestoreTableWindow() {
  QWidget &w = window_.widget();
  w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
  w.activateWindow();
  w.setFocus();
}

namespace {

// Raises the widgets in turn, each above the one before, unless they
// already stand on top of their common parent in that order: the stacking
// is then the one raising them would give, and the restacking and
// repainting raise() costs are spared.
void RaiseInTurn(std::span<QWidget *const> widgets) {
  if (widgets.empty()) return;
  QObject *parent = widgets.front()->parent();
  bool onTop = parent != nullptr;
  if (onTop) {
    const QObjectList &children = parent->children();
    const qsizetype first = children.size() - static_cast<qsizetype>(widgets.size());
    onTop = first >= 0;
    for (std::size_t k = 0; onTop && k < widgets.size(); ++k) {
      onTop = children.at(first + static_cast<qsizetype>(k)) == widgets[k];
    }
  }
  if (onTop) return;
  for (QWidget *w : widgets) w->raise();
}

}  // namespace

void SurfaceTableView::BadgeStep() {
  TableState &t = data_.table;
  if (!t.VipBlinkOn) return;
  std::array<QWidget *, 4> changed{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    PicLabel *badge = surface().img_vip(static_cast<int>(i));
    if (badge == nullptr || !badge->isVisibleTo(&surface())) continue;
    const int res = VipBadgeTick(t.VipBlinkCount[i], t.VipBlinkFrame[i], data_.Detail[i].vip);
    if (res > 0) {
      badge->SetPicture(pictures_.Picture(res), res);
      changed[count++] = badge;
    } else if (res == 0) {
      badge->hide();
    }
  }
  // A badge whose picture changed stands above the table's other widgets.
  RaiseInTurn(std::span(changed).first(count));
}

void SurfaceTableView::HideSeatVideo(int p) {
  surface().HideSeatVideo(p);
  if (closeVideoWindow) closeVideoWindow(p);
}

void SurfaceTableView::VideoToAvatar(int p) {
  surface().HideSeatVideo(p);
  ShowAvatar(p);
}

void SurfaceTableView::HideVideoPane(int p) {
  if (QWidget *w = surface().vshow(p)) w->hide();
  if (PicLabel *k = surface().ImgKuang(p)) k->hide();
}

void SurfaceTableView::ShowAvatar(int p) {
  if (PicLabel *tou = surface().Tou(p)) {
    tou->show();
    tou->raise();
  }
}

}  // namespace mj
