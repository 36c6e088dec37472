// The tournament on a real table, offscreen: the server's commands go
// through the side's port into the real tournament module and its
// configuration road (a local file, no download), and the real panel
// widgets, the table's coin labels and goods button show the result.
#include "table_match_side_fixture.h"

#include "hands/table_input.h"
#include "hands/ui/table_input_view.h"
#include "match/match_config_road.h"
#include "match/zoom_plan.h"
#include "media/ui/inode_pic.h"
#include "support/config_road_fixture.h"
#include "support/fake_config_downloader.h"
#include "support/stub_props.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace mj {
namespace {

using match_testing::CommandFrame;
using match_testing::PutLe;
using match_testing::PutText;

// Seconds since 1970 of a time of day on one day.
constexpr std::uint32_t kDay = 20000u * 86400u;
constexpr std::uint32_t At(int h, int mi) { return kDay + static_cast<std::uint32_t>(h * 3600 + mi * 60); }

void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Click(QWidget *w) {
  Mouse(w, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
}
void Move(QWidget *w) { Mouse(w, QEvent::MouseMove, {2, 2}, Qt::NoButton, Qt::NoButton); }

struct TournamentTable : testing::SideFixture {
  TableSurface *surface = made.get();
  QTemporaryDir dir;
  FakeConfigDownloader downloader;
  std::unique_ptr<MatchConfigRoad> road;
  const QByteArray file = testing::SmallMatchConfig(2, "Cup");
  PictureIds ids;
  QWidget main;
  std::unique_ptr<TableInputView> registry;
  testing::StubProps props;
  std::unique_ptr<TableInput> input;

  TournamentTable() {
    road = std::make_unique<MatchConfigRoad>(module->env(), downloader, dir.path());
    module->SetConfigRoad(*road);
    side.records().G_MatchType = 1;
    d.session.LoggedIn = -1;
    d.Detail[0].username = QStringLiteral("me");
    QFile f(dir.filePath(QStringLiteral("c.xml")));
    if (f.open(QIODevice::WriteOnly)) f.write(file);
    InitPictureIds(ids, 1.0);
    registry = std::make_unique<TableInputView>(main, *surface, pictures, ids);
    side.JoinTable(*registry);
    input = std::make_unique<TableInput>(d, *registry, props);
  }

  void Send(const Frame &f) { side.port().MsgDecode_Match(f); }
  const MatchPanelWidgets::Controls &c() { return side.ui().widgets().controls(); }
  MatchPanelState &state() { return side.panels().state(); }

  // Command 80 naming the file in the folder, the server time at 9:58 and
  // the list of matches 1 (coming round 10:00) and 2 (11:00).
  void Announce() {
    Send(testing::MatchConfigFrame(testing::DigestOf(file), "http://h/c.xml"));
    Frame time = CommandFrame(81);
    PutLe(time, 16, At(9, 58), 4);
    Send(time);
    Frame list = CommandFrame(82);
    list[16] = 2;
    for (int i = 0; i < 2; ++i) {
      const int b = 17 + 14 * i;
      PutLe(list, b, static_cast<std::uint64_t>(i + 1), 4);
      PutLe(list, b + 4, i == 0 ? At(10, 0) : At(11, 0), 4);
      PutLe(list, b + 8, 1800, 4);
      PutLe(list, b + 12, 1, 2);
    }
    Send(list);
  }
  // Command 74: the player plays in match 1's coming round (or in none).
  void States(bool playing) {
    Frame f = CommandFrame(74);
    if (playing) {
      f[16] = 1;
      PutLe(f, 17, 1, 4);
      PutLe(f, 21, At(10, 0), 4);
      f[25] = 2;
    }
    Send(f);
  }
  // Command 72: the sign-up for match 1's coming round taken, `count`
  // players signed up.
  void SignedUp(int count) {
    Frame f = CommandFrame(72);
    PutLe(f, 16, 1, 4);
    PutLe(f, 20, At(10, 0), 4);
    f[24] = 1;
    PutLe(f, 25, static_cast<std::uint64_t>(count), 2);
    PutLe(f, 27, 3, 4);
    Send(f);
  }
  // Command 79: a batch of match 1's ranks from place `first`.
  void Ranks(int first, const std::vector<std::pair<QString, int>> &rows) {
    Frame f = CommandFrame(79);
    PutLe(f, 16, 1, 4);
    PutLe(f, 20, At(10, 0), 4);
    PutLe(f, 24, static_cast<std::uint64_t>(first), 2);
    PutLe(f, 26, rows.size(), 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int b = 28 + 36 * static_cast<int>(i);
      PutText(f, b, rows[i].first);
      PutLe(f, b + 32, static_cast<std::uint64_t>(rows[i].second), 4);
    }
    Send(f);
  }
  void RunZoom(MatchPanelId panel) {
    for (int i = 0; i < kZoomSteps && side.ui().widgets().Zoom(panel).Busy(); ++i) {
      clock.ms += kZoomStepGapMs;
      side.ui().widgets().Zoom(panel).Tick();
    }
  }
  void OpenRankPanel() {
    Click(c().ImgShowSort);
    RunZoom(MatchPanelId::Rank);
  }
  void OpenMatchPanel() {
    Click(c().ImgShowMatch);
    RunZoom(MatchPanelId::Match);
  }
};

// A new configuration file after leaving and logging in again finds the
// panels as they start: the strip button beside the strip, not over it, and
// no place line of the previous session on the rank panel.
TEST(TournamentTable, ANewLoginFindsThePanelsAtTheirStart) {
  TournamentTable t;
  t.Announce();
  t.States(true);
  ASSERT_TRUE(t.c().ImgShowMatch->isVisible());
  ASSERT_TRUE(t.c().ImgShowSort->isVisible());
  t.SignedUp(120);
  t.OpenRankPanel();
  ASSERT_TRUE(t.c().Pic_sortDetail->isVisible());
  t.Ranks(1, {{QStringLiteral("a"), 90}, {QStringLiteral("b"), 80}, {QStringLiteral("me"), 70}});
  ASSERT_EQ(t.c().LblSortInfo[0]->text(), QStringLiteral("3/120"));
  Click(t.c().ImgCloseList[1]);
  Click(t.c().ImgOpenMatchBtn);  // the strip slides out
  ASSERT_FALSE(t.c().ImgShowMatch->isVisible());

  t.side.LeaveTable();
  t.Announce();
  t.States(true);
  ASSERT_TRUE(t.c().ImgShowMatch->isVisible());
  EXPECT_EQ(t.c().ImgShowMatch->x(), 3);
  EXPECT_EQ(t.c().ImgOpenMatchBtn->x(), t.c().ImgShowMatch->x() + 94) << "the button stands beside the strip";
  EXPECT_EQ(t.c().ImgOpenMatchBtn->picId(), matchpic::kStripButtonShown);
  t.OpenRankPanel();
  ASSERT_TRUE(t.c().Pic_sortDetail->isVisible());
  EXPECT_EQ(t.c().LblSortInfo[0]->text(), QString()) << "no place line of the previous session";
}

// A list announced anew that no match states follow is linked to the
// configuration when it is first needed: by the sign-up reply's prize table
// and by the match panel that opens on it.
TEST(TournamentTable, AFreshListIsLinkedWhereItIsUsed) {
  TournamentTable t;
  t.Announce();
  t.States(false);
  ASSERT_TRUE(t.c().ImgShowMatch->isVisible());
  Frame list = CommandFrame(82);  // the same two matches announced again
  list[16] = 2;
  for (int i = 0; i < 2; ++i) {
    PutLe(list, 17 + 14 * i, static_cast<std::uint64_t>(i + 1), 4);
    PutLe(list, 21 + 14 * i, i == 0 ? At(10, 0) : At(11, 0), 4);
    PutLe(list, 25 + 14 * i, 1800, 4);
  }
  t.Send(list);
  t.SignedUp(12);
  const CurMatchRec &first = t.side.records().CurMatch[1];
  EXPECT_EQ(first.AllMatchIdx, 1);
  ASSERT_FALSE(first.PrizeTable.empty());
  EXPECT_FALSE(first.PrizeTable[0][0].isEmpty()) << "the sign-up reply builds the prize table";

  t.OpenMatchPanel();
  ASSERT_TRUE(t.c().Pic_matchDetail->isVisible());
  EXPECT_EQ(t.c().lines[0].LblMathName->text(), QStringLiteral("云雀Cup"));
  EXPECT_EQ(t.c().lines[1].LblMathName->text(), QStringLiteral("云雀Cup"));
  EXPECT_EQ(t.c().LblShowName->text(), QStringLiteral("云雀Cup")) << "the detail box shows the first line's match";
}

// A rank batch that starts on the first page redraws page 1 while a later
// page is shown; a batch further down only renews the page count.
TEST(TournamentTable, ARankBatchFromTheFirstPageIsDrawnOnAnyPage) {
  TournamentTable t;
  t.Announce();
  t.States(true);
  t.OpenRankPanel();
  for (int first = 1; first <= 19; first += 6) {
    std::vector<std::pair<QString, int>> rows;
    for (int i = 0; i < 6 && first + i <= 22; ++i) rows.emplace_back(QStringLiteral("p%1").arg(first + i), 100 - first - i);
    t.Ranks(first, rows);
  }
  ASSERT_EQ(t.c().LblshowPage[1]->text(), QStringLiteral("1/3"));
  Click(t.c().ImgDownpage[1]);
  ASSERT_EQ(t.c().LblshowPage[1]->text(), QStringLiteral("2/3"));
  t.Ranks(23, {{QStringLiteral("p23"), 1}});
  EXPECT_EQ(t.c().LblshowPage[1]->text(), QStringLiteral("2/3")) << "page 2 stays";
  ASSERT_FALSE(t.state().rank.list.rows.empty());
  EXPECT_EQ(t.state().rank.list.rows.front().place, QStringLiteral("11"));

  t.Ranks(1, {{QStringLiteral("x"), 9}, {QStringLiteral("me"), 8}});
  const RankDrawing &drawn = t.state().rank.list;
  ASSERT_EQ(drawn.rows.size(), 2u) << "the shorter list drops the old rows";
  EXPECT_EQ(drawn.rows[0].name, QStringLiteral("x"));
  EXPECT_EQ(drawn.rows[1].name, QStringLiteral("me"));
  EXPECT_FALSE(t.c().LblshowPage[1]->isVisible()) << "one page: no paging";
  EXPECT_FALSE(t.c().ImgDownpage[1]->isVisible());
  EXPECT_EQ(t.c().LblSortInfo[0]->text(), QStringLiteral("2/0"));
}

// The clock signs the player up by itself within the server's lead; once
// the sign-up is taken the strip turns to the signed-up lines.
TEST(TournamentTable, TheStripFollowsTheAutomaticSignUp) {
  TournamentTable t;
  t.clock.ms = 1000;
  Frame lead = CommandFrame(90);
  PutLe(lead, 16, 300, 4);
  t.Send(lead);
  t.Announce();
  t.States(false);
  QStringList seen;
  for (int s = 0; s < 3; ++s) {
    t.side.PeriodicWork();
    seen << t.c().ImgShowMatch->iCaption();
    t.clock.ms += 14500;
  }
  EXPECT_EQ(seen.last(), QStringLiteral("点击报名")) << seen.join(u'|').toStdString();
  EXPECT_NE(t.side.records().CurMatch[1].PlayerTick, 0) << "the sign-up was asked";
  t.SignedUp(12);
  seen.clear();
  for (int s = 0; s < 3; ++s) {
    t.clock.ms += 14500;
    t.side.PeriodicWork();
    seen << t.c().ImgShowMatch->iCaption();
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("云雀Cup"), QStringLiteral("12人已报名"), QStringLiteral("剩1分开始")}));
}

// A tournament table whose rank panel the player has opened.
struct RankPanelOpen : TournamentTable {
  QWidget *panel = nullptr;
  RankPanelOpen() {
    Announce();
    States(true);
    OpenRankPanel();
    panel = c().Pic_sortDetail;
  }
  // The stacking place among the table's children (higher is in front).
  qsizetype Order(const QObject *w) const { return surface->children().indexOf(w); }
};

// The table's claim buttons, brought to the front when they light up at a
// prompt, the chi and gang choice pictures and the claim word come over an
// open rank panel and stay over it when a tile is brought to the front
// after them; the tile stays under the panel. The panel opened again comes
// over them until the next prompt.
TEST(TournamentTable, ClaimControlsComeOverAnOpenPanelAndTilesStayUnder) {
  RankPanelOpen t;
  QWidget *panel = t.panel;
  ASSERT_TRUE(panel->isVisible());
  const auto order = [&](const QObject *w) { return t.Order(w); };
  std::vector<PicLabel *> claims;
  for (int i = 0; i < 6; ++i) claims.push_back(t.surface->Operation(i));
  for (int i = 0; i < 6; ++i) claims.push_back(t.surface->Chi(i));
  for (int i = 0; i < 6; ++i) claims.push_back(t.surface->Gang(i));
  claims.push_back(t.surface->Words());
  PicLabel *tile = t.surface->MJ_Image(1);
  ASSERT_NE(tile, nullptr);
  for (PicLabel *w : claims) {
    ASSERT_NE(w, nullptr);
    w->show();
    w->raise();
  }
  tile->show();
  tile->raise();
  for (std::size_t k = 0; k < claims.size(); ++k) {
    EXPECT_GT(order(claims[k]), order(panel)) << "claim control " << k;
    if (k > 0) {
      EXPECT_GT(order(claims[k]), order(claims[k - 1])) << "claim control " << k;
    }
  }
  EXPECT_GT(order(panel), order(tile));
  // Opened again, the panel is on top; the next prompt's row comes over it.
  Click(t.c().ImgCloseList[1]);
  ASSERT_FALSE(panel->isVisible());
  t.OpenRankPanel();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_GT(order(panel), order(claims[0]));
  claims[0]->raise();
  EXPECT_GT(order(claims[0]), order(panel));
}

// The clock brought to the front at a prompt (its picture, then its
// seconds) comes over an open rank panel and stays over it when a tile is
// brought to the front after it; brought to the front for the restart
// countdown it stays under the panel.
TEST(TournamentTable, ThePromptsClockComesOverAnOpenPanel) {
  RankPanelOpen t;
  QWidget *panel = t.panel;
  ASSERT_TRUE(panel->isVisible());
  const auto order = [&](const QObject *w) { return t.Order(w); };
  QWidget *clock = t.surface->Time_Img();
  QWidget *number = t.surface->Number();
  PicLabel *tile = t.surface->MJ_Image(1);
  ASSERT_NE(tile, nullptr);
  clock->show();
  number->show();
  tile->show();
  for (int prompt = 0; prompt < 2; ++prompt) {
    SCOPED_TRACE(prompt);
    t.surface->BringClockToFront(TableSurface::ClockFront::Prompt);
    tile->raise();
    EXPECT_GT(order(clock), order(panel));
    EXPECT_GT(order(number), order(clock));
    EXPECT_GT(order(panel), order(tile));
    t.surface->BringClockToFront(TableSurface::ClockFront::Restart);
    EXPECT_GT(order(panel), order(number));
    EXPECT_GT(order(panel), order(clock));
  }
}

// Commands 91 and 92 write the coin labels of the seats; command 85 brings
// the goods button up when it was hidden.
TEST(TournamentTable, CoinAndGoodsCommandsReachTheTable) {
  TournamentTable t;
  t.d.Detail[0].ucoin = 52000;
  t.d.Detail[2].uid = QStringLiteral("u2");
  t.d.Detail[2].ucoin = 700;
  Frame own = CommandFrame(91);
  PutLe(own, 17, 300, 8);
  PutText(own, 25, QStringLiteral("恭喜您获得%d金币"));
  t.Send(own);
  ASSERT_NE(t.surface->Cash(0), nullptr);
  EXPECT_EQ(t.surface->Cash(0)->text(), QStringLiteral("52300金币"));
  EXPECT_EQ(t.lines.pushed.size(), 1);

  Frame other = CommandFrame(92);
  other[16] = 1;
  PutLe(other, 17, 1000, 8);
  PutText(other, 25, QStringLiteral("u2"));
  t.Send(other);
  ASSERT_NE(t.surface->Cash(2), nullptr);
  EXPECT_EQ(t.surface->Cash(2)->text(), QStringLiteral("0金币"));

  PicLabel *bank = t.surface->Bank();
  ASSERT_NE(bank, nullptr);
  bank->hide();
  bank->setEnabled(false);
  t.Send(CommandFrame(85));
  EXPECT_TRUE(bank->isVisible());
  EXPECT_TRUE(bank->isEnabled());
}

// The goods button shows its hover picture while the mouse is over it; the
// table background and the location picture take it back.
TEST(TournamentTable, TheGoodsButtonHovers) {
  TournamentTable t;
  PicLabel *bank = t.surface->Bank();
  ASSERT_NE(bank, nullptr);
  Move(bank);
  EXPECT_EQ(bank->picId(), 451);
  EXPECT_EQ(t.side.panels().goods().Bank.tag, QStringLiteral("1"));
  t.input->Pic1MouseMove(5, 5);
  EXPECT_EQ(bank->picId(), 450) << "the table background";
  Move(bank);
  ASSERT_EQ(bank->picId(), 451);
  ASSERT_NE(t.surface->imgLocation(), nullptr);
  Move(t.surface->imgLocation());
  EXPECT_EQ(bank->picId(), 450) << "the location picture";
  EXPECT_EQ(t.side.panels().goods().Bank.tag, QStringLiteral("0"));
}

}  // namespace
}  // namespace mj
