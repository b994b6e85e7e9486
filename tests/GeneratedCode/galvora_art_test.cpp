// The bitmaps and fonts of the unit Galvora (the demo shell), loaded as the
// shell loads them: size, frames and format of every bitmap, frames that
// hold a picture and differ from each other, the edge faders' alpha ramps
// against the linear ramp, the arrows pointing their way, the pressed looks
// of the home button; the glyph sets of both fonts and the texts of the
// shell fitting the boxes they are drawn in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GalvoraAppIcons.h"
#include "GalvoraCaptionFont.h"
#include "GalvoraDescriptionFont.h"
#include "GalvoraFader.h"
#include "GalvoraHome.h"
#include "GalvoraLaptop.h"
#include "GalvoraLogo.h"
#include "GalvoraNavigation.h"
#include "GalvoraPagination.h"
#include "Resources.h"
#include "ResourcesFontMedium.h"
#include "support/vnclasslib_fixture.h"
#include "vngfx.h"

namespace {

class GalvoraArt : public vntest::ClassLibraryTest {
 protected:
  ResourcesBitmap* Bitmap(const VnVariantTable* aTable) {
    ResourcesBitmap* bitmap = Locked(VnLoadResourceOf<ResourcesBitmap>(aTable));
    EXPECT_NE(bitmap->Handle, 0u);
    return bitmap;
  }
  ResourcesFont* Font(const VnVariantTable* aTable) {
    ResourcesFont* font = Locked(VnLoadResourceOf<ResourcesFont>(aTable));
    EXPECT_NE(font->Handle, 0u);
    return font;
  }
  static VnString Text(const char* aText) { return VnNewStringUtf8(aText, (int32_t)strlen(aText)); }
};

// A frame as 32-bit pixels (alpha << 24 | premultiplied colour); an Alpha8
// frame as its coverage in the alpha byte.
std::vector<uint32_t> Pixels(ResourcesBitmap* aBitmap, int32_t aFrame) {
  VnBitmap* bitmap = ResourcesBitmapHandle(aBitmap);
  if (bitmap->Format != VnSurfaceFormatAlpha8) return vntest::FramePixels(bitmap, aFrame);
  std::vector<uint32_t> pixels;
  const VnPoint size = bitmap->FrameSize;
  VnBitmapLock* lock = VnLockBitmap(bitmap, aFrame, VnRect{0, 0, size.X, size.Y}, 1, 0);
  if (!lock) return pixels;
  for (int32_t y = 0; y < size.Y; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
    for (int32_t x = 0; x < size.X; x++) pixels.push_back((uint32_t)row[x] << 24);
  }
  VnUnlockBitmap(lock);
  return pixels;
}

uint32_t Alpha(uint32_t aPixel) { return aPixel >> 24; }

struct BitmapFigures {
  const char* Name;
  const VnVariantTable* Table;
  int32_t Width;
  int32_t Height;
  int32_t Frames;
  int32_t Format;
  bool ClearBorder;  // nothing drawn on the outermost rows and columns
};

const BitmapFigures kBitmaps[] = {
    {"AppIcons", &GalvoraAppIcons, 42, 42, 15, VnSurfaceFormatAlpha8, true},
    {"Fader", &GalvoraFader, 30, 150, 2, VnSurfaceFormatAlpha8, false},
    {"Home", &GalvoraHome, 36, 36, 4, VnSurfaceFormatNative, false},
    {"Laptop", &GalvoraLaptop, 172, 159, 1, VnSurfaceFormatNative, false},
    {"Logo", &GalvoraLogo, 142, 32, 1, VnSurfaceFormatNative, false},
    {"Navigation", &GalvoraNavigation, 20, 20, 4, VnSurfaceFormatAlpha8, true},
    {"Pagination", &GalvoraPagination, 9, 9, 2, VnSurfaceFormatNative, false},
};

TEST_F(GalvoraArt, EveryBitmapHasItsSizeFramesAndFormat) {
  for (const BitmapFigures& b : kBitmaps) {
    SCOPED_TRACE(b.Name);
    ResourcesBitmap* bitmap = Bitmap(b.Table);
    ASSERT_NE(bitmap->Handle, 0u);
    EXPECT_EQ(bitmap->FrameSize.X, b.Width);
    EXPECT_EQ(bitmap->FrameSize.Y, b.Height);
    EXPECT_EQ(bitmap->NoOfFrames, b.Frames);
    EXPECT_EQ(bitmap->Animated, 0);
    EXPECT_EQ(ResourcesBitmapHandle(bitmap)->Format, b.Format);

    // Every frame shows something, keeps inside the frame where it must,
    // and no two frames are the same picture.
    std::vector<std::vector<uint32_t>> frames;
    for (int32_t f = 0; f < b.Frames; f++) {
      SCOPED_TRACE(f);
      frames.push_back(Pixels(bitmap, f));
      const std::vector<uint32_t>& p = frames.back();
      ASSERT_EQ(p.size(), (size_t)(b.Width * b.Height));
      uint32_t cover = 0, border = 0;
      for (int32_t y = 0; y < b.Height; y++)
        for (int32_t x = 0; x < b.Width; x++) {
          const uint32_t a = Alpha(p[(size_t)(y * b.Width + x)]);
          cover = a > cover ? a : cover;
          if (x == 0 || y == 0 || x == b.Width - 1 || y == b.Height - 1) border |= a;
        }
      EXPECT_GT(cover, 0u) << "an empty frame";
      if (b.ClearBorder) EXPECT_EQ(border, 0u) << "the picture touches the frame's edge";
      for (int32_t g = 0; g < f; g++) EXPECT_NE(frames[(size_t)g], p) << "the same as frame " << g;
    }
  }
}

// The faders cover the tile row's ends in the page colour: a linear alpha
// ramp across the 30 columns, the same on every row, opaque at the outer
// edge (left for frame 0, right for frame 1).
TEST_F(GalvoraArt, TheFadersAreMirroredLinearAlphaRamps) {
  ResourcesBitmap* fader = Bitmap(&GalvoraFader);
  const std::vector<uint32_t> left = Pixels(fader, 0), right = Pixels(fader, 1);
  ASSERT_EQ(left.size(), 30u * 150u);
  ASSERT_EQ(right.size(), 30u * 150u);
  for (int32_t y = 0; y < 150; y++)
    for (int32_t x = 0; x < 30; x++) {
      const float expected = 255.0f * (1.0f - ((float)x + 0.5f) / 30.0f);
      EXPECT_NEAR((float)Alpha(left[(size_t)(y * 30 + x)]), expected, 2.0f) << x << "," << y;
      EXPECT_NEAR((float)Alpha(right[(size_t)(y * 30 + 29 - x)]), expected, 2.0f) << x << "," << y;
    }
}

// Each arrow points its way: the outermost covered row or column on the side
// it points to holds only the tip, near the middle of that side; the far side
// holds the two ends of the chevron, away from the middle.
TEST_F(GalvoraArt, TheNavigationArrowsPointTheirWay) {
  struct Arrow {
    const char* Name;
    int32_t Frame;
    bool Vertical;   // points up or down: scan rows; else columns
    bool TowardsLow; // points up or left
  };
  const Arrow arrows[] = {{"up", 0, true, true},
                          {"down", 1, true, false},
                          {"left", 2, false, true},
                          {"right", 3, false, false}};
  ResourcesBitmap* navigation = Bitmap(&GalvoraNavigation);
  for (const Arrow& a : arrows) {
    SCOPED_TRACE(a.Name);
    const std::vector<uint32_t> p = Pixels(navigation, a.Frame);
    ASSERT_EQ(p.size(), 400u);
    auto at = [&](int32_t aLine, int32_t aAlong) {
      return Alpha(a.Vertical ? p[(size_t)(aLine * 20 + aAlong)] : p[(size_t)(aAlong * 20 + aLine)]);
    };
    // The covered lines, from the side the arrow points to.
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < 20; i++) {
      const int32_t line = a.TowardsLow ? i : 19 - i;
      uint32_t sum = 0;
      for (int32_t j = 0; j < 20; j++) sum += at(line, j);
      if (sum > 128) lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 4u);
    for (int32_t j = 0; j < 20; j++) {
      SCOPED_TRACE(j);
      if (j < 7 || j > 12) EXPECT_LT(at(lines.front(), j), 64u) << "the tip is off the middle";
      if (j >= 8 && j <= 11) EXPECT_LT(at(lines.back(), j), 64u) << "the tail is in the middle";
    }
  }
}

// The home button shows ImageIndex XOR 1 while pressed: each pair has the
// same outline in another colour.
TEST_F(GalvoraArt, EachHomeFrameHasAPressedLookOfTheSameShape) {
  ResourcesBitmap* home = Bitmap(&GalvoraHome);
  for (int32_t f : {0, 2}) {
    SCOPED_TRACE(f);
    const std::vector<uint32_t> pressed = Pixels(home, f), normal = Pixels(home, f ^ 1);
    ASSERT_EQ(pressed.size(), normal.size());
    int32_t recoloured = 0;
    for (size_t i = 0; i < pressed.size(); i++) {
      EXPECT_EQ(Alpha(pressed[i]), Alpha(normal[i])) << i;
      recoloured += pressed[i] != normal[i];
    }
    EXPECT_GT(recoloured, 36 * 36 / 3);
  }
}

TEST_F(GalvoraArt, TheCurrentPageDotIsBrighterThanTheOthers) {
  ResourcesBitmap* dots = Bitmap(&GalvoraPagination);
  const uint32_t dim = Pixels(dots, 0)[4 * 9 + 4], bright = Pixels(dots, 1)[4 * 9 + 4];
  EXPECT_EQ(bright, 0xFFFFFFFFu);
  EXPECT_LT(Alpha(dim), 160u);
  EXPECT_GT(Alpha(dim), 40u);
}

struct ArtFontFigures {
  const char* Name;
  const VnVariantTable* Table;
  const VnFontResource* Descriptor;
  int32_t RowHeight;  // the box height one row of text must fit
};

TEST_F(GalvoraArt, BothFontsHoldTheShellsCharactersAndFitTheirRows) {
  const ArtFontFigures fonts[] = {
      {"caption", &GalvoraCaptionFont, &GalvoraCaptionFont_Descriptor, 30},
      {"description", &GalvoraDescriptionFont, &GalvoraDescriptionFont_Descriptor, 25},
  };
  std::vector<uint32_t> expected = {0};
  for (uint32_t c = 0x20; c <= 0x7E; c++) expected.push_back(c);
  for (uint32_t c = 0xA0; c <= 0xFF; c++) expected.push_back(c);
  expected.push_back(0x2022);
  for (const ArtFontFigures& f : fonts) {
    SCOPED_TRACE(f.Name);
    ResourcesFont* font = Font(f.Table);
    ASSERT_NE(font->Handle, 0u);
    const VnFontResource* d = f.Descriptor;
    EXPECT_EQ(d->PixelEncoding, 16) << "4 bits per pixel";
    std::vector<uint32_t> codes;
    for (int32_t i = 0; i < d->NoOfGlyphs; i++) codes.push_back(d->GlyphTable[i].Code);
    EXPECT_EQ(codes, expected);
    VnFont* engine = ResourcesFontHandle(font);
    for (uint32_t c : {0x2022u, 0xB0u, 0xE9u, (uint32_t)'@'}) {
      SCOPED_TRACE(c);
      const int32_t glyph = VnGetGlyphId(engine, c);
      EXPECT_NE(glyph, 0);
      VnGlyphMetrics m{};
      ASSERT_EQ(VnGetGlyphMetrics(engine, glyph, &m), 1);
      EXPECT_GT(m.Width, 0);
    }
    EXPECT_LE(font->Ascent + font->Descent, f.RowHeight);
    EXPECT_GE(font->Ascent + font->Descent, f.RowHeight / 2);
  }
}

TEST_F(GalvoraArt, TheShellsTextsFitTheirBoxes) {
  ResourcesFont* caption = Font(&GalvoraCaptionFont);
  ResourcesFont* description = Font(&GalvoraDescriptionFont);
  // The bold caption in its 460-pixel line, wider than the regular face of
  // the same size.
  const VnString title = Text("Vantrel GUI Demos");
  EXPECT_LE(ResourcesFont_GetTextAdvance(caption, title, 0, -1), 460);
  EXPECT_GT(ResourcesFont_GetTextAdvance(caption, title, 0, -1),
            ResourcesFont_GetTextAdvance(Locked(VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium)),
                                         title, 0, -1));
  // Each tile caption wraps into its 100 x 60 box without breaking a word.
  const int32_t row = description->Ascent + description->Descent;
  for (const char* tile : {"Climate Cabinet", "Washing Machine", "Paper Cutter", "Waveform Generator",
                           "Graphics Accelerator", "Brick Game"}) {
    SCOPED_TRACE(tile);
    const VnString flow = ResourcesFont_ParseFlowString(description, Text(tile), 0, 100, -1, 0);
    ASSERT_NE(flow, nullptr);
    EXPECT_LE(flow[0], 2) << "rows";
    EXPECT_LE(flow[0] * row, 60);
    EXPECT_LE(ResourcesFont_GetFlowTextAdvance(description, flow), 100);
  }
  EXPECT_LE(ResourcesFont_GetTextAdvance(description, Text("INFO"), 0, -1), 100);
}

// The lines of an app-icons descriptor refused for its first frame: error
// 229 naming the bitmap and the frame, then the loader's 132 with the
// descriptor's address.
std::string IconsFrameRefused(const VnBitmapResource* aDescriptor) {
  char address[32];
  std::snprintf(address, sizeof address, "%0*llX", (int)(2 * sizeof(void*)),
                (unsigned long long)(uintptr_t)aDescriptor);
  return std::string("VNTR ERROR: code: 229, info1: \"GalvoraAppIcons\", info2: 0\r\n"
                     "For details please visit https://docs.vantrel-gui.example/errors\r\n"
                     "VNTR ERROR: code: 132, info1: ") +
         address + ", info2: 0\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n";
}

// The home screen's app icons (15 compressed Alpha8 frames) damaged in a
// copy of their descriptor: the compressed flag cleared, so that the
// streams would be read as rows of pixels in place, and with it the first
// frame's offset moved past the pixel data. Before, the first drew the
// icons from whatever lay there without a word and the second crashed; now
// both are refused with the error line naming the bitmap and the frame,
// then error 132, and the loader goes on.
TEST_F(GalvoraArt, AppIconsDamagedToFramesInPlaceAreRefused) {
  const VnBitmapResource& icons = GalvoraAppIcons_Descriptor;
  std::vector<VnBitmapFrameEntry> frames(icons.FrameTable, icons.FrameTable + icons.NoOfFrames);
  frames[0].Offset = VnResourceBytesAt(icons.PixelData) + 64;
  VnBitmapResource cleared = icons, moved = icons;
  cleared.Compressed = 0;
  moved.Compressed = 0;
  moved.FrameTable = frames.data();
  vntest::TakeConsole();
  for (const VnBitmapResource* damaged : {&cleared, &moved}) {
    EXPECT_EQ(VnLoadBitmap(damaged), nullptr);
    EXPECT_EQ(vntest::TakeConsole(), IconsFrameRefused(damaged));
  }
}

// The home screen's app icons (15 compressed Alpha8 frames of 42 x 42)
// damaged in a copy of their descriptor to a frame size or format that the
// streams were not made for. Before, each loaded without a word and drew
// sheared or garbage icons; now the first frame's stream, expanded when the
// bitmap is loaded, does not fill the frame's rows exactly and the bitmap
// is refused: the error line naming the bitmap and the frame, then 132.
TEST_F(GalvoraArt, AppIconsDamagedToAnotherFrameSizeOrFormatAreRefused) {
  struct Case {
    const char* What;
    void (*Damage)(VnBitmapResource&);
  } cases[] = {
      {"width 43", [](VnBitmapResource& r) { r.FrameWidth = 43; }},
      {"height 50", [](VnBitmapResource& r) { r.FrameHeight = 50; }},
      {"format RGB565", [](VnBitmapResource& r) { r.Format = VnColorFormatRGB565; }},
      {"format native", [](VnBitmapResource& r) { r.Format = VnColorFormatRGBA8888; }},
  };
  vntest::TakeConsole();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    VnBitmapResource damaged = GalvoraAppIcons_Descriptor;
    c.Damage(damaged);
    VnBitmap* bitmap = VnLoadBitmap(&damaged);
    EXPECT_EQ(bitmap, nullptr);
    VnFreeBitmap(bitmap);
    VnCleanSurfaceCache(&damaged);
    EXPECT_EQ(vntest::TakeConsole(), IconsFrameRefused(&damaged));
  }
  // The icons as made still load whole.
  EXPECT_NE(Bitmap(&GalvoraAppIcons)->Handle, 0u);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

// The app icons and the logo damaged in a copy of their descriptor to a
// frame size no surface can hold: a width of 0 or below, a width x height
// that overflows 32 bits, the logo's height at its largest. Each is refused
// when loaded with the frame-size error 179 naming the width and the height
// (the bitmap has no frame to name), and no more: the resource itself was
// opened, so the loader adds no 132.
TEST_F(GalvoraArt, BitmapsDamagedToAFrameSizeNoSurfaceHoldsAreRefusedWith179) {
  struct Case {
    const VnBitmapResource* Real;
    int32_t Width;
    int32_t Height;
  } cases[] = {
      {&GalvoraAppIcons_Descriptor, 0, 42},
      {&GalvoraAppIcons_Descriptor, -42, 42},
      {&GalvoraAppIcons_Descriptor, 65536, 65536},
      {&GalvoraLogo_Descriptor, 142, INT32_MAX},
  };
  vntest::TakeConsole();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    VnBitmapResource damaged = *c.Real;
    damaged.FrameWidth = c.Width;
    damaged.FrameHeight = c.Height;
    EXPECT_EQ(VnLoadBitmap(&damaged), nullptr);
    VnCleanSurfaceCache(&damaged);
    EXPECT_EQ(vntest::TakeConsole(),
              "VNTR ERROR: code: 179, info1: " + std::to_string(c.Width) + ", info2: " +
                  std::to_string(c.Height) +
                  "\r\nFor details please visit https://docs.vantrel-gui.example/errors\r\n");
  }
}

}  // namespace
