// Resource decompression: the sample streams, rows with a pitch, the width
// switches and resets, the decoder buffer's lifecycle, the bounds on a
// stream that breaks the format, the flash-area reader and the byte order.
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/lzw_stream_writer.h"
#include "support/vntest.h"
#include "vndecomp_internal.h"

namespace {

using lzwtest::CodeWriter;
using vndecomp::VnDecoderBuffer;

constexpr uint8_t kUntouched = 0xEE;

class Decompress : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
    VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0);
    resources_ = VnResourcesMemory;
  }
  void TearDown() override {
    VnRegisterFlashAreaReader(nullptr, nullptr, nullptr, 0);
    VnReleaseDecompressBuffers();
    EXPECT_EQ(VnResourcesMemory, resources_);
  }

  // Decodes into a destination of aSize bytes that lies inside a larger
  // buffer of untouched bytes; fails the test when a byte outside it
  // changed. Returns the destination's bytes.
  std::vector<uint8_t> Decode(const std::vector<uint8_t>& aStream, uint32_t aSize,
                              int32_t* aResult, int32_t aWidth = 0, int32_t aPitch = 0,
                              uint32_t aSourceSize = VN_DECOMPRESS_UNBOUNDED) {
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> buffer(aSize + 2 * kGuard, kUntouched);
    *aResult = VnDecompressBounded(aStream.data(),
                                   aSourceSize == VN_DECOMPRESS_UNBOUNDED
                                       ? static_cast<uint32_t>(aStream.size())
                                       : aSourceSize,
                                   buffer.data() + kGuard, aSize, aWidth, aPitch);
    for (size_t i = 0; i < kGuard; i++) {
      EXPECT_EQ(buffer[i], kUntouched) << "written before the destination";
      EXPECT_EQ(buffer[kGuard + aSize + i], kUntouched) << "written after the destination";
    }
    return std::vector<uint8_t>(buffer.begin() + kGuard, buffer.begin() + kGuard + aSize);
  }

  static std::vector<uint8_t> Stream(const std::vector<uint32_t>& aCodes) {
    return CodeWriter().Codes(aCodes).Bytes();
  }

  static std::string Text(const std::vector<uint8_t>& aBytes, size_t aCount) {
    return std::string(aBytes.begin(), aBytes.begin() + static_cast<ptrdiff_t>(aCount));
  }

  int32_t resources_ = 0;
};

TEST_F(Decompress, BufferFigures) {
  EXPECT_EQ(sizeof(VnDecoderBuffer), 15610u);
  EXPECT_EQ(offsetof(VnDecoderBuffer, Final), 7676u);
  EXPECT_EQ(offsetof(VnDecoderBuffer, Stack), 7676u + 3838u);
  EXPECT_EQ(VN_LZW_DICTIONARY_ENTRIES, 3838u);
}

TEST_F(Decompress, SampleStreams) {
  struct Case {
    std::vector<uint32_t> codes;
    std::string expanded;
  };
  const Case cases[] = {
      {{257}, ""},                  // empty data
      {{65, 66, 258, 257}, "ABAB"}, // an entry of the dictionary
      {{65, 258, 257}, "AAA"},      // the code to be assigned next
      {{65, 66, 258, 260, 257}, "ABABABA"},
  };
  for (const Case& c : cases) {
    int32_t result = 0;
    std::vector<uint8_t> out = Decode(Stream(c.codes), 16, &result);
    EXPECT_EQ(result, static_cast<int32_t>(c.expanded.size()));
    EXPECT_EQ(Text(out, c.expanded.size()), c.expanded);
    for (size_t i = c.expanded.size(); i < out.size(); i++) EXPECT_EQ(out[i], kUntouched);
  }
}

TEST_F(Decompress, UnboundedFormWritesTheSameBytes) {
  std::vector<uint8_t> stream = Stream({65, 66, 258, 260, 257});
  std::vector<uint8_t> out(16, kUntouched);
  VnDecompress(stream.data(), out.data(), 0, 0);
  EXPECT_EQ(Text(out, 8), std::string("ABABABA") + static_cast<char>(kUntouched));
}

TEST_F(Decompress, RowsLandPitchBytesApart) {
  std::vector<uint8_t> stream = Stream({1, 2, 3, 4, 5, 6, 257});
  const std::vector<uint8_t> expected{1, 2, kUntouched, kUntouched, 3, 4, kUntouched, kUntouched,
                                      5, 6};
  int32_t result = 0;
  EXPECT_EQ(Decode(stream, 10, &result, 2, 4), expected);
  EXPECT_EQ(result, 6);

  // The unbounded form writes the same rows.
  std::vector<uint8_t> out(10, kUntouched);
  VnDecompress(stream.data(), out.data(), 2, 4);
  EXPECT_EQ(out, expected);

  // A width or a pitch of 0 writes contiguously.
  EXPECT_EQ(Decode(stream, 6, &result, 0, 4), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Decode(stream, 6, &result, 2, 0), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

  // The destination ends inside the last row: what fits is stored.
  std::vector<uint8_t> cut = Decode(stream, 9, &result, 2, 4);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(cut, std::vector<uint8_t>(expected.begin(), expected.end() - 1));
}

TEST_F(Decompress, BufferIsMadeOnceAndAgainAfterTheRelease) {
  std::vector<uint8_t> stream = Stream({65, 257});
  uint8_t out[4];
  const int32_t size = static_cast<int32_t>(sizeof(VnDecoderBuffer));

  VnDecompress(stream.data(), out, 0, 0);
  EXPECT_EQ(VnResourcesMemory, resources_ + size);
  EXPECT_GE(VnResourcesMemoryPeak, VnResourcesMemory);
  int32_t freeAfterFirst = 0;
  VnGetHeapInfo(nullptr, nullptr, &freeAfterFirst, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr);

  VnDecompress(stream.data(), out, 0, 0);  // no further allocation
  int32_t freeAfterSecond = 0;
  VnGetHeapInfo(nullptr, nullptr, &freeAfterSecond, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr);
  EXPECT_EQ(freeAfterSecond, freeAfterFirst);
  EXPECT_EQ(VnResourcesMemory, resources_ + size);

  VnReleaseDecompressBuffers();
  EXPECT_EQ(VnResourcesMemory, resources_);
  VnReleaseDecompressBuffers();  // nothing to release
  EXPECT_EQ(VnResourcesMemory, resources_);

  VnDecompress(stream.data(), out, 0, 0);
  EXPECT_EQ(VnResourcesMemory, resources_ + size);
  EXPECT_EQ(out[0], 'A');
}

TEST_F(Decompress, NoMemoryForTheBufferPanicsWith9) {
  vntest::InitHeap(8 * 1024);
  std::vector<uint8_t> stream = Stream({65, 257});
  uint8_t out[4];
  VN_EXPECT_PANIC(VnDecompress(stream.data(), out, 0, 0));
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 9\r\n"), std::string::npos);
  EXPECT_EQ(VnResourcesMemory, resources_);
}

TEST_F(Decompress, WidthGrowsWhenTheNextCodeReachesAPowerOfTwo) {
  // 255 bytes as literals make the entries 258 to 511; the entry for 511
  // brings the next code to 512, so the next code is read 10 bits wide.
  CodeWriter writer;
  std::string expected;
  for (uint32_t i = 0; i < 255; i++) {
    EXPECT_EQ(writer.Width(), 9u);
    writer.Code(i);
    expected.push_back(static_cast<char>(i));
  }
  EXPECT_EQ(writer.NextCode(), 512u);
  EXPECT_EQ(writer.Width(), 10u);
  writer.Code(511).Code(257);  // entry 511: the bytes 253, 254
  expected += "\xFD\xFE";
  int32_t result = 0;
  std::vector<uint8_t> out = Decode(writer.Bytes(), 512, &result);
  ASSERT_EQ(result, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(Text(out, expected.size()), expected);

  // The same codes with the last two written 9 bits wide are not this stream.
  CodeWriter narrow;
  for (uint32_t i = 0; i < 255; i++) narrow.Code(i);
  narrow.Bits(511, 9).Bits(257, 9);
  out = Decode(narrow.Bytes(), 512, &result);
  EXPECT_NE(Text(out, expected.size()), expected);
}

TEST_F(Decompress, FullDictionaryContinuesWithAResetOrEnds) {
  // 3839 literals make the entries 258 to 4095 (widths 9 to 12).
  std::mt19937 random(7);
  std::vector<uint32_t> literals;
  for (int i = 0; i < 3839; i++) literals.push_back(random() & 0xFF);
  auto filled = [&] {
    CodeWriter writer;
    writer.Codes(literals);
    EXPECT_EQ(writer.NextCode(), 4096u);
    EXPECT_EQ(writer.Width(), 12u);
    return writer;
  };
  const uint32_t size = 4000;
  int32_t result = 0;

  std::vector<uint8_t> out = Decode(filled().Code(257).Bytes(), size, &result);
  EXPECT_EQ(result, 3839);
  for (int i = 0; i < 3839; i++) ASSERT_EQ(out[i], literals[i]);

  // After the reset the width is 9 again and the dictionary starts anew.
  out = Decode(filled().Code(256).Codes({65, 66, 258, 257}).Bytes(), size, &result);
  EXPECT_EQ(result, 3839 + 4);
  EXPECT_EQ(Text(std::vector<uint8_t>(out.begin() + 3839, out.end()), 4), "ABAB");

  // A code that needs the entry 4096 breaks the format: decoding stops.
  out = Decode(filled().Code(65).Code(257).Bytes(), size, &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(out[3839], kUntouched);
  out = Decode(filled().Code(4095).Code(257).Bytes(), size, &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(out[3839], kUntouched);
}

TEST_F(Decompress, ResetBeforeTheDictionaryIsFull) {
  int32_t result = 0;
  std::vector<uint8_t> out =
      Decode(Stream({65, 66, 258, 256, 67, 68, 258, 259, 257}), 32, &result);
  // After the reset 258 is CD and 259 is DC.
  EXPECT_EQ(result, 4 + 6);
  EXPECT_EQ(Text(out, 10), "ABABCDCDDC");
}

TEST_F(Decompress, StreamsThatBreakTheFormatStopWithinTheirBounds) {
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    uint32_t sourceSize;  // VN_DECOMPRESS_UNBOUNDED: the whole stream
    uint32_t destinationSize;
    std::string stored;
  };
  const std::vector<uint8_t> abab = Stream({65, 66, 258, 257});
  const Case cases[] = {
      {"code above the next code", Stream({65, 300, 257}), VN_DECOMPRESS_UNBOUNDED, 8, "A"},
      {"entry code as the first code", Stream({258, 257}), VN_DECOMPRESS_UNBOUNDED, 8, ""},
      {"entry code after a reset", Stream({65, 256, 258, 257}), VN_DECOMPRESS_UNBOUNDED, 8, "A"},
      // 18 bits in 3 bytes; the fourth byte of the word would read as code 0.
      {"end of the source without end code", Stream({65, 66}), 3, 8, "AB"},
      {"source cut inside the first code", abab, 1, 8, ""},
      {"source cut inside the second code", abab, 2, 8, "A"},
      {"destination too small", abab, VN_DECOMPRESS_UNBOUNDED, 3, "ABA"},
      {"no destination", abab, VN_DECOMPRESS_UNBOUNDED, 0, ""},
      {"no source", abab, 0, 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t result = 0;
    std::vector<uint8_t> out = Decode(c.stream, c.destinationSize, &result, 0, 0, c.sourceSize);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Text(out, c.stored.size()), c.stored);
    for (size_t i = c.stored.size(); i < out.size(); i++) EXPECT_EQ(out[i], kUntouched);
  }
}

TEST_F(Decompress, SourceBoundInsideAWord) {
  // 65 and 257 take 18 bits: three bytes of the stream are enough.
  int32_t result = 0;
  std::vector<uint8_t> out = Decode(Stream({65, 257}), 4, &result, 0, 0, 3);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out[0], 'A');
  // Two bytes are not: the end code is cut off.
  out = Decode(Stream({65, 257}), 4, &result, 0, 0, 2);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(out[0], 'A');
}

// A resource stream is read no further than the caller's own size and the
// end of the array the converter recorded for its base; one that begins at
// or beyond that end is not read at all; without a record only the
// caller's size bounds it.
TEST_F(Decompress, ResourceStreamsStayInsideTheirRecordedArray) {
  // Two words of padding, then the codes of "ABCD" without an end code in
  // two words (36 bits; the 28 zero bits after them read as three more
  // codes of the byte 0).
  const std::vector<uint8_t> codes = CodeWriter().Codes({65, 66, 67, 68}).Bytes();
  std::vector<uint8_t> block(8, 0);
  block.insert(block.end(), codes.begin(), codes.end());
  const std::vector<uint8_t> array(block.begin(), block.end());  // its exact size
  ASSERT_EQ(array.size(), 16u);
  const std::string whole("ABCD\0\0\0", 7);
  const struct {
    const char* What;
    bool Recorded;
    uint32_t Offset, Own;
    std::string Expanded;
  } cases[] = {
      {"to the end of the array", true, 8, VN_DECOMPRESS_UNBOUNDED, whole},
      {"own size first", true, 8, 4, "ABC"},
      {"own size beyond the array", true, 8, 100, whole},
      {"beginning at the end", true, 16, VN_DECOMPRESS_UNBOUNDED, ""},
      {"beginning far beyond", true, 0x7FFFFF00u, VN_DECOMPRESS_UNBOUNDED, ""},
      {"no record: the own size", false, 8, 8, whole},
  };
  std::vector<uint8_t> out(8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::fill(out.begin(), out.end(), kUntouched);
    std::unique_ptr<vntest::RecordedResource> record;
    if (c.Recorded) record = std::make_unique<vntest::RecordedResource>(array.data(), array.size());
    EXPECT_EQ(VnResourceBytesAt(array.data() + 3), c.Recorded ? 13u : VN_RESOURCE_BYTES_UNKNOWN);
    // No end code: always stopped early.
    EXPECT_EQ(VnDecompressResource(array.data(), c.Offset, c.Own, out.data(), 8, 0, 0), -1);
    EXPECT_EQ(Text(out, c.Expanded.size()), c.Expanded);
    EXPECT_EQ(out[c.Expanded.size()], kUntouched);
  }
  EXPECT_EQ(VnResourceBytesAt(nullptr), VN_RESOURCE_BYTES_UNKNOWN);
}

TEST_F(Decompress, EveryCallStartsWithAnEmptyDictionary) {
  int32_t result = 0;
  Decode(Stream({65, 66, 258, 257}), 8, &result);
  ASSERT_EQ(result, 4);
  // 258 exists in the buffer from the previous call, but not for this one.
  std::vector<uint8_t> out = Decode(Stream({67, 259, 257}), 8, &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Text(out, 1), "C");
}

TEST_F(Decompress, LongRunsAndRandomDataOfLiterals) {
  // Widths up to 12 and resets over several dictionaries.
  std::mt19937 random(11);
  for (size_t size : {size_t{1}, size_t{600}, size_t{3839}, size_t{3840}, size_t{12000}}) {
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    std::vector<uint32_t> words = lzwtest::LiteralStream(data);
    std::vector<uint8_t> out(size, kUntouched);
    EXPECT_EQ(VnDecompressBounded(words.data(), static_cast<uint32_t>(words.size() * 4),
                                  out.data(), static_cast<uint32_t>(size), 0, 0),
              static_cast<int32_t>(size));
    EXPECT_EQ(out, data) << size;
  }
}

// --- the flash-area reader -------------------------------------------------------

struct ReaderLog {
  std::vector<uintptr_t> addresses;
  uint8_t window[64];
};
ReaderLog* gReader = nullptr;

// Copies the block from the address on into a window of its own, so that
// every word is really read through the returned pointer.
const void* WindowReader(const void* aAddress) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(aAddress);
  gReader->addresses.push_back(address);
  const uintptr_t blockEnd = (address | (VnFlashAreaBlockSize - 1)) + 1;
  std::memset(gReader->window, 0xA5, sizeof gReader->window);
  std::memcpy(gReader->window, aAddress, blockEnd - address);
  return gReader->window;
}

const void* OtherReader(const void*) { return nullptr; }

TEST_F(Decompress, ReaderIsAskedForTheFirstWordAndAtEveryBlock) {
  ReaderLog log;
  gReader = &log;
  // Words 1 to n of an 8-byte aligned area hold the stream: its first word
  // is not at a block boundary.
  CodeWriter writer;
  std::string expected;
  for (uint32_t i = 0; i < 20; i++) {
    writer.Code('a' + i);
    expected.push_back(static_cast<char>('a' + i));
  }
  writer.Code(257);
  std::vector<uint32_t> words = writer.Words();
  alignas(16) uint32_t area[16] = {};
  ASSERT_LE(words.size() + 1, 16u);
  std::memcpy(area + 1, words.data(), words.size() * 4);

  VnRegisterFlashAreaReader(WindowReader, area, area + 15, 8);
  EXPECT_EQ(VnFlashAreaReaderProc, &WindowReader);
  EXPECT_EQ(VnFlashAreaStartAddress, reinterpret_cast<uintptr_t>(area));
  EXPECT_EQ(VnFlashAreaEndAddress, reinterpret_cast<uintptr_t>(area + 15));
  EXPECT_EQ(VnFlashAreaBlockSize, 8u);

  std::vector<uint8_t> out(32, kUntouched);
  VnDecompress(area + 1, out.data(), 0, 0);
  EXPECT_EQ(Text(out, expected.size()), expected);
  std::vector<uintptr_t> asked{reinterpret_cast<uintptr_t>(area + 1)};
  for (size_t word = 2; word <= words.size(); word += 2)
    asked.push_back(reinterpret_cast<uintptr_t>(area + word));
  EXPECT_EQ(log.addresses, asked);

  // A source outside the area is read directly.
  log.addresses.clear();
  std::fill(out.begin(), out.end(), kUntouched);
  VnDecompress(words.data(), out.data(), 0, 0);
  EXPECT_EQ(Text(out, expected.size()), expected);
  EXPECT_TRUE(log.addresses.empty());
  gReader = nullptr;
}

TEST_F(Decompress, OneReaderArea) {
  alignas(8) static uint32_t area[8];
  VnRegisterFlashAreaReader(WindowReader, area, area + 7, 8);
  // The same area again: the new procedure and block size replace the old.
  VnRegisterFlashAreaReader(OtherReader, area, area + 7, 16);
  EXPECT_EQ(VnFlashAreaReaderProc, &OtherReader);
  EXPECT_EQ(VnFlashAreaBlockSize, 16u);

  VN_EXPECT_PANIC(VnRegisterFlashAreaReader(WindowReader, area, area + 6, 8));
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 271\r\n"), std::string::npos);
  VN_EXPECT_PANIC(VnRegisterFlashAreaReader(WindowReader, area + 1, area + 7, 8));

  VnRegisterFlashAreaReader(nullptr, area, area + 7, 8);
  EXPECT_EQ(VnFlashAreaReaderProc, nullptr);
  EXPECT_EQ(VnFlashAreaStartAddress, 0u);
  EXPECT_EQ(VnFlashAreaEndAddress, 0u);
  EXPECT_EQ(VnFlashAreaBlockSize, 0u);
  // Without a reader any area may be registered.
  VnRegisterFlashAreaReader(WindowReader, area + 1, area + 6, 8);
  EXPECT_EQ(VnFlashAreaStartAddress, reinterpret_cast<uintptr_t>(area + 1));
}

TEST_F(Decompress, ByteOrderOfThisProcessorNeedsNoChange) {
  uint16_t halves[3] = {0x1234, 0xABCD, 0x00FF};
  uint32_t words[2] = {0x12345678u, 0xA0B0C0D0u};
  EXPECT_EQ(VnAdaptByteOrder2(halves, 3), halves);
  EXPECT_EQ(VnAdaptByteOrder4(words, 2), words);
  EXPECT_EQ(halves[1], 0xABCD);
  EXPECT_EQ(words[1], 0xA0B0C0D0u);
  // The data is little-endian as stored.
  const uint8_t bytes[2] = {0x34, 0x12};
  uint16_t value;
  std::memcpy(&value, bytes, 2);
  EXPECT_EQ(value, 0x1234);
}

}  // namespace
