/*
 * Renders a font with FreeType at one pixel size into a FontInput: metrics, a default glyph, one
 * glyph per requested character the font has, and the kerning between those glyphs. RenderFont
 * opens the library and the face through the FreeType holder and calls RenderGlyph for each glyph.
 * RenderGlyph turns FreeType's bitmap into one coverage byte per pixel, quantised to the
 * encoding's levels. A list of FreeType glyph indices, kept parallel to the glyph numbers, lets
 * the kerning pass query the font by glyph number.
 */
#include "freetype_glyphs.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "glyph_coder.h"

namespace fontconv {

namespace {

// Pixels of 26.6 fixed point, rounded to the nearest.
int32_t Pixels26Dot6(FT_Pos aValue) {
  // A 26.6 value counts 1/64 pixel, so 832 gives 13, and 800 (12.5) rounds away from zero to 13.
  return static_cast<int32_t>(std::lround(static_cast<double>(aValue) / 64.0));
}

struct FreeType {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  // The face is released before the library that owns it. Null members are skipped, so any early
  // return from RenderFont frees whatever was opened.
  ~FreeType() {
    if (Face) FT_Done_Face(Face);
    if (Library) FT_Done_FreeType(Library);
  }
};

// Renders the glyph of the font's glyph index into aGlyph.
bool RenderGlyph(FT_Face aFace, FT_UInt aIndex, int32_t aEncoding, Glyph* aGlyph,
                 std::string* aError) {
  const bool mono = aEncoding == VN_FONT_ENCODING_1BPP;
  if (FT_Load_Glyph(aFace, aIndex, FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL)) ||
      FT_Render_Glyph(aFace->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL)) {
    *aError = "FreeType cannot render glyph " + std::to_string(aIndex);
    return false;
  }
  const FT_GlyphSlot slot = aFace->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  aGlyph->OriginX = slot->bitmap_left;
  // bitmap_top counts upwards from the baseline, so its negation is the y-downwards origin that
  // Glyph uses.
  aGlyph->OriginY = -slot->bitmap_top;
  aGlyph->Width = static_cast<int32_t>(bitmap.width);
  aGlyph->Height = static_cast<int32_t>(bitmap.rows);
  aGlyph->Advance = Pixels26Dot6(slot->advance.x);
  aGlyph->Pixels.assign(static_cast<size_t>(aGlyph->Width) * aGlyph->Height, 0);
  for (int32_t y = 0; y < aGlyph->Height; y++) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int32_t x = 0; x < aGlyph->Width; x++) {
      uint8_t coverage;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // A mono bitmap packs eight pixels per byte, with the leftmost pixel in the most
        // significant bit. A set bit becomes full coverage, 0xFF.
        coverage = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF : 0x00;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Scales the gray values to 0..255: with 256 grays the divisor is 255, so 128 stays 128. A
        // bitmap with one gray divides by 1.
        const uint32_t grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
        coverage = static_cast<uint8_t>(row[x] * 255u / grays);
      } else {
        *aError = "FreeType rendered glyph " + std::to_string(aIndex) + " in an unexpected mode";
        return false;
      }
      aGlyph->Pixels[static_cast<size_t>(y) * aGlyph->Width + x] = Quantize(coverage, aEncoding);
    }
  }
  return true;
}

}  // namespace

bool RenderFont(const RenderOptions& aOptions, FontInput* aFont, std::string* aError) {
  FreeType ft;
  if (FT_Init_FreeType(&ft.Library)) {
    *aError = "FreeType does not start";
    return false;
  }
  if (FT_New_Face(ft.Library, aOptions.FontFile.c_str(), 0, &ft.Face)) {
    *aError = "cannot read the font " + aOptions.FontFile;
    return false;
  }
  if (FT_Set_Pixel_Sizes(ft.Face, 0, static_cast<FT_UInt>(aOptions.PixelSize))) {
    *aError = "the font has no size of " + std::to_string(aOptions.PixelSize) + " pixels";
    return false;
  }
  const FT_Size_Metrics& metrics = ft.Face->size->metrics;
  const int32_t ascent = Pixels26Dot6(metrics.ascender);
  // FreeType's descender is negative below the baseline. Leading is the line height left after
  // ascent and descent, clamped at 0: height 19 with ascent 15 and descent 5 gives 0, not -1.
  const int32_t descent = -Pixels26Dot6(metrics.descender);
  const int32_t leading = Pixels26Dot6(metrics.height) - ascent - descent;
  aFont->Ascent = aOptions.HasAscent ? aOptions.Ascent : ascent;
  aFont->Descent = aOptions.HasDescent ? aOptions.Descent : descent;
  aFont->Leading = aOptions.HasLeading ? aOptions.Leading : (leading > 0 ? leading : 0);
  aFont->Encoding = aOptions.Encoding;
  aFont->Glyphs.clear();
  aFont->Kerning.clear();

  // Glyph 0: the default glyph.
  FT_UInt defaultIndex = 0;
  // Glyph index 0 is the font's missing-glyph shape and is used when no character is named. A
  // named character that the font lacks is an error, not a fallback.
  if (aOptions.DefaultCharacter) {
    defaultIndex = FT_Get_Char_Index(ft.Face, aOptions.DefaultCharacter);
    if (!defaultIndex) {
      *aError = "the font has no glyph for the default character";
      return false;
    }
  }
  std::vector<FT_UInt> indices;
  Glyph glyph;
  if (!RenderGlyph(ft.Face, defaultIndex, aOptions.Encoding, &glyph, aError)) return false;
  glyph.Code = 0;
  aFont->Glyphs.push_back(glyph);
  indices.push_back(defaultIndex);

  // Characters are flattened, sorted and deduplicated so that glyph numbers follow ascending code
  // order. Characters without a glyph are skipped, so glyph numbers need not match positions in
  // the ranges.
  std::vector<uint32_t> characters;
  for (const auto& range : aOptions.Ranges)
    for (uint32_t c = range.first; c <= range.second && c <= 0xFFFF; c++)
      if (c != 0) characters.push_back(c);
  std::sort(characters.begin(), characters.end());
  characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
  for (uint32_t c : characters) {
    const FT_UInt index = FT_Get_Char_Index(ft.Face, c);
    if (!index) continue;
    Glyph g;
    if (!RenderGlyph(ft.Face, index, aOptions.Encoding, &g, aError)) return false;
    g.Code = static_cast<uint16_t>(c);
    aFont->Glyphs.push_back(g);
    indices.push_back(index);
  }

  // Both loops start at 1, so the default glyph never kerns. Pairs hold glyph numbers, not
  // character codes. A failed query or a value that rounds to 0 pixels adds no pair.
  if (FT_HAS_KERNING(ft.Face)) {
    for (size_t first = 1; first < indices.size(); first++)
      for (size_t second = 1; second < indices.size(); second++) {
        FT_Vector delta;
        if (FT_Get_Kerning(ft.Face, indices[first], indices[second], FT_KERNING_DEFAULT, &delta))
          continue;
        const int32_t value = Pixels26Dot6(delta.x);
        if (value != 0)
          aFont->Kerning.push_back({static_cast<int32_t>(first), static_cast<int32_t>(second), value});
      }
  }
  return true;
}

}  // namespace fontconv
