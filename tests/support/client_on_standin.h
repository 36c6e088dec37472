// The client application in the test's own process against the stand-in
// server playing a script, message boxes closing themselves. At the end the
// stand-in goes first, so the client has seen its socket close before it is
// taken down.
#pragma once

#include "app/client_app.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSize>
#include <QStringList>

namespace mj::test {

namespace detail {
// Set before the client is made.
struct BoxesCloseThemselves {
  BoxesCloseThemselves() { qputenv("MJ_TEST_AUTOCLOSE_BOXES", "1"); }
};
}  // namespace detail

class ClientOnStandin : private detail::BoxesCloseThemselves {
 public:
  ClientOnStandin() = default;
  // The client's countdowns and waits pass clockRate times as fast.
  explicit ClientOnStandin(double clockRate) : client(clockRate) {}
  // ... and the sound device 'makeSoundDevice' makes in place of the
  // system's.
  ClientOnStandin(double clockRate, ClientApp::SoundDeviceMaker makeSoundDevice)
      : client(clockRate, std::move(makeSoundDevice)) {}
  // ... on a screen of this size, which chooses the table window's size.
  explicit ClientOnStandin(QSize screen) : client(1.0, {}, screen) {}
  ClientOnStandin(const ClientOnStandin &) = delete;
  ClientOnStandin &operator=(const ClientOnStandin &) = delete;
  ~ClientOnStandin() {
    server.Stop();
    PumpUntil([&] { return !client.session().Connected(); }, 5000);
    for (const QString &path : removeAtEnd) QFile::remove(path);
  }

  // Starts the stand-in with 'script', then the client logging in to it
  // directly (no lobby) as 'name' with 'token'.
  ::testing::AssertionResult Start(const QString &script, const QString &name, const QString &token) {
    if (!server.Start(script)) return ::testing::AssertionFailure() << "the stand-in did not start";
    const int code = client.Start(DirectLine(name, token, server.port));
    if (code != -1) return ::testing::AssertionFailure() << "the client's start ended with " << code;
    return ::testing::AssertionSuccess();
  }

  // Starts the stand-in with 'script', which then keeps taking and letting
  // go connections, and the client watching its room (the spectator's
  // command line).
  ::testing::AssertionResult StartWatching(const QString &script) {
    const QString keepAccepting = QStringLiteral(R"(
loop
  expect-close timeout=0
  accept timeout=0
end
)");
    if (!server.Start(script + keepAccepting)) return ::testing::AssertionFailure() << "the stand-in did not start";
    const int code = client.Start(QStringLiteral("watcher$token123$127.0.0.1$%1$Room$100003").arg(server.port));
    if (code != -1) return ::testing::AssertionFailure() << "the client's start ended with " << code;
    return ::testing::AssertionSuccess();
  }

  StandinProcess server;
  ClientApp client;
  // Files the run leaves behind, removed once the client is disconnected.
  QStringList removeAtEnd;
};

}  // namespace mj::test
