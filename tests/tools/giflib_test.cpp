// Cross-checks with an independent LZW coder: a GIF image of 256 colours
// holds LZW codes over bytes with the same codes 256 (clear) and 257 (end),
// 9 to 12 bits wide, packed least significant bit first; only the packing
// into sub-blocks of at most 255 bytes differs. giflib's encoder output,
// repacked into 32-bit words, must expand with the firmware's decoder, and
// our encoder's stream, wrapped into a GIF, must decode with giflib.
#ifdef VN_HAVE_GIFLIB

#include <gif_lib.h>

#include <random>
#include <vector>

#include "lzw_encoder.h"
#include "support/vntest.h"

namespace {

// giflib's output callback: EGifOpen stores the vector as UserData, and each chunk is appended
// whole and reported as fully written.
int WriteToVector(GifFileType* aGif, const GifByteType* aData, int aLength) {
  auto* out = static_cast<std::vector<uint8_t>*>(aGif->UserData);
  out->insert(out->end(), aData, aData + aLength);
  return aLength;
}

// Read cursor for DGifOpen; position counts the bytes already handed to giflib and never passes
// the data's size.
struct Input {
  const std::vector<uint8_t>* data;
  size_t position;
};
// Hands out at most the bytes that are left, so it returns fewer than asked near the end and 0
// once everything has been read.
int ReadFromVector(GifFileType* aGif, GifByteType* aData, int aLength) {
  auto* in = static_cast<Input*>(aGif->UserData);
  const size_t left = in->data->size() - in->position;
  const size_t count = left < static_cast<size_t>(aLength) ? left : static_cast<size_t>(aLength);
  std::copy(in->data->begin() + static_cast<ptrdiff_t>(in->position),
            in->data->begin() + static_cast<ptrdiff_t>(in->position + count), aData);
  in->position += count;
  return static_cast<int>(count);
}

// 256 grey entries, index i being (i, i, i), so a decoded index equals the original byte; the
// caller frees the map with GifFreeMapObject.
ColorMapObject* GreyMap() {
  GifColorType colours[256];
  for (int i = 0; i < 256; i++)
    colours[i] = GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(i),
                              static_cast<GifByteType>(i)};
  return GifMakeMapObject(256, colours);
}

// A GIF of one 8-bit image encoded by giflib.
std::vector<uint8_t> GiflibEncode(const std::vector<uint8_t>& aPixels, int aWidth, int aHeight) {
  std::vector<uint8_t> file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, WriteToVector, &error);
  EXPECT_NE(gif, nullptr);
  ColorMapObject* map = GreyMap();
  // The test below asserts that giflib picks a minimum code size of 8 for this 256-entry screen
  // map.
  EXPECT_EQ(EGifPutScreenDesc(gif, aWidth, aHeight, 8, 0, map), GIF_OK);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, aWidth, aHeight, false, nullptr), GIF_OK);
  std::vector<GifPixelType> pixels(aPixels.begin(), aPixels.end());
  // The whole image goes in as one line of width x height pixels, matching the image descriptor
  // just written.
  EXPECT_EQ(EGifPutLine(gif, pixels.data(), static_cast<int>(pixels.size())), GIF_OK);
  // Closing writes the rest of the LZW data and the trailer into the vector.
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  return file;
}

// The LZW data of the first image of a GIF, its sub-blocks joined.
std::vector<uint8_t> ImageData(const std::vector<uint8_t>& aFile, int* aMinimumCodeSize) {
  // Skips the 6-byte header; the 7-byte screen descriptor follows, its fifth byte (aFile[p + 4])
  // holding the flags.
  size_t p = 6;  // signature and version
  const uint8_t screenFlags = aFile[p + 4];
  p += 7;
  // A colour table of 3 << (n + 1) bytes, n being the low three flag bits; for example, n = 7
  // skips 768 bytes.
  if (screenFlags & 0x80) p += 3u << ((screenFlags & 7) + 1);
  // Each extension has an introducer and a label, then length-prefixed sub-blocks ended by a zero
  // length.
  while (p < aFile.size() && aFile[p] == 0x21) {  // extensions
    p += 2;
    while (aFile[p]) p += aFile[p] + 1u;
    p++;
  }
  EXPECT_EQ(aFile[p], 0x2C);
  const uint8_t imageFlags = aFile[p + 9];
  p += 10;
  if (imageFlags & 0x80) p += 3u << ((imageFlags & 7) + 1);
  *aMinimumCodeSize = aFile[p++];
  std::vector<uint8_t> data;
  // Joins the sub-blocks up to the zero-length one, dropping each length prefix.
  while (aFile[p]) {
    data.insert(data.end(), aFile.begin() + static_cast<ptrdiff_t>(p + 1),
                aFile.begin() + static_cast<ptrdiff_t>(p + 1 + aFile[p]));
    p += aFile[p] + 1u;
  }
  return data;
}

// A GIF whose image data is the given LZW stream.
std::vector<uint8_t> WrapAsGif(const std::vector<uint8_t>& aStream, int aWidth, int aHeight) {
  std::vector<uint8_t> file{'G', 'I', 'F', '8', '7', 'a'};
  auto put16 = [&](int v) {
    file.push_back(static_cast<uint8_t>(v));
    file.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(aWidth);
  put16(aHeight);
  // Flag byte 0xF7, read the way ImageData reads it, announces a table with low bits 7: 3 << 8 =
  // 768 bytes, the 256 grey triples written next.
  file.insert(file.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; i++) file.insert(file.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
  file.push_back(0x2C);
  put16(0);
  put16(0);
  put16(aWidth);
  put16(aHeight);
  // The flag byte 0 means no local colour table, so the image uses the screen's grey map.
  file.push_back(0);
  file.push_back(8);  // minimum code size: clear 256, end 257, 9-bit codes first
  // Cuts the stream into sub-blocks of at most 255 bytes; for example, 600 bytes give blocks of
  // 255, 255 and 90.
  for (size_t p = 0; p < aStream.size(); p += 255) {
    const size_t count = std::min<size_t>(255, aStream.size() - p);
    file.push_back(static_cast<uint8_t>(count));
    file.insert(file.end(), aStream.begin() + static_cast<ptrdiff_t>(p),
                aStream.begin() + static_cast<ptrdiff_t>(p + count));
  }
  // A zero-length block ends the image data, and 0x3B ends the file.
  file.push_back(0);
  file.push_back(0x3B);
  return file;
}

std::vector<uint8_t> GiflibDecode(const std::vector<uint8_t>& aFile, int* aWidth, int* aHeight) {
  Input input{&aFile, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadFromVector, &error);
  EXPECT_NE(gif, nullptr);
  std::vector<uint8_t> pixels;
  // Returns no pixels when giflib cannot open the data, so the caller's comparison fails.
  if (!gif) return pixels;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  if (gif->ImageCount > 0) {
    const SavedImage& image = gif->SavedImages[0];
    *aWidth = image.ImageDesc.Width;
    *aHeight = image.ImageDesc.Height;
    // RasterBits holds one index byte per pixel, which the grey map makes equal to the original
    // byte.
    pixels.assign(image.RasterBits, image.RasterBits + *aWidth * *aHeight);
  }
  DGifCloseFile(gif, &error);
  return pixels;
}

struct GifImage {
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

std::vector<GifImage> TestImages() {
  // A fixed seed, and a new generator on each call, give both tests the same images.
  std::mt19937 random(99);
  std::vector<GifImage> images;
  auto add = [&](int w, int h, auto pixel) {
    GifImage image{w, h, {}};
    for (int i = 0; i < w * h; i++) image.pixels.push_back(static_cast<uint8_t>(pixel(i)));
    images.push_back(image);
  };
  add(1, 1, [](int) { return 7; });
  add(16, 16, [](int i) { return i; });
  // Random bytes fill the dictionary with one short entry after another.
  add(64, 64, [&](int) { return random() & 0xFF; });       // resets at the full dictionary
  add(200, 100, [&](int) { return random() % 5; });        // long strings, several resets
  // The value changes every 8 pixels along a row and steps between rows.
  add(256, 256, [](int i) { return (i / 256 + i % 256) / 8; });
  add(500, 40, [](int) { return 0; });
  return images;
}

class GifCrossCheck : public ::testing::Test {
 protected:
  void SetUp() override { vntest::InitHeap(); }
  void TearDown() override { VnReleaseDecompressBuffers(); }
};

TEST_F(GifCrossCheck, GiflibStreamsExpandWithTheFirmwareDecoder) {
  for (const GifImage& image : TestImages()) {
    int minimumCodeSize = 0;
    std::vector<uint8_t> stream =
        ImageData(GiflibEncode(image.pixels, image.width, image.height), &minimumCodeSize);
    ASSERT_EQ(minimumCodeSize, 8);
    // Pads with zero bytes up to a multiple of 4; for example, 1001 bytes become 1004.
    stream.resize((stream.size() + 3) / 4 * 4, 0);  // whole 32-bit words
    std::vector<uint8_t> out(image.pixels.size());
    EXPECT_EQ(VnDecompressBounded(stream.data(), static_cast<uint32_t>(stream.size()), out.data(),
                                  static_cast<uint32_t>(out.size()), 0, 0),
              static_cast<int32_t>(out.size()))
        << image.width << " x " << image.height;
    EXPECT_TRUE(out == image.pixels) << image.width << " x " << image.height;
  }
}

TEST_F(GifCrossCheck, OurStreamsDecodeWithGiflib) {
  for (const GifImage& image : TestImages()) {
    // ToLittleEndianBytes puts each word's lowest byte first (0x04030201 gives 1, 2, 3, 4), the
    // same least-significant-first order as GIF's code packing.
    std::vector<uint8_t> stream = lzw::ToLittleEndianBytes(lzw::Encode(image.pixels));
    int width = 0, height = 0;
    std::vector<uint8_t> pixels =
        GiflibDecode(WrapAsGif(stream, image.width, image.height), &width, &height);
    EXPECT_EQ(width, image.width);
    EXPECT_EQ(height, image.height);
    EXPECT_TRUE(pixels == image.pixels) << image.width << " x " << image.height;
  }
}

}  // namespace

#endif  // VN_HAVE_GIFLIB
