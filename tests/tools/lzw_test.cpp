// The LZW encoder of the resource pipeline against the firmware's decoder:
// round trips of many sizes and kinds of data, and the exact streams of
// inputs whose codes are known, written independently code by code.
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lzw_encoder.h"
#include "support/lzw_stream_writer.h"
#include "support/vntest.h"

namespace {

class LzwEncoder : public ::testing::Test {
 protected:
  void SetUp() override { vntest::InitHeap(); }
  void TearDown() override { VnReleaseDecompressBuffers(); }

  // Decodes with the firmware's decoder into exactly the expected size.
  static std::vector<uint8_t> Decode(const std::vector<uint32_t>& aWords, size_t aSize,
                                     int32_t* aResult) {
    std::vector<uint8_t> out(aSize + 1, 0xEE);
    *aResult = VnDecompressBounded(aWords.data(), static_cast<uint32_t>(aWords.size() * 4),
                                   out.data(), static_cast<uint32_t>(aSize), 0, 0);
    EXPECT_EQ(out[aSize], 0xEE);
    out.resize(aSize);
    return out;
  }

  static void ExpectRoundTrip(const std::vector<uint8_t>& aData,
                              const lzw::EncoderOptions& aOptions = lzw::EncoderOptions()) {
    int32_t result = 0;
    std::vector<uint8_t> out = Decode(lzw::Encode(aData, aOptions), aData.size(), &result);
    EXPECT_EQ(result, static_cast<int32_t>(aData.size()));
    EXPECT_TRUE(out == aData) << "size " << aData.size() << ", last code " << aOptions.LastCode;
  }
};

std::vector<uint8_t> RandomBytes(std::mt19937& aRandom, size_t aSize, uint32_t aSymbols) {
  std::vector<uint8_t> data(aSize);
  for (uint8_t& b : data) b = static_cast<uint8_t>(aRandom() % aSymbols);
  return data;
}

// Bytes in which no pair of neighbours repeats: their LZW codes are all
// bytes, one dictionary entry each (greedy walk over unused pairs).
std::vector<uint8_t> DistinctPairs(size_t aSize) {
  std::set<uint32_t> used;
  std::vector<uint8_t> data{0};
  while (data.size() < aSize) {
    int next = -1;
    for (int s = 255; s >= 0; s--)
      if (!used.count(static_cast<uint32_t>(data.back()) << 8 | s)) {
        next = s;
        break;
      }
    if (next < 0) break;
    used.insert(static_cast<uint32_t>(data.back()) << 8 | next);
    data.push_back(static_cast<uint8_t>(next));
  }
  return data;
}

TEST_F(LzwEncoder, EmptyDataIsTheEndCode) {
  EXPECT_EQ(lzw::Encode(std::vector<uint8_t>()), (std::vector<uint32_t>{257}));
}

TEST_F(LzwEncoder, StreamsOfKnownCodes) {
  struct Case {
    std::string data;
    std::vector<uint32_t> codes;
  };
  const Case cases[] = {
      {"A", {65, 257}},
      {"AB", {65, 66, 257}},
      {"ABAB", {65, 66, 258, 257}},
      {"AAA", {65, 258, 257}},
      {"ABABABA", {65, 66, 258, 260, 257}},
      {"AAAAAAA", {65, 258, 259, 65, 257}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data(c.data.begin(), c.data.end());
    EXPECT_EQ(lzw::Encode(data), lzwtest::CodeWriter().Codes(c.codes).Words()) << c.data;
  }
}

TEST_F(LzwEncoder, WidthSwitchesAndResetsAsTheDecoderCounts) {
  // Distinct pairs give one literal code per byte: the widths grow at 512,
  // 1024 and 2048 and the full dictionary is followed by a reset, exactly as
  // the independently written literal stream has them.
  std::vector<uint8_t> data = DistinctPairs(9000);
  ASSERT_EQ(data.size(), 9000u);
  EXPECT_EQ(lzw::Encode(data), lzwtest::LiteralStream(data));
  ExpectRoundTrip(data);

  // With no dictionary at all every byte is followed by a reset.
  lzw::EncoderOptions noDictionary;
  noDictionary.LastCode = 257;
  lzwtest::CodeWriter writer;
  for (size_t i = 0; i < 600; i++) {
    if (i > 0) writer.Code(256);
    writer.Code(data[i]);
  }
  writer.Code(257);
  std::vector<uint8_t> head(data.begin(), data.begin() + 600);
  EXPECT_EQ(lzw::Encode(head, noDictionary), writer.Words());
  ExpectRoundTrip(head, noDictionary);
}

TEST_F(LzwEncoder, RoundTripsThroughTheFirmwareDecoder) {
  std::mt19937 random(2024);
  std::vector<size_t> sizes;
  for (size_t size = 0; size <= 64; size++) sizes.push_back(size);
  for (size_t size : {255, 256, 257, 511, 512, 513, 1023, 1024, 2047, 2048, 3838, 3839, 3840,
                      4095, 4096, 4097, 10000, 65536})
    sizes.push_back(size);
  for (size_t size : sizes) {
    ExpectRoundTrip(RandomBytes(random, size, 256));  // incompressible
    ExpectRoundTrip(RandomBytes(random, size, 3));    // long dictionary strings
  }
  // A single repeated byte: the longest strings the dictionary can hold.
  ExpectRoundTrip(std::vector<uint8_t>(200000, 0x5A));
  // Structured data: an ARGB gradient as a bitmap converter produces.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      pixels.push_back(static_cast<uint8_t>(x * 4));
      pixels.push_back(static_cast<uint8_t>(y * 4));
      pixels.push_back(0x80);
      pixels.push_back(0xFF);
    }
  ExpectRoundTrip(pixels);
}

TEST_F(LzwEncoder, EarlyResetsRoundTrip) {
  std::mt19937 random(5);
  for (uint32_t lastCode : {257u, 258u, 300u, 511u, 512u, 1000u, 4094u}) {
    lzw::EncoderOptions options;
    options.LastCode = lastCode;
    ExpectRoundTrip(RandomBytes(random, 20000, 4), options);
    ExpectRoundTrip(RandomBytes(random, 3000, 256), options);
  }
}

TEST_F(LzwEncoder, RowsWithAPitch) {
  // A 3 x 4 frame of 2-byte pixels into rows 8 bytes apart.
  std::vector<uint8_t> frame;
  for (int i = 0; i < 24; i++) frame.push_back(static_cast<uint8_t>(i % 5));
  std::vector<uint32_t> words = lzw::Encode(frame);
  std::vector<uint8_t> surface(4 * 8, 0xEE);
  EXPECT_EQ(VnDecompressBounded(words.data(), static_cast<uint32_t>(words.size() * 4),
                                surface.data(), 3 * 8 + 6, 6, 8),
            24);
  for (int row = 0; row < 4; row++)
    for (int column = 0; column < 8; column++) {
      const uint8_t expected = column < 6 ? frame[row * 6 + column] : 0xEE;
      EXPECT_EQ(surface[row * 8 + column], expected) << row << "," << column;
    }
}

TEST_F(LzwEncoder, LittleEndianBytes) {
  EXPECT_EQ(lzw::ToLittleEndianBytes({0x04030201u, 0xA0B0C0D0u}),
            (std::vector<uint8_t>{1, 2, 3, 4, 0xD0, 0xC0, 0xB0, 0xA0}));
}

}  // namespace
