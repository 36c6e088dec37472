#include "rewards/ui/jade_award_widgets.h"

#include "hands/ui/table_input_view.h"
#include "media/ui/apng.h"
#include "rewards/ui/sprite_widgets.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"

#include <QEvent>
#include <QLabel>
#include <QRegion>

#include <algorithm>

namespace mj {

// Notes a watched window coming to the front (shown or raised).
class FrontWatch : public QObject {
 public:
  bool moved = false;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) moved = true;
    return false;
  }
};

namespace {

// The jade buttons' normal pictures.
constexpr int kJadeTaskPicture = 680;
constexpr int kJadeExchPicture = 1560;

QLabel *PanelLabel(QWidget *parent, const QRect &r) {
  auto *l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  l->setGeometry(r);
  l->setStyleSheet(QStringLiteral("color: #f5e6c8;"));
  return l;
}

void RestButton(PicLabel *button, PictureSource &pictures, int picture) {
  if (button == nullptr || button->property("Tag").toString() == u"0") return;
  button->setProperty("Tag", QStringLiteral("0"));
  button->SetPicture(pictures.Picture(picture), picture);
}

}  // namespace

JadeAwardWidgets::JadeAwardWidgets(TableRewards &rewards, QWidget &surface, PictureSource &pictures,
                                   PictureLoader &loader)
    : r_(rewards), surface_(surface), loader_(loader), host_(&surface), frontWatch_(std::make_unique<FrontWatch>()) {
  panel_ = new PicLabel(&surface_);
  panel_->SetPicture(pictures.Named(QStringLiteral("Pic_Jadetask")), -1);
  panel_->hide();
  name_ = PanelLabel(panel_, QRect(10, 5, 148, 18));
  name_->setStyleSheet(QStringLiteral("color: #ffe500; font-weight: bold;"));
  desk_ = PanelLabel(panel_, QRect(10, 28, 148, 18));
  prize_ = PanelLabel(panel_, QRect(10, 47, 148, 17));
  finish_ = NewSprite(kJadeFinishSheet, 4, 4);
  banner_ = NewSprite(kJadeBannerSheet, 1, 1);
  digits_.push_back(NewSprite(kJadeDigitSheet, 1, 10));
  digits_.front()->resize(kJadeDigitSize);
}

// The widgets belong to the surface.
JadeAwardWidgets::~JadeAwardWidgets() = default;

APNG *JadeAwardWidgets::NewSprite(int sheet, int columns, int rows) {
  auto *w = new APNG(loader_, host_);
  w->LoadAnimation(sheet, 0, 0, columns, rows);
  w->Pause();
  w->hide();
  // The award stands above the table's own pictures, not on input.
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  return w;
}

void JadeAwardWidgets::Layout() {
  const JadeAwardLayout &l = r_.jadeLayout();
  for (auto [w, r] : {std::pair<QWidget *, QRect>{panel_, l.Pic_Jadetask}, {finish_, l.APNG_Jadefinish},
                      {banner_, l.APNG_JadeKuang}}) {
    if (w->geometry() != r) w->setGeometry(r);
  }
}

void JadeAwardWidgets::InitJadeTask() {
  r_.InitJadeTask();
  Sync();
}

QRect JadeAwardWidgets::ShownArea() const {
  const JadeDisplay &j = r_.jade();
  QRect area;
  if (j.finish.visible) area |= r_.jadeLayout().APNG_Jadefinish;
  if (j.banner.visible) area |= r_.jadeLayout().APNG_JadeKuang;
  for (std::size_t i = 0; i < j.digits.size(); ++i) {
    if (j.digits[i].visible) area |= QRect(j.digitAt[i], kJadeDigitSize);
  }
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    if (PoolSprite(i).visible) area |= pool_[i]->geometry();
  }
  return area.isEmpty() ? QRect() : QRect(surface_.mapToGlobal(area.topLeft()), area.size());
}

bool JadeAwardWidgets::Covered(const QRect &area, std::vector<QWidget *> *covering) const {
  covering->clear();
  if (area.isEmpty() || !windowsOver) return false;
  for (QWidget *w : windowsOver()) {
    if (w != nullptr && w != layer_ && w->isVisible() && w->frameGeometry().intersects(area)) covering->push_back(w);
  }
  return !covering->empty();
}

void JadeAwardWidgets::MoveTo(QWidget *host) {
  if (host == host_) return;
  host_ = host;
  // Reparenting hides a widget: the sprites are shown again from the model
  // below, and stacked again.
  for (QWidget *w : {static_cast<QWidget *>(finish_), static_cast<QWidget *>(banner_)}) w->setParent(host);
  for (APNG *d : digits_) d->setParent(host);
  shownZ_.clear();
  // The pool's sprites as the model shows them, stacked again.
  std::vector<std::pair<int, QWidget *>> order;
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    pool_[i]->setParent(host);
    ApplySprite(pool_[i], PoolSprite(i));
    order.emplace_back(PoolSprite(i).z, pool_[i]);
  }
  RaiseByRank(std::move(order));
}

const Sprite &JadeAwardWidgets::PoolSprite(std::size_t i) const {
  const PoolRoller &pool = r_.pool();
  return i == 0 ? pool.frame : pool.digits[std::min(i - 1, pool.digits.size() - 1)];
}

void JadeAwardWidgets::PlaceLayer() {
  const QRect table(surface_.mapToGlobal(QPoint(0, 0)), surface_.size());
  if (layer_->geometry() != table) layer_->setGeometry(table);
  // Only the pixels of the award's pictures take up screen room: on a
  // screen without window translucency nothing else of the table is covered
  // (neither the clear corners of a sprite's cell).
  QRegion shape;
  for (APNG *w : layer_->findChildren<APNG *>(Qt::FindDirectChildrenOnly)) {
    if (w->isVisibleTo(layer_)) shape += w->ShownRegion().translated(w->pos());
  }
  if (layer_->mask() != shape) layer_->setMask(shape);
}

void JadeAwardWidgets::Sync() {
  const JadeDisplay &j = r_.jade();
  Layout();
  std::vector<QWidget *> covering;
  const bool covered = Covered(ShownArea(), &covering);
  if (covered && layer_ == nullptr) {
    layer_ = new QWidget(surface_.window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    layer_->setObjectName(QStringLiteral("JadeAwardLayer"));
    layer_->setAttribute(Qt::WA_TranslucentBackground);
    layer_->setAttribute(Qt::WA_ShowWithoutActivating);
    layer_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  MoveTo(covered ? layer_ : &surface_);
  SetShown(panel_, r_.jadePanel().visible);
  // One digit control per element of the model: the extra ones go, new
  // ones come hidden.
  while (digits_.size() > j.digits.size()) {
    delete digits_.back();
    digits_.pop_back();
  }
  while (digits_.size() < j.digits.size()) {
    APNG *d = NewSprite(kJadeDigitSheet, 1, 10);
    d->resize(kJadeDigitSize);
    digits_.push_back(d);
  }
  ApplySprite(finish_, j.finish);
  ApplySprite(banner_, j.banner);
  for (std::size_t i = 0; i < digits_.size(); ++i) {
    if (j.digits[i].visible && digits_[i]->pos() != j.digitAt[i]) digits_[i]->move(j.digitAt[i]);
    ApplySprite(digits_[i], j.digits[i]);
  }
  if (covered) {
    // Shown first: a running sprite takes up its frame as it comes into
    // view, and the shape follows the frames on screen.
    if (!layer_->isVisible()) layer_->show();
    PlaceLayer();
    // In front of the windows that cover the table, and again in front of
    // one that opened (and came to the front) since.
    if (covering != covering_ || frontWatch_->moved) layer_->raise();
    for (QWidget *w : covering) w->installEventFilter(frontWatch_.get());
  } else if (layer_ != nullptr && layer_->isVisible()) {
    layer_->hide();
  }
  frontWatch_->moved = false;
  covering_ = std::move(covering);
  // Stacking: the sprites raised later by the model stand higher. Most
  // ticks change nothing, so the stacking is compared in place first.
  const auto zAt = [&j](std::size_t i) { return i == 0 ? j.finish.z : i == 1 ? j.banner.z : j.digits[i - 2].z; };
  const std::size_t count = j.digits.size() + 2;
  bool same = shownZ_.size() == count;
  for (std::size_t i = 0; same && i < count; ++i) same = shownZ_[i] == zAt(i);
  if (same) return;
  shownZ_.resize(count);
  for (std::size_t i = 0; i < count; ++i) shownZ_[i] = zAt(i);
  const std::vector<int> &z = shownZ_;
  std::vector<std::pair<int, QWidget *>> order{{z[0], finish_}, {z[1], banner_}};
  for (std::size_t i = 0; i < digits_.size(); ++i) order.emplace_back(z[i + 2], digits_[i]);
  RaiseByRank(std::move(order));
}

void RegisterJadeHoverResets(TableSurface &surface, PictureSource &pictures, TableInputView &registry) {
  registry.AddHoverReset([&surface, &pictures] {
    RestButton(surface.ImgJadeExch(), pictures, kJadeExchPicture);
    RestButton(surface.ImgJadeTask(), pictures, kJadeTaskPicture);
  });
}

std::unique_ptr<JadeAwardWidgets> AttachJadeAward(TableRewards &rewards, TableSurface &surface,
                                                  PictureSource &pictures, PictureLoader &loader,
                                                  TableInputView &registry) {
  auto jade = std::make_unique<JadeAwardWidgets>(rewards, surface, pictures, loader);
  RegisterJadeHoverResets(surface, pictures, registry);
  jade->InitJadeTask();
  return jade;
}

}  // namespace mj
