// The steps a stand-in script is made of, and what they may ask of the
// engine that runs them.
#pragma once

#include "wire.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace mj::standin {

// State the steps share while a script runs.
struct RunState {
  // The tag the stand-in writes into its frames: a fixed pair, or the tag of
  // the client's latest frame when echoTag is set.
  TagBytes fixedTag{};
  bool echoTag = false;
  // Bytes 260-261 of the client's latest frame.
  TagBytes clientTag{};
  // The tag the client must hold now by the take-over rule, from the frames
  // the stand-in has sent so far (kept across connections, as the client
  // keeps its tag).
  TagBytes heldTag{};
  // The last frame an expect step accepted.
  WireFrame lastExpected{};
  // Commands whose frames expect steps pass over.
  QSet<int> ignored;
  // Files served over HTTP by name, and the address their names follow
  // ("http://127.0.0.1:PORT/"); empty when nothing is served.
  QHash<QString, QByteArray> served;
  QString httpBase;
  // Set by may-leave: from then on the client's leave frame ends the script
  // once the client has closed (within leaveCloseMs); leaveLine is the
  // line of that step, for the failure when it does not close.
  bool mayLeave = false;
  int leaveLine = 0;
  int leaveCloseMs = 0;
};

// A received frame with when it arrived: gapMs is the time since the
// connection's previous frame from the client's send ring (-1 for the first,
// and for a login, reconnect or leave frame, which the client writes
// straight to the socket); steady is false when the
// stand-in itself was held up just before reading it, so that the gap may
// be the stand-in's delay rather than the client's. opening is true for a
// heartbeat that no other frame of its connection came before.
struct ReceivedFrame {
  WireFrame frame{};
  qint64 atMs = 0;
  qint64 gapMs = -1;
  bool steady = true;
  bool opening = false;
};

// The session tag the stand-in writes into a frame it sends now.
TagBytes SendTag(const RunState &s);

// What the engine offers the steps.
class Context {
 public:
  virtual ~Context() = default;
  virtual RunState &State() = 0;
  virtual bool Connected() const = 0;
  // Takes the next waiting connection (closing the current one); false when
  // none waits yet.
  virtual bool AcceptNext() = 0;
  virtual void CloseConnection() = 0;
  // Writes a frame, or its first 'length' bytes, to the current connection
  // (the caller checks Connected()).
  virtual void Send(const WireFrame &f, int length = kFrameLen) = 0;
  // The oldest received frame not yet taken, passing over ignored commands
  // and, with passOpeningHeartbeats, the heartbeats that came on the
  // connection before any other frame (a client sends those it queued while
  // it was away once it is connected again, before or after its login or
  // reconnect frame).
  virtual std::optional<WireFrame> TakeFrame(bool passOpeningHeartbeats) = 0;
  // Drops every received frame not yet taken.
  virtual void DropFrames() = 0;
  // The oldest received frame not yet taken, whatever its command.
  virtual std::optional<ReceivedFrame> TakeReceived() = 0;
  // Milliseconds on a steady clock.
  virtual qint64 NowMs() const = 0;
  // Runs the current step again after ms (a later call replaces an earlier).
  virtual void WakeAfter(int ms) = 0;
  // One line of the stand-in's output.
  virtual void Log(const QString &line) = 0;
};

// A run of bytes at an offset of a frame: written by send, compared by
// expect. Its bytes are either fixed by the script or taken when the step
// runs.
struct ByteField {
  enum class Source { Literal, LastExpected, HeldTag, ClientTag, ServedUrl, ServedMd5 };
  // With `relative`, offset counts from the end of the field written before
  // it (send only).
  int offset = 0;
  bool relative = false;
  Source source = Source::Literal;
  QByteArray literal;  // Literal
  int from = 0;        // LastExpected: first byte of the copied run
  int length = 0;      // LastExpected: its length
  QString name;        // ServedUrl, ServedMd5: the served file's name

  // ServedUrl and ServedMd5 of a file not served give nothing.
  QByteArray Resolve(const RunState &s) const;
  // For ServedUrl the longest the address can be.
  int Length() const;
};

class StepOutcome {
 public:
  enum class Kind { Done, Waiting, Failed };
  static StepOutcome Done() { return StepOutcome(Kind::Done, {}); }
  static StepOutcome Waiting() { return StepOutcome(Kind::Waiting, {}); }
  static StepOutcome Fail(QString why) { return StepOutcome(Kind::Failed, std::move(why)); }
  Kind kind() const { return kind_; }
  const QString &reason() const { return reason_; }

 private:
  StepOutcome(Kind k, QString r) : kind_(k), reason_(std::move(r)) {}
  Kind kind_;
  QString reason_;
};

class Step;
using StepList = std::vector<std::unique_ptr<Step>>;

class Step {
 public:
  explicit Step(int line) : line_(line) {}
  virtual ~Step() = default;
  int line() const { return line_; }

  // Runs the step; a waiting step is run again on every event (a connection,
  // a frame, a close) until it is done or fails.
  virtual StepOutcome Run(Context &ctx) = 0;
  // How long the step may wait, in ms; 0 means without limit.
  virtual int TimeoutMs() const { return 0; }
  // What happens when that time has run out.
  virtual StepOutcome OnTimeout(Context &) { return StepOutcome::Fail(QStringLiteral("timed out")); }
  // True when the step can wait for the client or the clock: an endless
  // loop needs one such step.
  virtual bool CanWait() const { return false; }

  // Loops: the steps of the body and the number of passes (0 = endless).
  virtual const StepList *Body() const { return nullptr; }
  virtual int Passes() const { return 1; }

 private:
  int line_;
};

constexpr int kDefaultTimeoutMs = 10000;

std::unique_ptr<Step> MakeAccept(int line, int timeoutMs);
std::unique_ptr<Step> MakeClose(int line);
std::unique_ptr<Step> MakeExpect(int line, int cmd, std::vector<ByteField> checks, int timeoutMs);
std::unique_ptr<Step> MakeExpectClose(int line, int timeoutMs);
std::unique_ptr<Step> MakeSend(int line, int cmd, std::vector<ByteField> writes, bool tagGiven, int length);
std::unique_ptr<Step> MakeTag(int line, std::optional<TagBytes> fixed);
std::unique_ptr<Step> MakeIgnore(int line, QSet<int> cmds);
std::unique_ptr<Step> MakeWait(int line, int ms);
std::unique_ptr<Step> MakeMayLeave(int line, int closeTimeoutMs);
std::unique_ptr<Step> MakeLoop(int line, int passes, StepList body);

// How the play step paces the table and judges the client.
struct PlayTiming {
  int paceMs = 200;      // between two frames the stand-in sends
  int answerMs = 0;      // the wait for an answer to a prompt; 0: the countdown plus 20 s
  int continueMs = 40000;  // the wait for the client's continue (its restart countdown is 15 s)
  // Two frames of the client's send ring closer than this break one frame a
  // tick. The frames of one tick are written together and arrive together;
  // those of two ticks leave about 50 ms apart, and only the two programs'
  // scheduling on a busy machine brings them closer as they arrive.
  int tickGapMs = 5;
  int timeoutMs = 600000;
  // Before the client's draw with this number (1 the first of the round;
  // 0 never) the connection is cut; the client's reconnection is answered
  // with 29, the table with a seat layout group, and play goes on.
  int resumeAtDraw = 0;
  // After the claim (command 7) with this number, counted from 1 at each
  // start of the step (0: never), nothing more is sent until a chat line of
  // the client (command 19) comes; the table stands as that claim left it.
  int holdAfterClaim = 0;
};
struct TableOptions;
std::unique_ptr<Step> MakePlay(int line, const TableOptions &options, PlayTiming timing);

}  // namespace mj::standin
