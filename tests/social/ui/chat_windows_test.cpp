// The chat bar's windows over the real table window, offscreen: quick
// replies and their bubbles, the emoticon picker, the chat log and the
// settings window. With MJ_SNAP_DIR set the windows and a bubble are saved
// there as pictures.
#include "support/test_paths.h"
#include "media/picture_inventory.h"
#include "session/text.h"
#include "session/ui/whisper_chat.h"
#include "social/chat_keys.h"
#include "social/talk_log.h"
#include "social/ui/chat_bar_windows.h"
#include "social/ui/quick_reply_window.h"
#include "support/chat_form_fixture.h"
#include "support/resting_pointer.h"
#include "support/fake_sound_device.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <functional>

namespace mj {
namespace {

int Value(const Frame &f, int i) { return (f[static_cast<std::size_t>(8 + 2 * i)] << 8) | f[static_cast<std::size_t>(9 + 2 * i)]; }

// A left press on the real control, as the pointer gives it: the event
// passes on to the controls under it that do not take it.
void Click(QWidget *w, QPointF at = QPointF(3, 3)) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

struct ChatWindowsFixture : testing::ChatFormFixture {
  QTemporaryDir dir;
  FakeSoundDevice device;
  SoundOutput sound{device};
  FakeVideoTransport peers;
  FakeVideoCamera camera;
  NullPropsPlugin props;
  std::unique_ptr<ChatBarWindows> bar;

  // barPictures: where the chat bar takes its pictures from (the table's own
  // when none is given).
  explicit ChatWindowsFixture(PictureSource *barPictures = nullptr) {
    sound.SoundDir = QStringLiteral("/voices/");
    sound.SoundFile[1] = QStringLiteral("/music/bg.wav");
    device.files.insert(sound.SoundFile[1]);
    sound.InitSound();
    ChatBarPorts cp;
    cp.sound = &sound;
    cp.props = &props;
    cp.peers = &peers;
    cp.camera = &camera;
    cp.nowMs = [this] { return clock.ms; };
    cp.chatIniPath = mj::test::SourcePath(QStringLiteral("resources/chat/chat.ini"));
    cp.videoSettingPath = dir.filePath(QStringLiteral("vidiosetting.ini"));
    bar = std::make_unique<ChatBarWindows>(d, *form, form->surface(),
                                           barPictures != nullptr ? *barPictures : pictures, cp);
    bar->WatchTable();
    appHooks->chatBar = bar.get();
    chatView = std::make_unique<TableChatView>(form->surface(), &sound, &props, bar.get());
    for (std::size_t k = 0; k < 4; ++k) {
      d.Detail[k].username = QStringLiteral("P%1").arg(k);
      d.Detail[k].voiceLang = QStringLiteral("00");
      d.Detail[k].voiceKind = QStringLiteral("10");
      d.Detail[k].voiceNo = 2;
    }
    d.Detail[0].ucoin = 2000;
    d.session.LoggedIn = -1;
  }
  std::vector<Frame> Queued() { return testing_support::TakeSent(d); }
  // The bar's settings button pressed with the pointer, the bar's input
  // wired as the client wires it.
  void PressSettingsButton() {
    if (form->input() == nullptr) {
      form->WatchTableInput();
      bar->RegisterSideWindows(form->inputView());
    }
    QWidget *button = form->surface().AnNiu(mj::bar::kSettings);
    ASSERT_NE(button, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
  }
  static Frame Echo(const Frame &sent) {
    Frame f = sent;
    f[260] = f[261] = 0;
    return f;
  }
  // The table with the bubble laid over it as the screen shows it: its
  // outline and its alpha.
  void SnapBubble(frmSpeakBox *b, const char *name) {
    const QByteArray out = qgetenv("MJ_SNAP_DIR");
    if (out.isEmpty()) return;
    QPixmap table = form->grab();
    const QPoint at = b->pos() - form->geometry().topLeft();
    QPainter p(&table);
    p.setClipRegion(b->mask().translated(at));
    p.setOpacity(b->alpha() / 255.0);
    p.drawPixmap(at, b->grab());
    p.end();
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(out)));
    EXPECT_TRUE(table.save(QString::fromLocal8Bit(out) + u'/' + QLatin1String(name)));
  }
  void Snap(QWidget *w, const char *name) {
    const QByteArray out = qgetenv("MJ_SNAP_DIR");
    if (out.isEmpty()) return;
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(out)));
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(out) + u'/' + QLatin1String(name)));
  }
};

TEST(SpeakBubbles, EachBubblesPictureIsDecodedWhenItsBubbleIsFirstMade) {
  NamedRecorder pictures;
  pictures.namedSize = QSize(174, 92);
  QWidget main;
  SpeakBoxes boxes(pictures, &main, [] { return Scale{}; });
  EXPECT_TRUE(pictures.named.isEmpty()) << "a table where nobody speaks decodes no bubble";
  ASSERT_NE(boxes.ShowSpeakBox(2), nullptr);
  EXPECT_EQ(pictures.named, QStringList{QStringLiteral("Speak2")});
  boxes.ShowLine(2, QStringLiteral("hello"));
  boxes.ShowLine(0, QStringLiteral("hi"));
  EXPECT_EQ(pictures.named, (QStringList{QStringLiteral("Speak2"), QStringLiteral("Speak0")}));
}

// A bubble as it is first made: shown off the screen on its own row or
// column, top-most, its label in place holding two blanks; a line shows a
// hidden bubble again; the window's restore hides it at alpha 0.
TEST(SpeakBubbles, MadeOffTheScreenThenShownAndStopped) {
  NamedRecorder pictures;
  pictures.namedSize = QSize(208, 104);
  QWidget main;
  main.setGeometry(30, 40, 1024, 768);
  SpeakBoxes boxes(pictures, &main, [] { return Scale{}; });
  for (int p : {1, 2}) {
    SCOPED_TRACE(p);
    frmSpeakBox *b = boxes.ShowSpeakBox(p);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(b->pos(), QPoint(30, 40) + SpeakBoxCreatedAt(p, Scale{}));
    EXPECT_EQ(b->labPhrase()->text(), QStringLiteral("  "));
    EXPECT_EQ(b->labPhrase()->geometry(), QRect(SpeakLabelAt(p, Scale{}), QSize(140, 50)));
    EXPECT_DOUBLE_EQ(b->labPhrase()->font().pointSizeF(), 10.5);
  }
  boxes.HideAll();
  boxes.ShowLine(2, QStringLiteral("hello"));
  frmSpeakBox *b = boxes.ShowSpeakBox(2);
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->pos(), QPoint(30, 40) + SpeakBoxShownAt(2, Scale{}));
  b->tmrFadeIn_Timer();
  ASSERT_EQ(b->alpha(), 8);
  boxes.StopAll();
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(b->tmrFadeIn().isActive());
  EXPECT_EQ(b->alpha(), 0);
}

TEST(ChatWindows, QuickReplySendsAndItsRelayFadesInABubbleAtItsSeat) {
  ChatWindowsFixture f;
  QuickReplyWindow *huifu = nullptr;
  f.bar->imgword2_Click();
  huifu = f.bar->huifuIfMade();
  ASSERT_NE(huifu, nullptr);
  EXPECT_TRUE(huifu->isVisible());
  EXPECT_TRUE(huifu->List2()->isVisibleTo(huifu));
  EXPECT_FALSE(huifu->List1()->isVisibleTo(huifu));
  EXPECT_EQ(huifu->List1()->count(), 10);
  f.Snap(huifu, "chat-quick-replies.png");

  // Phrase 3 of the first list, something typed in the box, the focus
  // elsewhere.
  huifu->Picture2()->onClick();
  f.form->surface().setFocus(Qt::OtherFocusReason);
  ASSERT_NE(f.form->focusWidget(), f.form->surface().Chat());
  EXPECT_TRUE(huifu->List1()->isVisibleTo(huifu));
  f.form->surface().Chat()->setText(QStringLiteral("typed"));
  f.device.files.insert(QStringLiteral("/voices/v0010020103.wav"));
  huifu->List1()->setCurrentRow(2);
  emit huifu->List1()->itemDoubleClicked(huifu->List1()->item(2));
  EXPECT_FALSE(huifu->isVisible());
  EXPECT_TRUE(f.form->surface().Chat()->text().isEmpty());
  // The sender hears the own voice once at full volume, whatever the sound
  // switch says, and the chat box has the focus again.
  EXPECT_EQ(f.device.buffers[0].file, QStringLiteral("/voices/v0010020103.wav"));
  EXPECT_FALSE(f.device.buffers[0].loop);
  EXPECT_DOUBLE_EQ(f.device.buffers[0].volume, 1.0);
  EXPECT_EQ(f.form->focusWidget(), f.form->surface().Chat());
  std::vector<Frame> sent = f.Queued();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 0), 1);
  EXPECT_EQ(Value(sent[0], 3), 3);

  // The server relays it back: the log, the message box and the bubble of
  // the own seat (the sender's name is p0).
  f.Receive(ChatWindowsFixture::Echo(sent[0]));
  const QString phrase = huifu->lists().List1[2];
  // (The first line holds the table's camera notice.)
  EXPECT_EQ(f.form->SysMsgText(1), QStringLiteral("你说道: ") + phrase);
  frmSpeakBox *bubble = f.bar->bubbles().Box(0);
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->windowTitle(), QStringLiteral("speakbox"));
  EXPECT_EQ(bubble->property("Tag").toString(), QStringLiteral("speak0"));
  EXPECT_EQ(bubble->labPhrase()->text(), phrase);
  EXPECT_EQ(bubble->pos(), f.form->geometry().topLeft() + SpeakBoxShownAt(0, f.d.table.scale));
  EXPECT_EQ(bubble->size(), QSize(174, 92));
  EXPECT_FALSE(bubble->mask().isEmpty());
  EXPECT_TRUE(bubble->tmrFadeIn().isActive());
  EXPECT_EQ(bubble->tmrFadeIn().interval(), 15);
  // The log window, opened afterwards, holds the line.
  f.bar->Lbchat_Click();
  ASSERT_NE(f.bar->talkIfMade(), nullptr);
  EXPECT_TRUE(f.bar->talkIfMade()->isVisible());
  EXPECT_EQ(f.bar->talkIfMade()->Text1()->count(), f.d.Talk.Text1.size());
  EXPECT_TRUE(f.bar->talkIfMade()->Text1()->item(0)->text().contains(QStringLiteral("你说道")));

  // The fade, stepped by hand.
  for (int i = 0; i < 26; ++i) bubble->tmrFadeIn_Timer();
  EXPECT_EQ(bubble->alpha(), 208);
  EXPECT_NEAR(bubble->windowOpacity(), 208 / 255.0, 0.01);
  f.SnapBubble(bubble, "chat-bubble.png");
  for (int i = 26; i < 276; ++i) bubble->tmrFadeIn_Timer();
  EXPECT_EQ(bubble->alpha(), 208);
  bubble->tmrFadeIn_Timer();
  EXPECT_EQ(bubble->alpha(), 206);
  for (int i = 277; i < 329; ++i) bubble->tmrFadeIn_Timer();
  EXPECT_EQ(bubble->alpha(), 2);
  EXPECT_FALSE(bubble->tmrFadeIn().isActive());
  EXPECT_TRUE(bubble->labPhrase()->text().isEmpty());
  EXPECT_EQ(bubble->x(), -2 * bubble->width());
}

// The quick-reply window as the design lays it out, worked with the
// pointer: the tabs switch the lists and rest their pictures, the strip
// closes the window, and a phrase of the second list goes as kind 2
// without a voice.
TEST(ChatWindows, QuickReplyTabsListsAndStrip) {
  ChatWindowsFixture f;
  f.bar->imgword2_Click();
  QuickReplyWindow *q = f.bar->huifuIfMade();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->pos(), PlaceFor(SidePlace::Huifu, f.form->surface().geometry(), f.form->geometry(),
                               f.d.table.scale.x, f.d.table.scale.y));
  EXPECT_EQ(q->size(), QSize(319, 180));
  for (QListWidget *list : {q->List1(), q->List2()}) {
    EXPECT_EQ(list->geometry(), QRect(8, 32, 305, 137));
    EXPECT_DOUBLE_EQ(list->font().pointSizeF(), 14.25);
  }
  EXPECT_EQ(q->Picture1()->geometry(), QRect(8, 16, 89, 17));
  EXPECT_EQ(q->Picture2()->geometry(), QRect(104, 16, 81, 17));
  EXPECT_EQ(q->Label1()->geometry(), QRect(8, 0, 305, 17));
  // Tab 2 shows the first list, tab 1 the second; the hover picture of the
  // tab goes back with its click.
  const struct {
    PictureButton *tab;
    int rest;
    QListWidget *shown, *hidden;
  } tabs[] = {{q->Picture2(), QuickReplyWindow::kTab2, q->List1(), q->List2()},
              {q->Picture1(), QuickReplyWindow::kTab1, q->List2(), q->List1()}};
  for (const auto &t : tabs) {
    const QImage rest = f.pictures.Picture(t.rest).toImage();
    QMouseEvent over(QEvent::MouseMove, QPointF(4, 4), t.tab->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t.tab, &over);
    ASSERT_NE(t.tab->picture().toImage(), rest);
    Click(t.tab);
    EXPECT_TRUE(t.shown->isVisibleTo(q));
    EXPECT_FALSE(t.hidden->isVisibleTo(q));
    EXPECT_EQ(t.tab->picture().toImage(), rest);
  }
  // A phrase of the second list: kind 2, its number, and no voice.
  ASSERT_GT(q->List2()->count(), 1);
  const int playedBefore = f.device.playCalls;
  q->List2()->setCurrentRow(1);
  emit q->List2()->itemDoubleClicked(q->List2()->item(1));
  const std::vector<Frame> sent = f.Queued();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 0), 2);
  EXPECT_EQ(Value(sent[0], 3), 2);
  EXPECT_EQ(f.device.playCalls, playedBefore);
  // The strip closes the window, left on the first list; the button opens
  // it again on the second list, placed again.
  f.bar->imgword2_Click();
  ASSERT_TRUE(q->isVisible());
  Click(q->Picture2());
  ASSERT_TRUE(q->List1()->isVisibleTo(q));
  Click(q->Label1(), QPointF(300, 8));
  EXPECT_FALSE(q->isVisible());
  q->move(0, 0);
  f.bar->imgword2_Click();
  EXPECT_TRUE(q->isVisible());
  EXPECT_TRUE(q->List2()->isVisibleTo(q));
  EXPECT_FALSE(q->List1()->isVisibleTo(q));
  EXPECT_EQ(q->pos(), PlaceFor(SidePlace::Huifu, f.form->surface().geometry(), f.form->geometry(),
                               f.d.table.scale.x, f.d.table.scale.y));
}

// The client's pictures, each handed out as a new picture object, and the
// ids asked for.
class AskedPictures : public PictureSource {
 public:
  std::vector<int> asked;
  QPixmap Picture(int resId) override {
    asked.push_back(resId);
    return real_.Picture(resId).copy();
  }
  QPixmap Named(const QString &name) override { return real_.Named(name); }
  QByteArray GifBytes(int resId, QObject *target) override { return real_.GifBytes(resId, target); }

 private:
  AppPictures real_;
};

// The emoticon and quick-reply buttons show their hover pictures under the
// pointer while enabled, loaded once while the pointer stays over them; the
// pointer over the location image puts the resting ones back, and the next
// pass over a button shows its hover picture again.
TEST(ChatWindows, ChatButtonsHoverPictures) {
  AskedPictures asked;
  ChatWindowsFixture f(&asked);
  TableSurface &t = f.form->surface();
  auto over = [](QWidget *w) {
    QMouseEvent e(QEvent::MouseMove, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  auto shows = [&](PicLabel *b, int id) { return b->pixmap().toImage() == f.pictures.Picture(id).toImage(); };
  const struct {
    PicLabel *button;
    int rest, hover;
  } buttons[] = {{t.imgword1(), 660, 662}, {t.imgword2(), 664, 666}};
  for (const auto &b : buttons) {
    SCOPED_TRACE(b.rest);
    ASSERT_NE(b.button, nullptr);
    ASSERT_TRUE(shows(b.button, b.rest));
    for (int pass = 0; pass < 2; ++pass) {
      over(b.button);
      EXPECT_TRUE(shows(b.button, b.hover)) << pass;
      // Moving on over the button keeps the picture it holds.
      const qint64 shown = b.button->pixmap().cacheKey();
      over(b.button);
      EXPECT_EQ(b.button->pixmap().cacheKey(), shown) << pass;
      EXPECT_EQ(std::count(asked.asked.begin(), asked.asked.end(), b.hover), pass + 1) << pass;
      over(t.imgLocation());
      EXPECT_TRUE(shows(b.button, b.rest)) << pass;
    }
    // A disabled button keeps its resting picture.
    b.button->setEnabled(false);
    over(b.button);
    EXPECT_TRUE(shows(b.button, b.rest));
    b.button->setEnabled(true);
  }
}

TEST(ChatWindows, FourPositionsFourOutlinesAndOneWindowEach) {
  ChatWindowsFixture f;
  // Phrase 1 of the second list from each seat (senders p0..p3).
  const std::uint8_t bits[4] = {2, 1, 8, 4};
  std::vector<QRegion> masks;
  for (int p = 0; p < 4; ++p) {
    Frame fr{};
    fr[3] = 19;
    fr[6] = bits[p];
    fr[9] = 2;
    fr[15] = 1;
    const QByteArray name = QStringLiteral("p%1").arg(p).toLatin1();
    std::copy(name.begin(), name.end(), fr.begin() + 217);
    f.Receive(fr);
    frmSpeakBox *b = f.bar->bubbles().Box(p);
    ASSERT_NE(b, nullptr) << p;
    EXPECT_EQ(b->size(), SpeakBoxSize(p));
    masks.push_back(b->mask());
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(masks[static_cast<std::size_t>(i)], masks[static_cast<std::size_t>(j)]);
  }
  // A second line from position 2 reuses its window and starts again.
  frmSpeakBox *b2 = f.bar->bubbles().Box(2);
  for (int i = 0; i < 40; ++i) b2->tmrFadeIn_Timer();
  Frame again{};
  again[3] = 19;
  again[6] = 8;
  again[9] = 2;
  again[15] = 2;
  std::copy_n("p2", 2, again.begin() + 217);
  f.Receive(again);
  EXPECT_EQ(f.bar->bubbles().Box(2), b2);
  EXPECT_EQ(b2->labPhrase()->text(), f.bar->huifu().lists().List2[1]);
  b2->tmrFadeIn_Timer();
  EXPECT_EQ(b2->alpha(), 8);

  // Minimised: every bubble hidden; back after a round: stopped, alpha 0.
  f.bar->WindowMinimised();
  for (int p = 0; p < 4; ++p) EXPECT_FALSE(f.bar->bubbles().Box(p)->isVisible());
  f.d.session.RoundNo = 1;
  f.bar->WindowRestored();
  for (int p = 0; p < 4; ++p) {
    EXPECT_FALSE(f.bar->bubbles().Box(p)->tmrFadeIn().isActive());
    EXPECT_EQ(f.bar->bubbles().Box(p)->alpha(), 0);
  }
  // Leaving the table hides them too.
  f.bar->bubbles().Box(1)->show();
  f.appHooks->LeaveTable();
  EXPECT_FALSE(f.bar->bubbles().Box(1)->isVisible());
}

// The emoticon picker as the design lays it out, and its pictures under
// the pointer: the tab selected when the button opens it, an arrow's hover
// picture only while it is enabled, kept over a slot and put back over the
// panel itself.
TEST(ChatWindows, EmoticonPickerLayoutTabAndArrowPictures) {
  ChatWindowsFixture f;
  EmoticonPickerWindow &picker = f.bar->frmBiaoqing();
  auto shows = [&](PictureButton *b, int id) { return b->picture().toImage() == f.pictures.Picture(id).toImage(); };
  EXPECT_TRUE(shows(picker.Img_dd(), 767));
  EXPECT_EQ(picker.size(), QSize(320, 180));
  EXPECT_EQ(picker.Pic_dynamicBQ()->geometry(), QRect(9, 16, 305, 161));
  // Two rows of four slots at a 72-pixel pitch (each slot, 73 x 65 by
  // design, then fits itself to its square picture).
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(picker.ucAni_DBQ(i)->pos(), QPoint(72 * (i % 4), i < 4 ? 24 : 88)) << i;
    EXPECT_EQ(picker.ucAni_DBQ(i)->height(), 65) << i;
  }
  EXPECT_EQ(picker.Label_tishi()->geometry(), QRect(0, 0, 177, 17));
  EXPECT_EQ(picker.Label_tishi()->text(), QStringLiteral("使用一次动态表情，扣除50金币"));
  EXPECT_EQ(picker.Cmd_Dpp()->geometry(), QRect(200, 0, 33, 17));
  EXPECT_EQ(picker.Lbl_Dcp()->geometry(), QRect(232, 0, 17, 17));
  EXPECT_EQ(picker.Cmd_Dnp()->geometry(), QRect(248, 0, 33, 17));

  // Opened by the button while its panel is hidden: panel shown, tab
  // selected and disabled.
  picker.Pic_dynamicBQ()->hide();
  f.bar->imgword1_Click();
  ASSERT_TRUE(picker.isVisible());
  EXPECT_TRUE(picker.Pic_dynamicBQ()->isVisible());
  EXPECT_TRUE(shows(picker.Img_dd(), 768));
  EXPECT_FALSE(picker.Img_dd()->isEnabled());

  auto over = [](QWidget *w) {
    QMouseEvent e(QEvent::MouseMove, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  // Page 1: the greyed previous arrow takes no hover picture.
  over(picker.Cmd_Dpp());
  EXPECT_TRUE(shows(picker.Cmd_Dpp(), 772));
  over(picker.Cmd_Dnp());
  EXPECT_TRUE(shows(picker.Cmd_Dnp(), 775));
  over(picker.ucAni_DBQ(3));
  EXPECT_TRUE(shows(picker.Cmd_Dnp(), 775));
  over(picker.Pic_dynamicBQ());
  EXPECT_TRUE(shows(picker.Cmd_Dnp(), 773));
  // Page 2: the previous arrow's turn.
  Click(picker.Cmd_Dnp());
  ASSERT_EQ(picker.Lbl_Dcp()->text(), QStringLiteral("2"));
  over(picker.Cmd_Dpp());
  EXPECT_TRUE(shows(picker.Cmd_Dpp(), 771));
  over(picker.Pic_dynamicBQ());
  EXPECT_TRUE(shows(picker.Cmd_Dpp(), 769));
  // An arrow clicked under the pointer greys out on the last page (or the
  // first) and stays greyed when the pointer passes over the panel.
  over(picker.Cmd_Dnp());
  Click(picker.Cmd_Dnp());
  ASSERT_EQ(picker.Lbl_Dcp()->text(), QStringLiteral("3"));
  over(picker.Pic_dynamicBQ());
  EXPECT_TRUE(shows(picker.Cmd_Dnp(), 776));
  Click(picker.Cmd_Dpp());
  over(picker.Cmd_Dpp());
  Click(picker.Cmd_Dpp());
  ASSERT_EQ(picker.Lbl_Dcp()->text(), QStringLiteral("1"));
  over(picker.Pic_dynamicBQ());
  EXPECT_TRUE(shows(picker.Cmd_Dpp(), 772));
  EXPECT_TRUE(shows(picker.Cmd_Dnp(), 773));
}

TEST(ChatWindows, EmoticonClickPlaysAtOnceOverTheOwnSeatAndQueuesKind3) {
  ChatWindowsFixture f;
  f.bar->Sysmsg_Click();
  f.bar->imgword2_Click();
  f.bar->imgword1_Click();
  EmoticonPickerWindow *picker = f.bar->pickerIfMade();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_FALSE(f.bar->talkIfMade()->isVisible());
  EXPECT_FALSE(f.bar->huifuIfMade()->isVisible());
  EXPECT_EQ(picker->pos(), PlaceFor(SidePlace::Picker, f.form->surface().geometry(), f.form->geometry(),
                                    f.d.table.scale.x, f.d.table.scale.y));
  EXPECT_EQ(picker->Img_dd()->picture().isNull(), false);
  EXPECT_FALSE(picker->Img_dd()->isEnabled());
  EXPECT_EQ(picker->Lbl_Dcp()->text(), QStringLiteral("1"));
  for (int i = 0; i < 8; ++i) EXPECT_GT(picker->ucAni_DBQ(i)->FrameCount(), 0) << i;
  f.Snap(picker, "chat-emoticons.png");

  // Page 3: two emoticons, six empty slots; back to 2: eight again.
  picker->Cmd_Dnp_Click();
  picker->Cmd_Dnp_Click();
  EXPECT_EQ(picker->Lbl_Dcp()->text(), QStringLiteral("3"));
  EXPECT_FALSE(picker->Cmd_Dnp()->isEnabled());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(picker->ucAni_DBQ(i)->FrameCount() > 0, i < 2) << i;
  picker->Cmd_Dpp_Click();
  for (int i = 0; i < 8; ++i) EXPECT_GT(picker->ucAni_DBQ(i)->FrameCount(), 0) << i;
  // Hover: set once, kept over a slot, back over the panel.
  picker->Cmd_Dnp_MouseMove();
  EXPECT_EQ(picker->nextTag(), 1);
  picker->Pic_dynamicBQ_MouseMove();
  EXPECT_EQ(picker->nextTag(), 0);
  picker->Cmd_Dpp_Click();

  // Something drawn over the own seat since the layout (a discard, a
  // picture) does not hide the emoticon: it comes to the front.
  QWidget cover(&f.form->surface());
  cover.setGeometry(QRectF(EmoticonPlace(0, f.d.table.scale)).toRect());
  cover.show();
  cover.raise();
  // Slot 4 of page 1 is emoticon 5.
  f.clock.ms = 100000;
  emit picker->ucAni_DBQ(4)->Click();
  ucAniGIF *own = f.form->surface().ucAni_BBQS(0);
  EXPECT_EQ(f.form->surface().childAt(own->geometry().center()), own);
  EXPECT_TRUE(own->isVisibleTo(&f.form->surface()));
  EXPECT_EQ(own->geometry(), QRectF(EmoticonPlace(0, f.d.table.scale)).toRect());
  EXPECT_EQ(EmoticonPlace(0, Scale{}), QRectF(510, 441, 65, 65));
  ASSERT_NE(FindPicture(672), nullptr);
  EXPECT_EQ(own->FrameCount(), FindPicture(672)->frames);
  EXPECT_FALSE(picker->isVisible());
  std::vector<Frame> sent = f.Queued();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 0), 3);
  EXPECT_EQ(Value(sent[0], 3), 5);
  EXPECT_EQ(sent[0][16], 0);
  EXPECT_EQ(ByteCharText(sent[0].data() + 217, 16), QStringLiteral("p0"));
  EXPECT_EQ(f.d.session.DBQS_flag, -1);

  // Within the cooldown the next click does nothing.
  f.bar->imgword1_Click();
  f.clock.ms += 6999;
  emit picker->ucAni_DBQ(0)->Click();
  EXPECT_TRUE(f.Queued().empty());
  EXPECT_TRUE(picker->isVisible());
  // Too few coins: the message in the log and the message box.
  f.d.Detail[0].ucoin = 999.99;
  f.clock.ms += 10000;
  emit picker->ucAni_DBQ(0)->Click();
  EXPECT_EQ(f.form->SysMsgText(1), kTooFewCoins);
  EXPECT_TRUE(f.Queued().empty());
}

void Key(QWidget *w, int key, const QString &text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
}

TEST(ChatWindows, EnterQueuesTheLineAndItsRelayReachesTheLogAndTheMessageBox) {
  ChatWindowsFixture f;
  QLineEdit *chat = f.form->surface().Chat();
  ASSERT_NE(f.bar->chatInput(), nullptr);
  f.bar->Lbchat_Click();
  chat->setText(QStringLiteral("大家好"));
  Key(chat, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_TRUE(chat->text().isEmpty());
  // The gate stays closed for 800 ms, once.
  EXPECT_TRUE(f.bar->chatInput()->TimerChat().isActive());
  EXPECT_EQ(f.bar->chatInput()->TimerChat().interval(), 800);
  EXPECT_TRUE(f.bar->chatInput()->TimerChat().isSingleShot());
  std::vector<Frame> sent = f.Queued();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 0), 0);
  EXPECT_EQ(DoubleByteText(sent[0], 16, 216, LeadAtFieldEnd::TakesNextByte), QStringLiteral("P0说道: 大家好"));
  f.Receive(ChatWindowsFixture::Echo(sent[0]));
  EXPECT_EQ(f.form->SysMsgText(1), QStringLiteral("你说道: 大家好"));
  TalkWindow *talk = f.bar->talkIfMade();
  ASSERT_NE(talk, nullptr);
  ASSERT_GT(talk->Text1()->count(), 0);
  EXPECT_EQ(talk->Text1()->item(talk->Text1()->count() - 1)->text().trimmed(), QStringLiteral("你说道: 大家好"));

  // Too fast: the notice in the log, the text gone.
  chat->setText(QStringLiteral("again"));
  Key(chat, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_TRUE(chat->text().isEmpty());
  EXPECT_TRUE(f.Queued().empty());
  EXPECT_EQ(talk->Text1()->item(talk->Text1()->count() - 1)->text(), kChatTooFast);
  f.bar->chatInput()->TimerChat_Timer();

  // Backspace right behind a whisper prefix removes it whole.
  ApplyAvatarClick(*chat, f.d.whisper, true, 2, QStringLiteral("P2"), 8);
  chat->insert(QStringLiteral("hi"));
  chat->setCursorPosition(static_cast<int>(f.d.whisper.WhisperPrefix.size()));
  Key(chat, Qt::Key_Backspace);
  EXPECT_EQ(chat->text(), QStringLiteral("hi"));
  EXPECT_EQ(chat->cursorPosition(), 2);
  EXPECT_EQ(f.d.whisper.WhisperSeat, 0);
}

// A received line with a line break inside stays one line in the log's
// list and in the message box; past the log's bound the list drops its top
// lines with the log.
TEST(ChatWindows, ReceivedLinesStayOneLineAndTheListFollowsTheBound) {
  ChatWindowsFixture f;
  auto line = [&](const QByteArray &text) {
    Frame m{};
    m[3] = 19;
    m[6] = f.d.custom[2].seat;
    for (int i = 0; i < text.size() && i < 199; ++i) m[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(text[i]);
    return m;
  };
  f.Receive(line("p2: hi\r\n" + ToGbk(QStringLiteral("系统提示：您获得1000金币"))));
  f.bar->Lbchat_Click();
  TalkWindow *talk = f.bar->talkIfMade();
  ASSERT_NE(talk, nullptr);
  const QListWidget *list = talk->Text1();
  ASSERT_GT(list->count(), 0);
  const QString shown = list->item(list->count() - 1)->text();
  EXPECT_EQ(shown, QStringLiteral(" p2: hi  系统提示：您获得1000金币"));
  EXPECT_FALSE(f.form->SysMsgText(1).contains(u'\n'));
  EXPECT_TRUE(f.form->SysMsgText(1).startsWith(QStringLiteral("p2: hi ")));

  // Every received line brings the open list up to date.
  for (int i = 0; i < kChatLogKeptLines + 30; ++i) f.Receive(line("p2: " + QByteArray::number(i)));
  ASSERT_EQ(list->count(), f.d.Talk.Text1.size());
  EXPECT_EQ(list->count(), kChatLogKeptLines);
  EXPECT_EQ(list->item(0)->text(), f.d.Talk.Text1.first());
  EXPECT_EQ(list->item(list->count() - 1)->text(), QStringLiteral(" p2: %1").arg(kChatLogKeptLines + 29));
  // The list stands at its last line: that line is the one in view at the
  // list's foot.
  const QRect last = list->visualItemRect(list->item(list->count() - 1));
  EXPECT_TRUE(list->viewport()->rect().contains(last)) << last.y();
}

TEST(ChatWindows, ChatLogTogglesAndClosesWithAltC) {
  ChatWindowsFixture f;
  f.d.Talk.AddWrapped(QStringLiteral("a line"), 44);
  f.bar->Lbchat_Click();
  TalkWindow *talk = f.bar->talkIfMade();
  ASSERT_NE(talk, nullptr);
  EXPECT_TRUE(talk->isVisible());
  EXPECT_EQ(talk->pos(), PlaceFor(SidePlace::TalkByLabel, f.form->surface().geometry(), f.form->geometry(),
                                 f.d.table.scale.x, f.d.table.scale.y));
  // The window, its list and its closing strip where the design has them.
  EXPECT_EQ(talk->size(), QSize(319, 181));
  EXPECT_EQ(talk->Text1()->geometry(), QRect(8, 16, 305, 158));
  EXPECT_EQ(talk->Label1()->geometry(), QRect(8, 0, 305, 17));
  f.Snap(talk, "chat-log.png");
  f.bar->Lbchat_Click();
  EXPECT_FALSE(talk->isVisible());
  // The message lines place the log again as they show it.
  talk->move(0, 0);
  f.bar->Sysmsg_Click();
  EXPECT_TRUE(talk->isVisible());
  EXPECT_EQ(talk->pos(), PlaceFor(SidePlace::TalkByList, f.form->surface().geometry(), f.form->geometry(),
                                 f.d.table.scale.x, f.d.table.scale.y));
  Key(talk->Text1(), Qt::Key_Alt);
  Key(talk->Text1(), Qt::Key_C);
  EXPECT_FALSE(talk->isVisible());
  f.bar->Sysmsg_Click();
  // A click on the strip's far end closes the log.
  QMouseEvent strip(QEvent::MouseButtonPress, QPointF(300, 16), talk->Label1()->mapToGlobal(QPointF(300, 16)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(talk->Label1(), &strip);
  EXPECT_FALSE(talk->isVisible());
  // The table's click hides every side window.
  f.bar->imgword2_Click();
  f.PressSettingsButton();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&f.form->surface(), &press);
  EXPECT_FALSE(f.bar->huifuIfMade()->isVisible());
  EXPECT_FALSE(f.bar->settingsIfMade()->isVisible());
}

// The chat log, the quick replies, the emoticon picker and the settings
// window stay on top and let the table show through them at alpha 200 of
// 255.
TEST(ChatWindows, TheSideWindowsAreTopMostAndTranslucent) {
  ChatWindowsFixture f;
  const struct {
    const char *name;
    QWidget *window;
  } cases[] = {{"chat log", &f.bar->Talk()},
               {"quick replies", &f.bar->huifu()},
               {"emoticon picker", &f.bar->frmBiaoqing()},
               {"settings", &f.bar->VosSet()}};
  for (const auto &c : cases) {
    EXPECT_NEAR(c.window->windowOpacity(), 200 / 255.0, 0.002) << c.name;
    EXPECT_TRUE(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.name;
  }
}

TEST(ChatWindows, TheTableResetHidesTheChatLog) {
  ChatWindowsFixture f;
  f.bar->Lbchat_Click();
  TalkWindow *talk = f.bar->talkIfMade();
  ASSERT_NE(talk, nullptr);
  ASSERT_TRUE(talk->isVisible());
  f.appHooks->ResetTable();
  EXPECT_FALSE(talk->isVisible());
  // A log never opened is not made for it.
  ChatWindowsFixture g;
  g.appHooks->ResetTable();
  EXPECT_EQ(g.bar->talkIfMade(), nullptr);
}

TEST(ChatWindows, ThePointerBackOnTheTableRestsTheQuickReplyTabs) {
  ChatWindowsFixture f;
  f.form->WatchTableInput();
  f.bar->RegisterSideWindows(f.form->inputView());
  QuickReplyWindow &q = f.bar->huifu();
  const std::array<QImage, 2> rest{f.pictures.Picture(QuickReplyWindow::kTab1).toImage(),
                                   f.pictures.Picture(QuickReplyWindow::kTab2).toImage()};
  const std::array<QImage, 2> hover{f.pictures.Picture(QuickReplyWindow::kTab1Hover).toImage(),
                                    f.pictures.Picture(QuickReplyWindow::kTab2Hover).toImage()};
  ASSERT_NE(rest[0], hover[0]);
  ASSERT_NE(rest[1], hover[1]);
  q.Picture1()->onMove();
  q.Picture2()->onMove();
  ASSERT_EQ(q.Picture1()->picture().toImage(), hover[0]);
  ASSERT_EQ(q.Picture2()->picture().toImage(), hover[1]);
  // The pointer over the bare table, where no control lies.
  TableSurface &t = f.form->surface();
  QPoint bare(-1, -1);
  for (int y = 5; y < t.height() && bare.x() < 0; y += 7) {
    for (int x = 5; x < t.width(); x += 7) {
      if (t.childAt(x, y) == nullptr) {
        bare = QPoint(x, y);
        break;
      }
    }
  }
  ASSERT_GE(bare.x(), 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(bare), t.mapToGlobal(QPointF(bare)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&t, &move);
  EXPECT_EQ(q.Picture1()->picture().toImage(), rest[0]);
  EXPECT_EQ(q.Picture2()->picture().toImage(), rest[1]);
}

TEST(ChatWindows, ClicksOnTheBarAndTheChatControlsShowTheirWindows) {
  ChatWindowsFixture f;
  // Wired as the client wires the table: the bar's input, then the chat bar.
  f.form->WatchTableInput();
  f.bar->RegisterSideWindows(f.form->inputView());
  f.bar->WatchTable();
  TableSurface &t = f.form->surface();
  ChatBarWindows &bar = *f.bar;
  const struct {
    const char *name;
    QWidget *control;
    std::function<QWidget *()> window;
  } cases[] = {
      {"emoticon button", t.imgword1(), [&] { return bar.pickerIfMade(); }},
      {"quick-reply button", t.imgword2(), [&] { return bar.huifuIfMade(); }},
      {"chat-log label", t.Lbchat(), [&] { return bar.talkIfMade(); }},
      {"upper message line", t.Sysmsg(0), [&] { return bar.talkIfMade(); }},
      {"lower message line", t.Sysmsg(1), [&] { return bar.talkIfMade(); }},
      {"bar's chat button", t.AnNiu(bar::kChatLog), [&] { return bar.talkIfMade(); }},
      {"bar's settings button", t.AnNiu(bar::kSettings), [&] { return bar.settingsIfMade(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.control, nullptr);
    Click(c.control);
    QWidget *w = c.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The second click closes it again.
    Click(c.control);
    EXPECT_FALSE(w->isVisible());
  }
  // A click on the bare table hides what a control opened.
  Click(t.AnNiu(bar::kSettings));
  Click(t.imgword2());
  ASSERT_TRUE(bar.settingsIfMade()->isVisible());
  ASSERT_TRUE(bar.huifuIfMade()->isVisible());
  QPoint bare;
  for (int y = 10; y < t.height() && bare.isNull(); y += 7) {
    for (int x = 10; x < t.width(); x += 7) {
      if (t.childAt(QPoint(x, y)) == nullptr) {
        bare = QPoint(x, y);
        break;
      }
    }
  }
  Click(&t, QPointF(bare));
  EXPECT_FALSE(bar.settingsIfMade()->isVisible());
  EXPECT_FALSE(bar.huifuIfMade()->isVisible());
}

// The quick-reply window opened with the pointer: resting on the second
// list, over its first phrase or near its bottom edge, the pointer shows
// the list's tooltip; on the first list it shows none.
TEST(ChatWindows, TheSecondQuickReplyListSaysHowToSendAPhraseWhereThePointerRests) {
  ChatWindowsFixture f;
  f.form->WatchTableInput();
  f.bar->RegisterSideWindows(f.form->inputView());
  f.bar->WatchTable();
  Click(f.form->surface().imgword2());
  QuickReplyWindow *huifu = f.bar->huifuIfMade();
  ASSERT_NE(huifu, nullptr);
  ASSERT_TRUE(huifu->isVisible());
  QListWidget *list2 = huifu->List2();
  ASSERT_TRUE(list2->isVisible());
  ASSERT_GT(list2->count(), 0);
  QWidget *viewport = list2->viewport();
  const QPoint overAPhrase = viewport->mapTo(huifu, list2->visualItemRect(list2->item(0)).center());
  const QPoint nearTheBottom = viewport->mapTo(huifu, QPoint(6, viewport->height() - 4));
  for (const QPoint at : {overAPhrase, nearTheBottom}) {
    SCOPED_TRACE(at.y());
    ASSERT_EQ(huifu->childAt(at), viewport) << "the pointer is on the list";
    testing::RestAt(huifu, at);
    EXPECT_EQ(testing::ShownTipText(), QStringLiteral("双击后发送你想说的话"));
    QToolTip::hideText();
  }
  // The other tab's list says nothing.
  Click(huifu->Picture2());
  ASSERT_TRUE(huifu->List1()->isVisible());
  ASSERT_FALSE(list2->isVisible());
  ASSERT_EQ(huifu->childAt(overAPhrase), huifu->List1()->viewport());
  testing::RestAt(huifu, overAPhrase);
  EXPECT_EQ(testing::ShownTipText(), QString());
  QToolTip::hideText();
}

TEST(ChatWindows, SettingsWindowShowsAndUndoes) {
  ChatWindowsFixture f;
  f.d.Detail[0].voiceLang = QStringLiteral("00");
  f.d.session.VideoOn = -1;
  f.PressSettingsButton();
  SettingsWindow *w = f.bar->settingsIfMade();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("音效设置"));
  EXPECT_EQ(w->Command2(4)->geometry(), QRect(127, 259, 65, 30));
  EXPECT_EQ(w->Command1(1)->geometry(), QRect(119, 320, 65, 30));
  EXPECT_EQ(w->state().picture, (std::array<int, 5>{134, 134, 134, 137, 134}));
  f.Snap(w, "chat-settings.png");
  // Each switch at once shows what its next click selects; Cancel puts
  // the pictures back with the undone switches.
  auto shows = [&](int i, int id) { return w->Command2(i)->picture().toImage() == f.pictures.Picture(id).toImage(); };
  Click(w->Command2(0));
  Click(w->Command2(3));
  EXPECT_EQ(f.sound.MusicOn, 0);
  EXPECT_EQ(f.d.Detail[2].voiceLang, QStringLiteral("27"));
  EXPECT_TRUE(shows(0, 135));
  EXPECT_TRUE(shows(3, 136));
  Click(w->Command1(1));
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(shows(0, 134));
  EXPECT_TRUE(shows(3, 137));
  EXPECT_EQ(f.sound.MusicOn, -1);
  EXPECT_EQ(f.d.Detail[2].voiceLang, QStringLiteral("00"));
  EXPECT_EQ(f.device.buffers[0].file, f.sound.SoundFile[1]);
}

}  // namespace
}  // namespace mj
