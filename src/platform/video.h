// The video chat as the table uses it: the camera and the peer transport
// between the seats. The null implementations have no capture device and
// no connection; the real transport is QtVideoTransport (a relay over TLS).
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace mj {

// What the camera reports, on the GUI thread.
class VideoCameraEvents {
 public:
  virtual ~VideoCameraEvents() = default;
  // One captured frame: a 160 x 120 24-bit BMP file's bytes.
  virtual void FrameCaptured(const QByteArray &frame) = 0;
};

// The own camera. The table starts it, gives it its settings, then opens
// the capture; frames arrive through the events while capturing.
class VideoCamera {
 public:
  virtual ~VideoCamera() = default;
  void SetEvents(VideoCameraEvents *events) { events_ = events; }

  virtual void StartCamera() = 0;
  // The camera's switches and frame kind, as the table sets them before
  // opening the capture (4 and 2 on, kind 2, 1 off).
  virtual void SetCameraSwitch1(bool on) = 0;
  virtual void SetCameraSwitch2(bool on) = 0;
  virtual void SetCameraSwitch4(bool on) = 0;
  virtual void SetFrameKind(int kind) = 0;
  virtual int FrameKind() const = 0;
  // The format record passed to peers unchanged.
  virtual QByteArray FormatInfo() const = 0;
  // 0 while capturing; anything else: no device, or the device is in use.
  virtual int OpenCapture() = 0;
  virtual void StopCapture() = 0;
  virtual void CloseCamera() = 0;

 protected:
  VideoCameraEvents *events_ = nullptr;
};

class NullVideoCamera : public VideoCamera {
 public:
  void StartCamera() override {}
  void SetCameraSwitch1(bool) override {}
  void SetCameraSwitch2(bool) override {}
  void SetCameraSwitch4(bool) override {}
  void SetFrameKind(int k) override { kind_ = k; }
  int FrameKind() const override { return kind_; }
  QByteArray FormatInfo() const override { return {}; }
  int OpenCapture() override { return 1; }
  void StopCapture() override {}
  void CloseCamera() override {}

 private:
  int kind_ = 0;
};

// What the video transport reports, on the GUI thread.
class VideoTransportEvents {
 public:
  virtual ~VideoTransportEvents() = default;
  // 2: logged in; anything else: not (refused, unverified, lost).
  virtual void LoginResult(int code) = 0;
  // A slot's state as the relay reports it (14 or 15: frames may go).
  virtual void PeerReady(int slot, int code) = 0;
  // A frame from the peer in the slot: a BMP file's bytes.
  virtual void DataArrival(int slot, const QByteArray &frame) = 0;
};

// The peer transport between the seats: numbered slots 1 to PeerCount(),
// each with a player's name and a state (10 or more: connected, 15: every
// frame passes; 0 or below: free).
class VideoTransport {
 public:
  virtual ~VideoTransport() = default;
  void SetEvents(VideoTransportEvents *events) { events_ = events; }

  virtual void SetHostAddress(const QString &host) = 0;
  virtual void SetHostPort(int port) = 0;
  virtual void SetPeerCount(int n) = 0;
  virtual int PeerCount() const = 0;
  virtual void Login(const QString &ownName) = 0;
  virtual void Logout() = 0;
  // No login is tried any more: a retry that waits is dropped and a login
  // still on its way is withdrawn; a login the relay has accepted stays
  // until Logout.
  virtual void StopRetrying() = 0;
  // Releases every slot.
  virtual void Stop() = 0;
  virtual void RequestPeer(int slot, const QString &name) = 0;
  virtual void DropPeer(int slot) = 0;
  virtual int PeerState(int slot) const = 0;
  virtual QString PeerName(int slot) const = 0;
  virtual void SendFormat(int slot, const QByteArray &format) = 0;
  virtual void SendFrameKind(int slot, int kind) = 0;
  // One own frame (a BMP file's bytes) to the peer in the slot.
  virtual void SendVideo(int slot, const QByteArray &frame) = 0;

 protected:
  VideoTransportEvents *events_ = nullptr;
};

class NullVideoTransport : public VideoTransport {
 public:
  void SetHostAddress(const QString &) override {}
  void SetHostPort(int) override {}
  void SetPeerCount(int) override {}
  int PeerCount() const override { return 3; }
  void Login(const QString &) override {}
  void Logout() override {}
  void StopRetrying() override {}
  void Stop() override {}
  void RequestPeer(int, const QString &) override {}
  void DropPeer(int) override {}
  int PeerState(int) const override { return 0; }
  QString PeerName(int) const override { return {}; }
  void SendFormat(int, const QByteArray &) override {}
  void SendFrameKind(int, int) override {}
  void SendVideo(int, const QByteArray &) override {}
};

// A transport for tests: slots that the test fills, and every call kept.
class FakeVideoTransport : public VideoTransport {
 public:
  std::array<QString, 4> names;  // index 1-3
  std::array<int, 4> states{};
  int count = 3;
  QString host;  // as set, not kept among the calls
  int port = 0;
  std::vector<QString> calls;  // "login x", "request 2 x", "drop 2", "stop", "logout", "stop retrying", "video 2"

  void SetHostAddress(const QString &h) override { host = h; }
  void SetHostPort(int p) override { port = p; }
  void SetPeerCount(int n) override { count = n; }
  int PeerCount() const override { return count; }
  void Login(const QString &n) override { calls.push_back(QStringLiteral("login ") + n); }
  void Logout() override { calls.push_back(QStringLiteral("logout")); }
  void StopRetrying() override { calls.push_back(QStringLiteral("stop retrying")); }
  void Stop() override { calls.push_back(QStringLiteral("stop")); }
  void RequestPeer(int s, const QString &n) override {
    calls.push_back(QStringLiteral("request %1 %2").arg(s).arg(n));
  }
  void DropPeer(int s) override { calls.push_back(QStringLiteral("drop %1").arg(s)); }
  int PeerState(int s) const override { return Valid(s) ? states[static_cast<std::size_t>(s)] : 0; }
  QString PeerName(int s) const override { return Valid(s) ? names[static_cast<std::size_t>(s)] : QString(); }
  void SendFormat(int s, const QByteArray &) override { calls.push_back(QStringLiteral("format %1").arg(s)); }
  void SendFrameKind(int s, int k) override { calls.push_back(QStringLiteral("kind %1 %2").arg(s).arg(k)); }
  void SendVideo(int s, const QByteArray &) override { calls.push_back(QStringLiteral("video %1").arg(s)); }

 private:
  static bool Valid(int s) { return s >= 1 && s <= 3; }
};

// A camera for tests: OpenCapture answers `device`; the test steps frames
// with Capture(); calls are kept.
class FakeVideoCamera : public VideoCamera {
 public:
  int device = 1;
  int kind = 0;
  QByteArray format = QByteArrayLiteral("fmt");
  std::vector<QString> calls;  // "start", "switch1 0", "kind 2", "open", "stop", "close"
  void StartCamera() override { calls.push_back(QStringLiteral("start")); }
  void SetCameraSwitch1(bool on) override { calls.push_back(QStringLiteral("switch1 %1").arg(on)); }
  void SetCameraSwitch2(bool on) override { calls.push_back(QStringLiteral("switch2 %1").arg(on)); }
  void SetCameraSwitch4(bool on) override { calls.push_back(QStringLiteral("switch4 %1").arg(on)); }
  void SetFrameKind(int k) override {
    kind = k;
    calls.push_back(QStringLiteral("kind %1").arg(k));
  }
  int FrameKind() const override { return kind; }
  QByteArray FormatInfo() const override { return format; }
  int OpenCapture() override {
    calls.push_back(QStringLiteral("open"));
    return device;
  }
  void StopCapture() override { calls.push_back(QStringLiteral("stop")); }
  void CloseCamera() override { calls.push_back(QStringLiteral("close")); }
  // One frame as if captured.
  void Capture(const QByteArray &frame) {
    if (events_ != nullptr) events_->FrameCaptured(frame);
  }
};

}  // namespace mj
