// The video relay in the test's own process, on loopback with a certificate
// made for the test. While it lives, clients started in this process, and
// client processes started with its environment, reach it through their test
// switches (its port in place of 8888, its certificate as their CA file).
#pragma once

#include "relay_server.h"
#include "support/pump.h"

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace mj::test {

class VideoRelayForClients {
 public:
  VideoRelayForClients() {
    QString key, error;
    ok_ = dir_.isValid() && relay::MakeSelfSignedCertificate(dir_.path(), &cert_, &key, &error) &&
          server.SetCertificate(cert_, key, &error) && server.Listen(QHostAddress::LocalHost, 0, &error);
    if (!ok_) return;
    qputenv("MJ_TEST_VIDEO_PORT", QByteArray::number(server.Port()));
    qputenv("MJ_TEST_VIDEO_CAFILE", cert_.toLocal8Bit());
  }
  ~VideoRelayForClients() {
    qunsetenv("MJ_TEST_VIDEO_PORT");
    qunsetenv("MJ_TEST_VIDEO_CAFILE");
  }
  VideoRelayForClients(const VideoRelayForClients &) = delete;
  VideoRelayForClients &operator=(const VideoRelayForClients &) = delete;

  bool ok() const { return ok_; }
  const QString &cert() const { return cert_; }
  relay::RelayServer server;

 private:
  QTemporaryDir dir_;
  QString cert_;
  bool ok_ = false;
};

}  // namespace mj::test
