// The profile command's video blocks: the remote panels follow the players
// who sit at the table, the own camera starts with the own profile.
#include "commands/dispatcher.h"
#include "social/video_chat.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDispatch)

namespace mj {

void Dispatcher::VideoBlock(int block, int p) {
  ClientData &d = s_.data();
  CommandState &c = d.commands;
  VideoTransport &peers = *p_.peers;
  const bool videoOn = d.session.VideoOn != 0;
  switch (block) {
    case 1:  // a profile with a seat bit: the remote panels reset
      if (p_.props->Exists()) {
        for (int i = 1; i <= 3; ++i) p_.props->rec_state(2, true, i);
      }
      for (int i = 1; i <= 3; ++i) {
        c.VideoSeatNo[static_cast<std::size_t>(i - 1)] = 0;
        c.VideoSeatState[static_cast<std::size_t>(i - 1)] = 0;
        p_.table->ResetSeatVideo(i);
      }
      return;
    case 2: {  // a joining player differs from the seat's previous holder
      if (p <= 0 || p > 3) return;
      const QString &prev = d.settle.PrevNames[static_cast<std::size_t>(p - 1)];
      if (prev.isEmpty() || prev == d.custom[static_cast<std::size_t>(p)].name) return;
      ++c.VideoResetPending;
      if (!videoOn || c.VideoResetPending != 1) return;
      for (int i = 1; i <= 3; ++i) {
        const auto v = static_cast<std::size_t>(i - 1);
        p_.table->VideoToAvatar(i);
        for (int j = 1; j <= 3; ++j) {
          if (peers.PeerName(j) == d.settle.PrevNames[v]) peers.DropPeer(j);
        }
        c.VideoSeatState[v] = 0;
        c.VideoSeatNo[v] = 0;
        c.VideoSeatOn[v] = 0;
        p_.table->HideSeatVideo(i);
        c.VideoFrame[v].clear();
      }
      peers.Stop();
      return;
    }
    case 3: {  // a peer connection to the joining player
      if (!videoOn || p <= 0 || p > 3 || c.VideoReady != -1) return;
      const QString &name = d.custom[static_cast<std::size_t>(p)].name;
      int n = p;
      for (int k = 1; k <= 3; ++k) {
        if (peers.PeerName(k) == name) {
          n = k;
          break;
        }
        if (peers.PeerName(n) != name && peers.PeerState(k) <= 0) n = k;
      }
      if (peers.PeerState(n) < 10 && n <= peers.PeerCount()) peers.RequestPeer(n, name);
      return;
    }
    case 4:  // the own profile: transport login and the own camera
      if (!videoOn) return;
      peers.Login(VideoLoginName(d));
      if (d.table.VideoDevice || !OwnCameraAtTable(d)) return;
      // The camera start reports a missing device in the message box.
      d.table.VideoDevice = p_.table->StartOwnCamera();
      if (!d.table.VideoDevice) qCInfo(lcDispatch) << "no working camera";
      return;
    case 5:  // the plug-in learns the seat's video state
      if (p == 0 && d.table.VideoDevice) {
        p_.props->rec_state(2, false, 0);
        return;
      }
      if (p > 0 && p <= 3) {
        c.VideoSeatState[static_cast<std::size_t>(p - 1)] = 0;
        p_.table->HideVideoPane(p);
      }
      p_.props->rec_state(2, true, p);
      return;
    default: return;
  }
}

void Dispatcher::VideoAfterNewBanker() {
  ClientData &d = s_.data();
  CommandState &c = d.commands;
  if (c.VideoResetPending <= 0) return;
  if (d.session.VideoOn != 0) {
    c.VideoReady = 0;
    p_.peers->Login(VideoLoginName(d));
  }
  c.VideoResetPending = 0;
}

}  // namespace mj
