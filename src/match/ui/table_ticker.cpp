/*
 * Places a scrolling line on the table, scaled with the layout, and feeds it messages. Adding a
 * message raises and shows the line; its EndShow signal leads to Ended, which hides it when
 * nothing is left to run.
 */
#include "match/ui/table_ticker.h"

#include "media/ticker.h"
#include "social/one_line.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcTicker, "mj.match.ticker")

namespace mj {

QRect TickerPlace(double scaleX, double scaleY) {
  // Halves round away from zero: at scale 0.5 the top is 48.5, giving 49, and the height 12.5,
  // giving 13.
  const auto px = [](double v) { return static_cast<int>(std::lround(v)); };
  return {px(156 * scaleX), px(97 * scaleY), px(728 * scaleX), px(25 * scaleY)};
}

int TickerFontSize(double scaleX) { return scaleX < 1 ? 10 : 12; }

TableTicker::TableTicker(QWidget &table, double scaleX, double scaleY) : word_(new moveWord(&table)) {
  word_->setObjectName(QStringLiteral("moveWord1"));
  word_->setGeometry(TickerPlace(scaleX, scaleY));
  word_->SetFontSize(TickerFontSize(scaleX));
  // The line passes over the table without taking its clicks.
  word_->setAttribute(Qt::WA_TransparentForMouseEvents);
  word_->hide();
  QObject::connect(word_.data(), &moveWord::EndShow, word_.data(), [this](double) { Ended(); });
}

TableTicker::~TableTicker() {
  // The line is a child of the table and can outlive this object, so the connection that captured
  // this must be cut.
  if (word_) QObject::disconnect(word_.data(), &moveWord::EndShow, nullptr, nullptr);
}

void TableTicker::AddTicker(const QString &text, std::uint32_t fore, std::uint32_t shade, int pri) {
  if (!word_) return;
  // A result of 0 leaves the line as it is, neither logged nor shown.
  if (word_->Add(text, fore, shade, pri) == 0) return;
  qCDebug(lcTicker).noquote() << "ticker line:" << OneLineText(text);
  word_->raise();
  word_->show();
}

void TableTicker::PrizeLine(const QString &text, std::uint32_t colour) {
  AddTicker(text, colour > 0 ? colour : TickerQueue::kDefaultColour, TickerQueue::kDefaultColour, 0);
}

void TableTicker::Ended() {
  if (word_ && !word_->Queue().InProgress() && word_->Queue().Held() == 0) word_->hide();
}

}  // namespace mj
