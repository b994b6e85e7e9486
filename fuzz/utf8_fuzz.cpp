// libFuzzer target of the runtime's UTF-8 conversions, built with
// AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz-utf8`.
//
// Byte 0 chooses:
//   0  decoding: the bytes after byte 0 go to VnNewStringUtf8 from a heap
//      block of exactly their size, compared with a decoder written here
//      from the documented rules (lead byte below 0x80, 0x80-0xDF, 0xE0-0xEF,
//      from 0xF0: one to four bytes, continuation bytes not checked, four-byte
//      values above 0xFFFE become 0xFFFF, a cut-off sequence ends the text);
//   1  encoding: byte 1 is the buffer size (0xFF: exactly the encoding and
//      its terminator), the rest any 16-bit characters; VnGetUtf8StringLength
//      and VnStringToUtf8 are compared with an encoder written here, and the
//      complete encoding must decode back to the same characters.
#include <string>
#include <vector>

#include "fuzztext.h"
#include "rtefuzz_support.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

std::vector<VnChar> DecodeReference(const uint8_t* aBytes, size_t aCount) {
  std::vector<VnChar> text;
  for (size_t i = 0; i < aCount;) {
    const uint8_t lead = aBytes[i];
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n > aCount - i) break;
    uint32_t code = n == 1 ? lead : n == 2 ? (lead & 0x1Fu) : n == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (size_t k = 1; k < n; k++) code = code << 6 | (aBytes[i + k] & 0x3Fu);
    text.push_back(code > 0xFFFE ? 0xFFFF : (VnChar)code);
    i += n;
  }
  return text;
}

std::string EncodeReference(VnChar aChar) {
  std::string bytes;
  if (aChar < 0x80) {
    bytes += (char)aChar;
  } else if (aChar < 0x800) {
    bytes += (char)(0xC0 | aChar >> 6);
    bytes += (char)(0x80 | (aChar & 0x3F));
  } else {
    bytes += (char)(0xE0 | aChar >> 12);
    bytes += (char)(0x80 | (aChar >> 6 & 0x3F));
    bytes += (char)(0x80 | (aChar & 0x3F));
  }
  return bytes;
}

// The string holds the characters up to the first 0 of aExpected.
void CheckChars(VnString aString, const std::vector<VnChar>& aExpected) {
  size_t length = 0;
  while (length < aExpected.size() && aExpected[length] != 0) length++;
  Check(VnGetStringLength(aString) == (int32_t)length);
  for (size_t i = 0; i < length; i++) Check(aString[i] == aExpected[i]);
}

void CheckDecoding(const uint8_t* aData, size_t aSize) {
  char* bytes = static_cast<char*>(std::malloc(aSize + 1));
  if (aSize > 0) std::memcpy(bytes, aData, aSize);
  CheckChars(VnNewStringUtf8(aSize > 0 ? bytes : nullptr, (int32_t)aSize), DecodeReference(aData, aSize));
  std::free(bytes);
}

void CheckEncoding(const uint8_t* aData, size_t aSize) {
  if (aSize < 1) return;
  std::vector<VnChar> text;
  AppendFuzzText(aData + 1, aSize - 1, &text);
  text.push_back(0);
  VnString string = VnNewString(text.data());
  text.pop_back();

  std::string all;
  for (VnChar c : text) all += EncodeReference(c);
  Check(VnGetUtf8StringLength(string) == (int32_t)all.size());

  const int32_t size = aData[0] == 0xFF ? (int32_t)all.size() + 1 : (int32_t)aData[0] - 1;
  std::string expected;  // the characters whose bytes fit in size - 1
  for (VnChar c : text) {
    const std::string bytes = EncodeReference(c);
    if ((int32_t)(expected.size() + bytes.size()) > size - 1) break;
    expected += bytes;
  }
  char* buffer = static_cast<char*>(std::malloc(size > 0 ? (size_t)size : 1));
  const int32_t written = VnStringToUtf8(string, size > 0 ? buffer : nullptr, size);
  if (size < 1) {
    Check(written == 0);
  } else {
    Check(written == (int32_t)expected.size() + 1);
    Check(std::memcmp(buffer, expected.data(), expected.size()) == 0 && buffer[expected.size()] == 0);
  }
  std::free(buffer);

  // Every 16-bit code, surrogates and noncharacters included, comes back.
  CheckChars(VnNewStringUtf8(all.data(), (int32_t)all.size()), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1 || aSize > 8192) return 0;
  const int64_t blocks = gLiveBlocks;
  if ((aData[0] & 1) == 0) CheckDecoding(aData + 1, aSize - 1);
  else CheckEncoding(aData + 1, aSize - 1);
  FreeStrings();
  Check(gLiveBlocks == blocks && VnStringsMemory == 0 && VnNoOfStrings == 0);
  return 0;
}
