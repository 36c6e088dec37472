/*
 * Keeps pixmaps in a hash stamped with a use counter and drops the least recently used unshared
 * ones beyond a byte budget. Insert trims at once and again from a zero-delay timer, while Find
 * trims after a run of lookups.
 */
#include "media/ui/picture_cache.h"

#include <algorithm>
#include <vector>

namespace mj {

PictureCache::PictureCache(qint64 spareBytes) : spareBytes_(spareBytes) {
  trimSoon_.setSingleShot(true);
  trimSoon_.setInterval(0);
  QObject::connect(&trimSoon_, &QTimer::timeout, [this] { Trim(); });
}

qint64 PictureCache::BytesOf(const QPixmap &pixmap) {
  if (pixmap.isNull()) return 0;
  // A 100 by 50 picture at 32 bits counts as 20000 bytes; depths under 8 count as 8.
  return qint64(pixmap.width()) * pixmap.height() * std::max(pixmap.depth(), 8) / 8;
}

const QPixmap *PictureCache::Find(const QString &key) {
  // Trimming comes before the lookup, so it cannot remove the entry whose pointer is returned.
  if (++lookupsSinceTrim_ >= kLookupsPerTrim) Trim();
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->lastUse = ++clock_;
  return &it->pixmap;
}

void PictureCache::Insert(const QString &key, const QPixmap &pixmap) {
  entries_.insert(key, Entry{pixmap, ++clock_});
  Trim();
  trimSoon_.start();
}

void PictureCache::Trim() {
  lookupsSinceTrim_ = 0;
  // A detached pixmap is one no widget, brush or caller shares any more.
  struct Spare {
    std::uint64_t lastUse;
    qint64 bytes;
    QString key;
  };
  std::vector<Spare> spare;
  for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
    if (it->pixmap.isDetached()) spare.push_back({it->lastUse, BytesOf(it->pixmap), it.key()});
  }
  std::sort(spare.begin(), spare.end(), [](const Spare &a, const Spare &b) { return a.lastUse > b.lastUse; });
  qint64 kept = 0;
  for (const Spare &s : spare) {
    // Dropped pictures still add to the sum, so after the first that overflows, every older one
    // goes too.
    kept += s.bytes;
    if (kept > spareBytes_) entries_.remove(s.key);
  }
}

qint64 PictureCache::SpareBytes() const {
  qint64 bytes = 0;
  for (const Entry &e : entries_) {
    if (e.pixmap.isDetached()) bytes += BytesOf(e.pixmap);
  }
  return bytes;
}

}  // namespace mj
