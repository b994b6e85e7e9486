// Glyphs of a TrueType or OpenType font rendered with FreeType at one pixel
// size, quantised to the levels of a font resource's pixel encoding.
#ifndef VN_TOOLS_FREETYPE_GLYPHS_H
#define VN_TOOLS_FREETYPE_GLYPHS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "font_builder.h"

namespace fontconv {

struct RenderOptions {
  std::string FontFile;
  int32_t PixelSize = 16;
  int32_t Encoding = VN_FONT_ENCODING_4BPP;
  // Inclusive ranges of characters; characters the font lacks are left out.
  std::vector<std::pair<uint32_t, uint32_t>> Ranges;
  // The default glyph: the font's own missing-glyph shape (0) or the glyph
  // of this character.
  uint32_t DefaultCharacter = 0;
  // Metrics that replace the font's (ascent and descent from the size's
  // metrics, leading the line height beyond them).
  bool HasAscent = false, HasDescent = false, HasLeading = false;
  int32_t Ascent = 0, Descent = 0, Leading = 0;
};

// Fills the glyphs, metrics and kerning pairs of aFont (its name is left
// alone). False with a message when the font cannot be read or rendered.
bool RenderFont(const RenderOptions& aOptions, FontInput* aFont, std::string* aError);

}  // namespace fontconv

#endif
