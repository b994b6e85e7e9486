// Deferred drawing against drawing flushed after every call: the harness of
// SceneTest::DrawnAsFlushed and the seeded random scenes of every kind of
// drawing the engine has.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfxdisplay.h"
#include "support/vnscene.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"

namespace vnscene {

// Only a run whose Flushed is set does anything. It calls VnFlushTasks until the issue list
// VnIssuesUsed has no Tail left, so every deferred task recorded so far is drawn before the
// caller's next engine call. A deferred run returns at once and leaves its tasks queued.
void DeferredRun::Next() const {
  if (!Flushed) return;
  while (VnIssuesUsed.Tail) VnFlushTasks(nullptr);
}

namespace {

// A small deterministic generator (splitmix64), the same on every host.
// The seed is mixed into the starting state: seeds that differ by one would
// otherwise give the same numbers one step apart.
class Random {
 public:
  // Only state_ changes after construction. Two generators built from the same seed therefore give
  // the same sequence, which is what makes a failing scene repeatable from its seed alone.
  explicit Random(uint64_t aSeed) : state_(Mix(aSeed + 0x9E3779B97F4A7C15ull)) {}
  // Each call advances the state by the fixed step, mixes it, and keeps bits 16 to 47 of the
  // 64-bit result as the 32-bit value.
  uint32_t Next() { return static_cast<uint32_t>(Mix(state_ += 0x9E3779B97F4A7C15ull) >> 16); }
  // aLow .. aHigh inclusive.
  int32_t In(int32_t aLow, int32_t aHigh) {
    // The range is reduced with a modulo of the span. For example, In(-4, 404) takes Next() % 409
    // and adds -4. aHigh must not be below aLow.
    return aLow + static_cast<int32_t>(Next() % static_cast<uint32_t>(aHigh - aLow + 1));
  }
  // In(0, 99) is below aPercent in aPercent of the hundred cases. Chance(0) is therefore never
  // true and Chance(100) always is.
  bool Chance(int32_t aPercent) { return In(0, 99) < aPercent; }

 private:
  // Three xor-shift and multiply rounds that spread every bit of the input over the whole 64-bit
  // output.
  static uint64_t Mix(uint64_t aValue) {
    uint64_t z = aValue;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// The bytes of every frame of the bitmap, row by row.
void AppendFrames(VnBitmap* aBitmap, std::vector<uint8_t>* aOut) {
  // Every virtual frame is read through a lock of the whole frame. Only FrameSize.X times PitchX1
  // bytes of each row are appended, so padding between rows is never compared.
  for (int32_t f = 0; f < aBitmap->NoOfVirtFrames; f++) {
    const VnRect all = {0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y};
    VnBitmapLock* lock = VnLockBitmap(aBitmap, f, all, 1, 0);
    // A frame that cannot be locked adds no bytes. The two runs then differ in length, and the
    // byte comparison in DrawnTwice reports it.
    if (lock == nullptr) continue;
    for (int32_t y = 0; y < all.Y2; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
      aOut->insert(aOut->end(), row, row + all.X2 * lock->PitchX1);
    }
    VnUnlockBitmap(lock);
  }
}

// Pixel values a bitmap of each source format may hold, taken from the
// scene bitmaps: native (with alpha and opaque), Index8, Alpha8, RGB565.
struct PixelValues {
  // One list per source format 0 to 3, indexed by VnBitmap::Format. Each entry is the raw bytes of
  // one pixel, PitchX1 long.
  std::vector<std::vector<uint8_t>> Values[4];
  int32_t Bytes[4] = {};
};

// Set only while DrawnTwice runs a scene, so that WritePattern, called from inside scenes, can
// reach the values of that run's engine.
PixelValues* gValues = nullptr;

void CollectValues(VnBitmap* aBitmap, PixelValues* aValues) {
  // Bitmaps of other formats, and null ones, add no values. A slot of such a format then gets no
  // pattern written.
  if (aBitmap == nullptr || aBitmap->Format < 0 || aBitmap->Format > 3) return;
  const VnRect all = {0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y};
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, all, 1, 0);
  if (lock == nullptr) return;
  const int32_t bytes = lock->PitchX1;
  aValues->Bytes[aBitmap->Format] = bytes;
  auto& values = aValues->Values[aBitmap->Format];
  // Samples every third row and every second column of frame 0. Duplicates are skipped, and at
  // most 64 distinct values are kept per format.
  for (int32_t y = 0; y < all.Y2; y += 3)
    for (int32_t x = 0; x < all.X2; x += 2) {
      const uint8_t* p = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1 + x * bytes;
      std::vector<uint8_t> value(p, p + bytes);
      bool known = false;
      for (const auto& v : values) known = known || v == value;
      // The comparison runs over all stored values even after a match. known only turns true, so
      // the result is the same.
      if (!known && values.size() < 64) values.push_back(value);
    }
  VnUnlockBitmap(lock);
}

// Writes the area of the frame through a write lock: aKind 0 values at
// random, 1 one value, 2 every row the same.
void WritePattern(VnBitmap* aBitmap, int32_t aFrameNo, VnRect aArea, uint32_t aSeed, int32_t aKind) {
  // With no collected values for the format, the frame keeps whatever VnCreateBitmap gave it, in
  // both runs alike.
  if (gValues == nullptr || aBitmap->Format < 0 || aBitmap->Format > 3) return;
  const auto& values = gValues->Values[aBitmap->Format];
  if (values.empty()) return;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, aFrameNo, aArea, 0, 1);
  if (lock == nullptr) return;
  // The area is clipped on the right and bottom to the frame only. Callers keep X1 and Y1 at zero
  // or above, so w and h count the pixels of the lock from its first one.
  const int32_t w = (aArea.X2 < aBitmap->FrameSize.X ? aArea.X2 : aBitmap->FrameSize.X) - aArea.X1;
  const int32_t h = (aArea.Y2 < aBitmap->FrameSize.Y ? aArea.Y2 : aBitmap->FrameSize.Y) - aArea.Y1;
  Random random(aSeed);
  // one and firstRow are drawn for every kind. The random stream a given seed yields therefore
  // does not depend on aKind until the per-pixel picks of kind 0.
  const size_t one = random.Next() % values.size();
  std::vector<size_t> firstRow;
  for (int32_t x = 0; x < w; x++) firstRow.push_back(random.Next() % values.size());
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      // Kind 1 repeats one value everywhere, kind 2 repeats the first row's picks in every row,
      // and kind 0 draws a fresh value per pixel.
      const size_t pick = aKind == 1 ? one : aKind == 2 ? firstRow[x] : random.Next() % values.size();
      uint8_t* p = static_cast<uint8_t*>(lock->Pixel1) + y * lock->PitchY1 + x * lock->PitchX1;
      std::memcpy(p, values[pick].data(), values[pick].size());
    }
  VnUnlockBitmap(lock);
}

}  // namespace

// Frame f gets seed aSeed + f, so the frames of one bitmap differ from each other while the bitmap
// stays the same for a given seed.
VnBitmap* PatternBitmap(int32_t aFormat, int32_t aWidth, int32_t aHeight, int32_t aFrames, uint32_t aSeed) {
  VnBitmap* bitmap = VnCreateBitmap(aFormat, VnPoint{aWidth, aHeight}, 0, aFrames);
  if (bitmap == nullptr) return nullptr;
  for (int32_t f = 0; f < aFrames; f++) WritePattern(bitmap, f, VnRect{0, 0, aWidth, aHeight}, aSeed + f, 0);
  return bitmap;
}

// Draws the same scene deferred in the first run and flushed after every call in the second, and
// reports where they differ. An empty string means they matched.
std::string SceneTest::DrawnAsFlushed(const DeferredScene& aScene) { return DrawnTwice(aScene, aScene, true); }

std::string SceneTest::DrawnAlike(const DeferredScene& aFirst, const DeferredScene& aSecond) {
  return DrawnTwice(aFirst, aSecond, false);
}

// Returns "" when both runs gave the same screen buffers, the same bytes of every bitmap the
// scenes put in Compared, and the same console text. Otherwise returns a short description of the
// first difference.
std::string SceneTest::DrawnTwice(const DeferredScene& aFirst, const DeferredScene& aSecond, bool aFlushSecond) {
  std::vector<uint8_t> pixels[2];
  std::string console[2];
  for (int run = 0; run < 2; run++) {
    // A freshly started engine each time, so that both begin alike.
    TearDown();
    SetUp();
    // The pixel values are collected again after each SetUp, from that engine's own scene bitmaps,
    // before the scene runs.
    PixelValues values;
    for (VnBitmap* b : {bitmaps_.Badge, bitmaps_.Photo, bitmaps_.Bricks, bitmaps_.Pennant, bitmaps_.Glow})
      CollectValues(b, &values);
    gValues = &values;
    VnBitmap* screen = Begin();
    if (screen == nullptr) return "no update";
    DeferredRun drawing;
    // Only the second run, and only when aFlushSecond is set, flushes after each call. The first
    // run is always deferred.
    drawing.Flushed = aFlushSecond && run == 1;
    (run == 0 ? aFirst : aSecond)(screen, drawing);
    // Flushes the tasks a flushed scene left queued. VnEndUpdate then draws whatever the deferred
    // run still holds.
    drawing.Next();
    VnEndUpdate(viewport_, VnRect{0, 0, kWidth, kHeight});
    // All screen buffers are appended in order, so a byte offset below screenBytes locates a
    // buffer and the pixel inside it.
    for (void* buffer : buffers_.Buffers) {
      const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
      pixels[run].insert(pixels[run].end(), bytes, bytes + buffers_.BufferBytes);
    }
    // Marks where the screen bytes end and the bytes of the compared bitmaps begin, so a
    // difference can be reported against the right one.
    const size_t screenBytes = pixels[run].size();
    // Compared bitmaps are read and then freed here, so a scene that hands a bitmap over must not
    // free it itself.
    for (VnBitmap* bitmap : drawing.Compared) {
      if (bitmap == nullptr) continue;
      AppendFrames(bitmap, &pixels[run]);
      VnFreeBitmap(bitmap);
    }
    gValues = nullptr;
    console[run] = vntest::TakeConsole();
    if (run == 1 && pixels[0] != pixels[1]) {
      // Finds the first byte that differs. When one run is merely longer, this stops at the end of
      // the shorter one.
      size_t first = 0;
      while (first < pixels[0].size() && first < pixels[1].size() && pixels[0][first] == pixels[1][first]) first++;
      char text[160];
      if (first < screenBytes) {
        // The offset within one buffer, divided by the pixel size, gives the pixel index, and
        // kWidth splits that into x and y. For example, with 2 bytes a pixel and kWidth 480, byte
        // 1925 is pixel 962, reported as (2, 2).
        const size_t pixel = (first % static_cast<size_t>(buffers_.BufferBytes)) / buffers_.BytesPerPixel;
        std::snprintf(text, sizeof text, "the screen differs first at (%d, %d)", static_cast<int>(pixel % kWidth),
                      static_cast<int>(pixel / kWidth));
      } else {
        std::snprintf(text, sizeof text, "a compared bitmap differs (byte %d behind the screens)",
                      static_cast<int>(first - screenBytes));
      }
      return text;
    }
  }
  // The console is compared only after both runs' pixels matched, so a pixel difference hides a
  // console difference.
  if (console[0] != console[1]) return "the console differs: \"" + console[0] + "\" against \"" + console[1] + "\"";
  return "";
}

/*******************************************************************************
 * Random scenes
 ******************************************************************************/

namespace {

// The order must match kOpNames, because CallText indexes that array with the enum's value.
enum class Op : uint8_t {
  Create, Free, Write, Fill, Border, Line, Copy, Tile, Warp, Filter, FillPath, StrokePath, Text,
  Rounded, RoundedBorder, Shadow, Frame
};
const char* const kOpNames[] = {"Create", "Free",     "Write",      "Fill",    "Border",        "Line",
                                "Copy",   "Tile",     "Warp",       "Filter",  "FillPath",      "StrokePath",
                                "Text",   "Rounded",  "RoundedBorder", "Shadow", "Frame"};

// Slot k is source kFirstSlotSource + k. Sources 0 to 4 are Badge, Photo, Bricks, Pennant and Glow
// in that order, as both SizeOf and SourceOf list them.
constexpr int32_t kSlots = 4;
// Sources: the five scene bitmaps, then the slots.
constexpr int32_t kFirstSlotSource = 5;

// One engine call of a random scene. Dst: a slot, or -1 for the screen.
struct Call {
  // All fields are set by the generator and are only read when the scene is drawn. The meaning of
  // I, F and Flag depends on Kind.
  Op Kind = Op::Fill;
  // Src and Mask are source numbers as SourceOf reads them, with -1 meaning none. DstFrame and
  // SrcFrame are virtual frame numbers.
  int32_t Dst = -1, DstFrame = 0, Src = -1, SrcFrame = 0, Mask = -1;
  VnRect Clip{}, Rect{}, SrcRect{};
  VnPoint Pos{}, Pos2{};
  // Integer settings: for slot calls the format, size, frames, seed and pattern kind; for drawing
  // calls radii, widths, text index, orientation or filter settings.
  int32_t I[6] = {};
  // Either four warp corners as x, y and weight triples, or up to six path points as x, y pairs.
  float F[12] = {};
  VnColor Colors[4] = {};
  int32_t Blend = 0, Flag = 0;
};

std::string RectText(const VnRect& aRect) {
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", aRect.X1, aRect.Y1, aRect.X2, aRect.Y2);
  return text;
}

// Prints every field of the call on one line, so a reduced scene's calls can be repeated by hand
// from the test output.
std::string CallText(const Call& aCall) {
  std::string s = kOpNames[static_cast<int>(aCall.Kind)];
  char text[256];
  std::snprintf(text, sizeof text, " dst %d/%d src %d/%d mask %d clip %s rect %s src %s pos (%d,%d) pos2 (%d,%d)",
                aCall.Dst, aCall.DstFrame, aCall.Src, aCall.SrcFrame, aCall.Mask, RectText(aCall.Clip).c_str(),
                RectText(aCall.Rect).c_str(), RectText(aCall.SrcRect).c_str(), aCall.Pos.X, aCall.Pos.Y,
                aCall.Pos2.X, aCall.Pos2.Y);
  s += text;
  std::snprintf(text, sizeof text, " i %d %d %d %d %d %d", aCall.I[0], aCall.I[1], aCall.I[2], aCall.I[3],
                aCall.I[4], aCall.I[5]);
  s += text;
  s += " f";
  for (float f : aCall.F) {
    std::snprintf(text, sizeof text, " %g", static_cast<double>(f));
    s += text;
  }
  s += " colours";
  for (const VnColor& c : aCall.Colors) {
    std::snprintf(text, sizeof text, " %02X%02X%02X%02X", c.Red, c.Green, c.Blue, c.Alpha);
    s += text;
  }
  std::snprintf(text, sizeof text, " blend %d flag %d", aCall.Blend, aCall.Flag);
  return s + text;
}

// What the generator knows of a slot while it writes the scene.
struct SlotShape {
  // Present is set by Create and cleared by Free during generation. The drawing side checks again,
  // because reduction can leave out the Create that made a slot.
  bool Present = false;
  int32_t Format = 0, Width = 0, Height = 0, Frames = 1;
};

// Builds a scene as a list of Calls, taking every choice from one Random stream in a fixed order.
// Any added, removed or reordered draw changes every later call of a seed's scene. slots_ follows
// the Create and Free calls written so far, so later calls can pick a present slot, its size,
// frames and format.
class Generator {
 public:
  Generator(uint32_t aSeed, const SceneBitmaps& aBitmaps) : random_(aSeed), bitmaps_(aBitmaps) {}

  std::vector<Call> Scene(int32_t aCalls);

 private:
  VnColor Color();
  void Colors(Call* aCall);
  VnRect RectIn(int32_t aWidth, int32_t aHeight);
  VnRect Clip(int32_t aWidth, int32_t aHeight);
  bool Destination(Call* aCall, int32_t* aWidth, int32_t* aHeight);
  bool Source(Call* aCall, bool aOneFrame, int32_t* aWidth, int32_t* aHeight);
  void SizeOf(int32_t aSource, int32_t* aWidth, int32_t* aHeight, int32_t* aFrames, int32_t* aFormat) const;
  Call Slot(Op aKind);
  bool Drawing(Call* aCall);
  Call Cover(const Call& aOver);
  void WarpCorners(Call* aCall, int32_t aWidth, int32_t aHeight);
  void PathPoints(Call* aCall, int32_t aWidth, int32_t aHeight);

  Random random_;
  const SceneBitmaps& bitmaps_;
  // The generator's picture of the slots as the calls written so far leave them.
  SlotShape slots_[kSlots];
};

VnColor Generator::Color() {
  // The three channels are drawn whatever kind comes out, so every colour uses the same number of
  // draws before the alpha. The split is 15 in 100 opaque white, 45 opaque, 5 fully transparent,
  // and the rest partly transparent (alpha 1 to 254).
  const int32_t kind = random_.In(0, 99);
  const uint8_t r = static_cast<uint8_t>(random_.In(0, 255)), g = static_cast<uint8_t>(random_.In(0, 255));
  const uint8_t b = static_cast<uint8_t>(random_.In(0, 255));
  if (kind < 15) return Rgba(255, 255, 255);
  if (kind < 60) return Rgba(r, g, b);
  if (kind < 65) return Rgba(r, g, b, 0);
  return Rgba(r, g, b, static_cast<uint8_t>(random_.In(1, 254)));
}

// One colour, a gradient along one axis or four corners.
void Generator::Colors(Call* aCall) {
  // 65 in 100 calls get one colour, 15 a pair for the first two corners and a pair for the last
  // two, and 20 four separate corner colours.
  const int32_t kind = random_.In(0, 99);
  aCall->Colors[0] = Color();
  if (kind < 65) {
    for (int i = 1; i < 4; i++) aCall->Colors[i] = aCall->Colors[0];
  } else if (kind < 80) {
    aCall->Colors[1] = aCall->Colors[0];
    aCall->Colors[2] = aCall->Colors[3] = Color();
  } else {
    for (int i = 1; i < 4; i++) aCall->Colors[i] = Color();
  }
  // Blend is 0 or 1 with even odds. Covers keep the default 0.
  aCall->Blend = random_.Chance(50) ? 1 : 0;
}

// A rectangle over or around the frame: large ones more often, so that
// they hide what lies under them.
VnRect Generator::RectIn(int32_t aWidth, int32_t aHeight) {
  // For a 480-wide frame, a large width lies in 121 to 488 and a small one in 1 to 176.
  const bool large = random_.Chance(40);
  const int32_t w = large ? random_.In(aWidth / 4 + 1, aWidth + 8) : random_.In(1, aWidth / 3 + 16);
  const int32_t h = large ? random_.In(aHeight / 4 + 1, aHeight + 8) : random_.In(1, aHeight / 3 + 16);
  // x is chosen so the centre lies from about 4 pixels left of the frame to 4 right of it. For w =
  // 100 in a 480 frame, x runs from -54 to 434.
  const int32_t x = random_.In(-w / 2 - 4, aWidth - w / 2 + 4), y = random_.In(-h / 2 - 4, aHeight - h / 2 + 4);
  return VnRect{x, y, x + w, y + h};
}

VnRect Generator::Clip(int32_t aWidth, int32_t aHeight) {
  // 65 in 100 clips are wide enough to clip nothing inside the 4000-pixel square.
  if (random_.Chance(65)) return VnRect{-2000, -2000, 2000, 2000};
  return RectIn(aWidth, aHeight);
}

void Generator::SizeOf(int32_t aSource, int32_t* aWidth, int32_t* aHeight, int32_t* aFrames,
                       int32_t* aFormat) const {
  // Scene bitmap sizes are read from the bitmaps at generation time. Slot sizes come from the
  // generator's own record, not from an engine bitmap.
  if (aSource < kFirstSlotSource) {
    VnBitmap* const all[5] = {bitmaps_.Badge, bitmaps_.Photo, bitmaps_.Bricks, bitmaps_.Pennant, bitmaps_.Glow};
    *aWidth = all[aSource]->FrameSize.X;
    *aHeight = all[aSource]->FrameSize.Y;
    *aFrames = all[aSource]->NoOfVirtFrames;
    *aFormat = all[aSource]->Format;
    return;
  }
  const SlotShape& slot = slots_[aSource - kFirstSlotSource];
  *aWidth = slot.Width;
  *aHeight = slot.Height;
  *aFrames = slot.Frames;
  *aFormat = slot.Format;
}

// The screen, or a native slot and one of its frames.
bool Generator::Destination(Call* aCall, int32_t* aWidth, int32_t* aHeight) {
  // Starts from the screen, whose DstFrame stays 0, and keeps it unless the chosen slot is present
  // and native. Native slots are the only slots DrawCall draws into.
  aCall->Dst = -1;
  *aWidth = kWidth;
  *aHeight = kHeight;
  // At 45 in 100 one slot is tried. An absent or non-native one leaves the screen, so no second
  // pick is made.
  if (random_.Chance(45)) {
    const int32_t k = random_.In(0, kSlots - 1);
    if (slots_[k].Present && slots_[k].Format == VnSurfaceFormatNative) {
      aCall->Dst = k;
      aCall->DstFrame = random_.In(0, slots_[k].Frames - 1);
      *aWidth = slots_[k].Width;
      *aHeight = slots_[k].Height;
    }
  }
  return true;
}

// A scene bitmap or a present slot (the destination itself at times).
bool Generator::Source(Call* aCall, bool aOneFrame, int32_t* aWidth, int32_t* aHeight) {
  // The scene bitmap is drawn first in every case. The later branches may replace it with the
  // destination slot (40 in 100 when drawing into a slot) or with a present random slot.
  int32_t source = random_.In(0, 4);
  if (aCall->Dst >= 0 && random_.Chance(40)) {
    source = kFirstSlotSource + aCall->Dst;
  } else if (random_.Chance(50)) {
    const int32_t k = random_.In(0, kSlots - 1);
    if (slots_[k].Present) source = kFirstSlotSource + k;
  }
  int32_t frames, format;
  SizeOf(source, aWidth, aHeight, &frames, &format);
  // Used for the filter, which DrawCall only runs on single-frame sources. The whole drawing call
  // is then dropped by the generator.
  if (aOneFrame && frames > 1) return false;
  aCall->Src = source;
  // Multi-frame sources get a random frame, 0 to frames - 1.
  aCall->SrcFrame = random_.In(0, frames - 1);
  return true;
}

// Create, Free and Write act on one random slot k. Write on an absent slot leaves a zero Rect,
// which SlotCall skips.
Call Generator::Slot(Op aKind) {
  Call call;
  call.Kind = aKind;
  const int32_t k = random_.In(0, kSlots - 1);
  call.Dst = k;
  SlotShape& slot = slots_[k];
  if (aKind == Op::Create) {
    // RGB565 slots are only made when the scene's Bricks bitmap is itself RGB565, because only
    // then are RGB565 pixel values collected.
    const bool rgb565 = bitmaps_.Bricks->Format == VnSurfaceFormatRGB565;
    // Picks 0 to 5 give native (60 in 100), 6 and 7 give Alpha8, and 8 and 9 give RGB565 or else
    // native.
    const int32_t format = random_.In(0, 9);
    slot.Format = format < 6 ? VnSurfaceFormatNative
                  : format < 8 ? VnSurfaceFormatAlpha8
                               : rgb565 ? VnSurfaceFormatRGB565 : VnSurfaceFormatNative;
    const bool tiny = random_.Chance(30);
    slot.Width = tiny ? random_.In(1, 8) : random_.In(8, 200);
    slot.Height = tiny ? random_.In(1, 8) : random_.In(8, 96);
    // Only native slots get three frames, and only 30 in 100 of them.
    slot.Frames = slot.Format == VnSurfaceFormatNative && random_.Chance(30) ? 3 : 1;
    slot.Present = true;
    call.I[0] = slot.Format;
    call.I[1] = slot.Width;
    call.I[2] = slot.Height;
    call.I[3] = slot.Frames;
    // I[4] is the pattern seed and I[5] the WritePattern kind, both replayed by SlotCall.
    call.I[4] = static_cast<int32_t>(random_.Next());
    call.I[5] = random_.In(0, 2);
  } else if (aKind == Op::Free) {
    // Free draws nothing more from the stream. Its Rect and frame stay zero.
    slot.Present = false;
  } else if (slot.Present) {
    call.DstFrame = random_.In(0, slot.Frames - 1);
    // Half the writes cover the whole frame. The rest take a random rectangle, whose left and top
    // are clamped at 0 below, while WritePattern clamps the right and bottom.
    call.Rect = random_.Chance(50) ? VnRect{0, 0, slot.Width, slot.Height} : RectIn(slot.Width, slot.Height);
    if (call.Rect.X1 < 0) call.Rect.X1 = 0;
    if (call.Rect.Y1 < 0) call.Rect.Y1 = 0;
    call.I[0] = static_cast<int32_t>(random_.Next());
    call.I[1] = random_.In(0, 2);
  }
  return call;
}

// Corners of a scaling (whole pixels), affine or perspective warp.
void Generator::WarpCorners(Call* aCall, int32_t aWidth, int32_t aHeight) {
  const VnRect r = RectIn(aWidth, aHeight);
  const int32_t kind = random_.In(0, 2);
  // Corner order is top left, top right, bottom right, bottom left, with weight 1 each. Kind 0 is
  // the axis-aligned scaling warp.
  float x[4] = {(float)r.X1, (float)r.X2, (float)r.X2, (float)r.X1};
  float y[4] = {(float)r.Y1, (float)r.Y1, (float)r.Y2, (float)r.Y2};
  float w[4] = {1, 1, 1, 1};
  // Shifting the top edge in x and the right edge in y by the same amounts keeps a parallelogram.
  // For instance TL (X1 + s, Y1) and TR (X2 + s, Y1 + t) against BL (X1, Y2) and BR (X2, Y2 + t),
  // which makes it an affine warp.
  if (kind >= 1) {
    const float shearX = (float)random_.In(-30, 30) * 0.37f, shearY = (float)random_.In(-30, 30) * 0.29f;
    x[0] += shearX;
    x[1] += shearX;
    y[1] += shearY;
    y[2] += shearY;
  }
  // Kind 2 gives each corner a weight from 0.5 to 2.0 in tenths, making the warp perspective.
  if (kind == 2)
    for (float& v : w) v = 0.5f + (float)random_.In(0, 15) * 0.1f;
  for (int i = 0; i < 4; i++) {
    aCall->F[3 * i] = x[i];
    aCall->F[3 * i + 1] = y[i];
    aCall->F[3 * i + 2] = w[i];
  }
  aCall->Flag = random_.Chance(50) ? 1 : 0;  // filter
}

// Up to six points of a path within the rectangle (its size), and the
// stroke's width and style.
void Generator::PathPoints(Call* aCall, int32_t aWidth, int32_t aHeight) {
  aCall->I[0] = random_.In(3, 6);
  // Coordinates are quarter pixels from -1 to the size + 1; even indices are x and odd ones y. For
  // a width of 100, x comes from In(-4, 404) * 0.25.
  for (int i = 0; i < 2 * aCall->I[0]; i++)
    aCall->F[i] = (float)random_.In(-4, (i & 1 ? aHeight : aWidth) * 4 + 4) * 0.25f;
  aCall->I[1] = random_.In(0, 1);   // non-zero winding
  aCall->I[2] = random_.In(0, 1);   // anti-aliased
  aCall->I[3] = random_.In(1, 40);  // stroke width in 1/4 pixel
  aCall->I[4] = static_cast<int32_t>(VN_PATH_START_CAP(random_.In(0, 3)) | VN_PATH_END_CAP(random_.In(0, 3)) |
                                     VN_PATH_JOIN(random_.In(0, 2)));
  aCall->I[5] = random_.In(0, 1);  // closed
  // At times a star of more edges than an issue holds instead.
  aCall->Flag = random_.Chance(15) ? random_.In(900, 3000) : 0;
}

bool Generator::Drawing(Call* aCall) {
  int32_t w, h, sw = 0, sh = 0;
  // Destination always succeeds, so only the source can reject a drawing call.
  Destination(aCall, &w, &h);
  aCall->Clip = Clip(w, h);
  aCall->Rect = RectIn(w, h);
  Colors(aCall);
  switch (aCall->Kind) {
    case Op::Fill:
    case Op::Shadow:
      // Fill and Shadow draw the same numbers. Only Shadow passes I[0] and I[1..4] on.
      aCall->I[0] = random_.In(0, 12);  // blur radius
      for (int i = 1; i < 5; i++) aCall->I[i] = random_.In(0, 16);
      return true;
    case Op::Border:
    case Op::Rounded:
    case Op::RoundedBorder:
      // I[0] is 0 to 12 and I[1..4] are 0 to 20. The rounded border is drawn with I[0] + 1, so its
      // width is never zero.
      for (int i = 0; i < 5; i++) aCall->I[i] = random_.In(0, i == 0 ? 12 : 20);
      return true;
    case Op::Line:
      aCall->Pos = VnPoint{random_.In(-20, w + 20), random_.In(-20, h + 20)};
      aCall->Pos2 = VnPoint{random_.In(-20, w + 20), random_.In(-20, h + 20)};
      return true;
    case Op::Copy:
    case Op::Tile:
    case Op::Frame:
      if (!Source(aCall, false, &sw, &sh)) return false;
      aCall->SrcRect = RectIn(sw, sh);
      if (random_.Chance(40)) aCall->SrcRect = VnRect{0, 0, sw, sh};
      // The offset into the source ranges over one source size either way. A copy can therefore
      // start outside the source.
      aCall->Pos = VnPoint{random_.In(-sw, sw), random_.In(-sh, sh)};
      // Five bits, each passed as one of the frame parts by DrawCall.
      aCall->I[0] = random_.In(0, 31);  // frame parts
      return true;
    case Op::Warp:
      if (!Source(aCall, false, &sw, &sh)) return false;
      aCall->SrcRect = random_.Chance(60) ? VnRect{0, 0, sw, sh} : RectIn(sw, sh);
      WarpCorners(aCall, w, h);
      return true;
    case Op::Filter:
      // Drawing a slot filtered from itself is rejected here. Only a single-frame source is
      // accepted.
      if (!Source(aCall, true, &sw, &sh) || aCall->Src == kFirstSlotSource + aCall->Dst) return false;
      // The filter rectangle keeps its corner but is sized to the source plus 8 on each axis, so
      // the offset in Pos of up to 8 stays inside it.
      aCall->Rect = VnRect{aCall->Rect.X1, aCall->Rect.Y1, aCall->Rect.X1 + sw + 8, aCall->Rect.Y1 + sh + 8};
      aCall->Pos = VnPoint{random_.In(-8, 8), random_.In(-8, 8)};
      if (random_.Chance(40)) {
        // Source 4 is Glow among the scene bitmaps. A present Alpha8 slot replaces it when the one
        // random pick finds one.
        aCall->Mask = 4;
        const int32_t k = random_.In(0, kSlots - 1);
        if (slots_[k].Present && slots_[k].Format == VnSurfaceFormatAlpha8) aCall->Mask = kFirstSlotSource + k;
        aCall->Pos2 = VnPoint{random_.In(-16, 16), random_.In(-16, 16)};
      }
      aCall->I[0] = random_.Chance(50) ? random_.In(1, 12) : 0;  // blur radius
      aCall->I[1] = random_.In(0, 3);                             // tint mode
      aCall->I[2] = random_.In(0, 2);                             // factor 0, 0.5, 1
      // 70 in 100 filters use 255, the rest 0 to 254.
      aCall->I[3] = random_.Chance(70) ? 255 : random_.In(0, 254);
      aCall->I[4] = random_.In(0, 1);  // bounded
      aCall->I[5] = random_.In(0, 1);  // mask first
      aCall->Flag = random_.In(0, 1);  // outside the mask
      return true;
    case Op::FillPath:
    case Op::StrokePath:
      // The points are spread over the size of the call's rectangle.
      PathPoints(aCall, aCall->Rect.X2 - aCall->Rect.X1, aCall->Rect.Y2 - aCall->Rect.Y1);
      return true;
    case Op::Text:
      // I[0] indexes kTexts, and I[1] is the orientation in degrees: 0, 90, 180 or 270.
      aCall->I[0] = random_.In(0, 3);
      aCall->I[1] = 90 * random_.In(0, 3);
      aCall->Pos = VnPoint{random_.In(-10, 10), random_.In(-22, -6)};
      if (random_.Chance(60)) {
        // Mostly a rectangle the text fits in, turned with it.
        const bool upright = aCall->I[1] == 0 || aCall->I[1] == 180;
        const int32_t along = random_.In(60, 160), across = random_.In(20, 40);
        aCall->Rect.X2 = aCall->Rect.X1 + (upright ? along : across);
        aCall->Rect.Y2 = aCall->Rect.Y1 + (upright ? across : along);
      }
      return true;
    default:
      return false;
  }
}

// Roughly the area a drawing call draws in (its rectangle, the corners of
// a warp, the ends of a line).
VnRect AreaOf(const Call& aCall) {
  if (aCall.Kind == Op::Line)
    return VnRect{aCall.Pos.X < aCall.Pos2.X ? aCall.Pos.X : aCall.Pos2.X,
                  aCall.Pos.Y < aCall.Pos2.Y ? aCall.Pos.Y : aCall.Pos2.Y,
                  (aCall.Pos.X > aCall.Pos2.X ? aCall.Pos.X : aCall.Pos2.X) + 1,
                  (aCall.Pos.Y > aCall.Pos2.Y ? aCall.Pos.Y : aCall.Pos2.Y) + 1};
  if (aCall.Kind == Op::Text) {
    // Along the edge the text starts from (its orientation turns it), a band
    // of about a row of text, as long as the text at about 7 pixels a
    // character.
    static const int32_t kLengths[] = {8, 16, 2, 19};
    const VnRect& r = aCall.Rect;
    // kLengths hold the character counts of kTexts in order. For text 1 upright at Rect corner
    // (10, 20), along is 112 and the area is (10, 20)-(122, 44).
    const int32_t band = 24, along = 7 * kLengths[aCall.I[0]];
    switch (aCall.I[1]) {
      case 90: return VnRect{r.X1, r.Y2 - along, r.X1 + band, r.Y2};
      case 180: return VnRect{r.X2 - along, r.Y2 - band, r.X2, r.Y2};
      case 270: return VnRect{r.X2 - band, r.Y1, r.X2, r.Y1 + along};
      default: return VnRect{r.X1, r.Y1, r.X1 + along, r.Y1 + band};
    }
  }
  if (aCall.Kind != Op::Warp) return aCall.Rect;
  // Starts empty-inverted so the first corner sets all four sides. The result is the box of the
  // corners truncated to whole pixels, one pixel wider and taller.
  VnRect area = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < 4; i++) {
    const int32_t x = static_cast<int32_t>(aCall.F[3 * i]), y = static_cast<int32_t>(aCall.F[3 * i + 1]);
    area = VnRect{x < area.X1 ? x : area.X1, y < area.Y1 ? y : area.Y1, x + 1 > area.X2 ? x + 1 : area.X2,
                  y + 1 > area.Y2 ? y + 1 : area.Y2};
  }
  return area;
}

// An opaque, overwriting call of at least 16 x 16 over part or all of what
// the given call drew, on the same destination (a fill, a tile, a scaling
// warp, a rounded shadow or a nine-part frame of the opaque photo): it
// hides that call's task, or cuts it on one side, on two, in four or down
// to a thin rim.
Call Generator::Cover(const Call& aOver) {
  // Fill is listed twice, so it comes twice as often as each other cover.
  static const Op kCovers[] = {Op::Fill, Op::Fill, Op::Tile, Op::Warp, Op::Shadow, Op::Frame};
  Call call;
  call.Kind = kCovers[random_.In(0, 5)];
  call.Dst = aOver.Dst;
  call.DstFrame = aOver.DstFrame;
  call.Clip = VnRect{-2000, -2000, 2000, 2000};
  const VnRect a = AreaOf(aOver);
  const int32_t w = a.X2 - a.X1, h = a.Y2 - a.Y1;
  // Each edge of the cover somewhere inside the area, at its edge, just
  // inside it or well beyond it.
  auto edge = [this](int32_t aLow, int32_t aExtent, int32_t aOutward) {
    const int32_t where = random_.In(0, 9);
    if (where < 3) return aLow + random_.In(0, aExtent > 0 ? aExtent : 0);
    if (where < 6) return aLow + (aOutward < 0 ? 1 : aExtent - 1);
    return aLow + (aOutward < 0 ? -random_.In(0, 20) : aExtent + random_.In(0, 20));
  };
  // Each side is chosen on its own, so the cover may hide the area whole, cut it on some sides, or
  // sit in its middle.
  VnRect r = {edge(a.X1, w, -1), edge(a.Y1, h, -1), edge(a.X1, w, 1), edge(a.Y1, h, 1)};
  // Narrow or inverted covers are widened to 16 to 24 pixels to the right or down. For example, X1
  // 40 and X2 45 make X2 56 to 64.
  if (r.X2 - r.X1 < 16) r.X2 = r.X1 + 16 + random_.In(0, 8);
  if (r.Y2 - r.Y1 < 16) r.Y2 = r.Y1 + 16 + random_.In(0, 8);
  call.Rect = r;
  const VnColor opaque = Rgba(static_cast<uint8_t>(random_.In(0, 255)), static_cast<uint8_t>(random_.In(0, 255)),
                              static_cast<uint8_t>(random_.In(0, 255)));
  const VnColor white = Rgba(255, 255, 255);
  // Fill and Shadow draw the opaque colour directly. Tile, Warp and Frame draw the opaque photo
  // with white, which leaves the photo's pixels as they are.
  for (VnColor& c : call.Colors) c = call.Kind == Op::Fill || call.Kind == Op::Shadow ? opaque : white;
  call.Src = 1;  // the photo, opaque
  call.SrcRect = VnRect{0, 0, 48, 48};
  // A frame cover draws all five parts. A shadow cover gets a blur of 0 to 4, and I[1..4] from 0
  // to 8.
  call.I[0] = call.Kind == Op::Frame ? 31 : random_.In(0, 4);  // all parts; the shadow's blur
  for (int i = 1; i < 5; i++) call.I[i] = random_.In(0, 8);
  // The corners equal the rectangle with weight 1, so a Warp cover is always a whole-pixel scaling
  // warp.
  const float x[4] = {(float)r.X1, (float)r.X2, (float)r.X2, (float)r.X1};
  const float y[4] = {(float)r.Y1, (float)r.Y1, (float)r.Y2, (float)r.Y2};
  for (int i = 0; i < 4; i++) {
    call.F[3 * i] = x[i];
    call.F[3 * i + 1] = y[i];
    call.F[3 * i + 2] = 1;
  }
  return call;
}

std::vector<Call> Generator::Scene(int32_t aCalls) {
  std::vector<Call> calls;
  // Three slots are made first, possibly some of them into the same slot, so early drawing calls
  // have slots to draw into and read from.
  for (int i = 0; i < 3; i++) calls.push_back(Slot(Op::Create));
  static const Op kDrawing[] = {Op::Fill,     Op::Fill,       Op::Border, Op::Line,    Op::Copy,
                                Op::Copy,     Op::Tile,       Op::Tile,   Op::Warp,    Op::Warp,
                                Op::Filter,   Op::FillPath,   Op::StrokePath, Op::Text, Op::Rounded,
                                Op::RoundedBorder, Op::Shadow, Op::Frame};
  const int32_t kinds = static_cast<int32_t>(sizeof kDrawing / sizeof kDrawing[0]);
  // Draws 6 in 100 creates, 3 frees, 6 writes and 85 drawing calls. A cover follows each drawing
  // call while there is room, so the list ends at exactly aCalls.
  while (static_cast<int32_t>(calls.size()) < aCalls) {
    const int32_t pick = random_.In(0, 99);
    if (pick < 6) {
      calls.push_back(Slot(Op::Create));
    } else if (pick < 9) {
      calls.push_back(Slot(Op::Free));
    } else if (pick < 15) {
      calls.push_back(Slot(Op::Write));
    } else {
      Call call;
      call.Kind = kDrawing[random_.In(0, kinds - 1)];
      // A rejected drawing call adds nothing, but the numbers it drew are used up.
      if (!Drawing(&call)) continue;
      calls.push_back(call);
      // An opaque cover over it, so that elimination meets every kind of
      // task cut in every way.
      if (static_cast<int32_t>(calls.size()) < aCalls) calls.push_back(Cover(call));
    }
  }
  return calls;
}

/*******************************************************************************
 * Drawing the calls
 ******************************************************************************/

const char16_t* const kTexts[] = {u"Deferred", u"Hidden task 0123", u"Wq", u"The quick brown fox"};

struct SceneState {
  VnBitmap* Screen;
  const SceneBitmaps* Bitmaps;
  VnFont* Font;
  // Slots start empty and are made by the scene's own Create calls.
  VnBitmap* Slots[kSlots] = {};
};

// Source numbers follow the same order as Generator::SizeOf. A slot source can be null when
// reduction left out its Create.
VnBitmap* SourceOf(const SceneState& aState, int32_t aSource) {
  if (aSource < 0) return nullptr;
  if (aSource < kFirstSlotSource) {
    const SceneBitmaps& b = *aState.Bitmaps;
    VnBitmap* const all[5] = {b.Badge, b.Photo, b.Bricks, b.Pennant, b.Glow};
    return all[aSource];
  }
  return aState.Slots[aSource - kFirstSlotSource];
}

// A null bitmap has no frame. A frame number is only checked against the upper end.
bool HasFrame(VnBitmap* aBitmap, int32_t aFrameNo) { return aBitmap && aFrameNo < aBitmap->NoOfVirtFrames; }

void DrawPath(const Call& aCall, VnBitmap* aDst) {
  const float w = (float)(aCall.Rect.X2 - aCall.Rect.X1), h = (float)(aCall.Rect.Y2 - aCall.Rect.Y1);
  // A positive Flag replaces the points with LongStar, given Flag as its first argument, the half
  // width and half height of the rectangle, and half the smaller side plus 2.
  VnPath* path = aCall.Flag > 0 ? LongStar(aCall.Flag, w / 2, h / 2, (w < h ? w : h) / 2 + 2) : VnCreatePath(1);
  if (path == nullptr) return;
  const int32_t n = aCall.I[0];
  if (aCall.Flag == 0) {
    // One subpath with room for n + 1 points: the start, n - 1 lines and the closing point.
    VnInitSubPath(path, 0, n + 1);
    VnBeginSubPath(path, 0, aCall.F[0], aCall.F[1]);
    for (int32_t i = 1; i < n; i++) VnAddSubPathLine(path, 0, aCall.F[2 * i], aCall.F[2 * i + 1]);
  }
  const VnColor* c = aCall.Colors;
  // Filled paths are always closed. Strokes are closed only when I[5] is set.
  if (aCall.Kind == Op::FillPath) {
    VnCloseSubPath(path, 0);
    VnFillPath(aDst, path, aCall.DstFrame, aCall.Clip, aCall.Rect, 0, VnPoint{0, 0}, c[0], c[1], c[2], c[3],
               aCall.Blend, aCall.I[2], aCall.I[1]);
  } else {
    if (aCall.I[5]) VnCloseSubPath(path, 0);
    // I[3] in quarter pixels gives stroke widths from 0.25 to 10.
    VnStrokePath(aDst, path, aCall.DstFrame, aCall.Clip, aCall.Rect, 0, VnPoint{0, 0}, (float)aCall.I[3] * 0.25f,
                 static_cast<uint32_t>(aCall.I[4]), 4.0f, c[0], c[1], c[2], c[3], aCall.Blend, aCall.I[2]);
  }
  VnFreePath(path);
}

void DrawFilter(const Call& aCall, VnBitmap* aDst, VnBitmap* aSrc, VnBitmap* aMask) {
  // I[2] picks the factor 0, 0.5 or 1.
  static const float kFactors[3] = {0.0f, 0.5f, 1.0f};
  VnFilterBitmap(aDst, aSrc, aMask, aCall.DstFrame, kFactors[aCall.I[2]], aCall.Clip, aCall.Rect, aCall.Pos,
                 aCall.Pos2, aCall.Flag, aCall.I[5], aCall.I[0], aCall.I[4], aCall.I[1], aCall.Colors[1],
                 aCall.I[3], aCall.Blend);
}

// The slot calls: create (and set every pixel), free, write through a lock.
void SlotCall(const Call& aCall, SceneState* aState, DeferredRun& aRun) {
  // The reference lets Create and Free replace the slot in SceneState itself.
  VnBitmap*& slot = aState->Slots[aCall.Dst];
  if (aCall.Kind == Op::Create) {
    // An existing bitmap in the slot is freed before a Create replaces it.
    if (slot) VnFreeBitmap(slot);
    slot = VnCreateBitmap(aCall.I[0], VnPoint{aCall.I[1], aCall.I[2]}, 0, aCall.I[3]);
    if (slot)
      for (int32_t f = 0; f < aCall.I[3]; f++)
        WritePattern(slot, f, VnRect{0, 0, aCall.I[1], aCall.I[2]}, static_cast<uint32_t>(aCall.I[4] + f),
                     aCall.I[5]);
  } else if (aCall.Kind == Op::Free) {
    if (slot) VnFreeBitmap(slot);
    slot = nullptr;
  } else if (slot && aCall.DstFrame < slot->NoOfVirtFrames && aCall.Rect.X1 < aCall.Rect.X2 &&
             aCall.Rect.Y1 < aCall.Rect.Y2 && aCall.Rect.X1 < slot->FrameSize.X && aCall.Rect.Y1 < slot->FrameSize.Y) {
    // Only a present slot, an existing frame and a non-empty rectangle whose corner lies inside
    // the frame are written.
    WritePattern(slot, aCall.DstFrame, aCall.Rect, static_cast<uint32_t>(aCall.I[0]), aCall.I[1]);
  }
  (void)aRun;
}

void DrawCall(const Call& aCall, SceneState* aState, DeferredRun& aRun) {
  // Slot calls draw nothing on the destination, so none of the checks below apply to them.
  if (aCall.Kind == Op::Create || aCall.Kind == Op::Free || aCall.Kind == Op::Write) {
    SlotCall(aCall, aState, aRun);
    return;
  }
  VnBitmap* dst = aCall.Dst < 0 ? aState->Screen : aState->Slots[aCall.Dst];
  // The screen must be a frame buffer and a slot must have format 0. Since reduction may remove a
  // Create, a slot can be absent or of another shape than the generator assumed.
  if (!HasFrame(dst, aCall.DstFrame) || dst->Format != (aCall.Dst < 0 ? VnSurfaceFormatFrameBuffer : 0)) return;
  VnBitmap* src = SourceOf(*aState, aCall.Src);
  // A call naming a source is skipped when the source is missing or lacks the frame.
  if (aCall.Src >= 0 && !HasFrame(src, aCall.SrcFrame)) return;
  const VnColor* c = aCall.Colors;
  const VnRect& r = aCall.Rect;
  const int32_t* i = aCall.I;
  const float* f = aCall.F;
  switch (aCall.Kind) {
    case Op::Fill:
      VnFillRectangle(dst, aCall.DstFrame, aCall.Clip, r, c[0], c[1], c[2], c[3], aCall.Blend);
      break;
    case Op::Border:
      VnDrawBorder(dst, aCall.DstFrame, aCall.Clip, r, i[0], c[0], c[1], c[2], c[3], aCall.Blend);
      break;
    case Op::Line:
      VnDrawLine(dst, aCall.DstFrame, aCall.Clip, aCall.Pos, aCall.Pos2, c[0], c[2], aCall.Blend);
      break;
    case Op::Copy:
      VnCopyBitmap(dst, src, aCall.DstFrame, aCall.SrcFrame, aCall.Clip, r, aCall.Pos, c[0], c[1], c[2], c[3],
                   aCall.Blend);
      break;
    case Op::Tile:
      VnTileBitmap(dst, src, aCall.DstFrame, aCall.SrcFrame, aCall.Clip, r, aCall.SrcRect, aCall.Pos, c[0], c[1],
                   c[2], c[3], aCall.Blend);
      break;
    case Op::Warp:
      VnWarpBitmap(dst, src, aCall.DstFrame, aCall.SrcFrame, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8],
                   f[9], f[10], f[11], aCall.Clip, aCall.SrcRect, c[0], c[1], c[2], c[3], aCall.Blend, aCall.Flag);
      break;
    case Op::Filter: {
      // The mask must be an Alpha8 bitmap; the filter is skipped otherwise.
      VnBitmap* mask = SourceOf(*aState, aCall.Mask);
      if (aCall.Mask >= 0 && (mask == nullptr || mask->Format != VnSurfaceFormatAlpha8)) return;
      // Checked again at draw time, because after reduction the slot may be another bitmap than
      // the generator saw.
      if (src->NoOfFrames > 1 || src == dst) return;
      DrawFilter(aCall, dst, src, mask);
      break;
    }
    case Op::FillPath:
    case Op::StrokePath:
      DrawPath(aCall, dst);
      break;
    case Op::Text:
      VnDrawText(dst, aState->Font, kTexts[i[0]], -1, aCall.DstFrame, aCall.Clip, r, aCall.Pos, 0, i[1], c[0],
                 c[1], c[2], c[3], aCall.Blend);
      break;
    case Op::Rounded:
      VnFillRoundedRectangle(dst, aCall.DstFrame, aCall.Clip, r, i[1], i[2], i[3], i[4], c[0], c[1], c[2], c[3],
                             aCall.Blend);
      break;
    case Op::RoundedBorder:
      // I[0] + 1 keeps the border width at 1 or more.
      VnDrawRoundedBorder(dst, aCall.DstFrame, aCall.Clip, r, i[0] + 1, i[1], i[2], i[3], i[4], c[0], c[1], c[2],
                          c[3], aCall.Blend);
      break;
    case Op::Shadow:
      VnDrawRoundedShadow(dst, aCall.DstFrame, aCall.Clip, r, i[1], i[2], i[3], i[4], i[0], c[0], aCall.Blend);
      break;
    case Op::Frame:
      // Each of bits 0 to 4 of I[0] turns one of the five frame parts on.
      VnDrawBitmapFrame(dst, src, aCall.DstFrame, aCall.SrcFrame, aCall.Clip, r, aCall.SrcRect, i[0] & 1, i[0] & 2,
                        i[0] & 4, i[0] & 8, i[0] & 16, c[0], c[1], c[2], c[3], aCall.Blend);
      break;
    default:
      break;
  }
}

// The calls, keep flags, bitmaps and font are captured by reference and must outlive the scene.
// The font and bitmaps are read when the scene runs, after SetUp of that run, so each run sees
// what SetUp left in font_ and bitmaps_.
DeferredScene SceneOf(const std::vector<Call>& aCalls, const SceneBitmaps& aBitmaps, VnFont* const& aFont,
                      const std::vector<bool>& aKeep) {
  // Left-out calls are skipped. Next runs after each call, which flushes only in a flushed run.
  return [&aCalls, &aBitmaps, &aFont, &aKeep](VnBitmap* aScreen, DeferredRun& aRun) {
    SceneState state{aScreen, &aBitmaps, aFont};
    for (size_t k = 0; k < aCalls.size(); k++) {
      if (!aKeep[k]) continue;
      DrawCall(aCalls[k], &state, aRun);
      aRun.Next();
    }
    // Every slot, null or not, goes to Compared, so DrawnTwice compares and frees the slots left
    // at the end.
    for (VnBitmap* slot : state.Slots) aRun.Compared.push_back(slot);
  };
}

}  // namespace

void SceneTest::ExpectRandomScenesSameWhenFlushed(uint32_t aFirstSeed, int32_t aNoOfScenes) {
  // VN_RANDOM_SCENES as "first,count", for example "500,3", runs seeds 500, 501 and 502. A value
  // with only a first seed keeps the given count.
  if (const char* seeds = std::getenv("VN_RANDOM_SCENES")) {
    unsigned first = aFirstSeed;
    int count = aNoOfScenes;
    if (std::sscanf(seeds, "%u,%d", &first, &count) >= 1) {
      aFirstSeed = first;
      aNoOfScenes = count;
    }
  }
  int32_t differing = 0;
  std::string first;
  for (int32_t n = 0; n < aNoOfScenes; n++) {
    const uint32_t seed = aFirstSeed + static_cast<uint32_t>(n);
    // Each seed gives a scene of 28 calls.
    const std::vector<Call> calls = Generator(seed, bitmaps_).Scene(28);
    std::vector<bool> keep(calls.size(), true);
    const std::string differs = DrawnAsFlushed(SceneOf(calls, bitmaps_, font_, keep));
    if (differs.empty()) continue;
    differing++;
    if (!first.empty()) continue;
    // The first scene that differs, reduced: leave out each call in turn
    // while the scene still differs.
    for (bool removed = true; removed;) {
      // Passes repeat until one removes nothing. Each pass goes from the last call to the first
      // and leaves a call out for good only if the scene still differs without it.
      removed = false;
      // Only the first differing scene is reduced. Later ones are only counted.
      for (size_t k = calls.size(); k-- > 0;) {
        if (!keep[k]) continue;
        keep[k] = false;
        if (!DrawnAsFlushed(SceneOf(calls, bitmaps_, font_, keep)).empty())
          removed = true;
        else
          keep[k] = true;
      }
    }
    // Lists the kept calls with their indices in the full scene, so the reduced scene can be
    // rebuilt.
    first = "seed " + std::to_string(seed) + ": " + differs + "; reduced to the calls:\n";
    for (size_t k = 0; k < calls.size(); k++)
      if (keep[k]) first += "  [" + std::to_string(k) + "] " + CallText(calls[k]) + "\n";
    // Runs the reduced scene once more and shows its difference, which can be another one than the
    // full scene's.
    first += "  now: " + DrawnAsFlushed(SceneOf(calls, bitmaps_, font_, keep)) + "\n";
  }
  // The count is printed even when all scenes match.
  std::printf("%d of %d random scenes differ when flushed after every call\n", differing, aNoOfScenes);
  EXPECT_EQ(differing, 0) << first;
}

}  // namespace vnscene

/*******************************************************************************
 * Reduced scenes
 ******************************************************************************/

namespace vnscene {

namespace {
// A clip wide enough to leave every drawing in these scenes unclipped.
const VnRect kAll = {-2000, -2000, 2000, 2000};
}  // namespace

// A perspective warp in four colours, then an opaque scaling warp over its
// middle: the older warp's piece right of the newer one is drawn as the
// whole warp draws it there.
void TwoWarpsIntoOneNativeBitmap(VnBitmap*, DeferredRun& aRun) {
  // The three pattern bitmaps have fixed seeds, so both runs draw the same pixels.
  VnBitmap* target = PatternBitmap(VnSurfaceFormatNative, 200, 80, 1, 11);
  VnBitmap* picture = PatternBitmap(VnSurfaceFormatNative, 32, 30, 1, 12);
  VnBitmap* other = PatternBitmap(VnSurfaceFormatNative, 40, 30, 1, 13);
  // Only target is compared. DrawnTwice frees it after reading it.
  aRun.Compared = {target};
  // Corners are top left (8.5, 4, weight 1.5), top right (196, 9, 1), bottom right (181.25, 77, 1)
  // and bottom left (14, 71.5, 1.5), each colour at its own corner, not blended.
  VnWarpBitmap(target, picture, 0, 0, 8.5f, 4, 1.5f, 196, 9, 1, 181.25f, 77, 1, 14, 71.5f, 1.5f, kAll,
               VnRect{0, 0, 32, 30}, Rgba(255, 40, 40), Rgba(40, 255, 40), Rgba(40, 40, 255), Rgba(255, 255, 40), 0, 0);
  aRun.Next();
  // Spans x 125 to 167 and runs from above the target's top to below its 80-row bottom, so it cuts
  // the first warp into a left and a right part.
  VnWarpBitmap(target, other, 0, 0, 125, -25, 1, 167, -25, 1, 167, 81, 1, 125, 81, 1, kAll, VnRect{3, 2, 20, 23},
               Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), 0, 0);
  aRun.Next();
  // The sources are freed only after the last flush point, when no queued task of this scene still
  // reads them.
  VnFreeBitmap(picture);
  VnFreeBitmap(other);
}

// A masked blur bounded by its source's frame, blending, reaching beyond
// the screen's right edge, then an opaque fill over its top: the rows left
// are blurred as the whole blur blurs them.
void MaskedBoundedBlurThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun, const SceneBitmaps& aBitmaps) {
  // The filter source is 20 x 43, which puts the bounded blur 10 pixels around it.
  VnBitmap* picture = PatternBitmap(VnSurfaceFormatNative, 20, 43, 1, 21);
  VnFillRectangle(aScreen, 0, kAll, VnRect{400, 60, 480, 200}, Rgba(20, 90, 160), Rgba(20, 90, 160),
                  Rgba(200, 90, 20), Rgba(200, 90, 20), 0);
  aRun.Next();
  // Using DrawFilter's argument order, Glow is the mask at (-4, 0), the blur radius is 10, bounded
  // is 1, tint mode is 0 with alpha 255, and blend is 1.
  VnFilterBitmap(aScreen, picture, aBitmaps.Glow, 0, 0.0f, kAll, VnRect{471, 101, 511, 164}, VnPoint{-10, -10},
                 VnPoint{-4, 0}, 0, 0, 10, 1, 0, Rgba(255, 255, 255), 255, 1);
  aRun.Next();
  // Covers rows 87 to 110, which hides the filter's rows 101 to 110 and leaves rows 111 to 163 to
  // the blur.
  VnFillRectangle(aScreen, 0, kAll, VnRect{0, 87, 480, 111}, Rgba(250, 250, 250), Rgba(250, 250, 250),
                  Rgba(250, 250, 250), Rgba(250, 250, 250), 0);
  aRun.Next();
  VnFreeBitmap(picture);
}

}  // namespace vnscene

namespace vnscene {

// A stroke that overwrites (it clears what it does not cover between its
// outermost crossings in each row), then a tile over its right part: the
// stroke is not cut across, so its rows keep their ends.
void StrokedPathThenOpaqueTile(VnBitmap* aScreen, DeferredRun& aRun) {
  // Fills the whole 480 x 272 area with a vertical gradient first, so cleared pixels show against
  // it.
  VnBitmap* tile = PatternBitmap(VnSurfaceFormatNative, 32, 32, 1, 31);
  VnFillRectangle(aScreen, 0, kAll, VnRect{0, 0, 480, 272}, Rgba(200, 180, 40), Rgba(200, 180, 40),
                  Rgba(40, 80, 200), Rgba(40, 80, 200), 0);
  aRun.Next();
  // Four points and no close, so the stroke is an open polyline.
  VnPath* path = VnCreatePath(1);
  VnInitSubPath(path, 0, 5);
  VnBeginSubPath(path, 0, 384.75f, 46.5f);
  VnAddSubPathLine(path, 0, 52.5f, 161.5f);
  VnAddSubPathLine(path, 0, 305.25f, 113.75f);
  VnAddSubPathLine(path, 0, 184.5f, 86);
  const VnColor green = Rgba(17, 129, 96);
  // Width 2.5, end cap style 2, 4.0 as the fourth number and blend 0. The rectangle starts at x
  // -195, left of the screen.
  VnStrokePath(aScreen, path, 0, kAll, VnRect{-195, 46, 219, 271}, 0, VnPoint{0, 0}, 2.5f, VN_PATH_END_CAP(2), 4.0f,
               green, green, green, green, 0, 0);
  VnFreePath(path);
  aRun.Next();
  // Covers x 88 to 254 and runs from above the screen to row 172, repeating the 12 x 12 middle of
  // the tile.
  VnTileBitmap(aScreen, tile, 0, 0, kAll, VnRect{88, -60, 254, 172}, VnRect{10, 10, 22, 22}, VnPoint{0, 0},
               Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), Rgba(255, 255, 255), 0);
  aRun.Next();
  VnFreeBitmap(tile);
}

}  // namespace vnscene

namespace vnscene {

// A fill, then a blur that overwrites over part of it: where the driver
// blurs native pixels the blur hides the fill there; where it does not
// (the one-byte drivers) the blur draws nothing and the fill stays.
void FillThenOverwritingBlur(VnBitmap* aScreen, DeferredRun& aRun, const SceneBitmaps& aBitmaps) {
  // Fills rows 50 to 199 over columns 100 to 399 with one opaque colour.
  VnFillRectangle(aScreen, 0, kAll, VnRect{100, 50, 400, 200}, Rgba(200, 60, 90), Rgba(200, 60, 90),
                  Rgba(200, 60, 90), Rgba(200, 60, 90), 0);
  aRun.Next();
  // No mask, blur radius 4, not bounded and blend 0, so where it draws it overwrites the fill.
  VnFilterBitmap(aScreen, aBitmaps.Photo, nullptr, 0, 0.0f, kAll, VnRect{150, 80, 230, 150}, VnPoint{-4, -4},
                 VnPoint{0, 0}, 0, 0, 4, 0, 0, Rgba(255, 255, 255), 255, 0);
  aRun.Next();
}

}  // namespace vnscene
