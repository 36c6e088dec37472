#include "platform/network_config_downloader.h"

#include <algorithm>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace mj {

Q_LOGGING_CATEGORY(lcConfigDownload, "mj.platform.configdownload")

bool IsWebAddress(const QString &address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

NetworkConfigDownloader::NetworkConfigDownloader(QNetworkAccessManager &network, qsizetype maxBytes, int timeoutMs)
    : network_(network), maxBytes_(maxBytes), timeoutMs_(timeoutMs) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { Fail(QStringLiteral("no answer in time")); });
}

NetworkConfigDownloader::~NetworkConfigDownloader() { Cancel(); }

bool NetworkConfigDownloader::Start(const QString &address) {
  Cancel();
  if (!IsWebAddress(address)) {
    qCInfo(lcConfigDownload) << "address refused";
    return false;
  }
  redirects_ = 0;
  taken_ = 0;
  if (!Request(QUrl(address, QUrl::StrictMode))) return false;
  timer_.start(timeoutMs_);
  return true;
}

bool NetworkConfigDownloader::Request(const QUrl &url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Redirects are followed here, one request for each hop, so that every
  // hop is checked and counted.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(timeoutMs_);
  QNetworkReply *reply = network_.get(request);
  if (reply == nullptr) return false;
  // Unbounded, the network thread reads a fast body as long as bytes wait,
  // ahead of the cap's check and deaf to an abort.
  reply->setReadBufferSize(kReadPiece);
  reply_ = reply;
  body_.clear();
  // Every connection has the reply as its context and checks that the reply
  // is still the running one: a dropped reply reports nothing.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] {
    if (reply != reply_) return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes_) Fail(QStringLiteral("body too large"));
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
    if (reply != reply_) return;
    if (!Take(reply)) Fail(QStringLiteral("body too large"));
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { Finished(reply); });
  return true;
}

bool NetworkConfigDownloader::Redirect(QNetworkReply *reply) {
  const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
  if (!target.isValid()) return false;
  const QUrl to = reply->url().resolved(target.toUrl());
  reply_.clear();
  if (++redirects_ > kMaxRedirects) {
    Fail(QStringLiteral("too many redirects"));
  } else if (!IsWebAddress(to.toString(QUrl::FullyEncoded))) {
    Fail(QStringLiteral("redirect refused"));
  } else if (!Request(to)) {
    Fail(QStringLiteral("redirect not followed"));
  }
  return true;
}

bool NetworkConfigDownloader::Take(QNetworkReply *reply) {
  const QByteArray piece = reply->read(std::min<qint64>(maxBytes_ - body_.size(), reply->bytesAvailable()));
  taken_ += piece.size();
  body_ += piece;
  // What the cap left unread is past it.
  return reply->bytesAvailable() == 0;
}

void NetworkConfigDownloader::Finished(QNetworkReply *reply) {
  reply->deleteLater();
  if (reply != reply_) return;
  if (!Take(reply)) {
    Fail(QStringLiteral("body too large"));
    return;
  }
  if (Redirect(reply)) return;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int code = reply->error();
  // A whole response with an error status (404, an error page) is a
  // response; a broken transfer (refused, lost, cut, a protocol fault) is not.
  const bool response = code == QNetworkReply::NoError ||
                        (status.isValid() && ((code >= QNetworkReply::ContentAccessDenied &&
                                               code <= QNetworkReply::UnknownContentError) ||
                                              (code >= QNetworkReply::InternalServerError &&
                                               code <= QNetworkReply::UnknownServerError)));
  if (!response) {
    Fail(reply->errorString());
    return;
  }
  ConfigReply out;
  out.status = status.toInt();
  out.header = "HTTP/1.1 " + QByteArray::number(out.status) + ' ' +
               reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() + "\r\n";
  for (const auto &[name, value] : reply->rawHeaderPairs()) out.header += name + ": " + value + "\r\n";
  out.body = std::move(body_);
  body_.clear();
  timer_.stop();
  reply_.clear();
  if (onCompleted) onCompleted(out);
}

void NetworkConfigDownloader::Fail(const QString &why) {
  qCInfo(lcConfigDownload) << "download failed:" << why;
  Cancel();
  if (onFailed) onFailed(why);
}

void NetworkConfigDownloader::Cancel() {
  timer_.stop();
  body_.clear();
  QNetworkReply *reply = reply_.data();
  reply_.clear();
  if (reply != nullptr) {
    taken_ += reply->bytesAvailable();
    reply->abort();
    reply->deleteLater();
  }
}

}  // namespace mj
