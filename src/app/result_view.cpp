/*
 * Fills and places the two result windows and drives the seat-change picture, caption and
 * advertisement pane on the table surface. The result windows and the seat-change widgets are made
 * on first use and kept, so a null pointer means not made yet and the hiding methods test for it.
 * For a seat change PlaceSeatChange sets the geometry, ShowSeatChange shows the widgets and starts
 * the timer, and onShuffleTick carries the ticks to the owner. Face and button pictures go through
 * an index table before they are fetched.
 */
#include "app/result_view.h"

#include "session/ui/exit_dialogs.h"
#include "session/ui/web_ad_pane.h"
#include "table/ui/table_surface.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcResultView, "mj.app.result")

namespace mj {

namespace {

constexpr int kShuffleIntervalMs = 300;

}  // namespace

AppResultView::AppResultView(ClientData &data, MainForm &form, PictureSource &pictures, const PictureIds &ids,
                             ChromePictures chrome)
    : d_(data), form_(form), pictures_(pictures), ids_(ids), chrome_(std::move(chrome)) {
  shuffleTimer_.setInterval(kShuffleIntervalMs);
  // The callback is looked up at each tick, so it may be set or replaced after construction.
  QObject::connect(&shuffleTimer_, &QTimer::timeout, [this] {
    if (onShuffleTick) onShuffleTick();
  });
}

// The first call makes the window, so code that merely wants to know whether it exists must use
// scoreIfMade.
ScoreWindow &AppResultView::score() {
  if (score_ == nullptr) {
    score_ = new ScoreWindow(chrome_, &form_);
    CentreOverTable(score_);
  }
  return *score_;
}

HeroWindow &AppResultView::hero() {
  if (hero_ == nullptr) {
    hero_ = new HeroWindow(chrome_, &form_);
    // The forwarding lambda reads onOpenRound when a row is opened, so the window may be made
    // before that callback is set.
    hero_->onOpenRound = [this](int row) {
      if (onOpenRound) onOpenRound(row);
    };
    CentreOverTable(hero_);
    hero_->ScrollToNewest();
  }
  return *hero_;
}

// A face outside the table falls back to entry 0: with 12 entries, both -1 and 12 give the first
// picture. FacePicId must therefore hold at least one entry.
QPixmap AppResultView::Avatar(int face) const {
  const int index = face >= 0 && face < static_cast<int>(ids_.FacePicId.size()) ? face : 0;
  return pictures_.Picture(ids_.FacePicId[static_cast<std::size_t>(index)]);
}

// Works in screen coordinates, because move on a top-level window expects them. With the table at
// x 100 and 800 wide, a window 300 wide goes to 100 + 250 = 350. A window larger than the table
// overhangs it on both sides.
void AppResultView::CentreOverTable(QWidget *w) const {
  const QWidget &table = form_.surface();
  const QPoint topLeft = table.mapToGlobal(QPoint(0, 0));
  w->move(topLeft.x() + (table.width() - w->width()) / 2, topLeft.y() + (table.height() - w->height()) / 2);
}

// Both windows get the names and avatars even when show is false, so this call makes them if
// needed and a later opening finds them filled.
void AppResultView::ShowScore(const ResultLists &lists, const std::array<QString, 4> &names,
                              const std::array<int, 4> &faces, bool show) {
  ScoreWindow &s = score();
  s.ShowLists(lists);
  for (int i = 0; i < 4; ++i) {
    const QPixmap avatar = Avatar(faces[static_cast<std::size_t>(i)]);
    s.ShowSeat(i, names[static_cast<std::size_t>(i)], avatar);
    hero().ShowSeat(i, names[static_cast<std::size_t>(i)], avatar);
  }
  if (!show) return;
  // While the form is minimised the window keeps its last place instead of being centred on a
  // table that is not on screen.
  if (!form_.isMinimized()) CentreOverTable(&s);
  s.show();
  s.raise();
}

void AppResultView::ShowHistory(const HistoryRows &rows) { hero().ShowRows(rows); }

void AppResultView::ShowLevel(int p, const QString &text) {
  // A position without a level label is skipped.
  if (QLabel *l = form_.surface().Level(p)) l->setText(text);
}

void AppResultView::ShowCash(int p, const QString &text) {
  if (QLabel *l = form_.surface().Cash(p)) l->setText(text);
}

void AppResultView::ShowRestartClock() {
  form_.ShowCountdown(15, false);
  // The clock and its digits are raised after the countdown is shown, the digits last so that they
  // lie over the clock.
  form_.surface().Time_Img()->raise();
  form_.surface().Number()->raise();
}

// The picture and the caption are made together, so testing the picture covers both. As children
// of the surface they use its coordinates.
void AppResultView::EnsureShuffleWidgets() {
  if (imgShuffle_ != nullptr) return;
  TableSurface &t = form_.surface();
  imgShuffle_ = new PicLabel(&t);
  imgShuffle_->setObjectName(QStringLiteral("ImgShuffle"));
  imgShuffle_->SetPicture(pictures_.Named(QStringLiteral("ImgShuffle")), -1);
  imgShuffle_->hide();
  lblShuffle_ = new QLabel(&t);
  lblShuffle_->setObjectName(QStringLiteral("LblShuffle"));
  lblShuffle_->setTextFormat(Qt::PlainText);
  lblShuffle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblShuffle_->setStyleSheet(QStringLiteral("color: #fff0c0; font-size: 16px; font-weight: bold;"));
  lblShuffle_->hide();
}

void AppResultView::PlaceSeatChange() {
  TableSurface &t = form_.surface();
  PicLabel *wealth = t.Imgwealth();
  // Without a wealth label the plan starts from (0, 0), and the clock and its digits stay where
  // they are; the picture, caption and pane are still placed.
  const SeatChangePlace place = PlanSeatChange(d_.table.scale, wealth != nullptr ? wealth->pos() : QPoint());
  if (wealth != nullptr) {
    t.Time_Img()->move(place.clock);
    t.Number()->move(place.number);
  }
  EnsureShuffleWidgets();
  imgShuffle_->setGeometry(place.picture);
  lblShuffle_->setGeometry(place.caption);
  if (WebAdPanes *ads = form_.ads()) ads->pane2().MoveTo(place.adPane);
}

// Shows the widgets but does not place them; their geometry comes from PlaceSeatChange.
void AppResultView::ShowSeatChange(const QString &caption, const QString &adUrl) {
  EnsureShuffleWidgets();
  imgShuffle_->show();
  imgShuffle_->raise();
  lblShuffle_->show();
  lblShuffle_->raise();
  lblShuffle_->setText(caption);
  shuffleTimer_.start();
  if (WebAdPanes *ads = form_.ads()) ads->panes().StartShuffle(adUrl);
}

void AppResultView::SetSeatChangeCaption(const QString &caption) {
  // A caption that comes before the widgets exist is dropped, not kept for later.
  if (lblShuffle_ != nullptr) lblShuffle_->setText(caption);
}

void AppResultView::HideSeatChange() {
  if (imgShuffle_ != nullptr) imgShuffle_->hide();
  if (lblShuffle_ != nullptr) lblShuffle_->hide();
  if (WebAdPanes *ads = form_.ads()) ads->panes().HideShuffle();
}

void AppResultView::ShowBankerWind(const QString &wind) { form_.surface().Zhuang()->setText(wind); }

void AppResultView::ResetExitLabels() {
  ExitDialog *dlg = form_.exitDialog();
  if (dlg == nullptr) return;
  // The question is visible again and the warning is emptied as well as hidden, so old text cannot
  // reappear with the next show.
  dlg->question()->show();
  dlg->startingWarning()->clear();
  dlg->startingWarning()->hide();
}

// The entry is a place in BtnPicId, not a picture id. One outside the table leaves the present
// picture on the button.
void AppResultView::ContinueButtonPicture(int entry) {
  PicLabel *b = form_.surface().AnNiu(2);
  if (b == nullptr || entry < 0 || entry >= static_cast<int>(ids_.BtnPicId.size())) return;
  const int id = ids_.BtnPicId[static_cast<std::size_t>(entry)];
  b->SetPicture(pictures_.Picture(id), id);
}

void AppResultView::ShowOwnReadyMark() {
  // Position 0 is the local player's.
  if (PicLabel *ok = form_.surface().OK(0)) {
    ok->show();
    ok->raise();
  }
}

QWidget *AppResultView::scoreIfMade() const { return score_; }
QWidget *AppResultView::heroIfMade() const { return hero_; }

// Tests the pointers instead of calling hero() and score(), which would make windows just to hide
// them.
void AppResultView::HideResultWindows() {
  if (hero_ != nullptr) hero_->hide();
  if (score_ != nullptr) score_->hide();
}

void AppResultView::BringTableBack() {
  if (!form_.isMinimized()) return;
  form_.showNormal();
  form_.activateWindow();
  qCInfo(lcResultView) << "table window brought back for the new round";
}

void AppResultView::ToggleHero() {
  HeroWindow &h = hero();
  if (h.isVisible()) {
    h.hide();
    return;
  }
  // Centred at each opening, since the table may have moved while the window was hidden.
  CentreOverTable(&h);
  h.show();
  h.raise();
}

}  // namespace mj
