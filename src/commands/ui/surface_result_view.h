// The round's end on the real widgets: the Score and Hero windows, the
// seat-change display with its caption timer, and the table's labels and
// buttons that the settlement sets.
#pragma once

#include "commands/round_settlement.h"
#include "commands/ui/result_windows.h"
#include "media/picture_ids.h"
#include "session/client_data.h"
#include "session/ui/chrome_pictures.h"
#include "session/ui/table_window.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"

#include <QLabel>
#include <QTimer>
#include <functional>

namespace mj {

class SurfaceResultView : public ResultView {
 public:
  SurfaceResultView(ClientData &data, TableWindow &window, PictureSource &pictures, const PictureIds &ids,
                    ChromePictures chrome);

  void ShowScore(const ResultLists &lists, const std::array<QString, 4> &names, const std::array<int, 4> &faces,
                 bool show) override;
  void ShowHistory(const HistoryRows &rows) override;
  void ShowLevel(int p, const QString &text) override;
  void ShowCash(int p, const QString &text) override;
  void ShowRestartClock(int secs) override;
  void PlaceSeatChange() override;
  void ShowSeatChange(const QString &caption, const QString &adUrl) override;
  void SetSeatChangeCaption(const QString &caption) override;
  void HideSeatChange() override;
  void StopSeatChangeTimer() override { shuffleTimer_.stop(); }
  void ShowBankerWind(const QString &wind) override;
  void ResetExitLabels() override;
  void ContinueButtonPicture(int entry) override;
  // The stake's apply button belongs to the rewards side.
  void StakeButtonReady() override {
    if (stakeButtonReady) stakeButtonReady();
  }
  std::function<void()> stakeButtonReady;
  void ShowOwnReadyMark() override;
  void HideRestartClock() override { window_.HideCountdown(); }
  void HideResultWindows() override;
  // The Score window alone hidden (a draw after an opening-hand win).
  void HideScore();
  void BringTableBack() override;

  // The bar's "all results" button: the history window shown or hidden.
  void ToggleHero();
  bool ScoreVisible() const { return score_ != nullptr && score_->isVisible(); }
  // The windows while they exist (null before their first use).
  QWidget *scoreIfMade() const;
  QWidget *heroIfMade() const;

  ScoreWindow &score();
  HeroWindow &hero();
  // The round's first win, table position p: kept with the result lists
  // and shown on the names at once.
  void MarkWinner(int p);
  // The seat-change caption's timer.
  const QTimer &seatChangeTimer() const { return shuffleTimer_; }

  // A double-click on history row 'row'; one tick of the caption timer.
  std::function<void(int row)> onOpenRound;
  std::function<void()> onShuffleTick;

 private:
  QPixmap Avatar(int face) const;
  void CentreOverTable(QWidget *w) const;
  void EnsureShuffleWidgets();

  ClientData &d_;
  TableWindow &window_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  ChromePictures chrome_;
  ScoreWindow *score_ = nullptr;
  HeroWindow *hero_ = nullptr;
  PicLabel *imgShuffle_ = nullptr;
  QLabel *lblShuffle_ = nullptr;
  QTimer shuffleTimer_;
};

}  // namespace mj
