// libFuzzer target of the font resource reader driven as the runtime drives
// it (VnLoadFont, glyph numbers, kerning, glyphs decoded into the glyph
// cache by VnDrawText), built with AddressSanitizer and
// UndefinedBehaviorSanitizer by `make fuzz-fontres`.
//
// Input: byte 0 the pixel encoding (modulo 3: 1, 2, 4 bits), the text's
// orientation (bits 2-3) and blending (bit 4); byte 1 the glyphs - 1
// (modulo 24); byte 2 the kerning pairs (modulo 16); byte 3 the edits
// (modulo 8); byte 4 the length of the text (modulo 32) and how a text view
// lays it out (bit 5 wrapped, bit 6 justified, bit 7 centred by the glyphs
// rather than at the bottom); then four bytes a
// glyph (the step to its character, width, height, origin and advance),
// three bytes a kerning pair, five bytes an edit, the text (a byte picks
// one of the font's characters or one it lacks), and the glyph pixels. The
// font converter's builder encodes a valid resource, which is copied into
// heap blocks of exactly its tables' sizes, each recorded as the converter
// records the arrays it generates; the edits then corrupt it: pixel words,
// glyph metrics, bit offsets inside the pixel words and beyond them (every
// one moved), character codes, the numbers of glyphs and searched entries
// (inside the table, beyond it and negative), kerning codes, values and
// count (up to the table's own and beyond it), font metrics (of 16 bits and
// of any 32-bit value), encoding and magic.
//
// Checked: a first word other than the font magic stops the system with
// error 207 and only then; a font whose metrics lie outside the 16-bit
// range (211, the metric) or whose counts are negative (208, the count), or
// whose tables disagree with their recorded sizes, is refused with exactly
// its error line (208 glyph count, 209 a bit offset, 210 kerning count) and
// error 146, without a font and without a panic; a valid font maps every
// character to its glyph
// (a soft hyphen and a no-break space to "-" and the space when missing),
// gives the kerning of every pair and decodes every glyph to its pixels; a
// corrupt one decodes each glyph within its own width x height (an exact
// block) and draws with the documented per-glyph errors only, a glyph too
// large for the glyph cache reported once for the font; a font that loads
// is laid out as a text view lays it out (the text wrapped into rows of its
// ascent, descent and leading, the rows placed in the view by them, in
// 32-bit arithmetic as the view's, each row drawn at its baseline) and
// measured (extent, columns and positions); the drawing never changes the
// destination outside its clip rectangle; the glyph cache, heap and
// counters are back after the font is freed.
#include <cstring>
#include <map>

#include "enginefuzz_support.h"
#include "font_builder.h"
#include "glyph_coder.h"
#include "vntext_internal.h"

using enginefuzz::Block;
using enginefuzz::Check;
using enginefuzz::Edit;

namespace {

constexpr int32_t kEncodings[3] = {VN_FONT_ENCODING_1BPP, VN_FONT_ENCODING_2BPP, VN_FONT_ENCODING_4BPP};
constexpr int32_t kWidth = 96, kHeight = 40;
constexpr VnRect kClip{8, 4, 88, 36};
// Characters a font may lack: the fallbacks' sources and targets, the
// ellipsis, a letter beyond every table.
constexpr VnChar kSpecial[8] = {0xA0, 0xAD, 0x2026, 0x20, 0x2D, 0x2E, 0x4E00, 0xFFFF};

// Glyph pixels of the input's bytes (cycled), each one of the encoding's
// levels.
NO_COVERAGE void MakePixels(fontconv::Glyph* aGlyph, int32_t aEncoding, const uint8_t* aPixels,
                            size_t aCount, size_t* aNext) {
  aGlyph->Pixels.resize((size_t)aGlyph->Width * aGlyph->Height);
  for (uint8_t& p : aGlyph->Pixels) {
    const uint8_t b = aCount ? aPixels[*aNext % aCount] : (uint8_t)(*aNext * 53);
    ++*aNext;
    p = fontconv::Quantize(b, aEncoding);
  }
}

// The glyph's pixels decoded into a block of exactly width x height bytes.
NO_COVERAGE bool DecodeGlyph(const VnFontResource* aFont, int32_t aGlyph, int32_t* aResult,
                             std::vector<uint8_t>* aPixels) {
  int32_t ox, oy, w, h, advance;
  if (!VnFntGetGlyphMetrics(aFont, aGlyph, &ox, &oy, &w, &h, &advance)) return false;
  const size_t count = w > 0 && h > 0 ? (size_t)w * (size_t)h : 0;
  uint8_t* block = static_cast<uint8_t*>(std::malloc(count ? count : 1));
  VnSurfaceLock lock{};
  lock.Memory.Pixel1 = block;
  lock.Memory.Pitch1X = 1;
  lock.Memory.Pitch1Y = w;
  *aResult = VnFntLoadGlyph(aFont, aGlyph, &lock);
  aPixels->assign(block, block + count);
  std::free(block);
  return true;
}

// The info2 of the first error line, 0 when there is none.
NO_COVERAGE int64_t FirstErrorInfo() {
  static const std::string kMark = "info2: ";
  const size_t at = enginefuzz::gConsole.find(kMark);
  return at == std::string::npos ? 0 : std::atoll(enginefuzz::gConsole.c_str() + at + kMark.size());
}

// The text laid out and drawn as a text view of aView (in destination
// coordinates) does it: wrapped to the view's width or not, rows of
// ascent + descent + leading, the rows' block at the view's bottom or
// centred by the glyphs (the view's alignments 0x20 and 0x100), each row
// drawn from the view's top-left with the baseline origin of the view,
// justified to the view's width when asked. The view's arithmetic is 32-bit
// as the class library's: the sanitizer stops any overflow of the metrics a
// loaded font brings. Then the measures of the text. *aMissing is set when
// a row holds a character the font lacks: the wrapping turns the mark-up
// "~" into a soft hyphen that may end a row.
void LayOutAndDraw(VnBitmap* aDestination, VnFont* aFont, const std::vector<VnChar>& aText,
                   VnRect aView, bool aWrap, bool aJustify, bool aGlyphCentred, VnColor aInk,
                   VnBool aBlend, bool* aMissing) {
  std::vector<VnChar> text = aText;
  text.push_back(0);
  const VnString string = VnNewString(text.data());
  const int32_t width = aView.X2 - aView.X1, height = aView.Y2 - aView.Y1;
  const VnString flow = VnParseFlowString(aFont, string, aWrap ? width : -1, (int32_t)aText.size(), nullptr);
  if (flow == nullptr) {
    Check(aText.empty(), "a text of characters lays out");
    return;
  }
  const int32_t rows = flow[0];
  Check(rows >= 1 && rows <= (int32_t)aText.size(), "a row per character at most");
  const int32_t rowHeight = aFont->Ascent + aFont->Descent + aFont->Leading;
  const int32_t textHeight = rows * rowHeight - aFont->Leading;
  const int32_t y = aGlyphCentred
                        ? height / 2 - textHeight / 2 + (aFont->Descent - aFont->Ascent) / 2
                        : height - textHeight;
  const int32_t contentY = aView.Y1 + y;
  (void)VnGetFlowTextAdvance(aFont, flow);
  const VnPoint origin{0, aView.Y1 - contentY - aFont->Ascent};
  int32_t at = 1;
  for (int32_t r = 0, top = 0; r < rows; r++, top += rowHeight) {
    const int32_t count = flow[at] - 1;
    const VnChar* row = flow + at + 1;
    at += 1 + count;
    for (int32_t i = 0; i < count; i++)
      *aMissing |= !vntext::IsSkipped(row[i]) && VnFntGetGlyphId(aFont->Font, row[i]) == 0;
    VnDrawText(aDestination, aFont, row, count, 0, kClip, aView, VnPoint{origin.X, origin.Y - top},
               aJustify && r + 1 < rows ? width : 0, 0, aInk, aInk, aInk, aInk, aBlend);
    const VnRect extent = VnGetTextExtent(aFont, row, count);
    Check(extent.Y1 <= 0 && extent.Y2 >= 0, "an extent holds the pen's row");
    const int32_t advance = VnGetTextAdvance(aFont, row, count);
    const int32_t column = VnGetTextColumnAtPosition(aFont, row, count, advance / 2, 0);
    Check(advance / 2 < 0 ? column == -1 : column >= 0 && column <= count, "a column inside the row");
    (void)VnGetPositionAtTextColumn(aFont, row, count, column, aJustify ? width : 0);
  }
}

// Every glyph of the cache dropped (fonts of later inputs may lie at the
// same address).
void DropGlyphs() {
  while (VnGlyphCacheHead != nullptr) {
    const int32_t before = VnNoOfGlyphs;
    VnDiscardGlyph(VnGlyphCacheHead);
    if (VnNoOfGlyphs == before) break;  // a glyph still locked: left for the check
  }
}

// The glyphs of the input, four bytes each (aNext): their codes
// ascending from a space, their sizes, origins and advances.
template <class TNext>
void AddGlyphs(int32_t glyphs, TNext next, fontconv::FontInput* aInput) {
  uint32_t code = 0x20;
  for (int32_t g = 0; g < glyphs; g++) {
    const uint8_t step = next(), size = next(), origin = next(), advance = next();
    fontconv::Glyph glyph;
    if (g > 0) code += 1 + step % 8;
    glyph.Code = (uint16_t)code;
    glyph.Width = size % 20;
    glyph.Height = (size / 20) % 13 + (step >> 4);
    glyph.OriginX = (int8_t)origin % 4;
    glyph.OriginY = -(int32_t)(origin >> 2) % 20;
    glyph.Advance = advance % 24;
    aInput->Glyphs.push_back(std::move(glyph));
  }
}

// Applies one edit to the font's blocks: a pixel word, a glyph entry's
// field or bit offset or code, a count, a kerning value, code or count, a
// metric, the encoding, the magic.
void ApplyEdit(const Edit& aEdit, int32_t glyphs, uint32_t wordCount, uint32_t kerningCount,
               VnFontResource* resource, VnFontGlyphEntry* entries, uint32_t* words,
               uint32_t* kerningCodes, uint8_t* kerningValues) {
  const uint32_t v = aEdit.Value;
  VnFontGlyphEntry& entry = entries[(aEdit.Kind >> 4) % (glyphs + 1)];
  switch (aEdit.Kind % 16) {
    case 0: words[v % wordCount] ^= 1u << (v >> 27); break;
    case 1: (&entry.OriginX)[v % 5] = (int16_t)(v >> 16); break;
    case 2: entry.BitOffset = v % (wordCount * 32 + 1); break;
    case 3: entry.Code = (uint16_t)v; break;
    case 4: resource->NoOfSearchedGlyphs = (int32_t)(v % (uint32_t)(glyphs + 2)); break;
    case 5: resource->NoOfGlyphs = (int32_t)(v % (uint32_t)(glyphs + 1)); break;
    case 6:
      if (kerningCount > 1) kerningValues[v % (kerningCount - 1)] = (uint8_t)(v >> 24);
      break;
    case 7:
      if (kerningCount > 1) kerningCodes[1 + v % (kerningCount - 1)] = v;
      break;
    case 8:
      if (kerningCount > 0) kerningCodes[0] = v % (kerningCount + 1);  // at most its own
      break;
    case 9:  // a metric of 16 bits, or of any 32-bit value
      (&resource->Ascent)[v % 3] = (v & 0x8000) ? (int32_t)v : (int16_t)(v >> 16);
      break;
    case 10: resource->PixelEncoding = (int32_t)(v % 20); break;
    case 11: resource->Magic = (v & 1) ? VN_FONT_MAGIC : v; break;
    case 12:  // a number of glyphs or searched entries beyond the table
      (v & 2 ? resource->NoOfSearchedGlyphs : resource->NoOfGlyphs) =
          (v & 1) ? (int32_t)(v >> 2) : glyphs + (int32_t)(v >> 30);
      break;
    case 13:  // every bit offset moved
      for (int32_t g = 0; g <= glyphs; g++) entries[g].BitOffset += (v & 1) ? v : 1u << 28;
      break;
    case 14:  // any kerning count
      if (kerningCount > 0) kerningCodes[0] = (v & 1) ? v : kerningCount + (v >> 31);
      break;
    default:  // a negative number of glyphs or searched entries
      (v & 1 ? resource->NoOfSearchedGlyphs : resource->NoOfGlyphs) =
          (v & 2) ? (int32_t)(v | 0x80000000u) : -1 - (int32_t)(v >> 2) % 8;
      break;
  }
}

// An undamaged font's reader against what was encoded: characters,
// kerning and every glyph's pixels.
void CheckAsEncoded(const VnFontResource* reader, const fontconv::FontInput& input,
                    const std::map<std::pair<int32_t, int32_t>, int32_t>& kerning, int32_t glyphs) {
  int32_t hyphen = 0, space = 0;
  for (int32_t g = 1; g < glyphs; g++) {
    Check(VnFntGetGlyphId(reader, input.Glyphs[g].Code) == g, "a character maps to its glyph");
    if (input.Glyphs[g].Code == 0x2D) hyphen = g;
    if (input.Glyphs[g].Code == 0x20) space = g;
  }
  bool hasSoftHyphen = false, hasNoBreakSpace = false;
  for (const fontconv::Glyph& g : input.Glyphs) {
    hasSoftHyphen |= g.Code == 0xAD;
    hasNoBreakSpace |= g.Code == 0xA0;
  }
  if (!hasSoftHyphen) Check(VnFntGetGlyphId(reader, 0xAD) == hyphen, "a soft hyphen as \"-\"");
  if (!hasNoBreakSpace) Check(VnFntGetGlyphId(reader, 0xA0) == space, "a no-break space as a space");
  Check(VnFntGetGlyphId(reader, 0x4E00) == 0 && VnFntGetGlyphId(reader, 0x1F) == 0,
        "a missing character maps to the default glyph");
  for (int32_t a = -1; a <= glyphs; a++)
    for (int32_t b = -1; b <= glyphs; b++) {
      const auto found = kerning.find({a, b});
      const int32_t expected = found == kerning.end() ? 0 : found->second;
      Check(VnFntGetKerning(reader, a, b) == expected, "kerning of a pair as encoded");
    }
  for (int32_t g = 0; g < glyphs; g++) {
    int32_t result = 0;
    std::vector<uint8_t> decoded;
    Check(DecodeGlyph(reader, g, &result, &decoded) && result == 1, "every glyph decodes");
    Check(decoded == input.Glyphs[g].Pixels, "a glyph decodes to its pixels");
  }
}

// A damaged font's reader, whatever the damage: each glyph decodes inside
// its own block.
void CheckDamaged(const VnFontResource* reader, int32_t aNoOfGlyphs, int32_t glyphs) {
  // Whatever the damage: each glyph decodes inside its own block.
  for (int32_t g = -1; g <= aNoOfGlyphs; g++) {
    int32_t result = 0;
    std::vector<uint8_t> decoded;
    int32_t w = 0, h = 0;
    if (!VnFntGetGlyphMetrics(reader, g, nullptr, nullptr, &w, &h, nullptr)) continue;
    if ((int64_t)w * h > (1 << 16)) continue;  // larger than the cache ever holds
    DecodeGlyph(reader, g, &result, &decoded);
    const bool encodingKnown = reader->PixelEncoding == 2 || reader->PixelEncoding == 4 ||
                               reader->PixelEncoding == 16;
    Check(result == (w <= 0 || h <= 0 || encodingKnown ? 1 : 0), "a glyph loads unless its encoding is unknown");
  }
  for (int32_t a = -1; a <= glyphs; a++) (void)VnFntGetKerning(reader, a, a + 1);
}

// The text drawn, laid out by a text view and drawn again; then the errors
// printed: per glyph only, for a valid font only a character the shaper
// cannot consume (one the font lacks, aMissing).
void DrawAndCheckErrors(VnFont* font, const std::vector<VnChar>& text, int32_t orientation,
                        VnBool blend, bool wrap, bool justify, bool glyphCentred, bool clean,
                        bool missing) {
  // The text drawn into the destination, partly outside the clip.
  VnBitmap* destination = enginefuzz::Destination(VnPoint{kWidth, kHeight});
  const VnColor ink{0x20, 0x40, 0xFF, 0xFF}, fade{0xFF, 0x80, 0x00, 0x80};
  const VnRect rect = orientation % 180 ? VnRect{2, -4, 40, 44} : VnRect{-6, 2, 100, 34};
  VnDrawText(destination, font, text.data(), (int32_t)text.size(), 0, kClip, rect,
             VnPoint{0, -font->Ascent}, 0, orientation, ink, fade, ink, fade, blend);
  (void)VnGetTextAdvance(font, text.data(), (int32_t)text.size());
  // Laid out and drawn again by a text view partly outside the clip.
  LayOutAndDraw(destination, font, text, VnRect{4, 2, 60, 38}, wrap, justify, glyphCentred, fade, blend,
                &missing);
  enginefuzz::CheckOutsideClipAndFree(destination, kClip);
  VnFreeFont(font);

  // Errors: per glyph only; for a valid font only a character the shaper
  // cannot consume (one the font lacks), and none for a text it has.
  int32_t tooLarge = 0;
  for (int32_t e : enginefuzz::ErrorCodes()) {
    Check(clean ? e == 180 && missing
                : e == 148 || e == 180 || e == 181 || e == 184 || e == 185,
          "only the documented per-glyph errors");
    tooLarge += e == 148;
  }
  Check(tooLarge <= 1, "a glyph too large for the cache reported once for the font");
}

// The error with which opening refuses the font, as the documented checks
// say, in their order (0: none): the metrics against the 16-bit range, the
// glyph count against 1 (the default glyph), the searched entries against
// 0 and the glyphs, the glyph count against the glyph table, the bit
// offsets against the pixel words (and glyphs with pixels against no pixel
// words), the kerning count against its tables, then the pixel encoding
// and the searched entries' ascending codes. *aInfo: the error's number where the check gives one.
int32_t ExpectedRefusal(const VnFontResource& aFont, const VnFontGlyphEntry* aEntries,
                        int64_t aEntryCount, uint32_t aWordCount, const fontconv::FontData& aData,
                        int64_t* aInfo) {
  for (const int32_t metric : {aFont.Ascent, aFont.Descent, aFont.Leading})
    if (metric < INT16_MIN || metric > INT16_MAX) {
      *aInfo = metric;
      return 211;
    }
  if (aFont.NoOfGlyphs < 1) {  // not even the default glyph
    *aInfo = aFont.NoOfGlyphs;
    return 208;
  }
  if (aFont.NoOfSearchedGlyphs < 0 || aFont.NoOfSearchedGlyphs > aFont.NoOfGlyphs) {
    *aInfo = aFont.NoOfSearchedGlyphs;
    return 208;
  }
  if (aFont.NoOfGlyphs >= aEntryCount) {
    *aInfo = aFont.NoOfGlyphs;
    return 208;
  }
  if (aFont.PixelWords != nullptr)  // recorded: none without pixel words
    for (int32_t g = 0; g <= aFont.NoOfGlyphs; g++)
      if (aEntries[g].BitOffset > (uint64_t)aWordCount * 32) return 209;
  if (aFont.PixelWords == nullptr)
    for (int32_t g = 0; g < aFont.NoOfGlyphs; g++)
      if (aEntries[g].Width > 0 && aEntries[g].Height > 0) {
        *aInfo = g;
        return 209;
      }
  if (!aData.KerningCodes.empty() && aData.KerningCodes[0] > 0) {
    const uint32_t count = aFont.KerningCodes[0];
    if (count > aData.KerningCodes.size() || (count > 1 && count - 1 > aData.KerningValues.size())) {
      *aInfo = (int32_t)count;
      return 210;
    }
  }
  if (aFont.PixelEncoding != 2 && aFont.PixelEncoding != 4 && aFont.PixelEncoding != 16) {
    *aInfo = aFont.PixelEncoding;
    return 212;
  }
  for (int32_t g = 1; g < aFont.NoOfSearchedGlyphs; g++)
    if (aEntries[g].Code < aEntries[g - 1].Code) {
      *aInfo = g;
      return 213;
    }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 5 || aSize > 20000) return 0;
  enginefuzz::Start();
  const int32_t encoding = kEncodings[aData[0] % 3];
  const int32_t orientation = ((aData[0] >> 2) & 3) * 90;
  const VnBool blend = (aData[0] & 0x10) != 0;
  const int32_t glyphs = 1 + aData[1] % 24;
  const int32_t pairs = aData[2] % 16;
  const int32_t editCount = aData[3] % 8;
  const int32_t textLength = aData[4] % 32;
  const bool wrap = (aData[4] & 0x20) != 0, justify = (aData[4] & 0x40) != 0;
  const bool glyphCentred = (aData[4] & 0x80) != 0;
  size_t at = 5;
  auto next = [&]() -> uint8_t { return at < aSize ? aData[at++] : 0; };

  fontconv::FontInput input;
  input.Name = "Fuzz::Font";
  input.Ascent = 12;
  input.Descent = 4;
  input.Leading = 2;
  input.Encoding = encoding;
  AddGlyphs(glyphs, next, &input);
  std::map<std::pair<int32_t, int32_t>, int32_t> kerning;
  for (int32_t k = 0; k < pairs; k++) {
    const int32_t first = next() % glyphs, second = next() % glyphs;
    kerning[{first, second}] = (int8_t)next();
  }
  for (const auto& [pair, value] : kerning)
    input.Kerning.push_back(fontconv::KerningPair{pair.first, pair.second, value});
  const std::vector<Edit> edits = enginefuzz::ReadEdits(aData, aSize, editCount, &at);
  std::vector<VnChar> text;
  for (int32_t i = 0; i < textLength; i++) {
    const uint8_t b = next();
    text.push_back(b >= 0xF8 || glyphs == 1 ? kSpecial[b & 7] : input.Glyphs[1 + b % (glyphs - 1)].Code);
  }
  size_t pixel = 0;
  for (fontconv::Glyph& glyph : input.Glyphs) MakePixels(&glyph, encoding, aData + at, aSize - at, &pixel);

  fontconv::FontData data;
  std::string error;
  Check(fontconv::BuildFont(input, &data, &error), "the converter builds the font");
  VnFontGlyphEntry* entries = Block(data.Entries);
  uint32_t* words = Block(data.PixelWords);
  uint32_t* kerningCodes = Block(data.KerningCodes);
  uint8_t* kerningValues = Block(data.KerningValues);
  VnFontResource* resource = static_cast<VnFontResource*>(std::malloc(sizeof(VnFontResource)));
  *resource = fontconv::FontResourceOf(input, data);
  resource->GlyphTable = entries;
  resource->PixelWords = words;
  resource->KerningCodes = kerningCodes;
  resource->KerningValues = kerningValues;
  const uint32_t wordCount = (uint32_t)data.PixelWords.size();
  const uint32_t kerningCount = data.KerningCodes.empty() ? 0 : data.KerningCodes[0];
  enginefuzz::Record(entries, data.Entries.size());
  enginefuzz::Record(words, data.PixelWords.size());
  enginefuzz::Record(kerningCodes, data.KerningCodes.size());
  enginefuzz::Record(kerningValues, data.KerningValues.size());

  bool clean = true;
  for (const Edit& edit : edits) {
    ApplyEdit(edit, glyphs, wordCount, kerningCount, resource, entries, words, kerningCodes,
              kerningValues);
    clean = false;
  }

  enginefuzz::gConsole.clear();
  const bool refused = resource->Magic != VN_FONT_MAGIC;
  int64_t damageInfo = 0;
  const int32_t damage = ExpectedRefusal(*resource, entries, glyphs + 1, wordCount, data, &damageInfo);
  VnFont* font = nullptr;
  if (!enginefuzz::Panics([&] { font = VnLoadFont(resource); })) {
    Check(!refused, "only another magic stops the system");
    const std::vector<int32_t> codes = enginefuzz::ErrorCodes();
    if (damage != 0)
      Check(font == nullptr && codes.size() == 2 && codes[0] == damage && codes[1] == 146 &&
                ((damage == 209 && resource->PixelWords) || FirstErrorInfo() == damageInfo),
            "damaged tables are refused with their error and 146");
    else
      Check(font != nullptr, "a font of the right magic loads");
  } else {
    const std::vector<int32_t> codes = enginefuzz::ErrorCodes();
    Check(refused && codes.size() == 1 && codes[0] == 207, "a panic only for another magic, with 207");
  }

  const bool drew = font != nullptr;
  if (drew) {
    const VnFontResource* reader = font->Font;
    bool missing = false;
    for (VnChar c : text) missing |= VnFntGetGlyphId(reader, c) == 0;
    // Characters, kerning and pixels against what was encoded.
    if (clean)
      CheckAsEncoded(reader, input, kerning, glyphs);
    else
      CheckDamaged(reader, resource->NoOfGlyphs, glyphs);

    DrawAndCheckErrors(font, text, orientation, blend, wrap, justify, glyphCentred, clean, missing);
  }

  enginefuzz::ClearRecords();
  VnReclaimMemory();  // the strings of the layout
  DropGlyphs();
  VnCleanSurfaceCache(resource);
  enginefuzz::CheckAtRest(drew);
  Check(VnNoOfGlyphs == 0, "the glyph cache empty again");
  std::free(resource);
  std::free(kerningValues);
  std::free(kerningCodes);
  std::free(words);
  std::free(entries);
  return 0;
}
