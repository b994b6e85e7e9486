// What the fuzz targets of the console's formatted output (print_fuzz.cpp,
// trace_fuzz.cpp) share: the console captured piece by piece (every piece
// 1 to 63 characters), the argument bytes read as values, the texts made of
// them, and the run of one input: the format up to the first 0 byte, the
// arguments from the bytes after it, the call with an exact copy of the
// format and the output compared with the reference's.
//
// Included after rtefuzz_support.h (with RTEFUZZ_WITH_CONSOLE) and
// fuzztext.h.
#ifndef CONSOLEFUZZ_SUPPORT_H
#define CONSOLEFUZZ_SUPPORT_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzztext.h"
#include "vnrte.h"

namespace consolefuzz {

inline std::string gOutput;

inline void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

// The bytes after the format, read as the arguments' values (zeros past
// the end), and the texts made of them, kept alive for the call.
struct ArgumentBytes {
  const uint8_t* Data = nullptr;
  size_t Size = 0, Next = 0;
  std::vector<std::vector<VnChar>> WideTexts;

  // The next aCount bytes, high byte first.
  uint64_t Bytes(int aCount) {
    uint64_t value = 0;
    for (int i = 0; i < aCount; i++) value = value << 8 | (Next < Size ? Data[Next++] : 0);
    return value;
  }

  // A text of characters: a length byte (0xFF: null), then that many bytes
  // (modulo 80) turned into characters as the text targets turn them. The
  // characters, zero-terminated, or null.
  const VnChar* WideText() {
    const uint64_t length = Bytes(1);
    if (length == 0xFF) return nullptr;
    std::vector<uint8_t> bytes;
    for (uint64_t k = 0; k < length % 80; k++) bytes.push_back((uint8_t)Bytes(1));
    std::vector<VnChar> chars;
    AppendFuzzText(bytes.data(), bytes.size(), &chars);
    chars.push_back(0);
    WideTexts.push_back(std::move(chars));
    return WideTexts.back().data();
  }
};

// A character as the console writes it: printable ASCII itself, any other
// as \xHHHH.
inline std::string Wide(VnChar aChar) {
  if (aChar >= 32 && aChar <= 127) return std::string(1, (char)aChar);
  char text[8];
  std::snprintf(text, sizeof text, "\\x%04X", aChar);
  return text;
}

// One input: aReference(format, aArgs, &expected) decides the arguments
// and the expected output (false: they do not fit, the input is skipped);
// aCall(format) calls the code under test with an exact copy of the
// format, so that a read past its end is caught. What it wrote must be
// exactly the expected output.
template <class Arguments, class Reference, class Call>
int RunFormat(const uint8_t* aData, size_t aSize, Arguments* aArgs, Reference aReference, Call aCall) {
  if (aSize > 4096) return 0;
  size_t end = 0;
  while (end < aSize && aData[end] != 0) end++;
  const std::string format(reinterpret_cast<const char*>(aData), end);
  aArgs->Data = aData + std::min(end + 1, aSize);
  aArgs->Size = aSize - std::min(end + 1, aSize);
  std::string expected;
  if (!aReference(format, aArgs, &expected)) return 0;
  char* copy = static_cast<char*>(std::malloc(end + 1));
  std::memcpy(copy, format.c_str(), end + 1);
  gOutput.clear();
  aCall(static_cast<const char*>(copy));
  std::free(copy);
  if (gOutput != expected) {
    std::fprintf(stderr, "expected: %s\nprinted:  %s\n", expected.c_str(), gOutput.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace consolefuzz

void VnConsoleOutput(const char* aText) {
  const size_t length = std::strlen(aText);
  consolefuzz::Check(length >= 1 && length <= 63);
  consolefuzz::gOutput += aText;
}

#endif  // CONSOLEFUZZ_SUPPORT_H
