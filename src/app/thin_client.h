// A first start of the client: reads the lobby's line, connects directly,
// logs in and logs the frames it receives.
#pragma once

#include "session/client_data.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace mj {

class ThinClient : public QObject {
  Q_OBJECT
 public:
  explicit ThinClient(QString commandLine, QObject *parent = nullptr);
  bool Start();

 private:
  void Tick();
  void OnReadyRead();

  QString line_;
  ClientData data_;
  QTcpSocket socket_;
  QTimer tick_;
  bool loginSent_ = false;
};

}  // namespace mj
