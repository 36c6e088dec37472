/*
 * Lays the prize and stake controls over the table: the bar with its amount and chip box, the
 * purchase and rules panels, the prize list and the award sprites. Amounts and panel states live
 * in the TableRewards model; a click or an edit changes the model, and Sync then copies the model
 * back into the controls. One event filter serves the pictures, the panels and the table surface,
 * and returns true to keep an event from what lies beneath. After construction InitPrizeChipUI has
 * to run, because the buttons have no picture until then.
 */
#include "rewards/ui/stake_area_widgets.h"

#include "hands/ui/table_input_view.h"
#include "media/ui/apng.h"
#include "media/ui/client_fonts.h"
#include "media/ui/picture_loader.h"
#include "media/ui/shape_only.h"
#include "rewards/stake_rules.h"
#include "rewards/ui/badge_tips.h"
#include "rewards/ui/sprite_widgets.h"
#include "session/twips.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QLoggingCategory>
#include <QtMath>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcStakeAreaUi, "mj.rewards.ui")

namespace mj {

namespace {
// Pictures of the stake area's buttons: normal and under the pointer.
constexpr int kBuyBt = 1644, kBuyBtHover = 1645;
constexpr int kAddBt = 1648, kAddBtHover = 1649;
constexpr int kReduceBt = 1650, kReduceBtHover = 1651;
constexpr int kChipBt = 1652, kChipBtHover = 1653, kChipBtApplied = 1654;
constexpr int kBuyBuyBt = 1656, kBuyBuyBtHover = 1657;
constexpr int kYan = 579, kYanHover = 580;
constexpr int kPrizeSort = 581, kPrizeSortHover = 582;
// Sprite sheets: the award frame (three cells down) and the digits (ten).
constexpr int kFrameSheet = 802, kDigitSheet = 801;

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor WinColour(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QLabel *TextLabel(QWidget *parent, const QRect &r, Qt::Alignment align) {
  auto *l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(align);
  l->setGeometry(r);
  return l;
}

// A panel's background, decoded when the panel first shows: most panels of
// the area never show at a table.
class BackgroundLabel : public PicLabel {
 public:
  BackgroundLabel(QWidget *parent, PictureSource &pictures, QString name)
      : PicLabel(parent), pictures_(pictures), name_(std::move(name)) {}
  void setVisible(bool visible) override {
    // The name is cleared after the first showing, so the picture is fetched once and later
    // showings skip this step. A label that is only ever hidden fetches nothing.
    if (visible && !name_.isEmpty()) {
      SetPicture(pictures_.Named(name_), -1);
      name_.clear();
    }
    PicLabel::setVisible(visible);
  }

 private:
  PictureSource &pictures_;
  QString name_;
};

PicLabel *Background(QWidget *parent, PictureSource &pictures, const QString &name, const QRect &r) {
  auto *w = new BackgroundLabel(parent, pictures, name);
  w->setGeometry(r);
  // Hiding goes through the override with false and so does not fetch the picture.
  w->hide();
  return w;
}

// Lets SetRows skip the repaint: Sync hands over the rows at each call while the list is open,
// mostly unchanged.
bool SameRows(const std::vector<PrizeListRow> &a, const std::vector<PrizeListRow> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].row != b[i].row || a[i].y != b[i].y || a[i].colour != b[i].colour || a[i].texts != b[i].texts)
      return false;
  }
  return true;
}
}  // namespace

// ------------------------------------------------------------ the pop-up

PrizeListPopup::PrizeListPopup(PictureSource &pictures, QWidget *parent, PrizeListPlaces places)
    : QWidget(parent), pictures_(pictures), places_(places) {
  // A click gives the pop-up the keyboard focus, without which Esc would not reach it.
  setFocusPolicy(Qt::ClickFocus);
}

void PrizeListPopup::SetRows(std::vector<PrizeListRow> rows) {
  if (SameRows(rows, rows_)) return;
  rows_ = std::move(rows);
  update();
}

void PrizeListPopup::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QPixmap bg = pictures_.Named(QStringLiteral("Pic_prizesort"));
  // Stretched to the pop-up's rectangle, whatever the picture's own size.
  if (!bg.isNull()) p.drawPixmap(rect(), bg);
  // The rows in the pop-up's own pixels, each text centred in its column
  // and cut to the column's width.
  QFont font = DrawingFont(QStringLiteral("宋体"));
  // A size in pixels keeps the text in step with the places, which are in pixels too; a point size
  // would change with the screen's resolution.
  font.setPixelSize(places_.fontPixels);
  p.setFont(font);
  const QFontMetrics fm(font);
  for (const PrizeListRow &row : rows_) {
    p.setPen(WinColour(row.colour));
    for (int c = 0; c < static_cast<int>(row.texts.size()); ++c) {
      const QRect cell = places_.Cell(row, c);
      const QString text = fm.elidedText(row.texts[static_cast<std::size_t>(c)], Qt::ElideRight, cell.width());
      p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
  }
}

// ------------------------------------------------------------ the area

StakeAreaWidgets::StakeAreaWidgets(TableRewards &rewards, QWidget &surface, PictureSource &pictures,
                                   PictureLoader &loader, double sx, double sy)
    : r_(rewards), surface_(surface), pictures_(pictures), loader_(loader), layout_(PlanStakeArea(sx, sy)) {
  const StakeAreaLayout &l = layout_;

  // The award frame lies behind everything; the bar and the panels above.
  apngPrize_ = new APNG(loader_, &surface_);
  apngPrize_->setGeometry(l.APNG_prize);
  apngPrize_->LoadAnimation(kFrameSheet, 0, 0, 1, 3);
  apngPrize_->hide();
  apngPrize_->lower();
  for (std::size_t i = 0; i < apngPrizeNum_.size(); ++i) {
    auto *d = new APNG(loader_, &surface_);
    d->setGeometry(l.APNG_prizenum[i]);
    d->LoadAnimation(kDigitSheet, 0, 0, 1, 10);
    d->hide();
    apngPrizeNum_[i] = d;
  }

  prize_ = Background(&surface_, pictures_, QStringLiteral("Pic_prize"), l.Pic_prize);
  // The bar has to see moves with no button held, both for the rules panel and to put the hover
  // pictures back.
  prize_->setMouseTracking(true);
  prize_->installEventFilter(this);
  if (l.barTextPx > 0) {
    QFont f = prize_->font();
    // Qt hands a parent's font down, so this size reaches the controls inside the bar. A size of 0
    // or less leaves the font as it is.
    f.setPixelSize(l.barTextPx);
    prize_->setFont(f);
  }
  for (std::size_t i = 0; i < lbPrize_.size(); ++i) {
    QLabel *d = TextLabel(prize_, l.Lb_prize[i], Qt::AlignCenter);
    d->setStyleSheet(QStringLiteral("color: #ffe500; font-weight: bold;"));
    d->setMouseTracking(true);
    d->installEventFilter(this);
    d->hide();
    lbPrize_[i] = d;
  }
  txtChip_ = new QLineEdit(prize_);
  txtChip_->setGeometry(l.Txt_chip);
  txtChip_->setFrame(false);
  txtChip_->setAlignment(Qt::AlignCenter);
  txtChip_->setMaxLength(16);
  // textEdited comes from the user's typing and not from setText, so Sync can write the box
  // without setting off this handler again.
  connect(txtChip_, &QLineEdit::textEdited, this, [this](const QString &t) {
    r_.stake().SetChipText(t);
    Sync();
  });
  Button(prize_, l.Img_yan, yan_, kYan, kYanHover);
  Button(prize_, l.Img_reduce_bt, reduceBt_, kReduceBt, kReduceBtHover);
  Button(prize_, l.Img_add_bt, addBt_, kAddBt, kAddBtHover);
  Button(prize_, l.Img_chip_bt, chipBt_, kChipBt, kChipBtHover);
  lbMySmoke_ = TextLabel(prize_, l.Lb_mysmoke, Qt::AlignCenter);
  lbMySmoke_->setStyleSheet(QStringLiteral("color: #ffe500;"));
  Button(prize_, l.Img_buy_bt, buyBt_, kBuyBt, kBuyBtHover);
  // Background returns its label hidden; this first showing is what fetches the bar's picture.
  prize_->show();
  // Set up here rather than through Button because of shapeOnly, which makes SetLook pass its
  // pictures through WithoutGround.
  prizesortBt_.label = new PicLabel(&surface_);
  prizesortBt_.normal = kPrizeSort;
  prizesortBt_.hover = kPrizeSortHover;
  prizesortBt_.shapeOnly = true;
  prizesortBt_.label->setGeometry(l.bt_prizesort);
  prizesortBt_.label->setMouseTracking(true);
  prizesortBt_.label->installEventFilter(this);

  buy_ = Background(&surface_, pictures_, QStringLiteral("Pic_buy"), l.Pic_buy);
  // The panel needs the focus to receive Esc.
  buy_->setFocusPolicy(Qt::ClickFocus);
  buy_->installEventFilter(this);
  txtBuyNum_ = new QLineEdit(buy_);
  txtBuyNum_->setGeometry(l.Txt_buy_num);
  txtBuyNum_->setAlignment(Qt::AlignCenter);
  txtBuyNum_->setMaxLength(16);
  // The filter looks at this box's key presses only and leaves its other events to normal editing.
  txtBuyNum_->installEventFilter(this);
  connect(txtBuyNum_, &QLineEdit::textEdited, this, [this](const QString &t) {
    r_.stake().SetBuyCount(t);
    Sync();
  });
  Button(buy_, l.Img_buy_reduce_bt, buyReduceBt_, kReduceBt, kReduceBtHover);
  Button(buy_, l.Img_buy_add_bt, buyAddBt_, kAddBt, kAddBtHover);
  Button(buy_, l.Img_buy_buy_bt, buyBuyBt_, kBuyBuyBt, kBuyBuyBtHover);
  lbBuyAll_ = TextLabel(buy_, l.Lb_buy_all, Qt::AlignLeft | Qt::AlignVCenter);
  lbBuyMy_ = TextLabel(buy_, l.Lb_buy_my, Qt::AlignLeft | Qt::AlignVCenter);
  for (QLabel *t : {lbBuyAll_, lbBuyMy_}) t->setStyleSheet(QStringLiteral("color: #f5e6c8;"));
  buyClose_ = Background(buy_, pictures_, QStringLiteral("PanelClose0"), l.Img_buy_close_bt);
  // Shown for good inside the panel: the mark comes and goes with its parent.
  buyClose_->show();
  buyClose_->installEventFilter(this);

  chipinfo_ = Background(&surface_, pictures_, QStringLiteral("Pic_chipinfo"), l.Pic_chipinfo);
  chipinfo_->setFocusPolicy(Qt::ClickFocus);
  chipinfo_->installEventFilter(this);
  lbChipinfo_ = TextLabel(chipinfo_, l.lb_chipinfo, Qt::AlignLeft | Qt::AlignTop);
  lbChipinfo_->setWordWrap(true);
  lbChipinfo_->setStyleSheet(QStringLiteral("color: #f5e6c8;"));

  prizesort_ = new PrizeListPopup(pictures_, &surface_, PlanPrizeListPlaces(sx, sy));
  prizesort_->setGeometry(l.Pic_prizesort);
  prizesort_->installEventFilter(this);
  prizesort_->hide();
  prizesortClose_ = Background(prizesort_, pictures_, QStringLiteral("PanelClose0"), l.prizesort_close);
  prizesortClose_->show();
  prizesortClose_->installEventFilter(this);

  // Names for finding the area on the table (tests, accessibility).
  const std::pair<QWidget *, const char *> names[] = {
      {prize_, "Pic_prize"}, {txtChip_, "Txt_chip"}, {lbMySmoke_, "Lb_mysmoke"}, {yan_.label, "Img_yan"},
      {buyBt_.label, "Img_buy_bt"}, {chipBt_.label, "Img_chip_bt"}, {buy_, "Pic_buy"}, {txtBuyNum_, "Txt_buy_num"},
      {chipinfo_, "Pic_chipinfo"}, {lbChipinfo_, "lb_chipinfo"}, {prizesort_, "Pic_prizesort"},
      {prizesortBt_.label, "bt_prizesort"}};
  for (const auto &[w, name] : names) w->setObjectName(QLatin1String(name));
  for (std::size_t i = 0; i < lbPrize_.size(); ++i) lbPrize_[i]->setObjectName(QStringLiteral("Lb_prize%1").arg(i));

  // A click on the table closes the rules panel and the prize list.
  surface_.installEventFilter(this);
}

// Qt drops the filters and connections of a destroyed filter object.
StakeAreaWidgets::~StakeAreaWidgets() = default;

// Stores both picture numbers but sets no picture yet; InitPrizeChipUI does that. The filter is
// what turns the label's events into hover looks and clicks.
PicLabel *StakeAreaWidgets::Button(QWidget *parent, const QRect &r, LookButton &look, int normal, int hover) {
  look.label = new PicLabel(parent);
  look.label->setGeometry(r);
  look.normal = normal;
  look.hover = hover;
  look.label->setMouseTracking(true);
  look.label->installEventFilter(this);
  look.label->show();
  return look.label;
}

// Tag and picture change together, so the tag tells which look is shown: 0 normal, 1 under the
// pointer, 2 the applied look of the chip button.
void StakeAreaWidgets::SetLook(LookButton &b, int tag, int picture) {
  b.tag = tag;
  const QPixmap pm = pictures_.Picture(picture);
  b.label->SetPicture(b.shapeOnly ? WithoutGround(pm) : pm, picture);
}

void StakeAreaWidgets::Hover(LookButton &b) {
  // Starts from the normal look only: a button already under the pointer is not drawn again, and
  // the applied chip button keeps its picture.
  if (b.tag == 0 && b.label->isEnabled()) SetLook(b, 1, b.hover);
}

void StakeAreaWidgets::Rest(LookButton &b) {
  // Tag 2 is left alone here; Sync takes the applied look off when the model says so.
  if (b.tag == 1) SetLook(b, 0, b.normal);
}

void StakeAreaWidgets::Register(TableInputView &registry) {
  // Closing goes through HidePanel and so through the model. The functions hold this object, which
  // has to live as long as the registry may call them.
  registry.Register(SideWin::Pic_buy, SideWindowEntry{[this] { return buy_; }, {}, [this] { HidePanel(SideWin::Pic_buy); }, {}});
  registry.Register(SideWin::Pic_chipinfo,
                    SideWindowEntry{[this] { return chipinfo_; }, {}, [this] { HidePanel(SideWin::Pic_chipinfo); }, {}});
  registry.Register(SideWin::Pic_prizesort, SideWindowEntry{[this] { return static_cast<QWidget *>(prizesort_); }, {},
                                                            [this] { HidePanel(SideWin::Pic_prizesort); }, {}});
  // The pointer back over the table: the prize-list button's normal picture.
  registry.AddHoverReset([this] { Rest(prizesortBt_); });
}

// Closes the panel in the model first and lets Sync hide the widget. Hiding the widget alone would
// not last, since the next Sync would find the panel still open in the model and show it again.
void StakeAreaWidgets::HidePanel(SideWin w) {
  if (w == SideWin::Pic_buy) r_.stake().CloseBuy();
  if (w == SideWin::Pic_chipinfo) r_.rules().Hide();
  if (w == SideWin::Pic_prizesort) r_.PrizeListHide();
  Sync();
}

void StakeAreaWidgets::InitPrizeChipUI() {
  // The model is reset before the controls, so the Sync at the end shows the fresh state.
  r_.InitPrizeChip();
  for (LookButton *b : {&addBt_, &reduceBt_, &chipBt_, &buyBt_, &yan_, &prizesortBt_, &buyAddBt_, &buyReduceBt_,
                        &buyBuyBt_}) {
    // Set without looking at the old tag, so an applied look is taken off too; the label is
    // enabled again below to match.
    SetLook(*b, 0, b->normal);
  }
  chipBt_.label->setEnabled(true);
  prizesortBt_.label->show();
  prizesortBt_.label->raise();
  lbMySmoke_->clear();
  // The label was just emptied. Without this reset Sync would find the count unchanged and leave
  // it blank.
  shownOwned_.reset();
  Sync();
}

// Brings each control in line with the model. It runs after every handled click or edit, so texts
// are written only where they differ and panels are raised only as they open.
void StakeAreaWidgets::Sync() {
  StakeArea &s = r_.stake();
  // setText moves the cursor to the end, so writing the same text back would disturb someone
  // typing in the middle of the box.
  if (txtChip_->text() != s.chipText()) txtChip_->setText(s.chipText());
  // The apply button: disabled with its applied picture for the rest of
  // the hand, normal again after the hand's results.
  if (s.chipApplied() && chipBt_.tag != 2) {
    // Tag 2 marks the switch as done, so the picture and the enabled state change once and not at
    // each call.
    SetLook(chipBt_, 2, kChipBtApplied);
    chipBt_.label->setEnabled(false);
  } else if (!s.chipApplied() && chipBt_.tag == 2) {
    SetLook(chipBt_, 0, kChipBt);
    chipBt_.label->setEnabled(true);
  }
  const std::int32_t owned = r_.goods().GetMyGoodsNum(kCigaretteId);
  // An empty record differs from every number, so the first call writes the label even when the
  // count is 0.
  if (shownOwned_ != owned) {
    lbMySmoke_->setText(QString::number(owned));
    shownOwned_ = owned;
  }

  const BuyPanel &b = s.buy();
  if (txtBuyNum_->text() != b.count) txtBuyNum_->setText(b.count);
  if (lbBuyAll_->text() != b.total) lbBuyAll_->setText(b.total);
  if (lbBuyMy_->text() != b.free) lbBuyMy_->setText(b.free);
  // isVisibleTo asks about the panel's own state even while the table is hidden. Raising only on
  // the change from hidden to shown keeps later calls from lifting the panel over what was raised
  // since.
  if (b.visible && !buy_->isVisibleTo(&surface_)) {
    buy_->show();
    buy_->raise();
  } else if (!b.visible) {
    SetShown(buy_, false);
  }

  const RulesPanel &rules = r_.rules();
  if (lbChipinfo_->text() != rules.text) lbChipinfo_->setText(rules.text);
  if (rules.visible && !chipinfo_->isVisibleTo(&surface_)) {
    chipinfo_->show();
    chipinfo_->raise();
  } else if (!rules.visible) {
    SetShown(chipinfo_, false);
  }

  const PrizeLists &lists = r_.lists();
  if (lists.popupVisible) {
    // The rows are renewed at each call while the list is open, and before the first showing, so
    // it does not open with old ones.
    prizesort_->SetRows(lists.DrawnRows(r_.goods()));
    if (!prizesort_->isVisibleTo(&surface_)) {
      prizesort_->show();
      prizesort_->raise();
    }
  } else {
    SetShown(prizesort_, false);
  }
  SyncDigits();
  SyncPool();
}

void StakeAreaWidgets::SyncDigits() {
  const auto &labels = r_.myPrize().labels;
  // The amount shown: the visible captions one after the other, compared
  // with the one last logged in place (most ticks change nothing).
  QStringView logged = shownAmount_;
  bool same = true;
  for (std::size_t i = 0; i < lbPrize_.size(); ++i) {
    if (lbPrize_[i]->text() != labels[i].caption) lbPrize_[i]->setText(labels[i].caption);
    SetShown(lbPrize_[i], labels[i].visible);
    // Captions and visibility are already updated at this point; only the comparison stops at the
    // first difference.
    if (!labels[i].visible || !same) continue;
    same = logged.startsWith(labels[i].caption);
    if (same) logged = logged.sliced(labels[i].caption.size());
  }
  same = same && logged.isEmpty();
  // Logged once the digits are at rest, not at every rolling step.
  if (!same && !r_.myPrize().MyPrizeRolling) {
    QString shown;
    for (const auto &label : labels) {
      if (label.visible) shown += label.caption;
    }
    shownAmount_ = shown;
    qCDebug(lcStakeAreaUi).noquote() << "prize bar amount:" << (shown.isEmpty() ? QStringLiteral("(none)") : shown);
  }
}

void StakeAreaWidgets::SyncPool() {
  const PoolRoller &pool = r_.pool();
  ApplySprite(apngPrize_, pool.frame);
  for (std::size_t i = 0; i < apngPrizeNum_.size(); ++i) ApplySprite(apngPrizeNum_[i], pool.digits[i]);
  // Stacking: the sprites raised later by the model stand higher.
  std::array<int, 12> z{};
  z[0] = pool.frame.z;
  for (std::size_t i = 0; i < pool.digits.size(); ++i) z[i + 1] = pool.digits[i].z;
  // Unchanged ranks raise nothing. Raising at each call would bring the sprites over widgets that
  // were raised in the meantime.
  if (z == shownZ_) return;
  shownZ_ = z;
  std::vector<std::pair<int, QWidget *>> order{{z[0], apngPrize_}};
  for (std::size_t i = 0; i < apngPrizeNum_.size(); ++i) order.emplace_back(z[i + 1], apngPrizeNum_[i]);
  RaiseByRank(std::move(order));
}

void StakeAreaWidgets::BarPointer(QPoint px) {
  // The rules panel works in twips, while Qt gives the pointer in pixels.
  r_.rules().PointerOverBar(PixelsToTwips(px.x()), PixelsToTwips(px.y()));
  // A move that reaches the bar itself is over none of its buttons. The prize-list button lies on
  // the table instead and is put back through the registry's hover reset.
  for (LookButton *b : {&addBt_, &reduceBt_, &chipBt_, &buyBt_, &yan_}) Rest(*b);
  Sync();
}

// Passes a click on to the model and syncs. False means that w is none of the area's controls, or
// that the chip button is disabled; the caller then goes on with the event.
bool StakeAreaWidgets::Clicked(QObject *w) {
  StakeArea &s = r_.stake();
  if (w == addBt_.label) {
    s.AddChip();
  } else if (w == reduceBt_.label) {
    s.ReduceChip();
  } else if (w == chipBt_.label) {
    // Qt drops mouse events of a disabled widget in the widget's own handler, which runs after the
    // filters, so a release can still arrive here.
    if (!chipBt_.label->isEnabled()) return false;
    s.ApplyChip();
  } else if (w == buyBt_.label) {
    s.ToggleBuy();
  } else if (w == buyAddBt_.label) {
    s.BuyAdd();
  } else if (w == buyReduceBt_.label) {
    s.BuyReduce();
  } else if (w == buyBuyBt_.label) {
    s.BuySubmit();
  } else if (w == buyClose_) {
    s.CloseBuy();
  } else if (w == yan_.label) {
    // The price is looked up at the click, so the rules get the current one.
    r_.rules().ButtonClicked(r_.goods().GetGoodsPrice(kCigaretteId));
  } else if (w == prizesortBt_.label) {
    r_.PrizeListButton();
  } else if (w == prizesortClose_) {
    r_.PrizeListHide();
  } else {
    return false;
  }
  Sync();
  return true;
}

bool StakeAreaWidgets::eventFilter(QObject *w, QEvent *e) {
  // The count box edits as any text box; only its keys are filtered.
  if (w == txtBuyNum_ && e->type() != QEvent::KeyPress) return QObject::eventFilter(w, e);
  switch (e->type()) {
    case QEvent::MouseMove: {
      auto *me = static_cast<QMouseEvent *>(e);
      if (w == prize_) {
        BarPointer(me->position().toPoint());
        return true;
      }
      // A control's own move stays with it: the surface under it would put
      // the hover pictures back at once.
      if (std::find(lbPrize_.begin(), lbPrize_.end(), w) != lbPrize_.end()) {
        r_.rules().PointerOverAmount();
        Sync();
        return true;
      }
      for (LookButton *b : {&addBt_, &reduceBt_, &chipBt_, &buyBt_, &yan_, &prizesortBt_, &buyAddBt_,
                            &buyReduceBt_, &buyBuyBt_}) {
        if (w == b->label) {
          Hover(*b);
          return true;
        }
      }
      break;
    }
    case QEvent::MouseButtonPress:
      // The area's own pictures take their presses: nothing reaches the
      // table under them.
      if (w == buyBuyBt_.label) secondPress_ = false;
      if (w != &surface_) return true;
      break;
    case QEvent::MouseButtonDblClick:
      // The second press of a double click, taken as a press is; on the
      // purchase button its release is no second order.
      if (w == buyBuyBt_.label) secondPress_ = true;
      if (w != &surface_) return true;
      break;
    case QEvent::MouseButtonRelease: {
      auto *me = static_cast<QMouseEvent *>(e);
      auto *widget = qobject_cast<QWidget *>(w);
      // Reads the mark and clears it in one step, so it swallows exactly one release.
      if (w == buyBuyBt_.label && std::exchange(secondPress_, false)) return true;
      // Counts only when the left button is let go inside the widget; a press dragged off it does
      // nothing.
      if (me->button() == Qt::LeftButton && widget != nullptr && widget->rect().contains(me->position().toPoint()) &&
          Clicked(w)) {
        return true;
      }
      // A release on a panel's bare background ends here. Passed on to the table, it would close
      // the list and the rules panel.
      if (w != &surface_) return true;
      if (me->button() == Qt::LeftButton) {
        // A click on the table: the prize list and the rules panel close.
        r_.PrizeListHide();
        r_.rules().Hide();
        Sync();
      }
      break;
    }
    case QEvent::KeyPress: {
      auto *ke = static_cast<QKeyEvent *>(e);
      if (w == txtBuyNum_) {
        // Only digits and Backspace reach the count box; keys without a
        // character (arrows, Delete) keep their editing role.
        const QString t = ke->text();
        // Backspace carries a control character, which is not printable, so it passes without the
        // model being asked.
        if (!t.isEmpty() && t.at(0).isPrint() && !StakeArea::BuyKeyAccepted(t.at(0))) return true;
      } else if (ke->key() == Qt::Key_Escape) {
        // Esc closes the panel that received the key, and is kept from the table.
        if (w == buy_) HidePanel(SideWin::Pic_buy);
        if (w == chipinfo_) HidePanel(SideWin::Pic_chipinfo);
        if (w == prizesort_) HidePanel(SideWin::Pic_prizesort);
        if (w == buy_ || w == chipinfo_ || w == prizesort_) return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(w, e);
}

std::unique_ptr<StakeAreaWidgets> AttachStakeArea(TableRewards &rewards, ClientData &data, TableSurface &surface,
                                                  PictureSource &pictures, PictureLoader &loader,
                                                  TableInputView &registry) {
  // The layout is worked out once from the scale at this moment, so the table's scale has to be
  // set before.
  auto area = std::make_unique<StakeAreaWidgets>(rewards, surface, pictures, loader, data.table.scale.x,
                                                 data.table.scale.y);
  // The registry now holds functions that point to this object, so the caller has to keep the
  // returned pointer while they may be called.
  area->Register(registry);
  area->InitPrizeChipUI();
  // The room's name ends before the prize-list button.
  surface.EndLocationAt(area->layout().locationRight);
  // The purchase, rules and prize-list panels are boxes over the table:
  // while open, nothing the table raises or creates later comes above them
  // but the claim controls that a prompt brings to the front.
  for (QWidget *panel : {area->Pic_buy(), area->Pic_chipinfo(), static_cast<QWidget *>(area->Pic_prizesort())})
    surface.KeepOnTop(panel);
  new BadgeTips(data, surface);  // owned by the surface
  return area;
}

}  // namespace mj
