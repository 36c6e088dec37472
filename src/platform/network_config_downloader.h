// The configuration download over QNetworkAccessManager: http or https only
// (every redirect hop checked), a size cap and a timeout for the whole
// transfer.
#pragma once

#include "platform/config_downloader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace mj {

// True for an http or https address with a host.
bool IsWebAddress(const QString &address);

class NetworkConfigDownloader : public ConfigDownloader {
 public:
  explicit NetworkConfigDownloader(QNetworkAccessManager &network, qsizetype maxBytes = kMaxBytes,
                                   int timeoutMs = kTimeoutMs);
  ~NetworkConfigDownloader() override;

  bool Start(const QString &address) override;
  void Cancel() override;
  bool Running() const override { return !reply_.isNull(); }

 private:
  void Finished(QNetworkReply *reply);
  void Fail(const QString &why);
  // Takes what the reply holds; false when the body passed the cap.
  bool Take(QNetworkReply *reply);

  QNetworkAccessManager &network_;
  qsizetype maxBytes_;
  int timeoutMs_;
  QObject context_;
  QTimer timer_;
  QPointer<QNetworkReply> reply_;
  QByteArray body_;
};

}  // namespace mj
