// Golden images: a small PNG reader (with its own inflate) and writer.
#include "support/vngolden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(VN_HAVE_ZLIB)
#include <zlib.h>
#endif

#ifndef VN_GOLDEN_DIR
// Default directory of the golden PNGs, used unless the build defines VN_GOLDEN_DIR;
// SetGoldenDirectory can replace it while the program runs.
#define VN_GOLDEN_DIR "tests/RGB565/golden"
#endif
#ifndef VN_GOLDEN_OUT_DIR
// A relative path, so mismatch images land under the test's working directory as <name>_err.png.
#define VN_GOLDEN_OUT_DIR "golden_out"
#endif

namespace vntest {
namespace {

// --- inflate (RFC 1951), enough for any zlib stream --------------------------

class Inflater {
 public:
  // Keeps only a pointer into the caller's buffer, which must outlive Run.
  Inflater(const uint8_t* aData, size_t aSize) : data_(aData), size_(aSize) {}

  // Decodes blocks one after another until a block whose first header bit, the final flag, is set.
  // Block type 3, a failed block, or input running out inside any read all return false. Output is
  // appended to aOut, which is not cleared first.
  bool Run(std::vector<uint8_t>* aOut) {
    out_ = aOut;
    int last;
    do {
      last = Bits(1);
      int type = Bits(2);
      bool ok = type == 0 ? Stored() : type == 1 ? Fixed() : type == 2 ? Dynamic() : false;
      if (!ok || failed_) return false;
    } while (!last);
    return true;
  }

 private:
  // Canonical Huffman table: Count[len] is the number of symbols with code length len (Count[0]
  // counts unused symbols), and Symbol lists the used symbols ordered by length, then by value.
  struct Huffman {
    uint16_t Count[16];
    uint16_t Symbol[320];
  };

  // Bits come least significant first, and a byte is added to the buffer only when too few bits
  // are held. Leftover bits stay in bitBuf_. Running out of input sets failed_ and returns 0, so
  // callers must check failed_. Example: with bits 101 held, Bits(2) returns 01 and keeps 1.
  int Bits(int aNeed) {
    uint32_t value = bitBuf_;
    while (bitCount_ < aNeed) {
      if (pos_ >= size_) {
        failed_ = true;
        return 0;
      }
      value |= (uint32_t)data_[pos_++] << bitCount_;
      bitCount_ += 8;
    }
    bitBuf_ = value >> aNeed;
    bitCount_ -= aNeed;
    return (int)(value & ((1u << aNeed) - 1));
  }

  // A stored block starts on a byte boundary, so the unused bits of the current byte are dropped.
  // LEN and NLEN are little-endian, and NLEN must be the complement of LEN: LEN 5 needs NLEN
  // 0xFFFA.
  bool Stored() {
    bitBuf_ = 0;
    bitCount_ = 0;
    if (pos_ + 4 > size_) return false;
    unsigned len = data_[pos_] | (data_[pos_ + 1] << 8);
    unsigned nlen = data_[pos_ + 2] | (data_[pos_ + 3] << 8);
    pos_ += 4;
    if (len != (~nlen & 0xFFFF) || pos_ + len > size_) return false;
    out_->insert(out_->end(), data_ + pos_, data_ + pos_ + len);
    pos_ += len;
    return true;
  }

  // Counts the codes of each length, rejects lengths that would need more codes than a level of
  // the tree holds, then places the symbols in canonical order. A table with all lengths zero is
  // accepted as empty. Example: lengths {2,1,3,3} give counts 1,1,2 and offsets 0,1,2, so Symbol
  // becomes {1,0,2,3}.
  static bool Build(Huffman* aH, const uint16_t* aLengths, int aN) {
    std::memset(aH->Count, 0, sizeof(aH->Count));
    for (int i = 0; i < aN; i++) aH->Count[aLengths[i]]++;
    if (aH->Count[0] == aN) return true;
    int left = 1;
    for (int len = 1; len < 16; len++) {
      left <<= 1;
      left -= aH->Count[len];
      if (left < 0) return false;
    }
    uint16_t offs[16];
    offs[1] = 0;
    for (int len = 1; len < 15; len++) offs[len + 1] = (uint16_t)(offs[len] + aH->Count[len]);
    for (int i = 0; i < aN; i++)
      if (aLengths[i] != 0) aH->Symbol[offs[aLengths[i]]++] = (uint16_t)i;
    return true;
  }

  // Huffman codes are read one bit at a time, most significant bit first. At each length, `first`
  // is the first code of that length and `index` is where its symbols start in Symbol. With the
  // table above, a first bit of 0 falls within the one code of length 1, which gives Symbol[0] =
  // 1. Returns -1 when no code matches within 15 bits or the input runs out.
  int Decode(const Huffman& aH) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; len++) {
      code |= Bits(1);
      int count = aH.Count[len];
      if (code - count < first) return aH.Symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
      if (failed_) return -1;
    }
    return -1;
  }

  // Literals are appended as they come, and 256 ends the block. Symbols 257 to 285 give a base
  // length plus extra bits, then a distance symbol is decoded the same way. The match is copied
  // one byte at a time, so it may overlap its own output: after 'a', distance 1 with length 4
  // gives "aaaa".
  bool Codes(const Huffman& aLen, const Huffman& aDist) {
    static const uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint16_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                           33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const uint16_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int symbol = Decode(aLen);
      if (symbol < 0) return false;
      if (symbol < 256) {
        out_->push_back((uint8_t)symbol);
      } else if (symbol == 256) {
        return true;
      } else {
        symbol -= 257;
        if (symbol >= 29) return false;
        size_t len = kLenBase[symbol] + (size_t)Bits(kLenExtra[symbol]);
        int d = Decode(aDist);
        if (d < 0 || d >= 30) return false;
        size_t dist = kDistBase[d] + (size_t)Bits(kDistExtra[d]);
        // A distance longer than the output so far has no source bytes. failed_ catches extra bits
        // that were read past the end of the input.
        if (failed_ || dist > out_->size()) return false;
        size_t from = out_->size() - dist;
        for (size_t i = 0; i < len; i++) out_->push_back((*out_)[from + i]);
      }
    }
  }

  // The fixed code lengths are 8, 9, 7 and 8 across the literal/length ranges and 5 for each
  // distance code. They are built like a dynamic table.
  bool Fixed() {
    uint16_t lengths[288];
    int i = 0;
    for (; i < 144; i++) lengths[i] = 8;
    for (; i < 256; i++) lengths[i] = 9;
    for (; i < 280; i++) lengths[i] = 7;
    for (; i < 288; i++) lengths[i] = 8;
    Huffman len, dist;
    Build(&len, lengths, 288);
    for (i = 0; i < 30; i++) lengths[i] = 5;
    Build(&dist, lengths, 30);
    return Codes(len, dist);
  }

  // The header gives the number of literal/length codes (at least 257), distance codes (at least
  // 1) and code-length codes (at least 4). The code-length lengths come three bits each in
  // kOrder's order, and any not sent stay 0.
  bool Dynamic() {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
    if (nlen > 286 || ndist > 30) return false;
    // Literal/length and distance lengths are stored back to back, so a repeat code may run on
    // from one set into the next.
    uint16_t lengths[320] = {};
    for (int i = 0; i < ncode; i++) lengths[kOrder[i]] = (uint16_t)Bits(3);
    Huffman lencode, distcode;
    if (!Build(&lencode, lengths, 19)) return false;
    int index = 0;
    while (index < nlen + ndist) {
      int symbol = Decode(lencode);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[index++] = (uint16_t)symbol;
        continue;
      }
      uint16_t len = 0;
      int repeat;
      // 16 repeats the previous length 3 to 6 times and needs a previous length to exist. 17
      // writes 3 to 10 zeros and 18 writes 11 to 138 zeros, since len stays 0. Example: 17 with
      // extra bits 2 gives five zeros.
      if (symbol == 16) {
        if (index == 0) return false;
        len = lengths[index - 1];
        repeat = 3 + Bits(2);
      } else if (symbol == 17) {
        repeat = 3 + Bits(3);
      } else {
        repeat = 11 + Bits(7);
      }
      // A run that would go past the declared number of lengths is rejected.
      if (index + repeat > nlen + ndist) return false;
      while (repeat--) lengths[index++] = len;
    }
    // Without a code for the end-of-block symbol the block could never end, so the block is
    // rejected.
    if (lengths[256] == 0) return false;
    // lencode is rebuilt in place, because the code-length table is not needed once every length
    // has been read.
    if (!Build(&lencode, lengths, nlen) || !Build(&distcode, lengths + nlen, ndist)) return false;
    return Codes(lencode, distcode);
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint32_t bitBuf_ = 0;
  int bitCount_ = 0;
  bool failed_ = false;
  std::vector<uint8_t>* out_ = nullptr;
};

// CRC-32 as PNG chunks use it, with the byte table built on the first call. Because of the
// inversion at both ends, a CRC passed in as aCrc continues over further data.
uint32_t Crc32(const uint8_t* aData, size_t aSize, uint32_t aCrc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  uint32_t c = aCrc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < aSize; i++) c = table[(c ^ aData[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Adler-32, the trailer of a zlib stream. a is 1 plus the byte sum and b is the sum of the
// successive a values, both taken mod 65521. Example: bytes {1,2} give a = 4 and b = 6, so the
// result is 0x00060004.
uint32_t Adler32(const uint8_t* aData, size_t aSize) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < aSize; i++) {
    a = (a + aData[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Big-endian, the byte order of PNG chunk lengths, image sizes and CRCs.
uint32_t Be32(const uint8_t* aP) {
  return ((uint32_t)aP[0] << 24) | ((uint32_t)aP[1] << 16) | ((uint32_t)aP[2] << 8) | aP[3];
}

void PutBe32(std::string* aOut, uint32_t aValue) {
  for (int s = 24; s >= 0; s -= 8) aOut->push_back((char)(aValue >> s));
}

// The length field counts the data alone, while the CRC covers the type and the data but not the
// length.
void Chunk(std::string* aOut, const char* aType, const std::string& aData) {
  PutBe32(aOut, (uint32_t)aData.size());
  std::string body = std::string(aType, 4) + aData;
  aOut->append(body);
  PutBe32(aOut, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// A zlib stream of the data: zlib's compression where the build has it,
// stored blocks otherwise.
std::string Deflate(const std::vector<uint8_t>& aRaw) {
#if defined(VN_HAVE_ZLIB)
  // compressBound gives the worst-case output size, and compress2 at level 9 shrinks size to the
  // real length. If it fails, the stored-block path below runs.
  uLongf size = compressBound((uLong)aRaw.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, aRaw.data(), (uLong)aRaw.size(), 9) == Z_OK) {
    packed.resize(size);
    return packed;
  }
#endif
  // The fallback is the two-byte zlib header, then stored blocks of at most 65535 bytes each, with
  // the last one flagged final. The do loop means empty input still yields one empty final block.
  // Example: 70000 bytes give a block of 65535 bytes, then a final block of 4465.
  std::string out("\x78\x01", 2);
  size_t pos = 0;
  do {
    size_t len = std::min<size_t>(65535, aRaw.size() - pos);
    out.push_back(pos + len == aRaw.size() ? 1 : 0);
    out.push_back((char)(len & 0xFF));
    out.push_back((char)(len >> 8));
    out.push_back((char)(~len & 0xFF));
    out.push_back((char)((~len >> 8) & 0xFF));
    out.append(reinterpret_cast<const char*>(aRaw.data()) + pos, len);
    pos += len;
  } while (pos < aRaw.size());
  // The trailer is the Adler-32 of the uncompressed bytes, written big-endian.
  PutBe32(&out, Adler32(aRaw.data(), aRaw.size()));
  return out;
}

// Predicts a + b - c and returns the neighbour nearest to that value; ties go to a, then b.
// Example: a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so the result is c.
int Paeth(int aA, int aB, int aC) {
  int p = aA + aB - aC;
  int pa = std::abs(p - aA), pb = std::abs(p - aB), pc = std::abs(p - aC);
  return pa <= pb && pa <= pc ? aA : pb <= pc ? aB : aC;
}

}  // namespace

namespace {

// The image of a pixel array, each pixel turned into four bytes by aConvert.
template <typename Pixel, typename Convert>
RgbaImage Converted(const Pixel* aPixels, int aWidth, int aHeight, int aPitchInPixels, Convert aConvert) {
  // Source rows may be longer than the image (the pitch is in pixels), so each row is read from y
  // * pitch. The output rows are packed with no gap.
  RgbaImage image;
  image.Width = aWidth;
  image.Height = aHeight;
  image.Pixels.resize((size_t)aWidth * aHeight * 4);
  uint8_t* out = image.Pixels.data();
  for (int y = 0; y < aHeight; y++)
    for (int x = 0; x < aWidth; x++, out += 4) aConvert(aPixels[(size_t)y * aPitchInPixels + x], out);
  return image;
}

}  // namespace

// Red and blue (5 bits) fill their low 3 bits with their top 3 bits, and green (6 bits) fills its
// low 2 bits with its top 2 bits. So 0 stays 0 and full scale becomes 255: red 0x1F gives 0xF8 |
// 0x07 = 0xFF.
RgbaImage FromRgb565(const uint16_t* aPixels, int aWidth, int aHeight, int aPitchInPixels) {
  return Converted(aPixels, aWidth, aHeight, aPitchInPixels, [](uint16_t p, uint8_t* out) {
    uint8_t r = (uint8_t)(p >> 11), g = (uint8_t)((p >> 5) & 0x3F), b = (uint8_t)(p & 0x1F);
    out[0] = (uint8_t)((r << 3) | (r >> 2));
    out[1] = (uint8_t)((g << 2) | (g >> 4));
    out[2] = (uint8_t)((b << 3) | (b >> 2));
    out[3] = 255;
  });
}

// Only reorders the bytes, from top-down A, R, G, B to R, G, B, A; the colour values are not
// changed.
RgbaImage FromNative(const uint32_t* aPixels, int aWidth, int aHeight, int aPitchInPixels) {
  return Converted(aPixels, aWidth, aHeight, aPitchInPixels, [](uint32_t p, uint8_t* out) {
    out[0] = (uint8_t)(p >> 16);
    out[1] = (uint8_t)(p >> 8);
    out[2] = (uint8_t)p;
    out[3] = (uint8_t)(p >> 24);
  });
}

// Reads the whole file and checks the signature. It then walks the chunks, taking the size from
// IHDR and joining every IDAT, until IEND or a chunk longer than what remains of the file. Finally
// it inflates and unfilters the data. RGB pixels get alpha 255.
bool ReadPng(const std::string& aPath, RgbaImage* aImage, std::string* aError) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) {
    *aError = "cannot open " + aPath;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string file = text.str();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(file.data());
  size_t size = file.size();
  if (size < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0) {
    *aError = aPath + ": not a PNG file";
    return false;
  }
  uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<uint8_t> idat;
  for (size_t pos = 8; pos + 12 <= size;) {
    uint32_t len = Be32(p + pos);
    // The check is written as a subtraction so that a huge length cannot wrap the sum; the loop
    // condition already guarantees size - pos >= 12.
    if (len > size - pos - 12) break;
    const uint8_t* type = p + pos + 4;
    const uint8_t* data = p + pos + 8;
    if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
      width = Be32(data);
      height = Be32(data + 4);
      // IHDR bytes 8, 9 and 12 are the bit depth, the colour type and the interlace method.
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) {
        *aError = aPath + ": only 8-bit RGB or RGBA, not interlaced";
        return false;
      }
      channels = data[9] == 2 ? 3 : 4;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      idat.insert(idat.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    pos += 12 + len;
  }
  // Limiting each side to 16384 keeps width * height * 4 within bounds.
  if (channels == 0 || width == 0 || height == 0 || width > 16384 || height > 16384 || idat.size() < 6) {
    *aError = aPath + ": bad header or no image data";
    return false;
  }
  std::vector<uint8_t> raw;
  // Skips the two-byte zlib header; Run stops after the final block, so the Adler-32 trailer is
  // never read.
  Inflater inflater(idat.data() + 2, idat.size() - 2);
  size_t stride = (size_t)width * channels;
  // Each row is a filter-type byte followed by width * channels bytes: a 4x2 RGB image needs (12 +
  // 1) * 2 = 26 bytes.
  if (!inflater.Run(&raw) || raw.size() < (stride + 1) * height) {
    *aError = aPath + ": damaged image data";
    return false;
  }
  // prev starts as zeros because filters treat the row above the first row as zero; likewise a and
  // c are 0 for the first pixel of each row.
  std::vector<uint8_t> prev(stride, 0), row(stride);
  aImage->Width = (int)width;
  aImage->Height = (int)height;
  aImage->Pixels.assign((size_t)width * height * 4, 255);
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* src = raw.data() + y * (stride + 1);
    int filter = src[0];
    for (size_t i = 0; i < stride; i++) {
      // a is the same channel one pixel to the left in the decoded row, b the byte above it, and c
      // the byte above and to the left.
      int a = i >= (size_t)channels ? row[i - channels] : 0;
      int b = prev[i];
      int c = i >= (size_t)channels ? prev[i - channels] : 0;
      int x = src[1 + i];
      switch (filter) {
        case 0: break;
        case 1: x += a; break;
        case 2: x += b; break;
        case 3: x += (a + b) / 2; break;
        case 4: x += Paeth(a, b, c); break;
        default: *aError = aPath + ": bad row filter"; return false;
      }
      // The uint8_t cast makes the filter sums wrap modulo 256, as the filters require.
      row[i] = (uint8_t)x;
    }
    for (uint32_t px = 0; px < width; px++)
      for (int ch = 0; ch < channels; ch++)
        aImage->Pixels[((size_t)y * width + px) * 4 + ch] = row[px * channels + ch];
    // After the swap the decoded row becomes prev; the next pass overwrites every byte of row
    // before reading it.
    prev.swap(row);
  }
  return true;
}

// Writes RGB when every alpha is 255 and RGBA otherwise. Every row uses filter type 0, and all
// data goes into one IDAT chunk.
bool WritePng(const std::string& aPath, const RgbaImage& aImage, std::string* aError) {
  bool opaque = true;
  for (size_t i = 3; i < aImage.Pixels.size(); i += 4) opaque = opaque && aImage.Pixels[i] == 255;
  int channels = opaque ? 3 : 4;
  std::vector<uint8_t> raw;
  raw.reserve(((size_t)aImage.Width * channels + 1) * aImage.Height);
  for (int y = 0; y < aImage.Height; y++) {
    raw.push_back(0);
    for (int x = 0; x < aImage.Width; x++)
      for (int c = 0; c < channels; c++) raw.push_back(aImage.Pixels[((size_t)y * aImage.Width + x) * 4 + c]);
  }
  std::string out("\x89PNG\r\n\x1a\n", 8), header;
  PutBe32(&header, (uint32_t)aImage.Width);
  PutBe32(&header, (uint32_t)aImage.Height);
  // The rest of IHDR is bit depth 8, colour type 2 or 6, and zero bytes for the compression,
  // filter and interlace methods.
  header += std::string("\x08", 1) + (char)(opaque ? 2 : 6) + std::string(3, '\0');
  Chunk(&out, "IHDR", header);
  Chunk(&out, "IDAT", Deflate(raw));
  Chunk(&out, "IEND", "");
  std::ofstream file(aPath, std::ios::binary);
  file.write(out.data(), (std::streamsize)out.size());
  // A file that could not be opened leaves the stream failed as well, so it is reported here like
  // a failed write.
  if (!file) {
    *aError = "cannot write " + aPath;
    return false;
  }
  return true;
}

namespace {
const char* gGoldenDir = VN_GOLDEN_DIR;
}  // namespace

// Null restores the directory of the build.
void SetGoldenDirectory(const char* aDirectory) { gGoldenDir = aDirectory ? aDirectory : VN_GOLDEN_DIR; }

// With the default directory, the name "fill" gives tests/RGB565/golden/fill.png.
std::string GoldenPath(const char* aName) { return std::string(gGoldenDir) + "/" + aName + ".png"; }

// Appended in place: built as a chain of temporaries, each moved into the
// next, the 32-bit build warned (-Wstringop-overflow) that the directory, a
// literal longer than a string's 16-byte inline buffer, was copied into that
// buffer: GCC does not see that a move takes that branch only for a short
// string.
std::string GoldenErrorPath(const char* aName) {
  std::string path = VN_GOLDEN_OUT_DIR;
  path += '/';
  path += aName;
  path += "_err.png";
  return path;
}

// When VN_UPDATE_GOLDEN is exactly "1", writes the image as the new golden file and expects only
// that the write succeeds. Otherwise it compares whole RGBA pixels, or just reports the size when
// the sizes differ; on any mismatch it writes the drawn image for inspection.
void ExpectGolden(const char* aName, const RgbaImage& aImage) {
  std::string error;
  const char* update = std::getenv("VN_UPDATE_GOLDEN");
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    EXPECT_TRUE(WritePng(GoldenPath(aName), aImage, &error)) << error;
    return;
  }
  RgbaImage golden;
  if (!ReadPng(GoldenPath(aName), &golden, &error)) {
    ADD_FAILURE() << "golden image " << aName << ": " << error << " (VN_UPDATE_GOLDEN=1 writes it)";
    return;
  }
  size_t differing = 0, first = 0;
  bool sameSize = golden.Width == aImage.Width && golden.Height == aImage.Height;
  if (sameSize) {
    for (size_t i = 0; i < aImage.Pixels.size(); i += 4)
      if (std::memcmp(&golden.Pixels[i], &aImage.Pixels[i], 4) != 0 && differing++ == 0) first = i / 4;
  }
  if (sameSize && differing == 0) return;
  std::string errPath = GoldenErrorPath(aName);
  std::string dir = VN_GOLDEN_OUT_DIR;
  std::string mkdir = "mkdir -p '" + dir + "'";
  // Creates the output directory through the shell; its exit status does not stop the write that
  // follows.
  if (std::system(mkdir.c_str()) != 0) {}
  WritePng(errPath, aImage, &error);
  if (!sameSize) {
    ADD_FAILURE() << "golden image " << aName << ": size " << aImage.Width << "x" << aImage.Height << ", golden "
                  << golden.Width << "x" << golden.Height << "; drawn image in " << errPath;
    return;
  }
  // Converts the pixel index back to coordinates: index 25 of a 10-wide image is (5, 2).
  int fx = (int)(first % aImage.Width), fy = (int)(first / aImage.Width);
  const uint8_t* g = &golden.Pixels[first * 4];
  const uint8_t* d = &aImage.Pixels[first * 4];
  char detail[160];
  std::snprintf(detail, sizeof(detail), "first at (%d, %d): drawn %02X%02X%02X%02X, golden %02X%02X%02X%02X", fx, fy,
                d[0], d[1], d[2], d[3], g[0], g[1], g[2], g[3]);
  ADD_FAILURE() << "golden image " << aName << ": " << differing << " pixels differ, " << detail
                << "; drawn image in " << errPath;
}

// Converts RGB565 to RGBA, so a 565 buffer is checked against the same PNG files.
void ExpectGolden(const char* aName, const uint16_t* aPixels, int aWidth, int aHeight, int aPitchInPixels) {
  ExpectGolden(aName, FromRgb565(aPixels, aWidth, aHeight, aPitchInPixels));
}

}  // namespace vntest
