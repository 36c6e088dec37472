// A props plug-in library for tests: it records every call, answers the
// server's command 44 with a frame of its own and grants chests once the
// server's command 46 has arrived.
#include "platform/props_plugin.h"
#include "demo_chest_layout.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <deque>

namespace {

// The project's chest pictures, built into the library.
QByteArray Picture(const QString &name) {
  // A name that is not in the library's resources gives empty bytes, not an error, so GetBaoInfo
  // would still return true with an empty picture.
  QFile f(QStringLiteral(":/testplugin/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Answers made in Rec_MSG wait in queue_ until GetSendBuff takes them, first in, first out. A
// grant is a flag: Rec_MSG sets it and GetScoreInfo spends it.
class RecordingPropsPlugin : public QObject, public mj::PropsPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID MJ_PROPS_PLUGIN_IID)
  Q_INTERFACES(mj::PropsPlugin)

 public:
  // What was called, in order ("Initdll", "Rec_MSG 44", ...).
  Q_INVOKABLE QStringList calls() const { return calls_; }

  // Drops answers not yet fetched and an unspent grant, so they cannot turn up after a later
  // Initdll. calls_ stays, so the record runs on across the exit.
  void InitExit(int code) override {
    calls_ << QStringLiteral("InitExit %1").arg(code);
    queue_.clear();
    chests_ = false;
  }
  bool Initdll(const mj::PropsStart &start, QString &userData) override {
    calls_ << QStringLiteral("Initdll %1 %2 %3").arg(start.userName).arg(start.sizeMode).arg(start.param);
    userData = QStringLiteral("data-of-") + start.userName;
    return true;
  }
  bool GetBaoInfo(mj::PropsChestData &out) override {
    calls_ << QStringLiteral("GetBaoInfo");
    mj::test::DemoChestLayout(out);
    out.closedPicture = Picture(QStringLiteral("ChestClosed.png"));
    out.openPicture = Picture(QStringLiteral("ChestOpen.png"));
    return true;
  }
  // Not recorded, so asking for the number of waiting items leaves calls_ as it was.
  int CheckSendBuff() override { return static_cast<int>(queue_.size()); }
  mj::PropsItem GetSendBuff() override {
    // An empty queue gives a default item and leaves no record. The check must come first, because
    // front() on an empty deque is undefined.
    if (queue_.empty()) return {};
    mj::PropsItem item = queue_.front();
    queue_.pop_front();
    calls_ << QStringLiteral("GetSendBuff %1").arg(item.kind);
    return item;
  }
  int GetScoreInfo(mj::PropsScores &out) override {
    calls_ << QStringLiteral("GetScoreInfo");
    // Without a grant, out is left as it is and 0 is returned. Spending the flag here makes one
    // command 46 worth one chest: a second call returns 0 until the next 46.
    if (!chests_) return 0;
    chests_ = false;
    out.lines[0] = QStringLiteral("宝箱奖励|金币 +20");
    out.amounts[0] = 20;
    out.chestNames[0] = QStringLiteral("金币 20");
    out.chestTexts[0] = QStringLiteral("恭喜");
    return 1;
  }
  void InitShowNext(bool first) override { calls_ << QStringLiteral("InitShowNext %1").arg(first ? 1 : 0); }
  void ShowGif(int n, bool on) override { calls_ << QStringLiteral("ShowGif %1 %2").arg(n).arg(on ? 1 : 0); }
  void FixBuffPos() override { calls_ << QStringLiteral("FixBuffPos"); }
  void UpdataMyProp(bool on) override { calls_ << QStringLiteral("UpdataMyProp %1").arg(on ? 1 : 0); }
  void Rec_MSG(mj::Frame &frame) override {
    const int cmd = frame[mj::frame_pos::kCmd];
    calls_ << QStringLiteral("Rec_MSG %1").arg(cmd);
    if (cmd == 44) {
      // The answer: the same command with the payload's first byte counted up.
      mj::PropsItem item;
      item.kind = mj::PropsItem::kFrame;
      // This constructor copies the bytes, so the queued answer does not depend on the caller's
      // frame, which may change before GetSendBuff is called.
      item.bytes = QByteArray(reinterpret_cast<const char *>(frame.data()), mj::kFrameSize);
      // The cast keeps the low byte, so a payload byte of 255 is answered with 0.
      item.bytes[mj::frame_pos::kPayload] = static_cast<char>(frame[mj::frame_pos::kPayload] + 1);
      queue_.push_back(item);
      // A text follows the frame, so a single command 44 raises CheckSendBuff by 2, and
      // GetSendBuff gives the frame before the text.
      mj::PropsItem text;
      text.kind = mj::PropsItem::kText;
      text.text = QStringLiteral("道具已送达");
      queue_.push_back(text);
    } else if (cmd == 46) {
      // A flag, not a count: two commands 46 before the next GetScoreInfo still grant one chest.
      chests_ = true;
    }
  }
  void ClearUser(int position) override { calls_ << QStringLiteral("ClearUser %1").arg(position); }
  void rec_state(int kind, bool on, int position) override {
    calls_ << QStringLiteral("rec_state %1 %2 %3").arg(kind).arg(on ? 1 : 0).arg(position);
  }
  bool SetUserinfo(const mj::PropsUserInfo &info) override {
    calls_ << QStringLiteral("SetUserinfo %1 %2").arg(info.username).arg(info.position);
    return true;
  }
  void InitShowEnd() override { calls_ << QStringLiteral("InitShowEnd"); }

 private:
  QStringList calls_;
  std::deque<mj::PropsItem> queue_;
  bool chests_ = false;
};

#include "recording_props_plugin.moc"
