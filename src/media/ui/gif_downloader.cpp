/*
 * Downloads a whole file over http or https and reports through one of two callbacks. Fetch
 * returns false before any network work when the address is unsuitable; otherwise the reply's own
 * signals drive the rest. A flag shared by those signal handlers lets the first outcome win, so a
 * timeout, an oversized body or a success is reported once.
 */
#include "media/ui/gif_downloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

namespace mj {

bool NetworkGifDownloader::Fetch(const QString &address, std::function<void(const QByteArray &)> done,
                                 std::function<void()> failed) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return false;
  QNetworkRequest request(url);
  request.setTransferTimeout(kTimeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply *reply = network_.get(request);
  if (reply == nullptr) return false;
  auto finished = std::make_shared<bool>(false);
  auto fail = [reply, failed, finished] {
    if (*finished) return;
    *finished = true;
    // abort() emits finished at once, so the flag must already be set or the failure would be
    // reported twice.
    reply->abort();
    failed();
  };
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [fail](qint64 received, qint64 total) {
    // total is -1 when the server gives no length, so the received count is checked too.
    if (received > kMaxBytes || total > kMaxBytes) fail();
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done, fail, finished] {
    reply->deleteLater();
    if (*finished) return;
    if (reply->error() != QNetworkReply::NoError) {
      fail();
      return;
    }
    // The body is all there: its size is known before it is read.
    if (reply->bytesAvailable() > kMaxBytes) {
      fail();
      return;
    }
    const QByteArray body = reply->readAll();
    if (body.size() > kMaxBytes) {
      fail();
      return;
    }
    *finished = true;
    done(body);
  });
  return true;
}

}  // namespace mj
