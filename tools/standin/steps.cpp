/*
 * Implements the steps a script is built from and the functions that create them. The engine calls
 * Run again on each event until the step is done or fails, and OnTimeout when its time limit
 * passes; a step that cannot go on returns Waiting instead of blocking. Steps affect one another
 * only through the RunState behind the Context: the last matched frame, the tags, the ignored
 * commands and the leave settings. PlayStep alone keeps progress of its own between calls, since
 * it plays a whole round with a TableEngine.
 */
#include "steps.h"

#include "table.h"

#include <QCryptographicHash>
#include <algorithm>

namespace mj::standin {

// The value is worked out when the step runs, so it reflects the tags and the last matched frame
// of that moment. The two served sources give an empty result when the file is not loaded, which
// SendStep turns into a failure.
QByteArray ByteField::Resolve(const RunState &s) const {
  switch (source) {
    case Source::Literal:
      return literal;
    case Source::LastExpected:
      return QByteArray(reinterpret_cast<const char *>(s.lastExpected.data()) + from, length);
    case Source::HeldTag:
      return QByteArray(reinterpret_cast<const char *>(s.heldTag.data()), 2);
    case Source::ClientTag:
      return QByteArray(reinterpret_cast<const char *>(s.clientTag.data()), 2);
    case Source::ServedUrl:
      return s.served.contains(name) && !s.httpBase.isEmpty() ? (s.httpBase + name).toUtf8() : QByteArray();
    case Source::ServedMd5:
      return s.served.contains(name) ? QCryptographicHash::hash(s.served.value(name), QCryptographicHash::Md5).toHex()
                                     : QByteArray();
  }
  return {};
}

// Needs no RunState, so a field can be measured before the script runs. For a URL this is an upper
// bound, taken with a five-digit port: "a.html" counts as 23 + 6 = 29 bytes, while port 8080 would
// fill only 28. An MD5 sum is 16 bytes, hence 32 hex digits.
int ByteField::Length() const {
  switch (source) {
    case Source::Literal:
      return static_cast<int>(literal.size());
    case Source::LastExpected:
      return length;
    case Source::HeldTag:
    case Source::ClientTag:
      return 2;
    case Source::ServedUrl:
      return static_cast<int>(QByteArrayView("http://127.0.0.1:65535/").size() + name.toUtf8().size());
    case Source::ServedMd5:
      return 32;
  }
  return 0;
}

// In echo mode a frame goes out with the tag of the client's latest frame, otherwise with the one
// the script fixed.
TagBytes SendTag(const RunState &s) { return s.echoTag ? s.clientTag : s.fixedTag; }

namespace {

// Pads to two digits, so 10 is shown as 0x0a.
QString Hex2(int b) { return QStringLiteral("0x%1").arg(b, 2, 16, QLatin1Char('0')); }

// Run is tried again whenever the engine advances, which a new connection causes. The earlier
// connection is closed only once a new one is there to replace it.
class AcceptStep : public Step {
 public:
  AcceptStep(int line, int timeoutMs) : Step(line), timeoutMs_(timeoutMs) {}
  StepOutcome Run(Context &ctx) override {
    return ctx.AcceptNext() ? StepOutcome::Done() : StepOutcome::Waiting();
  }
  int TimeoutMs() const override { return timeoutMs_; }
  StepOutcome OnTimeout(Context &) override {
    return StepOutcome::Fail(QStringLiteral("no connection within %1 ms").arg(timeoutMs_));
  }
  bool CanWait() const override { return true; }

 private:
  int timeoutMs_;
};

// Without a connection this does nothing and still succeeds.
class CloseStep : public Step {
 public:
  using Step::Step;
  StepOutcome Run(Context &ctx) override {
    ctx.CloseConnection();
    return StepOutcome::Done();
  }
};

// The next frame that is not ignored must be the wanted command; another command fails the step
// rather than being skipped. A frame that has been looked at is used up either way.
class ExpectStep : public Step {
 public:
  ExpectStep(int line, int cmd, std::vector<ByteField> checks, int timeoutMs)
      : Step(line), cmd_(cmd), checks_(std::move(checks)), timeoutMs_(timeoutMs) {}

  StepOutcome Run(Context &ctx) override {
    // Heartbeats the client queued while it was away may go out on the new
    // connection before its login or reconnect frame.
    const bool opening = cmd_ == wire_cmd::kLogin || cmd_ == wire_cmd::kReconnect;
    const std::optional<WireFrame> f = ctx.TakeFrame(opening);
    if (!f) {
      // The queue is tried before the connection, so a frame sent just before the client closed
      // still counts.
      if (!ctx.Connected()) {
        return StepOutcome::Fail(QStringLiteral("connection closed while waiting for command %1").arg(cmd_));
      }
      return StepOutcome::Waiting();
    }
    if (CommandOf(*f) != cmd_) {
      return StepOutcome::Fail(QStringLiteral("expected command %1, got command %2").arg(cmd_).arg(CommandOf(*f)));
    }
    for (const ByteField &c : checks_) {
      const QByteArray want = c.Resolve(ctx.State());
      for (int i = 0; i < want.size(); ++i) {
        const int pos = c.offset + i;
        const int got = (*f)[static_cast<std::size_t>(pos)];
        // char may be signed, and a byte such as 0xF0 would then compare as -16 with 240; the cast
        // brings both sides to 0..255.
        const int expected = static_cast<std::uint8_t>(want[i]);
        if (got != expected) {
          return StepOutcome::Fail(QStringLiteral("command %1: byte %2 is %3, expected %4")
                                       .arg(cmd_)
                                       .arg(pos)
                                       .arg(Hex2(got), Hex2(expected)));
        }
      }
    }
    // Stored only after every check has passed; fields that copy from the last expected frame read
    // it from here.
    ctx.State().lastExpected = *f;
    return StepOutcome::Done();
  }
  int TimeoutMs() const override { return timeoutMs_; }
  StepOutcome OnTimeout(Context &) override {
    return StepOutcome::Fail(QStringLiteral("no command %1 within %2 ms").arg(cmd_).arg(timeoutMs_));
  }
  bool CanWait() const override { return true; }

 private:
  int cmd_;
  std::vector<ByteField> checks_;
  int timeoutMs_;
};

// Frames that arrive meanwhile are thrown away, so the client may go on sending until it closes.
// If it has closed already, the step succeeds at once.
class ExpectCloseStep : public Step {
 public:
  ExpectCloseStep(int line, int timeoutMs) : Step(line), timeoutMs_(timeoutMs) {}
  StepOutcome Run(Context &ctx) override {
    ctx.DropFrames();
    return ctx.Connected() ? StepOutcome::Waiting() : StepOutcome::Done();
  }
  int TimeoutMs() const override { return timeoutMs_; }
  StepOutcome OnTimeout(Context &) override {
    return StepOutcome::Fail(QStringLiteral("the client did not close within %1 ms").arg(timeoutMs_));
  }
  bool CanWait() const override { return true; }

 private:
  int timeoutMs_;
};

// Builds the frame in layers: the blank frame for the command, then the session tag unless the
// script gave its own, then the fields in order, where a later one overwrites an earlier one. If
// any field fails, nothing is sent.
class SendStep : public Step {
 public:
  SendStep(int line, int cmd, std::vector<ByteField> writes, bool tagGiven, int length)
      : Step(line), cmd_(cmd), writes_(std::move(writes)), tagGiven_(tagGiven), length_(length) {}

  StepOutcome Run(Context &ctx) override {
    if (!ctx.Connected()) {
      return StepOutcome::Fail(QStringLiteral("no connection to send command %1 on").arg(cmd_));
    }
    const RunState &s = ctx.State();
    WireFrame f = FrameOf(cmd_);
    if (!tagGiven_) {
      const TagBytes tag = SendTag(s);
      f[wire_at::kTag] = tag[0];
      f[wire_at::kTag + 1] = tag[1];
    }
    // End of the field written last, from which relative fields are placed. After 4 bytes at
    // offset 20 it is 24, so a relative field with offset 2 starts at 26.
    int end = 0;
    for (const ByteField &w : writes_) {
      const QByteArray bytes = w.Resolve(s);
      const bool served = w.source == ByteField::Source::ServedUrl || w.source == ByteField::Source::ServedMd5;
      if (served && bytes.isEmpty()) {
        return StepOutcome::Fail(QStringLiteral("command %1: no file '%2' is served").arg(cmd_).arg(w.name));
      }
      const int at = w.relative ? end + w.offset : w.offset;
      // Checked against the resolved size, because the real length of a URL is known only now and
      // shifts the relative fields behind it.
      if (at + bytes.size() > kFrameLen) {
        return StepOutcome::Fail(QStringLiteral("command %1: a field runs past the end of the frame").arg(cmd_));
      }
      std::copy(bytes.begin(), bytes.end(), f.begin() + at);
      end = at + static_cast<int>(bytes.size());
    }
    ctx.Send(f, length_);
    return StepOutcome::Done();
  }

 private:
  int cmd_;
  std::vector<ByteField> writes_;
  bool tagGiven_;
  int length_;
};

// Without a fixed tag this switches to echoing and leaves the earlier fixedTag untouched but
// unused.
class TagStep : public Step {
 public:
  TagStep(int line, std::optional<TagBytes> fixed) : Step(line), fixed_(fixed) {}
  StepOutcome Run(Context &ctx) override {
    RunState &s = ctx.State();
    s.echoTag = !fixed_.has_value();
    if (fixed_) {
      s.fixedTag = *fixed_;
    }
    return StepOutcome::Done();
  }

 private:
  std::optional<TagBytes> fixed_;
};

// Replaces the whole set instead of adding to it. The filter works when a frame is taken, so it
// also covers frames already queued; PlayStep takes frames unfiltered and is not affected.
class IgnoreStep : public Step {
 public:
  IgnoreStep(int line, QSet<int> cmds) : Step(line), cmds_(std::move(cmds)) {}
  StepOutcome Run(Context &ctx) override {
    ctx.State().ignored = cmds_;
    return StepOutcome::Done();
  }

 private:
  QSet<int> cmds_;
};

// The engine's deadline does the waiting: Run keeps answering Waiting, and OnTimeout reports
// success. Frames that arrive meanwhile stay queued for the next step.
class WaitStep : public Step {
 public:
  WaitStep(int line, int ms) : Step(line), ms_(ms) {}
  // A timeout of 0 arms no deadline, so a wait of 0 has to finish here or it would never end.
  StepOutcome Run(Context &) override { return ms_ == 0 ? StepOutcome::Done() : StepOutcome::Waiting(); }
  int TimeoutMs() const override { return ms_; }
  StepOutcome OnTimeout(Context &) override { return StepOutcome::Done(); }
  bool CanWait() const override { return ms_ > 0; }

 private:
  int ms_;
};

// From here on the client may leave the table at any time: its leave frame
// ends the script (the engine waits for the close that follows it).
class MayLeaveStep : public Step {
 public:
  MayLeaveStep(int line, int closeTimeoutMs) : Step(line), closeTimeoutMs_(closeTimeoutMs) {}
  StepOutcome Run(Context &ctx) override {
    RunState &s = ctx.State();
    s.mayLeave = true;
    // The line of this step is kept because a client that leaves but does not close is reported
    // against it, whichever step is under way by then.
    s.leaveLine = line();
    s.leaveCloseMs = closeTimeoutMs_;
    return StepOutcome::Done();
  }

 private:
  int closeTimeoutMs_;
};

// Only a container: the engine sees a Body and walks through it on its own block, so it does not
// call Run on the loop itself. Passes of 0 means endless.
class LoopStep : public Step {
 public:
  LoopStep(int line, int passes, StepList body) : Step(line), passes_(passes), body_(std::move(body)) {}
  StepOutcome Run(Context &) override { return StepOutcome::Done(); }
  // True if at least one inner step can wait, nested loops included. An endless loop for which
  // this is false would keep the engine from returning to the event loop.
  bool CanWait() const override {
    return std::any_of(body_.begin(), body_.end(), [](const auto &s) { return s->CanWait(); });
  }
  const StepList *Body() const override { return &body_; }
  int Passes() const override { return passes_; }

 private:
  int passes_;
  StepList body_;
};


// Plays one round with the table engine: sends its frames paced, hands it
// the client's frames, answers for the client when a prompt runs out and
// logs every fault of the client's frames as a "violation:" line.
class PlayStep : public Step {
 public:
  PlayStep(int line, TableOptions options, PlayTiming timing)
      : Step(line), options_(std::move(options)), timing_(timing) {}

  // Each call goes through the same order: take the client's frames, check the answer time, check
  // the connection, send what is due, then ask for the next wake-up. Taking frames first lets an
  // answer that is already queued win over the timeout, and lets the last frames before a close
  // still be judged.
  StepOutcome Run(Context &ctx) override {
    const qint64 now = ctx.NowMs();
    if (!engine_) {
      if (!ctx.Connected()) {
        return StepOutcome::Fail(QStringLiteral("no connection to play on"));
      }
      engine_ = std::make_unique<TableEngine>(options_);
      nextSendMs_ = now;
      claimsSent_ = 0;
      holding_ = false;
    }
    // During a cut there is no connection for a while, so this must come before the check below
    // that fails the step when the client is gone.
    if (resume_ != Resume::None) {
      return Resuming(ctx);
    }
    while (std::optional<ReceivedFrame> r = ctx.TakeReceived()) {
      CheckFrame(ctx, *r);
      if (holding_ && CommandOf(r->frame) == 19) {
        holding_ = false;
        ctx.Log(QStringLiteral("RELEASED by the client's chat line"));
      }
      engine_->ClientFrame(r->frame);
      LogViolations(ctx);
    }
    // awaitingSinceMs_ is -1 while no prompt is open. It is set near the end of the call in which
    // the engine is first seen waiting, so the client's time starts after the prompt has been
    // sent.
    if (!engine_->AwaitingClient()) {
      awaitingSinceMs_ = -1;
    } else if (awaitingSinceMs_ >= 0 && now - awaitingSinceMs_ >= WaitMs()) {
      engine_->ClientTimedOut();
      LogViolations(ctx);
      awaitingSinceMs_ = -1;
    }
    if (!ctx.Connected()) {
      return StepOutcome::Fail(QStringLiteral("the connection closed during play"));
    }
    // now is not refreshed inside the loop. With a pace of 50 at time 1000 the next frame is due
    // at 1050 and the loop stops after one; with a pace of 0 it sends all the engine has ready.
    while (!holding_ && now >= nextSendMs_) {
      std::optional<WireFrame> f = engine_->NextFrame();
      if (!f) {
        break;
      }
      if (CutsBefore(*f)) {
        // The engine has already given this frame away, so it is kept here and sent once the
        // client is back.
        held_ = *f;
        resume_ = Resume::Cut;
        return Resuming(ctx);
      }
      SendNow(ctx, *f);
      nextSendMs_ = now + timing_.paceMs;
      // The count starts at 1, so a holdAfterClaim of 0 never holds. With 2, the second claim
      // frame goes out and sending then stops until the client's command 19.
      if (CommandOf(*f) == 7 && ++claimsSent_ == timing_.holdAfterClaim) {
        holding_ = true;
        ctx.Log(QStringLiteral("HELD after claim %1").arg(claimsSent_));
      }
      if (engine_->RoundsSettled() > loggedRounds_) {
        loggedRounds_ = engine_->RoundsSettled();
        const auto &c = engine_->LastCoins();
        ctx.Log(QStringLiteral("SETTLED round=%1 %2 coins=%3,%4,%5,%6")
                    .arg(loggedRounds_)
                    .arg(engine_->Outcome())
                    .arg(c[0])
                    .arg(c[1])
                    .arg(c[2])
                    .arg(c[3]));
      }
    }
    if (engine_->Over()) {
      ctx.Log(QStringLiteral("PLAYED %1 tag=%2 wall=%3")
                  .arg(engine_->Outcome())
                  .arg(engine_->ActionTag())
                  .arg(engine_->WallLeft()));
      engine_.reset();  // a loop plays a new round
      awaitingSinceMs_ = -1;
      loggedRounds_ = 0;
      return StepOutcome::Done();
    }
    if (engine_->AwaitingClient()) {
      if (awaitingSinceMs_ < 0) {
        awaitingSinceMs_ = now;
      }
      // An open prompt sets the wake-up even while holding. Waiting since 1000 with 3000 allowed,
      // at 1500 the step asks to be woken in 2500 ms; the minimum of 1 keeps it from spinning.
      ctx.WakeAfter(static_cast<int>(std::max<qint64>(1, awaitingSinceMs_ + WaitMs() - now)));
    } else if (holding_) {
      ctx.WakeAfter(1000);  // the client's frames wake the step too
    } else {
      ctx.WakeAfter(static_cast<int>(std::max<qint64>(1, nextSendMs_ - now)));
    }
    return StepOutcome::Waiting();
  }
  int TimeoutMs() const override { return timing_.timeoutMs; }
  StepOutcome OnTimeout(Context &) override {
    return StepOutcome::Fail(QStringLiteral("the round did not end within %1 ms").arg(timing_.timeoutMs));
  }
  bool CanWait() const override { return true; }

 private:
  // The cut before a draw of the client's: close, take the client back on
  // its reconnection (28, answered with 29), describe the table with a
  // seat layout group, and go on with the draw.
  enum class Resume { None, Cut, Accepting, Reconnecting };

  // The tag is put in at the moment of sending, so frames prepared earlier still go out with the
  // current one. The frame is a copy and the caller's stays as it was.
  void SendNow(Context &ctx, WireFrame f) {
    const TagBytes tag = SendTag(ctx.State());
    f[wire_at::kTag] = tag[0];
    f[wire_at::kTag + 1] = tag[1];
    ctx.Send(f);
  }

  // Has a side effect: each draw for the client's seat is counted, so it must be asked once per
  // frame. With resumeAtDraw 3, two draws go out and the third is held back. The count is not
  // reset between rounds of a loop, so the cut happens at most once.
  bool CutsBefore(const WireFrame &f) {
    if (timing_.resumeAtDraw <= 0 || CommandOf(f) != 5 || f[wire_at::kSeat] != options_.clientSeat) {
      return false;
    }
    return ++clientDraws_ == timing_.resumeAtDraw;
  }

  // Picks up at the stage where the last call stopped. The cases fall through so that a client
  // that is already waiting, or whose frames are already read, is handled in the same call.
  StepOutcome Resuming(Context &ctx) {
    switch (resume_) {
      case Resume::Cut:
        ctx.Log(QStringLiteral("CUT before the client's draw %1").arg(clientDraws_));
        ctx.CloseConnection();
        resume_ = Resume::Accepting;
        [[fallthrough]];
      case Resume::Accepting:
        if (!ctx.AcceptNext()) {
          // A new connection wakes the step as well; this is only a regular second look.
          ctx.WakeAfter(100);
          return StepOutcome::Waiting();
        }
        resume_ = Resume::Reconnecting;
        [[fallthrough]];
      case Resume::Reconnecting:
        while (std::optional<ReceivedFrame> r = ctx.TakeReceived()) {
          const int cmd = CommandOf(r->frame);
          if (cmd != 28) {
            continue;  // heartbeats and the like
          }
          // heldTag outlives the cut, so it is still the tag the client had before. A mismatch is
          // logged, and the play goes on.
          if (TagOf(r->frame) != ctx.State().heldTag) {
            ctx.Log(QStringLiteral("violation: the reconnect frame does not carry the session tag"));
          }
          WireFrame ok = FrameOf(29);
          ok[wire_at::kSeat] = static_cast<std::uint8_t>(options_.clientSeat);
          ok[15] = 1;
          // The order matters: first the reply to the reconnection, then the table layout, and
          // only then the held draw, which builds on that layout.
          SendNow(ctx, ok);
          for (const WireFrame &f : engine_->SeatLayoutGroup(true)) SendNow(ctx, f);
          ctx.Log(QStringLiteral("RESUMED with a seat layout group"));
          resume_ = Resume::None;
          nextSendMs_ = ctx.NowMs() + timing_.paceMs;
          // Sent directly and not through the loop in Run, so CutsBefore does not count this draw
          // again. Client frames queued behind the reconnect frame are left for the next Run.
          SendNow(ctx, held_);
          ctx.WakeAfter(timing_.paceMs > 0 ? timing_.paceMs : 1);
          return StepOutcome::Waiting();
        }
        if (!ctx.Connected()) {
          resume_ = Resume::Accepting;  // it went away again: wait for the next
        }
        ctx.WakeAfter(100);
        return StepOutcome::Waiting();
      case Resume::None:
        break;
    }
    return StepOutcome::Waiting();
  }

  // Without a set answer time the client gets the table's seconds plus 20 s of grace: 15 seconds
  // give 35000 ms.
  int AnswerMs() const { return timing_.answerMs > 0 ? timing_.answerMs : options_.seconds * 1000 + 20000; }
  // Needs a live engine_, so it may be called only between its creation and the end of the round.
  int WaitMs() const { return engine_->AwaitingContinue() ? timing_.continueMs : AnswerMs(); }

  // One frame per tick holds for every frame of the client; an answer to a
  // prompt must carry the session tag that came with the prompt (a frame
  // sent before the client took over a newer tag may rightly hold an older
  // one, an answer cannot).
  void CheckFrame(Context &ctx, const ReceivedFrame &r) {
    const int cmd = CommandOf(r.frame);
    // A gap of -1 marks a frame that is not to be judged, such as the first of a connection. With
    // a tickGapMs of 40, a steady frame 35 ms after the one before is logged.
    if (r.steady && r.gapMs >= 0 && r.gapMs < timing_.tickGapMs) {
      ctx.Log(QStringLiteral("violation: command %1 came %2 ms after the frame before it (one frame per tick)")
                  .arg(cmd)
                  .arg(r.gapMs));
    }
    const TagBytes held = ctx.State().heldTag;
    const TagBytes got = TagOf(r.frame);
    if ((cmd == 2 || cmd == 7) && got != held) {
      ctx.Log(QStringLiteral("violation: command %1 carries session tag %2,%3, the client holds %4,%5")
                  .arg(cmd)
                  .arg(got[0])
                  .arg(got[1])
                  .arg(held[0])
                  .arg(held[1]));
    }
  }

  // Called after each step in which the engine judged the client, so a fault is logged right
  // behind the frame or timeout that caused it.
  void LogViolations(Context &ctx) {
    for (const QString &v : engine_->TakeViolations()) {
      ctx.Log(QStringLiteral("violation: ") + v);
    }
  }

  TableOptions options_;
  PlayTiming timing_;
  std::unique_ptr<TableEngine> engine_;
  qint64 nextSendMs_ = 0;
  qint64 awaitingSinceMs_ = -1;
  // Rounds already logged for the current engine; set back to 0 with it, or a looped play would
  // miss its next SETTLED lines.
  int loggedRounds_ = 0;
  Resume resume_ = Resume::None;
  WireFrame held_{};
  int clientDraws_ = 0;
  int claimsSent_ = 0;
  bool holding_ = false;
};

}  // namespace

// The step classes are local to this unit, so these functions are the way for other code to create
// them. Each passes on the script line, which the engine puts in front of a failure message.
std::unique_ptr<Step> MakeAccept(int line, int timeoutMs) { return std::make_unique<AcceptStep>(line, timeoutMs); }
std::unique_ptr<Step> MakeClose(int line) { return std::make_unique<CloseStep>(line); }
std::unique_ptr<Step> MakeExpect(int line, int cmd, std::vector<ByteField> checks, int timeoutMs) {
  return std::make_unique<ExpectStep>(line, cmd, std::move(checks), timeoutMs);
}
std::unique_ptr<Step> MakeExpectClose(int line, int timeoutMs) {
  return std::make_unique<ExpectCloseStep>(line, timeoutMs);
}
std::unique_ptr<Step> MakeSend(int line, int cmd, std::vector<ByteField> writes, bool tagGiven, int length) {
  return std::make_unique<SendStep>(line, cmd, std::move(writes), tagGiven, length);
}
std::unique_ptr<Step> MakeTag(int line, std::optional<TagBytes> fixed) { return std::make_unique<TagStep>(line, fixed); }
std::unique_ptr<Step> MakeIgnore(int line, QSet<int> cmds) { return std::make_unique<IgnoreStep>(line, std::move(cmds)); }
std::unique_ptr<Step> MakeWait(int line, int ms) { return std::make_unique<WaitStep>(line, ms); }
std::unique_ptr<Step> MakeMayLeave(int line, int closeTimeoutMs) {
  return std::make_unique<MayLeaveStep>(line, closeTimeoutMs);
}
std::unique_ptr<Step> MakeLoop(int line, int passes, StepList body) {
  return std::make_unique<LoopStep>(line, passes, std::move(body));
}
std::unique_ptr<Step> MakePlay(int line, const TableOptions &options, PlayTiming timing) {
  return std::make_unique<PlayStep>(line, options, timing);
}

}  // namespace mj::standin
