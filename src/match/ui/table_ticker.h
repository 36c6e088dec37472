// The table's ticker: one scrolling line across the top of the table, fed by
// the tournament commands and by the prize side. It shows while it has a
// message to run and hides once the last one has scrolled out, so a room
// without news keeps a clear table.
#pragma once

#include "match/match_env.h"
#include "media/ui/move_word.h"

#include <QPointer>
#include <QRect>

namespace mj {

// Its place on the table and its font size at a layout scale.
QRect TickerPlace(double scaleX, double scaleY);
int TickerFontSize(double scaleX);

class TableTicker final : public TickerPort {
 public:
  TableTicker(QWidget &table, double scaleX, double scaleY);
  ~TableTicker() override;

  // TickerPort: a tournament line in its colours.
  void AddTicker(const QString &text, std::uint32_t fore, std::uint32_t shade, int pri) override;
  // A prize line: a colour above 0 is the text's colour, 0 the ticker's own.
  void PrizeLine(const QString &text, std::uint32_t colour);

  moveWord *control() const { return word_; }

 private:
  void Ended();

  QPointer<moveWord> word_;
};

}  // namespace mj
