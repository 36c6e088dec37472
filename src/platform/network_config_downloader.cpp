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
  QNetworkRequest request(QUrl(address, QUrl::StrictMode));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setTransferTimeout(timeoutMs_);
  QNetworkReply *reply = network_.get(request);
  if (reply == nullptr) return false;
  reply_ = reply;
  body_.clear();
  // Every connection has the reply as its context and checks that the reply
  // is still the running one: a dropped reply reports nothing.
  QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl &to) {
    if (reply != reply_) return;
    const QString scheme = to.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !to.host().isEmpty()) {
      emit reply->redirectAllowed();
    } else {
      Fail(QStringLiteral("redirect refused"));
    }
  });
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
  timer_.start(timeoutMs_);
  return true;
}

bool NetworkConfigDownloader::Take(QNetworkReply *reply) {
  body_ += reply->read(std::min<qint64>(maxBytes_ + 1 - body_.size(), reply->bytesAvailable()));
  return body_.size() <= maxBytes_;
}

void NetworkConfigDownloader::Finished(QNetworkReply *reply) {
  reply->deleteLater();
  if (reply != reply_) return;
  if (!Take(reply)) {
    Fail(QStringLiteral("body too large"));
    return;
  }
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
    reply->abort();
    reply->deleteLater();
  }
}

}  // namespace mj
