/*
 * Checks how the site and key in web.ini become page addresses, and which of them get opened. The
 * settings are read from the first folder that has the file, the site text is filtered, and
 * WebPages builds an address and hands it to an opener callback. Here the opener only records the
 * address, so no browser starts. WebPages keeps the recharge address once it is built, so tests of
 * it start with a new object.
 */
#include "rewards/web_pages.h"

#include "session/md5.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

// Without a slash at the end, as the tests append paths such as "/duihuan" directly.
const QString kSite = QStringLiteral("https://mj.example.com");
const QString kKey = QStringLiteral("qwertyui");

// Computes the digest with Qt's own hash, as a second opinion on Md5OfString, which the other
// expectations are built with.
QString Md5Hex(const QByteArray &bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

TEST(WebPagesTest, OnlyHttpAndHttpsSitesAreKept) {
  struct Case {
    const char *text;
    const char *site;  // "" refused
  } cases[] = {
      {"http://mj.example.com", "http://mj.example.com"},
      {"  https://mj.example.com/  ", "https://mj.example.com"},
      {"https://mj.example.com/shop//", "https://mj.example.com/shop"},
      {"ftp://mj.example.com", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"mj.example.com", ""},
      {"http://", ""},
      {"https://mj.example.com/?a=1", ""},
      {"https://mj.example.com/#top", ""},
      // Credentials in the site would travel in every page address.
      {"http://user:pw@mj.example.com", ""},
      {"https://user@mj.example.com/", ""},
      {"http://:pw@mj.example.com", ""},
      {"http://@mj.example.com", ""},
      {"", ""},
  };
  // Blanks round the text and slashes at its end are dropped. A query or fragment is refused,
  // since a page's path is put behind the site: after "/?a=1" it would become part of the query
  // instead of the path.
  for (const Case &c : cases) {
    EXPECT_EQ(CheckedSite(QString::fromUtf8(c.text)), QString::fromUtf8(c.site)) << c.text;
  }
}

TEST(WebPagesTest, SettingsComeFromTheWritableFolderFirst) {
  QTemporaryDir writable, program;
  // The file is closed when the lambda returns, so its text is on disk before the next load. A
  // failed assertion leaves only the lambda.
  const auto write = [](const QTemporaryDir &dir, const QByteArray &text) {
    QFile f(dir.filePath(QStringLiteral("web.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  // The list's order is the order of preference: the writable folder comes before the program's.
  const QStringList folders{writable.path(), program.path()};
  // None shipped: nothing opens.
  WebSettings none = LoadWebSettings(folders);
  EXPECT_TRUE(none.site.isEmpty());
  EXPECT_TRUE(none.key.isEmpty());

  write(program, "[web]\r\nsite=http://program.example.com/\r\nkey=abcdefgh\r\n");
  WebSettings fromProgram = LoadWebSettings(folders);
  EXPECT_EQ(fromProgram.site, QStringLiteral("http://program.example.com"));
  EXPECT_EQ(fromProgram.key, QStringLiteral("abcdefgh"));

  // The first file found serves as a whole. Its refused site is not filled in from the program's
  // file, although that one has a usable site.
  write(writable, "[web]\r\nsite=ftp://files.example.com\r\nkey=zzzzzzzz\r\n");
  WebSettings fromWritable = LoadWebSettings(folders);
  EXPECT_TRUE(fromWritable.site.isEmpty());  // ftp is refused, the program folder is not read
  EXPECT_EQ(fromWritable.key, QStringLiteral("zzzzzzzz"));
}

TEST(WebPagesTest, RechargeAddressEncodesTheNamesAndSignsTheRawTexts) {
  const WebSettings web{kSite, kKey};
  struct Case {
    const char *name;
    const char *data;
    const char *encodedName;
    const char *encodedData;
  } cases[] = {
      {"player1", "", "player1", ""},
      {"a b", "x y", "a%20b", "x%20y"},
      {"tom&jerry", "k=1&m=2", "tom%26jerry", "k%3D1%26m%3D2"},
      {"张三", "", "%D5%C5%C8%FD", ""},
      {"玩家 one", "数据", "%CD%E6%BC%D2%20one", "%CA%FD%BE%DD"},
  };
  // The texts are percent-encoded from their GBK bytes, so 张 (D5 C5) becomes %D5%C5. A blank
  // becomes %20 and an ampersand %26, which keeps it from ending the parameter. The signature
  // covers the texts before encoding: for "a b" and "x y" it is taken over "a bx y" followed by
  // the key.
  for (const Case &c : cases) {
    const QString name = QString::fromUtf8(c.name), data = QString::fromUtf8(c.data);
    const QString expected = kSite + QStringLiteral("/chongzhi/member.php?l=") + QString::fromUtf8(c.encodedName) +
                             QStringLiteral("&z=") + QString::fromUtf8(c.encodedData) + QStringLiteral("&m=") +
                             Md5OfString(name + data + kKey);
    EXPECT_EQ(RechargeAddress(web, name, data), expected) << c.name;
  }
  // Single-byte texts: the MD5 of the joined bytes.
  EXPECT_TRUE(RechargeAddress(web, QStringLiteral("player1"), QStringLiteral("zz"))
                  .endsWith(QStringLiteral("&m=") + Md5Hex("player1zz" + kKey.toLatin1())));
  // No key or no site: no recharge page.
  EXPECT_TRUE(RechargeAddress(WebSettings{kSite, QString()}, QStringLiteral("a"), QString()).isEmpty());
  EXPECT_TRUE(RechargeAddress(WebSettings{QString(), kKey}, QStringLiteral("a"), QString()).isEmpty());
}

// The opener captures this fixture's address, so the object has to stay where it was built. The
// list is declared before the pages and so exists before anything can be opened into it.
struct PagesFixture {
  std::vector<QUrl> opened;
  WebPages pages;
  explicit PagesFixture(WebSettings web)
      : pages(std::move(web), [this](const QUrl &u) { opened.push_back(u); }) {}
  QStringList Opened() const {
    QStringList out;
    // Compared in encoded form, where bytes such as %D5%C5 stay as they were sent and are not
    // turned into characters.
    for (const QUrl &u : opened) out << QString::fromLatin1(u.toEncoded());
    return out;
  }
};

TEST(WebPagesTest, PagesOpenThroughTheOpenerAsBuilt) {
  PagesFixture f({kSite, kKey});
  EXPECT_TRUE(f.pages.OpenExchange());
  EXPECT_TRUE(f.pages.OpenPayment(pay_button::kCard));
  EXPECT_TRUE(f.pages.OpenPayment(pay_button::kAlipay));
  // 3 belongs to neither payment button. Nothing is recorded for it, so the list below holds four
  // addresses for five calls.
  EXPECT_FALSE(f.pages.OpenPayment(3));
  EXPECT_TRUE(f.pages.OpenRecharge(QString::fromUtf8("张 三&"), QString()));
  // Signed over the name with its real blank and ampersand, while the address carries %20 and %26.
  const QString m = Md5OfString(QString::fromUtf8("张 三&") + kKey);
  EXPECT_EQ(f.Opened(), (QStringList{kSite + "/duihuan", kSite + "/netpay/netpaylog.php", kSite + "/alipay",
                                     kSite + "/chongzhi/member.php?l=%D5%C5%20%C8%FD%26&z=&m=" + m}));
}

TEST(WebPagesTest, TheRechargeAddressIsBuiltOncePerRun) {
  PagesFixture f({kSite, kKey});
  ASSERT_TRUE(f.pages.OpenRecharge(QStringLiteral("player1"), QString()));
  const QString first = f.pages.rechargeUrl();
  EXPECT_TRUE(first.contains(QStringLiteral("&z=&m=")));
  // The plug-in's text arrives later: the address stays.
  ASSERT_TRUE(f.pages.OpenRecharge(QStringLiteral("player1"), QStringLiteral("later")));
  // Building again with "later" would change both the z and the m parameter. The second call still
  // opens a page, the one already built.
  EXPECT_EQ(f.pages.rechargeUrl(), first);
  EXPECT_EQ(f.Opened(), (QStringList{first, first}));
}

TEST(WebPagesTest, NothingOpensWithoutKeyOrSite) {
  PagesFixture noKey({kSite, QString()});
  EXPECT_FALSE(noKey.pages.OpenRecharge(QStringLiteral("player1"), QString()));
  EXPECT_TRUE(noKey.pages.rechargeUrl().isEmpty());
  EXPECT_TRUE(noKey.pages.OpenExchange());  // the other pages need no key

  // An ftp site never gets past the settings: nothing at all opens.
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("web.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[web]\nsite=ftp://mj.example.com\nkey=qwertyui\n");
  // QFile buffers what it writes and this one lives to the end of the test, so without the close
  // the settings could be read from a file that is still empty.
  f.close();
  PagesFixture ftp(LoadWebSettings({dir.path()}));
  EXPECT_FALSE(ftp.pages.OpenExchange());
  EXPECT_FALSE(ftp.pages.OpenPayment(pay_button::kCard));
  EXPECT_FALSE(ftp.pages.OpenRecharge(QStringLiteral("player1"), QString()));
  EXPECT_TRUE(ftp.opened.empty());
  // Only the exchange page was recorded; the refused recharge never reached the opener.
  EXPECT_TRUE(noKey.opened.size() == 1);
}

TEST(WebPagesTest, PaymentButtonsOpenOncePerPointerVisit) {
  PagesFixture f({kSite, kKey});
  // The caller holds the button's state, and the click and hover calls change it through the
  // reference. It starts at 0, and a click sets it to 2.
  int tag = 0;
  f.pages.PaymentClick(pay_button::kAlipay, tag);
  EXPECT_EQ(tag, 2);
  EXPECT_EQ(PayButtonPicture(pay_button::kAlipay, tag), 785);
  // The tag is still 2 from the first click, so this one opens nothing and the count stays at 1.
  f.pages.PaymentClick(pay_button::kAlipay, tag);  // no move in between
  EXPECT_EQ(f.opened.size(), 1u);
  // The hover returns true when it changes the picture, here from 785 to 784, and that also lets
  // the next click open the page again.
  EXPECT_TRUE(WebPages::PaymentHover(tag));
  EXPECT_EQ(PayButtonPicture(pay_button::kAlipay, tag), 784);
  EXPECT_FALSE(WebPages::PaymentHover(tag));  // already showing its hover picture
  f.pages.PaymentClick(pay_button::kAlipay, tag);
  EXPECT_EQ(f.opened.size(), 2u);
  EXPECT_EQ(PayButtonPicture(pay_button::kCard, 0), 780);
  EXPECT_EQ(PayButtonPicture(pay_button::kCard, 1), 781);
}

}  // namespace
}  // namespace mj
