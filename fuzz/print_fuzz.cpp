// libFuzzer target of the console's formatted output (VnPrint), built with
// AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz-print`.
//
// Input: the format up to the first 0 byte, then the bytes of the
// arguments. A reference written here from the documented directive rules
// reads the format, decides every argument (integers from the argument
// bytes, texts made of them or null, floats from their bits) and the
// expected output; VnPrint's pieces must be 1 to 63 characters and make up
// exactly that output. The arguments are passed as five 64-bit words and
// eight doubles, which the x86-64 calling convention hands to the variable
// arguments in order of their kind (a format that needs more is skipped);
// 32-bit integer and character directives read the low half of a word.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#define RTEFUZZ_WITH_CONSOLE
#include "fuzztext.h"
#include "number_reference.h"
#include "rtefuzz_support.h"
#include "consolefuzz_support.h"

namespace {

using consolefuzz::Wide;

struct Arguments : consolefuzz::ArgumentBytes {
  uint64_t Words[5] = {};
  double Doubles[8] = {};
  int NoOfWords = 0, NoOfDoubles = 0;
  std::vector<std::string> Texts;  // kept alive for the call

  bool Word(uint64_t aValue) {
    if (NoOfWords == 5) return false;
    Words[NoOfWords++] = aValue;
    return true;
  }
};

std::string Padded(const std::string& aText, int32_t aWidth) {
  return (int32_t)aText.size() < aWidth ? std::string(aWidth - aText.size(), ' ') + aText : aText;
}

// The expected output, or false when the arguments do not fit.
bool Reference(const std::string& aFormat, Arguments* aArgs, std::string* aOut) {
  for (size_t i = 0; i < aFormat.size();) {
    const char c = aFormat[i++];
    if (c != '%') {
      *aOut += c;
      continue;
    }
    if (i < aFormat.size() && aFormat[i] == '%') {
      *aOut += '%';
      i++;
      continue;
    }
    auto at = [&]() -> char { return i < aFormat.size() ? aFormat[i] : 0; };
    auto number = [&]() {
      int64_t value = 0;
      while (at() >= '0' && at() <= '9') value = std::min<int64_t>(value * 10 + (aFormat[i++] - '0'), 100000);
      return (int32_t)value;
    };
    bool sign = false, left = false, zero = false, wide = false;
    if (at() == '+') sign = true, i++;
    if (at() == '-') left = sign = true, i++;
    if (at() == '0') zero = true, i++;
    int32_t width = 0, precision = -6;
    if (at() == '*') {
      i++;
      const int32_t value = (int32_t)aArgs->Bytes(1) - 20;  // -20 to 235
      if (!aArgs->Word((uint64_t)(int64_t)value)) return false;
      width = std::max(value, 0);
    } else {
      width = number();
    }
    width = std::min(width, 45);
    if (at() == '.') {
      i++;
      if (at() == '*') {
        i++;
        const int32_t value = (int32_t)aArgs->Bytes(1) - 20;
        if (!aArgs->Word((uint64_t)(int64_t)value)) return false;
        precision = std::clamp(value, 0, 32);
      } else {
        precision = std::min(number(), 32);
      }
    }
    while (at() == 'l') wide = true, i++;
    const char letter = at();
    if (letter == 0) return true;  // the format ends inside a directive
    i++;
    const int32_t digits = zero ? width : 0;
    std::string text;
    switch (letter) {
      case 'd':
      case 'u':
      case 'x':
      case 'X': {
        const uint64_t value = aArgs->Bytes(wide ? 8 : 4);
        if (!aArgs->Word(value)) return false;
        const int32_t radix = letter == 'd' || letter == 'u' ? 10 : 16;
        const bool negative = letter == 'd' && (wide ? (int64_t)value < 0 : (int32_t)value < 0);
        uint64_t magnitude = value;
        if (negative) magnitude = wide ? 0 - value : (uint64_t)(0 - (uint32_t)value);
        text = FormatReference(magnitude, negative, digits, radix, letter == 'X', sign);
        *aOut += Padded(text, width);
        break;
      }
      case 'p': {
        const uint64_t value = aArgs->Bytes(8);
        if (!aArgs->Word(value)) return false;
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016llX", (unsigned long long)value);
        *aOut += hex;
        break;
      }
      case 'f': {
        if (aArgs->NoOfDoubles == 8) return false;
        const uint64_t bits = aArgs->Bytes(8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        aArgs->Doubles[aArgs->NoOfDoubles++] = value;
        // In single precision: beyond the float range it is infinite.
        const float single = (float)value;
        text = std::isfinite(single) ? FloatReference(single, digits, precision, sign) : "nan";
        *aOut += Padded(text, width);
        break;
      }
      case 'c': {
        const uint64_t value = aArgs->Bytes(1);
        if (!aArgs->Word(value)) return false;
        *aOut += Padded(value == 0 ? std::string("\\x0000") : std::string(1, (char)value), width);
        break;
      }
      case 'C': {
        const uint64_t value = aArgs->Bytes(2);
        if (!aArgs->Word(value)) return false;
        *aOut += Wide((VnChar)value);
        break;
      }
      case 's': {
        // A length byte (0xFF: null), then the text's bytes (no 0).
        const uint64_t length = aArgs->Bytes(1);
        if (length == 0xFF) {
          if (!aArgs->Word(0)) return false;
          break;
        }
        std::string s;
        for (uint64_t k = 0; k < length % 80; k++) s += (char)std::max<uint64_t>(aArgs->Bytes(1), 1);
        aArgs->Texts.push_back(s);
        if (!aArgs->Word((uint64_t)(uintptr_t)aArgs->Texts.back().c_str())) return false;
        if (precision > 0 && (int32_t)s.size() > precision) s.resize(precision);
        const std::string blanks((int32_t)s.size() < width ? width - s.size() : 0, ' ');
        *aOut += left ? s + blanks : blanks + s;
        break;
      }
      case 'S': {
        const VnChar* chars = aArgs->WideText();
        if (!aArgs->Word((uint64_t)(uintptr_t)chars)) return false;
        if (chars == nullptr) break;
        for (; *chars != 0; chars++) text += Wide(*chars);
        *aOut += Padded(text, width);
        break;
      }
      default:
        break;  // nothing, no argument
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  Arguments args;
  args.Texts.reserve(16);
  args.WideTexts.reserve(16);
  return consolefuzz::RunFormat(aData, aSize, &args, Reference, [&](const char* aFormat) {
    const uint64_t* w = args.Words;
    const double* d = args.Doubles;
    VnPrint(aFormat, w[0], w[1], w[2], w[3], w[4], d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  });
}
