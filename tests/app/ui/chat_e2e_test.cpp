// The client, in this process, against the stand-in's demo table: a chat
// line relayed from another seat reaches the message box and the log, and
// a dynamic emoticon plays at its sender's seat. With MJ_SNAP_DIR set the
// table is also saved there as table-chat.png.
#include "app/client_app.h"
#include "session/chat_relay.h"
#include "support/client_on_standin.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

// The demo table up to its seated players, then the relayed chat.
QString ChatScript() {
  return test::SeatedDemoScript() + QStringLiteral(
      "wait 300\n"
      "send 19 seat=4 v=0,0,0,0 @16=gbk:\"laozhang: 大家好，player1 来了\"\n"
      "wait 300\n"
      "send 19 seat=8 v=3,0,0,5 @16=gbk:\"dongfang\" @217=text:\"dongfang\"\n"
      "wait 600000\n");
}

TEST(ChatEndToEnd, RelayedLineAndEmoticon) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(ChatScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  TableSurface &t = client.form().surface();
  ClientData &d = client.data();
  ucAniGIF *place = t.ucAni_BBQS(1);
  ASSERT_TRUE(PumpUntil([&] { return place->FrameCount() > 0; }, 20000)) << server.lines.join('\n').toStdString();

  const QString line = QStringLiteral("laozhang: 大家好，你 来了");
  EXPECT_EQ(client.form().SysMsgText(1), line);
  EXPECT_EQ(d.Talk.Text1.last(), u' ' + line);
  EXPECT_EQ(d.session.ChatBlinkCount > 0, true);
  EXPECT_TRUE(place->isVisibleTo(&t));
  EXPECT_EQ(place->geometry(), QRectF(EmoticonPlace(1, d.table.scale)).toRect());
  for (int i : {0, 2, 3}) EXPECT_EQ(t.ucAni_BBQS(i)->FrameCount(), 0);

  const QByteArray dir = qgetenv("MJ_SNAP_DIR");
  if (!dir.isEmpty()) {
    // The emoticon at its third frame.
    ASSERT_GE(place->FrameCount(), 3);
    ASSERT_TRUE(PumpUntil([&] { return place->CurrentFrame() == 3; }, 10000));
    test::SettleForPicture(d.table, t);
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
    EXPECT_TRUE(client.form().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/table-chat.png")));
  }
  // Three seconds later the emoticon is gone.
  EXPECT_TRUE(PumpUntil([&] { return place->FrameCount() == 0; }, 20000));
}

// The demo table, then the stand-in echoes the client's own command 19
// frames back to the table, as the server relays them.
QString EchoScript() {
  return test::SeatedDemoScript() + QStringLiteral(
      "expect 19 timeout=60000 seat=1 v=0,0,0,0 @217=0\n"
      "send 19 @5=recv:5,255\n"
      "expect 19 timeout=60000 seat=1 v=1,0,0,3\n"
      "send 19 @5=recv:5,255\n"
      "expect 19 timeout=60000 seat=1 v=3,0,0,5 @16=0 @217=text:\"player1\" @224=0\n"
      "send 19 @5=recv:5,255\n"
      "wait 600000\n");
}

TEST(ChatEndToEnd, OwnLineQuickReplyAndEmoticonComeBackThroughTheServer) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(EchoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  ClientData &d = client.data();
  ASSERT_TRUE(PumpUntil([&] { return d.session.LoggedIn != 0 && !d.Detail[3].username.isEmpty(); }, 20000))
      << server.lines.join('\n').toStdString();
  ChatBarWindows &bar = client.chatBar();

  // A typed line, sent with Enter.
  QLineEdit *chat = client.form().surface().Chat();
  chat->setText(QStringLiteral("大家好"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(chat, &enter);
  EXPECT_TRUE(chat->text().isEmpty());
  ASSERT_TRUE(PumpUntil([&] { return !d.Talk.Text1.isEmpty() && d.Talk.Text1.last().contains(QStringLiteral("说道: 大家好")); }, 20000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(client.form().SysMsgText(1), QStringLiteral("你说道: 大家好"));

  // A quick reply: phrase 3 of the first list.
  bar.SendQuickReply(1, 2);
  const QString phrase = bar.huifu().lists().List1[2];
  frmSpeakBox *bubble = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (bubble = bar.bubbles().Box(0)) != nullptr; }, 20000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(bubble->labPhrase()->text(), phrase);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_TRUE(d.Talk.Text1.last().contains(phrase));

  // An emoticon: shown at once over the own seat, the echo adds the cost.
  d.Detail[0].ucoin = 5000;
  bar.imgword1_Click();
  ASSERT_EQ(bar.SendEmoticon(4), EmoticonClick::Sent);
  TableSurface &t = client.form().surface();
  EXPECT_GT(t.ucAni_BBQS(0)->FrameCount(), 0);
  ASSERT_TRUE(PumpUntil([&] { return d.Talk.Text1.join(QString()).contains(kEmoticonCost); }, 20000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(client.form().SysMsgText(1), kEmoticonCost);
  EXPECT_GT(t.ucAni_BBQS(0)->FrameCount(), 0);
}

}  // namespace
}  // namespace mj
