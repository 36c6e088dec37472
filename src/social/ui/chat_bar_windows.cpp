/*
 * Turns mouse events on the table's chat controls into side windows shown, moved or hidden.
 * WatchTable puts the event filter on those controls; a press takes a snapshot with Shown, passes
 * it to a click rule such as LbchatClick and hands the result to Apply. Picks in the windows come
 * back through onPhrase and onEmoticon to SendQuickReply and SendEmoticon. The window pointers
 * stay null until first use, so code that must not create a window tests them, while Talk, huifu,
 * frmBiaoqing and VosSet make a missing one.
 */
#include "social/ui/chat_bar_windows.h"

#include "session/chat_relay.h"
#include "social/chat_keys.h"
#include "social/quick_reply.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QMouseEvent>

Q_LOGGING_CATEGORY(lcChatBar, "mj.social.chatbar")

namespace mj {

namespace {
constexpr int kEmoticonBtn = 660, kEmoticonBtnHover = 662;
constexpr int kQuickReplyBtn = 664, kQuickReplyBtnHover = 666;
constexpr int kPhraseVolume = 3000;

void SetVisible(QWidget *w, bool on) {
  if (w != nullptr && w->isVisible() != on) w->setVisible(on);
}
}  // namespace

ChatBarWindows::ChatBarWindows(ClientData &data, QWidget &mainWindow, TableSurface &surface,
                               PictureSource &pictures, ChatBarPorts ports)
    : d_(data),
      main_(mainWindow),
      surface_(surface),
      pictures_(pictures),
      ports_(std::move(ports)),
      panes_(surface, &pictures),
      bubbles_(pictures, &mainWindow, [this] { return d_.table.scale; }) {}

void ChatBarWindows::RegisterSideWindows(TableInputView &registry) {
  // The first function of an entry may return null and creates nothing; the second makes the
  // window when it is missing.
  registry.Register(SideWin::Talk, SideWindowEntry{[this] { return talkIfMade(); }, [this] { return &Talk(); }, {}, {}});
  registry.Register(SideWin::huifu, SideWindowEntry{[this] { return huifuIfMade(); }, [this] { return &huifu(); }, {}, {}});
  registry.Register(SideWin::frmBiaoqing,
                    SideWindowEntry{[this] { return pickerIfMade(); }, [this] { return &frmBiaoqing(); }, {}, {}});
  registry.Register(SideWin::VosSet,
                    SideWindowEntry{[this] { return settingsIfMade(); }, [this] { return &VosSet(); }, {}, {}});
  // The pointer back over the table: the quick-reply tabs lose their hover
  // pictures (a window not made yet has its resting ones).
  registry.AddHoverReset([this] {
    if (huifu_ != nullptr) huifu_->RestTabs();
  });
}

void ChatBarWindows::WatchTable() {
  for (QWidget *w : std::initializer_list<QWidget *>{surface_.imgword1(), surface_.imgword2(), surface_.Lbchat(),
                                                     surface_.Sysmsg(0), surface_.Sysmsg(1), surface_.imgLocation()}) {
    if (w == nullptr) continue;
    // Without tracking, Qt sends moves only while a button is held, and the hover pictures would
    // not follow the pointer.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  surface_.installEventFilter(this);
  surface_.AddResetHide([this] {
    if (talk_ != nullptr) talk_->hide();
  });
  // The chat input becomes a child of the line edit, which deletes it, and the null test keeps a
  // second call from adding another one to the box.
  if (QLineEdit *chat = surface_.Chat(); chat != nullptr && chatInput_ == nullptr) {
    chatInput_ = new ChatBoxInput(d_, *chat);
    chatInput_->onLogChanged = [this] { LogChanged(); };
  }
}

ChatBarWindows::~ChatBarWindows() = default;

TalkWindow &ChatBarWindows::Talk() {
  if (talk_ == nullptr) {
    talk_ = new TalkWindow(d_.Talk, pictures_, &main_);
    // A first place 30% across and 66% down the main window: at (100, 50) with size 1000 by 700
    // this gives (400, 512). Apply moves it again when the click rule names a talk place.
    talk_->move(main_.geometry().left() + qRound(0.3 * main_.width()),
                main_.geometry().top() + qRound(0.66 * main_.height()));
  }
  return *talk_;
}

QuickReplyWindow &ChatBarWindows::huifu() {
  if (huifu_ == nullptr) {
    huifu_ = new QuickReplyWindow(ports_.chatIniPath, pictures_, &main_);
    huifu_->onPhrase = [this](int list, int index) { SendQuickReply(list, index); };
  }
  return *huifu_;
}

EmoticonPickerWindow &ChatBarWindows::frmBiaoqing() {
  if (picker_ == nullptr) {
    picker_ = new EmoticonPickerWindow(pictures_, &main_);
    picker_->onEmoticon = [this](int slot) { SendEmoticon(slot); };
  }
  return *picker_;
}

SettingsWindow &ChatBarWindows::VosSet() {
  if (settings_ == nullptr) {
    SettingsPorts sp;
    sp.sound = ports_.sound;
    sp.props = ports_.props;
    sp.peers = ports_.peers;
    sp.camera = ports_.camera;
    // The settings window gets the same panes_ object that videoPanes() hands out, so both work on
    // the same video elements.
    sp.panes = &panes_;
    sp.videoSettingPath = ports_.videoSettingPath;
    settings_ = new SettingsWindow(d_, sp, pictures_, &main_);
  }
  return *settings_;
}

ChatBarShown ChatBarWindows::Shown() const {
  ChatBarShown s;
  s.talk = talk_ != nullptr && talk_->isVisible();
  s.huifu = huifu_ != nullptr && huifu_->isVisible();
  // isVisibleTo tells whether the list itself is hidden, even while its window is closed. A window
  // not made yet counts as showing list 2, the list its constructor picks.
  s.huifuList2 = huifu_ == nullptr || !huifu_->List1()->isVisibleTo(huifu_);
  s.picker = picker_ != nullptr && picker_->isVisible();
  s.pickerPanel = picker_ == nullptr || picker_->Pic_dynamicBQ()->isVisibleTo(picker_);
  s.settings = settings_ != nullptr && settings_->isVisible();
  return s;
}

QPoint ChatBarWindows::Place(SidePlace which) const {
  return PlaceFor(which, surface_.geometry(), main_.geometry(), d_.table.scale.x, d_.table.scale.y);
}

// Brings the windows to the state in s. Only the window that place belongs to is moved;
// SidePlace::None leaves each where it was. The settings window can be hidden here but is not
// opened here.
void ChatBarWindows::Apply(const ChatBarShown &s, SidePlace place) {
  // Hide first, then show what is to be seen.
  if (!s.talk && talk_ != nullptr) SetVisible(talk_, false);
  if (!s.huifu && huifu_ != nullptr) SetVisible(huifu_, false);
  if (!s.picker && picker_ != nullptr) SetVisible(picker_, false);
  if (!s.settings && settings_ != nullptr) SetVisible(settings_, false);
  if (s.talk) {
    TalkWindow &t = Talk();
    if (place == SidePlace::TalkByLabel || place == SidePlace::TalkByList) t.move(Place(place));
    SetVisible(&t, true);
    t.raise();
  }
  if (s.huifu) {
    QuickReplyWindow &h = huifu();
    if (place == SidePlace::Huifu) h.move(Place(place));
    // ShowList also rests the tab pictures, so it is called only when list 1 has to give way.
    if (s.huifuList2 && h.List1()->isVisibleTo(&h)) h.ShowList(2);
    SetVisible(&h, true);
    h.raise();
  }
  if (s.picker) {
    EmoticonPickerWindow &p = frmBiaoqing();
    // Opening the picker at its place goes through Img_dd_Click, which shows the panel and also
    // selects the tab; otherwise the panel alone is shown.
    if (place == SidePlace::Picker) {
      p.move(Place(place));
      p.Img_dd_Click();
    } else if (s.pickerPanel) {
      p.Pic_dynamicBQ()->show();
    }
    SetVisible(&p, true);
    p.raise();
  }
}

void ChatBarWindows::Lbchat_Click() {
  ChatBarShown s = Shown();
  // The rule edits s in place and returns which window needs moving, so it must run before Apply.
  const SidePlace place = LbchatClick(s);
  Apply(s, place);
}

void ChatBarWindows::Sysmsg_Click() {
  ChatBarShown s = Shown();
  const SidePlace place = SysmsgClick(s);
  Apply(s, place);
}

void ChatBarWindows::imgword1_Click() {
  ChatBarShown s = Shown();
  const SidePlace place = EmoticonButtonClick(s);
  Apply(s, place);
}

void ChatBarWindows::imgword2_Click() {
  ChatBarShown s = Shown();
  const SidePlace place = QuickReplyButtonClick(s);
  Apply(s, place);
}

// Tag is the hover state: empty or "0" is at rest, "1" is hovered. Testing it first means the
// picture is fetched once on entry and not at each move; imgLocation_MouseMove puts it back to
// "0".
void ChatBarWindows::imgword1_MouseMove() {
  PicLabel *b = surface_.imgword1();
  if (b == nullptr || !b->isEnabled()) return;
  const QString tag = b->property("Tag").toString();
  if (tag != QStringLiteral("0") && !tag.isEmpty()) return;
  b->setProperty("Tag", QStringLiteral("1"));
  b->SetPicture(pictures_.Picture(kEmoticonBtnHover), kEmoticonBtnHover);
}

void ChatBarWindows::imgword2_MouseMove() {
  PicLabel *b = surface_.imgword2();
  if (b == nullptr || !b->isEnabled()) return;
  const QString tag = b->property("Tag").toString();
  if (tag != QStringLiteral("0") && !tag.isEmpty()) return;
  b->setProperty("Tag", QStringLiteral("1"));
  b->SetPicture(pictures_.Picture(kQuickReplyBtnHover), kQuickReplyBtnHover);
}

void ChatBarWindows::imgLocation_MouseMove() {
  const std::pair<PicLabel *, int> buttons[2] = {{surface_.imgword1(), kEmoticonBtn},
                                                 {surface_.imgword2(), kQuickReplyBtn}};
  for (const auto &[b, pic] : buttons) {
    if (b == nullptr || b->property("Tag").toString() != QStringLiteral("1")) continue;
    b->setProperty("Tag", QStringLiteral("0"));
    b->SetPicture(pictures_.Picture(pic), pic);
  }
}

void ChatBarWindows::HideSideWindows() {
  ChatBarShown s = Shown();
  TableClick(s);
  Apply(s, SidePlace::None);
}

// The lists live in the quick-reply window, so the first call makes it, still hidden, even if it
// was not opened before. Any list number but 1 reads List2, and an index out of range gives an
// empty string.
QString ChatBarWindows::Phrase(int list, int index) {
  const PhraseLists &l = huifu().lists();
  const QStringList &phrases = list == 1 ? l.List1 : l.List2;
  return index >= 0 && index < phrases.size() ? phrases[index] : QString();
}

void ChatBarWindows::ShowSpeakBox(int p, const QString &phrase) {
  if (QLineEdit *chat = surface_.Chat()) chat->setFocus(Qt::OtherFocusReason);
  bubbles_.ShowLine(p, phrase);
}

void ChatBarWindows::LogChanged() {
  if (talk_ != nullptr) talk_->Sync();
}

void ChatBarWindows::WindowRestored() {
  if (d_.session.RoundNo > 0) bubbles_.StopAll();
}

void ChatBarWindows::TableLeft() {
  bubbles_.HideAll();
  if (talk_ != nullptr) talk_->Sync();
}

void ChatBarWindows::SendQuickReply(int list, int index) {
  QLineEdit *chat = surface_.Chat();
  const QString boxText = chat != nullptr ? chat->text() : QString();
  // A phrase that was not sent ends here, with the typed text and the window left as they are.
  if (!SendPhrase(d_, huifu().lists(), list, index, boxText)) return;
  if (chat != nullptr) chat->clear();
  if (list == 1 && ports_.sound != nullptr) {
    // The sender hears its own voice whatever the sound switch says.
    const QString file = VoiceFilePath(ports_.sound->SoundDir, PhraseVoiceCode(d_.Detail[0], index + 1));
    // The wave in progress stops even if this phrase has no file. The voice number counts from 1,
    // so row 0 was passed as 1.
    ports_.sound->StopWave();
    if (!file.isEmpty()) ports_.sound->PlayWave(file, false);
    ports_.sound->SetWaveVolume(kPhraseVolume);
  }
  huifu().hide();
  if (chat != nullptr) chat->setFocus(Qt::OtherFocusReason);
}

EmoticonClick ChatBarWindows::SendEmoticon(int slot) {
  const std::int64_t now = ports_.nowMs ? ports_.nowMs() : 0;
  // ClickEmoticon gets this object as its EmoticonPorts, so it can call PushSysMsgLine and
  // ShowOwnEmoticon before it returns. Without a clock the time is 0.
  const EmoticonClick r = ClickEmoticon(d_, frmBiaoqing().page().page, slot, now, *this);
  if (r == EmoticonClick::Sent || r == EmoticonClick::EmptySlot) {
    qCDebug(lcChatBar) << "emoticon slot" << slot << (r == EmoticonClick::Sent ? "sent" : "empty");
  }
  // Any other result, such as an empty slot, leaves the picker open for another choice.
  if (r == EmoticonClick::Sent) frmBiaoqing().hide();
  return r;
}

void ChatBarWindows::PushSysMsgLine(const QString &text) {
  surface_.PushSysMsgLine(text);
  LogChanged();
}

void ChatBarWindows::ShowOwnEmoticon(int resId) {
  ucAniGIF *ani = surface_.ucAni_BBQS(0);
  if (ani == nullptr) return;
  // The place is worked out again on each showing, so it follows a changed table scale.
  ani->setGeometry(QRectF(EmoticonPlace(0, d_.table.scale)).toRect());
  ani->show();
  ani->raise();
  surface_.PlayEmoticon(0, resId);
}

bool ChatBarWindows::eventFilter(QObject *watched, QEvent *e) {
  const bool press = e->type() == QEvent::MouseButtonPress &&
                     static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton;
  if (e->type() == QEvent::MouseMove) {
    if (watched == surface_.imgword1()) imgword1_MouseMove();
    if (watched == surface_.imgword2()) imgword2_MouseMove();
    if (watched == surface_.imgLocation()) imgLocation_MouseMove();
    return false;
  }
  if (!press) return false;
  // A press the chat bar's own controls answer ends there: passed on to the
  // table under them, it would be the table's click and hide at once the
  // window it has just opened.
  if (watched == surface_.imgword1()) {
    imgword1_Click();
    return true;
  }
  if (watched == surface_.imgword2()) {
    imgword2_Click();
    return true;
  }
  if (watched == surface_.Lbchat()) {
    Lbchat_Click();
    return true;
  }
  if (watched == surface_.Sysmsg(0) || watched == surface_.Sysmsg(1)) {
    Sysmsg_Click();
    return true;
  }
  // The press goes on after the windows are hidden, so the table still gets its click.
  if (watched == &surface_) HideSideWindows();
  return false;
}

}  // namespace mj
