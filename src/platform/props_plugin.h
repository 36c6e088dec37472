// The props plug-in: the interface a plug-in library implements, and the
// link's interface the rest of the client uses. A plug-in is loaded from
// plugin/tools/ in the program folder when one is installed (see
// props_loader.h); without one the null plug-in stands in: its state is -1
// (off) and it takes nothing.
//
// Values go in, records come out; places are in table pixels.
#pragma once

#include "session/frame.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtPlugin>
#include <array>
#include <cstdint>

namespace mj {

// What the plug-in is told of a seated player.
struct PropsUserInfo {
  QString username;
  QString name;
  std::uint8_t seat = 0;
  int position = 0;
  bool member = false;
  std::uint8_t sex = 0;
  QString nick;
  QString face;
};

// What the plug-in is given at its start.
struct PropsStart {
  QString userName;
  int windowId = 0;
  // 1 when the table is drawn at its own size, else 2.
  int sizeMode = 1;
  int param = 0;
};

// The chest data the plug-in gives once at its start.
struct PropsChestData {
  QList<QPoint> places;      // the chest places, three blocks of five
  QPoint center;             // where a chest opens
  QList<QPoint> seatPlaces;  // per table position, where an opened chest glides
  QPoint tip;                // centre x and top y of the chest prompt
  int interval = 0;          // the result sequence's step in ms
  int steps = 0;             // and its number of steps
  QByteArray closedPicture;  // encoded pictures
  QSize closedSize;
  QByteArray openPicture;
  QSize openSize;
};

// One item the plug-in queues for the client.
struct PropsItem {
  enum Kind { kNone = -1, kText = 0, kLabel = 1, kFrame = 2, kAvatarClick = 3, kKey = 4, kAvatarHover = 5 };
  int kind = kNone;
  QString text;
  QByteArray bytes;  // kind 2: a frame for the server
  QList<int> rect;   // kind 1: width, height, left, top
  QList<int> style;  // kind 1: step ms, steps, font size, colour, alignment
};

// The chest results per table position (0 = the local player).
struct PropsScores {
  std::array<QString, 4> lines;       // lines the result adds, joined by "|"
  std::array<double, 4> amounts{};    // coins won in the chest phase
  std::array<QString, 4> chestNames;  // the name shown for a seat's chest
  std::array<QString, 4> chestTexts;  // its further texts, joined by "|"
};

// What a plug-in library implements: the plug-in's members.
class PropsPlugin {
 public:
  virtual ~PropsPlugin() = default;

  // Starts the plug-in; it may fill userData. False: it did not start.
  virtual bool Initdll(const PropsStart &start, QString &userData) = 0;
  // False: no chest data.
  virtual bool GetBaoInfo(PropsChestData &out) = 0;
  // How many items are queued for the client.
  virtual int CheckSendBuff() = 0;
  // The next queued item.
  virtual PropsItem GetSendBuff() = 0;
  // 1: the chest results are filled; anything else: not yet.
  virtual int GetScoreInfo(PropsScores &out) = 0;
  // true at a round's first deal, false after its result was shown.
  virtual void InitShowNext(bool first) = 0;
  virtual void ShowGif(int n, bool on) = 0;
  // The main window was restored.
  virtual void FixBuffPos() = 0;
  // The player confirmed leaving.
  virtual void UpdataMyProp(bool on) = 0;
  virtual void Rec_MSG(Frame &frame) = 0;
  virtual void ClearUser(int position) = 0;
  virtual void rec_state(int kind, bool on, int position) = 0;
  // False: the plug-in refused the player.
  virtual bool SetUserinfo(const PropsUserInfo &info) = 0;
  // Stops the plug-in (code 1 when the program ends, else 0).
  virtual void InitExit(int code) = 0;
  // Reloads the plug-in's table file (a player left after a round).
  virtual void Ainit(const QString &file) { (void)file; }
  // The round's result goes to the plug-in's result sequence.
  virtual void InitShowEnd() {}
  // F1-F6 of the table; the plug-in may change the code it is given.
  virtual void SetKeyDown(std::int16_t &key) { (void)key; }
  // The table's exit button, Esc and the bar's window buttons tell it 2.
  virtual void setbankstate(std::int16_t n) { (void)n; }
  // Starts or ends the video preview of a seat; true when one is shown.
  virtual bool ShowMhVideo(std::int16_t seat, bool show, std::int16_t n) {
    (void)seat, (void)show, (void)n;
    return false;
  }
};

// The props link as the rest of the client sees it: the plug-in's members
// (passed on only while the link is active) and the link's own state, start
// and stop.
class PropsPort : public PropsPlugin {
 public:
  // 0 not started yet, 1 started without chest data, 2 with chest data,
  // -1 off until the program starts again.
  virtual int State() const = 0;
  virtual void SetState(int state) = 0;
  // The plug-in object exists (it may exist while its state is -1).
  virtual bool Exists() const = 0;
  // Starts the plug-in and sets the state.
  virtual void InitGameDll() = 0;
  // Stops it (code 1 when the program ends, else 0); the state becomes 0.
  virtual void ExitGameDll(int code) = 0;
};

// No plug-in installed: every member does nothing, and the first start
// switches the link off. Test doubles derive from it and override what they
// look at.
class NullPropsPlugin : public PropsPort {
 public:
  int State() const override { return state_; }
  void SetState(int state) override { state_ = state; }
  bool Exists() const override { return false; }
  void InitGameDll() override { state_ = -1; }
  void ExitGameDll(int) override { state_ = -1; }
  bool Initdll(const PropsStart &, QString &) override { return false; }
  bool GetBaoInfo(PropsChestData &) override { return false; }
  int CheckSendBuff() override { return 0; }
  PropsItem GetSendBuff() override { return {}; }
  int GetScoreInfo(PropsScores &) override { return 0; }
  void InitShowNext(bool) override {}
  void ShowGif(int, bool) override {}
  void FixBuffPos() override {}
  void UpdataMyProp(bool) override {}
  void Rec_MSG(Frame &) override {}
  void ClearUser(int) override {}
  void rec_state(int, bool, int) override {}
  bool SetUserinfo(const PropsUserInfo &) override { return false; }
  void InitExit(int) override {}

 private:
  int state_ = 0;
};

}  // namespace mj

#define MJ_PROPS_PLUGIN_IID "org.mahjong.table.PropsPlugin/1.0"
Q_DECLARE_INTERFACE(mj::PropsPlugin, MJ_PROPS_PLUGIN_IID)
