// libFuzzer target of the runtime's number parsing and formatting, built
// with AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz-number`.
//
// Every result is compared with a reference written here from the
// documented rules, independent of the runtime's code. Byte 0 chooses:
//   0  integer parsing (VnStringParseInt32/UInt32/Int64/UInt64) of the text
//      that follows byte 1 (the radix), any 16-bit characters;
//   1  float parsing (VnStringParseFloat) of the text after byte 0;
//   2  integer formatting of the 64-bit value in bytes 1-8 with the digits,
//      radix and flags of bytes 9-11, all four widths and VnNewString*;
//   3  float formatting of the float in bytes 1-4 with the width, precision
//      and flags of bytes 5-7, against the exact decimal value of the float
//      (glibc's printf writes it exactly), rounded half away from zero.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzztext.h"
#include "number_reference.h"
#include "rtefuzz_support.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

bool IsBlank(VnChar aChar) { return aChar == ' ' || (aChar >= 9 && aChar <= 13); }

int DigitValue(VnChar aChar, uint32_t aRadix) {
  int value = -1;
  if (aChar >= '0' && aChar <= '9') value = aChar - '0';
  else if (aRadix == 16 && aChar >= 'a' && aChar <= 'f') value = aChar - 'a' + 10;
  else if (aRadix == 16 && aChar >= 'A' && aChar <= 'F') value = aChar - 'A' + 10;
  return value >= 0 && (uint32_t)value < aRadix ? value : -1;
}

// The integer rules: blanks, one sign, digits with wrap-around; false when
// there is no digit. The value is the 64-bit two's complement.
bool ParseReference(const std::vector<VnChar>& aText, int32_t aRadix, uint64_t* aValue) {
  const uint32_t radix = Radix(aRadix);
  size_t i = 0;
  while (i < aText.size() && IsBlank(aText[i])) i++;
  bool negative = false;
  if (i < aText.size() && (aText[i] == '+' || aText[i] == '-')) negative = aText[i++] == '-';
  uint64_t value = 0;
  bool any = false;
  for (; i < aText.size() && DigitValue(aText[i], radix) >= 0; i++, any = true)
    value = value * radix + (uint64_t)DigitValue(aText[i], radix);
  *aValue = negative ? 0 - value : value;
  return any;
}

void CheckIntegerParsing(const uint8_t* aData, size_t aSize) {
  if (aSize < 1) return;
  static const int32_t kRadixes[] = {10, 16, 2, 8, 0, -16, 36, 1};
  const int32_t radix = kRadixes[aData[0] & 7];
  std::vector<VnChar> text;
  AppendFuzzText(aData + 1, aSize - 1, &text);
  text.push_back(0);
  VnString string = VnNewString(text.data());
  text.pop_back();
  uint64_t value;
  const bool any = ParseReference(text, radix, &value);
  const int32_t d32 = (int32_t)0x8BADF00Du;
  const uint64_t d64 = 0x0123456789ABCDEFull;
  Check(VnStringParseInt32(string, d32, radix) == (any ? (int32_t)(uint32_t)value : d32));
  Check(VnStringParseUInt32(string, (uint32_t)d32, radix) == (any ? (uint32_t)value : (uint32_t)d32));
  Check(VnStringParseInt64(string, (int64_t)d64, radix) == (any ? (int64_t)value : (int64_t)d64));
  Check(VnStringParseUInt64(string, d64, radix) == (any ? value : d64));
}

// The float rules: x = x * 10 + digit, decimals by weights 0.1, 0.01, ...
// (each the previous times 0.1), then times 10^exponent unless the exponent
// or x is 0, all in float. An exponent beyond 100000 has the same effect as
// 100000 (10^e is then infinite or 0 in float).
float ParseFloatReference(const std::vector<VnChar>& aText, float aDefault) {
  size_t i = 0;
  auto at = [&](size_t aIndex) -> VnChar { return aIndex < aText.size() ? aText[aIndex] : 0; };
  auto digit = [&](size_t aIndex) { return at(aIndex) >= '0' && at(aIndex) <= '9'; };
  while (IsBlank(at(i))) i++;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
  if (!digit(i) && !(at(i) == '.' && digit(i + 1))) return aDefault;
  float x = 0.0f;
  for (; digit(i); i++) x = x * 10.0f + (float)(at(i) - '0');
  if (at(i) == '.') {
    float weight = 0.1f;
    for (i++; digit(i); i++) {
      x = x + (float)(at(i) - '0') * weight;
      weight = weight * 0.1f;
    }
  }
  if (at(i) == 'e' || at(i) == 'E') {
    i++;
    bool negativeExponent = false;
    if (at(i) == '+' || at(i) == '-') negativeExponent = at(i++) == '-';
    int64_t exponent = 0;
    for (; digit(i); i++) exponent = std::min<int64_t>(exponent * 10 + (at(i) - '0'), 100000);
    if (negativeExponent) exponent = -exponent;
    if (exponent != 0 && x != 0.0f) x = x * powf(10.0f, (float)exponent);
  }
  return negative ? -x : x;
}

bool SameFloat(float aA, float aB) { return std::memcmp(&aA, &aB, sizeof aA) == 0; }

void CheckFloatParsing(const uint8_t* aData, size_t aSize) {
  std::vector<VnChar> text;
  AppendFuzzText(aData, aSize, &text);
  text.push_back(0);
  VnString string = VnNewString(text.data());
  text.pop_back();
  const float fallback = -1234.5f;
  Check(SameFloat(VnStringParseFloat(string, fallback), ParseFloatReference(text, fallback)));
}

// Runs one formatter into a heap buffer of exactly 128 bytes (the longest
// field) and compares what it wrote.
template <typename Format>
void CheckFormatted(const std::string& aExpected, Format aFormat) {
  char* buffer = static_cast<char*>(std::malloc(128));
  const int32_t count = aFormat(buffer);
  Check(count == (int32_t)aExpected.size() && std::memcmp(buffer, aExpected.data(), count) == 0);
  std::free(buffer);
}

void CheckString(VnString aString, const std::string& aExpected) {
  Check(VnGetStringLength(aString) == (int32_t)aExpected.size());
  for (size_t i = 0; i < aExpected.size(); i++) Check(aString[i] == (uint8_t)aExpected[i]);
}

void CheckIntegerFormatting(const uint8_t* aData, size_t aSize) {
  if (aSize < 11) return;
  uint64_t value = 0;
  for (int i = 0; i < 8; i++) value = value << 8 | aData[i];
  // Digits: -128 to 127, or 128 to 255 and a few extremes with bit 7 of byte 10.
  int32_t digits = (aData[10] & 0x80) ? 128 + aData[8] : (int8_t)aData[8];
  if ((aData[10] & 0xC0) == 0xC0) digits = (aData[8] & 1) ? INT32_MIN : INT32_MAX;
  static const int32_t kRadixes[] = {10, 16, 2, 8, 0, -2, 36, 1};
  const int32_t radix = kRadixes[aData[9] & 7];
  const bool upper = (aData[10] & 1) != 0, sign = (aData[10] & 2) != 0;
  const uint32_t v32 = (uint32_t)value;
  const int32_t s32 = (int32_t)v32;
  const int64_t s64 = (int64_t)value;
  const uint64_t m32 = s32 < 0 ? 0 - (uint64_t)(int64_t)s32 : (uint64_t)s32;
  const uint64_t m64 = s64 < 0 ? 0 - value : value;

  CheckFormatted(FormatReference(v32, false, digits, radix, upper, sign), [&](char* aBuffer) {
    return VnFormatUIntToAnsiString(aBuffer, v32, digits, radix, upper, sign);
  });
  CheckFormatted(FormatReference(m32, s32 < 0, digits, radix, upper, sign), [&](char* aBuffer) {
    return VnFormatIntToAnsiString(aBuffer, s32, digits, radix, upper, sign);
  });
  CheckFormatted(FormatReference(value, false, digits, radix, upper, sign), [&](char* aBuffer) {
    return VnFormatUInt64ToAnsiString(aBuffer, value, digits, radix, upper, sign);
  });
  CheckFormatted(FormatReference(m64, s64 < 0, digits, radix, upper, sign), [&](char* aBuffer) {
    return VnFormatInt64ToAnsiString(aBuffer, s64, digits, radix, upper, sign);
  });
  // The strings: upper-case digits, no "+".
  CheckString(VnNewStringUInt(v32, digits, radix), FormatReference(v32, false, digits, radix, true, false));
  CheckString(VnNewStringInt(s32, digits, radix), FormatReference(m32, s32 < 0, digits, radix, true, false));
  CheckString(VnNewStringUInt64(value, digits, radix), FormatReference(value, false, digits, radix, true, false));
  CheckString(VnNewStringInt64(s64, digits, radix), FormatReference(m64, s64 < 0, digits, radix, true, false));
}

void CheckFloatFormatting(const uint8_t* aData, size_t aSize) {
  if (aSize < 7) return;
  uint32_t bits = 0;
  for (int i = 0; i < 4; i++) bits = bits << 8 | aData[i];
  float value;
  std::memcpy(&value, &bits, sizeof value);
  int32_t width = (aData[6] & 0x80) ? 128 + aData[4] : (int8_t)aData[4];
  int32_t precision = (int8_t)aData[5];
  if ((aData[6] & 0x60) == 0x60) precision = (aData[5] & 1) ? INT32_MIN : INT32_MAX;
  if ((aData[6] & 0x18) == 0x18) width = (aData[4] & 1) ? INT32_MIN : INT32_MAX;
  const bool sign = (aData[6] & 1) != 0;
  CheckFormatted(FloatReference(value, width, precision, sign), [&](char* aBuffer) {
    return VnFormatFloatToAnsiString(aBuffer, width, precision, sign, value);
  });
  const std::string expected =
      std::isfinite(value) ? FloatReference(value, width, precision < 0 ? -6 : precision, false) : "nan";
  CheckString(VnNewStringFloat(value, width, precision), expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1 || aSize > 4096) return 0;
  const int64_t blocks = gLiveBlocks;
  switch (aData[0] & 3) {
    case 0: CheckIntegerParsing(aData + 1, aSize - 1); break;
    case 1: CheckFloatParsing(aData + 1, aSize - 1); break;
    case 2: CheckIntegerFormatting(aData + 1, aSize - 1); break;
    default: CheckFloatFormatting(aData + 1, aSize - 1); break;
  }
  FreeStrings();
  Check(gLiveBlocks == blocks && VnStringsMemory == 0 && VnNoOfStrings == 0);
  return 0;
}
