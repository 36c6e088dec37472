#include "support/test_paths.h"
#include "platform/lobby_link.h"
#include "support/lobby_process.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace mj {
namespace {

using test::LobbyProcess;
using test::PumpUntil;

TEST(LobbyTool, StartsTheClientAndReportsItsEnd) {
  struct Case {
    QString client;
    const char *line;
  };
  const Case cases[] = {
      {QStringLiteral("/bin/false"), "LOBBY CLIENT EXITED code=1"},
      {mj::test::BinPath(QStringLiteral("no-such-client")), "LOBBY CLIENT FAILED"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    LobbyProcess lobby;
    ASSERT_TRUE(lobby.Start(QStringLiteral("tool test"), {"--client", c.client, "--line", "a$b$127.0.0.1$1"}));
    EXPECT_TRUE(lobby.WaitLine(QString::fromUtf8(c.line)));
  }
}

TEST(LobbyTool, ScriptWaitsForTheClientThenAnswers) {
  QTemporaryFile script;
  ASSERT_TRUE(script.open());
  script.write("# answer a login with a leave request\nexpect 771\nsend 1024\nexpect 1024\nquit 3\n");
  script.flush();
  LobbyProcess lobby;
  ASSERT_TRUE(lobby.Start(QStringLiteral("scripted"), {"--listen-only", "--script", script.fileName()}));

  LocalLobbyLink link(QStringLiteral("scripted"));
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) { got.append(r); });
  PostToLobby(link, 22);
  PostToLobby(link, 771);
  ASSERT_TRUE(PumpUntil([&] { return !got.isEmpty(); }));
  EXPECT_EQ(got, (QList<LobbyRecord>{{1024, 0, 0}}));
  PostToLobby(link, 1024);
  ASSERT_TRUE(lobby.proc.waitForFinished(5000));
  EXPECT_EQ(lobby.proc.exitCode(), 3);
  EXPECT_GE(lobby.IndexOf("LOBBY MATCHED msg=1024"), 0);
}

// The lobby closes its link once what it wrote has gone: the link gets the
// whole burst and the record after it, then finds the link closed. The
// endpoint still listens: the client's next record links again.
TEST(LobbyTool, CloseEndsTheLinksOnceWhatWasWrittenHasGone) {
  LobbyProcess lobby;
  ASSERT_TRUE(lobby.Start(QStringLiteral("closing"), {"--listen-only"}));
  LocalLobbyLink link(QStringLiteral("closing"));
  QList<LobbyRecord> got;
  QObject::connect(&link, &LobbyLink::MessageReceived, [&](const LobbyRecord &r) { got.append(r); });
  ASSERT_TRUE(link.Exists());
  ASSERT_TRUE(lobby.WaitLine("LOBBY CONNECTED"));
  lobby.Command("burst 5000 22 1125\nsend 1024\nclose");
  ASSERT_TRUE(lobby.WaitLine("LOBBY DISCONNECTED"));
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 5001; }, 20000)) << got.size();
  EXPECT_EQ(got.size(), 5001);
  EXPECT_EQ(got.first(), (LobbyRecord{22, 0, 0}));
  EXPECT_EQ(got.last(), (LobbyRecord{1024, 0, 0}));
  // Told to the closed link, a record is dropped; once the link has seen
  // the end of what the lobby wrote, it links again.
  ASSERT_TRUE(PumpUntil([&] {
    PostToLobby(link, 771);
    return lobby.IndexOf("LOBBY RECV msg=771") >= 0;
  }));
  EXPECT_EQ(lobby.Count("LOBBY CONNECTED"), 2);
}

}  // namespace
}  // namespace mj
