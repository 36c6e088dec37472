/*
 * Draws fifteen chest pictures and a text label over the table surface and leaves every decision
 * about them to the chest phase. A left click on a chest, or the end of either timer, calls into
 * the phase, which answers through the port methods here: they place and show the widgets, arm the
 * timers and pass on text. Rectangles come in unscaled table units and are scaled on the way to
 * the widgets. The surface owns the widgets as their Qt parent, so the destructor deletes none of
 * them.
 */
#include "rewards/ui/table_chests.h"

#include "match/sys_msg.h"

#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace mj {

namespace {

// A chest picture that tells its clicks.
class ChestLabel final : public QLabel {
 public:
  ChestLabel(QWidget *parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick)) {}

 protected:
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton) {
      onClick_();
      event->accept();
      return;
    }
    QLabel::mousePressEvent(event);
  }

 private:
  std::function<void()> onClick_;
};

// Rounds to the nearest pixel, with halves going to the even number under the default rounding
// mode: 43 at 1.5 gives 64.5 and becomes 64.
int ScaledPx(int v, double s) { return static_cast<int>(std::lrint(v * s)); }

}  // namespace

TableChests::TableChests(ClientData &data, PropsPort &props, PropsStepPorts &results, QWidget &surface,
                         double scaleX, double scaleY)
    : d_(data), sx_(scaleX), sy_(scaleY), phase_(data, props, results, *this) {
  for (int p = 0; p < 15; ++p) {
    auto *chest = new ChestLabel(&surface, [this, p] { phase_.Click(p); });
    chest->setObjectName(QStringLiteral("ImgProp%1").arg(p));
    chest->setScaledContents(true);
    // Chests start out letting the pointer through; ApplyChest turns clicks on for an enabled
    // chest.
    chest->setAttribute(Qt::WA_TransparentForMouseEvents);
    chest->hide();
    chests_[static_cast<std::size_t>(p)] = chest;
  }
  label_ = new QLabel(&surface);
  label_->setObjectName(QStringLiteral("LbProp"));
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->hide();
  // Both timers fire once per arming, so a further step comes only if the phase arms the timer
  // again.
  step_.setSingleShot(true);
  labelTimer_.setSingleShot(true);
  connect(&step_, &QTimer::timeout, this, [this] { phase_.OnStepTimer(); });
  connect(&labelTimer_, &QTimer::timeout, this, [this] { phase_.OnLabelTimer(); });
}

TableChests::~TableChests() = default;

std::vector<QWidget *> TableChests::Pictures() const { return {chests_.begin(), chests_.end()}; }

QRect TableChests::Scaled(const QRect &r) const {
  return {ScaledPx(r.left(), sx_), ScaledPx(r.top(), sy_), ScaledPx(r.width(), sx_), ScaledPx(r.height(), sy_)};
}

bool TableChests::SetChestPictures(const QByteArray &closed, const QByteArray &open) {
  QPixmap c;
  QPixmap o;
  // Both pictures are decoded into locals first, so a failure in either one keeps the previous
  // pair whole.
  if (!c.loadFromData(closed) || !o.loadFromData(open)) return false;
  closed_ = c;
  open_ = o;
  return true;
}

void TableChests::ApplyChest(int place, const ChestImage &image) {
  QLabel *chest = chests_[static_cast<std::size_t>(place)];
  chest->setPixmap(image.open ? open_ : closed_);
  chest->setGeometry(Scaled(image.rect));
  // A chest that takes no click keeps its colours (a disabled widget would
  // be drawn greyed): the pointer goes through it.
  chest->setAttribute(Qt::WA_TransparentForMouseEvents, !image.enabled);
  chest->setCursor(image.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  chest->setVisible(image.visible);
  // Raising puts the chest applied last in front where chests overlap.
  if (image.visible) chest->raise();
}

void TableChests::ApplyLabel(const PropLabelLook &look) {
  label_->setGeometry(Scaled(look.rect));
  label_->setText(look.text);
  // The lowest byte is red, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
  const QColor colour(look.colour & 0xFF, (look.colour >> 8) & 0xFF, (look.colour >> 16) & 0xFF);
  QPalette pal = label_->palette();
  pal.setColor(QPalette::WindowText, colour);
  label_->setPalette(pal);
  const Qt::Alignment across = look.align == 0   ? Qt::AlignLeft
                               : look.align == 1 ? Qt::AlignRight
                                                 : Qt::AlignHCenter;
  label_->setAlignment(across | Qt::AlignTop);
  // A size of zero or less keeps the font the label already has.
  if (look.fontSize > 0) {
    QFont f = label_->font();
    f.setPointSize(look.fontSize);
    label_->setFont(f);
  }
  label_->setVisible(look.visible);
  if (look.visible) label_->raise();
}

// Starting a timer that is still running restarts its wait, so at most one step is pending.
void TableChests::ArmStepTimer(int ms) { step_.start(ms); }
void TableChests::ArmLabelTimer(int ms) { labelTimer_.start(ms); }

void TableChests::ChatLine(const QString &line) { d_.Talk.AddWrapped(line, 44); }

void TableChests::SysItem(const QString &text) {
  if (sysLines != nullptr) sysLines->PushSysMsgLine(text);
}

std::unique_ptr<TableChests> AttachTableChests(ClientData &data, PropsPort &props, PropsStepPorts &results,
                                               QWidget &surface, SysMsgLines &sysLines,
                                               std::function<double()> random) {
  // The scale is read once here; a later change to it does not reach these chests.
  auto chests = std::make_unique<TableChests>(data, props, results, surface, data.table.scale.x, data.table.scale.y);
  chests->sysLines = &sysLines;
  chests->random = std::move(random);
  return chests;
}

}  // namespace mj
