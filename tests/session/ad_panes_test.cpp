/*
 * Drives AdPanes with two fake panes and checks which addresses are let through and when a pane is
 * shown, moved or hidden. The fakes log the calls they accept in order, so a test can compare the
 * whole sequence as well as the final state. Pane one takes the login page, is placed again when
 * the page has loaded, and stays hidden for the run after an error. Pane two belongs to the seat
 * change and comes back at the next one even after an error.
 */
#include "session/ad_panes.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace mj {
namespace {

class FakePane : public AdPane {
 public:
  bool browser = true;
  QStringList log;
  QList<QUrl> urls;
  bool shown = false;
  QPoint at;
  // With browser off the call is refused before anything is recorded, so an empty log also covers
  // a pane that could not navigate.
  bool Navigate(const QUrl &url) override {
    if (!browser) return false;
    urls.append(url);
    log << QStringLiteral("navigate");
    return true;
  }
  // Logged under another word than MoveTo, so a test can tell setting the whole rectangle from
  // only moving the pane.
  void SetGeometry(const QRect &r) override {
    at = r.topLeft();
    log << QStringLiteral("place");
  }
  void MoveTo(QPoint p) override {
    at = p;
    log << QStringLiteral("move");
  }
  void Show() override {
    shown = true;
    log << QStringLiteral("show");
  }
  void Hide() override {
    shown = false;
    log << QStringLiteral("hide");
  }
  void Raise() override { log << QStringLiteral("raise"); }
};

// The fakes stand before the object that is given them, since members are built in the order of
// their declaration. The callback gives a fixed point, (40, 500), to reckon places from.
struct Panes {
  FakePane one, two;
  AdPanes panes{one, two, [] { return QPoint(40, 500); }};
};

TEST(AdPaneAddresses, OnlyHttpAndHttps) {
  struct Case {
    const char *text;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"http://ads.example.com/a.html", true},
      {"https://ads.example.com/a?b=c", true},
      {"HTTP://ads.example.com/", true},
      {"  http://ads.example.com/  ", true},
      {"http://127.0.0.1:8080/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://ads.example.com/", false},
      {"about:blank", false},
      {"//ads.example.com/", false},
      {"ads.example.com/a.html", false},
      {"http://", false},
      {"http:///path", false},
      {"", false},
  };
  for (const Case &c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(!AdUrlFromText(text).isEmpty(), c.allowed) << c.text;
  }
  // The same rule asked of an address that is already parsed.
  EXPECT_FALSE(AdUrlAllowed(QUrl(QStringLiteral("file:///tmp/x"))));
  EXPECT_TRUE(AdUrlAllowed(QUrl(QStringLiteral("https://x.example/"))));
}

TEST(AdPaneAddresses, SandboxPolicy) {
  EXPECT_TRUE(WebPanesAllowed(false, false));
  EXPECT_TRUE(WebPanesAllowed(false, true));
  // The only refusal among the four combinations: the second flag lifts what the first one
  // forbids.
  EXPECT_FALSE(WebPanesAllowed(true, false));
  EXPECT_TRUE(WebPanesAllowed(true, true));
}

TEST(AdPanes, LoginAddressOpensPaneOne) {
  Panes p;
  p.panes.ShowLoginPage(QStringLiteral("http://ads.example.com/a.html"));
  EXPECT_EQ(p.one.urls, QList<QUrl>{QUrl(QStringLiteral("http://ads.example.com/a.html"))});
  // Navigation comes first, because its failure must leave the pane unshown.
  EXPECT_EQ(p.one.log, (QStringList{"navigate", "raise", "show"}));
  EXPECT_TRUE(p.two.log.isEmpty());
}

TEST(AdPanes, EmptyRefusedOrUnavailableAddressLeavesThePanes) {
  for (const char *text : {"", "file:///etc/passwd", "javascript:x"}) {
    Panes p;
    p.panes.ShowLoginPage(QString::fromUtf8(text));
    EXPECT_TRUE(p.one.log.isEmpty()) << text;
    EXPECT_FALSE(p.one.shown);
    // The empty text stays empty here; with the suffix added it would no longer test the empty
    // address.
    p.panes.StartShuffle(text[0] == 0 ? QString() : QString::fromUtf8(text) + QStringLiteral(".gamead"));
    EXPECT_TRUE(p.two.log.isEmpty()) << text;
  }
  // These addresses pass the check, but the pane itself refuses to navigate, and no show may
  // follow.
  Panes noBrowser;
  noBrowser.one.browser = false;
  noBrowser.two.browser = false;
  noBrowser.panes.ShowLoginPage(QStringLiteral("http://ads.example.com/"));
  EXPECT_FALSE(noBrowser.one.shown);
  noBrowser.panes.StartShuffle(QStringLiteral("http://ads.example.com/.gamead"));
  EXPECT_FALSE(noBrowser.two.shown);
}

TEST(AdPanes, LoadedPagePlacesPaneOneBesideTheBird) {
  Panes p;
  p.panes.ShowLoginPage(QStringLiteral("http://ads.example.com/"));
  p.one.log.clear();
  // A page with frames completes more than once: the placement repeats.
  p.panes.Pane1Loaded();
  p.panes.Pane1Loaded();
  // The callback's point (40, 500) plus 2 each way gives (42, 502).
  EXPECT_EQ(p.one.at, QPoint(42, 502));
  EXPECT_EQ(p.one.log, (QStringList{"move", "raise", "show", "move", "raise", "show"}));
  EXPECT_TRUE(p.one.shown);
}

TEST(AdPanes, ErrorHidesPaneOneForTheRestOfTheRun) {
  Panes p;
  p.panes.ShowLoginPage(QStringLiteral("http://ads.example.com/"));
  p.panes.Pane1Failed();
  EXPECT_FALSE(p.one.shown);
  EXPECT_TRUE(p.panes.pane1Failed());
  // Clearing the log leaves only what follows the error. A load reported late, or a new login
  // address, would bring the pane back if the failure were not remembered.
  p.one.log.clear();
  p.panes.Pane1Loaded();
  p.panes.ShowLoginPage(QStringLiteral("http://ads.example.com/"));
  EXPECT_TRUE(p.one.log.isEmpty());
  EXPECT_FALSE(p.one.shown);
  // Pane 2 is not affected by pane 1's failure.
  p.panes.StartShuffle(QStringLiteral("http://ads.example.com/.gamead"));
  EXPECT_TRUE(p.two.shown);
}

TEST(AdPanes, PaneTwoDuringTheSeatChange) {
  Panes p;
  const QString second = QStringLiteral("https://ads.example.com/x.gamead");
  p.panes.StartShuffle(second);
  EXPECT_EQ(p.two.urls, QList<QUrl>{QUrl(second)});
  EXPECT_EQ(p.two.log, (QStringList{"navigate", "raise", "show"}));
  p.panes.HideShuffle();
  EXPECT_FALSE(p.two.shown);
  // An error hides it, but the next seat change shows it again.
  p.panes.StartShuffle(second);
  p.panes.Pane2Failed();
  EXPECT_FALSE(p.two.shown);
  // Pane two's error must not set the lasting mark of pane one.
  EXPECT_FALSE(p.panes.pane1Failed());
  p.panes.StartShuffle(second);
  EXPECT_TRUE(p.two.shown);
  EXPECT_TRUE(p.one.log.isEmpty());
}

}  // namespace
}  // namespace mj
