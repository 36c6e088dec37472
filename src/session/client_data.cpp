/*
 * Turns header records into frames and puts frames on the send ring of the shared records,
 * together with the session tag.
 */
#include "session/client_data.h"

namespace mj {

bool SendMsg(ClientData &d, const MsgInfo &rec) {
  EncodeContext ctx = d.encodeContext();
  std::optional<Frame> f = EncodeMsg(rec, ctx);
  // A record that does not encode queues nothing.
  if (!f) {
    return false;
  }
  return QueueFrame(d.net, *f, d.SessionTag);
}

bool SendFrame(ClientData &d, Frame &frame) { return QueueFrame(d.net, frame, d.SessionTag); }

bool SendPluginFrame(ClientData &d, Frame &frame) { return QueuePluginFrame(d.net, frame, d.SessionTag); }

}  // namespace mj
