// Number formatting into 8-bit buffers: integers against the C library's
// digits, floats against an exact decimal expansion of the float's value.
#include "support/vntest.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// A buffer that shows where the formatter stopped writing.
struct Output {
  char Text[200];
  Output() { std::memset(Text, '#', sizeof Text); }
  std::string Take(int32_t aCount) const {
    EXPECT_EQ(Text[aCount], '#') << "wrote beyond the returned count";
    return std::string(Text, static_cast<size_t>(aCount));
  }
};

// Sign, then "0" characters so that the field has at least aDigits (at most
// 128) characters, then the digits.
std::string Field(const std::string& aSign, const std::string& aDigits, int32_t aMinimum) {
  int32_t field = aMinimum > 128 ? 128 : aMinimum;
  int32_t zeros = field - static_cast<int32_t>(aSign.size() + aDigits.size());
  return aSign + std::string(zeros > 0 ? static_cast<size_t>(zeros) : 0, '0') + aDigits;
}

std::string Digits(uint64_t aMagnitude, int32_t aRadix, bool aUpper) {
  char text[80];
  const char* format = aRadix == 16 ? (aUpper ? "%" PRIX64 : "%" PRIx64)
                       : aRadix == 8 ? "%" PRIo64
                                     : "%" PRIu64;
  std::snprintf(text, sizeof text, format, aMagnitude);
  return text;
}

const int32_t kRadixes[] = {10, 16, 8};
const int32_t kDigitCounts[] = {-5, 0, 1, 3, 11, 24, 70};

}  // namespace

TEST(FormatInt, UnsignedAgainstLibraryDigits) {
  const uint32_t values[] = {0u, 1u, 9u, 10u, 255u, 4096u, 0x7FFFFFFFu, 0x80000000u,
                             0xA007F800u, 0xFFFFFFFFu};
  for (uint32_t value : values)
    for (int32_t radix : kRadixes)
      for (int32_t digits : kDigitCounts)
        for (int upper = 0; upper < 2; upper++)
          for (int sign = 0; sign < 2; sign++) {
            Output out;
            const int32_t n = VnFormatUIntToAnsiString(out.Text, value, digits, radix, upper, sign);
            EXPECT_EQ(out.Take(n), Field(sign ? "+" : "", Digits(value, radix, upper), digits))
                << value << " radix " << radix << " digits " << digits;
          }
}

TEST(FormatInt, SignedAgainstLibraryDigits) {
  const int32_t values[] = {0, 1, -1, 12, -12, 255, -4096, INT32_MAX, INT32_MIN};
  for (int32_t value : values)
    for (int32_t radix : kRadixes)
      for (int32_t digits : kDigitCounts)
        for (int sign = 0; sign < 2; sign++) {
          Output out;
          const int32_t n = VnFormatIntToAnsiString(out.Text, value, digits, radix, 1, sign);
          const uint64_t magnitude = value < 0 ? 0ull - static_cast<uint64_t>(static_cast<int64_t>(value))
                                               : static_cast<uint64_t>(value);
          const std::string signText = value < 0 ? "-" : (sign ? "+" : "");
          EXPECT_EQ(out.Take(n), Field(signText, Digits(magnitude, radix, true), digits))
              << value << " radix " << radix << " digits " << digits;
        }
}

TEST(FormatInt, SixtyFourBitAgainstLibraryDigits) {
  const uint64_t unsignedValues[] = {0ull, 1ull, 0xFFFFFFFFull, 0x100000000ull,
                                     0x123456789ABCDEFull, UINT64_MAX};
  for (uint64_t value : unsignedValues)
    for (int32_t radix : kRadixes)
      for (int32_t digits : kDigitCounts)
        for (int sign = 0; sign < 2; sign++) {
          Output out;
          const int32_t n = VnFormatUInt64ToAnsiString(out.Text, value, digits, radix, 0, sign);
          EXPECT_EQ(out.Take(n), Field(sign ? "+" : "", Digits(value, radix, false), digits));
        }

  const int64_t signedValues[] = {0, -1, 1, -5000000000ll, INT64_MAX, INT64_MIN};
  for (int64_t value : signedValues)
    for (int32_t radix : kRadixes)
      for (int32_t digits : kDigitCounts)
        for (int sign = 0; sign < 2; sign++) {
          Output out;
          const int32_t n = VnFormatInt64ToAnsiString(out.Text, value, digits, radix, 0, sign);
          const uint64_t magnitude =
              value < 0 ? 0ull - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
          const std::string signText = value < 0 ? "-" : (sign ? "+" : "");
          EXPECT_EQ(out.Take(n), Field(signText, Digits(magnitude, radix, false), digits));
        }
}

TEST(FormatInt, BinaryOtherRadixesAndFieldLimit) {
  Output a;
  EXPECT_EQ(a.Take(VnFormatUIntToAnsiString(a.Text, 5, 0, 2, 0, 0)), "101");
  Output b;
  EXPECT_EQ(b.Take(VnFormatUInt64ToAnsiString(b.Text, UINT64_MAX, 0, 2, 0, 1)),
            "+" + std::string(64, '1'));
  Output c;
  EXPECT_EQ(c.Take(VnFormatIntToAnsiString(c.Text, -6, 8, 2, 0, 0)), "-0000110");

  // Any radix but 2, 8 and 16 is decimal.
  for (int32_t radix : {0, 3, 10, 36, -16}) {
    Output out;
    EXPECT_EQ(out.Take(VnFormatUIntToAnsiString(out.Text, 255, 0, radix, 1, 0)), "255") << radix;
  }

  // The field is at most 128 characters, sign included.
  Output d;
  const int32_t n = VnFormatIntToAnsiString(d.Text, -7, 190, 10, 0, 0);
  EXPECT_EQ(n, 128);
  EXPECT_EQ(d.Take(n), "-" + std::string(126, '0') + "7");
}

namespace {

// The exact decimal expansion of a float: a float converts to double without
// loss, and the C library prints every decimal of a double exactly (a float
// has at most 149 binary fraction digits, so 160 decimals are exact).
std::string ExactDecimal(float aValue) {
  char text[400];
  std::snprintf(text, sizeof text, "%.160f", std::fabs(static_cast<double>(aValue)));
  return text;
}

// Rounds an exact decimal "iii.fff" to aDecimals places, half away from zero.
std::string RoundDecimal(const std::string& aExact, int32_t aDecimals) {
  const size_t point = aExact.find('.');
  std::string digits = aExact.substr(0, point) + aExact.substr(point + 1, static_cast<size_t>(aDecimals));
  const char next = aExact[point + 1 + static_cast<size_t>(aDecimals)];
  if (next >= '5') {
    size_t i = digits.size();
    while (i > 0) {
      i--;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        digits[i]++;
        break;
      }
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  const size_t integerDigits = digits.size() - static_cast<size_t>(aDecimals);
  if (aDecimals == 0) return digits;
  return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

// The expected text of VnFormatFloatToAnsiString from the exact value.
std::string ReferenceFloat(float aValue, int32_t aWidth, int32_t aPrecision, bool aSign) {
  const bool trim = aPrecision < 0;
  int32_t decimals = aPrecision < 0 ? -aPrecision : aPrecision;
  if (decimals > 32) decimals = 32;
  std::string text = RoundDecimal(ExactDecimal(aValue), decimals);
  if (trim) {
    while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  }
  const std::string sign = std::signbit(aValue) ? "-" : (aSign ? "+" : "");
  int32_t width = aWidth > 128 ? 128 : aWidth;
  int32_t zeros = width - static_cast<int32_t>(sign.size() + text.size());
  return sign + std::string(zeros > 0 ? static_cast<size_t>(zeros) : 0, '0') + text;
}

std::string FormatFloat(float aValue, int32_t aWidth, int32_t aPrecision, int32_t aSign) {
  Output out;
  const int32_t n = VnFormatFloatToAnsiString(out.Text, aWidth, aPrecision, aSign, aValue);
  return out.Take(n);
}

float FloatFromBits(uint32_t aBits) {
  float value;
  std::memcpy(&value, &aBits, sizeof value);
  return value;
}

}  // namespace

TEST(FormatFloat, DocumentedCases) {
  struct Case {
    float Value;
    int32_t Width;
    int32_t Precision;
    int32_t Sign;
    const char* Expected;
  };
  const Case cases[] = {
      {2.5f, 0, -1, 0, "2.5"},        // negative precision keeps needed decimals
      {3.0f, 0, -1, 0, "3.0"},        // ... and at least one
      {3.0f, 0, -6, 0, "3.0"},
      {0.125f, 0, 2, 0, "0.13"},      // half away from zero on the exact value
      {-0.125f, 0, 2, 0, "-0.13"},
      {2.5f, 0, 0, 0, "3"},           // no point with precision 0
      {0.5f, 0, 1, 0, "0.5"},         // a digit before the point
      {0.5f, 0, 0, 0, "1"},
      {0.25f, 0, 0, 0, "0"},
      {-0.0f, 0, -6, 0, "-0.0"},      // the sign bit alone makes the minus
      {0.0f, 0, 3, 1, "+0.000"},
      {1.5f, 8, 2, 0, "00001.50"},    // zeros up to the width
      {-1.5f, 8, 2, 0, "-0001.50"},   // one less with a sign
      {1.5f, 8, 2, 1, "+0001.50"},
      {123.0f, 2, 0, 0, "123"},       // a width below the length changes nothing
      {0.1f, 0, -6, 0, "0.1"},        // 0.100000001490116... to six places
      {0.1f, 0, 10, 0, "0.1000000015"},
      {1e-7f, 0, -6, 0, "0.0"},
      {0.3f, 0, 40, 0, "0.30000001192092895507812500000000"},  // precision up to 32
      {16777216.0f, 0, -32, 0, "16777216.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFloat(c.Value, c.Width, c.Precision, c.Sign), c.Expected)
        << c.Value << " width " << c.Width << " precision " << c.Precision;
}

TEST(FormatFloat, InfiniteAndNotANumberWriteNothing) {
  for (float value : {INFINITY, -INFINITY, NAN, -NAN}) {
    Output out;
    EXPECT_EQ(VnFormatFloatToAnsiString(out.Text, 10, 2, 1, value), 0);
    EXPECT_EQ(out.Text[0], '#');
  }
}

TEST(FormatFloat, ExtremesFitTheLargestField) {
  // The largest float with 32 decimals: 39 integer digits, the point and 32
  // decimals, the longest text without a width.
  const std::string largest = FormatFloat(-FLT_MAX, 0, 32, 0);
  EXPECT_EQ(largest, "-340282346638528859811704183484516925440.00000000000000000000000000000000");
  EXPECT_EQ(largest.size(), 73u);
  // The smallest denormal rounds to zero at every precision.
  EXPECT_EQ(FormatFloat(FloatFromBits(1), 0, 32, 0), "0." + std::string(32, '0'));
  EXPECT_EQ(FormatFloat(FloatFromBits(1), 0, -32, 0), "0.0");
  // The width is limited to 128.
  const std::string wide = FormatFloat(1.0f, 500, 1, 1);
  EXPECT_EQ(wide.size(), 128u);
  EXPECT_EQ(wide, "+" + std::string(124, '0') + "1.0");
  // A negative width is no width, down to the smallest one with a sign.
  EXPECT_EQ(FormatFloat(-1.5f, INT32_MIN, 1, 0), "-1.5");
  EXPECT_EQ(FormatFloat(1.5f, -3, 1, 1), "+1.5");
  EXPECT_EQ(FormatFloat(2.0f, INT32_MIN, INT32_MIN, 0), "2.0");
}

TEST(FormatFloat, AgainstExactDecimalExpansion) {
  std::mt19937 random(20240611u);
  const int32_t precisions[] = {0, 1, 2, 3, 6, 9, 17, 32, 45, -1, -6, -12, -32, -40};
  for (int i = 0; i < 3000; i++) {
    // Bit patterns over every exponent, denormals included; then values
    // that sit exactly halfway between two outputs.
    uint32_t bits = static_cast<uint32_t>(random());
    if ((bits & 0x7F800000u) == 0x7F800000u) bits &= 0xBFFFFFFFu;
    float value = FloatFromBits(bits);
    if (i % 3 == 0) value = static_cast<float>(static_cast<int32_t>(random() % 20001) - 10000) / 8.0f;
    const int32_t precision = precisions[static_cast<size_t>(i) % (sizeof precisions / sizeof precisions[0])];
    const int32_t width = (i % 7 == 0) ? static_cast<int32_t>(random() % 60) : 0;
    const int32_t sign = i % 5 == 0;
    ASSERT_EQ(FormatFloat(value, width, precision, sign), ReferenceFloat(value, width, precision, sign))
        << std::hexfloat << value << " width " << width << " precision " << precision;
  }
}
