// A bounded download over HTTP: the tournament configuration file and the
// animated-GIF control's remote loads go through it, with the same limits.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace mj {

// A response that came in whole, whatever its status (an error page too).
struct ConfigReply {
  int status = 0;     // the HTTP status code
  QByteArray header;  // "HTTP/1.1 200 OK\r\n" and the header lines
  QByteArray body;
};

// One transfer at a time. Exactly one of onCompleted and onFailed is called
// for a transfer that started, unless it was cancelled or replaced first;
// either may start the next transfer.
class ConfigDownloader {
 public:
  static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kTimeoutMs = 30000;

  virtual ~ConfigDownloader() = default;
  // Drops a running transfer, then starts fetching address (http or https
  // only). False, nothing reported, when the address is refused.
  virtual bool Start(const QString &address) = 0;
  // Drops a running transfer; nothing is reported for it.
  virtual void Cancel() = 0;
  virtual bool Running() const = 0;

  std::function<void(const ConfigReply &)> onCompleted;
  // A refused or lost connection, no answer in time, a cut or oversized
  // body, a redirect to anything but http or https, more than five
  // redirects.
  std::function<void(const QString &why)> onFailed;
};

}  // namespace mj
