// Bitmaps loaded from damaged resources: fields that no converter writes
// stay inside the frame and never overflow, tables that disagree with the
// sizes recorded beside them are refused with an error line, while every
// valid resource loads as before.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/lzw_stream_writer.h"
#include "support/vngfx_core_fixture.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

using vngfxtest::GfxCore;

class DamagedBitmaps : public GfxCore {
 protected:
  void TearDown() override {
    VnReleaseDecompressBuffers();
    GfxCore::TearDown();
  }
};

// The opaque area of a frame becomes its opaque rectangle cut at the
// frame's edges: a valid area as it is, a damaged one (even one whose far
// edge does not fit 32 bits) within the frame.
TEST_F(DamagedBitmaps, OpaqueAreasStayInsideTheFrame) {
  constexpr int32_t kWidth = 4, kHeight = 3;
  const std::vector<uint32_t> stream =
      lzwtest::LiteralStream(std::vector<uint8_t>(kWidth * kHeight * 4, 0xFF));
  const uint16_t mapping[] = {VN_BITMAP_MAPPING_END};
  struct Case {
    int32_t X, Y, Width, Height;
    VnRect Expected;
  } cases[] = {
      {1, 1, 2, 1, {1, 1, 3, 2}},                              // valid: unchanged
      {0, 0, kWidth, kHeight, {0, 0, kWidth, kHeight}},        // the whole frame
      {0, 0, 0, 0, {0, 0, 0, 0}},                              // none
      {-1895563264, -1465348209, -538976289, -1600085856, {0, 0, 0, 0}},  // sums beyond 32 bits
      {2, 1, INT32_MAX, INT32_MAX, {2, 1, kWidth, kHeight}},
      {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, {kWidth, 0, kWidth, 0}},  // far edges -1 and beyond
      {1, 2, -5, -1, {1, 2, 1, 2}},                            // negative sizes: empty
      {-3, -3, 5, 4, {0, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    VnBitmapFrameEntry frame{c.X, c.Y, c.Width, c.Height, 0, (uint32_t)(stream.size() * 4)};
    VnBitmapResource resource{};
    resource.Magic = VN_BITMAP_MAGIC;
    resource.Format = VnColorFormatRGBA8888;
    resource.FrameWidth = kWidth;
    resource.FrameHeight = kHeight;
    resource.NoOfFrames = 1;
    resource.MappingTable = mapping;
    resource.FrameTable = &frame;
    resource.PixelData = stream.data();
    resource.Compressed = 1;
    resource.Name = "Test::Damaged";
    VnBitmap* bitmap = VnLoadBitmap(&resource);
    ASSERT_NE(bitmap, nullptr) << c.X;
    const VnRect r = bitmap->Frames[0].OpaqueRect;
    EXPECT_EQ(r.X1, c.Expected.X1) << c.X << " " << c.Width;
    EXPECT_EQ(r.Y1, c.Expected.Y1) << c.Y << " " << c.Height;
    EXPECT_EQ(r.X2, c.Expected.X2) << c.X << " " << c.Width;
    EXPECT_EQ(r.Y2, c.Expected.Y2) << c.Y << " " << c.Height;
    VnFreeBitmap(bitmap);
    VnCleanSurfaceCache(&resource);
  }
  EXPECT_EQ(vntest::Console(), "");
}

// An Index8 bitmap of three 4 x 2 frames, a colour table of two colours
// and a mapping table of four virtual frames, as the converter lays it out:
// each table in a heap block of exactly its size, recorded as the
// converter records the arrays it generates.
struct RecordedIndex8Bitmap {
  std::vector<VnBitmapFrameEntry> Frames;
  std::vector<uint32_t> Words;
  std::vector<uint32_t> Colors{2u, 0xFF102030u, 0x80FFFFFFu};
  std::vector<uint16_t> Mapping{0, 1, 2, 1, VN_BITMAP_MAPPING_END};
  VnBitmapResource Resource{};

  RecordedIndex8Bitmap() {
    std::vector<uint32_t> words;
    std::vector<VnBitmapFrameEntry> frames;
    for (uint8_t f = 0; f < 3; f++) {
      const std::vector<uint32_t> stream = lzwtest::LiteralStream(std::vector<uint8_t>(8, f % 2));
      frames.push_back(VnBitmapFrameEntry{0, 0, 4, 2, (uint32_t)(words.size() * 4),
                                          (uint32_t)(stream.size() * 4)});
      words.insert(words.end(), stream.begin(), stream.end());
    }
    Frames.assign(frames.begin(), frames.end());  // blocks of their exact sizes
    Words.assign(words.begin(), words.end());
    Resource.Magic = VN_BITMAP_MAGIC;
    Resource.Format = VnColorFormatIndex8;
    Resource.FrameWidth = 4;
    Resource.FrameHeight = 2;
    Resource.NoOfFrames = 3;
    Resource.MappingTable = Mapping.data();
    Resource.FrameTable = Frames.data();
    Resource.PixelData = Words.data();
    Resource.ColorTable = Colors.data();
    Resource.Compressed = 1;
    Resource.Name = "Test::Recorded";
  }
};

// The console lines of an error with a text and a number.
std::string ErrorLine(int32_t aCode, const char* aText, int32_t aNumber) {
  return "VNTR ERROR: code: " + std::to_string(aCode) + ", info1: \"" + aText +
         "\", info2: " + std::to_string(aNumber) +
         "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n";
}

// The console lines of an error with an address and a number.
std::string AddressLine(int32_t aCode, const void* aAddress, int32_t aNumber) {
  char address[32];
  std::snprintf(address, sizeof address, "%0*llX", (int)(2 * sizeof(void*)),
                (unsigned long long)(uintptr_t)aAddress);
  return "VNTR ERROR: code: " + std::to_string(aCode) + ", info1: " + address +
         ", info2: " + std::to_string(aNumber) +
         "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n";
}

// The console lines of error 132 of VnLoadBitmap: the resource's address.
std::string RefusedLine(const void* aResource) { return AddressLine(132, aResource, 0); }

// What loading a bitmap edited as a case says: nothing for a case that
// keeps it whole (code 0), else the case's error line naming aName and the
// refusal, with no bitmap made.
void ExpectLoadedOrRefused(const VnBitmap* aLoaded, int32_t aCode, const char* aName, int32_t aInfo,
                           const void* aResource) {
  if (aCode == 0) {
    EXPECT_NE(aLoaded, nullptr);
    EXPECT_EQ(vntest::TakeConsole(), "");
  } else {
    EXPECT_EQ(aLoaded, nullptr);
    EXPECT_EQ(vntest::TakeConsole(), ErrorLine(aCode, aName, aInfo) + RefusedLine(aResource));
  }
}

// A bitmap resource edited after the converter made it (a frame count
// inflated, a frame offset far beyond the pixels, a mapping table's end mark
// overwritten, a colour count above the table's): each read past its table
// before. Now the table is checked against its recorded size when the
// bitmap is opened: one error line with the bitmap's name and the value
// that breaks it, then error 132, no bitmap, and nothing read outside the
// resource's blocks.
TEST_F(DamagedBitmaps, TablesThatDisagreeWithTheirRecordedSizesAreRefused) {
  struct Case {
    const char* What;
    std::function<void(RecordedIndex8Bitmap&)> Damage;
    int32_t Code, Info;  // 0: loads
  } cases[] = {
      {"as made", [](RecordedIndex8Bitmap&) {}, 0, 0},
      {"frame count 3 as 4000", [](RecordedIndex8Bitmap& b) { b.Resource.NoOfFrames = 4000; }, 228,
       4000},
      {"frame count -1", [](RecordedIndex8Bitmap& b) { b.Resource.NoOfFrames = -1; }, 228, -1},
      {"frame offset 0x7FFFFF00", [](RecordedIndex8Bitmap& b) { b.Frames[1].Offset = 0x7FFFFF00u; },
       229, 1},
      {"last frame's size past the pixels",
       [](RecordedIndex8Bitmap& b) { b.Frames[2].Size += 4; }, 229, 2},
      {"mapping table without its end mark",
       [](RecordedIndex8Bitmap& b) { b.Mapping[4] = 1; }, 230, 5},
      {"three colours counted in a table of two",
       [](RecordedIndex8Bitmap& b) { b.Colors[0] = 3; }, 231, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RecordedIndex8Bitmap bitmap;
    c.Damage(bitmap);
    vntest::RecordedResource frames(bitmap.Frames.data(), bitmap.Frames.size() * sizeof(VnBitmapFrameEntry));
    vntest::RecordedResource pixels(bitmap.Words.data(), bitmap.Words.size() * 4);
    vntest::RecordedResource colors(bitmap.Colors.data(), bitmap.Colors.size() * 4);
    vntest::RecordedResource mapping(bitmap.Mapping.data(), bitmap.Mapping.size() * 2);
    VnBitmap* loaded = VnLoadBitmap(&bitmap.Resource);
    if (loaded != nullptr) {
      // Every frame mapped and loaded, as drawing would.
      for (int32_t v = 0; v < loaded->NoOfVirtFrames; v++)
        if (VnBitmapLock* lock = VnLockBitmap(loaded, v, VnRect{0, 0, 4, 2}, 1, 0)) VnUnlockBitmap(lock);
      VnFreeBitmap(loaded);
    }
    VnCleanSurfaceCache(&bitmap.Resource);
    ExpectLoadedOrRefused(loaded, c.Code, "Test::Recorded", c.Info, &bitmap.Resource);
  }
}

// The pixels of a native bitmap's frame, row by row.
std::vector<uint32_t> NativePixels(VnBitmap* aBitmap) {
  std::vector<uint32_t> pixels;
  const VnPoint size = aBitmap->FrameSize;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, VnRect{0, 0, size.X, size.Y}, 1, 0);
  if (!lock) return pixels;
  for (int32_t y = 0; y < size.Y; y++)
    for (int32_t x = 0; x < size.X; x++) {
      uint32_t p;
      std::memcpy(&p, static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1 + 4 * x, 4);
      pixels.push_back(p);
    }
  VnUnlockBitmap(lock);
  return pixels;
}

// The compressed Index8 bitmap edited to a frame size or format its streams
// were not made for: each stream expands to more or fewer bytes than the
// frame's rows. Before, every frame loaded sheared or half-written without
// a word. Now the frame is refused when it is expanded: loaded at once (as
// the firmware loads bitmaps that are not animated), the bitmap is refused
// when loaded, with the error line naming it and the frame, then 132;
// loaded lazily, the bitmap is made and its first drawing reports the frame
// and error 135 once, after which the frames of the refused surface draw
// nothing (RGB565, which has no transparency: black) and the surface is
// not kept for the resource.
TEST_F(DamagedBitmaps, FramesWhoseStreamsDoNotExpandToTheirSizeAreRefused) {
  struct Case {
    const char* What;
    void (*Damage)(VnBitmapResource&);
    bool Black;  // refused frames draw black
  } cases[] = {
      {"as made", nullptr, false},
      {"width 4 as 5", [](VnBitmapResource& r) { r.FrameWidth = 5; }, false},
      {"width 4 as 3 (the streams are longer than the rows)", [](VnBitmapResource& r) { r.FrameWidth = 3; },
       false},
      {"height 2 as 3", [](VnBitmapResource& r) { r.FrameHeight = 3; }, false},
      {"format RGB565", [](VnBitmapResource& r) { r.Format = VnColorFormatRGB565; }, true},
      {"format native", [](VnBitmapResource& r) { r.Format = VnColorFormatRGBA8888; }, false},
  };
  const int32_t lazyOnlyIfAnimated = VnLazyLoadBitmapsIfAnimatedOnly;
  for (const Case& c : cases)
    for (bool lazy : {false, true}) {
      SCOPED_TRACE(std::string(c.What) + (lazy ? ", loaded lazily" : ", loaded at once"));
      VnLazyLoadBitmapsIfAnimatedOnly = lazy ? 0 : 1;  // the bitmap is not animated
      RecordedIndex8Bitmap bitmap;
      if (c.Damage) c.Damage(bitmap.Resource);
      vntest::RecordedResource frames(bitmap.Frames.data(), bitmap.Frames.size() * sizeof(VnBitmapFrameEntry));
      vntest::RecordedResource pixels(bitmap.Words.data(), bitmap.Words.size() * 4);
      vntest::RecordedResource colors(bitmap.Colors.data(), bitmap.Colors.size() * 4);
      vntest::RecordedResource mapping(bitmap.Mapping.data(), bitmap.Mapping.size() * 2);
      VnBitmap* loaded = VnLoadBitmap(&bitmap.Resource);
      if (c.Damage && !lazy) {
        ExpectLoadedOrRefused(loaded, 229, "Test::Recorded", 0, &bitmap.Resource);
        VnCleanSurfaceCache(&bitmap.Resource);
        continue;
      }
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(vntest::TakeConsole(), "");
      // Every virtual frame drawn twice over a filled destination.
      VnBitmap* destination = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{8, 8}, 0, 1);
      const VnColor white{0xFF, 0xFF, 0xFF, 0xFF}, fill{0x12, 0x34, 0x56, 0xFF};
      VnFillRectangle(destination, 0, VnRect{0, 0, 8, 8}, VnRect{0, 0, 8, 8}, fill, fill, fill, fill, 0);
      std::vector<uint32_t> refused = NativePixels(destination);
      for (int32_t y = 1; y < 3 && c.Black; y++)
        for (int32_t x = 1; x < 5; x++) refused[(size_t)(y * 8 + x)] = 0xFF000000u;
      for (int32_t round = 0; round < 2; round++) {
        for (int32_t v = 0; v < loaded->NoOfVirtFrames; v++)
          VnCopyBitmap(destination, loaded, 0, v, VnRect{0, 0, 8, 8}, VnRect{1, 1, 6, 4}, VnPoint{0, 0},
                       white, white, white, white, 1);
        const std::vector<uint32_t> drawn = NativePixels(destination);
        EXPECT_EQ(drawn == refused, c.Damage != nullptr) << round;
        EXPECT_EQ(vntest::TakeConsole(), c.Damage && round == 0
                                             ? ErrorLine(229, "Test::Recorded", 0) +
                                                   AddressLine(135, &bitmap.Resource, 0)
                                             : "")
            << round;
      }
      VnFreeBitmap(destination);
      VnFreeBitmap(loaded);
      // A refused surface is not kept for the resource: loading the bitmap
      // again and drawing finds the damage again.
      if (c.Damage) {
        loaded = VnLoadBitmap(&bitmap.Resource);
        ASSERT_NE(loaded, nullptr);
        if (VnBitmapLock* lock = VnLockBitmap(loaded, 0, VnRect{0, 0, 1, 1}, 1, 0)) VnUnlockBitmap(lock);
        EXPECT_EQ(vntest::TakeConsole(),
                  ErrorLine(229, "Test::Recorded", 0) + AddressLine(135, &bitmap.Resource, 0));
        VnFreeBitmap(loaded);
      }
      VnCleanSurfaceCache(&bitmap.Resource);
    }
  VnLazyLoadBitmapsIfAnimatedOnly = lazyOnlyIfAnimated;
}

// A bitmap of three 4 x 2 frames used in place, laid out by hand as the
// format's comments in vnresfmt.h describe it: the mark, rows of 6 pixels
// in one column, neighbours sharing a border row (RGB565 frames two rows
// apart), an Index8 colour table of the mark and 256 entries. The arrays
// are recorded at their sizes, the colour table at ColorBytes.
struct RecordedInPlaceBitmap {
  std::vector<VnBitmapFrameEntry> Frames;
  std::vector<uint32_t> Words;
  std::vector<uint32_t> Colors;
  size_t ColorBytes = 0;
  VnBitmapResource Resource{};

  explicit RecordedInPlaceBitmap(int32_t aFormat) {
    const int32_t bytes = vnresfmt::BytesPerPixel(aFormat);
    const uint32_t lead = bytes > 1 ? (uint32_t)bytes : 0u, row = 6u * (uint32_t)bytes;
    const uint32_t apart = aFormat == VnColorFormatRGB565 ? 4u : 3u;  // rows
    const uint32_t total = lead + (2 * apart + 4) * row;
    std::vector<uint8_t> pixels(total, 0);
    for (uint32_t i = lead; i < total; i++) pixels[i] = (uint8_t)(i * 7);  // any values
    const uint32_t mark = aFormat == VnColorFormatRGB565 ? VN_BITMAP_RGB565_MARK : VN_BITMAP_PIXEL_MARK;
    std::memcpy(pixels.data(), &mark, lead);
    for (uint32_t f = 0; f < 3; f++) Frames.push_back(VnBitmapFrameEntry{0, 0, 4, 2, f * apart * row, lead + 4 * row});
    Words.assign((total + 3) / 4, 0);
    std::memcpy(Words.data(), pixels.data(), total);
    if (aFormat == VnColorFormatIndex8) {
      Colors.assign(257, 0xFF808080u);
      Colors[0] = VN_BITMAP_PIXEL_MARK;
      ColorBytes = Colors.size() * 4;
    }
    Resource.Magic = VN_BITMAP_MAGIC;
    Resource.Format = aFormat;
    Resource.FrameWidth = 4;
    Resource.FrameHeight = 2;
    Resource.NoOfFrames = 3;
    Resource.MappingTable = kIdentity;
    Resource.Name = "Test::InPlace";
    Link();
  }
  void Link() {
    Resource.FrameTable = Frames.data();
    Resource.PixelData = Words.data();
    Resource.ColorTable = Colors.empty() ? nullptr : Colors.data();
  }
  static constexpr uint16_t kIdentity[1] = {VN_BITMAP_MAPPING_END};
};

// A bitmap whose frames are used in place (compressed flag 0) edited after
// it was made, its offsets, frame size or colour table damaged, or the
// compressed flag of compressed data cleared: each read outside its pixel
// data or colour table before, drawing whatever lay there or crashing.
// Now each frame's rows, with those of the frames after it that share its
// surface, are checked against the recorded pixel data, and the colour
// table against its 256 entries, as compressed frames are checked: the
// error line with the name and the frame (or 256), then 132, no bitmap.
TEST_F(DamagedBitmaps, InPlaceFramesOutsideTheirRecordedDataAreRefused) {
  struct Case {
    const char* What;
    int32_t Format;
    std::function<void(RecordedInPlaceBitmap&)> Damage;
    int32_t Code, Info;  // 0: loads
  } cases[] = {
      {"native as made", VnColorFormatRGBA8888, [](RecordedInPlaceBitmap&) {}, 0, 0},
      {"RGB565 as made", VnColorFormatRGB565, [](RecordedInPlaceBitmap&) {}, 0, 0},
      {"Index8 as made", VnColorFormatIndex8, [](RecordedInPlaceBitmap&) {}, 0, 0},
      {"Alpha8 as made", VnColorFormatAlpha8, [](RecordedInPlaceBitmap&) {}, 0, 0},
      {"first frame's offset past the pixels", VnColorFormatAlpha8,
       [](RecordedInPlaceBitmap& b) { b.Frames[0].Offset = (uint32_t)b.Words.size() * 4; }, 229, 0},
      {"frame offset 0x7FFFFF00", VnColorFormatRGBA8888,
       [](RecordedInPlaceBitmap& b) { b.Frames[1].Offset = 0x7FFFFF00u; }, 229, 1},
      {"frame offset between two native pixels", VnColorFormatRGBA8888,
       [](RecordedInPlaceBitmap& b) { b.Frames[1].Offset -= 2; }, 229, 1},
      {"last frame one row lower", VnColorFormatRGB565,
       [](RecordedInPlaceBitmap& b) { b.Frames[2].Offset += 12; }, 229, 2},
      {"first frame where the last one is (its surface reaches further)", VnColorFormatIndex8,
       [](RecordedInPlaceBitmap& b) { b.Frames[0].Offset = b.Frames[2].Offset; }, 229, 0},
      {"frame height 2 as 3", VnColorFormatAlpha8,
       [](RecordedInPlaceBitmap& b) { b.Resource.FrameHeight = 3; }, 229, 0},
      {"frame width 4 as 5", VnColorFormatRGBA8888,
       [](RecordedInPlaceBitmap& b) { b.Resource.FrameWidth = 5; }, 229, 0},
      {"a colour table of 255 entries", VnColorFormatIndex8,
       [](RecordedInPlaceBitmap& b) { b.ColorBytes -= 4; }, 231, 256},
      {"compressed streams read as pixels", VnColorFormatAlpha8,
       [](RecordedInPlaceBitmap& b) {
         b.Words.clear();
         for (uint32_t f = 0; f < 3; f++) {
           const std::vector<uint32_t> stream = lzwtest::LiteralStream(std::vector<uint8_t>(8, (uint8_t)f));
           b.Frames[f].Offset = (uint32_t)b.Words.size() * 4;
           b.Frames[f].Size = (uint32_t)stream.size() * 4;
           b.Words.insert(b.Words.end(), stream.begin(), stream.end());
         }
         b.Link();
       },
       229, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RecordedInPlaceBitmap bitmap(c.Format);
    c.Damage(bitmap);
    vntest::RecordedResource frames(bitmap.Frames.data(), bitmap.Frames.size() * sizeof(VnBitmapFrameEntry));
    vntest::RecordedResource pixels(bitmap.Words.data(), bitmap.Words.size() * 4);
    vntest::RecordedResource colors(bitmap.Colors.data(), bitmap.ColorBytes);
    VnBitmap* loaded = VnLoadBitmap(&bitmap.Resource);
    if (loaded != nullptr) {
      // Every frame drawn into a destination, as the device would.
      VnBitmap* destination = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{8, 8}, 0, 1);
      const VnColor white{0xFF, 0xFF, 0xFF, 0xFF};
      for (int32_t v = 0; v < loaded->NoOfVirtFrames; v++)
        VnCopyBitmap(destination, loaded, 0, v, VnRect{0, 0, 8, 8}, VnRect{1, 1, 5, 3}, VnPoint{0, 0},
                     white, white, white, white, 1);
      VnFreeBitmap(destination);
      VnFreeBitmap(loaded);
    }
    VnCleanSurfaceCache(&bitmap.Resource);
    ExpectLoadedOrRefused(loaded, c.Code, "Test::InPlace", c.Info, &bitmap.Resource);
  }
}

}  // namespace
