// The jade award on the table: the congratulation animation, the banner and
// its digits, and the jade task panel with its three labels (kept hidden).
// The widgets show TableRewards' jade state; Sync() puts on screen only what
// changed since the last call. The table's hover reset puts the jade
// buttons' normal pictures back.
//
// The award stands on the table surface. While a window over the table (the
// result windows) covers its place, it moves to a layer of its own: a
// frameless window over the table, in front of that window, which takes no
// input and is shaped to the pixels of the award's pictures (a screen
// without window translucency shows nothing else); it comes back to the
// surface when no such window covers it. The prize-pool frame that follows
// the award goes along with it the same way.
#pragma once

#include "rewards/table_rewards.h"

#include <QList>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QWidget;

namespace mj {

class APNG;
class FrontWatch;
class PicLabel;
class PictureLoader;
class PictureSource;
class TableInputView;
class TableSurface;

class JadeAwardWidgets {
 public:
  JadeAwardWidgets(TableRewards &rewards, QWidget &surface, PictureSource &pictures, PictureLoader &loader);
  ~JadeAwardWidgets();
  JadeAwardWidgets(const JadeAwardWidgets &) = delete;
  JadeAwardWidgets &operator=(const JadeAwardWidgets &) = delete;

  // The jade state's start in the model, then laid out and shown.
  void InitJadeTask();
  // Puts the model's jade state on screen where it changed.
  void Sync();

  // The windows that may stand over the table (the result windows); null or
  // empty entries are skipped.
  std::function<QList<QWidget *>()> windowsOver;
  // The layer the award stands on while a window covers it (made the first
  // time it is needed).
  QWidget *layer() const { return layer_; }
  // The prize-pool frame's sprites (the frame, then its digits, in the order
  // of the model's pool): they go onto the layer with the award.
  void CarryPool(std::vector<APNG *> sprites) { pool_ = std::move(sprites); }

  PicLabel *Pic_Jadetask() const { return panel_; }
  QLabel *laJadetaskname() const { return name_; }
  QLabel *LbJadedesk() const { return desk_; }
  QLabel *LbJadeprize() const { return prize_; }
  APNG *APNG_Jadefinish() const { return finish_; }
  APNG *APNG_JadeKuang() const { return banner_; }
  int JadeNumCount() const { return static_cast<int>(digits_.size()); }
  APNG *APNG_JadeNum(int i) const { return digits_[static_cast<std::size_t>(i)]; }

 private:
  APNG *NewSprite(int sheet, int columns, int rows);
  void Layout();
  // The award's pictures move to host (the surface or the layer).
  void MoveTo(QWidget *host);
  // Where the award stands now, in screen pixels (empty: not shown).
  QRect ShownArea() const;
  // A window over the table covers the award's place.
  bool Covered(const QRect &area, std::vector<QWidget *> *covering) const;
  // The layer over the surface, in front, shaped to the award's pictures.
  void PlaceLayer();
  // The model's sprite for element i of pool_.
  const Sprite &PoolSprite(std::size_t i) const;

  TableRewards &r_;
  QWidget &surface_;
  PictureLoader &loader_;
  PicLabel *panel_ = nullptr;
  QLabel *name_ = nullptr, *desk_ = nullptr, *prize_ = nullptr;
  APNG *finish_ = nullptr;
  APNG *banner_ = nullptr;
  std::vector<APNG *> digits_;
  std::vector<APNG *> pool_;
  QWidget *host_ = nullptr;
  QWidget *layer_ = nullptr;
  // The covering windows the layer was last raised above, and what notes
  // one of them coming to the front again.
  std::vector<QWidget *> covering_;
  std::unique_ptr<FrontWatch> frontWatch_;
  // The stacking last applied: the finish, the banner, then the digits.
  std::vector<int> shownZ_;
};

// The table's hover reset for the jade buttons: a button showing its hover
// picture (Tag not "0") gets Tag "0" and its normal picture back.
void RegisterJadeHoverResets(TableSurface &surface, PictureSource &pictures, TableInputView &registry);

// Creates the jade award on the table surface, joins the hover reset and
// runs the jade state's start. The caller keeps the result for the table's
// life and calls Sync() after every tick.
std::unique_ptr<JadeAwardWidgets> AttachJadeAward(TableRewards &rewards, TableSurface &surface,
                                                  PictureSource &pictures, PictureLoader &loader,
                                                  TableInputView &registry);

}  // namespace mj
