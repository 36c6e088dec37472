// The props plug-in as the server commands use it. The real plug-in is
// loaded from the program folder when one is installed; without one the
// null plug-in stands in: its state is -1 (off) and it takes nothing.
#pragma once

#include "session/frame.h"

#include <QString>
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

class PropsPlugin {
 public:
  virtual ~PropsPlugin() = default;
  // 0 not started yet, above 0 running, -1 off or failed.
  virtual int State() const = 0;
  virtual void SetState(int state) = 0;
  // The plug-in object exists (it may exist while its state is -1).
  virtual bool Exists() const = 0;
  // Starts the plug-in and sets the state.
  virtual void InitGameDll() = 0;
  virtual void ExitGameDll(int code) = 0;
  // The plug-in's members.
  virtual void Rec_MSG(Frame &frame) = 0;
  virtual void ClearUser(int position) = 0;
  virtual void rec_state(int kind, bool on, int position) = 0;
  // False: the plug-in refused the player.
  virtual bool SetUserinfo(const PropsUserInfo &info) = 0;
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

// No plug-in installed.
class NullPropsPlugin final : public PropsPlugin {
 public:
  int State() const override { return state_; }
  void SetState(int state) override { state_ = state; }
  bool Exists() const override { return false; }
  void InitGameDll() override { state_ = -1; }
  void ExitGameDll(int) override { state_ = -1; }
  void Rec_MSG(Frame &) override {}
  void ClearUser(int) override {}
  void rec_state(int, bool, int) override {}
  bool SetUserinfo(const PropsUserInfo &) override { return false; }

 private:
  int state_ = 0;
};

}  // namespace mj
