// Where the prize side's notices go on the real table: the chat log and
// the two message lines, the ticker, the wealth badge's label.
#pragma once

#include "match/sys_msg.h"
#include "rewards/rewards_ports.h"
#include "session/client_data.h"
#include "table/ui/table_surface.h"

#include <QLabel>
#include <functional>

namespace mj {

class TablePrizeNotices final : public PrizeNotices {
 public:
  TablePrizeNotices(ClientData &data, TableSurface &surface) : d_(data), surface_(surface) {}

  void SysMsg(const QString &text) override {
    if (lines != nullptr) {
      AddSysMsg(d_.Talk, *lines, text);
    } else {
      AddSysMsg(d_.Talk, noLines_, text);
    }
  }
  void TickerLine(const QString &text, std::uint32_t colour) override {
    if (tickerLine) tickerLine(text, colour);
  }
  void ShowWealth(const QString &text) override {
    if (QLabel *l = surface_.lbwealth(); l != nullptr) {
      l->setTextFormat(Qt::PlainText);
      l->setText(text);
    }
  }

  // The message lines (the chat bar's), once they exist.
  SysMsgLines *lines = nullptr;
  // The table's ticker, once the tournament side has placed it.
  std::function<void(const QString &, std::uint32_t)> tickerLine;

 private:
  // Before the chat bar exists the notice still reaches the log.
  class NoLines final : public SysMsgLines {
   public:
    void PushSysMsgLine(const QString &) override {}
  };
  ClientData &d_;
  TableSurface &surface_;
  NoLines noLines_;
};

}  // namespace mj
