// References of the runtime's number formatting written from its documented
// rules, shared by the fuzz targets of the formatters and of VnPrint.
#ifndef NUMBER_REFERENCE_H
#define NUMBER_REFERENCE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline uint32_t Radix(int32_t aRadix) {
  return aRadix == 2 || aRadix == 8 || aRadix == 16 ? (uint32_t)aRadix : 10u;
}

// The integer field: sign ("-" for a negative value, else "+" with the
// sign flag), zeros up to min(digits, 128) characters, the digits.
inline std::string FormatReference(uint64_t aMagnitude, bool aNegative, int32_t aDigits, int32_t aRadix,
                            bool aUpper, bool aSign) {
  const uint32_t radix = Radix(aRadix);
  const char* symbols = aUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), symbols[aMagnitude % radix]);
    aMagnitude /= radix;
  } while (aMagnitude != 0);
  std::string sign = aNegative ? "-" : (aSign ? "+" : "");
  const int32_t field = std::min(aDigits, 128);
  while ((int32_t)(sign.size() + digits.size()) < field) digits.insert(digits.begin(), '0');
  return sign + digits;
}

// The float field from the exact decimal expansion of |x| (every float has
// at most 149 binary and so 149 decimal fraction digits).
inline std::string FloatReference(float aValue, int32_t aWidth, int32_t aPrecision, bool aSign) {
  if (!std::isfinite(aValue)) return std::string();
  const int32_t width = std::min(aWidth, 128);
  const int32_t places = (int32_t)std::min<int64_t>(std::llabs((int64_t)aPrecision), 32);
  char exact[400];
  std::snprintf(exact, sizeof exact, "%.160f", std::fabs((double)aValue));
  const char* point = std::strchr(exact, '.');
  std::string digits(exact, (size_t)(point - exact));  // integer digits
  digits.append(point + 1, (size_t)places);             // and the kept decimals
  if (point[1 + places] >= '5') {                     // half away from zero
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
    else digits[i - 1]++;
  }
  std::string integer = digits.substr(0, digits.size() - places);
  std::string decimals = digits.substr(digits.size() - places);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  if (aPrecision < 0)
    while (decimals.size() > 1 && decimals.back() == '0') decimals.pop_back();
  std::string text = places > 0 ? integer + "." + decimals : integer;
  std::string sign = std::signbit(aValue) ? "-" : (aSign ? "+" : "");
  while ((int32_t)(sign.size() + text.size()) < width) text.insert(text.begin(), '0');
  return sign + text;
}

#endif  // NUMBER_REFERENCE_H
