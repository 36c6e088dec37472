/*
 * Builds the addresses of the operator's web pages and hands them to an opener the caller
 * supplies. Settings come from web.ini with the site already checked; each page method appends its
 * path to that site and goes through Open, which checks the finished address again before it calls
 * the opener. A missing site, a missing opener or a refused address ends in false and opens
 * nothing. The recharge address is the one piece of state built up between calls.
 */
#include "rewards/web_pages.h"

#include "session/ad_panes.h"
#include "session/ini_file.h"
#include "session/md5.h"
#include "session/text.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebPages, "mj.rewards.webpages")

namespace mj {

namespace {

const QString kWebIni = QStringLiteral("web.ini");
const QString kSection = QStringLiteral("web");

// The text is escaped as GBK bytes, not UTF-8. Percent-encoding leaves ASCII only, so fromLatin1
// loses nothing.
QString Encoded(const QString &text) { return QString::fromLatin1(ToGbk(text).toPercentEncoding()); }

}  // namespace

QString CheckedSite(const QString &text) {
  QString site = text.trimmed();
  while (site.endsWith(QLatin1Char('/'))) site.chop(1);
  const QUrl url(site, QUrl::StrictMode);
  // The pages' paths are appended to the site: a query or a fragment would
  // swallow them. A user name or password would travel in every page's
  // address (an empty one included: "http://@host").
  if (!AdUrlAllowed(url) || url.hasQuery() || url.hasFragment() || url.authority(QUrl::FullyEncoded).contains(u'@')) {
    return {};
  }
  return QString::fromLatin1(url.toEncoded());
}

WebSettings LoadWebSettings(const QStringList &folders) {
  for (const QString &folder : folders) {
    const QString path = folder + QLatin1Char('/') + kWebIni;
    // The first web.ini found settles both settings: an empty or refused value in it is not filled
    // from a later folder.
    if (!QFileInfo(path).isFile()) continue;
    classIniFile ini;
    ini.INIFileName(path);
    WebSettings web;
    const QString site = ini.GetIniKey(kSection, QStringLiteral("site"));
    web.site = CheckedSite(site);
    web.key = ini.GetIniKey(kSection, QStringLiteral("key"));
    // Only a site that was given and refused is warned about; a web.ini without one passes without
    // this warning.
    if (!site.isEmpty() && web.site.isEmpty()) {
      qCWarning(lcWebPages) << "the web site setting is refused (not a plain http or https site); no web page opens";
    }
    qCInfo(lcWebPages) << "web settings from" << path << "site" << web.site
                       << (web.key.isEmpty() ? "without a signing key" : "with a signing key");
    return web;
  }
  qCInfo(lcWebPages) << "no web.ini: the web pages open nothing";
  return {};
}

QString RechargeAddress(const WebSettings &web, const QString &userName, const QString &userData) {
  if (web.site.isEmpty() || web.key.isEmpty()) return {};
  const QString m = Md5OfString(userName + userData + web.key);
  return web.site + QStringLiteral("/chongzhi/member.php?l=") + Encoded(userName) + QStringLiteral("&z=") +
         Encoded(userData) + QStringLiteral("&m=") + m;
}

// Index 1 with tag 2 gives 777 + 3 + 2 = 782, index 2 with tag 0 gives 783. A tag outside 0 to 2
// shows the normal picture.
int PayButtonPicture(int index, int tag) { return 777 + 3 * index + (tag < 0 || tag > 2 ? 0 : tag); }

WebPages::WebPages(WebSettings web, std::function<void(const QUrl &)> open)
    : web_(std::move(web)), open_(std::move(open)) {}

bool WebPages::Open(const QString &address) {
  if (address.isEmpty() || !open_) return false;
  // The address is already percent-encoded: taken as it stands.
  const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
  // The constructor takes settings as they come, so a site that never went through CheckedSite is
  // still held to http or https here.
  if (!AdUrlAllowed(url)) return false;
  open_(url);
  return true;
}

bool WebPages::OpenExchange() {
  if (web_.site.isEmpty()) return false;
  return Open(web_.site + QStringLiteral("/duihuan"));
}

bool WebPages::OpenPayment(int index) {
  if (web_.site.isEmpty()) return false;
  if (index == pay_button::kCard) return Open(web_.site + QStringLiteral("/netpay/netpaylog.php"));
  if (index == pay_button::kAlipay) return Open(web_.site + QStringLiteral("/alipay"));
  return false;
}

bool WebPages::OpenRecharge(const QString &userName, const QString &userData) {
  // Once an address is built, the arguments of later calls are ignored, a different user name
  // included.
  if (rechargeUrl_.trimmed().isEmpty()) rechargeUrl_ = RechargeAddress(web_, userName, userData);
  if (rechargeUrl_.isEmpty()) {
    qCInfo(lcWebPages) << "no recharge page: the site or the signing key is not set";
    return false;
  }
  return Open(rechargeUrl_);
}

void WebPages::PaymentClick(int index, int &tag) {
  if (tag == 2) return;
  // The tag becomes 2 before the page is tried and stays so even if nothing opens; PaymentHover is
  // what sets it to 1 and lets the next click through.
  tag = 2;
  OpenPayment(index);
}

bool WebPages::PaymentHover(int &tag) {
  if (tag == 1) return false;
  tag = 1;
  return true;
}

}  // namespace mj
