// The client's side of the props plug-in link: it starts and stops the
// plug-in, keeps the link's state and hands every other member on. Without
// a plug-in library the link is off (state -1) at its first start.
#pragma once

#include "platform/props_plugin.h"

#include <cstdint>
#include <functional>

namespace mj {

class PropsLink final : public PropsPort {
 public:
  // 'plugin' is the loaded library's object (null: none installed); it is
  // not owned and must outlive the link. 'loggedIn' tells whether the
  // server accepted the login; 'start' gives what the plug-in is told.
  PropsLink(PropsPlugin *plugin, std::function<bool()> loggedIn, std::function<PropsStart()> start);

  int State() const override { return state_; }
  void SetState(int state) override { state_ = state; }
  bool Exists() const override { return exists_; }
  void InitGameDll() override;
  void ExitGameDll(int code) override;

  // While set the main loop runs the props step.
  bool Ready() const { return ready_; }
  // The chest data from the start (valid only in state 2).
  const PropsChestData &Chests() const { return chests_; }
  // What the plug-in filled in at its start.
  const QString &UserData() const { return userData_; }
  // Told after every stop (the chest phase ends with it).
  std::function<void()> onStop;

  bool Initdll(const PropsStart &start, QString &userData) override;
  bool GetBaoInfo(PropsChestData &out) override;
  int CheckSendBuff() override;
  PropsItem GetSendBuff() override;
  int GetScoreInfo(PropsScores &out) override;
  void InitShowNext(bool first) override;
  void ShowGif(int n, bool on) override;
  void FixBuffPos() override;
  void UpdataMyProp(bool on) override;
  void Rec_MSG(Frame &frame) override;
  void ClearUser(int position) override;
  void rec_state(int kind, bool on, int position) override;
  bool SetUserinfo(const PropsUserInfo &info) override;
  void InitExit(int code) override;
  void Ainit(const QString &file) override;
  void InitShowEnd() override;
  void SetKeyDown(std::int16_t &key) override;
  void setbankstate(std::int16_t n) override;
  bool ShowMhVideo(std::int16_t seat, bool show, std::int16_t n) override;

 private:
  // The plug-in object while it exists, else null.
  PropsPlugin *live() const { return exists_ ? plugin_ : nullptr; }

  PropsPlugin *plugin_;
  std::function<bool()> loggedIn_;
  std::function<PropsStart()> start_;
  int state_ = 0;
  bool exists_ = false;
  bool ready_ = false;
  QString userData_;
  PropsChestData chests_;
};

// The longest the plug-in may hold a round's result (the wait for its chest
// results and the chest phase together), counted from the moment the result
// arrived; after it the result shows without the plug-in.
constexpr std::int64_t kHeldResultLimitMs = 30000;

// Chest data the chest phase can use: a closed and an opened picture with
// their sizes (within the table), the 15 places, the four seat places and a
// sequence of 1-32767 steps of 1-65535 ms whose phase, run in full, ends
// within kHeldResultLimitMs.
bool ChestDataUsable(const PropsChestData &c);

}  // namespace mj
