/*
 * Shows a hover card of caption and value rows, and decides when it appears, where and with which
 * texts. The window builds its labels once and afterwards only refills and re-centres the values.
 * The presenter makes the window on the first hover that may show it, then places, fills and shows
 * it, in that order. Hiding keeps the window and its texts for the next hover; unloading destroys
 * both.
 */
#include "session/ui/player_card_window.h"

#include "session/twips.h"

#include <QLinearGradient>
#include <QPainter>

namespace mj {

PlayerCardWindow::PlayerCardWindow(const ChromePictures &pictures, QWidget *parent)
    : SideWindow(pictures, chrome_picture::kPlayerCard, true, parent) {
  setObjectName(QStringLiteral("Information"));
  // A hover card: showing it leaves the keyboard focus where it was.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(TwipsToPixels(QSize(kPlayerCardWidthTw, kPlayerCardHeightTw)));
  // The look is settled once, here: light text for the dark plain panel, black text when there is
  // a picture.
  const bool plain = pictures.Named(chrome_picture::kPlayerCard).isNull();
  plain_ = plain;
  const QColor captionColour = plain ? QColor(0xe8, 0xc8, 0x6a) : QColor(Qt::black);
  const QColor valueColour = plain ? QColor(0xf4, 0xf1, 0xe6) : QColor(Qt::black);
  for (int row = 0; row < kPlayerCardRows; ++row) {
    const int top = TwipsToPixels(PlayerCardRowTopTw(row));
    auto *caption = new QLabel(PlayerCardCaptions()[static_cast<std::size_t>(row)], this);
    caption->setTextFormat(Qt::PlainText);
    caption->move(TwipsToPixels(row == 0 ? kPlayerCardFirstCaptionLeftTw : kPlayerCardCaptionLeftTw), top);
    QPalette cp = caption->palette();
    cp.setColor(QPalette::WindowText, captionColour);
    caption->setPalette(cp);
    QFont cf = caption->font();
    cf.setPixelSize(12);
    caption->setFont(cf);
    caption->adjustSize();
    captions_[static_cast<std::size_t>(row)] = caption;

    auto *value = new QLabel(this);
    value->setTextFormat(Qt::PlainText);
    value->setAttribute(Qt::WA_TranslucentBackground);
    value->move(TwipsToPixels(kPlayerCardValueLeftTw), top);
    QFont vf = value->font();
    vf.setPointSize(12);
    value->setFont(vf);
    QPalette vp = value->palette();
    vp.setColor(QPalette::WindowText, valueColour);
    value->setPalette(vp);
    // Caption and value share the row's middle line.
    value->adjustSize();
    values_labels_[static_cast<std::size_t>(row)] = value;
  }
}

void PlayerCardWindow::paintEvent(QPaintEvent *e) {
  SideWindow::paintEvent(e);
  if (!plain_) return;
  // The plain look's head band above the rows.
  QPainter p(this);
  // Leaves ten pixels above the first row: with that row at 40, the band is 26 high and covers 4
  // to 29.
  const QRect band(4, 4, width() - 8, TwipsToPixels(PlayerCardRowTopTw(0)) - 14);
  QLinearGradient g(band.topLeft(), band.bottomLeft());
  g.setColorAt(0, QColor(0x3b, 0x6e, 0x86));
  g.setColorAt(1, QColor(0x1c, 0x40, 0x55));
  p.fillRect(band, g);
  p.setPen(QPen(QColor(0xe8, 0xc8, 0x6a), 1));
  p.drawLine(band.bottomLeft(), band.bottomRight());
}

void PlayerCardWindow::SetValues(const PlayerCardTexts &values) {
  values_ = values;
  for (int row = 0; row < kPlayerCardRows; ++row) {
    QLabel *l = values_labels_[static_cast<std::size_t>(row)];
    l->setText(values[static_cast<std::size_t>(row)]);
    // Grows the label back to its full text first, since the previous value may have left it
    // shorter or cut.
    l->adjustSize();
    // Keep a long value inside the card.
    l->resize(qMin(l->width(), width() - l->x() - 6), l->height());
    QLabel *c = captions_[static_cast<std::size_t>(row)];
    // A caption at 40, 16 high, with a value 24 high puts the value at 40 + (16 - 24) / 2 = 36.
    l->move(l->x(), c->y() + (c->height() - l->height()) / 2);
  }
}

PlayerCardPresenter::PlayerCardPresenter(ChromePictures pictures, std::function<PlayerCardAnchor()> anchor)
    : pictures_(std::move(pictures)), anchor_(std::move(anchor)) {}

// The card has no parent to delete it, so the presenter does; the pointer is null when no card is
// left, which delete accepts.
PlayerCardPresenter::~PlayerCardPresenter() { delete card_.data(); }

void PlayerCardPresenter::AvatarHover(int seat, const PlayerCardInfo &info) {
  if (!PlayerCardHoverShows(card_ && card_->isVisible(), seat, info)) return;
  if (!card_) card_ = new PlayerCardWindow(pictures_);
  const PlayerCardAnchor a = anchor_ ? anchor_() : PlayerCardAnchor{};
  const QPointF topLeftTw = PlayerCardTopLeft(seat, QPointF(PixelsToTwips(a.mainTopLeft)),
                                              QRectF(PixelsToTwips(a.tableArea)), a.scaleX);
  card_->move(TwipsToPixels(topLeftTw));
  // The texts still on the card are an input here, so they are read before SetValues replaces
  // them.
  card_->SetValues(PlayerCardValues(info, card_->values()));
  card_->show();
}

void PlayerCardPresenter::Hide() {
  if (card_) card_->hide();
}

// Deleting clears the QPointer, so the next hover that may show builds a new card without the
// earlier texts.
void PlayerCardPresenter::Unload() { delete card_.data(); }

}  // namespace mj
