// The client, in this process, against the stand-in playing the demo table:
// the own member badge shows the member card, the jade-exchange button the
// exchange window, and its exchange button goes to the client's opener.
#include "app/client_app.h"
#include "session/ui/picture_button.h"
#include "support/client_on_standin.h"
#include "table/ui/pic_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace mj {
namespace {

using test::DemoScript;
using test::PumpUntil;

void Send(QWidget *w, QEvent::Type type) {
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(RewardWindowsEndToEnd, BadgeAndJadeExchangeOpenTheirWindows) {
  test::ClientOnStandin run;
  std::vector<QUrl> opened;
  run.client.openUrl = [&opened](const QUrl &u) { opened.push_back(u); };
  ASSERT_TRUE(run.Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  ClientApp &client = run.client;
  TableSurface &t = client.form().surface();
  ASSERT_TRUE(PumpUntil([&] { return t.img_vip(0)->isVisibleTo(&t); }, 20000))
      << run.server.lines.join('\n').toStdString();
  RewardWindows *windows = client.rewardWindows();
  ASSERT_NE(windows, nullptr);

  Send(t.img_vip(0), QEvent::MouseButtonPress);
  Send(t.img_vip(0), QEvent::MouseButtonRelease);
  ASSERT_NE(windows->memberIfMade(), nullptr);
  EXPECT_TRUE(windows->memberIfMade()->isVisible());
  EXPECT_EQ(windows->memberIfMade()->cardPicture(), 425);  // member level 1

  Send(t.ImgJadeExch(), QEvent::MouseButtonPress);
  Send(t.ImgJadeExch(), QEvent::MouseButtonRelease);
  ASSERT_NE(windows->exchangeIfMade(), nullptr);
  ExchangeWindow &w = *windows->exchangeIfMade();
  EXPECT_TRUE(w.isVisible());
  Send(w.exchangeButton(), QEvent::MouseButtonPress);
  Send(w.exchangeButton(), QEvent::MouseButtonRelease);
  // No web.ini is shipped: without a site nothing opens.
  const QString site = client.data().session.OperatorSite;
  if (site.isEmpty()) {
    EXPECT_TRUE(opened.empty());
  } else {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), site + QStringLiteral("/duihuan"));
  }
}

}  // namespace
}  // namespace mj
