// The state of the animated-GIF control: loading and the two-phase frame
// build, playback on one single-shot timer, the control's properties and
// actions, and the picture of the frame on show. The widget reaches the
// world through GifPlayerHost; tests drive the timer by hand.
#pragma once

#include "media/gif_compose.h"
#include "media/gif_reader.h"
#include "media/gif_strip.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

namespace mj {

class GifPlayerHost {
 public:
  virtual ~GifPlayerHost() = default;
  virtual void ArmTimer(int ms) = 0;  // one shot; replaces an armed one
  virtual void StopTimer() = 0;
  virtual void Repaint() = 0;
  virtual void OnLoopsEnded() = 0;
  // The control's inner size in pixels, and resizing it.
  virtual void InnerSize(int &w, int &h) const = 0;
  virtual void ResizeTo(int w, int h) = 0;
};

// A host without a timer or a screen, of a fixed inner size: for decoding
// and rendering frames off screen, stepping them by hand.
class OffscreenGifHost : public GifPlayerHost {
 public:
  explicit OffscreenGifHost(int w = 85, int h = 85) : w_(w), h_(h) {}
  void ArmTimer(int) override {}
  void StopTimer() override {}
  void Repaint() override {}
  void OnLoopsEnded() override {}
  void InnerSize(int &w, int &h) const override {
    w = w_;
    h = h_;
  }
  void ResizeTo(int, int) override {}

 private:
  int w_;
  int h_;
};

class GifPlayer {
 public:
  enum ActionState { kStopped = 0, kPlaying = 1, kPaused = 2 };
  static constexpr int kDelayedBuildMs = 20;

  explicit GifPlayer(GifPlayerHost &host) : host_(host) {}

  // Takes bytes as the GIF bytes and loads them; returns the frame count,
  // 0 on failure (the control is then cleared). Empty bytes reload the GIF
  // bytes held, if any.
  int LoadGIF(const QByteArray &bytes);
  // The picture set to none: erases the GIF bytes and clears the control.
  void ClearPicture();
  // Fits the control to the frames (its resize event) by the Stretch mode.
  void Fit();

  // Timer procedures; OnTimer calls the one the timer was armed for.
  void OnTimer();
  void AdvanceFrame();
  void DelayedBuild();
  // The delay the timer was last armed with, -1 when it is not armed.
  int ArmedDelay() const { return armed_; }

  // Draws the frame on show into out (ARGB32, logical width by height) and
  // steps the composite; false (out untouched) when no frame is on show.
  bool Render(std::vector<std::uint32_t> &out);

  // The picture: a one-frame GIF of the frame on show (its own rectangle,
  // colours and transparency); empty while no frame is on show.
  QByteArray AnimatedGIF() const;

  // Properties.
  int FrameCount() const { return current_ == 0 ? 0 : static_cast<int>(parse_.frames.size()); }
  int ParsedFrameCount() const { return parsedCount_; }
  int CurrentFrame() const { return current_; }
  int LogicalWidth() const { return parse_.logicalWidth; }
  int LogicalHeight() const { return parse_.logicalHeight; }
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }
  bool HasComposite() const { return canvas_.Kind() != GifComposite::None; }
  const GifFrame *Frame(int i) const;  // 1-based; nullptr outside
  bool BuildPending() const { return pendingBuild_; }
  bool HoldsBytes() const { return !bytes_.isEmpty(); }

  int Stretch() const { return stretch_; }
  void SetStretch(int value);
  int MinFrameDelay() const { return minDelay_; }
  void SetMinFrameDelay(int ms);
  int Loops() const { return loops_; }
  void SetLoops(int value);
  int LoopsRemaining() const;
  int Mirrored() const { return mirrored_ & 3; }
  void SetMirrored(int value);
  int Action() const { return action_; }
  void SetAction(int value);
  int DelayAnimation() const { return delayAnimation_; }
  void SetDelayAnimation(int value);

  // Showing starts playback, hiding pauses it.
  void Shown() { SetAction(1); }
  void Hidden() { SetAction(2); }

 private:
  enum class TimerProc { None, Advance, Build };

  void ResetGIF();
  bool BuildPhase1();
  void BuildPhase2();
  void FinishBuild();
  void DecodeFrame(int i);
  bool TimerControl(int mode);
  void Stop();
  void MirrorFrames(int newValue, bool firstOnly, bool withComposite);
  void CompletePendingBuild();
  int FrameDelay() const;

  GifPlayerHost &host_;
  QByteArray bytes_;
  GifParse parse_;
  IndexStrip strip_;
  GifCanvas canvas_;
  std::unique_ptr<OneFrameGif> oneFrame_;
  int parsedCount_ = 0;
  int current_ = 0;
  int action_ = kStopped;
  int stretch_ = 1;
  int minDelay_ = 50;
  int loops_ = 0;
  int loopsDone_ = 0;
  int mirrored_ = 0;
  int delayAnimation_ = 1;
  float scaleX_ = 0;
  float scaleY_ = 0;
  bool fitting_ = false;
  bool pendingBuild_ = false;
  TimerProc proc_ = TimerProc::None;
  int armed_ = -1;
};

}  // namespace mj
