// The stake area on the table: the prize bar (amount digits, stake box with
// -1, +1 and apply, cigarettes owned), the purchase panel, the rules panel,
// the prize-list pop-up with its button, and the award frame with its
// digits. The widgets show TableRewards' state; Sync() puts on screen only
// what changed since the last call (after every tick and every input).
#pragma once

#include "hands/table_input.h"
#include "rewards/stake_layout.h"
#include "rewards/table_rewards.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace mj {

class APNG;
class PicLabel;
class PictureLoader;
class PictureSource;
class TableInputView;
class TableSurface;

// The prize-list pop-up: its background with the drawn rows.
class PrizeListPopup : public QWidget {
 public:
  PrizeListPopup(PictureSource &pictures, QWidget *parent, PrizeListPlaces places);
  // Redraws when the rows differ from those on screen.
  void SetRows(std::vector<PrizeListRow> rows);
  const std::vector<PrizeListRow> &rows() const { return rows_; }
  const PrizeListPlaces &places() const { return places_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  PictureSource &pictures_;
  PrizeListPlaces places_;
  std::vector<PrizeListRow> rows_;
};

// A picture button whose look lives in its tag: 0 normal, 1 under the
// pointer, 2 applied (disabled).
struct LookButton {
  PicLabel *label = nullptr;
  int normal = 0;
  int hover = 0;
  int tag = 0;
  // The pictures carry a flat ground around the button (JPEGs): shown
  // without it, so only the button's own shape lies over the table.
  bool shapeOnly = false;
};

class StakeAreaWidgets : public QObject {
 public:
  StakeAreaWidgets(TableRewards &rewards, QWidget &surface, PictureSource &pictures, PictureLoader &loader,
                   double scaleX, double scaleY);
  ~StakeAreaWidgets() override;

  // Joins the table input's registry (Esc and the table's hover reset).
  void Register(TableInputView &registry);
  // The model's start (start-up and leaving the table), then shown.
  void InitPrizeChipUI();
  // Puts the model's state on screen where it changed.
  void Sync();

  // Widgets, for the wiring and the tests.
  QWidget *Pic_prize() const { return prize_; }
  QWidget *Pic_buy() const { return buy_; }
  QWidget *Pic_chipinfo() const { return chipinfo_; }
  PrizeListPopup *Pic_prizesort() const { return prizesort_; }
  QLabel *Lb_prize(int i) const { return lbPrize_[static_cast<std::size_t>(i)]; }
  QLineEdit *Txt_chip() const { return txtChip_; }
  QLineEdit *Txt_buy_num() const { return txtBuyNum_; }
  QLabel *Lb_buy_all() const { return lbBuyAll_; }
  QLabel *Lb_buy_my() const { return lbBuyMy_; }
  QLabel *Lb_mysmoke() const { return lbMySmoke_; }
  QLabel *lb_chipinfo() const { return lbChipinfo_; }
  APNG *APNG_prize() const { return apngPrize_; }
  APNG *APNG_prizenum(int i) const { return apngPrizeNum_[static_cast<std::size_t>(i)]; }
  // The award frame, then its digits (element 0 first).
  std::vector<APNG *> PoolSprites() const {
    std::vector<APNG *> out{apngPrize_};
    out.insert(out.end(), apngPrizeNum_.begin(), apngPrizeNum_.end());
    return out;
  }
  const LookButton &Img_add_bt() const { return addBt_; }
  const LookButton &Img_reduce_bt() const { return reduceBt_; }
  const LookButton &Img_chip_bt() const { return chipBt_; }
  const LookButton &Img_buy_bt() const { return buyBt_; }
  const LookButton &Img_yan() const { return yan_; }
  const LookButton &bt_prizesort() const { return prizesortBt_; }
  const LookButton &Img_buy_add_bt() const { return buyAddBt_; }
  const LookButton &Img_buy_reduce_bt() const { return buyReduceBt_; }
  const LookButton &Img_buy_buy_bt() const { return buyBuyBt_; }
  PicLabel *Img_buy_close_bt() const { return buyClose_; }
  PicLabel *prizesortClose() const { return prizesortClose_; }
  const StakeAreaLayout &layout() const { return layout_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  PicLabel *Button(QWidget *parent, const QRect &r, LookButton &look, int normal, int hover);
  void SetLook(LookButton &b, int tag, int picture);
  void Hover(LookButton &b);
  void Rest(LookButton &b);
  // The pointer over the bar at a point in its pixels.
  void BarPointer(QPoint px);
  bool Clicked(QObject *watched);
  void HidePanel(SideWin w);
  void SyncDigits();
  void SyncPool();

  TableRewards &r_;
  QWidget &surface_;
  PictureSource &pictures_;
  PictureLoader &loader_;
  StakeAreaLayout layout_;

  QWidget *prize_ = nullptr;
  std::array<QLabel *, 12> lbPrize_{};
  QLineEdit *txtChip_ = nullptr;
  QLabel *lbMySmoke_ = nullptr;
  QWidget *buy_ = nullptr;
  QLineEdit *txtBuyNum_ = nullptr;
  QLabel *lbBuyAll_ = nullptr, *lbBuyMy_ = nullptr;
  PicLabel *buyClose_ = nullptr;
  QWidget *chipinfo_ = nullptr;
  QLabel *lbChipinfo_ = nullptr;
  PrizeListPopup *prizesort_ = nullptr;
  PicLabel *prizesortClose_ = nullptr;
  APNG *apngPrize_ = nullptr;
  std::array<APNG *, 11> apngPrizeNum_{};
  LookButton addBt_, reduceBt_, chipBt_, buyBt_, yan_, prizesortBt_, buyAddBt_, buyReduceBt_, buyBuyBt_;
  // The purchase button's press was the second of a double click.
  bool secondPress_ = false;
  // The owned count last written into Lb_mysmoke; none after the reset.
  std::optional<std::int32_t> shownOwned_;
  // The bar's amount as last shown (its visible digits), for the log.
  QString shownAmount_;
  std::array<int, 12> shownZ_{};
};

// Creates the stake area on the table surface at the table's scale, joins
// the input registry, runs its start-up reset and gives the multiplier
// badges their tooltips. The caller keeps the result for the table's life
// and calls Sync() after every tick.
std::unique_ptr<StakeAreaWidgets> AttachStakeArea(TableRewards &rewards, ClientData &data, TableSurface &surface,
                                                  PictureSource &pictures, PictureLoader &loader,
                                                  TableInputView &registry);

}  // namespace mj
