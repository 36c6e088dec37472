// The configuration road wired to recording fakes of the tournament
// decoder's working set, with its files in a fresh folder.
#pragma once

#include "match/match_config_road.h"
#include "match/match_env.h"
#include "rewards/rewards_hooks.h"
#include "session/client_data.h"
#include "session/md5.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace mj::testing {

// Drawing calls land in one list with their arguments, so a single comparison checks which came,
// in what order and with what values. The queries answer constants and leave no entry, except
// DrawMatchPage, which logs itself and answers pageDrawn.
class RecordingMatchDrawing : public MatchDrawing {
 public:
  QStringList calls;
  bool pageDrawn = false;  // what DrawMatchPage answers
  void HideMatchUi() override { calls << QStringLiteral("hide"); }
  void ShowMatchStrips() override { calls << QStringLiteral("strips"); }
  // The page is passed by reference so that a drawing can change it; this one logs the value it
  // gets and leaves it alone.
  bool DrawMatchPage(std::int16_t &page) override {
    calls << QStringLiteral("page %1").arg(page);
    return pageDrawn;
  }
  void ShowMatchDetail(std::int16_t row) override { calls << QStringLiteral("detail %1").arg(row); }
  void RefreshShownDetail(std::int32_t id) override { calls << QStringLiteral("refresh %1").arg(id); }
  void RefreshSignUpDetail(std::int32_t id) override { calls << QStringLiteral("signup %1").arg(id); }
  void ResetMatchUi() override { calls << QStringLiteral("reset"); }
  void RankListChanged(std::int32_t id, std::int32_t first) override {
    calls << QStringLiteral("ranks %1 %2").arg(id).arg(first);
  }
  bool RankStripShown() const override { return false; }
  bool RankPanelShown() const override { return false; }
  void SetRankMatch(std::int32_t id) override { calls << QStringLiteral("rank match %1").arg(id); }
  void ShowRankStrip(std::int32_t id) override { calls << QStringLiteral("rank strip %1").arg(id); }
  void HideRankStrip() override { calls << QStringLiteral("hide rank strip"); }
  void RankRoundStarted(const QString &start) override { calls << QStringLiteral("rank round %1").arg(start); }
  void HideRankRefresh() override { calls << QStringLiteral("hide refresh"); }
  void HideRankTimeLeft() override { calls << QStringLiteral("hide time left"); }
  void ShowRankFigures(std::int32_t id) override { calls << QStringLiteral("figures %1").arg(id); }
  void FillEmptyPrizeLine() override { calls << QStringLiteral("prize line"); }
  void HideMatchPanels() override { calls << QStringLiteral("hide panels"); }

  // The goods and coin commands' requests are not part of the road.
  bool MatchPanelShown() const override { return false; }
  std::int16_t MatchPanelPage() const override { return 1; }
  std::int16_t FirstLineRow() const override { return 0; }
  void ShowGoodsButton() override { calls << QStringLiteral("goods button"); }
  std::int16_t GoodsPageTag() override { return 1; }
  void ShowGoodsPage(std::int16_t page) override { calls << QStringLiteral("goods page %1").arg(page); }
  void ShowCash(int p, const QString &text) override { calls << QStringLiteral("cash %1 %2").arg(p).arg(text); }
};

class RecordingSysLines : public SysMsgLines {
 public:
  QStringList lines;
  void PushSysMsgLine(const QString &text) override { lines << text; }
};

class RecordingTicker : public TickerPort {
 public:
  QStringList texts;
  // Just the text is kept; the three numbers are dropped.
  void AddTicker(const QString &text, std::uint32_t, std::uint32_t, int) override { texts << text; }
};

// Time stands still unless a test changes ms. The time of day is fixed at 36000 seconds, which is
// 10:00:00.
class StillClock : public Clock {
 public:
  std::int64_t ms = 1000;
  double SecondsSinceMidnight() override { return 36000.0; }
  std::int64_t MonotonicMs() override { return ms; }
};

// A configuration file that loads: one goods type and `matches` matches.
inline QByteArray SmallMatchConfig(int matches = 1, const QByteArray &name = "Cup") {
  // Matches get the ids 1 to matches and all bear the same name; with 0 the matchinfo element is
  // empty and says n="0". The name goes in unescaped, so it must not hold a quote, an ampersand or
  // a less-than sign.
  QByteArray body = "<?xml version=\"1.0\"?>\n<cfg>\n<item n=\"1\"><g1 id=\"3\" na=\"smoke\" des=\"\" un=\"x\" sid=\"0\" price=\"200\" pricenorth=\"250\"/></item>\n"
                    "<matchinfo n=\"" + QByteArray::number(matches) + "\">\n";
  for (int k = 1; k <= matches; ++k) {
    body += "<m" + QByteArray::number(k) + " id=\"" + QByteArray::number(k) + "\" na=\"" + name + "\" rm=\"\" mtype=\"1\" ex=\"g:100\" ut=\"64\" utl=\"4\" des=\"\" rl=\"\" pz=\"1;g:1000\"/>\n";
  }
  return body + "</matchinfo>\n</cfg>\n";
}

// A command 80 frame: digest, address, then the four room values.
inline Frame MatchConfigFrame(const QByteArray &digest, const QByteArray &address, std::uint8_t direction = 1,
                              std::uint32_t roombase = 500) {
  // The digest fills bytes 16 to 47 and is cut after 32; a shorter one is followed by the zeros
  // the frame starts with. The address begins at 48 and has no fixed length, so the values behind
  // it move with it: an address of 20 bytes ends at 67, its zero is at 68, the direction at 70 and
  // the room base at 72 to 75.
  Frame f{};
  f[3] = 80;
  for (int i = 0; i < digest.size() && 16 + i < 48; ++i) f[16 + i] = static_cast<std::uint8_t>(digest[i]);
  int k = 48;
  for (int i = 0; i < address.size() && k < 256; ++i) f[k++] = static_cast<std::uint8_t>(address[i]);
  // When the eight bytes after the address do not fit, they are left out altogether and not
  // written in part.
  if (k + 7 < static_cast<int>(f.size())) {
    f[k] = 0;
    f[k + 1] = 1;
    f[k + 2] = direction;
    f[k + 3] = 0;
    // Lowest byte first: 500 is 0x1F4 and becomes F4 01 00 00.
    for (int b = 0; b < 4; ++b) f[k + 4 + b] = static_cast<std::uint8_t>(roombase >> (8 * b));
  }
  return f;
}

// The downloader's type is a parameter, so tests can run the same road over different downloaders.
// The test owns it and must keep it alive longer than the fixture, which holds a reference.
template <class Downloader>
struct ConfigRoadFixture {
  explicit ConfigRoadFixture(Downloader &dl) : downloader(dl) {}
  // Declared first and so destroyed last: the folder is removed after the road that works in it
  // has gone.
  QTemporaryDir dir;
  MatchRecords m;
  ClientData d;
  RecordingSysLines lines;
  RecordingTicker ticker;
  StillClock clock;
  NoRewards rewards;
  RecordingMatchDrawing drawing;
  Downloader &downloader;
  // env and road refer to each other. env is initialised before road's constructor has run, so it
  // may bind road here but not call it. Both must stay below the members they are given.
  MatchEnv env{m, d, lines, ticker, clock, rewards, drawing, road};
  MatchConfigRoad road{env, downloader, dir.path()};

  QString Path(const QString &name) const { return dir.filePath(name); }
  // The marker text tells an absent file from an empty one, which reads as an empty array.
  QByteArray FileBytes(const QString &name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void Write(const QString &name, const QByteArray &bytes) {
    // Opening with WriteOnly truncates, so an existing file is replaced and not appended to.
    QFile f(Path(name));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }
  bool Exists(const QString &name) const { return QFile::exists(Path(name)); }
  // The three flags of the road: ok, read, loading, list.
  QString Flags() const {
    // Putting the flags in one string lets a test compare them all at once and shows the whole
    // state when it fails.
    return QStringLiteral("ok=%1 read=%2 loading=%3 list=%4")
        .arg(m.MatchCfgOk).arg(m.MatchCfgRead).arg(m.MatchCfgLoading).arg(m.MatchListOk);
  }
};

// Gives the digest as bytes, the form MatchConfigFrame takes, so a test can announce exactly the
// file it is about to serve.
inline QByteArray DigestOf(const QByteArray &bytes) { return Md5OfBytes(bytes.size(), bytes).toLatin1(); }

}  // namespace mj::testing
