#include "rewards/ui/reward_windows.h"

#include "hands/table_input.h"
#include "media/font_families.h"
#include "media/ui/elided_text.h"
#include "session/md5.h"
#include "session/ui/picture_button.h"
#include "support/chat_form_fixture.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindowStateChangeEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

const QString kSite = QStringLiteral("https://mj.example.com");

struct RewardWindowsTest : ::testing::Test, testing::ChatFormFixture {
  std::vector<QUrl> opened;
  QString userData;
  std::unique_ptr<RewardWindows> windows;

  RewardWindowsTest() { form->WatchTableInput(); }

  void Make(const QByteArray &webIni) {
    QTemporaryDir dir;
    if (!webIni.isEmpty()) {
      QFile f(dir.filePath(QStringLiteral("web.ini")));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(webIni);
    }
    windows = AttachRewardWindows(
        d, form->surface(), *form, pictures, form->inputView(), {dir.path()},
        [this](const QUrl &u) { opened.push_back(u); }, [this] { return userData; });
  }
  QStringList Opened() const {
    QStringList out;
    for (const QUrl &u : opened) out << QString::fromLatin1(u.toEncoded());
    return out;
  }
  static void Send(QWidget *w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // A mouse event at `at` of the window w, sent to the widget under that
  // point as the window delivers it (a widget that ignores it passes it on
  // to its parent).
  static void SendAt(QWidget *w, QPoint at, QEvent::Type type, Qt::MouseButtons buttons = Qt::NoButton) {
    QWidget *under = w->childAt(at) != nullptr ? w->childAt(at) : w;
    const QPointF local = under->mapFrom(w, at);
    QMouseEvent e(type, local, w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(under, &e);
  }
  // The tooltip the pointer brings up resting at `at` of the window w: the
  // pointer moves there, then the tooltip event goes, as Qt sends it once
  // the pointer rests, to the widget under it and on up to one that answers.
  static QString HoverTip(QWidget *w, QPoint at) {
    SendAt(w, at, QEvent::MouseMove);
    QWidget *under = w->childAt(at) != nullptr ? w->childAt(at) : w;
    QHelpEvent help(QEvent::ToolTip, under->mapFrom(w, at), w->mapToGlobal(at));
    QApplication::sendEvent(under, &help);
    const QString tip = help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
  }
  static void Click(QWidget *w) {
    Send(w, QEvent::MouseButtonPress);
    Send(w, QEvent::MouseButtonRelease);
  }
};

TEST_F(RewardWindowsTest, TheJadeExchangeButtonOpensTheWindowAndItsPageOnAPress) {
  Make("[web]\r\nsite=https://mj.example.com/\r\nkey=qwertyui\r\n");
  EXPECT_EQ(d.session.OperatorSite, kSite);
  EXPECT_EQ(windows->exchangeIfMade(), nullptr);
  PicLabel *button = form->surface().ImgJadeExch();
  Click(button);
  ExchangeWindow *w = windows->exchangeIfMade();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), QSize(524, 492));
  const QRect m = form->frameGeometry();
  EXPECT_EQ(w->pos(), QPoint(m.left() + (m.width() - 524) / 2, m.top() + (m.height() - 492) / 2));
  // What the player sees on the first page.
  EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("1/3"));
  // The page number and the help line name the Song face: drawn with the
  // installed family, whatever else the machine has.
  for (const QLabel *l : {w->pageLabel(), w->help()}) {
    EXPECT_EQ(l->font().families(), DrawingFamilies(QStringLiteral("宋体")));
  }
  EXPECT_EQ(w->title1(1)->text(), QString::fromUtf8("手机话费-10元"));
  EXPECT_EQ(w->title2(1)->text(), QString::fromUtf8("翡翠200个\n1张手机充值卡10元\n"));
  EXPECT_EQ(w->goods(7)->picId(), 817);
  EXPECT_EQ(w->title1(0)->textFormat(), Qt::PlainText);

  // The exchange page opens on the press, before the release.
  Send(w->exchangeButton(), QEvent::MouseButtonPress);
  EXPECT_EQ(Opened(), QStringList{kSite + QStringLiteral("/duihuan")});
  Send(w->exchangeButton(), QEvent::MouseButtonRelease);
  EXPECT_EQ(opened.size(), 1u);

  // Paging: the arrows stop at both ends; page 3 leaves four frames empty.
  Click(w->pageDownButton());
  EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("1/3"));
  Click(w->pageUpButton());
  Click(w->pageUpButton());
  Click(w->pageUpButton());
  EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("3/3"));
  EXPECT_EQ(w->goods(3)->picId(), 829);
  EXPECT_EQ(w->goods(4)->picId(), -1);
  EXPECT_TRUE(w->title1(4)->text().isEmpty());

  // A second release hides it; it reopens centred, on the page it showed.
  w->move(w->pos() + QPoint(40, 30));
  Click(button);
  EXPECT_FALSE(w->isVisible());
  Click(button);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->pos(), QPoint(m.left() + (m.width() - 524) / 2, m.top() + (m.height() - 492) / 2));
  EXPECT_EQ(w->pageLabel()->text(), QStringLiteral("3/3"));

  // The close mark hides it; so does Esc.
  Click(w->closeMark());
  EXPECT_FALSE(w->isVisible());
  Click(button);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &esc);
  EXPECT_FALSE(w->isVisible());
}

// What the exchange window shows where: the slots' pictures and texts
// under their frames in their colours and sizes, the page bar, the exchange
// button with the help line ending at its left edge, the become-a-member
// button and the close mark; the window above the ordinary windows; the
// buttons' pictures at rest, under the pointer and pressed; a drag of the background ends with the release.
TEST_F(RewardWindowsTest, TheExchangeWindowsPartsStandInPlaceWithTheirLooks) {
  Make("[web]\r\nsite=https://mj.example.com/\r\nkey=qwertyui\r\n");
  Click(form->surface().ImgJadeExch());
  ExchangeWindow *w = windows->exchangeIfMade();
  ASSERT_NE(w, nullptr);
  // A window of its own, without owner, kept above the ordinary windows.
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->parentWidget(), nullptr);
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  const auto colour = [](const QLabel *l) { return l->palette().color(QPalette::WindowText); };
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const QRect frame(45 + 110 * (k % 4), k < 4 ? 70 : 225, 100, 100);
    EXPECT_EQ(w->goods(k)->geometry(), frame.adjusted(8, 8, -8, -8));
    const QLabel *name = w->title1(k);
    const QLabel *price = w->title2(k);
    EXPECT_EQ(name->y(), frame.top() + 100);
    EXPECT_EQ(name->geometry().center().x(), frame.center().x());
    EXPECT_TRUE(name->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(name->font().pointSize(), 10);
    EXPECT_EQ(colour(name), QColor(255, 255, 255));
    EXPECT_EQ(price->y(), name->y() + 15);
    EXPECT_EQ(price->geometry().center().x(), frame.center().x());
    EXPECT_TRUE(price->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(price->font().pointSize(), 9);
    EXPECT_EQ(colour(price), QColor(0, 255, 0));
  }
  EXPECT_EQ(w->pageDownButton()->geometry(), QRect(187, 367, 45, 45));
  EXPECT_EQ(w->pageUpButton()->geometry(), QRect(292, 367, 45, 45));
  EXPECT_EQ(w->pageLabel()->pos(), QPoint(247, 377));
  EXPECT_EQ(w->pageLabel()->font().pointSize(), 15);
  EXPECT_TRUE(w->pageLabel()->font().bold());
  EXPECT_EQ(colour(w->pageLabel()), QColor(255, 255, 255));
  PictureButton *exchange = w->exchangeButton();
  EXPECT_EQ(exchange->geometry(), QRect(394, 422, 100, 30));
  EXPECT_EQ(w->help()->text(), QString::fromUtf8("还有更多奖品,请浏览官网兑换页面!"));
  EXPECT_EQ(w->help()->geometry().right() + 1, exchange->x());
  EXPECT_EQ(w->help()->geometry().bottom(), exchange->geometry().bottom());
  EXPECT_EQ(w->help()->font().pointSize(), 9);
  EXPECT_TRUE(w->help()->font().bold());
  EXPECT_EQ(colour(w->help()), QColor(255, 128, 0));
  PictureButton *open = w->openVipButton();
  EXPECT_EQ(open->geometry(), QRect(40, 422, 79, 26));
  EXPECT_EQ(w->closeMark()->geometry(), QRect(456, 8, 41, 25));

  const auto shows = [this](const PictureButton *b, int id) {
    return !b->picture().isNull() && b->picture().toImage() == pictures.Picture(id).toImage();
  };
  ASSERT_NE(pictures.Picture(830).toImage(), pictures.Picture(831).toImage());
  ASSERT_NE(pictures.Picture(421).toImage(), pictures.Picture(422).toImage());
  EXPECT_TRUE(shows(exchange, 830));
  Send(exchange, QEvent::MouseButtonPress);
  EXPECT_TRUE(shows(exchange, 831));
  Send(exchange, QEvent::MouseButtonRelease);
  EXPECT_TRUE(shows(exchange, 830));
  EXPECT_TRUE(shows(open, 421));
  Send(open, QEvent::MouseMove);
  EXPECT_TRUE(shows(open, 422));
  SendAt(w, QPoint(10, 200), QEvent::MouseMove);
  EXPECT_TRUE(shows(open, 421));

  const QPoint from = w->pos(), bare(10, 200);
  ASSERT_EQ(w->childAt(bare), nullptr);
  SendAt(w, bare, QEvent::MouseButtonPress, Qt::LeftButton);
  SendAt(w, bare + QPoint(6, 4), QEvent::MouseMove, Qt::LeftButton);
  SendAt(w, bare + QPoint(6, 4), QEvent::MouseButtonRelease);
  EXPECT_EQ(w->pos(), from + QPoint(6, 4));
  SendAt(w, bare + QPoint(20, 20), QEvent::MouseMove);
  EXPECT_EQ(w->pos(), from + QPoint(6, 4));
}

// A goods name wider than its frame is cut with "…" inside its label and
// shown whole in the label's tooltip (plain text); a name that fits has none.
TEST_F(RewardWindowsTest, ALongGoodsNameIsCutAndShownWholeInTheTooltip) {
  Make("[web]\r\nsite=https://mj.example.com/\r\nkey=qwertyui\r\n");
  Click(form->surface().ImgJadeExch());
  ExchangeWindow *w = windows->exchangeIfMade();
  ASSERT_NE(w, nullptr);
  Click(w->pageUpButton());
  ASSERT_EQ(w->pageLabel()->text(), QStringLiteral("2/3"));
  const QString longName = QString::fromUtf8("哈尔斯不锈钢保温杯");
  QLabel *cut = w->title1(7);
  const QFontMetrics fm(cut->font());
  ASSERT_GT(fm.horizontalAdvance(longName), cut->contentsRect().width()) << "the name does not fit its frame";
  EXPECT_TRUE(cut->text().endsWith(QChar(0x2026))) << cut->text().toStdString();
  EXPECT_TRUE(longName.startsWith(cut->text().chopped(1)));
  EXPECT_LE(fm.horizontalAdvance(cut->text()), cut->contentsRect().width());
  // Resting the pointer on the cut name shows it whole.
  EXPECT_EQ(HoverTip(w, cut->geometry().center()), PlainTextTip(longName));
  QLabel *whole = w->title1(0);
  EXPECT_EQ(whole->text(), QString::fromUtf8("手机话费-20元"));
  EXPECT_TRUE(HoverTip(w, whole->geometry().center()).isEmpty());
  // A press on a name still drags the window.
  const QPoint from = w->pos(), at = cut->geometry().center();
  SendAt(w, at, QEvent::MouseButtonPress, Qt::LeftButton);
  SendAt(w, at + QPoint(7, 5), QEvent::MouseMove, Qt::LeftButton);
  SendAt(w, at + QPoint(7, 5), QEvent::MouseButtonRelease);
  EXPECT_EQ(w->pos(), from + QPoint(7, 5));
  // Paging back: the slot's name fits and its tooltip goes.
  Click(w->pageDownButton());
  EXPECT_EQ(w->title1(7)->text(), QString::fromUtf8("骏网一卡通10元"));
  EXPECT_TRUE(HoverTip(w, w->title1(7)->geometry().center()).isEmpty());
}

TEST_F(RewardWindowsTest, MinimisingOrRestoringTheTableHidesTheExchangeWindow) {
  Make({});
  Click(form->surface().ImgJadeExch());
  ASSERT_TRUE(windows->exchangeIfMade()->isVisible());
  QWindowStateChangeEvent change(Qt::WindowMinimized);
  QApplication::sendEvent(form.get(), &change);
  EXPECT_FALSE(windows->exchangeIfMade()->isVisible());
}

TEST_F(RewardWindowsTest, TheJadeExchangeButtonShowsItsHoverPictureUntilTheTableMoves) {
  Make({});
  PicLabel *button = form->surface().ImgJadeExch();
  Send(button, QEvent::MouseMove);
  EXPECT_EQ(button->picId(), 561);
  Send(&form->surface(), QEvent::MouseMove);
  EXPECT_EQ(button->picId(), 1560);
}

TEST_F(RewardWindowsTest, ABadgeShowsThatSeatsMemberCard) {
  Make("[web]\nsite=http://mj.example.com\nkey=qwertyui\n");
  d.Prop_UserName = QString::fromUtf8("张 三&");
  d.Detail[1].vip = 0;
  d.Detail[2].vip = 6;
  d.Detail[3].vip = 2;
  Click(form->surface().img_vip(1));
  EXPECT_EQ(windows->memberIfMade(), nullptr);  // no member: nothing opens
  Click(form->surface().img_vip(2));
  MemberWindow *w = windows->memberIfMade();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->cardPicture(), 430);
  EXPECT_EQ(w->size(), QSize(313, 293));
  // One card at a time: the last asked for.
  Click(form->surface().img_vip(3));
  EXPECT_EQ(w->cardPicture(), 426);
  w->initFrm(9);
  EXPECT_EQ(w->cardPicture(), 426);

  // Its button opens the signed recharge page; the plug-in has given no text.
  Click(w->openVipButton());
  const QString m = Md5OfString(QString::fromUtf8("张 三&") + QStringLiteral("qwertyui"));
  EXPECT_EQ(Opened(), QStringList{QStringLiteral("http://mj.example.com/chongzhi/member.php?l=%D5%C5%20%C8%FD%26&z=&m=") + m});

  // A click on the table hides it; the button bar's handler too.
  Send(&form->surface(), QEvent::MouseButtonPress);
  EXPECT_FALSE(w->isVisible());
  Click(form->surface().img_vip(2));
  EXPECT_TRUE(w->isVisible());
  form->inputView().Hide(SideWin::FrmVip);
  EXPECT_FALSE(w->isVisible());
  Click(form->surface().img_vip(2));
  Click(w->closeButton());
  EXPECT_FALSE(w->isVisible());
}

// The member card's buttons in their places with their pictures: each
// lights up under the pointer and goes back to rest when the pointer moves
// over the card. The first showing stands centred over the table window;
// later ones open where the player left it.
TEST_F(RewardWindowsTest, TheMemberCardsButtonsLightUnderThePointerAndTheWindowStaysWherePut) {
  Make({});
  d.Detail[0].vip = 3;
  Click(form->surface().img_vip(0));
  MemberWindow *w = windows->memberIfMade();
  ASSERT_NE(w, nullptr);
  const QRect m = form->frameGeometry();
  const QPoint centred(m.left() + (m.width() - 313) / 2, m.top() + (m.height() - 293) / 2);
  EXPECT_EQ(w->pos(), centred);
  PictureButton *open = w->openVipButton();
  PictureButton *close = w->closeButton();
  EXPECT_EQ(open->geometry(), QRect(45, 250, 223, 32));
  EXPECT_EQ(close->geometry(), QRect(280, 12, 16, 16));
  const auto shows = [this](const PictureButton *b, int id) {
    return !b->picture().isNull() && b->picture().toImage() == pictures.Picture(id).toImage();
  };
  ASSERT_NE(pictures.Picture(423).toImage(), pictures.Picture(424).toImage());
  ASSERT_NE(pictures.Picture(1551).toImage(), pictures.Picture(1550).toImage());
  EXPECT_TRUE(shows(open, 423));
  EXPECT_TRUE(shows(close, 1551));
  Send(open, QEvent::MouseMove);
  EXPECT_TRUE(shows(open, 424));
  EXPECT_TRUE(shows(close, 1551));
  Send(close, QEvent::MouseMove);
  EXPECT_TRUE(shows(close, 1550));
  Send(w, QEvent::MouseMove);
  EXPECT_TRUE(shows(open, 423));
  EXPECT_TRUE(shows(close, 1551));

  w->move(centred + QPoint(40, 30));
  Click(close);
  ASSERT_FALSE(w->isVisible());
  Click(form->surface().img_vip(0));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->pos(), centred + QPoint(40, 30));
}

// Both windows' become-a-member buttons open one recharge page: signed with
// the plug-in's text as it was at the first opening, and kept for the run.
TEST_F(RewardWindowsTest, BothWindowsOpenTheRechargePageBuiltAtTheFirstOpening) {
  Make("[web]\nsite=http://mj.example.com\nkey=qwertyui\n");
  d.Prop_UserName = QStringLiteral("player1");
  userData = QStringLiteral("abc");
  Click(form->surface().ImgJadeExch());
  Click(windows->exchangeIfMade()->openVipButton());
  const QString first = QStringLiteral("http://mj.example.com/chongzhi/member.php?l=player1&z=abc&m=") +
                        Md5OfString(QStringLiteral("player1abcqwertyui"));
  EXPECT_EQ(Opened(), QStringList{first});
  userData = QStringLiteral("later");
  d.Detail[0].vip = 2;
  Click(form->surface().img_vip(0));
  Click(windows->memberIfMade()->openVipButton());
  EXPECT_EQ(Opened(), (QStringList{first, first}));
}

TEST_F(RewardWindowsTest, TheRechargeButtonNeedsTheSigningKey) {
  Make("[web]\nsite=http://mj.example.com\n");
  d.Detail[0].vip = 1;
  Click(form->surface().img_vip(0));
  Click(windows->memberIfMade()->openVipButton());
  Click(form->surface().ImgJadeExch());
  Click(windows->exchangeIfMade()->openVipButton());
  EXPECT_TRUE(opened.empty());
  Send(windows->exchangeIfMade()->exchangeButton(), QEvent::MouseButtonPress);
  EXPECT_EQ(opened.size(), 1u);  // the exchange page needs no key
}

TEST_F(RewardWindowsTest, PaymentButtonsShowWithASiteAndOpenOncePerVisit) {
  Make("[web]\nsite=ftp://mj.example.com\nkey=qwertyui\n");
  EXPECT_TRUE(d.session.OperatorSite.isEmpty());
  EXPECT_FALSE(windows->payButton(1)->isVisibleTo(&form->surface()));
  windows.reset();
  opened.clear();

  Make("[web]\nsite=https://mj.example.com\n");
  PicLabel *card = windows->payButton(pay_button::kCard);
  PicLabel *alipay = windows->payButton(pay_button::kAlipay);
  ASSERT_TRUE(card->isVisibleTo(&form->surface()));
  EXPECT_EQ(card->picId(), 780);
  EXPECT_EQ(alipay->picId(), 783);
  Click(alipay);
  EXPECT_EQ(alipay->picId(), 785);
  Click(alipay);  // no move in between: nothing more
  Send(card, QEvent::MouseMove);
  EXPECT_EQ(card->picId(), 781);
  Click(card);
  Send(alipay, QEvent::MouseMove);
  EXPECT_EQ(alipay->picId(), 784);
  Click(alipay);
  EXPECT_EQ(Opened(), (QStringList{kSite + "/alipay", kSite + "/netpay/netpaylog.php", kSite + "/alipay"}));
  // Leaving the table lays them out afresh.
  windows->InitPayButtons();
  EXPECT_EQ(alipay->picId(), 783);
  EXPECT_EQ(windows->payTag(pay_button::kAlipay), 0);
}

}  // namespace
}  // namespace mj
