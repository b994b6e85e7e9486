// The bitmap resource reader: descriptor checks, metrics, frames used in
// place, decompressed frames and colour tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/lzw_stream_writer.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

const uint16_t kIdentityMapping[] = {VN_BITMAP_MAPPING_END};

// A compressed resource over the given streams (one per frame, laid out one
// after another).
struct CompressedBitmap {
  std::vector<uint32_t> Words;
  std::vector<VnBitmapFrameEntry> Frames;
  std::vector<uint32_t> Colors;
  std::vector<uint16_t> Mapping{VN_BITMAP_MAPPING_END};
  VnBitmapResource Resource{};

  CompressedBitmap(int32_t aFormat, int32_t aWidth, int32_t aHeight,
                   const std::vector<std::vector<uint8_t>>& aFrames) {
    for (const auto& frame : aFrames) {
      VnBitmapFrameEntry entry{};
      entry.Offset = static_cast<uint32_t>(Words.size() * 4);
      Frames.push_back(entry);
      const std::vector<uint32_t> stream = lzwtest::LiteralStream(frame);
      Words.insert(Words.end(), stream.begin(), stream.end());
    }
    Resource.Magic = VN_BITMAP_MAGIC;
    Resource.Format = aFormat;
    Resource.FrameWidth = aWidth;
    Resource.FrameHeight = aHeight;
    Resource.NoOfFrames = static_cast<int32_t>(aFrames.size());
    Resource.Compressed = 1;
    Resource.Name = "Test::Bitmap";
    Link();
  }
  void Link() {
    Resource.MappingTable = Mapping.data();
    Resource.FrameTable = Frames.data();
    Resource.PixelData = Words.data();
    Resource.ColorTable = Colors.empty() ? nullptr : Colors.data();
  }
};

std::vector<uint8_t> WordBytes(const std::vector<uint32_t>& aWords) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : aWords)
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
  return bytes;
}

class BitmapReader : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
  }
  void TearDown() override { VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0); }
};

TEST_F(BitmapReader, RecordFiguresOfTheBoard) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnBitmapResource), 52u);
  EXPECT_EQ(sizeof(VnBitmapFrameEntry), 24u);
  EXPECT_EQ(offsetof(VnBitmapResource, MappingTable), 24u);
  EXPECT_EQ(offsetof(VnBitmapResource, PixelData2), 36u);
  EXPECT_EQ(offsetof(VnBitmapResource, Name), 48u);
#endif
  EXPECT_EQ(offsetof(VnBitmapFrameEntry, Offset), 16u);
  EXPECT_EQ(offsetof(VnBitmapResource, NoOfFrames), 20u);
}

TEST_F(BitmapReader, InitAcceptsThisPixelDriver) {
  EXPECT_EQ(VnPixelDriverVariant, 0x0701u);
  EXPECT_EQ(VnBmpInit(), 1);
  VnBmpDone();
}

// Each refused descriptor stops the system with its error and the name.
TEST_F(BitmapReader, OpenRefusesForeignDescriptors) {
  const uint32_t nativePixels[] = {0x12345678u, 0, 0};
  const uint32_t badClut[] = {0x12345678u, 0};
  const uint16_t badRgb565[] = {0x005Cu, 0};
  struct Case {
    uint32_t Magic;
    int32_t Format;
    uint32_t Compressed;
    const void* Pixels;
    const uint32_t* Colors;
    int32_t Error;
  } cases[] = {
      {0x626D7063u, 1, 1, nullptr, nullptr, 233},
      {0x626D7068u, 1, 1, nullptr, nullptr, 233},
      {0x00000000u, 7, 1, nullptr, nullptr, 233},
      {VN_BITMAP_MAGIC, 6, 1, nullptr, nullptr, 234},
      {VN_BITMAP_MAGIC, 13, 1, nullptr, nullptr, 234},
      {VN_BITMAP_MAGIC, 0, 1, nullptr, nullptr, 234},
      {0x626D7065u, 1, 1, nullptr, nullptr, 235},
      {0x626D7066u, 7, 1, nullptr, nullptr, 235},
      {0x626D7067u, 12, 1, nullptr, nullptr, 235},
      {0x626D7065u, 6, 1, nullptr, nullptr, 234},  // the format is checked first
      {VN_BITMAP_MAGIC, 1, 0, nativePixels, nullptr, 236},
      {VN_BITMAP_MAGIC, 11, 0, nativePixels, badClut, 237},
      {VN_BITMAP_MAGIC, 7, 0, badRgb565, nullptr, 238},
  };
  for (const Case& c : cases) {
    VnBitmapResource resource{};
    resource.Magic = c.Magic;
    resource.Format = c.Format;
    resource.Compressed = c.Compressed;
    resource.PixelData = c.Pixels;
    resource.ColorTable = c.Colors;
    resource.Name = "Demo::Refused";
    vntest::ClearConsole();
    VN_EXPECT_PANIC(VnBmpOpen(&resource));
    const std::string expected =
        "VNTR ERROR: code: " + std::to_string(c.Error) + ", info: \"Demo::Refused\"";
    EXPECT_NE(vntest::Console().find(expected), std::string::npos)
        << "magic " << std::hex << c.Magic << " format " << std::dec << c.Format << ": "
        << vntest::Console();
  }
}

TEST_F(BitmapReader, OpenAcceptsMarkedDataOfThisLayout) {
  const uint32_t nativePixels[] = {VN_BITMAP_PIXEL_MARK, 0, 0};
  const uint32_t clut[] = {VN_BITMAP_PIXEL_MARK, 0};
  const uint16_t rgb565[] = {VN_BITMAP_RGB565_MARK, 0};
  const uint8_t alpha8[] = {0x77};
  struct Case {
    int32_t Format;
    const void* Pixels;
    const uint32_t* Colors;
  } cases[] = {{1, nativePixels, nullptr}, {11, alpha8, clut}, {7, rgb565, nullptr},
               {12, alpha8, nullptr}};
  for (const Case& c : cases) {
    VnBitmapResource resource{};
    resource.Magic = VN_BITMAP_MAGIC;
    resource.Format = c.Format;
    resource.PixelData = c.Pixels;
    resource.ColorTable = c.Colors;
    EXPECT_EQ(VnBmpOpen(&resource), &resource) << c.Format;
    VnBmpClose(&resource);
  }
  EXPECT_EQ(VnBmpOpen(nullptr), nullptr);
  EXPECT_EQ(vntest::Console(), "");
}

TEST_F(BitmapReader, MetricsGiveTheSurfaceFormatAndVirtualFrames) {
  const struct {
    int32_t Code;
    int32_t Surface;
  } formats[] = {{1, VnSurfaceFormatNative}, {7, VnSurfaceFormatRGB565},
                 {11, VnSurfaceFormatIndex8}, {12, VnSurfaceFormatAlpha8}};
  const uint16_t mapping[] = {2, 0, 1, 1, 0, VN_BITMAP_MAPPING_END};
  for (const auto& f : formats) {
    CompressedBitmap bitmap(f.Code, 5, 4, {{}, {}, {}});
    bitmap.Resource.FrameDelay = 40;
    int32_t format = -9, frames = 0, virtualFrames = 0, width = 0, height = 0, delay = 0;
    ASSERT_EQ(VnBmpGetMetrics(&bitmap.Resource, &format, &frames, &virtualFrames, &width, &height,
                              &delay),
              1);
    EXPECT_EQ(format, f.Surface);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(virtualFrames, 3);  // a table that starts with the end mark
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(delay, 40);
    uint16_t copied[8] = {0xAAAA};
    EXPECT_EQ(VnBmpLoadMappingTable(&bitmap.Resource, copied), 0);
    EXPECT_EQ(copied[0], 0xAAAA);

    bitmap.Resource.MappingTable = mapping;
    ASSERT_EQ(VnBmpGetMetrics(&bitmap.Resource, nullptr, nullptr, &virtualFrames, nullptr,
                              nullptr, nullptr),
              1);
    EXPECT_EQ(virtualFrames, 5);
    ASSERT_EQ(VnBmpLoadMappingTable(&bitmap.Resource, copied), 5);
    for (int i = 0; i < 5; i++) EXPECT_EQ(copied[i], mapping[i]);
  }
}

TEST_F(BitmapReader, FrameMetricsAreTheOpaqueAreas) {
  CompressedBitmap bitmap(1, 8, 8, {{}, {}});
  bitmap.Frames[0] = {1, 2, 3, 4, 0, 0};
  bitmap.Frames[1] = {0, 0, 8, 8, 0, 0};
  int32_t x = -1, y = -1, w = -1, h = -1;
  ASSERT_EQ(VnBmpGetFrameMetrics(&bitmap.Resource, 0, &x, &y, &w, &h), 1);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_EQ(VnBmpGetFrameMetrics(&bitmap.Resource, 1, &x, &y, &w, &h), 1);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{0, 0, 8, 8}));
  x = 77;
  EXPECT_EQ(VnBmpGetFrameMetrics(&bitmap.Resource, 2, &x, &y, &w, &h), 0);
  EXPECT_EQ(VnBmpGetFrameMetrics(&bitmap.Resource, -1, &x, &y, &w, &h), 0);
  EXPECT_EQ(x, 77);
}

// Uncompressed frames are used in place: rows of width + 2 pixels, native
// and RGB565 pixels one pixel after the frame's offset.
TEST_F(BitmapReader, UncompressedFramesAreUsedInPlace) {
  alignas(4) static uint8_t pixels[256] = {};
  static const uint32_t clut[] = {VN_BITMAP_PIXEL_MARK, 0xFF112233u, 0xFF445566u};
  const struct {
    int32_t Format;
    int32_t Bytes;
    int32_t Skip;
  } formats[] = {{1, 4, 4}, {7, 2, 2}, {11, 1, 0}, {12, 1, 0}};
  for (const auto& f : formats) {
    const uint32_t mark = f.Format == 7 ? VN_BITMAP_RGB565_MARK : VN_BITMAP_PIXEL_MARK;
    VnCopy(pixels, &mark, f.Format == 7 ? 2 : 4);
    VnBitmapFrameEntry frames[2] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 96, 0}};
    VnBitmapResource resource{};
    resource.Magic = VN_BITMAP_MAGIC;
    resource.Format = f.Format;
    resource.FrameWidth = 3;
    resource.FrameHeight = 2;
    resource.NoOfFrames = 2;
    resource.MappingTable = kIdentityMapping;
    resource.FrameTable = frames;
    resource.PixelData = pixels;
    resource.ColorTable = f.Format == 11 ? clut : nullptr;
    ASSERT_EQ(VnBmpOpen(&resource), &resource);
    VnSurfaceMemory memory{};
    ASSERT_EQ(VnBmpGetFrameMemory(&resource, 1, &memory), 1) << f.Format;
    EXPECT_EQ(memory.Pixel1, pixels + 96 + f.Skip);
    EXPECT_EQ(memory.Pitch1X, f.Bytes);
    EXPECT_EQ(memory.Pitch1Y, 5 * f.Bytes);
    EXPECT_EQ(memory.Pixel2, nullptr);
    EXPECT_EQ(memory.Clut, f.Format == 11 ? clut + 1 : nullptr);
    EXPECT_EQ(VnBmpGetFrameMemory(&resource, 2, &memory), 0);
    // Nothing to decompress, no colour table to load.
    EXPECT_EQ(VnBmpLoadFrame(&resource, 0, &memory), 0);
    uint32_t table[256];
    memory.Clut = table;
    EXPECT_EQ(VnBmpLoadClut(&resource, &memory), 0);
  }
}

TEST_F(BitmapReader, CompressedFramesHaveNoMemoryInPlace) {
  CompressedBitmap bitmap(12, 2, 2, {{1, 2, 3, 4}});
  VnSurfaceMemory memory{};
  EXPECT_EQ(VnBmpGetFrameMemory(&bitmap.Resource, 0, &memory), 0);
  EXPECT_EQ(memory.Pixel1, nullptr);
}

// Frames land row by row at the destination's pitch; the bytes between the
// rows stay as they were.
TEST_F(BitmapReader, LoadFrameWritesRowsAtThePitch) {
  const std::vector<uint8_t> frame0{1, 2, 3, 4, 5, 6};
  const std::vector<uint8_t> frame1{7, 8, 9, 10, 11, 12};
  CompressedBitmap bitmap(12, 3, 2, {frame0, frame1});
  std::vector<uint8_t> buffer(16, 0xEE);
  VnSurfaceMemory memory{buffer.data(), 1, 8, nullptr, 0, 0, nullptr};
  ASSERT_EQ(VnBmpLoadFrame(&bitmap.Resource, 1, &memory), 1);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{7, 8, 9, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 10, 11, 12, 0xEE,
                                          0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(VnBmpLoadFrame(&bitmap.Resource, 2, &memory), 0);
  EXPECT_EQ(VnBmpLoadFrame(&bitmap.Resource, -1, &memory), 0);
}

// A frame's stream is read no further than the data the frame owns: its
// size, or (size 0) up to the next frame's data. Here the first stream
// lacks its end code and holds 8 of the 16 pixels: what it holds is
// written, and the frame is refused for the rows it does not fill.
TEST_F(BitmapReader, FramesReadOnlyTheirOwnData) {
  lzwtest::CodeWriter writer;
  for (uint8_t b = 1; b <= 8; b++) writer.Code(b);
  const std::vector<uint32_t> unended = writer.Words();  // 72 bits in 3 words
  for (bool sized : {true, false}) {
    SCOPED_TRACE(sized ? "sized" : "up to the next frame");
    CompressedBitmap bitmap(12, 4, 4, {});
    bitmap.Words = unended;
    const std::vector<uint32_t> second = lzwtest::LiteralStream(std::vector<uint8_t>(16, 0x77));
    bitmap.Words.insert(bitmap.Words.end(), second.begin(), second.end());
    const uint32_t size = (uint32_t)unended.size() * 4;
    bitmap.Frames = {{0, 0, 0, 0, 0, sized ? size : 0}, {0, 0, 0, 0, size, 0}};
    bitmap.Resource.NoOfFrames = 2;
    bitmap.Link();
    // The first stream alone in a block of its exact size: reading past it
    // is an overflow the sanitizer reports.
    std::vector<uint32_t> alone(unended);
    if (sized) bitmap.Resource.PixelData = alone.data();
    std::vector<uint8_t> buffer(16, 0xEE);
    VnSurfaceMemory memory{buffer.data(), 1, 4, nullptr, 0, 0, nullptr};
    ASSERT_EQ(VnBmpLoadFrame(&bitmap.Resource, 0, &memory), VN_BITMAP_FRAME_REFUSED);
    EXPECT_EQ(vntest::TakeConsole(),
              "VNTR ERROR: code: 229, info1: \"Test::Bitmap\", info2: 0\r\n"
              "For details please visit https://docs.vantrel-gui.example/errors\r\n");
    for (int i = 0; i < 8; i++) EXPECT_EQ(buffer[i], i + 1) << i;
    // 96 bits hold at most 10 codes: the rest stays as it was.
    for (int i = 10; i < 16; i++) EXPECT_EQ(buffer[i], 0xEE) << i;
  }
}

// A bitmap laid out as the converter writes it into the firmware: constant
// arrays, each with its record beside it. Two Alpha8 frames of 3 x 2
// pixels, each a stream of literal codes: 0x10 to 0x60, 0xFF down to 0xAF.
VN_RESOURCE_SECTION static const uint32_t kConvertedPixels[] = {0x00C04010u, 0x404C0502u,
                                                                 0x7B7DDEFFu, 0x4055EBF6u};
VN_RESOURCE_EXTENT(kConvertedPixels);
static const VnBitmapFrameEntry kConvertedFrames[] = {{0, 0, 0, 0, 0u, 8u}, {0, 0, 0, 0, 8u, 8u}};
VN_RESOURCE_EXTENT(kConvertedFrames);
static const uint16_t kConvertedMapping[] = {VN_BITMAP_MAPPING_END};
VN_RESOURCE_EXTENT(kConvertedMapping);
const VnBitmapResource kConvertedBitmap = {
    VN_BITMAP_MAGIC, 12, 3, 2, 0, 2,
    kConvertedMapping, kConvertedFrames, kConvertedPixels, nullptr, nullptr, 1u,
    "Test::Converted"};

// The records of constant arrays are found in every program, the one on the
// emulated board too (where the start-up once left them zero, so that every
// resource was trusted): the bitmap as made opens and expands, and copies
// of its descriptor or frame table damaged after the converter wrote them
// are refused with the error line naming the bitmap.
TEST_F(BitmapReader, DamagedCopiesOfAConvertedBitmapAreRefused) {
  EXPECT_EQ(VnResourceBytesAt(kConvertedPixels), sizeof kConvertedPixels);
  EXPECT_EQ(VnResourceBytesAt(&kConvertedFrames[1]), sizeof(VnBitmapFrameEntry));
  EXPECT_EQ(VnResourceBytesAt(kConvertedMapping), sizeof kConvertedMapping);
  ASSERT_EQ(VnBmpOpen(&kConvertedBitmap), &kConvertedBitmap);
  const std::vector<uint8_t> expected[] = {{0x10, 0x20, 0x30, 0x40, 0x50, 0x60},
                                           {0xFF, 0xEF, 0xDF, 0xCF, 0xBF, 0xAF}};
  for (int32_t f = 0; f < 2; f++) {
    std::vector<uint8_t> buffer(6, 0xEE);
    VnSurfaceMemory memory{buffer.data(), 1, 3, nullptr, 0, 0, nullptr};
    ASSERT_EQ(VnBmpLoadFrame(&kConvertedBitmap, f, &memory), 1);
    EXPECT_EQ(buffer, expected[f]) << f;
  }
  EXPECT_EQ(vntest::TakeConsole(), "");

  // The pixels and the frame table the copies point to keep their records.
  struct Case {
    const char* What;
    void (*Damage)(VnBitmapResource&, VnBitmapFrameEntry*);
    int32_t Code, Info;
  } cases[] = {
      {"frame count 2 as 4000", [](VnBitmapResource& r, VnBitmapFrameEntry*) { r.NoOfFrames = 4000; },
       228, 4000},
      {"frame count -1", [](VnBitmapResource& r, VnBitmapFrameEntry*) { r.NoOfFrames = -1; }, 228, -1},
      {"second frame's offset at the end of the pixels",
       [](VnBitmapResource& r, VnBitmapFrameEntry* f) {
         f[1].Offset = sizeof kConvertedPixels;
         r.FrameTable = f;
       },
       229, 1},
      {"first frame's size past the pixels",
       [](VnBitmapResource& r, VnBitmapFrameEntry* f) {
         f[0].Size = sizeof kConvertedPixels + 4;
         r.FrameTable = f;
       },
       229, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    VnBitmapResource resource = kConvertedBitmap;
    VnBitmapFrameEntry frames[] = {kConvertedFrames[0], kConvertedFrames[1]};
    c.Damage(resource, frames);
    EXPECT_EQ(VnBmpOpen(&resource), nullptr);
    EXPECT_EQ(vntest::TakeConsole(),
              "VNTR ERROR: code: " + std::to_string(c.Code) + ", info1: \"Test::Converted\", info2: " +
                  std::to_string(c.Info) +
                  "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n");
  }
}

// Copies of the converted bitmap's descriptor damaged to a frame size or
// format its streams were not made for open as before (nothing recorded
// disagrees), but each stream, expanded, fills more or fewer bytes than the
// frame's rows: the frame is refused with the error line naming the bitmap
// and the frame, and VN_BITMAP_FRAME_REFUSED. Before, each loaded with 1.
TEST_F(BitmapReader, CopiesOfAConvertedBitmapOfAnotherSizeOrFormatAreRefusedWhenExpanded) {
  struct Case {
    const char* What;
    void (*Damage)(VnBitmapResource&);
  } cases[] = {
      {"width 3 as 4", [](VnBitmapResource& r) { r.FrameWidth = 4; }},
      {"width 3 as 2 (the stream is longer than the rows)", [](VnBitmapResource& r) { r.FrameWidth = 2; }},
      {"height 2 as 3", [](VnBitmapResource& r) { r.FrameHeight = 3; }},
      {"format RGB565", [](VnBitmapResource& r) { r.Format = VnColorFormatRGB565; }},
      {"format native", [](VnBitmapResource& r) { r.Format = VnColorFormatRGBA8888; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    VnBitmapResource resource = kConvertedBitmap;
    c.Damage(resource);
    ASSERT_EQ(VnBmpOpen(&resource), &resource);
    const int32_t pitch = resource.FrameWidth * vnresfmt::BytesPerPixel(resource.Format);
    for (int32_t f = 0; f < 2; f++) {
      std::vector<uint8_t> buffer(64, 0xEE);
      VnSurfaceMemory memory{buffer.data(), vnresfmt::BytesPerPixel(resource.Format), pitch,
                             nullptr, 0, 0, nullptr};
      EXPECT_EQ(VnBmpLoadFrame(&resource, f, &memory), VN_BITMAP_FRAME_REFUSED) << f;
      for (size_t i = (size_t)(pitch * resource.FrameHeight); i < buffer.size(); i++)
        ASSERT_EQ(buffer[i], 0xEE) << "written past the rows at " << i;
      EXPECT_EQ(vntest::TakeConsole(),
                "VNTR ERROR: code: 229, info1: \"Test::Converted\", info2: " + std::to_string(f) +
                    "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n");
    }
  }
}

#ifdef VN_TEST_ASAN
// Resource arrays are ordinary constants under AddressSanitizer: a read
// past one is reported (the sanitizer puts no guard zones around the
// variables of a section of their own).
VN_RESOURCE_SECTION static const uint32_t kResourcePixels[4] = {1, 2, 3, 4};

TEST(ResourceArrays, AReadPastOneIsReported) {
  volatile size_t index = 3;
  EXPECT_EQ(kResourcePixels[index], 4u);
  index = 4;
  EXPECT_DEATH((void)*(const volatile uint32_t*)&kResourcePixels[index], "global-buffer-overflow");
}
#endif

// Native pixels end premultiplied: channel x (alpha + 1) >> 8.
TEST_F(BitmapReader, NativeFramesArePremultiplied) {
  const std::vector<uint32_t> stored{0x80FF0000u, 0x00FFFFFFu, 0xFF123456u, 0x80FF8040u,
                                     0x01FFFFFFu, 0xFE808080u};
  const std::vector<uint32_t> expected{0x80800000u, 0x00000000u, 0xFF123456u, 0x80804020u,
                                       0x01010101u, 0xFE7F7F7Fu};
  CompressedBitmap bitmap(1, 3, 2, {WordBytes(stored)});
  std::vector<uint32_t> buffer(8, 0xDEADBEEFu);
  VnSurfaceMemory memory{buffer.data(), 4, 16, nullptr, 0, 0, nullptr};
  ASSERT_EQ(VnBmpLoadFrame(&bitmap.Resource, 0, &memory), 1);
  EXPECT_EQ(buffer[0], expected[0]);
  EXPECT_EQ(buffer[1], expected[1]);
  EXPECT_EQ(buffer[2], expected[2]);
  EXPECT_EQ(buffer[3], 0xDEADBEEFu);
  EXPECT_EQ(buffer[4], expected[3]);
  EXPECT_EQ(buffer[5], expected[4]);
  EXPECT_EQ(buffer[6], expected[5]);
  EXPECT_EQ(buffer[7], 0xDEADBEEFu);
}

TEST_F(BitmapReader, Rgb565FramesKeepTheirValues) {
  const std::vector<uint8_t> bytes{0x10, 0x84, 0xFF, 0xFF, 0x00, 0xF8, 0x1F, 0x00};
  CompressedBitmap bitmap(7, 2, 2, {bytes});
  std::vector<uint16_t> buffer(6, 0x5555);
  VnSurfaceMemory memory{buffer.data(), 2, 6, nullptr, 0, 0, nullptr};
  ASSERT_EQ(VnBmpLoadFrame(&bitmap.Resource, 0, &memory), 1);
  EXPECT_EQ(buffer, (std::vector<uint16_t>{0x8410, 0xFFFF, 0x5555, 0xF800, 0x001F, 0x5555}));
}

TEST_F(BitmapReader, LoadClutZeroesTheRestAndPremultiplies) {
  CompressedBitmap bitmap(11, 1, 1, {{0}});
  bitmap.Colors = {3, 0x80FF0000u, 0xFF00FF00u, 0x00FFFFFFu};
  bitmap.Link();
  std::vector<uint32_t> clut(256, 0x12345678u);
  VnSurfaceMemory memory{nullptr, 1, 1, nullptr, 0, 0, clut.data()};
  ASSERT_EQ(VnBmpLoadClut(&bitmap.Resource, &memory), 1);
  EXPECT_EQ(clut[0], 0x80800000u);
  EXPECT_EQ(clut[1], 0xFF00FF00u);
  EXPECT_EQ(clut[2], 0x00000000u);
  for (size_t i = 3; i < 256; i++) ASSERT_EQ(clut[i], 0u) << i;

  CompressedBitmap alpha(12, 1, 1, {{0}});
  alpha.Colors = {1, 0xFFFFFFFFu};
  alpha.Link();
  EXPECT_EQ(VnBmpLoadClut(&alpha.Resource, &memory), 0);
}

// A table that claims more than 256 entries fills the 256 and no more.
TEST_F(BitmapReader, LoadClutTakesAtMost256Entries) {
  CompressedBitmap bitmap(11, 1, 1, {{0}});
  bitmap.Colors.push_back(300);
  for (uint32_t i = 0; i < 300; i++) bitmap.Colors.push_back(0xFF000000u | i);
  bitmap.Link();
  std::vector<uint32_t> clut(256 + 8, 0xCAFEF00Du);
  VnSurfaceMemory memory{nullptr, 1, 1, nullptr, 0, 0, clut.data()};
  ASSERT_EQ(VnBmpLoadClut(&bitmap.Resource, &memory), 1);
  for (uint32_t i = 0; i < 256; i++) ASSERT_EQ(clut[i], 0xFF000000u | i) << i;
  for (size_t i = 256; i < clut.size(); i++) EXPECT_EQ(clut[i], 0xCAFEF00Du) << i;
}

// Through a flash-area reader the colour table is read one word at a time.
std::vector<const void*> gReads;
const void* RecordingReader(const void* aAddress) {
  gReads.push_back(aAddress);
  return aAddress;
}

TEST_F(BitmapReader, LoadClutReadsThroughTheFlashAreaReader) {
  CompressedBitmap bitmap(11, 1, 1, {{0}});
  bitmap.Colors = {4, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80808080u};
  bitmap.Link();
  const uint32_t* table = bitmap.Colors.data();
  VnRegisterFlashAreaReader(RecordingReader, table, table + bitmap.Colors.size() - 1, 64);
  gReads.clear();
  std::vector<uint32_t> clut(256, 1);
  VnSurfaceMemory memory{nullptr, 1, 1, nullptr, 0, 0, clut.data()};
  ASSERT_EQ(VnBmpLoadClut(&bitmap.Resource, &memory), 1);
  ASSERT_EQ(gReads.size(), 5u);
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(gReads[i], table + i);
  EXPECT_EQ(clut[0], 0xFF0000FFu);
  EXPECT_EQ(clut[3], 0x80404040u);
  EXPECT_EQ(clut[4], 0u);
}

}  // namespace
