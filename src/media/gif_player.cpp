/*
 * Loads a GIF, decodes its frames side by side into one index strip and steps through them on the
 * host's single-shot timer. A load parses the bytes and decodes the first frame at once; the rest
 * follow immediately, from a short timer, or sooner when an operation needs them. proc_ records
 * what the armed timer is for, and action_ guards against arming it twice. current_ is the 1-based
 * frame on show; at 0 the actions, fitting and rendering do nothing.
 */
#include "media/gif_player.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cstdlib>
#include <limits>

Q_LOGGING_CATEGORY(lcGif, "mj.media.gif")

namespace mj {

namespace {

std::span<const std::uint8_t> AsBytes(const QByteArray &bytes) {
  return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

const GifFrame *GifPlayer::Frame(int i) const {
  if (i < 1 || i > static_cast<int>(parse_.frames.size())) return nullptr;
  return &parse_.frames[static_cast<std::size_t>(i - 1)];
}

void GifPlayer::ResetGIF() {
  TimerControl(0);
  parse_ = GifParse{};
  strip_.Clear();
  canvas_.Clear();
  oneFrame_.reset();
  current_ = 0;
  action_ = kStopped;
  loopsDone_ = 0;
  // Keeps the two mirror bits across loads but drops flag 32, which belongs to the build being
  // abandoned.
  mirrored_ &= 3;
  pendingBuild_ = false;
  proc_ = TimerProc::None;
}

int GifPlayer::LoadGIF(const QByteArray &bytes) {
  if (!bytes.isEmpty()) bytes_ = bytes;
  ResetGIF();
  loops_ = 0;
  scaleX_ = scaleY_ = 0;
  if (!bytes_.isEmpty()) {
    parsedCount_ = ReadGifFile(AsBytes(bytes_), parse_);
    if (parsedCount_ > 0) {
      loops_ = parse_.loops;
      if (BuildPhase1()) {
        if (parsedCount_ == 1) host_.Repaint();
        return parsedCount_;
      }
      qCWarning(lcGif) << "GIF of" << parse_.logicalWidth << "x" << parse_.logicalHeight << "too large to show";
    }
  }
  bytes_.clear();
  ResetGIF();
  return 0;
}

void GifPlayer::ClearPicture() {
  bytes_.clear();
  LoadGIF({});
  host_.Repaint();
}

bool GifPlayer::BuildPhase1() {
  const auto &frames = parse_.frames;
  std::int64_t stripWidth = 0;
  int stripHeight = 0;
  int longest = 0;
  // Frames stand side by side, so the strip takes the summed widths and the greatest height:
  // 100x80, 60x90 and 40x20 need 200x90. The sum is 64-bit so that many wide frames cannot wrap it
  // before the range check.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    stripWidth += frames[i].width;
    stripHeight = std::max(stripHeight, frames[i].height);
    longest = std::max(longest, parse_.spans[i].length);
  }
  GifComposite kind = ChooseComposite(frames, parse_.logicalWidth, parse_.logicalHeight);
  if (frames.size() == 1) {
    stripWidth = frames[0].width;
    stripHeight = frames[0].height;
  }
  if (stripWidth > std::numeric_limits<int>::max() || !strip_.Create(static_cast<int>(stripWidth), stripHeight) ||
      !canvas_.Create(kind, parse_.logicalWidth, parse_.logicalHeight)) {
    return false;
  }
  oneFrame_ = std::make_unique<OneFrameGif>(AsBytes(bytes_), longest);
  DecodeFrame(0);
  current_ = 1;
  int w = 0, h = 0;
  host_.InnerSize(w, h);
  ComputeScale(stretch_, parse_.logicalWidth, parse_.logicalHeight, w, h, scaleX_, scaleY_);
  if (delayAnimation_ == 0) {
    BuildPhase2();
  } else if (frames.size() == 1) {
    FinishBuild();
  } else {
    // Frame 1 can be shown before the others are decoded, so it alone is mirrored now; flag 32
    // tells the MirrorFrames call in FinishBuild to skip it, or it would be flipped back.
    MirrorFrames(0, true, false);
    mirrored_ += 32;
    pendingBuild_ = true;
    TimerControl(2);
  }
  return true;
}

void GifPlayer::BuildPhase2() {
  for (std::size_t i = 1; i < parse_.frames.size(); ++i) DecodeFrame(static_cast<int>(i));
  FinishBuild();
}

void GifPlayer::FinishBuild() {
  // oneFrame_ holds a view of bytes_, so it goes before they are cleared.
  oneFrame_.reset();
  parse_.spans.clear();
  parse_.spans.shrink_to_fit();
  pendingBuild_ = false;
  // Freshly decoded frames are unmirrored; comparing 0 with mirrored_ yields just the flips that
  // bring them to the stored setting.
  MirrorFrames(0, false, false);
  bytes_.clear();
  // The bit of value 2 suppresses automatic playback: settings 0 and 1 start it here, 2 and 3 do
  // not.
  if (!(delayAnimation_ & 2)) TimerControl(1);
}

// Must run in ascending order, because each strip offset comes from the frame before. Build reads
// start as a byte index into the file, so it is called before start is overwritten with the strip
// offset: widths 100, 60 and 40 give 0, 100 and 160.
void GifPlayer::DecodeFrame(int i) {
  GifFrame &f = parse_.frames[static_cast<std::size_t>(i)];
  const std::span<const std::uint8_t> one = oneFrame_->Build(f, parse_.spans[static_cast<std::size_t>(i)]);
  if (i == 0) {
    f.start = 0;
  } else {
    const GifFrame &prev = parse_.frames[static_cast<std::size_t>(i - 1)];
    f.start = prev.start + prev.width;
  }
  // A frame the decoder cannot read keeps what its part of the strip holds.
  if (!one.empty()) DecodeFrameIndices(one, strip_, f.start, f.width, f.height);
}

int GifPlayer::FrameDelay() const {
  const GifFrame *f = Frame(current_);
  return std::max(f != nullptr ? f->delay : 0, minDelay_);
}

// Mode 0 stops, 1 arms playback, 2 arms the deferred build. Waiting for the build also counts as
// kPlaying, so a play request in the meantime is refused and cannot replace the build timer.
bool GifPlayer::TimerControl(int mode) {
  if (mode == 0) {
    host_.StopTimer();
    armed_ = -1;
    action_ = kStopped;
    return true;
  }
  if (action_ == kPlaying) return false;
  action_ = kStopped;
  if (current_ == 0) return false;
  if (mode == 1 && parse_.frames.size() < 2) return false;
  proc_ = mode == 1 ? TimerProc::Advance : TimerProc::Build;
  armed_ = mode == 1 ? FrameDelay() : kDelayedBuildMs;
  host_.ArmTimer(armed_);
  action_ = kPlaying;
  return true;
}

void GifPlayer::OnTimer() {
  switch (proc_) {
    case TimerProc::Advance: AdvanceFrame(); break;
    case TimerProc::Build: DelayedBuild(); break;
    case TimerProc::None: host_.StopTimer(); armed_ = -1; break;
  }
}

void GifPlayer::AdvanceFrame() {
  // A build still pending may arm the timer again when it finishes, so the timer is stopped only
  // after this.
  CompletePendingBuild();
  host_.StopTimer();
  armed_ = -1;
  const int count = static_cast<int>(parse_.frames.size());
  if (count == 0 || current_ == 0) return;
  bool wrapped = false;
  if (++current_ > count) {
    current_ = 1;
    wrapped = true;
  }
  bool ended = false;
  if (count == 1) {
    loopsDone_ = 1;
    action_ = kStopped;
    ended = true;
  } else if (wrapped && loops_ != 0) {
    // Each wrap completes one pass: with 3 frames and loops_ 2 the first wrap makes loopsDone_ 1
    // and play goes on, the second makes it 2 and Stop takes the picture off show.
    if (++loopsDone_ >= loops_) {
      action_ = kStopped;
      Stop();
      loopsDone_ = 0;
      ended = true;
    }
  }
  host_.Repaint();
  if (ended) {
    host_.OnLoopsEnded();
    return;
  }
  proc_ = TimerProc::Advance;
  armed_ = FrameDelay();
  host_.ArmTimer(armed_);
}

void GifPlayer::DelayedBuild() {
  // Clears the kPlaying state left by the build timer; otherwise FinishBuild could not start
  // playback.
  TimerControl(0);
  if (pendingBuild_) BuildPhase2();
}

void GifPlayer::CompletePendingBuild() {
  if (pendingBuild_) DelayedBuild();
}

void GifPlayer::Stop() {
  TimerControl(0);
  loopsDone_ = 0;
  current_ = 0;
  host_.Repaint();
}

bool GifPlayer::Render(std::vector<std::uint32_t> &out) {
  const GifFrame *f = Frame(current_);
  if (f == nullptr) return false;
  const auto table = static_cast<std::size_t>(f->colourTable);
  if (table >= parse_.tables.size()) return false;
  canvas_.Render(*f, current_ == 1, strip_, parse_.tables[table], out);
  return true;
}

QByteArray GifPlayer::AnimatedGIF() const {
  const GifFrame *f = Frame(current_);
  if (f == nullptr || static_cast<std::size_t>(f->colourTable) >= parse_.tables.size()) return {};
  const int w = std::clamp(f->width, 0, std::max(strip_.width - f->start, 0));
  const int h = std::clamp(f->height, 0, strip_.height);
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) indices.insert(indices.end(), strip_.Row(y) + f->start, strip_.Row(y) + f->start + w);
  return EncodeOneFrameGif(indices, w, h, parse_.tables[static_cast<std::size_t>(f->colourTable)],
                           f->transparency ? f->transparentIndex : -1);
}

void GifPlayer::Fit() {
  // fitting_ stops a resize event raised by ResizeTo from coming back in here.
  if (current_ == 0 || fitting_) return;
  int w = 0, h = 0;
  host_.InnerSize(w, h);
  ComputeScale(stretch_, parse_.logicalWidth, parse_.logicalHeight, w, h, scaleX_, scaleY_);
  fitting_ = true;
  host_.ResizeTo(w, h);
  fitting_ = false;
}

// Flips only the axes on which newValue differs from mirrored_ (1 horizontal, 2 vertical), since
// flipping twice undoes itself. The axis bits of mirrored_ are left alone; the caller stores new
// ones.
void GifPlayer::MirrorFrames(int newValue, bool firstOnly, bool withComposite) {
  bool skipFirst = false;
  if (mirrored_ & 32) {
    mirrored_ &= ~32;
    skipFirst = true;
  }
  const int diff = (newValue ^ mirrored_) & 3;
  if (diff == 0) return;
  const bool horizontal = diff & 1, vertical = diff & 2;
  const std::size_t last = firstOnly ? std::min<std::size_t>(1, parse_.frames.size()) : parse_.frames.size();
  for (std::size_t i = skipFirst ? 1 : 0; i < last; ++i) {
    GifFrame &f = parse_.frames[i];
    // With logical width 100, left 10 and width 30 become left 60, and a second flip gives 10
    // again.
    if (horizontal) f.left = parse_.logicalWidth - (f.left + f.width);
    if (vertical) f.top = parse_.logicalHeight - (f.top + f.height);
    strip_.Mirror(f.start, 0, f.width, f.height, horizontal, vertical);
  }
  if (withComposite) canvas_.Mirror(horizontal, vertical);
}

void GifPlayer::SetAction(int value) {
  if (value < 0 || value > 4 || current_ == 0) return;
  // Every action but play finishes the build first; play can leave it to the build timer.
  if (value != 1) CompletePendingBuild();
  const int count = static_cast<int>(parse_.frames.size());
  switch (value) {
    case 0:
      Stop();
      break;
    case 1:
      TimerControl(1);
      break;
    case 2:
      if (action_ == kPlaying || action_ == kPaused) {
        host_.StopTimer();
        armed_ = -1;
        action_ = kPaused;
      }
      break;
    case 3:
      TimerControl(0);
      current_ = current_ % count + 1;
      action_ = kPaused;
      host_.Repaint();
      break;
    case 4:
      TimerControl(0);
      loopsDone_ = 0;
      current_ = 1;
      host_.Repaint();
      TimerControl(1);
      break;
  }
}

void GifPlayer::SetStretch(int value) {
  if (value < 0 || value > 4) return;
  const int saved = action_;
  SetAction(2);
  stretch_ = value;
  Fit();
  SetAction(saved);
  if (saved != kPlaying) host_.Repaint();
}

void GifPlayer::SetMinFrameDelay(int ms) { minDelay_ = std::clamp(ms, 10, 32700); }

void GifPlayer::SetLoops(int value) {
  // The absolute value of the smallest int does not fit in an int, so the largest one is used.
  loops_ = value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(value);
}

int GifPlayer::LoopsRemaining() const {
  if (current_ == 0) return -1;
  return loops_ == 0 ? 0 : loops_ - loopsDone_;
}

void GifPlayer::SetMirrored(int value) {
  if (value < 0 || value > 3) return;
  if (current_ == 0) {
    mirrored_ = value;
    return;
  }
  if (value == (mirrored_ & 3)) return;
  CompletePendingBuild();
  // Read after the build has finished, since FinishBuild decides whether playback runs.
  const bool wasPlaying = action_ == kPlaying;
  SetAction(2);
  MirrorFrames(value, false, true);
  mirrored_ = value;
  if (wasPlaying) {
    SetAction(1);
  } else {
    host_.Repaint();
  }
}

void GifPlayer::SetDelayAnimation(int value) {
  if (value >= 0 && value <= 3) delayAnimation_ = value;
}

}  // namespace mj
