// The operator's web pages the table opens in the user's browser: the jade
// exchange page, the signed recharge page and the two payment pages. The site
// and the recharge page's signing key are settings of web.ini ([web] site
// and key); nothing is opened while the site is missing or is not an http
// or https address, and the recharge page needs the key as well.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace mj {

struct WebSettings {
  QString site;  // the checked site address without a trailing '/', or empty
  QString key;   // the recharge page's signing key, or empty
};

// The site as the pages use it: an absolute http or https address with a
// host, without trailing '/'; empty for anything else (ftp, a bare name, a
// user name or password, a query or fragment).
QString CheckedSite(const QString &text);

// Reads [web] site and key from the first folder of 'folders' that holds a
// web.ini (the writable folder first, then the program folder). The site is
// checked (CheckedSite); the key is never logged.
WebSettings LoadWebSettings(const QStringList &folders);

// The recharge page's address: site + "/chongzhi/member.php?l=" + l +
// "&z=" + z + "&m=" + the signature. l and z are percent-encoded as their GBK
// bytes; the signature is Md5OfString of the raw l, z and key joined. Empty
// when the site or the key is empty.
QString RechargeAddress(const WebSettings &web, const QString &userName, const QString &userData);

// The payment buttons, by index.
namespace pay_button {
constexpr int kCard = 1;    // the bank-card page
constexpr int kAlipay = 2;  // the Alipay page
}  // namespace pay_button

// A payment button's look, in its tag: 0 normal, 1 under the pointer, 2
// pressed (after a click, until the pointer moves over it again).
int PayButtonPicture(int index, int tag);  // 780/781/782 and 783/784/785

class WebPages {
 public:
  // open: shows an address in the user's browser.
  WebPages(WebSettings web, std::function<void(const QUrl &)> open);

  const WebSettings &settings() const { return web_; }

  // The exchange window's exchange button: site + "/duihuan".
  bool OpenExchange();
  // A payment button: site + "/netpay/netpaylog.php" (1) or "/alipay" (2).
  bool OpenPayment(int index);
  // The become-a-member buttons: the recharge address is built at the first
  // opening of the run and kept, even when the plug-in's text changes later.
  bool OpenRecharge(const QString &userName, const QString &userData);
  const QString &rechargeUrl() const { return rechargeUrl_; }

  // A payment button's click: with tag 2 nothing happens (a second click
  // without a move over the button); otherwise the tag becomes 2 and the
  // page opens.
  void PaymentClick(int index, int &tag);
  // The pointer over a payment button: tag 1 (its hover picture) unless 1.
  static bool PaymentHover(int &tag);

 private:
  bool Open(const QString &address);

  WebSettings web_;
  std::function<void(const QUrl &)> open_;
  QString rechargeUrl_;
};

}  // namespace mj
