/*
 * Derives per-symbol prefix codes from the firmware's code tree, quantises coverage to the
 * encoding's levels and writes glyphs as codes. EncodeGlyph turns each pixel into a level
 * difference from the row above, packs the differences into 4-bit symbols and writes each symbol's
 * code from GlyphCodes into a BitWriter. GlyphCodes builds its table once from VnFontGlyphTree
 * through CodesFromTree.
 */
#include "glyph_coder.h"

#include "vnresfmt.h"

namespace fontconv {

namespace {

constexpr uint32_t kSymbols = 16;
constexpr uint32_t kFirstLeaf = 16;

struct TreeWalk {
  const uint8_t* Tree = nullptr;
  PrefixCode* Codes = nullptr;
  // NodeSeen stops any node from being entered twice, which bounds the recursion at 16 nodes even
  // when the tree is cyclic.
  bool NodeSeen[kSymbols] = {};
  bool SymbolSeen[kSymbols] = {};
  std::string Error;

  bool Visit(uint32_t aNode, uint32_t aBits, uint32_t aLength) {
    if (NodeSeen[aNode]) {
      Error = "node " + std::to_string(aNode) + " is reached twice";
      return false;
    }
    NodeSeen[aNode] = true;
    for (uint32_t bit = 0; bit < 2; bit++) {
      const uint32_t child = Tree[2 * aNode + bit];
      // Each step down sets bit aLength, so the first branch taken lands in bit 0. A leaf reached
      // by going left and then right gets Bits 2 and Length 2.
      const uint32_t bits = aBits | bit << aLength;
      if (child >= kFirstLeaf) {
        const uint32_t symbol = child - kFirstLeaf;
        // Bytes 16..31 are leaves; a byte of 32 or more names no symbol.
        if (symbol >= kSymbols) {
          Error = "leaf byte " + std::to_string(child) + " names no symbol";
          return false;
        }
        if (SymbolSeen[symbol]) {
          Error = "symbol " + std::to_string(symbol) + " has two leaves";
          return false;
        }
        SymbolSeen[symbol] = true;
        Codes[symbol].Bits = bits;
        Codes[symbol].Length = aLength + 1;
      } else if (!Visit(child, bits, aLength + 1)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

bool CodesFromTree(const uint8_t* aTree, PrefixCode* aCodes, std::string* aError) {
  TreeWalk walk;
  walk.Tree = aTree;
  walk.Codes = aCodes;
  if (!walk.Visit(0, 0, 0)) {
    *aError = walk.Error;
    return false;
  }
  // Each symbol can already have at most one leaf, so this pass only checks that all 16 symbols
  // have one.
  for (uint32_t symbol = 0; symbol < kSymbols; symbol++)
    if (!walk.SymbolSeen[symbol]) {
      *aError = "symbol " + std::to_string(symbol) + " has no leaf";
      return false;
    }
  return true;
}

const PrefixCode* GlyphCodes() {
  static PrefixCode codes[kSymbols];
  // The table is built on the first call. If the tree fails the check, every call returns null.
  static const bool valid = [] {
    std::string error;
    return CodesFromTree(VnFontGlyphTree, codes, &error);
  }();
  return valid ? codes : nullptr;
}

void BitWriter::Put(uint32_t aBits, uint32_t aCount) {
  for (uint32_t i = 0; i < aCount; i++, position_++) {
    // A new zero word starts whenever the position is a multiple of 32. For example, Put(5, 3) at
    // position 30 sets bit 30 of one word and bit 0 of the next.
    if ((position_ & 31u) == 0) words_.push_back(0);
    words_.back() |= ((aBits >> i) & 1u) << (position_ & 31u);
  }
}

std::vector<uint8_t> EncodingLevels(int32_t aEncoding) {
  if (aEncoding != VN_FONT_ENCODING_1BPP && aEncoding != VN_FONT_ENCODING_2BPP &&
      aEncoding != VN_FONT_ENCODING_4BPP)
    return {};
  std::vector<uint8_t> levels;
  for (int32_t i = 0; i < aEncoding; i++)
    levels.push_back(static_cast<uint8_t>(i * 255 / (aEncoding - 1)));
  return levels;
}

uint8_t Quantize(uint8_t aCoverage, int32_t aEncoding) {
  const int32_t steps = aEncoding - 1;
  if (steps <= 0) return 0;
  // Rounds to the nearest level. For encoding 4, coverage 128 gives (384 + 127) / 255 = 2, which
  // is returned as 170.
  const int32_t level = (aCoverage * steps + 127) / 255;
  return static_cast<uint8_t>(level * 255 / steps);
}

bool EncodeGlyph(const std::vector<uint8_t>& aPixels, int32_t aWidth, int32_t aHeight,
                 int32_t aEncoding, BitWriter* aWriter, std::string* aError) {
  const std::vector<uint8_t> levels = EncodingLevels(aEncoding);
  if (levels.empty()) {
    *aError = "pixel encoding " + std::to_string(aEncoding) + " is not 2, 4 or 16";
    return false;
  }
  const size_t count = static_cast<size_t>(aWidth) * static_cast<size_t>(aHeight);
  if (aWidth < 0 || aHeight < 0 || aPixels.size() != count) {
    *aError = "glyph pixels do not match its size";
    return false;
  }
  // The step is 255, 85 or 17. Levels are multiples of the step, and so is the XOR of two levels,
  // so dividing the XOR gives the XOR of the level numbers: 0x44 ^ 0x11 = 0x55, and 0x55 / 17 = 5
  // = 4 ^ 1.
  const uint32_t step = 255u / static_cast<uint32_t>(aEncoding - 1);
  // Level numbers with the rows as differences from the row above.
  std::vector<uint32_t> values(count);
  for (size_t i = 0; i < count; i++) {
    if (aPixels[i] % step != 0) {
      *aError = "glyph pixel " + std::to_string(aPixels[i]) + " is not a level of encoding " +
                std::to_string(aEncoding);
      return false;
    }
    const uint8_t above = i >= static_cast<size_t>(aWidth) ? aPixels[i - aWidth] : 0;
    values[i] = static_cast<uint32_t>(aPixels[i] ^ above) / step;
  }
  const uint32_t perSymbol = aEncoding == VN_FONT_ENCODING_1BPP ? 4 : aEncoding == VN_FONT_ENCODING_2BPP ? 2 : 1;
  const uint32_t bitsPerPixel = 4 / perSymbol;
  const PrefixCode* codes = GlyphCodes();
  // Pixels fill symbols straight across row ends, with the first pixel in the low bits. A glyph's
  // last symbol is padded with zero values, so each glyph starts a fresh symbol.
  for (size_t i = 0; i < count; i += perSymbol) {
    uint32_t symbol = 0;
    for (uint32_t k = 0; k < perSymbol && i + k < count; k++)
      symbol |= values[i + k] << (k * bitsPerPixel);
    aWriter->Put(codes[symbol].Bits, codes[symbol].Length);
  }
  return true;
}

}  // namespace fontconv
