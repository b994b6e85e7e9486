// A font resource assembled from rendered glyphs: the glyph table with its
// closing entry, the prefix-coded glyph pixels and the kerning tables, and
// the generated C++ unit that places them among the firmware's constants
// and in its resource section.
#ifndef VN_TOOLS_FONT_BUILDER_H
#define VN_TOOLS_FONT_BUILDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "vnresfmt.h"

namespace fontconv {

// One glyph: its character, metrics (origin relative to the pen on the
// baseline, y downwards) and width x height coverage bytes, each one of the
// encoding's levels.
struct Glyph {
  uint16_t Code = 0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Advance = 0;
  std::vector<uint8_t> Pixels;
};

// Kerning in pixels between two glyph numbers.
struct KerningPair {
  int32_t First = 0;
  int32_t Second = 0;
  int32_t Value = 0;
};

struct FontInput {
  std::string Name;            // the resource's identifier and name text
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t Leading = 0;
  int32_t Encoding = VN_FONT_ENCODING_4BPP;
  // Glyph 0 is the default glyph (its code is stored as 0); the others
  // follow in ascending character order.
  std::vector<Glyph> Glyphs;
  std::vector<KerningPair> Kerning;
};

struct FontData {
  std::vector<VnFontGlyphEntry> Entries;  // the glyphs and the closing entry
  std::vector<uint32_t> PixelWords;       // at least one word
  std::vector<uint32_t> KerningCodes;     // count k, then k - 1 codes; empty for none
  std::vector<uint8_t> KerningValues;     // k - 1 bytes, value + 128
};

// Encodes the glyphs and sorts the kerning pairs. Pairs of kerning 0 are
// left out; values beyond -128..127 are clamped. False with a message for
// characters out of order, metrics beyond 16 bits or pixels that are not
// levels of the encoding.
bool BuildFont(const FontInput& aInput, FontData* aData, std::string* aError);

// The descriptor of the built data (pointing into aData), as the generated
// unit defines it.
VnFontResource FontResourceOf(const FontInput& aInput, const FontData& aData);

struct GeneratedFont {
  std::string Header;
  std::string Source;
  std::string PixelsSource;  // the glyphs' coverage bytes, for round-trip tests
};

// The unit: the header declares the descriptor `extern const VnFontResource
// <Name>_Descriptor;` and the variant table `extern const VnVariantTable
// <Name>;` through which the class library loads it; the source defines both
// with the descriptor's tables. The pixels source defines
// `<Name>_TestPixels` (every glyph's bytes, glyph after glyph) and
// `<Name>_TestPixelStarts` (the start of each glyph's bytes, then the end).
GeneratedFont GenerateFontUnit(const FontInput& aInput, const FontData& aData,
                               const std::string& aGenerator, const std::string& aInputName,
                               const std::string& aHeaderName);

}  // namespace fontconv

#endif
