// The configuration download over QNetworkAccessManager: http or https only
// (every redirect hop checked, five hops at most), a size cap and a timeout
// for the whole transfer. The body is read in bounded pieces as it arrives,
// and a failed transfer closes its connection at once.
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
  // What the reply may hold unread: the network is read no further until
  // the downloader took it.
  static constexpr qint64 kReadPiece = 64 * 1024;
  static constexpr int kMaxRedirects = 5;

  explicit NetworkConfigDownloader(QNetworkAccessManager &network, qsizetype maxBytes = kMaxBytes,
                                   int timeoutMs = kTimeoutMs);
  ~NetworkConfigDownloader() override;

  bool Start(const QString &address) override;
  void Cancel() override;
  bool Running() const override { return !reply_.isNull(); }
  // Body bytes the last transfer took in: what was read from the reply and
  // what it still held when the transfer ended.
  qint64 BytesTaken() const { return taken_; }

 private:
  // One request of the transfer (the first or a redirect's).
  bool Request(const QUrl &url);
  // Follows reply's redirect, when it is one, or fails the transfer.
  bool Redirect(QNetworkReply *reply);
  void Finished(QNetworkReply *reply);
  void Fail(const QString &why);
  // Takes what the reply holds, up to the cap; false when more is left.
  bool Take(QNetworkReply *reply);

  QNetworkAccessManager &network_;
  qsizetype maxBytes_;
  int timeoutMs_;
  QObject context_;
  QTimer timer_;
  QPointer<QNetworkReply> reply_;
  QByteArray body_;
  qint64 taken_ = 0;
  int redirects_ = 0;
};

}  // namespace mj
