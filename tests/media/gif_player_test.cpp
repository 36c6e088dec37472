/*
 * Runs the GIF player from file bytes to finished pixels. The fixture builds GIF bytes in memory
 * from described frames, the reader tests check what a parse takes from them, and the later tests
 * load them into a Player and read back rendered pixels. No real timer runs: FakeHost notes what
 * the player asks of its control, and the tests step playback by calling AdvanceFrame or OnTimer.
 * Frames on show are numbered from 1, with 0 for none, while the parsed frame list is indexed from
 * 0.
 */
#include "media/gif_compose.h"
#include "media/gif_player.h"
#include "media/gif_reader.h"
#include "media/gif_strip.h"
#include "media/gif_fixture.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <string>
#include <vector>

namespace mj {
namespace {

using gif_fixture::Build;
using gif_fixture::Frame;
using gif_fixture::Gif;
using gif_fixture::Patterned;

// The span points into the array's own storage, so the array must outlive it. A temporary passed
// straight to Parse lives until that call has returned.
std::span<const std::uint8_t> Span(const QByteArray &b) {
  return {reinterpret_cast<const std::uint8_t *>(b.constData()), static_cast<std::size_t>(b.size())};
}

// Returns the frame count, 0 when the data is refused. Tests reuse one GifParse for several calls
// and expect the last call's results alone, so nothing may carry over from an earlier parse.
int Parse(const QByteArray &bytes, GifParse &out) { return ReadGifFile(Span(bytes), out); }

// With the fixture's default global table, index 1 shows as red, 2 as green and 3 as blue; the
// pixel checks below rely on this.
Frame Solid(int left, int top, int w, int h, int index) {
  return Patterned(left, top, w, h, [index](int, int) { return index; });
}

Gif Frames(std::vector<Frame> frames) {
  Gif g;
  g.frames = std::move(frames);
  return g;
}

// Plays the control that owns the player. InnerSize and ResizeTo share width and height, so a test
// can set the size the player sees and also find out whether the player changed it.
struct FakeHost : GifPlayerHost {
  // Set by Player's constructor. While it is null, Repaint still counts but records no frame
  // number.
  const GifPlayer *gif = nullptr;
  // The last interval asked for, in milliseconds, or -1 when no timer runs.
  int armed = -1;
  // Counts repeated requests for the same interval too, which armed alone would not reveal.
  int armCount = 0;
  int repaints = 0;
  std::vector<int> painted;  // the frame on show at each repaint (0: none)
  int loopsEnded = 0;
  int width = 100, height = 100;
  void ArmTimer(int ms) override {
    armed = ms;
    ++armCount;
  }
  void StopTimer() override { armed = -1; }
  void Repaint() override {
    ++repaints;
    // The frame number is read during the call, so the player must have moved to its new frame
    // before it asks for the repaint.
    if (gif != nullptr) painted.push_back(gif->CurrentFrame());
  }
  void OnLoopsEnded() override { ++loopsEnded; }
  void InnerSize(int &w, int &h) const override {
    w = width;
    h = height;
  }
  void ResizeTo(int w, int h) override {
    width = w;
    height = h;
  }
};

// host must stay declared before gif: members are constructed in declaration order, and gif is
// given a reference to host.
struct Player {
  FakeHost host;
  GifPlayer gif{host};
  std::vector<std::uint32_t> out;

  // delayAnimation is a set of bits: 1 puts off building the frames and 2 keeps playback from
  // starting by itself. It is set here because it has to be in place before Load.
  explicit Player(int delayAnimation = 0) {
    host.gif = &gif;
    gif.SetDelayAnimation(delayAnimation);
  }
  int Load(const Gif &g) { return gif.LoadGIF(Build(g)); }
  // Renders anew on each call, so it shows the frame current at that moment. Pixels lie row by
  // row: in a picture 4 wide, (3, 1) is element 7. The index is not checked, so x and y must lie
  // inside the logical size.
  std::uint32_t Pixel(int x, int y) {
    EXPECT_TRUE(gif.Render(out));
    return out[static_cast<std::size_t>(y) * gif.LogicalWidth() + x];
  }
  // Renders and returns the picture of the frame on show.
  std::vector<std::uint32_t> Picture() {
    // Emptied first, so that the pixels of an earlier call cannot pass for this frame's.
    out.clear();
    gif.Render(out);
    return out;
  }
};

// Colours are 0xAARRGGBB. An uncovered or transparent pixel is 0, which differs from kBlack in its
// alpha; the composition tests depend on that difference.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// ---------------------------------------------------------------- reader

TEST(GifReader, Signatures) {
  // Letter case does not matter but the version does: 87a and 89a are taken, while 88a gives 0
  // frames.
  const struct {
    const char *signature;
    int frames;
  } cases[] = {{"GIF89a", 1}, {"GIF87a", 1}, {"gif89a", 1}, {"GIF89A", 1}, {"GIF88a", 0}, {"JFIF00", 0}};
  for (const auto &c : cases) {
    Gif g = Frames({Solid(0, 0, 2, 2, 1)});
    g.signature = c.signature;
    GifParse p;
    EXPECT_EQ(Parse(Build(g), p), c.frames) << c.signature;
  }
  // Five bytes cannot hold the six-byte signature, and empty input has none; both must give 0.
  GifParse p;
  EXPECT_EQ(Parse(QByteArray("GIF89"), p), 0);
  EXPECT_EQ(Parse(QByteArray(), p), 0);
}

// The screen size of 200 by 200 in the header is ignored. The frames reach to 10 + 20 = 30 across
// and to 0 + 30 = 30 down, and that becomes the logical size.
TEST(GifReader, LogicalSizeIsTheFramesBoundingBox) {
  Gif g = Frames({Solid(10, 5, 20, 10, 1), Solid(0, 0, 5, 30, 2)});
  g.screenWidth = 200;
  g.screenHeight = 200;
  GifParse p;
  ASSERT_EQ(Parse(Build(g), p), 2);
  EXPECT_EQ(p.logicalWidth, 30);
  EXPECT_EQ(p.logicalHeight, 30);
  EXPECT_EQ(p.frames[0].left, 10);
  EXPECT_EQ(p.frames[0].top, 5);
}

TEST(GifReader, ColourTables) {
  // No global table: a frame without a local one spoils the whole GIF.
  Gif g = Frames({Solid(0, 0, 2, 2, 1), Solid(0, 0, 2, 2, 1)});
  g.global.clear();
  g.frames[0].local = {0x112233, 0x445566};
  GifParse p;
  EXPECT_EQ(Parse(Build(g), p), 0);
  g.frames[1].local = {0x778899, 0xAABBCC, 0xDDEEFF};
  ASSERT_EQ(Parse(Build(g), p), 2);
  // Local tables take the slots from 1 upwards in frame order, even when there is no global table.
  EXPECT_EQ(p.frames[0].colourTable, 1);
  EXPECT_EQ(p.frames[1].colourTable, 2);
  EXPECT_EQ(p.tables[1].count, 2);
  // GIF tables hold a power of two of colours, so three colours are written as four and the added
  // one is 0.
  EXPECT_EQ(p.tables[2].count, 4);
  EXPECT_EQ(p.tables[2].colours[2], 0xDDEEFFu);
  EXPECT_EQ(p.tables[2].colours[3], 0u);
  // Entries past the count are zero up to 255, so any one-byte pixel index finds a defined entry.
  EXPECT_EQ(p.tables[2].colours[255], 0u);

  // A global table that ends on the last byte ends the parse there.
  QByteArray bytes = Build(Frames({}));
  bytes.chop(1);  // the trailer
  EXPECT_EQ(Parse(bytes, p), 0);
}

TEST(GifReader, LoopCountFromTheApplicationBlock) {
  // The whole name has to match, whatever its letter case. Under another name the count is ignored
  // and loops stays 0, but the block is still stepped over, so both frames are found.
  const struct {
    const char *name;
    int loops;
  } cases[] = {{"NETSCAPE2.0", 5}, {"netscape2.0", 5}, {"ANIMEXTS1.0", 0}, {"NETSCAPE", 0}};
  for (const auto &c : cases) {
    Gif g = Frames({Solid(0, 0, 1, 1, 1), Solid(0, 0, 1, 1, 2)});
    g.loops = 5;
    g.application = c.name;
    GifParse p;
    EXPECT_EQ(Parse(Build(g), p), 2) << c.name;
    EXPECT_EQ(p.loops, c.loops) << c.name;
  }

  Gif g = Frames({Solid(0, 0, 1, 1, 1), Solid(0, 0, 1, 1, 2)});
  g.loops = 5;
  const QByteArray plain = Build(g);
  // Eleven name bytes, a sub-block size of 3, the value 1, the count 5 with its low byte first,
  // and the zero that ends the block. The length 16 is given because the text contains zero bytes,
  // at which the array would otherwise stop.
  const QByteArray loopBlock("NETSCAPE2.0\x03\x01\x05\x00\x00", 16);
  const qsizetype at = plain.indexOf(loopBlock);
  // indexOf gives -1 for a missing block, and the edits below need a real position.
  ASSERT_GT(at, 0);
  // A first sub-block of another size is no loop count: it is skipped whole.
  QByteArray other = plain;
  // This block is one byte shorter and holds 0x20 and 0x07 in a sub-block of size 2. The reader
  // has to follow the stated size to reach the frames behind it.
  other.replace(at, loopBlock.size(), QByteArray("NETSCAPE2.0\x02\x20\x07\x00", 15));
  GifParse p;
  EXPECT_EQ(Parse(other, p), 2);
  EXPECT_EQ(p.loops, 0);
  // Data that ends inside the count sets none.
  EXPECT_EQ(Parse(plain.first(at + 14), p), 0);
  // The cut at 14 keeps the name, the size, the 1 and the count's low byte, so a half-read count
  // would show up here as 5.
  EXPECT_EQ(p.loops, 0);
}

TEST(GifReader, ControlFields) {
  // Delays are written in hundredths of a second and read as milliseconds, so 65535 becomes
  // 655350, which needs more than 16 bits. Disposals above 3 keep their low two bits: 4 reads as
  // 0, 5 as 1 and 7 as 3, which the first frame then turns into 0.
  const struct {
    int disposalWritten, delayCs;
    int disposalFirst, disposalSecond, delay;
  } cases[] = {
      {0, 0, 0, 0, 0}, {1, 7, 1, 1, 70}, {2, 1, 2, 2, 10},
      {3, 65535, 0, 3, 655350},  // disposal 3 needs a frame before it
      {4, 0, 0, 0, 0}, {5, 0, 1, 1, 0}, {7, 0, 0, 3, 0},
  };
  for (const auto &c : cases) {
    Gif g = Frames({Solid(0, 0, 1, 1, 1), Solid(0, 0, 1, 1, 2)});
    // Both frames are written alike, so a difference in the disposal read comes from the frame's
    // position alone.
    for (Frame &f : g.frames) {
      f.disposal = c.disposalWritten;
      f.delayCs = c.delayCs;
    }
    // Transparency belongs to the frame whose control block sets it, so frame 1 must stay opaque.
    g.frames[1].transparent = 3;
    GifParse p;
    ASSERT_EQ(Parse(Build(g), p), 2);
    EXPECT_EQ(p.frames[0].disposal, c.disposalFirst) << c.disposalWritten;
    EXPECT_EQ(p.frames[1].disposal, c.disposalSecond) << c.disposalWritten;
    EXPECT_EQ(p.frames[1].delay, c.delay) << c.delayCs;
    EXPECT_EQ(p.frames[0].transparency, 0);
    EXPECT_EQ(p.frames[1].transparency, 1);
    EXPECT_EQ(p.frames[1].transparentIndex, 3);
  }
}

// A zero byte between blocks is passed over, and a transparent index written
// while the transparency bit is clear is not read as a block.
TEST(GifReader, PaddingAndUnusedFieldsArePassedOver) {
  Gif g = Frames({Solid(0, 0, 1, 1, 1), Solid(0, 0, 1, 1, 2)});
  g.frames[1].delayCs = 9;
  const QByteArray plain = Build(g);
  // Parsed first to learn where the second frame begins; the two edits below are placed from that
  // offset.
  GifParse whole;
  ASSERT_EQ(Parse(plain, whole), 2);

  QByteArray padded = plain;
  padded.insert(whole.frames[1].start, '\0');
  GifParse p;
  ASSERT_EQ(Parse(padded, p), 2);
  EXPECT_EQ(p.frames[1].delay, 90);

  QByteArray unused = plain;
  // Byte 6 of the control extension is the transparent index, after the two marker bytes, the
  // size, the flags and the two delay bytes.
  unused[whole.frames[1].start + 6] = '\x05';
  ASSERT_EQ(Parse(unused, p), 2);
  EXPECT_EQ(p.frames[1].transparency, 0);
  // Had the 5 been taken for a sub-block size, the reader would have skipped ahead and found the
  // descriptor elsewhere or not at all.
  EXPECT_EQ(p.spans[1].offset, whole.spans[1].offset);
}

TEST(GifReader, FrameStartIsItsExtensionOrItsSeparator) {
  Gif g = Frames({Solid(0, 0, 1, 1, 1), Solid(0, 0, 1, 1, 2)});
  // Without a control extension the frame begins at its image separator, so start and span offset
  // coincide. For frame 1 they lie 8 bytes apart, the length of the extension.
  g.frames[1].control = false;
  const QByteArray bytes = Build(g);
  GifParse p;
  ASSERT_EQ(Parse(bytes, p), 2);
  EXPECT_EQ(bytes[p.frames[0].start], '\x21');
  EXPECT_EQ(p.spans[0].offset, p.frames[0].start + 8);
  EXPECT_EQ(p.frames[1].start, p.spans[1].offset);
  EXPECT_EQ(bytes[p.spans[1].offset], '\x2C');
  // A span ends just behind its image data, so the byte after the last one is the trailer.
  EXPECT_EQ(bytes[p.spans[1].offset + p.spans[1].length], '\x3B');
}

TEST(GifReader, TruncatedDataKeepsTheFramesCompleted) {
  Gif g = Frames({Solid(0, 0, 4, 4, 1), Solid(0, 0, 4, 4, 2), Solid(0, 0, 4, 4, 3)});
  const QByteArray bytes = Build(g);
  GifParse whole;
  ASSERT_EQ(Parse(bytes, whole), 3);
  const int separator = whole.spans[2].offset;
  // A descriptor takes ten bytes, so 5 past the separator is inside it, while 13 past leaves the
  // code size, a sub-block size and one data byte. A frame counts once its image data has begun.
  // The cut at 20 falls in the global colour table, which starts after 13 bytes of header.
  const struct {
    int cut;
    int frames;
  } cases[] = {
      {separator + 13, 3},  // inside the third frame's image data
      {separator + 5, 2},   // inside its image descriptor
      {separator, 2},       // just before it
      {whole.frames[2].start + 3, 2},
      {20, 0},
  };
  for (const auto &c : cases) {
    GifParse p;
    EXPECT_EQ(Parse(bytes.first(c.cut), p), c.frames) << c.cut;
  }
  // A cut span reaches past the bytes held; loading it copies only those.
  Player player;
  EXPECT_EQ(player.gif.LoadGIF(bytes.first(separator + 13)), 3);
}

// ---------------------------------------------------------------- strip

TEST(GifStrip, InterlacedFrameYieldsItsPlainTwinsIndices) {
  auto pattern = [](int x, int y) { return (x * 7 + y * 3) % 4; };
  // Interlacing stores the rows in four passes that start at rows 0, 4, 2 and 1. Heights 1, 2 and
  // 3 leave some passes without a row, 5 is the first to fill all four, and 9 and 17 give the
  // first pass a second and a third row.
  for (int h : {1, 2, 3, 5, 8, 9, 17}) {
    Frame plain = Patterned(0, 0, 6, h, pattern);
    Frame interlaced = plain;
    interlaced.interlaced = true;
    Player a, b;
    ASSERT_EQ(a.Load(Frames({plain})), 1);
    ASSERT_EQ(b.Load(Frames({interlaced})), 1);
    EXPECT_EQ(a.Picture(), b.Picture()) << h;
    // Two pictures could agree and both be wrong, so one pixel of the last row is also compared
    // with the colour its index stands for.
    EXPECT_EQ(a.Pixel(1, h - 1), 0xFF000000u | Gif{}.global[static_cast<std::size_t>(pattern(1, h - 1))]);
  }
}

TEST(GifStrip, OverTheBoundTheLoadFails) {
  // 4096 by 4096 is 16777216 pixels and still loads; 4097 by 4097 does not. Two frames of 60000 by
  // 200 fit singly at 12 million pixels each but not together at 24 million. The far frame has a
  // single pixel, yet it stretches the logical size to 60001 by 60001.
  const struct {
    const char *what;
    Gif gif;
    int frames;
  } cases[] = {
      {"one big frame", Frames({Solid(0, 0, 4097, 4097, 1)}), 0},
      {"at the bound", Frames({Solid(0, 0, 4096, 4096, 1)}), 1},
      {"a wide strip", Frames({Solid(0, 0, 60000, 200, 1), Solid(0, 0, 60000, 200, 1)}), 0},
      {"a far frame", Frames({Solid(0, 0, 2, 2, 1), Solid(60000, 60000, 1, 1, 1)}), 0},
  };
  for (const auto &c : cases) {
    // The frames' descriptors state the sizes; their data holds one pixel.
    Gif small = c.gif;
    for (Frame &f : small.frames) f.width = f.height = 1;
    QByteArray bytes = Build(small);
    GifParse parse;
    ASSERT_EQ(Parse(bytes, parse), static_cast<int>(c.gif.frames.size()));
    for (std::size_t i = 0; i < c.gif.frames.size(); ++i) {
      QByteArray size;
      gif_fixture::PutWord(size, c.gif.frames[i].width);
      gif_fixture::PutWord(size, c.gif.frames[i].height);
      // Width and height are the four bytes at offset 5, behind the separator, left and top.
      // Putting four bytes in place of four leaves the offsets of later frames valid.
      bytes.replace(parse.spans[i].offset + 5, 4, size);
    }
    Player p;
    // Image data that runs out early is no reason to fail: the frame at the bound has one pixel of
    // data and must load.
    EXPECT_EQ(p.gif.LoadGIF(bytes), c.frames) << c.what;
    if (c.frames == 0) {
      EXPECT_EQ(p.gif.CurrentFrame(), 0) << c.what;
      EXPECT_FALSE(p.gif.HoldsBytes()) << c.what;
    }
  }
}

// ---------------------------------------------------------------- composition

TEST(GifCompose, CompositeChoice) {
  auto frame = [](int w, int h, int disposal, int transparent) {
    GifFrame f;
    f.width = w;
    f.height = h;
    f.disposal = static_cast<std::uint8_t>(disposal);
    f.transparency = transparent;
    return f;
  };
  // The frame count comes first: a single frame gets no composite even with disposal 3. Then a
  // disposal 3, a mix of 2 with others, or a transparent first frame needs a mask. What remains is
  // opaque if the first frame fills the 10 by 10 area or no frame is transparent, since no hole
  // can then be left to show.
  const struct {
    const char *what;
    std::vector<GifFrame> frames;
    GifComposite kind;
  } cases[] = {
      {"one frame", {frame(10, 10, 3, 1)}, GifComposite::None},
      {"all disposal 2", {frame(10, 10, 2, 1), frame(5, 5, 2, 0)}, GifComposite::None},
      {"a disposal 3", {frame(10, 10, 0, 0), frame(5, 5, 3, 0)}, GifComposite::Masked},
      {"some disposal 2", {frame(10, 10, 2, 0), frame(5, 5, 1, 0)}, GifComposite::Masked},
      {"first transparent", {frame(10, 10, 0, 1), frame(10, 10, 0, 0)}, GifComposite::Masked},
      {"opaque full first", {frame(10, 10, 0, 0), frame(5, 5, 1, 1)}, GifComposite::Opaque},
      {"small opaque first", {frame(5, 10, 0, 0), frame(10, 5, 0, 1)}, GifComposite::Masked},
      {"low opaque first", {frame(10, 5, 0, 0), frame(10, 10, 0, 1)}, GifComposite::Masked},
      {"small first, none transparent", {frame(5, 10, 0, 0), frame(10, 5, 0, 0)}, GifComposite::Opaque},
  };
  for (const auto &c : cases) EXPECT_EQ(ChooseComposite(c.frames, 10, 10), c.kind) << c.what;
}

TEST(GifCompose, FitRule) {
  // Mode 1 takes the smaller of the two ratios: 100 by 50 in 60 by 60 gives min(0.6, 1.2) = 0.6,
  // so 60 by 30. Mode 3 does the same but stops at 1, mode 2 scales each direction by itself, mode
  // 0 clips without scaling and mode 4 takes the picture's size.
  const struct {
    int stretch, W, H, w, h;
    float sx, sy;
    int outW, outH;
  } cases[] = {
      {1, 100, 50, 60, 60, 0.6f, 0.6f, 60, 30},
      {3, 100, 50, 300, 300, 1, 1, 100, 50},
      {3, 100, 50, 50, 300, 0.5f, 0.5f, 50, 25},
      {3, 100, 50, 300, 40, 0.8f, 0.8f, 80, 40},
      {0, 100, 50, 40, 40, 1, 1, 40, 40},
      {0, 100, 50, 400, 400, 1, 1, 100, 50},
      {2, 100, 50, 50, 200, 0.5f, 4, 50, 200},
      {4, 100, 50, 7, 9, 1, 1, 100, 50},
      {1, 10, 10, 25, 25, 2.5f, 2.5f, 25, 25},
      {1, 0, 50, 60, 60, 1, 1, 0, 50},  // frames of no size
      {2, 0, 0, 60, 60, 1, 1, 60, 60},
  };
  for (const auto &c : cases) {
    // ComputeScale reads the control's size from these two and writes the new size back into them,
    // so each case works on copies.
    int w = c.w, h = c.h;
    float sx = 0, sy = 0;
    ComputeScale(c.stretch, c.W, c.H, w, h, sx, sy);
    EXPECT_FLOAT_EQ(sx, c.sx) << c.stretch << " " << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sy, c.sy) << c.stretch << " " << c.w << "x" << c.h;
    EXPECT_EQ(w, c.outW) << c.stretch;
    EXPECT_EQ(h, c.outH) << c.stretch;
  }
  // Ties go to the even neighbour. Rounding halves up would give 3 for the first, and cutting off
  // would give 3 for the second.
  EXPECT_EQ(RoundEven(2.5), 2);
  EXPECT_EQ(RoundEven(3.5), 4);
}

TEST(GifCompose, DisposalTwoDrawsEachFrameAlone) {
  Player p;
  ASSERT_EQ(p.Load(Frames({Solid(0, 0, 2, 2, 1), Solid(2, 2, 2, 2, 2)})), 2);
  EXPECT_TRUE(p.gif.HasComposite()) << "disposal 0 keeps frames in a composite";
  Gif g = Frames({Solid(0, 0, 2, 2, 1), Solid(2, 2, 2, 2, 2)});
  // With disposal 2 on both frames nothing outlasts its own turn, so each can be drawn straight
  // from its own pixels and the rest stays 0.
  g.frames[0].disposal = g.frames[1].disposal = 2;
  Player q;
  ASSERT_EQ(q.Load(g), 2);
  EXPECT_FALSE(q.gif.HasComposite());
  EXPECT_EQ(q.Pixel(0, 0), kRed);
  EXPECT_EQ(q.Pixel(3, 3), 0u);
  q.gif.AdvanceFrame();
  EXPECT_EQ(q.Pixel(0, 0), 0u);
  EXPECT_EQ(q.Pixel(3, 3), kGreen);
}

TEST(GifCompose, OpaqueCompositeIsDrawnOpaque) {
  Gif g = Frames({Solid(0, 0, 4, 4, 1), Solid(1, 1, 2, 2, 2)});
  g.frames[1].transparent = 2;  // every pixel of frame 2 is a hole
  Player p;
  ASSERT_EQ(p.Load(g), 2);
  ASSERT_TRUE(p.gif.HasComposite());
  EXPECT_EQ(p.Pixel(0, 0), kRed);
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(1, 1), kRed) << "frame 1 shows through the holes";
  EXPECT_EQ(p.Pixel(3, 3), kRed);

  // What no frame covered yet is black, and each loop starts from it.
  Player q;
  ASSERT_EQ(q.Load(Frames({Solid(0, 0, 2, 2, 1), Solid(2, 0, 2, 2, 2)})), 2);
  ASSERT_TRUE(q.gif.HasComposite());
  EXPECT_EQ(q.Pixel(3, 0), kBlack);
  q.gif.AdvanceFrame();
  EXPECT_EQ(q.Pixel(3, 0), kGreen);
  // The step past the last frame wraps to frame 1, where the green of frame 2 must be gone.
  q.gif.AdvanceFrame();
  EXPECT_EQ(q.Pixel(0, 0), kRed);
  EXPECT_EQ(q.Pixel(3, 0), kBlack);
}

TEST(GifCompose, MaskedCompositeKeepsHolesAndRestores) {
  // Frame 1 covers the left half, frame 2 (disposal 3) the right half, frame
  // 3 a corner: at frame 3 only what frame 1 left is under it.
  Gif g = Frames({Solid(0, 0, 2, 4, 1), Solid(2, 0, 2, 4, 2), Solid(0, 0, 1, 1, 3)});
  // The disposal 3 also makes the composite a masked one, so uncovered parts stay 0 and do not
  // turn black.
  g.frames[1].disposal = 3;
  Player p;
  ASSERT_EQ(p.Load(g), 3);
  EXPECT_EQ(p.Pixel(0, 0), kRed);
  EXPECT_EQ(p.Pixel(3, 0), 0u) << "nothing covers the right half yet";
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(3, 0), kGreen);
  EXPECT_EQ(p.Pixel(0, 3), kRed);
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(0, 0), kBlue);
  EXPECT_EQ(p.Pixel(3, 0), 0u) << "frame 2 was taken away again";
  EXPECT_EQ(p.Pixel(1, 3), kRed);
  // The next loop starts from an empty screen.
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(0, 0), kRed);
  EXPECT_EQ(p.Pixel(3, 3), 0u);
}

TEST(GifCompose, DisposalTwoClearsToHoles) {
  Gif g = Frames({Solid(0, 0, 4, 4, 1), Solid(0, 0, 2, 2, 2), Solid(3, 3, 1, 1, 3)});
  // Frame 2's area is cleared when frame 3 takes over, not while frame 2 is on show. The red
  // beneath it does not come back, as it would with disposal 3.
  g.frames[1].disposal = 2;
  Player p;
  ASSERT_EQ(p.Load(g), 3);
  EXPECT_EQ(p.Pixel(2, 2), kRed);
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(0, 0), kGreen);
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(0, 0), 0u);
  EXPECT_EQ(p.Pixel(2, 2), kRed);
  EXPECT_EQ(p.Pixel(3, 3), kBlue);
}

TEST(GifCompose, ColoursOfTransparentAndOpaqueFramesOfOneTable) {
  // A transparent frame, then an opaque one of the same table whose pixels
  // use the index the first frame made transparent: they keep their colour.
  Gif g = Frames({Solid(0, 0, 2, 1, 2), Solid(0, 0, 2, 1, 2), Solid(0, 0, 2, 1, 9)});
  g.frames[0].transparent = 2;
  // Disposal 2 throughout avoids a composite, so each pixel checked comes from that frame's own
  // drawing.
  g.frames[0].disposal = g.frames[1].disposal = g.frames[2].disposal = 2;
  Player p;
  ASSERT_EQ(p.Load(g), 3);
  EXPECT_EQ(p.Pixel(0, 0), 0u);
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(0, 0), kGreen);
  p.gif.AdvanceFrame();
  EXPECT_EQ(p.Pixel(1, 0), kBlack) << "an index past the table's colours is black";
}

TEST(GifCompose, MirroringMovesFramesAndTheirPixels) {
  Frame a = Patterned(10, 0, 20, 2, [](int x, int) { return x == 0 ? 1 : 2; });
  // The second frame is 100 wide and thus sets the width that frame 1 is mirrored in.
  Gif g = Frames({a, Solid(0, 0, 100, 2, 3)});
  g.frames[0].disposal = g.frames[1].disposal = 2;
  Player p;
  ASSERT_EQ(p.Load(g), 2);
  EXPECT_EQ(p.Pixel(10, 0), kRed);
  p.gif.SetMirrored(1);
  EXPECT_EQ(p.gif.Action(), 1) << "playing goes on";
  // The new left edge is 100 - 10 - 20 = 70. The red column was the frame's left edge at 10 and
  // lands on 99 - 10 = 89.
  EXPECT_EQ(p.gif.Frame(1)->left, 70);
  EXPECT_EQ(p.Pixel(89, 1), kRed);
  EXPECT_EQ(p.Pixel(70, 1), kGreen);
  p.gif.SetAction(2);
  p.host.painted.clear();
  // Bit 1 turns left to right and bit 2 top to bottom. Going from 1 to 3 adds the second turn
  // alone, so the red column stays at 89.
  p.gif.SetMirrored(3);
  EXPECT_EQ(p.host.painted, std::vector<int>{1}) << "paused: repainted";
  EXPECT_EQ(p.gif.Action(), 2);
  EXPECT_EQ(p.Pixel(89, 0), kRed);
  p.gif.SetMirrored(0);
  EXPECT_EQ(p.gif.Frame(1)->left, 10);
  EXPECT_EQ(p.Pixel(10, 0), kRed);

  // Top to bottom, a frame below the top moves up from the bottom.
  Gif tall = Frames({Solid(0, 1, 2, 1, 1), Solid(0, 0, 2, 4, 2)});
  tall.frames[0].disposal = tall.frames[1].disposal = 2;
  Player v;
  ASSERT_EQ(v.Load(tall), 2);
  v.gif.SetMirrored(2);
  // In a height of 4, a one-row frame at row 1 moves to 4 - 1 - 1 = 2.
  EXPECT_EQ(v.gif.Frame(1)->top, 2);
  EXPECT_EQ(v.Pixel(0, 2), kRed);
  EXPECT_EQ(v.Pixel(0, 1), 0u);

  // What the composite holds turns with the frames: frame 1 (red) beside or
  // above frame 2 (green), both in the composite once painted.
  const struct {
    int mirror;
    Frame second;
    QPoint red, green;  // before turning
  } turns[] = {{1, Solid(2, 0, 2, 2, 2), {0, 0}, {3, 0}}, {2, Solid(0, 2, 2, 2, 2), {0, 0}, {0, 3}}};
  for (const auto &t : turns) {
    SCOPED_TRACE(t.mirror);
    Player c;
    ASSERT_EQ(c.Load(Frames({Solid(0, 0, 2, 2, 1), t.second})), 2);
    ASSERT_TRUE(c.gif.HasComposite());
    EXPECT_EQ(c.Pixel(t.red.x(), t.red.y()), kRed);
    c.gif.AdvanceFrame();
    EXPECT_EQ(c.Pixel(t.green.x(), t.green.y()), kGreen);
    // Redrawing frame 2 alone would leave the red where it was. The stored composite has to be
    // turned as well, after which the two colours have changed places.
    c.gif.SetMirrored(t.mirror);
    EXPECT_EQ(c.Pixel(t.red.x(), t.red.y()), kGreen);
    EXPECT_EQ(c.Pixel(t.green.x(), t.green.y()), kRed);
  }

  // Mirrored before loading: frames come out mirrored, with or without the
  // delayed build.
  for (int delay : {0, 1}) {
    Player m(delay);
    m.gif.SetMirrored(1);
    ASSERT_EQ(m.Load(g), 2);
    EXPECT_EQ(m.gif.Frame(1)->left, 70) << delay;
    // With a delay of 0 there is no build left to do, and the call must not mirror the frames a
    // second time; with 1 the frame already on show must not be turned again.
    m.gif.DelayedBuild();
    EXPECT_EQ(m.gif.Frame(1)->left, 70) << delay;
    EXPECT_EQ(m.gif.Frame(2)->left, 0) << delay;
    EXPECT_EQ(m.gif.Mirrored(), 1);
    EXPECT_EQ(m.Pixel(89, 0), kRed) << delay;
  }
}

// ---------------------------------------------------------------- playback

Gif ThreeFrames(int delayCs = 10) {
  // The three frames cover the same area in red, green and blue, so one pixel tells which of them
  // is on show.
  Gif g = Frames({Solid(0, 0, 2, 2, 1), Solid(0, 0, 2, 2, 2), Solid(0, 0, 2, 2, 3)});
  for (Frame &f : g.frames) f.delayCs = delayCs;
  return g;
}

TEST(GifPlayback, FrameDelayHasAFloor) {
  const struct {
    int delayCs, minDelay, armed;
  } cases[] = {{0, 50, 50}, {4, 50, 50}, {10, 50, 100}, {3, 10, 30}, {1, 10, 10}};
  for (const auto &c : cases) {
    Player p;
    // Set before Load, because loading already arms the timer for frame 1.
    p.gif.SetMinFrameDelay(c.minDelay);
    ASSERT_EQ(p.Load(ThreeFrames(c.delayCs)), 3);
    EXPECT_EQ(p.host.armed, c.armed) << c.delayCs;
    p.gif.AdvanceFrame();
    EXPECT_EQ(p.host.armed, c.armed) << c.delayCs;
  }
}

TEST(GifPlayback, LoopsEndByClearing) {
  Player p;
  ASSERT_EQ(p.Load(ThreeFrames()), 3);
  // Set after Load, which replaces the loop count with the one from the GIF.
  p.gif.SetLoops(2);
  std::vector<int> shown = {p.gif.CurrentFrame()};
  // The limit of 10 ends the test even if playback would not stop.
  for (int i = 0; i < 10 && p.host.armed > 0; ++i) {
    p.gif.AdvanceFrame();
    shown.push_back(p.gif.CurrentFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 0}));
  // Loading several frames asks for no repaint, so the list begins with frame 2. The end of the
  // last loop repaints twice with no frame on show.
  EXPECT_EQ(p.host.painted, (std::vector<int>{2, 3, 1, 2, 3, 0, 0})) << "every step is painted, the end cleared";
  EXPECT_EQ(p.host.loopsEnded, 1);
  EXPECT_EQ(p.gif.FrameCount(), 0);
  EXPECT_EQ(p.gif.Action(), 0);
  EXPECT_EQ(p.host.armed, -1);

  Player endless;
  ASSERT_EQ(endless.Load(ThreeFrames()), 3);
  for (int i = 0; i < 100; ++i) endless.gif.AdvanceFrame();
  EXPECT_EQ(endless.host.loopsEnded, 0);
  // While a GIF is loaded, 0 remaining loops stands for endless play; -1 is the value when nothing
  // is loaded.
  EXPECT_EQ(endless.gif.LoopsRemaining(), 0);
  EXPECT_EQ(endless.gif.CurrentFrame(), 100 % 3 + 1);
}

TEST(GifPlayback, LoopCountComesFromTheGif) {
  Gif g = ThreeFrames();
  g.loops = 1;
  Player p;
  ASSERT_EQ(p.Load(g), 3);
  EXPECT_EQ(p.gif.Loops(), 1);
  EXPECT_EQ(p.gif.LoopsRemaining(), 1);
  // From frame 1 the three steps reach frames 2 and 3 and then the end of the one loop.
  for (int i = 0; i < 3; ++i) p.gif.AdvanceFrame();
  EXPECT_EQ(p.host.loopsEnded, 1);
  // A new load starts counting afresh.
  ASSERT_EQ(p.Load(g), 3);
  EXPECT_EQ(p.gif.LoopsRemaining(), 1);
}

// The action numbers work as commands: 0 stops and drops the frames, 1 plays, 2 pauses, 3 steps
// once and stays paused, and 4 restarts from frame 1. Action() then reports just 0, 1 or 2.
TEST(GifPlayback, Actions) {
  Player one;
  ASSERT_EQ(one.Load(Frames({Solid(0, 0, 2, 2, 1)})), 1);
  EXPECT_EQ(one.host.repaints, 1) << "a one-frame GIF is painted at once";
  one.gif.SetAction(1);
  EXPECT_EQ(one.gif.Action(), 0) << "one frame is never animated";
  EXPECT_EQ(one.host.armCount, 0);
  one.gif.SetAction(2);
  EXPECT_EQ(one.gif.Action(), 0) << "pausing a stopped control changes nothing";
  one.gif.AdvanceFrame();
  EXPECT_EQ(one.host.loopsEnded, 1) << "a step of one frame ends its playback";
  EXPECT_EQ(one.gif.Action(), 0);
  EXPECT_EQ(one.host.armed, -1);
  Player oneLater(1);
  ASSERT_EQ(oneLater.Load(Frames({Solid(0, 0, 2, 2, 1)})), 1);
  EXPECT_FALSE(oneLater.gif.BuildPending()) << "one frame has nothing to build later";
  EXPECT_EQ(oneLater.host.armCount, 0);
  EXPECT_FALSE(oneLater.gif.HoldsBytes());

  Player p;
  ASSERT_EQ(p.Load(ThreeFrames()), 3);
  EXPECT_EQ(p.gif.Action(), 1);
  // A second start must not arm the timer again, since that would begin the current frame's delay
  // anew.
  const int arms = p.host.armCount;
  p.gif.SetAction(1);
  EXPECT_EQ(p.host.armCount, arms) << "starting while playing changes nothing";
  // Two steps bring frame 3 on show, so the single step that follows has to wrap round.
  p.gif.AdvanceFrame();
  p.gif.AdvanceFrame();
  p.gif.SetAction(3);
  EXPECT_EQ(p.gif.CurrentFrame(), 1) << "after the last frame comes the first";
  EXPECT_EQ(p.host.painted.back(), 1);
  EXPECT_EQ(p.gif.Action(), 2);
  EXPECT_EQ(p.host.armed, -1);
  p.gif.SetAction(1);
  EXPECT_EQ(p.gif.Action(), 1);
  p.gif.SetAction(2);
  EXPECT_EQ(p.gif.Action(), 2);
  p.gif.SetAction(4);
  EXPECT_EQ(p.gif.CurrentFrame(), 1);
  EXPECT_EQ(p.gif.Action(), 1);
  p.gif.SetAction(0);
  EXPECT_EQ(p.host.painted.back(), 0) << "stopping shows nothing";
  EXPECT_EQ(p.gif.FrameCount(), 0);
  EXPECT_EQ(p.gif.LoopsRemaining(), -1);
  p.gif.SetAction(1);
  p.gif.SetAction(4);
  EXPECT_EQ(p.gif.Action(), 0) << "nothing plays until a GIF is loaded again";
  EXPECT_EQ(p.host.armed, -1);
  p.gif.SetAction(2);
  EXPECT_EQ(p.gif.Action(), 0);

  // A restart counts its loops afresh.
  Player r;
  ASSERT_EQ(r.Load(ThreeFrames()), 3);
  r.gif.SetLoops(2);
  // Three steps from frame 1 use up one of the two loops.
  for (int i = 0; i < 3; ++i) r.gif.AdvanceFrame();
  EXPECT_EQ(r.gif.LoopsRemaining(), 1);
  r.gif.SetAction(4);
  EXPECT_EQ(r.gif.LoopsRemaining(), 2);
}

TEST(GifPlayback, PropertyRanges) {
  // Values out of range are handled in three ways: the minimum delay is clamped to 10 to 32700, a
  // loop count loses its sign, and the other properties end up at 1, 0 and 0 here.
  Player p;
  p.gif.SetMinFrameDelay(5);
  EXPECT_EQ(p.gif.MinFrameDelay(), 10);
  p.gif.SetMinFrameDelay(40000);
  EXPECT_EQ(p.gif.MinFrameDelay(), 32700);
  p.gif.SetLoops(-3);
  EXPECT_EQ(p.gif.Loops(), 3);
  for (int v : {5, -1}) p.gif.SetStretch(v);
  EXPECT_EQ(p.gif.Stretch(), 1);
  p.gif.SetMirrored(4);
  EXPECT_EQ(p.gif.Mirrored(), 0);
  p.gif.SetDelayAnimation(4);
  EXPECT_EQ(p.gif.DelayAnimation(), 0);
  EXPECT_EQ(p.gif.LoopsRemaining(), -1);
  EXPECT_EQ(p.gif.FrameCount(), 0);
}

TEST(GifPlayback, DelayedBuild) {
  Gif g = ThreeFrames(30);
  Player p(1);
  ASSERT_EQ(p.Load(g), 3);
  EXPECT_TRUE(p.gif.BuildPending());
  EXPECT_TRUE(p.gif.HoldsBytes());
  // One timer serves two purposes: its first tick builds the frames, and later ticks advance them.
  EXPECT_EQ(p.host.armed, GifPlayer::kDelayedBuildMs);
  EXPECT_EQ(p.gif.Action(), 1);
  EXPECT_EQ(p.Pixel(0, 0), kRed);
  p.gif.OnTimer();
  EXPECT_FALSE(p.gif.BuildPending());
  EXPECT_FALSE(p.gif.HoldsBytes()) << "the bytes go once the frames are built";
  EXPECT_EQ(p.host.armed, 300);
  p.gif.OnTimer();
  EXPECT_EQ(p.Pixel(0, 0), kGreen);

  Player held(3);
  ASSERT_EQ(held.Load(g), 3);
  held.gif.DelayedBuild();
  EXPECT_EQ(held.gif.Action(), 0) << "bit value 2 holds playback back";
  EXPECT_EQ(held.host.armed, -1);
  EXPECT_EQ(held.gif.CurrentFrame(), 1);

  // Pausing before the build's tick finishes the build first.
  Player paused(1);
  ASSERT_EQ(paused.Load(g), 3);
  paused.gif.SetAction(2);
  EXPECT_FALSE(paused.gif.BuildPending());
  EXPECT_EQ(paused.gif.Action(), 2);
  // Frame 2 can appear in green only if the pause has already built it.
  paused.gif.SetAction(3);
  EXPECT_EQ(paused.Pixel(1, 1), kGreen);

  // So does stepping by hand.
  Player stepped(1);
  ASSERT_EQ(stepped.Load(g), 3);
  stepped.gif.AdvanceFrame();
  EXPECT_FALSE(stepped.gif.BuildPending());
  EXPECT_EQ(stepped.gif.CurrentFrame(), 2);
  EXPECT_EQ(stepped.Pixel(1, 1), kGreen);
  EXPECT_EQ(stepped.host.armed, 300);
}

TEST(GifPlayback, StretchOnAStoppedOneFrameGifClears) {
  // A load takes the scale for the control's present size, not resizing it.
  Player s;
  s.host.width = s.host.height = 60;
  s.gif.SetStretch(2);
  ASSERT_EQ(s.Load(Frames({Solid(0, 0, 100, 50, 1)})), 1);
  // Each direction is scaled by itself: 60 / 100 = 0.6 and 60 / 50 = 1.2.
  EXPECT_FLOAT_EQ(s.gif.ScaleX(), 0.6f);
  EXPECT_FLOAT_EQ(s.gif.ScaleY(), 1.2f);
  EXPECT_EQ(s.host.width, 60);

  Player p;
  ASSERT_EQ(p.Load(Frames({Solid(0, 0, 100, 50, 1)})), 1);
  p.host.width = p.host.height = 60;
  // Unlike the playing GIF below, a stopped one is not redrawn at the new scale; its picture goes.
  p.gif.SetStretch(1);
  EXPECT_EQ(p.gif.CurrentFrame(), 0);

  Player q;
  q.host.width = q.host.height = 60;
  ASSERT_EQ(q.Load(ThreeFrames()), 3);
  q.gif.SetStretch(0);
  EXPECT_EQ(q.gif.Action(), 1) << "playing resumes";
  EXPECT_EQ(q.host.width, 2) << "clipping shrinks the control to the frames";
  // The clipping has shrunk the control to 2 by 2, so its size is put back to get a scale of 60 /
  // 2 = 30.
  q.host.width = q.host.height = 60;
  q.gif.SetStretch(2);
  EXPECT_FLOAT_EQ(q.gif.ScaleX(), 30.0f);
  q.gif.SetAction(2);
  q.host.painted.clear();
  q.gif.SetStretch(1);
  EXPECT_EQ(q.host.painted, std::vector<int>{q.gif.CurrentFrame()}) << "paused: repainted";
}

TEST(GifPlayback, ThePictureIsAOneFrameGifOfTheFrameOnShow) {
  Frame second = Patterned(3, 1, 3, 2, [](int x, int y) { return (x + y) % 4; });
  second.transparent = 0;
  second.local = {0x101010, 0x202020, 0x303030, 0x404040};
  Gif g = Frames({Solid(0, 0, 8, 4, 1), second});
  Player p;
  EXPECT_TRUE(p.gif.AnimatedGIF().isEmpty());
  ASSERT_EQ(p.Load(g), 2);
  p.gif.AdvanceFrame();
  const QByteArray picture = p.gif.AnimatedGIF();
  Player q;
  ASSERT_EQ(q.gif.LoadGIF(picture), 1);
  // The saved picture has the frame's own 3 by 2 pixels, not the 8 by 4 of the whole GIF.
  EXPECT_EQ(q.gif.LogicalWidth(), 3);
  EXPECT_EQ(q.gif.LogicalHeight(), 2);
  EXPECT_EQ(q.Pixel(0, 0), 0u) << "index 0 stays transparent";
  // The frame's local colours must travel with it: pixel (1, 0) has index 1, and (2, 1) has index
  // 3.
  EXPECT_EQ(q.Pixel(1, 0), 0xFF202020u);
  EXPECT_EQ(q.Pixel(2, 1), 0xFF404040u);
  p.gif.SetAction(0);
  EXPECT_TRUE(p.gif.AnimatedGIF().isEmpty());
}

TEST(GifPlayback, FailedLoadsClear) {
  Player p;
  ASSERT_EQ(p.Load(ThreeFrames()), 3);
  EXPECT_EQ(p.gif.ParsedFrameCount(), 3);
  // A count other than 0 makes the reset by the failed load visible.
  p.gif.SetLoops(5);
  Gif bad = ThreeFrames();
  bad.signature = "GIF88a";
  // A refused load does not keep the GIF that was playing; it clears the player and stops the
  // timer.
  EXPECT_EQ(p.Load(bad), 0);
  EXPECT_EQ(p.gif.Loops(), 0);
  EXPECT_EQ(p.gif.CurrentFrame(), 0);
  EXPECT_EQ(p.gif.LogicalWidth(), 0);
  EXPECT_EQ(p.host.armed, -1);
  EXPECT_EQ(p.gif.ParsedFrameCount(), 0);
  std::vector<std::uint32_t> out;
  EXPECT_FALSE(p.gif.Render(out));

  ASSERT_EQ(p.Load(ThreeFrames()), 3);
  p.host.painted.clear();
  p.gif.ClearPicture();
  EXPECT_EQ(p.host.painted, std::vector<int>{0}) << "cleared on screen";
  EXPECT_EQ(p.gif.CurrentFrame(), 0);
  EXPECT_EQ(p.gif.ParsedFrameCount(), 3) << "a clear does not parse";
  EXPECT_EQ(p.gif.LoadGIF({}), 0) << "nothing is held after a clear";
}

}  // namespace
}  // namespace mj
