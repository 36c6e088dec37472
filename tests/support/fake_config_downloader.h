// A ConfigDownloader for tests: records the transfers asked for and lets the
// test finish the running one.
#pragma once

#include "platform/config_downloader.h"

#include <QStringList>
#include <utility>

namespace mj {

class FakeConfigDownloader : public ConfigDownloader {
 public:
  bool Start(const QString &address) override {
    Cancel();
    started.append(address);
    const QString lower = address.trimmed().toLower();
    if (!lower.startsWith(u"http://") && !lower.startsWith(u"https://")) return false;
    running = address;
    return true;
  }
  void Cancel() override {
    if (!running.isEmpty()) ++cancelled;
    running.clear();
  }
  bool Running() const override { return !running.isEmpty(); }

  // Test side: the running transfer ends.
  void Complete(int status, QByteArray body, QByteArray header = {}) {
    if (header.isEmpty()) header = "HTTP/1.1 " + QByteArray::number(status) + (status == 404 ? " Not Found" : " OK") + "\r\n";
    running.clear();
    if (onCompleted) onCompleted(ConfigReply{status, std::move(header), std::move(body)});
  }
  void Fail(const QString &why = QStringLiteral("refused")) {
    running.clear();
    if (onFailed) onFailed(why);
  }

  QStringList started;
  QString running;
  int cancelled = 0;
};

}  // namespace mj
