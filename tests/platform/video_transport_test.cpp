// The video transport: frames to JPEG and back, TLS to the relay with a
// certificate made for the test, and two transports that exchange a frame
// through an in-process relay on loopback.
#include "platform/qt_video_transport.h"
#include "platform/video_frames.h"
#include "relay_server.h"
#include "support/processes.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace mj {
namespace {

using test::PumpUntil;

// The largest difference of one colour channel between two colours.
int ChannelGap(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The bars of a frame, each sampled in its middle, against the pattern's.
void ExpectBars(const QByteArray &bmp) {
  const QImage img = BmpFrameToImage(bmp);
  ASSERT_EQ(img.size(), kVideoFrameSize);
  for (int i = 0; i < 8; ++i) {
    const QRgb got = img.pixel(img.width() * (2 * i + 1) / 16, img.height() / 2);
    EXPECT_LE(ChannelGap(got, VideoTestBarColour(i)), 24) << "bar " << i << " " << std::hex << got;
  }
}

QByteArray Jpeg(const QImage &img, int quality = 65) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, "jpeg");
  w.setQuality(quality);
  w.write(img);
  return out;
}

TEST(VideoFrames, TestPatternSurvivesTheWire) {
  const QByteArray bmp = ImageToBmpFrame(VideoTestPattern());
  // A 160 x 120 24-bit BMP file: 54 bytes of headers and 57600 of pixels.
  ASSERT_EQ(bmp.size(), 54 + 160 * 120 * 3);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(static_cast<int>(bmp[28]), 24);
  const QByteArray jpeg = BmpFrameToJpeg(bmp);
  ASSERT_FALSE(jpeg.isEmpty());
  EXPECT_LT(jpeg.size(), 10 * 1024);
  EXPECT_EQ(jpeg.left(2), QByteArray::fromHex("ffd8"));
  const QByteArray back = JpegToBmpFrame(jpeg);
  EXPECT_EQ(back.size(), bmp.size());
  ExpectBars(back);
}

TEST(VideoFrames, PicturesOutOfBoundsAreNotDecoded) {
  QImage big(641, 480, QImage::Format_RGB32);
  big.fill(Qt::red);
  QImage max(640, 480, QImage::Format_RGB32);
  max.fill(Qt::blue);
  // Noise that a JPEG cannot shrink: over 64 KiB within 640 x 480.
  QImage noise(640, 480, QImage::Format_RGB32);
  quint32 seed = 1;
  for (int y = 0; y < noise.height(); ++y) {
    for (int x = 0; x < noise.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      noise.setPixel(x, y, 0xff000000u | (seed >> 8));
    }
  }
  const QByteArray noisy = Jpeg(noise, 95);
  ASSERT_GT(noisy.size(), kVideoWirePictureMaxBytes);

  EXPECT_TRUE(BmpFrameToJpeg(ImageToBmpFrame(big)).isEmpty());
  EXPECT_FALSE(BmpFrameToJpeg(ImageToBmpFrame(max)).isEmpty());
  EXPECT_TRUE(BmpFrameToJpeg(QByteArray("BM not a picture")).isEmpty());
  EXPECT_TRUE(BmpFrameToJpeg(Jpeg(max)).isEmpty());  // a JPEG is no BMP frame
  EXPECT_TRUE(JpegToBmpFrame(Jpeg(big)).isEmpty());
  EXPECT_FALSE(JpegToBmpFrame(Jpeg(max)).isEmpty());
  EXPECT_TRUE(JpegToBmpFrame(noisy).isEmpty());
  EXPECT_TRUE(JpegToBmpFrame(Jpeg(max).left(100)).isEmpty());
  EXPECT_TRUE(JpegToBmpFrame(QByteArray()).isEmpty());
}

// What a transport reported.
struct Events : VideoTransportEvents {
  void LoginResult(int code) override {
    results.push_back(code);
    if (afterResult) QMetaObject::invokeMethod(&context, afterResult, Qt::QueuedConnection);
  }
  void PeerReady(int slot, int code) override { ready.emplace_back(slot, code); }
  void DataArrival(int slot, const QByteArray &frame) override { frames.emplace_back(slot, frame); }
  std::vector<int> results;
  std::vector<std::pair<int, int>> ready;
  std::vector<std::pair<int, QByteArray>> frames;
  // Run once the transport has returned from the result's report: a posted
  // call, so it runs before any timer the transport started meanwhile,
  // however late the event loop comes round.
  std::function<void()> afterResult;
  QObject context;
};

class VideoRelayLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QString error;
    ASSERT_TRUE(relay::MakeSelfSignedCertificate(dir_.path(), &cert_, &key_, &error)) << error.toStdString();
    ASSERT_TRUE(server_->SetCertificate(cert_, key_, &error)) << error.toStdString();
    ASSERT_TRUE(server_->Listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
  }

  // A transport for the relay, trusting the test's certificate unless told.
  std::unique_ptr<QtVideoTransport> Transport(Events &ev, VideoRelayOptions opts = {}, bool trust = true) {
    if (trust) opts.caFile = cert_;
    auto t = std::make_unique<QtVideoTransport>(opts);
    t->SetEvents(&ev);
    t->SetHostAddress(QStringLiteral("127.0.0.1"));
    t->SetHostPort(server_->Port());
    t->SetPeerCount(3);
    return t;
  }
  // Retries after 40 ms, the pauses growing to 160 ms.
  static VideoRelayOptions ShortPauses() {
    VideoRelayOptions opts;
    opts.retryFirstMs = 40;
    opts.retryMaxMs = 160;
    return opts;
  }
  // The same options for a port where nothing listens.
  static VideoRelayOptions NoRelay(VideoRelayOptions opts) {
    opts.portOverride = test::QuietLoopbackPort();
    return opts;
  }
  static bool Result(Events &ev) {
    return PumpUntil([&] { return !ev.results.empty(); }, 10000);
  }

  QTemporaryDir dir_;
  QString cert_, key_;
  std::unique_ptr<relay::RelayServer> server_ = std::make_unique<relay::RelayServer>();
};

TEST_F(VideoRelayLink, OnlyAVerifiedRelayLogsIn) {
  // Another certificate of the same kind, trusted in place of the relay's.
  QTemporaryDir other;
  QString otherCert, otherKey, error;
  ASSERT_TRUE(relay::MakeSelfSignedCertificate(other.path(), &otherCert, &otherKey, &error));
  struct Case {
    const char *what;
    QString caFile;
    bool trustRelay;
    int result;
  };
  const Case cases[] = {
      {"the relay's certificate", {}, true, kVideoLoginOk},
      {"another certificate", otherCert, false, kVideoLoginUnverified},
      {"the system's store", {}, false, kVideoLoginUnverified},
      {"a missing CA file", dir_.filePath(QStringLiteral("none.pem")), false, kVideoLoginUnverified},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Events ev;
    VideoRelayOptions opts;
    opts.caFile = c.caFile;
    auto t = Transport(ev, opts, c.trustRelay);
    t->Login(QStringLiteral("ann"));
    ASSERT_TRUE(Result(ev));
    EXPECT_EQ(ev.results, std::vector<int>{c.result});
    EXPECT_EQ(t->LoggedIn(), c.result == kVideoLoginOk);
  }
}

// The table always names port 8888; a test switch's port replaces it.
TEST_F(VideoRelayLink, APortOverrideReplacesTheTablesPort) {
  Events ev;
  VideoRelayOptions opts;
  opts.portOverride = server_->Port();
  auto t = Transport(ev, opts);
  t->SetHostPort(8888);
  t->Login(QStringLiteral("ann"));
  ASSERT_TRUE(Result(ev));
  EXPECT_EQ(ev.results, std::vector<int>{kVideoLoginOk});
}

TEST_F(VideoRelayLink, ARefusedOrLostRelayIsAFailedLogin) {
  // Nothing listens.
  {
    Events ev;
    QtVideoTransport t;
    t.SetEvents(&ev);
    t.SetHostAddress(QStringLiteral("127.0.0.1"));
    t.SetHostPort(test::QuietLoopbackPort());
    t.Login(QStringLiteral("ann"));
    ASSERT_TRUE(Result(ev));
    EXPECT_EQ(ev.results, std::vector<int>{kVideoLoginLost});
  }
  // A name another connection holds.
  Events ev1, ev2;
  auto a = Transport(ev1);
  auto b = Transport(ev2);
  a->Login(QStringLiteral("ann"));
  ASSERT_TRUE(Result(ev1));
  b->Login(QStringLiteral("ann"));
  ASSERT_TRUE(Result(ev2));
  EXPECT_EQ(ev2.results, std::vector<int>{kVideoLoginNameTaken});
  // The relay goes away: the logged-in transport learns it.
  ev1.results.clear();
  server_.reset();
  ASSERT_TRUE(Result(ev1));
  EXPECT_EQ(ev1.results, std::vector<int>{kVideoLoginLost});
  EXPECT_FALSE(a->LoggedIn());
}

// A refused or failed login is tried again, the pauses growing to their
// limit; a login that succeeds ends the tries, and a logout stops them.
TEST_F(VideoRelayLink, AFailedLoginIsTriedAgainWithGrowingPauses) {
  const VideoRelayOptions opts = ShortPauses();
  // Nothing listens: each try fails, the pause doubles up to its limit.
  {
    Events ev;
    auto t = Transport(ev, NoRelay(opts));
    std::vector<int> pauses;
    std::vector<bool> pending;
    ev.afterResult = [&] {
      pending.push_back(t->RetryPending());
      pauses.push_back(t->NextRetryMs());
    };
    t->Login(QStringLiteral("ann"));
    ASSERT_TRUE(PumpUntil([&] { return pauses.size() >= 4; }, 10000));
    ev.afterResult = nullptr;
    pauses.resize(4);
    pending.resize(4);
    EXPECT_EQ(pending, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(pauses, (std::vector<int>{80, 160, 160, 160}));
    t->Logout();
    EXPECT_FALSE(t->RetryPending());
  }
  // A name another connection holds: tried again until it is free.
  Events ev1, ev2;
  auto a = Transport(ev1, opts);
  auto b = Transport(ev2, opts);
  a->Login(QStringLiteral("ann"));
  ASSERT_TRUE(Result(ev1));
  b->Login(QStringLiteral("ann"));
  ASSERT_TRUE(Result(ev2));
  EXPECT_EQ(ev2.results.front(), kVideoLoginNameTaken);
  EXPECT_TRUE(b->RetryPending());
  a->Logout();
  ASSERT_TRUE(PumpUntil([&] { return b->LoggedIn(); }, 10000));
  EXPECT_EQ(ev2.results.back(), kVideoLoginOk);
  EXPECT_FALSE(b->RetryPending());
  EXPECT_EQ(b->NextRetryMs(), 40);
}

// Once retries stop (the client is ending) no login is tried again: a retry
// that waits goes, a login still on its way never reaches the relay, and a
// login the relay has accepted stays until the logout.
TEST_F(VideoRelayLink, StoppedRetriesTryNoLogin) {
  const VideoRelayOptions opts = ShortPauses();
  {
    Events ev;
    auto t = Transport(ev, NoRelay(opts));
    t->Login(QStringLiteral("ann"));
    ASSERT_TRUE(Result(ev));
    ASSERT_TRUE(t->RetryPending());
    t->StopRetrying();
    EXPECT_FALSE(t->RetryPending());
  }
  // A login on its way is withdrawn: the name stays free for another.
  Events ea, eb;
  auto a = Transport(ea, opts);
  a->Login(QStringLiteral("ann"));
  a->StopRetrying();
  EXPECT_FALSE(a->RetryPending());
  auto b = Transport(eb, opts);
  b->Login(QStringLiteral("ann"));
  ASSERT_TRUE(PumpUntil([&] { return b->LoggedIn(); }, 10000));
  EXPECT_EQ(eb.results, std::vector<int>{kVideoLoginOk});
  EXPECT_FALSE(a->LoggedIn());
  EXPECT_TRUE(ea.results.empty());
  // An accepted login stays.
  b->StopRetrying();
  EXPECT_TRUE(b->LoggedIn());
  b->Logout();
  EXPECT_FALSE(b->LoggedIn());
}

TEST_F(VideoRelayLink, TwoTransportsExchangeFrames) {
  Events ea, eb, ec;
  auto a = Transport(ea);
  auto b = Transport(eb);
  auto c = Transport(ec);
  // Requests made before the connection is up go out once it is.
  a->RequestPeer(1, QStringLiteral("bob"));
  a->Login(QStringLiteral("ann"));
  b->Login(QStringLiteral("bob"));
  c->Login(QStringLiteral("cy"));
  ASSERT_TRUE(Result(ea) && Result(eb) && Result(ec));
  b->RequestPeer(2, QStringLiteral("ann"));
  ASSERT_TRUE(PumpUntil([&] { return a->PeerState(1) == 15 && b->PeerState(2) == 15; }));
  EXPECT_EQ(ea.ready, (std::vector<std::pair<int, int>>{{1, 15}}));
  EXPECT_EQ(a->PeerName(1), QStringLiteral("bob"));
  // cy is paired too, in ann's slot 3.
  a->RequestPeer(3, QStringLiteral("cy"));
  c->RequestPeer(1, QStringLiteral("ann"));
  ASSERT_TRUE(PumpUntil([&] { return a->PeerState(3) == 15 && c->PeerState(1) == 15; }));

  // One frame for both: each receives it once, as a BMP with the bars.
  const QByteArray frame = ImageToBmpFrame(VideoTestPattern());
  a->SendVideo(1, frame);
  a->SendVideo(3, frame);
  a->SendVideo(2, frame);  // nobody in slot 2: not sent there
  ASSERT_TRUE(PumpUntil([&] { return !eb.frames.empty() && !ec.frames.empty(); }));
  ASSERT_EQ(eb.frames.size(), 1u);
  EXPECT_EQ(eb.frames[0].first, 2);
  ExpectBars(eb.frames[0].second);
  EXPECT_EQ(ec.frames[0].first, 1);
  EXPECT_TRUE(ea.frames.empty());
  // And back: bob's frame reaches ann in her slot for him.
  b->SendVideo(2, frame);
  ASSERT_TRUE(PumpUntil([&] { return !ea.frames.empty(); }));
  EXPECT_EQ(ea.frames[0].first, 1);
  ExpectBars(ea.frames[0].second);

  // bob drops ann: no more frames reach him, and ann sees the slot at 0.
  b->DropPeer(2);
  ASSERT_TRUE(PumpUntil([&] { return a->PeerState(1) == 0; }));
  a->SendVideo(3, frame);
  ASSERT_TRUE(PumpUntil([&] { return ec.frames.size() == 2; }));
  EXPECT_EQ(eb.frames.size(), 1u);

  // A logout ends the pairs of the others.
  a->Logout();
  ASSERT_TRUE(PumpUntil([&] { return c->PeerState(1) == 0; }));
  EXPECT_EQ(ea.results, std::vector<int>{kVideoLoginOk});  // a logout is no failed login
}

TEST_F(VideoRelayLink, TheConnectionGoesThroughTheProxy) {
  if (test::MicrosocksProcess::Program().isEmpty()) GTEST_SKIP() << "microsocks is not installed";
  test::MicrosocksProcess proxy;
  ASSERT_TRUE(proxy.Start({QStringLiteral("-u"), QStringLiteral("vu"), QStringLiteral("-P"), QStringLiteral("vp")}));
  for (const auto &[pass, result] : {std::pair{QStringLiteral("vp"), kVideoLoginOk},
                                     std::pair{QStringLiteral("wrong"), kVideoLoginLost}}) {
    SCOPED_TRACE(pass.toStdString());
    Events ev;
    VideoRelayOptions opts;
    opts.proxyHost = QStringLiteral("127.0.0.1");
    opts.proxyPort = proxy.port;
    opts.proxyUser = QStringLiteral("vu");
    opts.proxyPass = pass;
    auto t = Transport(ev, opts);
    t->Login(QStringLiteral("ann"));
    ASSERT_TRUE(Result(ev));
    EXPECT_EQ(ev.results, std::vector<int>{result});
  }
}

}  // namespace
}  // namespace mj
