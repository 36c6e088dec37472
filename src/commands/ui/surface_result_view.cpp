/*
 * Carries the settlement's display calls to the table's widgets and to two result windows that are
 * built at their first use. ShowScore fills both windows with the seats even when nothing is to
 * appear, while the hiding calls test the pointers and so build nothing. The seat change runs in
 * steps: PlaceSeatChange sets the positions, ShowSeatChange shows the widgets and starts the
 * timer, its ticks go out through onShuffleTick, and HideSeatChange takes the display away.
 */
#include "commands/ui/surface_result_view.h"

#include "session/ui/exit_dialogs.h"
#include "session/ui/web_ad_pane.h"
#include "table/ui/table_surface.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcResultView, "mj.commands.result")

namespace mj {

namespace {

constexpr int kShuffleIntervalMs = 300;

}  // namespace

// Sets the timer up without starting it. The callback is looked up at each tick, so onShuffleTick
// may be set or replaced after construction. The data, window, pictures and ids are held by
// reference and must outlive this object.
SurfaceResultView::SurfaceResultView(ClientData &data, TableWindow &window, PictureSource &pictures,
                                     const PictureIds &ids, ChromePictures chrome)
    : d_(data), window_(window), pictures_(pictures), ids_(ids), chrome_(std::move(chrome)) {
  shuffleTimer_.setInterval(kShuffleIntervalMs);
  QObject::connect(&shuffleTimer_, &QTimer::timeout, [this] {
    if (onShuffleTick) onShuffleTick();
  });
}

// The scale is read once, when the window is built; a later change of the table's scale does not
// resize it.
ScoreWindow &SurfaceResultView::score() {
  if (score_ == nullptr) {
    score_ = new ScoreWindow(chrome_, &window_.widget(), d_.table.scale.x);
    CentreOverTable(score_);
  }
  return *score_;
}

HeroWindow &SurfaceResultView::hero() {
  if (hero_ == nullptr) {
    hero_ = new HeroWindow(chrome_, &window_.widget(), d_.table.scale.x);
    // Looks up this object's onOpenRound at the time of the double-click, so it can be set after
    // the window exists.
    hero_->onOpenRound = [this](int row) {
      if (onOpenRound) onOpenRound(row);
    };
    CentreOverTable(hero_);
    hero_->ScrollToNewest();
  }
  return *hero_;
}

QPixmap SurfaceResultView::Avatar(int face) const {
  if (face < 0) return {};
  // A face past the end of the table falls back to entry 0: with 10 entries, face 12 shows entry
  // 0. A negative face has already returned a null picture, which clears the seat's label.
  const int index = face >= 0 && face < static_cast<int>(ids_.FacePicId.size()) ? face : 0;
  return pictures_.Picture(ids_.FacePicId[static_cast<std::size_t>(index)]);
}

// Works in screen coordinates, as the windows float over the table. A table of 1000 x 700 at (100,
// 50) puts a 640 x 440 window at x = 100 + 180 = 280 and y = 50 + 130 = 180.
void SurfaceResultView::CentreOverTable(QWidget *w) const {
  const QWidget &table = window_.surface();
  const QPoint topLeft = table.mapToGlobal(QPoint(0, 0));
  w->move(topLeft.x() + (table.width() - w->width()) / 2, topLeft.y() + (table.height() - w->height()) / 2);
}

void SurfaceResultView::ShowScore(const ResultLists &lists, const std::array<QString, 4> &names,
                              const std::array<int, 4> &faces, bool show) {
  ScoreWindow &s = score();
  s.ShowLists(lists);
  for (int i = 0; i < 4; ++i) {
    const QPixmap avatar = Avatar(faces[static_cast<std::size_t>(i)]);
    s.ShowSeat(i, names[static_cast<std::size_t>(i)], avatar);
    hero().ShowSeat(i, names[static_cast<std::size_t>(i)], avatar);
  }
  if (!show) return;
  // With the table minimised there is nothing to centre over, so the window keeps its last place.
  if (!window_.widget().isMinimized()) CentreOverTable(&s);
  s.show();
  s.raise();
}

void SurfaceResultView::MarkWinner(int p) {
  MarkWinnerNames(d_.settle.score, p);
  // Reads the colours back from the stored score, so the names must be marked there first.
  score().ShowNameColours(d_.settle.score.IdColor);
}

void SurfaceResultView::ShowHistory(const HistoryRows &rows) { hero().ShowRows(rows); }

void SurfaceResultView::ShowLevel(int p, const QString &text) {
  // A position without a label is passed over.
  if (QLabel *l = window_.surface().Level(p)) l->setText(text);
}

void SurfaceResultView::ShowCash(int p, const QString &text) {
  if (QLabel *l = window_.surface().Cash(p)) l->setText(text);
}

void SurfaceResultView::ShowRestartClock(int secs) {
  window_.ShowCountdown(secs, false);
  window_.surface().BringClockToFront(TableSurface::ClockFront::Restart);
}

// Makes the picture and the caption together, both hidden, as children of the table. The picture's
// pointer alone tells whether both exist.
void SurfaceResultView::EnsureShuffleWidgets() {
  if (imgShuffle_ != nullptr) return;
  TableSurface &t = window_.surface();
  imgShuffle_ = new PicLabel(&t);
  imgShuffle_->setObjectName(QStringLiteral("ImgShuffle"));
  imgShuffle_->hide();
  lblShuffle_ = new QLabel(&t);
  lblShuffle_->setObjectName(QStringLiteral("LblShuffle"));
  lblShuffle_->setTextFormat(Qt::PlainText);
  lblShuffle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblShuffle_->setStyleSheet(QStringLiteral("color: #fff0c0; font-size: 16px; font-weight: bold;"));
  lblShuffle_->hide();
}

void SurfaceResultView::PlaceSeatChange() {
  TableSurface &t = window_.surface();
  PicLabel *wealth = t.Imgwealth();
  // Without the wealth picture the plan starts from (0, 0), and the clock and number are left
  // where they are; the seat-change widgets are placed either way.
  const SeatChangePlace place = PlanSeatChange(d_.table.scale, wealth != nullptr ? wealth->pos() : QPoint());
  if (wealth != nullptr) {
    t.Time_Img()->move(place.clock);
    t.Number()->move(place.number);
  }
  EnsureShuffleWidgets();
  imgShuffle_->setGeometry(place.picture);
  lblShuffle_->setGeometry(place.caption);
  if (WebAdPanes *ads = window_.ads()) ads->pane2().SetGeometry(place.adPane);
}

void SurfaceResultView::ShowSeatChange(const QString &caption, const QString &adUrl) {
  EnsureShuffleWidgets();
  // The picture is held only while the seat change shows.
  if (imgShuffle_->pixmap().isNull()) imgShuffle_->SetPicture(pictures_.Named(QStringLiteral("ImgShuffle")), -1);
  imgShuffle_->show();
  imgShuffle_->raise();
  // Raised after the picture, so that the caption stands above it.
  lblShuffle_->show();
  lblShuffle_->raise();
  lblShuffle_->setText(caption);
  shuffleTimer_.start();
  if (WebAdPanes *ads = window_.ads()) ads->panes().StartShuffle(adUrl);
}

void SurfaceResultView::SetSeatChangeCaption(const QString &caption) {
  if (lblShuffle_ != nullptr) lblShuffle_->setText(caption);
}

// Drops the picture, which the next ShowSeatChange loads again. The timer is not touched here:
// StopSeatChangeTimer stops it.
void SurfaceResultView::HideSeatChange() {
  if (imgShuffle_ != nullptr) {
    imgShuffle_->hide();
    imgShuffle_->ClearPicture();
  }
  if (lblShuffle_ != nullptr) lblShuffle_->hide();
  if (WebAdPanes *ads = window_.ads()) ads->panes().HideShuffle();
}

void SurfaceResultView::ShowBankerWind(const QString &wind) { window_.surface().Zhuang()->setText(wind); }

void SurfaceResultView::ResetExitLabels() {
  ExitDialog *dlg = window_.exitDialog();
  if (dlg == nullptr) return;
  dlg->question()->show();
  dlg->startingWarning()->clear();
  dlg->startingWarning()->hide();
}

void SurfaceResultView::ContinueButtonPicture(int entry) {
  PicLabel *b = window_.surface().AnNiu(2);
  // An entry outside the picture table leaves the button as it is.
  if (b == nullptr || entry < 0 || entry >= static_cast<int>(ids_.BtnPicId.size())) return;
  const int id = ids_.BtnPicId[static_cast<std::size_t>(entry)];
  b->SetPicture(pictures_.Picture(id), id);
}

void SurfaceResultView::ShowOwnReadyMark() {
  if (PicLabel *ok = window_.surface().OK(0)) {
    ok->show();
    ok->raise();
  }
}

QWidget *SurfaceResultView::scoreIfMade() const { return score_; }
QWidget *SurfaceResultView::heroIfMade() const { return hero_; }

void SurfaceResultView::HideResultWindows() {
  if (hero_ != nullptr) hero_->hide();
  if (score_ != nullptr) score_->hide();
}

void SurfaceResultView::HideScore() {
  if (score_ != nullptr) score_->hide();
}

void SurfaceResultView::BringTableBack() {
  // A table that is not minimised is left alone, so it is not activated over whatever the user is
  // doing.
  if (!window_.widget().isMinimized()) return;
  window_.widget().showNormal();
  window_.widget().activateWindow();
  qCInfo(lcResultView) << "table window brought back for the new round";
}

void SurfaceResultView::ToggleHero() {
  HeroWindow &h = hero();
  if (h.isVisible()) {
    h.hide();
    return;
  }
  // Centred anew at each showing, as the table may have moved since.
  CentreOverTable(&h);
  h.show();
  h.raise();
}

}  // namespace mj
