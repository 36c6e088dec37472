// The client as the program starts it, in this process, against the
// stand-in, with a sound device that records what it plays: what reaches
// the player through the steps the client hands to its session.
// - The claim countdown's last seconds play the prompt sound.
// - A member's badge cycles its pictures.
// - Leaving the table takes the tournament strip off the table and the
//   other seats' video with it.
#include "app/client_app.h"
#include "media/ui/inode_pic.h"
#include "session/lobby.h"
#include "support/client_on_standin.h"
#include "support/fake_sound_device.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <set>

namespace mj {
namespace {

using test::PumpUntil;

// The client on the stand-in with the recording sound device, which it
// opens once it has logged in.
struct HeardClient {
  std::unique_ptr<FakeSoundDevice> made = std::make_unique<FakeSoundDevice>();
  FakeSoundDevice *device = made.get();
  test::ClientOnStandin run{1.0, [this]() -> std::unique_ptr<SoundDevice> { return std::move(made); }};
  ClientApp &client = run.client;
  ClientData &d = client.data();
  TableSurface &t() { return client.form().surface(); }
  QString Log() const { return run.server.lines.join('\n'); }

  HeardClient() {
    const QString music = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../common/music"));
    for (const char *wave : {"majiang", "dapai", "qupai", "xipai", "zhise", "tishi", "lianlai"}) {
      device->files.insert(music + u'/' + QLatin1String(wave) + QStringLiteral(".wav"));
    }
  }
  bool Played(const QString &wave) const {
    for (const auto &[slot, b] : device->played) {
      if (slot == SoundOutput::kWaveSlot && !b.loop && b.file.endsWith(u'/' + wave)) return true;
    }
    return false;
  }
};

// Eve seated, bob a member of level 3.
QString SeatedWithAMember() {
  QString seated = QString::fromLatin1(test::kSeatedEve);
  seated.replace(QStringLiteral("@168=text:\"bob\" @255=1"), QStringLiteral("@168=text:\"bob\" @209=3 @255=1"));
  return seated;
}

// Eve seated, a round in which bob discards 3 tiao and eve is asked for
// pung or pass within three seconds, which she leaves to the countdown.
QString PromptScript() {
  return QLatin1String(test::kSeatedEve) + QLatin1String(test::kBobDiscardsThreeTiao) + QStringLiteral(R"(
send 6 seat=1 aux=5 v=9,0,0,0 @100=3
expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=30000
wait 2000
)");
}

TEST(ClientHooks, APromptsLastSecondsPlayThePromptSound) {
  HeardClient h;
  ASSERT_TRUE(h.run.Start(PromptScript(), QStringLiteral("eve"), QStringLiteral("token123")));
  // From two seconds on, the countdown plays the prompt sound once each
  // second in the wave buffer.
  EXPECT_TRUE(PumpUntil([&] { return h.Played(QStringLiteral("tishi.wav")); }, 20000)) << h.Log().toStdString();
  // The countdown's end passed the prompt.
  EXPECT_TRUE(h.run.server.WaitLine(QStringLiteral("DONE"), 30000)) << h.Log().toStdString();
}

TEST(ClientHooks, AMembersBadgeCyclesAndLeavingTakesTheTournamentStripAndTheSeatsVideoAway) {
  HeardClient h;
  ASSERT_TRUE(h.run.Start(SeatedWithAMember() + QStringLiteral("expect-close timeout=30000\n"), QStringLiteral("eve"),
                          QStringLiteral("token123")));
  ASSERT_TRUE(PumpUntil([&] { return h.t().ZhiNan()->isVisibleTo(&h.t()) && !h.t().Nid(3)->text().isEmpty(); }, 20000))
      << h.Log().toStdString();
  // Bob's badge, shown with his profile, steps through its four pictures
  // every half second.
  int bob = -1;
  for (int p = 1; p < 4; ++p) {
    if (h.d.Detail[static_cast<std::size_t>(p)].username == QStringLiteral("bob")) bob = p;
  }
  ASSERT_GT(bob, 0);
  PicLabel *badge = h.t().img_vip(bob);
  ASSERT_TRUE(badge->isVisibleTo(&h.t()));
  std::set<int> pictures{badge->picId()};
  PumpUntil(
      [&] {
        pictures.insert(badge->picId());
        return pictures.size() >= 3;
      },
      5000);
  EXPECT_GE(pictures.size(), 3u) << "the badge kept picture " << *pictures.begin();
  for (int id : pictures) {
    EXPECT_GE(id, 3 * 4 + 896);
    EXPECT_LE(id, 3 * 4 + 899);
  }

  // The tournament strip opened, video on, the other seats' video shown.
  const auto &strip = h.client.matchSide().ui().widgets().controls();
  h.client.matchSide().panels().OnOpenMatchBtnClick();
  ASSERT_TRUE(strip.ImgShowMatch->isVisibleTo(&h.t()));
  h.d.session.VideoOn = -1;
  for (int k = 1; k <= 3; ++k) {
    h.t().PicLocal(k)->show();
    h.d.commands.VideoSeatOn[static_cast<std::size_t>(k - 1)] = -1;
    h.d.commands.VideoFrame[static_cast<std::size_t>(k - 1)] = QByteArray("frame");
  }
  // The lobby takes the player back.
  h.client.session().OnLobbyMessage(lobby_msg::kLeft);
  EXPECT_TRUE(h.run.server.WaitLine(QStringLiteral("CLOSED"), 10000)) << h.Log().toStdString();
  EXPECT_FALSE(strip.ImgShowMatch->isVisibleTo(&h.t()));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FALSE(h.t().PicLocal(k)->isVisibleTo(&h.t())) << k;
    EXPECT_EQ(h.d.commands.VideoSeatOn[static_cast<std::size_t>(k - 1)], 0) << k;
    EXPECT_TRUE(h.d.commands.VideoFrame[static_cast<std::size_t>(k - 1)].isEmpty()) << k;
  }
}

}  // namespace
}  // namespace mj
