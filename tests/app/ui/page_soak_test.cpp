// What an ordinary session costs the client over its figure when the first
// advertisement page opened, round after round: run by tools/page-soak.sh
// on an X display (MJ_PAGE_SOAK_ROUNDS rounds in the room MJ_PAGE_SOAK_ROOM,
// stakes or match), never by the test suite, which it would hold for an
// hour or more. Both panes show ordinary pages (a picture-sized
// advertisement with a gentle animation); every round ends with a seat
// change, which opens the seat-change pane's page; after every settlement
// one of the room's panels is opened by its button and closed again. Each
// settlement prints the client's RssAnon (this process: the client and the
// little that drives it) over the base the pages' guard logged, and the
// highest rise seen so far; the end prints the figures and any page stop.
#include "app/client_app.h"
#include "match/ui/match_panel_widgets.h"
#include "media/ui/inode_pic.h"
#include "platform/app_folders.h"
#include "session/page_memory.h"
#include "support/category_log.h"
#include "support/client_on_standin.h"
#include "support/match_room_script.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace mj {
namespace {

using test::PumpUntil;

// An ordinary advertisement: a picture-sized box with a line of text and a
// colour that slowly goes back and forth.
QByteArray OrdinaryPage(const char *colour) {
  return QStringLiteral(
             "<!DOCTYPE html><html><head><style>html, body { margin: 0; height: 100%; font: 12px sans-serif; }"
             "@keyframes glow { from { background: %1; } to { background: #ffffff; } }"
             "body { animation: glow 2s ease-in-out infinite alternate; }</style></head>"
             "<body><div>今日特惠 · 新手礼包</div></body></html>")
      .arg(QLatin1String(colour))
      .toUtf8();
}

// The client's RssAnon now, in kB.
qint64 OwnKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const std::optional<qint64> bytes = RssAnonBytes(f.readAll());
  return bytes ? *bytes / 1024 : -1;
}

// A press and release of the left button on w at 'at'.
void Press(QWidget *w, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
}

// A point of the table where none of its controls lies.
QPoint BareTable(TableSurface &table) {
  for (int y = 4; y < table.height(); y += 8) {
    for (int x = table.width() / 2; x < table.width(); x += 8) {
      if (table.childAt(x, y) == nullptr) return {x, y};
    }
  }
  return {-1, -1};
}

TEST(PageSoak, RoundsWithBothPanesOnOrdinaryPages) {
  const int rounds = qEnvironmentVariableIntValue("MJ_PAGE_SOAK_ROUNDS");
  if (rounds <= 0) GTEST_SKIP() << "run by tools/page-soak.sh";
  const bool match = qEnvironmentVariable("MJ_PAGE_SOAK_ROOM") == QStringLiteral("match");
  // The client shows panes only with the browser's sandbox, which cannot
  // run as root, turned off by the user: as the script runs it.
  ASSERT_TRUE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));

  QTemporaryDir served;
  ASSERT_TRUE(served.isValid());
  for (const auto &[name, colour] : {std::pair{"ad.html", "#f0a030"}, std::pair{"ad.html.gamead", "#30a0f0"}}) {
    QFile f(served.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(OrdinaryPage(colour));
  }
  ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("tools/scripts/data/match.xml")),
                          served.filePath(QStringLiteral("match.xml"))));

  // The room as the tools' scripts have it, the login answer carrying the
  // page's address, then round after round.
  QString script;
  if (match) {
    script = test::MatchRoomScript();
    ASSERT_TRUE(script.endsWith(QStringLiteral("\nwait 300\n")));
    script.chop(QStringLiteral("wait 300\n").size());
  } else {
    script = test::ToolScript(QStringLiteral("stakes.script"));
    script.truncate(script.indexOf(QStringLiteral("# One round")));
    script.replace(QRegularExpression(QStringLiteral("^accept timeout=0$"), QRegularExpression::MultilineOption),
                   QStringLiteral("accept timeout=20000"));
  }
  const QString login = QStringLiteral("send 18 seat=1 v=0,3,0,1");
  ASSERT_TRUE(script.contains(login));
  script.replace(login, login + QStringLiteral(" @16=url:\"ad.html\""));
  script += QStringLiteral(
                "wait 500\nplay seed=2026 seat=1 secs=15 countdown=1 reseat=1 rounds=%1 answer=300 pace=20 timeout=0 "
                "titles=雀士,雀师,雀圣,新手\nwait 600000\n")
                .arg(rounds);

  test::CategoryLog pageLog("mj.session.webpane");
  test::ClientOnStandin run(QSize(1280, 1024));
  for (const char *f : {"match.xml", "tmp.xml", "userinfo.ini"})
    run.removeAtEnd.append(WritableFolder() + QLatin1Char('/') + QLatin1String(f));
  ASSERT_TRUE(run.server.Start(script, 0, {QStringLiteral("--serve"), served.path()}));
  ClientApp &client = run.client;
  ASSERT_EQ(client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
  TableSurface &table = client.form().surface();
  const auto fail = [&] { return run.server.IndexOf(QStringLiteral("FAIL")) >= 0; };

  static const QRegularExpression baseLine(QStringLiteral("the pages may add \\d+ kB over (\\d+) kB"));
  qint64 baseKb = 0;
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (const QString &l : pageLog.lines()) {
          if (const auto m = baseLine.match(l); m.hasMatch()) baseKb = m.captured(1).toLongLong();
        }
        return baseKb > 0 || fail();
      },
      120000))
      << run.server.lines.join('\n').toStdString();
  ASSERT_GT(baseKb, 0);
  std::printf("SOAK room=%s rounds=%d base=%lld kB\n", match ? "match" : "stakes", rounds,
              static_cast<long long>(baseKb));
  std::fflush(stdout);

  qint64 peakKb = OwnKb();
  qint64 roundPeakKb = 0;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const qint64 kb = OwnKb();
    peakKb = std::max(peakKb, kb);
    roundPeakKb = std::max(roundPeakKb, kb);
  });
  sampler.start(100);

  // The room's panels, opened in turn after each settlement.
  struct Panel {
    QWidget *button;
    QWidget *panel;
  };
  QList<Panel> panels;
  if (match) {
    MatchPanelWidgets &widgets = client.matchSide().ui().widgets();
    const MatchPanelWidgets::Controls &mc = widgets.controls();
    ASSERT_TRUE(PumpUntil([&] { return mc.ImgShowMatch->isVisible() && mc.ImgShowSort->isVisible(); }, 60000));
    panels = {{mc.ImgShowMatch, widgets.Panel(MatchPanelId::Match)}, {mc.ImgShowSort, widgets.Panel(MatchPanelId::Rank)}};
  } else {
    for (const auto &[button, panel] : {std::pair{"Img_buy_bt", "Pic_buy"}, std::pair{"Img_yan", "Pic_chipinfo"},
                                        std::pair{"bt_prizesort", "Pic_prizesort"}}) {
      panels.append(Panel{client.form().findChild<QWidget *>(QLatin1String(button)),
                     client.form().findChild<QWidget *>(QLatin1String(panel))});
      ASSERT_NE(panels.last().button, nullptr) << button;
      ASSERT_NE(panels.last().panel, nullptr) << panel;
    }
  }

  QElapsedTimer lasted;
  lasted.start();
  int opened = 0;
  int unopened = 0;
  qint64 highestRise = 0;
  for (int r = 1; r <= rounds; ++r) {
    const QString settled = QStringLiteral("SETTLED round=%1 ").arg(r);
    ASSERT_TRUE(PumpUntil([&] { return run.server.IndexOf(settled) >= 0 || fail(); }, 600000))
        << "round " << r << "\n"
        << run.server.lines.mid(std::max<qsizetype>(0, run.server.lines.size() - 40)).join('\n').toStdString();
    ASSERT_FALSE(fail()) << run.server.lines.mid(std::max<qsizetype>(0, run.server.lines.size() - 40)).join('\n').toStdString();
    // The stand-in's lines of the round are dropped: kept, they would grow
    // this process round after round (a few hundred kB each).
    run.server.lines.clear();
    // One panel opened by its button, then closed by a press on the table.
    const Panel &p = panels[(r - 1) % panels.size()];
    if (p.button->isVisible()) {
      QTest::mouseClick(p.button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      if (PumpUntil([&] { return p.panel->isVisible(); }, 5000)) {
        ++opened;
        PumpUntil([] { return false; }, 500);
        const QPoint bare = BareTable(table);
        if (bare.x() >= 0) Press(&table, bare);
        if (!PumpUntil([&] { return !p.panel->isVisible(); }, 3000)) {
          QTest::mouseClick(p.button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        }
      } else {
        ++unopened;
      }
    } else {
      ++unopened;
    }
    const qint64 nowKb = OwnKb();
    highestRise = std::max(highestRise, peakKb - baseKb);
    std::printf("ROUND %d rise=%lld kB round_peak_rise=%lld kB peak_rise=%lld kB seconds=%lld\n", r,
                static_cast<long long>(nowKb - baseKb), static_cast<long long>(roundPeakKb - baseKb),
                static_cast<long long>(highestRise), static_cast<long long>(lasted.elapsed() / 1000));
    roundPeakKb = 0;
    std::fflush(stdout);
  }
  sampler.stop();
  const QStringList stops = pageLog.lines().filter(QStringLiteral("page stopped"));
  const QStringList noPage = pageLog.lines().filter(QStringLiteral("no page at work"));
  const qsizetype loads2 = pageLog.lines().filter(QStringLiteral("\"WebBrowser2\" page loaded")).size();
  std::printf(
      "SOAK DONE room=%s rounds=%d base=%lld kB highest_rise=%lld kB trip=%lld kB bound=%lld kB "
      "seconds_per_round=%.1f panels_opened=%d not_opened=%d seat_change_pages_loaded=%lld stops=%lld "
      "no_page_at_work_notes=%lld\n",
      match ? "match" : "stakes", rounds, static_cast<long long>(baseKb), static_cast<long long>(highestRise),
      static_cast<long long>(kPageMemoryTrip / 1024), static_cast<long long>(kPageMemoryBound / 1024),
      static_cast<double>(lasted.elapsed()) / 1000.0 / rounds, opened, unopened, static_cast<long long>(loads2),
      static_cast<long long>(stops.size()), static_cast<long long>(noPage.size()));
  for (const QString &l : stops + noPage) std::printf("  %s\n", qPrintable(l));
  std::fflush(stdout);
  // No ordinary session stops a page; the highest rise against the trip is
  // the margin, printed above.
  EXPECT_TRUE(stops.isEmpty());
}

}  // namespace
}  // namespace mj
