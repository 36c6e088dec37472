// The stand-in lobby: listens on the link endpoint of a caption, may start
// the table client, logs every record it receives and sends the records its
// script or its standard input asks for.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

namespace mjlobby {

struct Record {
  qint32 msg = 0;
  qint32 w = 0;
  qint32 l = 0;
};

// The endpoint of a caption inside the user's runtime folder.
QString EndpointFor(const QString &caption);

class StandInLobby : public QObject {
  Q_OBJECT
 public:
  explicit StandInLobby(QTextStream &out, QObject *parent = nullptr);
  ~StandInLobby() override;

  // Listens for the client; false when the endpoint cannot be made.
  bool Listen(const QString &caption);
  // Starts the client with the lobby's command line as its one argument.
  void StartClient(const QString &program, const QString &commandLine);

  // Queues one command line:
  //   send MSG [W L [N]]  send a record (N times) to every connected client
  //   burst N MSG...   send N records to every connected client in one
  //                    write, the listed messages in turn (w and l 0)
  //   expect MSG       hold the following commands until MSG has arrived
  //   hold             stop reading from the clients: what they send stays
  //                    with them once the system's buffers are full
  //   resume           read from the clients again
  //   close            close the links to the clients, each once what was
  //                    written to it has gone; the endpoint still listens
  //   busy             close the links and stop accepting: the endpoint is
  //                    there, its backlog full, so a new connection waits
  //   ready            accept again
  //   quit [CODE]      stop the lobby (and the client it started)
  //   kill-client      stop the client it started
  // Blank lines and lines starting with '#' are skipped.
  void Command(const QString &line);

 signals:
  void Finished(int code);

 private:
  void OnNewConnection();
  void OnClientData(QLocalSocket *s);
  void Run();
  void Print(const QString &line);
  void DropClients();
  // The endpoint that is there but accepts nothing: a listening socket whose
  // backlog is filled with connections of its own. False when it cannot be
  // made so.
  bool StartBusy();
  void StopBusy();

  QTextStream &out_;
  QLocalServer server_;
  QList<QLocalSocket *> clients_;
  QHash<QLocalSocket *, QByteArray> pending_;
  QProcess client_;
  QStringList queue_;
  QList<qint32> unmatched_;  // received since the last expect matched
  bool running_ = false;
  bool holding_ = false;
  QString path_;
  int busyFd_ = -1;
  QList<int> backlog_;  // the connections that fill the busy endpoint's backlog
};

}  // namespace mjlobby
