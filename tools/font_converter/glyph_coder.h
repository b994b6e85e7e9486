// The glyph pixel coding of font resources: pixels of one coverage byte
// each (the levels of the font's encoding), stored row by row with every
// row but the first as its exclusive-or difference from the row above,
// packed into 4-bit symbols (four 1-bit, two 2-bit or one 4-bit pixel) and
// written as prefix codes of the firmware's code tree, least significant
// bit of each 32-bit word first.
#ifndef VN_TOOLS_GLYPH_CODER_H
#define VN_TOOLS_GLYPH_CODER_H

#include <cstdint>
#include <string>
#include <vector>

namespace fontconv {

// The code of one symbol: Length bits, the first bit of the stream in bit 0.
struct PrefixCode {
  uint32_t Bits = 0;
  uint32_t Length = 0;
};

// The codes of the 16 symbols read from a 32-byte tree (node n's children
// at bytes 2n and 2n + 1, a byte >= 16 the leaf of symbol byte - 16, root
// node 0). False with a message when the tree is not a complete prefix
// code with one leaf per symbol (the unused bytes after the nodes that the
// root reaches are ignored).
bool CodesFromTree(const uint8_t* aTree, PrefixCode* aCodes, std::string* aError);

// The codes of the firmware's tree.
const PrefixCode* GlyphCodes();

// Bits appended to 32-bit words, least significant bit first.
class BitWriter {
 public:
  void Put(uint32_t aBits, uint32_t aCount);
  uint32_t Position() const { return position_; }
  // The words written so far, the last one padded with zero bits.
  const std::vector<uint32_t>& Words() const { return words_; }

 private:
  std::vector<uint32_t> words_;
  uint32_t position_ = 0;
};

// The levels of an encoding (2, 4 or 16) as coverage bytes; empty for
// another value.
std::vector<uint8_t> EncodingLevels(int32_t aEncoding);

// The coverage byte of the encoding's level nearest to a coverage value.
uint8_t Quantize(uint8_t aCoverage, int32_t aEncoding);

// Appends the glyph's pixels (width x height bytes, row by row, each one of
// the encoding's levels) to the stream. False with a message for another
// encoding or a pixel that is not one of its levels.
bool EncodeGlyph(const std::vector<uint8_t>& aPixels, int32_t aWidth, int32_t aHeight,
                 int32_t aEncoding, BitWriter* aWriter, std::string* aError);

}  // namespace fontconv

#endif
