// Fetches a whole file as bytes for the animated-GIF control's remote load.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace mj {

class GifDownloader {
 public:
  virtual ~GifDownloader() = default;
  // Starts fetching address. Later exactly one of done and failed is called.
  // False (and neither is called) when the fetch cannot start.
  virtual bool Fetch(const QString &address, std::function<void(const QByteArray &)> done,
                     std::function<void()> failed) = 0;
};

// http and https only, with a size cap and a timeout.
class NetworkGifDownloader : public GifDownloader {
 public:
  static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
  static constexpr int kTimeoutMs = 30000;

  explicit NetworkGifDownloader(QNetworkAccessManager &network) : network_(network) {}
  bool Fetch(const QString &address, std::function<void(const QByteArray &)> done,
             std::function<void()> failed) override;

 private:
  QNetworkAccessManager &network_;
};

}  // namespace mj
