// Decoded pictures by name, so a picture shown in several places or asked
// for again (a hover change, the next round) is decoded once. A picture is
// kept while a widget holds it; once only the cache holds it, it stays only
// within a small budget of the most recently asked pictures, so a window
// that was hidden and let go of its background does not keep it decoded.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace mj {

class PictureCache {
 public:
  // About a dozen small buttons' worth of pictures in both of their looks.
  static constexpr qint64 kDefaultSpareBytes = 256 * 1024;

  explicit PictureCache(qint64 spareBytes = kDefaultSpareBytes);

  // The picture kept under 'key' (it may be a null pixmap: a known miss), or
  // nullptr when there is none.
  const QPixmap *Find(const QString &key);
  // The same without counting as a use.
  const QPixmap *Peek(const QString &key) const {
    const auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? nullptr : &it->pixmap;
  }
  // Keeps 'pixmap' under 'key', then lets go of the pictures beyond the
  // budget that nobody else holds, now and again once the event being
  // handled is done (a picture just replaced, say by a copy at another
  // size, is let go of by then).
  void Insert(const QString &key, const QPixmap &pixmap);
  // Lets go of the least recently asked pictures that only the cache holds
  // until those left fit within the budget.
  void Trim();

  int size() const { return static_cast<int>(entries_.size()); }
  // Bytes of the decoded pictures that only the cache holds.
  qint64 SpareBytes() const;

  static qint64 BytesOf(const QPixmap &pixmap);

 private:
  struct Entry {
    QPixmap pixmap;
    std::uint64_t lastUse = 0;
  };
  // Lookups between trims: pictures a window let go of are released soon
  // after, without walking the cache on every lookup.
  static constexpr int kLookupsPerTrim = 64;

  QHash<QString, Entry> entries_;
  QTimer trimSoon_;
  std::uint64_t clock_ = 0;
  int lookupsSinceTrim_ = 0;
  qint64 spareBytes_;
};

}  // namespace mj
