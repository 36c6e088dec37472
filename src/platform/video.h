// The video chat as the table uses it: the camera and the peer transport
// between the seats. The null implementations have no capture device and
// no connection; a real one comes with the video chat.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace mj {

class VideoCamera {
 public:
  virtual ~VideoCamera() = default;
  virtual void Start() = 0;
  // The component's four settings: two flags, a number, a flag.
  virtual void Configure(bool first, bool second, int number, bool third) = 0;
  // 0 when a capture device is present and usable.
  virtual int DeviceState() = 0;
  virtual void Stop() = 0;
};

class NullVideoCamera : public VideoCamera {
 public:
  void Start() override {}
  void Configure(bool, bool, int, bool) override {}
  int DeviceState() override { return -1; }
  void Stop() override {}
};

// The peer transport: numbered slots 1 to SlotCount(), each with a player's
// name and a state (10 or more: connected; 0 or below: free).
class PeerTransport {
 public:
  virtual ~PeerTransport() = default;
  virtual void Login(const QString &ownName) = 0;
  virtual void RequestPeer(int slot, const QString &name) = 0;
  virtual void DropPeer(int slot) = 0;
  virtual void Stop() = 0;
  virtual int SlotState(int slot) const = 0;
  virtual QString SlotName(int slot) const = 0;
  virtual int SlotCount() const = 0;
  virtual void SetSlotCount(int n) = 0;
  // The video server's address and port, set before a login.
  virtual void SetHost(const QString &address, int port) { (void)address, (void)port; }
  // Leaves the video server; the next Login starts anew.
  virtual void Logout() {}
};

class NullPeerTransport : public PeerTransport {
 public:
  void Login(const QString &) override {}
  void RequestPeer(int, const QString &) override {}
  void DropPeer(int) override {}
  void Stop() override {}
  int SlotState(int) const override { return 0; }
  QString SlotName(int) const override { return {}; }
  int SlotCount() const override { return 3; }
  void SetSlotCount(int) override {}
};

// A transport for tests: slots that the test fills, and every call kept.
class FakePeerTransport : public PeerTransport {
 public:
  std::array<QString, 4> names;  // index 1-3
  std::array<int, 4> states{};
  int count = 3;
  std::vector<QString> calls;  // "login x", "request 2 x", "drop 2", "stop"

  void Login(const QString &n) override { calls.push_back(QStringLiteral("login ") + n); }
  void RequestPeer(int s, const QString &n) override {
    calls.push_back(QStringLiteral("request %1 %2").arg(s).arg(n));
  }
  void DropPeer(int s) override { calls.push_back(QStringLiteral("drop %1").arg(s)); }
  void Stop() override { calls.push_back(QStringLiteral("stop")); }
  int SlotState(int s) const override { return Valid(s) ? states[static_cast<std::size_t>(s)] : 0; }
  QString SlotName(int s) const override { return Valid(s) ? names[static_cast<std::size_t>(s)] : QString(); }
  int SlotCount() const override { return count; }
  void SetSlotCount(int n) override {
    count = n;
    calls.push_back(QStringLiteral("slots %1").arg(n));
  }
  void SetHost(const QString &address, int port) override {
    calls.push_back(QStringLiteral("host %1:%2").arg(address).arg(port));
  }
  void Logout() override { calls.push_back(QStringLiteral("logout")); }

 private:
  static bool Valid(int s) { return s >= 1 && s <= 3; }
};

// A camera for tests: the device state is set by the test; calls are kept.
class FakeVideoCamera : public VideoCamera {
 public:
  int device = -1;
  std::vector<QString> calls;
  void Start() override { calls.push_back(QStringLiteral("start")); }
  void Configure(bool a, bool b, int n, bool c) override {
    calls.push_back(QStringLiteral("configure %1 %2 %3 %4").arg(a).arg(b).arg(n).arg(c));
  }
  int DeviceState() override {
    calls.push_back(QStringLiteral("state"));
    return device;
  }
  void Stop() override { calls.push_back(QStringLiteral("stop")); }
};

}  // namespace mj
