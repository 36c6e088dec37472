// The table-server stand-in: listens on loopback, cuts what a client sends
// into 272-byte frames, logs each one and plays a script.
#pragma once

#include "script.h"
#include "steps.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>

namespace mj::standin {

// The Content-Type a served file goes with: what its name's ending says
// (.html and .htm text/html, .xml text/xml); a file whose name says
// nothing goes as text/html when it starts as a web page does (a pane's
// second address, the page's name with ".gamead"), else as
// application/octet-stream.
QByteArray ServedType(const QString &name, const QByteArray &body);

class Standin : public QObject, private Context {
  Q_OBJECT
 public:
  explicit Standin(StepList steps, QObject *parent = nullptr);
  ~Standin() override;

  // Listens on 127.0.0.1; port 0 takes any free port.
  bool Listen(quint16 port, QString *error);
  quint16 Port() const { return server_.serverPort(); }

  // Serves the regular files of folder (by name, 4 MiB at most each) over
  // HTTP on 127.0.0.1 at any free port; the script's url: and md5: fields
  // name them. Logs "HTTP <port>" and one "GET <path> <status>" a request.
  bool Serve(const QString &folder, QString *error);
  quint16 HttpPort() const { return http_.serverPort(); }

  // After the script is done, keep taking connections and logging frames.
  void SetLinger(bool on) { linger_ = on; }

  // Starts the script from the event loop.
  void Start();

 signals:
  // One log line: PORT, ACCEPT, RECV, SEND, CLOSED, PARTIAL, DONE or FAIL.
  void Output(const QString &line);
  // The script has ended: ok after DONE, not ok after FAIL.
  void Finished(bool ok);

 private:
  // Context.
  RunState &State() override { return state_; }
  bool Connected() const override;
  bool AcceptNext() override;
  void CloseConnection() override;
  void Send(const WireFrame &f, int length = kFrameLen) override;
  std::optional<WireFrame> TakeFrame(bool passOpeningHeartbeats) override;
  void DropFrames() override;
  std::optional<ReceivedFrame> TakeReceived() override;
  qint64 NowMs() const override { return clock_.elapsed(); }
  void WakeAfter(int ms) override;
  void Log(const QString &line) override { emit Output(line); }
  void OnPulse();

  struct Block {
    const StepList *steps;
    std::size_t index;
    int passesLeft;  // 0 = endless
  };

  void Advance();
  void OnDeadline();
  void StepFinished();
  void Finish(bool ok, const QString &failure);
  void OnNewConnection();
  void ReadSocket();
  void OnDisconnected();
  void Leave();
  void OnHttpConnection();
  Step *CurrentStep() const;

  StepList steps_;
  RunState state_;
  QTcpServer server_;
  QTcpServer http_;
  QPointer<QTcpSocket> socket_;
  bool connected_ = false;
  int connectionNo_ = 0;
  QByteArray partial_;
  std::deque<ReceivedFrame> frames_;
  qint64 lastArrivalMs_ = -1;  // the current connection's latest frame from the client's send ring
  bool onlyHeartbeats_ = true;  // the current connection has carried nothing else yet
  // The client's leave frame came after may-leave: no step runs any more,
  // the script ends once the client has closed.
  bool leaving_ = false;
  // A short pulse tells whether the stand-in keeps up: frames read just
  // after a late pulse are not judged by their gaps.
  QTimer pulse_;
  qint64 lastPulseMs_ = 0;
  qint64 lastStallMs_ = -1000;
  QElapsedTimer clock_;
  QTimer wake_;
  std::vector<Block> stack_;
  QTimer deadline_;
  bool stepStarted_ = false;
  bool advancing_ = false;
  bool again_ = false;
  bool running_ = false;
  bool linger_ = false;
  bool lingering_ = false;
};

}  // namespace mj::standin
