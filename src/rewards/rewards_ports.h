// What the stake and prize side tells the rest of the table: notices for
// the message lines, ticker lines and the wealth badge's text.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

class PrizeNotices {
 public:
  virtual ~PrizeNotices() = default;
  // A notice for the chat log and the two message lines.
  virtual void SysMsg(const QString &text) = 0;
  // A ticker line; colour 0 keeps the ticker's own colours (red low).
  virtual void TickerLine(const QString &text, std::uint32_t colour) = 0;
  // The wealth badge's label shows text.
  virtual void ShowWealth(const QString &text) = 0;
};

}  // namespace mj
