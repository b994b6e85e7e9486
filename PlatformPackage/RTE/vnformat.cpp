/*
 * Runtime environment: number formatting into 8-bit buffers.
 *
 * The integer formatters write digits least significant first into a small
 * scratch area and copy them out behind the sign and the leading zeros.
 * The float formatter works on the exact binary value of the float: it is
 * placed into a fixed-point number wide enough for every float times 10^32,
 * so scaling, rounding and digit extraction never lose a bit.
 */
#include "vnrte.h"
#include "vnstring_internal.h"

#include <string.h>

namespace {

/* Longest field the formatters produce: the minimum digits and the float
   width are limited to this. */
constexpr int32_t kMaxField = 128;

/* Longest precision of the float formatter. */
constexpr int32_t kMaxPrecision = 32;

/* Fixed-point number of the float formatter: 16-bit limbs, least
   significant first; the lowest kFractionLimbs hold the fraction. */
constexpr int kFractionLimbs = 10;
constexpr int kIntegerLimbs = 16;
constexpr int kLimbs = kFractionLimbs + kIntegerLimbs;
constexpr int kFractionBits = kFractionLimbs * 16;

const char kLowerDigits[] = "0123456789abcdef";
const char kUpperDigits[] = "0123456789ABCDEF";

using vnstring::RadixOf;

/* Writes the optional sign, the leading zeros and the digits of a magnitude;
   aSignChar is 0 for no sign. 32-bit values keep to 32-bit division, which
   the board does in hardware. */
template <typename Magnitude>
int32_t FormatMagnitude(char* aBuffer, Magnitude aMagnitude, int32_t aDigits,
                         int32_t aRadix, int32_t aUpper, char aSignChar) {
  const Magnitude radix = RadixOf(aRadix);
  const char* digits = aUpper ? kUpperDigits : kLowerDigits;
  char scratch[64];
  int32_t count = 0;

  /* Digits least significant first; zero still gives one digit. */
  do {
    scratch[count++] = digits[aMagnitude % radix];
    aMagnitude /= radix;
  } while (aMagnitude != 0);

  int32_t field = aDigits < 0 ? 0 : (aDigits > kMaxField ? kMaxField : aDigits);
  int32_t out = 0;
  if (aSignChar) {
    aBuffer[out++] = aSignChar;
    field--;
  }
  for (int32_t i = count; i < field; i++) aBuffer[out++] = '0';
  while (count > 0) aBuffer[out++] = scratch[--count];
  return out;
}

/* Multiplies the fixed-point number by 10. */
void MultiplyBy10(uint16_t* aLimbs) {
  uint32_t carry = 0;
  for (int i = 0; i < kLimbs; i++) {
    const uint32_t product = (uint32_t)aLimbs[i] * 10u + carry;
    aLimbs[i] = (uint16_t)product;
    carry = product >> 16;
  }
}

/* Adds 1 to the integer part. */
void IncrementInteger(uint16_t* aLimbs) {
  for (int i = kFractionLimbs; i < kLimbs; i++) {
    aLimbs[i] = (uint16_t)(aLimbs[i] + 1u);
    if (aLimbs[i] != 0) break;
  }
}

/* Divides the integer part by 10 and returns the remainder. */
uint32_t DivideIntegerBy10(uint16_t* aLimbs) {
  uint32_t remainder = 0;
  for (int i = kLimbs - 1; i >= kFractionLimbs; i--) {
    const uint32_t value = (remainder << 16) | aLimbs[i];
    aLimbs[i] = (uint16_t)(value / 10u);
    remainder = value % 10u;
  }
  return remainder;
}

bool IntegerIsZero(const uint16_t* aLimbs) {
  for (int i = kFractionLimbs; i < kLimbs; i++)
    if (aLimbs[i] != 0) return false;
  return true;
}

}  // namespace

int32_t VnFormatUIntToAnsiString(char* aBuffer, uint32_t aValue, int32_t aDigits,
                                 int32_t aRadix, int32_t aUpper, int32_t aSign) {
  return FormatMagnitude<uint32_t>(aBuffer, aValue, aDigits, aRadix, aUpper,
                                    aSign ? '+' : 0);
}

int32_t VnFormatIntToAnsiString(char* aBuffer, int32_t aValue, int32_t aDigits,
                                int32_t aRadix, int32_t aUpper, int32_t aSign) {
  if (aValue < 0)
    return FormatMagnitude<uint32_t>(aBuffer, 0u - (uint32_t)aValue, aDigits, aRadix,
                                      aUpper, '-');
  return FormatMagnitude<uint32_t>(aBuffer, (uint32_t)aValue, aDigits, aRadix, aUpper,
                                    aSign ? '+' : 0);
}

int32_t VnFormatUInt64ToAnsiString(char* aBuffer, uint64_t aValue, int32_t aDigits,
                                   int32_t aRadix, int32_t aUpper, int32_t aSign) {
  return FormatMagnitude<uint64_t>(aBuffer, aValue, aDigits, aRadix, aUpper,
                                    aSign ? '+' : 0);
}

int32_t VnFormatInt64ToAnsiString(char* aBuffer, int64_t aValue, int32_t aDigits,
                                  int32_t aRadix, int32_t aUpper, int32_t aSign) {
  if (aValue < 0)
    return FormatMagnitude<uint64_t>(aBuffer, 0ull - (uint64_t)aValue, aDigits, aRadix,
                                      aUpper, '-');
  return FormatMagnitude<uint64_t>(aBuffer, (uint64_t)aValue, aDigits, aRadix, aUpper,
                                    aSign ? '+' : 0);
}

int32_t VnFormatFloatToAnsiString(char* aBuffer, int32_t aWidth, int32_t aPrecision,
                                  int32_t aSign, float aValue) {
  uint32_t bits;
  memcpy(&bits, &aValue, sizeof bits);
  const uint32_t exponent = (bits >> 23) & 0xFFu;
  if (exponent == 0xFFu) return 0;  /* infinite or not a number */

  const bool negative = (bits & 0x80000000u) != 0;
  const int32_t width = aWidth < 0 ? 0 : (aWidth > kMaxField ? kMaxField : aWidth);
  const bool trim = aPrecision < 0;
  int32_t decimals = trim ? (aPrecision < -kMaxPrecision ? kMaxPrecision : -aPrecision)
                          : (aPrecision > kMaxPrecision ? kMaxPrecision : aPrecision);

  /* The magnitude is mantissa * 2^(exponent - 150) (denormals: 2^-149);
     scaled by 2^kFractionBits it is the mantissa shifted left by
     exponent + 10 (denormals 11), at most 264 + 24 bits: well inside. */
  uint32_t mantissa = bits & 0x7FFFFFu;
  int32_t shift;
  if (exponent == 0) {
    shift = kFractionBits - 149;
  } else {
    mantissa |= 0x800000u;
    shift = (int32_t)exponent + kFractionBits - 150;
  }
  uint16_t limbs[kLimbs];
  memset(limbs, 0, sizeof limbs);
  {
    const int32_t limb = shift / 16;
    const uint64_t placed = (uint64_t)mantissa << (shift % 16);
    for (int32_t i = 0; i < 3 && limb + i < kLimbs; i++)
      limbs[limb + i] = (uint16_t)(placed >> (16 * i));
  }

  for (int32_t i = 0; i < decimals; i++) MultiplyBy10(limbs);

  /* Half away from zero: the highest fraction bit decides. */
  if (limbs[kFractionLimbs - 1] & 0x8000u) IncrementInteger(limbs);

  /* Digits least significant first; the point after the decimals, at least
     one digit in front of it. */
  char scratch[kMaxPrecision + 48];
  int32_t count = 0;
  for (int32_t digits = 1;; digits++) {
    scratch[count++] = (char)('0' + DivideIntegerBy10(limbs));
    if (digits == decimals) scratch[count++] = '.';
    if (digits > decimals && IntegerIsZero(limbs)) break;
  }

  /* A negative precision drops trailing zeros of the decimals, keeping one. */
  int32_t first = 0;
  if (trim)
    while (first < decimals - 1 && scratch[first] == '0') first++;

  const char signChar = negative ? '-' : (aSign ? '+' : 0);
  int32_t field = width;
  int32_t out = 0;
  if (signChar) {
    aBuffer[out++] = signChar;
    field--;
  }
  for (int32_t i = count - first; i < field; i++) aBuffer[out++] = '0';
  while (count > first) aBuffer[out++] = scratch[--count];
  return out;
}
