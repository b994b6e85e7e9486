/*
 * Turns a font's glyphs and kerning pairs into the tables of a font resource and into generated
 * C++. BuildFont checks glyph order and 16-bit metrics, encodes every glyph into one shared bit
 * stream through EncodeGlyph while recording where each glyph starts, and packs the kerning pairs
 * into a sorted table. FontResourceOf and GenerateFontUnit both read the FontData that BuildFont
 * filled: the first builds a descriptor that points into it, and the second writes it out as
 * source text.
 */
#include "font_builder.h"

#include <algorithm>
#include <cstdio>

#include "glyph_coder.h"
#include "source_writer.h"

namespace fontconv {

namespace {

bool FitsInt16(int32_t aValue) { return aValue >= -32768 && aValue <= 32767; }

// Zero-pads to aDigits uppercase hex digits, so Hex(0x41, 4) gives "0x0041".
std::string Hex(uint32_t aValue, int aDigits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", aDigits, aValue);
  return text;
}

// A // comment naming the character.
std::string CharacterComment(uint16_t aCode) {
  return "// '" + vnres::CommentText(std::u16string(1, static_cast<char16_t>(aCode))) + "'";
}

// `static const <type> <name>[] = {...};` of bytes, sixteen a line.
void ByteArray(vnres::SourceWriter* aWriter, const std::string& aPrefix, const std::string& aName,
               const std::vector<uint8_t>& aBytes) {
  aWriter->Line(aPrefix + "const uint8_t " + aName + "[] = {");
  std::string line;
  for (size_t i = 0; i < aBytes.size(); i++) {
    // Each group of sixteen bytes starts an indented line.
    line += (i % 16 == 0) ? "    " : " ";
    line += Hex(aBytes[i], 2) + ",";
    // A line is flushed after every sixteenth byte and after the last one, so 20 bytes give a line
    // of 16 and a line of 4.
    if (i % 16 == 15 || i + 1 == aBytes.size()) {
      aWriter->Line(line);
      line.clear();
    }
  }
  // Without this byte the array would have zero length, which C++ rejects.
  if (aBytes.empty()) aWriter->Line("    0x00,");
  aWriter->Line("};");
}

}  // namespace

bool BuildFont(const FontInput& aInput, FontData* aData, std::string* aError) {
  *aData = FontData();
  if (aInput.Glyphs.empty()) {
    *aError = "a font needs at least its default glyph";
    return false;
  }
  if (aInput.Glyphs.size() > 0xFFFF) {
    *aError = "too many glyphs";
    return false;
  }
  BitWriter writer;
  for (size_t i = 0; i < aInput.Glyphs.size(); i++) {
    const Glyph& glyph = aInput.Glyphs[i];
    // The first glyph is the default glyph, and its code is forced to 0 whatever it holds. Every
    // later code must then be greater than the one before it, so a second glyph with code 0 or any
    // repeated code fails.
    const uint16_t code = i == 0 ? 0 : glyph.Code;
    if (i > 0 && code <= aData->Entries.back().Code) {
      *aError = "character " + Hex(glyph.Code, 4) + " is out of ascending order";
      return false;
    }
    // These checks come before the narrowing casts below, which would otherwise wrap silently.
    if (!FitsInt16(glyph.OriginX) || !FitsInt16(glyph.OriginY) || !FitsInt16(glyph.Width) ||
        !FitsInt16(glyph.Height) || !FitsInt16(glyph.Advance)) {
      *aError = "metrics of character " + Hex(glyph.Code, 4) + " exceed 16 bits";
      return false;
    }
    VnFontGlyphEntry entry{};
    entry.Code = code;
    entry.OriginX = static_cast<int16_t>(glyph.OriginX);
    entry.OriginY = static_cast<int16_t>(glyph.OriginY);
    entry.Width = static_cast<int16_t>(glyph.Width);
    entry.Height = static_cast<int16_t>(glyph.Height);
    entry.Advance = static_cast<int16_t>(glyph.Advance);
    // Each glyph's bits run from its own offset to the next entry's offset, and the closing entry
    // supplies the end of the last glyph.
    entry.BitOffset = writer.Position();
    std::string error;
    if (!EncodeGlyph(glyph.Pixels, glyph.Width, glyph.Height, aInput.Encoding, &writer, &error)) {
      *aError = "character " + Hex(glyph.Code, 4) + ": " + error;
      return false;
    }
    aData->Entries.push_back(entry);
  }
  // The closing entry has code 0xFFFF, zero metrics and the stream's end offset. It is not counted
  // in NoOfGlyphs.
  VnFontGlyphEntry closing{};
  closing.Code = 0xFFFF;
  closing.BitOffset = writer.Position();
  aData->Entries.push_back(closing);
  aData->PixelWords = writer.Words();
  // Keeps at least one word, so the generated pixel array is never empty.
  if (aData->PixelWords.empty()) aData->PixelWords.push_back(0);

  std::vector<std::pair<uint32_t, int32_t>> pairs;
  const int32_t glyphs = static_cast<int32_t>(aInput.Glyphs.size());
  for (const KerningPair& pair : aInput.Kerning) {
    // First and Second are glyph numbers, meaning indices into Glyphs, not character codes.
    if (pair.First < 0 || pair.First >= glyphs || pair.Second < 0 || pair.Second >= glyphs) {
      *aError = "kerning pair of glyph numbers outside the font";
      return false;
    }
    if (pair.Value == 0) continue;
    // The key is the second glyph in the high half, so sorting orders by second glyph, then by
    // first. For example, First 3 and Second 5 give 0x00050003. A value of 200 is clamped to 127.
    pairs.emplace_back(static_cast<uint32_t>(pair.Second) << 16 | static_cast<uint32_t>(pair.First),
                       std::clamp(pair.Value, -128, 127));
  }
  // Sorting makes repeated keys adjacent, so one pass finds them. A pair repeated with value 0
  // passes, because zero values were skipped above.
  std::sort(pairs.begin(), pairs.end());
  for (size_t i = 1; i < pairs.size(); i++)
    if (pairs[i].first == pairs[i - 1].first) {
      *aError = "kerning pair given twice";
      return false;
    }
  if (!pairs.empty()) {
    // The leading count includes itself, so 3 pairs give 4. Values are stored with 128 added, from
    // 0 for -128 to 255 for 127, and value i belongs to code i + 1.
    aData->KerningCodes.push_back(static_cast<uint32_t>(pairs.size() + 1));
    for (const auto& pair : pairs) {
      aData->KerningCodes.push_back(pair.first);
      aData->KerningValues.push_back(static_cast<uint8_t>(pair.second + 128));
    }
  }
  return true;
}

VnFontResource FontResourceOf(const FontInput& aInput, const FontData& aData) {
  // The pointers refer to aData's vectors and aInput's name, so both must outlive the descriptor
  // and stay unchanged.
  VnFontResource font{};
  font.Magic = VN_FONT_MAGIC;
  font.Ascent = aInput.Ascent;
  font.Descent = aInput.Descent;
  font.Leading = aInput.Leading;
  font.PixelEncoding = aInput.Encoding;
  font.NoOfGlyphs = static_cast<int32_t>(aData.Entries.size()) - 1;
  font.NoOfSearchedGlyphs = font.NoOfGlyphs;
  font.GlyphTable = aData.Entries.data();
  font.PixelWords = aData.PixelWords.data();
  // Without kerning, both pointers are null, just as in the generated source.
  font.KerningCodes = aData.KerningCodes.empty() ? nullptr : aData.KerningCodes.data();
  font.KerningValues = aData.KerningValues.empty() ? nullptr : aData.KerningValues.data();
  font.Name = aInput.Name.c_str();
  return font;
}

GeneratedFont GenerateFontUnit(const FontInput& aInput, const FontData& aData,
                               const std::string& aGenerator, const std::string& aInputName,
                               const std::string& aHeaderName) {
  const std::string& name = aInput.Name;
  const int32_t glyphs = static_cast<int32_t>(aData.Entries.size()) - 1;
  GeneratedFont unit;

  std::vector<std::string> declarations = vnres::ResourceDeclarations("VnFontResource", name);
  declarations.insert(declarations.begin(),
                      "// " + std::to_string(glyphs) + " glyphs, pixel encoding " +
                          std::to_string(aInput.Encoding) + ", ascent " +
                          std::to_string(aInput.Ascent) + ", descent " +
                          std::to_string(aInput.Descent) + ", leading " +
                          std::to_string(aInput.Leading) + ".");
  unit.Header = vnres::GeneratedHeader(aGenerator, aInputName, aHeaderName, "vnresfmt.h",
                                       declarations);

  vnres::SourceWriter source(aGenerator, aInputName);
  source.Include(aHeaderName);
  source.Line();
  // The arrays are static, so they are defined before the glyph table and descriptor that name
  // them.
  source.ResourceWords("uint32_t", name + "_Pixels", aData.PixelWords,
                       "Glyph pixels: prefix codes of the row differences.");
  const bool kerning = !aData.KerningCodes.empty();
  if (kerning) {
    source.Line();
    source.ResourceWords("uint32_t", name + "_KerningCodes", aData.KerningCodes,
                         "Kerning: the count, then (second glyph << 16 | first glyph) ascending.");
    source.Line();
    source.Line("// Kerning values + 128.");
    ByteArray(&source, "VN_RESOURCE_SECTION static ", name + "_KerningValues",
              aData.KerningValues);
    source.Extent(name + "_KerningValues");
  }
  source.Line();
  source.Line("// Code, origin x, origin y, width, height, advance, bit offset.");
  source.Line("static const VnFontGlyphEntry " + name + "_Glyphs[] = {");
  for (size_t i = 0; i < aData.Entries.size(); i++) {
    const VnFontGlyphEntry& e = aData.Entries[i];
    std::string line = "    {" + Hex(e.Code, 4) + ", " + std::to_string(e.OriginX) + ", " +
                       std::to_string(e.OriginY) + ", " + std::to_string(e.Width) + ", " +
                       std::to_string(e.Height) + ", " + std::to_string(e.Advance) + ", " +
                       std::to_string(e.BitOffset) + "u},";
    // The first row is labelled as the default glyph, the last as the closing entry, and the rest
    // by their character.
    if (i == 0)
      line += "  // the default glyph";
    else if (i + 1 == aData.Entries.size())
      line += "  // closing entry";
    else
      line += "  " + CharacterComment(e.Code);
    source.Line(line);
  }
  source.Line("};");
  source.Extent(name + "_Glyphs");
  source.Line();
  // The extern keyword gives this namespace-scope const object external linkage. Its initializers
  // are positional and follow the field order FontResourceOf assigns, so a change to one must be
  // matched in the other.
  source.Line("extern const VnFontResource " + vnres::ResourceDescriptorName(name) + " = {");
  source.Line("    VN_FONT_MAGIC, " + std::to_string(aInput.Ascent) + ", " +
              std::to_string(aInput.Descent) + ", " + std::to_string(aInput.Leading) + ", " +
              std::to_string(aInput.Encoding) + ", " + std::to_string(glyphs) + ", " +
              std::to_string(glyphs) + ",");
  source.Line("    " + name + "_Glyphs, " + name + "_Pixels, " +
              (kerning ? name + "_KerningCodes, " + name + "_KerningValues," : "nullptr, nullptr,"));
  source.Line("    \"" + name + "\"};");
  source.Line();
  source.ResourceVariantTable(name);
  unit.Source = source.Text();

  vnres::SourceWriter pixels(aGenerator, aInputName);
  pixels.Line("// The coverage bytes of every glyph as the converter encoded them.");
  pixels.Line("#include <stdint.h>");
  pixels.Line();
  // Copies every glyph's Pixels unchanged, in glyph order.
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> starts;
  for (const Glyph& glyph : aInput.Glyphs) {
    starts.push_back(static_cast<uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), glyph.Pixels.begin(), glyph.Pixels.end());
  }
  // There is one start per glyph plus the end, so glyph i's bytes run from starts[i] to
  // starts[i+1]. For example, glyphs of 6 and 4 bytes give 0, 6, 10.
  starts.push_back(static_cast<uint32_t>(bytes.size()));
  // Because these extern declarations come first, the const arrays defined below have external
  // linkage.
  pixels.Line("extern const uint8_t " + name + "_TestPixels[];");
  pixels.Line("extern const uint32_t " + name + "_TestPixelStarts[];");
  ByteArray(&pixels, "", name + "_TestPixels", bytes);
  pixels.Line("const uint32_t " + name + "_TestPixelStarts[] = {");
  std::string line;
  for (size_t i = 0; i < starts.size(); i++) {
    line += (i % 8 == 0) ? "    " : " ";
    line += std::to_string(starts[i]) + "u,";
    // Offsets are flushed eight to a line, the same way ByteArray flushes its bytes.
    if (i % 8 == 7 || i + 1 == starts.size()) {
      pixels.Line(line);
      line.clear();
    }
  }
  pixels.Line("};");
  unit.PixelsSource = pixels.Text();
  return unit;
}

}  // namespace fontconv
