// The bitmap converter round trip: RGBA frames converted into each resource
// format and compressed, then loaded through the firmware's bitmap reader,
// give back the pixels they were made from; so do the sample pictures that
// the build wrote as PNG files and converted into generated C++.
#include <gtest/gtest.h>

// The converters and the resources they generate come with
// tools/CMakeLists-resources.cmake, which defines VN_HAVE_CONVERTER_TESTS
// for the tests that link them.
#ifndef VN_HAVE_CONVERTER_TESTS
TEST(BitmapConverterWiring, ConvertersAreNotInTheBuild) {
  // When the converter libraries are not linked, the suite consists only of this skipped case, so
  // the run reports the converters as absent instead of passing with no cases.
  GTEST_SKIP() << "tools/CMakeLists-resources.cmake is not included by tools/CMakeLists.txt";
}
#else

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SampleAlpha8.h"
#include "SampleGrey8.h"
#include "SampleIndex8.h"
#include "SampleNative.h"
#include "SampleRGB565.h"
#include "bitmap_builder.h"
#include "sample_art.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

using bmpconv::BitmapData;
using bmpconv::BitmapInput;
using bmpconv::Image;

// What the firmware holds for an RGBA pixel: native pixels premultiplied
// (c x (a + 1) >> 8), RGB565 the top bits of each colour.
uint32_t Premultiplied(uint8_t aR, uint8_t aG, uint8_t aB, uint8_t aA) {
  // Alpha plus one as the factor keeps opaque colours exact and clears transparent ones: with a =
  // 255, c x 256 >> 8 = c; with a = 128, 200 x 129 >> 8 = 100; with a = 0 every colour becomes 0.
  auto p = [aA](uint32_t c) { return (c * (aA + 1u)) >> 8; };
  return static_cast<uint32_t>(aA) << 24 | p(aR) << 16 | p(aG) << 8 | p(aB);
}
uint16_t Rgb565Of(uint8_t aR, uint8_t aG, uint8_t aB) {
  // Only the top 5, 6 and 5 bits survive, and alpha is dropped: (255, 128, 0) gives 31 << 11 | 32
  // << 5 | 0 = 0xFC00.
  return static_cast<uint16_t>((aR >> 3) << 11 | (aG >> 2) << 5 | (aB >> 3));
}

using vnresfmt::BytesPerPixel;

// A frame loaded by the firmware into rows of aPitch bytes (with a guard
// of marked bytes between the rows), and its colour table.
struct Loaded {
  // Filled with 0xEE before loading, so any byte the loader leaves unwritten, or writes past a
  // row, can be seen afterwards.
  std::vector<uint8_t> Rows;
  // Filled with a marker word, so an Index8 pixel that reaches an entry the loader did not write
  // compares wrong.
  std::vector<uint32_t> Clut;
  int32_t Pitch = 0;
  int32_t RowBytes = 0;
  bool Ok = false;

  // Reads little-endian bytes at (aX, aY), which must lie inside the frame; Index8 resolves the
  // byte through Clut, and every other one-byte format returns the raw byte.
  uint32_t Pixel(int32_t aFormat, int32_t aX, int32_t aY) const {
    const uint8_t* p = &Rows[static_cast<size_t>(aY) * Pitch + static_cast<size_t>(aX) * BytesPerPixel(aFormat)];
    switch (aFormat) {
      case VnColorFormatRGBA8888:
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      case VnColorFormatRGB565: return p[0] | p[1] << 8;
      case VnColorFormatIndex8: return Clut[p[0]];
      default: return p[0];
    }
  }
  // Walks every row, because Rows holds exactly Pitch x FrameHeight bytes, and checks the Pitch
  // minus RowBytes guard bytes after each row's pixels.
  bool GuardsIntact() const {
    for (size_t y = 0; y * Pitch < Rows.size(); y++)
      for (int32_t x = RowBytes; x < Pitch; x++)
        if (Rows[y * Pitch + x] != 0xEE) return false;
    return true;
  }
};

Loaded LoadFrame(const VnBitmapResource* aBitmap, int32_t aFrame) {
  Loaded loaded;
  const int32_t bytes = BytesPerPixel(aBitmap->Format);
  loaded.RowBytes = aBitmap->FrameWidth * bytes;
  // The twelve extra bytes put a guard after each row: for a 7-pixel RGBA8888 frame, RowBytes is
  // 28 and Pitch is 40, so a loader that used the row width instead of the pitch would shift rows
  // or overwrite guards.
  loaded.Pitch = loaded.RowBytes + 12;
  loaded.Rows.assign(static_cast<size_t>(loaded.Pitch) * aBitmap->FrameHeight, 0xEE);
  loaded.Clut.assign(256, 0xDEADBEEFu);
  // Positional fields: the rows, the pixel size, the pitch and the colour table are set; the
  // members between them are null or zero.
  VnSurfaceMemory memory{loaded.Rows.data(), bytes, loaded.Pitch, nullptr, 0, 0, loaded.Clut.data()};
  loaded.Ok = VnBmpLoadFrame(aBitmap, aFrame, &memory) == 1;
  // Index8 pixels are only meaningful with the table loaded, so both calls must return 1 for the
  // frame to count as loaded.
  if (aBitmap->Format == VnColorFormatIndex8) loaded.Ok = loaded.Ok && VnBmpLoadClut(aBitmap, &memory) == 1;
  return loaded;
}

// What the firmware must hold for the RGBA pixel in the format.
uint32_t Expected(int32_t aFormat, const uint8_t* aRgba) {
  // RGBA8888 and Index8 both compare premultiplied words (Index8 after the table lookup); RGB565
  // compares the 565 value; Alpha8 and any other format keep only alpha.
  switch (aFormat) {
    case VnColorFormatRGBA8888:
    case VnColorFormatIndex8: return Premultiplied(aRgba[0], aRgba[1], aRgba[2], aRgba[3]);
    case VnColorFormatRGB565: return Rgb565Of(aRgba[0], aRgba[1], aRgba[2]);
    default: return aRgba[3];
  }
}

// The largest area of an all-opaque rectangle, by trying every rectangle.
int64_t LargestOpaqueArea(const Image& aImage) {
  // Alpha 255 is the only value treated as opaque; 254 is not.
  auto opaque = [&aImage](int32_t x, int32_t y) {
    return aImage.Rgba[(static_cast<size_t>(y) * aImage.Width + x) * 4 + 3] == 255;
  };
  int64_t best = 0;
  // Tries every corner pair and checks every pixel inside, so the cost grows with the sixth power
  // of the side; it is meant for small frames. A frame with no opaque pixel gives 0.
  for (int32_t y1 = 0; y1 < aImage.Height; y1++)
    for (int32_t x1 = 0; x1 < aImage.Width; x1++)
      for (int32_t y2 = y1; y2 < aImage.Height; y2++)
        for (int32_t x2 = x1; x2 < aImage.Width; x2++) {
          bool all = true;
          for (int32_t y = y1; y <= y2 && all; y++)
            for (int32_t x = x1; x <= x2 && all; x++) all = opaque(x, y);
          // Area is computed in 64 bits before comparing, so large frames cannot overflow the
          // product.
          if (all) best = std::max<int64_t>(best, int64_t{x2 - x1 + 1} * (y2 - y1 + 1));
        }
  return best;
}

// The frame's opaque area is an all-opaque rectangle of the largest area.
void ExpectOpaqueArea(const VnBitmapResource* aBitmap, int32_t aFrame, const Image& aImage) {
  // Starting at -1 makes a call that reports success without writing fail the bounds checks below.
  int32_t x = -1, y = -1, w = -1, h = -1;
  ASSERT_EQ(VnBmpGetFrameMetrics(aBitmap, aFrame, &x, &y, &w, &h), 1);
  // Only the area is compared, because several rectangles can share the largest area; the bounds
  // and per-pixel checks then prove that the reported rectangle is one of them.
  EXPECT_EQ(int64_t{w} * h, LargestOpaqueArea(aImage)) << "frame " << aFrame;
  ASSERT_GE(x, 0);
  ASSERT_GE(y, 0);
  ASSERT_LE(x + w, aImage.Width);
  ASSERT_LE(y + h, aImage.Height);
  for (int32_t j = y; j < y + h; j++)
    for (int32_t i = x; i < x + w; i++)
      ASSERT_EQ(aImage.Rgba[(static_cast<size_t>(j) * aImage.Width + i) * 4 + 3], 255);
}

class BitmapConverter : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each case gets a fresh default heap and an empty console, so every console comparison sees
    // only that case's own output.
    vntest::InitHeap();
    vntest::ClearConsole();
  }
};

// Random frames with a few colours and alphas, some opaque blocks.
Image RandomImage(std::mt19937* aRandom, int32_t aWidth, int32_t aHeight, int32_t aFormat,
                  const std::vector<uint32_t>& aPalette) {
  Image image;
  image.Width = aWidth;
  image.Height = aHeight;
  // Every colour and every decision comes from this one generator, so changing the number of draws
  // changes every later image of the same seed.
  std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFFFFu);
  for (int32_t i = 0; i < aWidth * aHeight; i++) {
    // With no palette, any 32-bit colour is used; with a palette, the alpha also comes from the
    // chosen entry.
    uint32_t c = aPalette.empty() ? any(*aRandom) : aPalette[any(*aRandom) % aPalette.size()];
    // Runs of equal pixels compress; opaque pixels make opaque areas.
    if (i > 0 && any(*aRandom) % 3 == 0) {
      const uint8_t* prev = &image.Rgba[(i - 1) * 4];
      // Rebuilds the previous pixel's packed word from its R, G, B and A bytes.
      c = prev[0] | prev[1] << 8 | prev[2] << 16 | static_cast<uint32_t>(prev[3]) << 24;
    } else if (aFormat == VnColorFormatRGB565 || (aPalette.empty() && any(*aRandom) % 2)) {
      c |= 0xFF000000u;
    }
    // Low byte first, so the stored order is R, G, B, A.
    for (int k = 0; k < 4; k++) image.Rgba.push_back(static_cast<uint8_t>(c >> (8 * k)));
  }
  return image;
}

TEST_F(BitmapConverter, EveryFormatRoundTripsThroughTheReader) {
  // A fixed seed makes every failing pixel reproducible.
  std::mt19937 random(20240611);
  const int32_t formats[] = {VnColorFormatRGBA8888, VnColorFormatRGB565, VnColorFormatIndex8,
                             VnColorFormatAlpha8};
  const struct {
    int32_t Width, Height, Frames;
  } sizes[] = {{1, 1, 1}, {7, 3, 2}, {40, 33, 3}, {200, 150, 1}};
  for (int32_t format : formats)
    for (const auto& size : sizes) {
      SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(size.Width) + " x " +
                   std::to_string(size.Height));
      std::vector<uint32_t> palette;
      if (format == VnColorFormatIndex8) {
        std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFFFFu);
        // 200 entries stay within the 256 colours Index8 accepts; every ninth entry (i = 0, 9, 18,
        // ...) is opaque, so frames get opaque pixels.
        for (int i = 0; i < 200; i++) palette.push_back(i % 9 == 0 ? any(random) | 0xFF000000u : any(random));
      }
      BitmapInput input;
      input.Name = "RoundTrip";
      input.Format = format;
      input.Delay = 33;
      for (int32_t f = 0; f < size.Frames; f++)
        input.Frames.push_back(RandomImage(&random, size.Width, size.Height, format, palette));
      BitmapData data;
      std::string error;
      ASSERT_TRUE(bmpconv::BuildBitmap(input, &data, &error)) << error;
      const VnBitmapResource resource = bmpconv::BitmapResourceOf(input, data);
      ASSERT_EQ(VnBmpOpen(&resource), &resource);
      int32_t surface = -9, frames = 0, virtualFrames = 0, width = 0, height = 0, delay = 0;
      ASSERT_EQ(VnBmpGetMetrics(&resource, &surface, &frames, &virtualFrames, &width, &height, &delay), 1);
      EXPECT_EQ(frames, size.Frames);
      // No mapping is given, so the virtual frames are just the real frames in order.
      EXPECT_EQ(virtualFrames, size.Frames);
      EXPECT_EQ(width, size.Width);
      EXPECT_EQ(height, size.Height);
      EXPECT_EQ(delay, 33);
      for (int32_t f = 0; f < size.Frames; f++) {
        const Loaded loaded = LoadFrame(&resource, f);
        ASSERT_TRUE(loaded.Ok);
        EXPECT_TRUE(loaded.GuardsIntact());
        const Image& image = input.Frames[f];
        for (int32_t y = 0; y < size.Height; y++)
          for (int32_t x = 0; x < size.Width; x++)
            ASSERT_EQ(loaded.Pixel(format, x, y),
                      Expected(format, &image.Rgba[(static_cast<size_t>(y) * size.Width + x) * 4]))
                << "frame " << f << " at " << x << ", " << y;
        // Limited to frames of at most 21 pixels (the 1 x 1 and 7 x 3 sizes) because the
        // brute-force search grows too fast for the others.
        if (size.Width * size.Height <= 7 * 3) ExpectOpaqueArea(&resource, f, image);
      }
    }
}

// Frames laid out for use in place hold, at the memory the reader hands
// out, what the same frames compressed expand to; the border around each
// frame is zero (RGB565: the frame's edge pixels, as loading makes it);
// the data, recorded at its size, is accepted, and its frames are
// exactly as long as the reader's bound: the pixels recorded one word
// shorter are refused.
TEST_F(BitmapConverter, InPlaceFramesHoldWhatTheStreamsExpandTo) {
  std::mt19937 random(35);
  const int32_t formats[] = {VnColorFormatRGBA8888, VnColorFormatRGB565, VnColorFormatIndex8,
                             VnColorFormatAlpha8};
  for (int32_t format : formats)
    for (const int32_t frameCount : {1, 3}) {
      SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(frameCount) + " frames");
      std::vector<uint32_t> palette;
      if (format == VnColorFormatIndex8)
        for (int i = 0; i < 12; i++) palette.push_back(random() | (i % 3 ? 0u : 0xFF000000u));
      BitmapInput input;
      input.Name = "InPlace";
      input.Format = format;
      // 5 x 3 frames; the border scan below assumes exactly this size.
      for (int32_t f = 0; f < frameCount; f++) input.Frames.push_back(RandomImage(&random, 5, 3, format, palette));
      BitmapData packed, placed;
      std::string error;
      ASSERT_TRUE(bmpconv::BuildBitmap(input, &packed, &error)) << error;
      // Copied before InPlace is set, so the compressed descriptor below describes the packed
      // build.
      const BitmapInput packedInput = input;
      input.InPlace = true;
      ASSERT_TRUE(bmpconv::BuildBitmap(input, &placed, &error)) << error;
      const VnBitmapResource compressed = bmpconv::BitmapResourceOf(packedInput, packed);
      VnBitmapResource resource = bmpconv::BitmapResourceOf(input, placed);
      EXPECT_EQ(resource.Compressed, 0u);
      vntest::RecordedResource colors(placed.ColorTable.data(), placed.ColorTable.size() * 4);
      {
        // Recorded four bytes short inside its own block, so its slot is released before the
        // full-size record: the reader must refuse the open and write an error carrying that code.
        vntest::RecordedResource pixels(placed.PixelWords.data(), placed.PixelWords.size() * 4 - 4);
        EXPECT_EQ(VnBmpOpen(&resource), nullptr);
        // TakeConsole also empties the buffer, so the empty-console check after the accepted open
        // sees only that open's output.
        EXPECT_NE(vntest::TakeConsole().find("code: 229"), std::string::npos);
      }
      vntest::RecordedResource pixels(placed.PixelWords.data(), placed.PixelWords.size() * 4);
      ASSERT_EQ(VnBmpOpen(&resource), &resource);
      EXPECT_EQ(vntest::TakeConsole(), "");
      const int32_t bytes = BytesPerPixel(format);
      for (int32_t f = 0; f < frameCount; f++) {
        // The packed build of the same frames, decoded by the loader, is the reference for the
        // in-place pixels.
        const Loaded loaded = LoadFrame(&compressed, f);
        ASSERT_TRUE(loaded.Ok);
        VnSurfaceMemory memory{};
        ASSERT_EQ(VnBmpGetFrameMemory(&resource, f, &memory), 1);
        // Pixels through the colour table, the border as stored.
        auto pixel = [&](int32_t x, int32_t y, bool aBorder) {
          // In-place frames carry a one-pixel border, so (x + 1, y + 1) addresses the stored
          // pixel, and x = -1 or y = -1 reads the border; Pitch1Y is the row stride.
          const uint8_t* p = static_cast<const uint8_t*>(memory.Pixel1) + (y + 1) * memory.Pitch1Y +
                             (x + 1) * bytes;
          uint32_t value = 0;
          std::memcpy(&value, p, (size_t)bytes);
          // Border bytes are compared raw, so an Index8 border is expected to be 0 itself, not an
          // entry that happens to map to 0.
          return format == VnColorFormatIndex8 && !aBorder ? memory.Clut[value] : value;
        };
        // Scans 7 x 5 positions, the frame plus its border ring.
        for (int32_t y = -1; y <= 3; y++)
          for (int32_t x = -1; x <= 5; x++) {
            const bool inside = x >= 0 && x < 5 && y >= 0 && y < 3;
            // For RGB565 the border repeats the nearest edge pixel: the corner (-1, 3) clamps to
            // (0, 2); other formats expect a zero border.
            const int32_t ex = std::clamp(x, 0, 4), ey = std::clamp(y, 0, 2);
            const uint32_t expected = inside || format == VnColorFormatRGB565 ? loaded.Pixel(format, ex, ey) : 0u;
            ASSERT_EQ(pixel(x, y, !inside), expected) << "frame " << f << " at " << x << ", " << y;
          }
      }
    }
}

// A large noisy frame fills the dictionary several times over.
TEST_F(BitmapConverter, LargeFramesSpanDictionaryResets) {
  std::mt19937 random(7);
  BitmapInput input;
  input.Name = "Noise";
  input.Format = VnColorFormatRGBA8888;
  // 480 x 272 random noise, with the palette empty so any colour can appear.
  input.Frames.push_back(RandomImage(&random, 480, 272, input.Format, {}));
  BitmapData data;
  std::string error;
  ASSERT_TRUE(bmpconv::BuildBitmap(input, &data, &error)) << error;
  const VnBitmapResource resource = bmpconv::BitmapResourceOf(input, data);
  const Loaded loaded = LoadFrame(&resource, 0);
  ASSERT_TRUE(loaded.Ok);
  // Every seventh row is checked across its full width, which keeps the run short while still
  // covering the whole stream.
  for (int32_t y = 0; y < 272; y += 7)
    for (int32_t x = 0; x < 480; x++)
      ASSERT_EQ(loaded.Pixel(input.Format, x, y),
                Expected(input.Format, &input.Frames[0].Rgba[(static_cast<size_t>(y) * 480 + x) * 4]));
}

TEST_F(BitmapConverter, OpaqueAreaIsTheLargestOpaqueRectangle) {
  std::mt19937 random(99);
  for (int trial = 0; trial < 60; trial++) {
    Image image;
    image.Width = 1 + static_cast<int32_t>(random() % 9);
    image.Height = 1 + static_cast<int32_t>(random() % 9);
    // A density d from 0 to 4 makes a pixel transparent with chance d/5: 0 gives fully opaque
    // frames, 4 mostly transparent ones.
    const uint32_t density = random() % 5;
    for (int32_t i = 0; i < image.Width * image.Height; i++)
      image.Rgba.insert(image.Rgba.end(), {1, 2, 3, static_cast<uint8_t>(random() % 5 < density ? 0 : 255)});
    VnBitmapFrameEntry entry{};
    bmpconv::OpaqueArea(image, &entry);
    EXPECT_EQ(int64_t{entry.OpaqueWidth} * entry.OpaqueHeight, LargestOpaqueArea(image)) << trial;
    for (int32_t j = entry.OpaqueY; j < entry.OpaqueY + entry.OpaqueHeight; j++)
      for (int32_t i = entry.OpaqueX; i < entry.OpaqueX + entry.OpaqueWidth; i++)
        ASSERT_EQ(image.Rgba[(static_cast<size_t>(j) * image.Width + i) * 4 + 3], 255);
  }
  Image clear{2, 2, std::vector<uint8_t>(16, 0)};
  // Pre-filled with nonzero values, so the check proves that OpaqueArea writes a zero rectangle
  // for a fully transparent frame instead of leaving old values behind.
  VnBitmapFrameEntry entry{9, 9, 9, 9, 0, 0};
  bmpconv::OpaqueArea(clear, &entry);
  EXPECT_EQ((std::vector<int32_t>{entry.OpaqueX, entry.OpaqueY, entry.OpaqueWidth, entry.OpaqueHeight}),
            (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(BitmapConverter, RefusesWhatTheFormatCannotHold) {
  auto build = [](int32_t aFormat, std::vector<Image> aFrames, std::vector<uint16_t> aMapping = {}) {
    BitmapInput input;
    input.Name = "Refused";
    input.Format = aFormat;
    input.Frames = std::move(aFrames);
    input.Mapping = std::move(aMapping);
    BitmapData data;
    std::string error;
    // A refusal must come with an error message; a successful build is not required to leave one.
    const bool ok = bmpconv::BuildBitmap(input, &data, &error);
    EXPECT_TRUE(ok || !error.empty());
    return ok;
  };
  const Image opaque{1, 1, {10, 20, 30, 255}};
  // Alpha 254 is one below opaque, and RGB565 already refuses it.
  const Image seeThrough{1, 1, {10, 20, 30, 254}};
  EXPECT_TRUE(build(VnColorFormatRGB565, {opaque}));
  EXPECT_FALSE(build(VnColorFormatRGB565, {seeThrough}));
  Image many{257, 1, {}};
  // 257 distinct colours, each pixel carrying i in red and i >> 8 in green.
  for (int i = 0; i < 257; i++) many.Rgba.insert(many.Rgba.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0, 255});
  EXPECT_FALSE(build(VnColorFormatIndex8, {many}));
  many.Width = 256;
  // Keeping the first 256 pixels leaves 256 distinct colours, which Index8 accepts.
  many.Rgba.resize(256 * 4);
  EXPECT_TRUE(build(VnColorFormatIndex8, {many}));
  // A 256 x 1 frame and a 1 x 1 frame in the same bitmap.
  EXPECT_FALSE(build(VnColorFormatIndex8, {many, seeThrough}));  // frames of two sizes
  EXPECT_FALSE(build(VnColorFormatAlpha8, {opaque, Image{2, 1, std::vector<uint8_t>(8, 1)}}));
  // The mapping names frame 1 of a single-frame bitmap.
  EXPECT_FALSE(build(VnColorFormatAlpha8, {opaque}, {0, 1}));
  EXPECT_FALSE(build(8, {opaque}));
  // A bitmap with no frames at all is refused.
  EXPECT_FALSE(build(VnColorFormatAlpha8, {}));
}

// The native pixels of the one-byte frame-buffer builds: LumA44 (alpha's top
// nibble, luminance of the premultiplied colour) and Index8 through the
// global palette (entry 1 + 36 r + 6 g + b of the opaque colour cube), the
// latter without a colour table of its own.
TEST_F(BitmapConverter, NativeOutputsOfTheOneByteBuilds) {
  struct Case {
    uint8_t Rgba[4];
    uint8_t LumA44;
    uint8_t Index8;
  };
  // The cube index follows each channel's level in steps of 51: (102, 153, 204) gives levels 2, 3
  // and 4, so 1 + 72 + 18 + 4 = 95. White gives 1 + 180 + 30 + 5 = 216, and a fully transparent
  // pixel gives 0 in both formats.
  const Case cases[] = {
      {{255, 255, 255, 255}, 0xFF, 216}, {{0, 0, 0, 255}, 0xF0, 1},      {{255, 0, 0, 255}, 0xF4, 181},
      {{0, 255, 0, 255}, 0xF9, 31},      {{0, 0, 255, 255}, 0xF1, 6},    {{200, 100, 50, 0}, 0x00, 0},
      {{255, 255, 255, 128}, 0x88, 238 + 7}, {{102, 153, 204, 255}, 0xF8, 1 + 36 * 2 + 6 * 3 + 4},
  };
  for (bool global : {false, true}) {
    BitmapInput input;
    input.Name = "OneByte";
    input.Format = global ? VnColorFormatIndex8 : VnColorFormatLumA44;
    input.GlobalPalette = global;
    Image frame{static_cast<int32_t>(std::size(cases)), 1, {}};
    for (const Case& c : cases) frame.Rgba.insert(frame.Rgba.end(), c.Rgba, c.Rgba + 4);
    input.Frames.push_back(frame);
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> table;
    std::string error;
    // With the global palette no table is passed, so the pixels must come from the fixed cube
    // alone.
    ASSERT_TRUE(bmpconv::FramePixels(frame, input.Format, global ? nullptr : &table, &bytes, &error))
        << error;
    ASSERT_EQ(bytes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++)
      EXPECT_EQ(bytes[i], global ? cases[i].Index8 : cases[i].LumA44) << "case " << i << (global ? " Index8" : " LumA44");
    BitmapData data;
    ASSERT_TRUE(bmpconv::BuildBitmap(input, &data, &error)) << error;
    // Neither output carries a colour table of its own, the LumA44 build included.
    EXPECT_TRUE(data.ColorTable.empty());
    EXPECT_EQ(bmpconv::BitmapResourceOf(input, data).Format, input.Format);
  }
}

// --- the sample pictures, converted at build time --------------------------------

Image SampleImage(sampleart::Rgba (*aPixel)(int32_t, int32_t, int32_t), int32_t aFrame) {
  // Builds the picture from the same sample functions the generated resources were made from, so
  // both sides of the comparison start from identical pixels.
  Image image{sampleart::kWidth, sampleart::kHeight, {}};
  for (int32_t y = 0; y < image.Height; y++)
    for (int32_t x = 0; x < image.Width; x++) {
      const sampleart::Rgba c = aPixel(aFrame, x, y);
      image.Rgba.insert(image.Rgba.end(), {c.R, c.G, c.B, c.A});
    }
  return image;
}

// Adapters give every sample one signature; the single-frame pictures ignore the frame number.
sampleart::Rgba NativePixel(int32_t f, int32_t x, int32_t y) { return sampleart::Native(f, x, y); }
sampleart::Rgba Rgb565Pixel(int32_t, int32_t x, int32_t y) { return sampleart::Rgb565(x, y); }
sampleart::Rgba IndexPixel(int32_t f, int32_t x, int32_t y) {
  // Index pixels are turned into RGBA through the sample palette, so they compare as premultiplied
  // words after the table lookup.
  return sampleart::PaletteEntry(sampleart::IndexPixel(f, x, y));
}
sampleart::Rgba GreyAlphaPixel(int32_t, int32_t x, int32_t y) { return sampleart::GreyAlpha(x, y); }
sampleart::Rgba GreyPixel(int32_t, int32_t x, int32_t y) {
  const uint8_t grey = sampleart::Grey(x, y);
  return {grey, grey, grey, grey};  // an Alpha8 bitmap takes the grey level
}

TEST_F(BitmapConverter, GeneratedSamplesLoadAsTheirPictures) {
  const struct {
    const VnBitmapResource* Bitmap;
    sampleart::Rgba (*Pixel)(int32_t, int32_t, int32_t);
    int32_t Format;
    int32_t Surface;
    int32_t Frames;
  } samples[] = {
      {&SampleNative_Descriptor, NativePixel, VnColorFormatRGBA8888, VnSurfaceFormatNative, sampleart::kNativeFrames},
      {&SampleRGB565_Descriptor, Rgb565Pixel, VnColorFormatRGB565, VnSurfaceFormatRGB565, 1},
      {&SampleIndex8_Descriptor, IndexPixel, VnColorFormatIndex8, VnSurfaceFormatIndex8, sampleart::kIndexFrames},
      {&SampleAlpha8_Descriptor, GreyAlphaPixel, VnColorFormatAlpha8, VnSurfaceFormatAlpha8, 1},
      {&SampleGrey8_Descriptor, GreyPixel, VnColorFormatAlpha8, VnSurfaceFormatAlpha8, 1},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.Bitmap->Name);
    ASSERT_EQ(VnBmpOpen(sample.Bitmap), sample.Bitmap);
    EXPECT_EQ(sample.Bitmap->Format, sample.Format);
    int32_t surface = -9, frames = 0, virtualFrames = 0, width = 0, height = 0, delay = -1;
    ASSERT_EQ(VnBmpGetMetrics(sample.Bitmap, &surface, &frames, &virtualFrames, &width, &height, &delay), 1);
    EXPECT_EQ(surface, sample.Surface);
    EXPECT_EQ(frames, sample.Frames);
    EXPECT_EQ(width, sampleart::kWidth);
    EXPECT_EQ(height, sampleart::kHeight);
    for (int32_t f = 0; f < sample.Frames; f++) {
      const Image image = SampleImage(sample.Pixel, f);
      const Loaded loaded = LoadFrame(sample.Bitmap, f);
      ASSERT_TRUE(loaded.Ok);
      for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
          ASSERT_EQ(loaded.Pixel(sample.Format, x, y),
                    Expected(sample.Format, &image.Rgba[(static_cast<size_t>(y) * width + x) * 4]))
              << "frame " << f << " at " << x << ", " << y;
      if (sample.Format != VnColorFormatAlpha8) ExpectOpaqueArea(sample.Bitmap, f, image);
    }
  }
  // The native sample: its delay, its mapping and the opaque block.
  int32_t virtualFrames = 0, delay = 0;
  // Null pointers skip the outputs that are not wanted here.
  ASSERT_EQ(VnBmpGetMetrics(&SampleNative_Descriptor, nullptr, nullptr, &virtualFrames, nullptr, nullptr, &delay), 1);
  EXPECT_EQ(delay, 120);
  EXPECT_EQ(virtualFrames, 4);
  uint16_t mapping[4] = {};
  ASSERT_EQ(VnBmpLoadMappingTable(&SampleNative_Descriptor, mapping), 4);
  // Frame 1 is replayed as the fourth virtual frame.
  EXPECT_EQ((std::vector<uint16_t>(mapping, mapping + 4)), (std::vector<uint16_t>{0, 1, 2, 1}));
  int32_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(VnBmpGetFrameMetrics(&SampleNative_Descriptor, 1, &x, &y, &w, &h), 1);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{4, 2, 13, 11}));
  // An RGB565 frame is always opaque, so its opaque area is the whole picture.
  ASSERT_EQ(VnBmpGetFrameMetrics(&SampleRGB565_Descriptor, 0, &x, &y, &w, &h), 1);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}),
            (std::vector<int32_t>{0, 0, sampleart::kWidth, sampleart::kHeight}));
  EXPECT_EQ(SampleIndex8_Descriptor.ColorTable[0], 33u);  // 40 entries, the 8 transparent ones as one
}

// Beside each array of a generated bitmap its size is recorded, exactly; a
// copy of the descriptor with an inflated frame count is then refused by
// the reader, which no longer reads past the frame table.
TEST_F(BitmapConverter, GeneratedTablesAreRecordedAtTheirSizes) {
  for (const VnBitmapResource* bitmap :
       {&SampleNative_Descriptor, &SampleRGB565_Descriptor, &SampleIndex8_Descriptor}) {
    SCOPED_TRACE(bitmap->Name);
    // The recorded size must be exactly one entry per frame, neither padded nor short.
    EXPECT_EQ(VnResourceBytesAt(bitmap->FrameTable), bitmap->NoOfFrames * sizeof(VnBitmapFrameEntry));
    const VnBitmapFrameEntry& last = bitmap->FrameTable[bitmap->NoOfFrames - 1];
    // The pixel data ends where the last frame ends, which assumes the frames are stored in order.
    EXPECT_EQ(VnResourceBytesAt(bitmap->PixelData), last.Offset + last.Size);
    size_t mapping = 1;
    while (bitmap->MappingTable[mapping - 1] != VN_BITMAP_MAPPING_END) mapping++;
    EXPECT_EQ(VnResourceBytesAt(bitmap->MappingTable), mapping * 2);
    if (bitmap->ColorTable)
      EXPECT_EQ(VnResourceBytesAt(bitmap->ColorTable), (bitmap->ColorTable[0] + 1) * 4);
    VnBitmapResource inflated = *bitmap;
    // A count of 4000 lies far past the recorded frame table, so the open must fail before reading
    // any entry beyond the table.
    inflated.NoOfFrames = 4000;
    EXPECT_EQ(VnBmpOpen(&inflated), nullptr);
    // Compared as exact text, including the resource name, the count and the CR LF line ends.
    EXPECT_EQ(vntest::TakeConsole(), std::string("VNTR ERROR: code: 228, info1: \"") + bitmap->Name +
                                         "\", info2: 4000\r\nFor details please visit "
                                         "https://docs.vantrel-gui.example/errors\r\n");
  }
}

}  // namespace

#endif  // VN_HAVE_CONVERTER_TESTS
