#include "rewards/ui/stake_area_widgets.h"

#include "hands/table_input.h"
#include "media/ui/apng.h"
#include "media/ui/tip_text.h"
#include "rewards/fake_goods.h"
#include "rewards/reward_test_frames.h"
#include "rewards/stake_rules.h"
#include "rewards/ui/badge_tips.h"
#include "table/ui/table_surface.h"
#include "session/text.h"
#include "support/chat_form_fixture.h"
#include "table/ui/pic_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

// Goods whose list rows are drawn in pure green, easy to find on screen.
class GreenRowsGoods : public testing::FakeGoods {
 public:
  std::uint32_t ListColor(int) const override { return 0x00FF00u; }
};

struct StakeAreaWidgetsTest : ::testing::Test, testing::ChatFormFixture {
  QTemporaryDir dir;
  GreenRowsGoods goods;
  std::unique_ptr<TableRewards> rewards;
  std::unique_ptr<StakeAreaWidgets> area;

  StakeAreaWidgetsTest() {
    clock.ms = 100000;
    d.Detail[0].ucoin = 1000;
    d.table.roombase = 200;
    goods.price[kCigaretteId] = 100;
    goods.owned[kCigaretteId] = 20;
    goods.names[9] = {QStringLiteral("ka"), QStringLiteral("z")};
    form->WatchTableInput();
    RewardsPorts rp;
    rp.goods = &goods;
    rp.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
    rp.random = [] { return 0.0; };
    rewards = std::make_unique<TableRewards>(d, clock, rp);
    area = AttachStakeArea(*rewards, d, form->surface(), pictures, pictures.loader(), form->inputView());
    appHooks->rewards = rewards.get();
    appHooks->stakeArea = area.get();
  }
  ~StakeAreaWidgetsTest() override {
    appHooks->rewards = nullptr;
    appHooks->stakeArea = nullptr;
  }

  static void Type(QWidget *w, const QString &text) {
    w->setFocus();
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
    }
  }
  static void Key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
  }
  // Ctrl+A, then the text typed over what was selected.
  static void Retype(QWidget *w, const QString &text) {
    w->setFocus();
    Key(w, Qt::Key_A, Qt::ControlModifier);
    Type(w, text);
  }
  static void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButtons buttons) {
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Click(QWidget *w) {
    Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
  }
  // Press, release, the second press of a double click, release.
  static void DoubleClick(QWidget *w) {
    Click(w);
    Mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, Qt::NoButton);
  }
  static void Move(QWidget *w, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  // Ticks of 50 ms through the main loop's hook.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      clock.ms += 50;
      appHooks->PeriodicWork();
    }
  }
  std::vector<Frame> Sent() { return testing::TakeSent(d); }
};

bool Yellowish(QColor c) { return c.red() > 200 && c.green() > 170 && c.blue() < 110; }
bool Green(QColor c) { return c.green() > 180 && c.red() < 90 && c.blue() < 90; }

int CountIn(const QImage &img, const QRect &r, bool (*match)(QColor)) {
  int n = 0;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += match(img.pixelColor(x, y)) ? 1 : 0;
  return n;
}

TEST_F(StakeAreaWidgetsTest, StartsWithTheBarAndTheButtonsOnly) {
  EXPECT_TRUE(area->Pic_prize()->isVisible());
  EXPECT_EQ(area->Pic_prize()->geometry(), QRect(104, 654, 528, 33));
  EXPECT_TRUE(area->bt_prizesort().label->isVisible());
  EXPECT_EQ(area->bt_prizesort().label->picId(), 581);
  for (QWidget *w : {area->Pic_buy(), area->Pic_chipinfo(), static_cast<QWidget *>(area->Pic_prizesort()),
                     static_cast<QWidget *>(area->APNG_prize())})
    EXPECT_FALSE(w->isVisible());
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(area->Lb_prize(i)->isVisible()) << i;
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(area->APNG_prizenum(i)->isVisible()) << i;
  EXPECT_EQ(area->Img_chip_bt().label->picId(), 1652);
  EXPECT_EQ(area->Lb_mysmoke()->text(), QStringLiteral("20"));
  EXPECT_EQ(area->lb_chipinfo()->text(), StakeRulesText(100));
}

TEST_F(StakeAreaWidgetsTest, TypingMoreThanOwnedOpensThePurchasePanelAtOne) {
  Type(area->Txt_chip(), QStringLiteral("30"));
  EXPECT_EQ(area->Txt_chip()->text(), QStringLiteral("20"));
  ASSERT_TRUE(area->Pic_buy()->isVisible());
  EXPECT_EQ(area->Pic_buy()->geometry(), QRect(408, 376, 276, 184));
  EXPECT_EQ(area->Txt_buy_num()->text(), QStringLiteral("1"));
  EXPECT_EQ(area->Lb_buy_all()->text(), QStringLiteral("合计：100"));
  EXPECT_EQ(area->Lb_buy_my()->text(), QStringLiteral("可用金额：800金"));
  // Letters never reach the count box.
  Type(area->Txt_buy_num(), QStringLiteral("x"));
  EXPECT_EQ(area->Txt_buy_num()->text(), QStringLiteral("1"));
}

// The cigarette counts of the purchase orders sent, in order.
std::vector<std::int32_t> BuyOrders(const std::vector<Frame> &sent) {
  std::vector<std::int32_t> out;
  for (const Frame &f : sent) {
    if (f[3] != 93 || f[16] != 2) continue;
    out.push_back(static_cast<std::int32_t>(f[21] | (f[22] << 8) | (f[23] << 16) | (f[24] << 24)));
  }
  return out;
}

// Between hands an order goes at once; until the server takes its coins
// it counts against what the panel offers, so neither a second click nor
// a double click orders more than can be paid.
TEST_F(StakeAreaWidgetsTest, OrdersSentAndNotYetPaidCountAgainstTheFreeAmount) {
  d.Detail[0].ucoin = 51420;  // 51220 free above the room's 200
  goods.price[kCigaretteId] = 200;
  Click(area->Img_buy_bt().label);
  Click(area->Img_buy_add_bt().label);
  Click(area->Img_buy_add_bt().label);
  ASSERT_EQ(area->Txt_buy_num()->text(), QStringLiteral("200"));
  EXPECT_EQ(area->Lb_buy_my()->text(), QStringLiteral("可用金额：51220金"));
  Sent();

  Click(area->Img_buy_buy_bt().label);
  EXPECT_EQ(BuyOrders(Sent()), std::vector<std::int32_t>{200});
  // 11220 left: the count is held at what that pays for.
  EXPECT_EQ(area->Lb_buy_my()->text(), QStringLiteral("可用金额：11220金"));
  EXPECT_EQ(area->Txt_buy_num()->text(), QStringLiteral("56"));
  EXPECT_EQ(area->Lb_buy_all()->text(), QStringLiteral("合计：11200"));

  // A double click is one order.
  DoubleClick(area->Img_buy_buy_bt().label);
  EXPECT_EQ(BuyOrders(Sent()), std::vector<std::int32_t>{56});
  EXPECT_EQ(area->Lb_buy_my()->text(), QStringLiteral("可用金额：20金"));
  EXPECT_EQ(area->Txt_buy_num()->text(), QStringLiteral("1"));
  // Nothing more is payable: no order.
  Click(area->Img_buy_buy_bt().label);
  EXPECT_TRUE(BuyOrders(Sent()).empty());
  EXPECT_TRUE(area->Pic_buy()->isVisible());

  // The server takes the first order's coins: what is free stays as shown.
  d.Detail[0].ucoin -= 40000;
  rewards->OwnCoinsChanged(-40000);
  Ticks(1);
  EXPECT_EQ(area->Lb_buy_my()->text(), QStringLiteral("可用金额：20金"));
  Click(area->Img_buy_buy_bt().label);
  EXPECT_TRUE(BuyOrders(Sent()).empty());
  // The second order is never answered: after a while it stops counting.
  Ticks(static_cast<int>(StakeArea::kUnpaidOrderMs / 50));
  EXPECT_EQ(area->Lb_buy_my()->text(), QStringLiteral("可用金额：11220金"));
  Click(area->Img_buy_buy_bt().label);
  EXPECT_EQ(BuyOrders(Sent()), std::vector<std::int32_t>{1});
}

// The count the panel holds is what the free amount pays in whole, and the
// order sent never costs more than the free amount shown.
TEST_F(StakeAreaWidgetsTest, TypedCountsAreHeldAtWhatTheFreeAmountPaysInWhole) {
  struct Case {
    double ucoin;
    double roombase;
    std::int32_t price;
    const char *typed;
    const char *held;  // the count box after typing
    std::int32_t order;  // the order sent by the submit button; 0: none
    const char *freeAfter;
  };
  const Case cases[] = {
      // 19500 free at 200 a cigarette: 97.5 pays 97.
      {20000, 500, 200, "98", "97", 97, "100"},
      {20000, 500, 200, "99999", "97", 97, "100"},
      {100000, 500, 200, "99999", "497", 497, "100"},
      // Exact multiples, and one coin short of one.
      {20200, 200, 200, "100", "100", 100, "0"},
      {20199, 200, 200, "100", "99", 99, "199"},
      {400, 200, 200, "5", "1", 1, "0"},
      // Nothing free, and a price above the free amount: the box rests at
      // its least count and nothing is ordered.
      {200, 200, 200, "5", "1", 0, "0"},
      {350, 200, 200, "5", "1", 0, "150"},
      {150, 200, 200, "5", "1", 0, "150"},
      // The largest order.
      {500200, 200, 10, "5000", "1000", 1000, "490000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.ucoin);
    rewards->stake().Reset();  // no order of an earlier case unpaid
    d.Detail[0].ucoin = c.ucoin;
    d.table.roombase = c.roombase;
    goods.price[kCigaretteId] = c.price;
    area->Sync();
    Sent();
    Click(area->Img_buy_bt().label);
    ASSERT_TRUE(area->Pic_buy()->isVisible());
    Retype(area->Txt_buy_num(), QString::fromLatin1(c.typed));
    EXPECT_EQ(area->Txt_buy_num()->text().toStdString(), c.held);
    const std::int64_t held = QString::fromLatin1(c.held).toLongLong();
    EXPECT_EQ(area->Lb_buy_all()->text().toStdString(), "合计：" + std::to_string(held * c.price));

    Click(area->Img_buy_buy_bt().label);
    const std::vector<std::int32_t> orders = BuyOrders(Sent());
    if (c.order == 0) {
      EXPECT_TRUE(orders.empty());
    } else {
      EXPECT_EQ(orders, std::vector<std::int32_t>{c.order});
      EXPECT_LE(double(c.order) * c.price, c.ucoin - c.roombase);
    }
    EXPECT_EQ(area->Lb_buy_my()->text().toStdString(), std::string("可用金额：") + c.freeAfter + "金");
    Click(area->Img_buy_bt().label);  // closed for the next case
  }

  // During a hand the orders are collected: their sum is held at the same
  // whole count (19500 free at 200: 97).
  rewards->stake().Reset();
  d.Detail[0].ucoin = 20000;
  d.table.roombase = 500;
  goods.price[kCigaretteId] = 200;
  d.commands.CanBuyNow = 1;
  Sent();
  Click(area->Img_buy_bt().label);
  Retype(area->Txt_buy_num(), QStringLiteral("100"));
  EXPECT_EQ(area->Txt_buy_num()->text().toStdString(), "97");
  Retype(area->Txt_buy_num(), QStringLiteral("60"));
  Click(area->Img_buy_buy_bt().label);
  EXPECT_EQ(d.settle.g_buy_smoke_num, 60);
  Retype(area->Txt_buy_num(), QStringLiteral("99999"));
  EXPECT_EQ(area->Txt_buy_num()->text().toStdString(), "37");
  Click(area->Img_buy_buy_bt().label);
  EXPECT_EQ(d.settle.g_buy_smoke_num, 97);
  EXPECT_TRUE(BuyOrders(Sent()).empty());
}

TEST_F(StakeAreaWidgetsTest, PanelsCloseByEscTheTableAndTheirButtons) {
  Click(area->Img_buy_bt().label);
  ASSERT_TRUE(area->Pic_buy()->isVisible());
  // The table's Esc closes the panel first and leaves the exit question shut.
  form->input()->Pic1KeyDown(vk::kEscape);
  EXPECT_FALSE(area->Pic_buy()->isVisible());
  EXPECT_FALSE(rewards->stake().buy().visible);
  EXPECT_TRUE(form->exitDialog() == nullptr || !form->exitDialog()->isVisible());
  // Esc inside the panel, and its close button.
  Click(area->Img_buy_bt().label);
  Key(area->Pic_buy(), Qt::Key_Escape);
  EXPECT_FALSE(area->Pic_buy()->isVisible());
  Click(area->Img_buy_bt().label);
  Click(area->Img_buy_close_bt());
  EXPECT_FALSE(area->Pic_buy()->isVisible());

  // A click on the table closes the rules panel and the prize list.
  Click(area->Img_yan().label);
  Click(area->bt_prizesort().label);
  ASSERT_TRUE(area->Pic_chipinfo()->isVisible());
  ASSERT_TRUE(area->Pic_prizesort()->isVisible());
  Click(&form->surface());
  EXPECT_FALSE(area->Pic_chipinfo()->isVisible());
  EXPECT_FALSE(area->Pic_prizesort()->isVisible());
  // Esc inside the prize list closes it.
  Click(area->bt_prizesort().label);
  ASSERT_TRUE(area->Pic_prizesort()->isVisible());
  Key(area->Pic_prizesort(), Qt::Key_Escape);
  EXPECT_FALSE(area->Pic_prizesort()->isVisible());
}

TEST_F(StakeAreaWidgetsTest, ApplyAndHoverLooks) {
  Type(area->Txt_chip(), QStringLiteral("5"));
  Move(area->Img_add_bt().label, QPointF(2, 2));
  EXPECT_EQ(area->Img_add_bt().label->picId(), 1649);
  Move(area->Pic_prize(), QPointF(400, 25));
  EXPECT_EQ(area->Img_add_bt().label->picId(), 1648);
  Click(area->Img_chip_bt().label);
  EXPECT_EQ(area->Img_chip_bt().label->picId(), 1654);
  EXPECT_FALSE(area->Img_chip_bt().label->isEnabled());
  // The applied button shows no hover picture until the hand's results.
  Move(area->Img_chip_bt().label, QPointF(2, 2));
  EXPECT_EQ(area->Img_chip_bt().label->picId(), 1654);
  rewards->StakeButtonReady();
  Ticks(1);
  EXPECT_EQ(area->Img_chip_bt().label->picId(), 1652);
  EXPECT_TRUE(area->Img_chip_bt().label->isEnabled());
  // The table's hover reset puts the prize-list button back.
  Move(area->bt_prizesort().label, QPointF(2, 2));
  EXPECT_EQ(area->bt_prizesort().label->picId(), 582);
  form->input()->Pic1MouseMove(10, 10);
  EXPECT_EQ(area->bt_prizesort().label->picId(), 581);
}

// Each of the bar's buttons lights under the pointer and stays lit until
// the pointer moves over the bar, which puts every one back at once; the
// applied stake's picture stays.
TEST_F(StakeAreaWidgetsTest, TheBarsMovePutsEveryLitButtonBack) {
  const struct {
    const char *name;
    PicLabel *button;
    int normal, hover;
  } cases[] = {{"add", area->Img_add_bt().label, 1648, 1649},
               {"reduce", area->Img_reduce_bt().label, 1650, 1651},
               {"apply", area->Img_chip_bt().label, 1652, 1653},
               {"buy", area->Img_buy_bt().label, 1644, 1645},
               {"rules", area->Img_yan().label, 579, 580}};
  for (const auto &c : cases) {
    Move(c.button, QPointF(2, 2));
    EXPECT_EQ(c.button->picId(), c.hover) << c.name;
  }
  for (const auto &c : cases) EXPECT_EQ(c.button->picId(), c.hover) << c.name;
  Move(area->Pic_prize(), QPointF(400, 25));
  for (const auto &c : cases) EXPECT_EQ(c.button->picId(), c.normal) << c.name;
  Type(area->Txt_chip(), QStringLiteral("5"));
  Click(area->Img_chip_bt().label);
  ASSERT_EQ(area->Img_chip_bt().label->picId(), 1654);
  Move(area->Pic_prize(), QPointF(400, 25));
  EXPECT_EQ(area->Img_chip_bt().label->picId(), 1654);
}

TEST_F(StakeAreaWidgetsTest, RulesPanelFollowsThePointerOverTheAmount) {
  QWidget *bar = area->Pic_prize();
  QWidget *panel = area->Pic_chipinfo();
  // Over the amount's digits (twips 350-2160 across, 100-360 down) it opens.
  Move(bar, QPointF(30, 12));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), QRect(300, 170, 440, 370));
  Move(bar, QPointF(143, 23));
  EXPECT_TRUE(panel->isVisible());
  // Off the amount it closes what the pointer opened.
  Move(bar, QPointF(146, 12));
  EXPECT_FALSE(panel->isVisible());
  Move(bar, QPointF(60, 25));
  EXPECT_FALSE(panel->isVisible());
  // A digit label opens it too.
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(1, QStringLiteral("7")));
  Ticks(40);
  ASSERT_TRUE(area->Lb_prize(11)->isVisible());
  Move(area->Lb_prize(11), QPointF(1, 1));
  EXPECT_TRUE(panel->isVisible());
  Move(bar, QPointF(400, 12));
  EXPECT_FALSE(panel->isVisible());
  // Opened by its button it stays when the pointer leaves the amount.
  Click(area->Img_yan().label);
  ASSERT_TRUE(panel->isVisible());
  Move(bar, QPointF(400, 12));
  EXPECT_TRUE(panel->isVisible());
  Click(area->Img_yan().label);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(StakeAreaWidgetsTest, RulesButtonShowsThePriceOfTheMoment) {
  QLabel *text = area->lb_chipinfo();
  const auto lastLine = [text] { return text->text().split(QStringLiteral("\r\n")).value(4); };
  // The price changes after the area was laid out: the button shows the new one.
  goods.price[kCigaretteId] = 150;
  Click(area->Img_yan().label);
  ASSERT_TRUE(area->Pic_chipinfo()->isVisible());
  ASSERT_TRUE(text->isVisible());
  EXPECT_EQ(lastLine(), QStringLiteral("5.每支香烟价值150金币。"));
  Click(area->Img_yan().label);
  ASSERT_FALSE(area->Pic_chipinfo()->isVisible());
  // No cigarette in the goods list any more: the next opening reads 200.
  goods.price.erase(kCigaretteId);
  Click(area->Img_yan().label);
  ASSERT_TRUE(area->Pic_chipinfo()->isVisible());
  EXPECT_EQ(lastLine(), QStringLiteral("5.每支香烟价值200金币。"));
}

TEST_F(StakeAreaWidgetsTest, BarDigitsAfterARoll) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(1, QStringLiteral("1234")));
  Ticks(1);
  // While rolling, the places still rolling show running digits.
  Ticks(200);
  ASSERT_FALSE(rewards->myPrize().MyPrizeRolling);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(area->Lb_prize(i)->isVisible()) << i;
  const QString digits = QStringLiteral("1234");
  for (int i = 8; i < 12; ++i) {
    EXPECT_TRUE(area->Lb_prize(i)->isVisible()) << i;
    EXPECT_EQ(area->Lb_prize(i)->text(), digits.mid(i - 8, 1)) << i;
  }
  // On screen: the amount's places carry the digits' colour, the empty
  // places none of it.
  const QImage img = area->Pic_prize()->grab().toImage();
  const StakeAreaLayout &l = area->layout();
  int lit = 0;
  for (int i = 8; i < 12; ++i) {
    const int n = CountIn(img, l.Lb_prize[static_cast<std::size_t>(i)], Yellowish);
    EXPECT_GT(n, 0) << i;
    lit += n;
  }
  int dark = 0;
  for (int i = 0; i < 8; ++i) dark += CountIn(img, l.Lb_prize[static_cast<std::size_t>(i)], Yellowish);
  EXPECT_LT(dark * 4, lit);
}

// The amount at rest is logged once per amount, however many ticks show it.
QStringList gAmountLines;
QtMessageHandler gPreviousHandler = nullptr;
void RecordAmounts(QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
  if (msg.startsWith(QStringLiteral("prize bar amount:"))) {
    gAmountLines << msg;
    return;
  }
  if (gPreviousHandler != nullptr) gPreviousHandler(type, ctx, msg);
}

TEST_F(StakeAreaWidgetsTest, EachAmountAtRestIsLoggedOnce) {
  gAmountLines.clear();
  gPreviousHandler = qInstallMessageHandler(RecordAmounts);
  // An amount, one of the same length, a shorter one, a longer one, and one
  // the last amount's digits start with.
  for (const char *amount : {"1234", "1235", "88", "123456", "12"}) {
    rewards->PrizePoolMsg(testing::PrizeNoticeFrame(1, QString::fromLatin1(amount)));
    Ticks(300);
    ASSERT_FALSE(rewards->myPrize().MyPrizeRolling) << amount;
  }
  Ticks(50);
  qInstallMessageHandler(gPreviousHandler);
  const QStringList expected{QStringLiteral("prize bar amount: 1234"), QStringLiteral("prize bar amount: 1235"),
                             QStringLiteral("prize bar amount: 88"), QStringLiteral("prize bar amount: 123456"),
                             QStringLiteral("prize bar amount: 12")};
  EXPECT_EQ(gAmountLines, expected) << gAmountLines.join(QLatin1Char(10)).toStdString();
}

// On an 800 x 600 table the bar and the purchase panel lie on the table,
// the amount's digits fit their places and a purchase is reachable.
TEST_F(StakeAreaWidgetsTest, BarAndPurchasePanelOnASmallTable) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(1, QStringLiteral("1234")));
  Ticks(201);
  ASSERT_FALSE(rewards->myPrize().MyPrizeRolling);
  QWidget surface;
  surface.resize(800, 600);
  StakeAreaWidgets small(*rewards, surface, pictures, pictures.loader(), 0.78125, 0.78125);
  small.Sync();
  surface.show();
  QWidget *bar = small.Pic_prize();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_TRUE(surface.rect().contains(bar->geometry()));
  const QString digits = QStringLiteral("1234");
  for (int i = 8; i < 12; ++i) {
    QLabel *d = small.Lb_prize(i);
    ASSERT_TRUE(d->isVisible()) << i;
    EXPECT_EQ(d->text(), digits.mid(i - 8, 1)) << i;
    const QFontMetrics fm(d->font());
    EXPECT_LE(fm.horizontalAdvance(d->text()), d->width()) << i;
    EXPECT_LE(fm.height(), d->height()) << i;
  }
  EXPECT_LE(QFontMetrics(small.Txt_chip()->font()).height(), small.Txt_chip()->height());
  // Every control of the bar can be seen and pressed inside it.
  for (QWidget *w : {static_cast<QWidget *>(small.Txt_chip()), static_cast<QWidget *>(small.Lb_mysmoke()),
                     static_cast<QWidget *>(small.Img_yan().label), static_cast<QWidget *>(small.Img_chip_bt().label),
                     static_cast<QWidget *>(small.Img_buy_bt().label)}) {
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(bar->rect().contains(w->geometry())) << w->objectName().toStdString();
  }
  Click(small.Img_buy_bt().label);
  QWidget *panel = small.Pic_buy();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(surface.rect().contains(panel->geometry()));
  EXPECT_FALSE(panel->geometry().intersects(bar->geometry()));
  EXPECT_EQ(panel->size(), QSize(276, 184));
  EXPECT_EQ(small.Txt_buy_num()->geometry(), area->layout().Txt_buy_num);
}

TEST_F(StakeAreaWidgetsTest, PrizeListRecordDrawnAtTheColumnCentres) {
  Click(area->bt_prizesort().label);
  ASSERT_TRUE(area->Pic_prizesort()->isVisible());
  // The first opening asks for every record.
  const std::vector<Frame> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 94);
  testing::ListFrame lf(4, 0);
  lf.Add(50, "AB", "<b>n</b>", 12, 5000, {{9, 7}}, 1, 3600);
  rewards->PrizeListMsg(lf.f);
  Ticks(1);
  PrizeListPopup *popup = area->Pic_prizesort();
  ASSERT_EQ(popup->rows().size(), 1u);
  EXPECT_EQ(popup->rows()[0].texts[1], QStringLiteral("<b>n</b>"));
  const QImage img = popup->grab().toImage();
  const std::array<int, 6> centres = PrizeColumnCentres();
  const int top = popup->rows()[0].y;
  for (std::size_t c = 0; c < centres.size(); ++c) {
    // The green text's extent inside the column's band.
    const int from = c == 0 ? 0 : (centres[c - 1] + centres[c]) / 2;
    const int to = c + 1 == centres.size() ? img.width() - 1 : (centres[c] + centres[c + 1]) / 2;
    int left = -1, right = -1;
    for (int x = from; x <= to; ++x) {
      if (CountIn(img, QRect(x, top, 1, 24), Green) > 0) {
        if (left < 0) left = x;
        right = x;
      }
    }
    ASSERT_GE(left, 0) << "column " << c;
    EXPECT_NEAR((left + right) / 2.0, centres[c], 4.0) << "column " << c;
  }
  // Nothing green above the row.
  EXPECT_EQ(CountIn(img, QRect(0, 0, img.width(), top - 2), Green), 0);
}

// Nine records with texts wider than their columns, at both scales: every
// text stays inside the pop-up and within its own column, at a readable
// height.
TEST_F(StakeAreaWidgetsTest, PrizeListRowsStayInsideThePopupAtBothScales) {
  goods.names[9] = {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("W")};
  for (int n = 0; n < 9; n += 4) {
    testing::ListFrame lf(4, 0);
    for (int i = n; i < std::min(n + 4, 9); ++i) {
      lf.Add(static_cast<std::uint32_t>(100 - i), QByteArray(16, 'W'), QByteArray(24, 'W'), 32767, 2000000000,
             {{9, 1999999999}}, 1, 3600);
    }
    rewards->PrizeListMsg(lf.f);
  }
  rewards->PrizeListButton();
  Sent();
  for (const double s : {1.0, 0.78125}) {
    QWidget surface;
    surface.resize(qRound(1024 * s), qRound(768 * s));
    StakeAreaWidgets small(*rewards, surface, pictures, pictures.loader(), s, s);
    small.Sync();
    PrizeListPopup *popup = small.Pic_prizesort();
    ASSERT_EQ(popup->rows().size(), 9u) << s;
    EXPECT_EQ(popup->size(), small.layout().Pic_prizesort.size()) << s;
    EXPECT_GE(popup->places().fontPixels, 11) << s;
    const QImage img = popup->grab().toImage();
    int inCells = 0;
    for (const PrizeListRow &row : popup->rows()) {
      for (int c = 0; c < 6; ++c) {
        const QRect cell = popup->places().Cell(row, c);
        EXPECT_TRUE(popup->rect().contains(cell)) << s << " row " << row.row << " column " << c;
        const int n = CountIn(img, cell, Green);
        EXPECT_GT(n, 0) << s << " row " << row.row << " column " << c;
        inCells += n;
        // The text stands a readable height: its green spans several lines.
        int top = -1, bottom = -1;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
          if (CountIn(img, QRect(cell.left(), y, cell.width(), 1), Green) > 0) {
            if (top < 0) top = y;
            bottom = y;
          }
        }
        EXPECT_GE(bottom - top, 6) << s << " row " << row.row << " column " << c;
      }
    }
    // Nothing green outside the cells: no text runs into a neighbour.
    EXPECT_EQ(CountIn(img, img.rect(), Green), inCells) << s;
  }
}

TEST_F(StakeAreaWidgetsTest, AwardFrameRollsAndStopsOnThePool) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;5000;0;2000")));
  Ticks(1);
  EXPECT_FALSE(area->APNG_prize()->isVisible());  // the jade first
  clock.ms += 5000;
  Ticks(4);
  ASSERT_TRUE(rewards->pool().PoolRolling);
  EXPECT_TRUE(area->APNG_prize()->isVisible());
  EXPECT_TRUE(area->APNG_prize()->Running());
  EXPECT_TRUE(area->APNG_prizenum(10)->isVisible());
  EXPECT_EQ(area->APNG_prizenum(10)->geometry(), QRect(740, 315, 38, 53));
  // The continue button puts the pool's digits at their end.
  rewards->FinishAwardAnimations();
  area->Sync();
  const int cells[4] = {5, 0, 0, 0};
  for (int i = 7; i <= 10; ++i) {
    EXPECT_TRUE(area->APNG_prizenum(i)->isVisible()) << i;
    EXPECT_FALSE(area->APNG_prizenum(i)->Running()) << i;
    EXPECT_EQ(area->APNG_prizenum(i)->FrameIndex(), cells[i - 7]) << i;
  }
  // The digits stand in front of the frame.
  const QObjectList &order = form->surface().children();
  EXPECT_GT(order.indexOf(area->APNG_prizenum(10)), order.indexOf(area->APNG_prize()));
}

TEST_F(StakeAreaWidgetsTest, BadgeTooltipsWhileTheFactorsHold) {
  TableSurface &t = form->surface();
  ASSERT_NE(t.lblDifen(), nullptr);
  ASSERT_NE(t.lbwealth(), nullptr);
  t.lblDifen()->setText(QStringLiteral("9"));
  t.lbwealth()->setText(QStringLiteral("<b>3</b>"));
  // No factor: the tooltips stay as they were.
  Move(t.lblDifen(), QPointF(1, 1));
  Move(t.lbwealth(), QPointF(1, 1));
  EXPECT_EQ(t.imgBeishu()->toolTip(), QString());
  EXPECT_EQ(t.Imgwealth()->toolTip(), QString());
  d.settle.doubling.DiceMultiple = 2;
  d.table.WealthRate = 3;
  Move(t.lblDifen(), QPointF(1, 1));
  Move(t.Imgwealth(), QPointF(1, 1));
  EXPECT_EQ(t.imgBeishu()->toolTip(), PlainTextTip(QStringLiteral("骰子加倍 ×9")));
  EXPECT_EQ(t.lblDifen()->toolTip(), t.imgBeishu()->toolTip());
  // A caption from the server is escaped, never read as markup.
  EXPECT_EQ(t.lbwealth()->toolTip(), PlainTextTip(QStringLiteral("财富加倍 ×<b>3</b>")));
  EXPECT_TRUE(t.lbwealth()->toolTip().contains(QStringLiteral("×&lt;b&gt;3&lt;/b&gt;")));
}

TEST_F(StakeAreaWidgetsTest, LeavingTheTableHidesEverythingOfTheArea) {
  Type(area->Txt_chip(), QStringLiteral("5"));
  Click(area->Img_chip_bt().label);
  ASSERT_FALSE(area->Img_chip_bt().label->isEnabled());
  Click(area->Img_buy_bt().label);
  Click(area->bt_prizesort().label);
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(1, QStringLiteral("88")));
  Ticks(100);
  ASSERT_TRUE(area->Lb_prize(11)->isVisible());
  appHooks->LeaveTable();
  EXPECT_FALSE(area->Pic_buy()->isVisible());
  EXPECT_FALSE(area->Pic_prizesort()->isVisible());
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(area->Lb_prize(i)->isVisible()) << i;
  EXPECT_TRUE(area->Pic_prize()->isVisible());
  EXPECT_EQ(area->Txt_chip()->text(), QString());
  // The stake applied in this hand is forgotten: the button is enabled again.
  EXPECT_TRUE(area->Img_chip_bt().label->isEnabled());
  EXPECT_EQ(area->Img_chip_bt().label->picId(), 1652);
}

}  // namespace
}  // namespace mj
