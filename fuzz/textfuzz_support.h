// What the text fuzz targets (attrtext_fuzz.cpp, flowtext_fuzz.cpp) link
// instead of the runtime and the drawing core: the runtime services of
// rtefuzz_support.h, drawing operations that only check their arguments,
// the text advance measured like the engine's walk, and a small made-up
// font of two sizes with kerning pairs.
//
// Linked with them: the attributed-text, flow-text, bidirectional-text and
// font-reader modules, and the runtime's strings and number formatting.
#ifndef TEXTFUZZ_SUPPORT_H
#define TEXTFUZZ_SUPPORT_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "fuzztext.h"
#include "rtefuzz_support.h"
#include "vngfx.h"
#include "vnresfmt.h"

// --- drawing and measuring -------------------------------------------------------
void VnInitOpacityGradient(int32_t, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, VnGradient*) {}
uint32_t VnGetOpacityFromGradient(const VnGradient*, int32_t, int32_t) { return 0xFF000000u; }

static int64_t gDrawnChars;
void VnDrawText(VnBitmap*, VnFont* aFont, const VnChar* aString, int32_t aCount, int32_t, VnRect,
                VnRect, VnPoint, int32_t, int32_t, VnColor, VnColor, VnColor, VnColor, VnBool) {
  if (aFont == nullptr || aCount < 0) std::abort();
  for (int32_t i = 0; i < aCount; i++) gDrawnChars += aString[i];  // reads every character
}
void VnFillRectangle(VnBitmap*, int32_t, VnRect, VnRect, VnColor, VnColor, VnColor, VnColor, VnBool) {}
void VnCopyBitmap(VnBitmap*, VnBitmap* aSrc, int32_t, int32_t, VnRect, VnRect, VnPoint, VnColor,
                  VnColor, VnColor, VnColor, VnBool) {
  if (aSrc == nullptr) std::abort();
}

int32_t VnGetTextAdvance(VnFont* aFont, const VnChar* aString, int32_t aCount) {
  if (aFont == nullptr) return 0;
  int32_t length = 0;
  while ((aCount < 0 || length < aCount) && aString[length] != 0) length++;
  int64_t pen = 0;
  int32_t predecessor = 0;
  for (int32_t i = 0; i < length;) {
    const VnChar c = aString[i];
    if (c == 0x0A || c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF) {
      if (c == 0x0A) predecessor = 0;
      i++;
      continue;
    }
    int32_t width = 0;
    i += VnMeasureTextCluster(aFont, aString + i, length - i < 8 ? length - i : 8, 0, &predecessor,
                              &width);
    pen += width;
  }
  return (int32_t)pen;
}

int32_t VnIsGlyphAvailable(VnFont* aFont, VnChar aChar) {
  return VnFntIsGlyphAvailable(aFont->Font, aChar);
}

// --- a made-up font ----------------------------------------------------------------
// Glyphs for the printable ASCII characters, the Latin-1 letters, a few
// Hebrew and Arabic letters and presentation forms, with advances that
// vary by character and kerning between some pairs; no pixels (nothing is
// rendered).
struct FuzzFont {
  std::vector<VnFontGlyphEntry> Entries;
  std::vector<uint32_t> KerningCodes;
  std::vector<uint8_t> KerningValues;
  uint32_t Pixels[1] = {0};
  VnFontResource Resource{};
  VnFont Font{};

  FuzzFont(int32_t aScale, int32_t aAscent, int32_t aDescent, int32_t aLeading) {
    Entries.push_back(VnFontGlyphEntry{0, 0, 0, 0, 0, (int16_t)(5 * aScale), 0});
    auto add = [&](uint16_t aFirst, uint16_t aLast) {
      for (uint32_t c = aFirst; c <= aLast; c++)
        Entries.push_back(VnFontGlyphEntry{(uint16_t)c, 0, 0, 0, 0,
                                           (int16_t)((3 + c % 7) * aScale), 0});
    };
    add(0x20, 0x7E);
    add(0xA0, 0xAC);  // no soft hyphen: drawn as "-"
    add(0xAE, 0xFF);
    add(0x5D0, 0x5EA);
    add(0x627, 0x64A);
    add(0xFE8D, 0xFEFC);
    const int32_t glyphs = (int32_t)Entries.size();
    Entries.push_back(VnFontGlyphEntry{0xFFFF, 0, 0, 0, 0, 0, 0});
    // Kerning of "A" (33) and "V" (54) with their neighbours in the table.
    KerningCodes.push_back(0);
    for (uint32_t second = 30; second < 60; second++)
      for (uint32_t first : {33u, 54u}) {
        KerningCodes.push_back(second << 16 | first);
        KerningValues.push_back((uint8_t)(128 - 1 - (int32_t)(second % 3)));
      }
    // Ascending codes as the reader's binary search needs them.
    std::vector<std::pair<uint32_t, uint8_t>> pairs;
    for (size_t i = 1; i < KerningCodes.size(); i++) pairs.push_back({KerningCodes[i], KerningValues[i - 1]});
    std::sort(pairs.begin(), pairs.end());
    KerningCodes.assign(1, (uint32_t)pairs.size() + 1);
    KerningValues.clear();
    for (auto& p : pairs) {
      KerningCodes.push_back(p.first);
      KerningValues.push_back(p.second);
    }
    Resource.Magic = VN_FONT_MAGIC;
    Resource.Ascent = aAscent;
    Resource.Descent = aDescent;
    Resource.Leading = aLeading;
    Resource.PixelEncoding = VN_FONT_ENCODING_1BPP;
    Resource.NoOfGlyphs = glyphs;
    Resource.NoOfSearchedGlyphs = glyphs;
    Resource.GlyphTable = Entries.data();
    Resource.PixelWords = Pixels;
    Resource.KerningCodes = KerningCodes.data();
    Resource.KerningValues = KerningValues.data();
    Resource.Name = "Fuzz::Font";
    Font.Ascent = aAscent;
    Font.Descent = aDescent;
    Font.Leading = aLeading;
    Font.Resource = &Resource;
    Font.Font = &Resource;
    Font.Name = Resource.Name;
  }
};

#endif  // TEXTFUZZ_SUPPORT_H
