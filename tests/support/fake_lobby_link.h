// An in-process lobby link for tests: records what the client sends and
// lets the test deliver lobby messages.
#pragma once

#include "platform/lobby_link.h"

#include <QList>

namespace mj {

class FakeLobbyLink : public LobbyLink {
  Q_OBJECT
 public:
  using LobbyLink::LobbyLink;

  bool Exists() override { return present; }
  bool Send(const LobbyRecord &record, LobbyRecordKind kind = LobbyRecordKind::kNews) override {
    if (!present) {
      return false;
    }
    sent.append(record);
    kinds.append(kind);
    return true;
  }

  void FlushBeforeEnd() override { ++flushes; }

  // Test side.
  void Deliver(std::int32_t message, std::int32_t wParam = 0, std::int32_t lParam = 0) {
    const LobbyRecord r{message, wParam, lParam};
    if (IsLobbyToClientMessage(message)) {
      emit MessageReceived(r);
    }
  }
  QList<std::int32_t> SentMessages() const {
    QList<std::int32_t> out;
    for (const LobbyRecord &r : sent) {
      out.append(r.message);
    }
    return out;
  }

  bool present = true;
  int flushes = 0;  // FlushBeforeEnd calls
  QList<LobbyRecord> sent;
  QList<LobbyRecordKind> kinds;  // beside each record sent
};

}  // namespace mj
