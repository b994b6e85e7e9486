/*
 * Value operations: the arithmetic of colours, points, rectangles, sets and
 * scalars that generated code calls for its operators and built-in
 * functions.
 *
 * Every operation is a pure function of its arguments: no lock, no stack
 * check. Integer arithmetic wraps as the board's 32-bit arithmetic does, so
 * sums and differences are computed unsigned and converted back.
 */
#include "vnrte.h"

#include <math.h>
#include <string.h>

namespace {

/* Wrapping 32-bit arithmetic. */
inline int32_t Add32(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA + (uint32_t)aB); }
// Sub32 and Neg32 follow the same scheme as Add32. The work is done modulo 2^32 in unsigned
// arithmetic, so no signed overflow occurs: Add32(INT32_MAX, 1) is INT32_MIN and Neg32(INT32_MIN)
// is INT32_MIN.
inline int32_t Sub32(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA - (uint32_t)aB); }
inline int32_t Neg32(int32_t aA) { return (int32_t)(0u - (uint32_t)aA); }
// Mul32 keeps only the low 32 bits of the product, so 65536 * 65536 gives 0.
inline int32_t Mul32(int32_t aA, int32_t aB) { return (int32_t)((uint32_t)aA * (uint32_t)aB); }

/* Applies aOp to the four channels of two colours, alpha included. */
template <typename Op>
inline VnColor PerChannel(VnColor aColor1, VnColor aColor2, Op aOp) {
  VnColor result;
  // The result of aOp is cast to uint8_t, so each operation must clamp on its own; a channel
  // result of 256 would wrap to 0.
  result.Red = (uint8_t)aOp(aColor1.Red, aColor2.Red);
  result.Green = (uint8_t)aOp(aColor1.Green, aColor2.Green);
  result.Blue = (uint8_t)aOp(aColor1.Blue, aColor2.Blue);
  result.Alpha = (uint8_t)aOp(aColor1.Alpha, aColor2.Alpha);
  return result;
}

inline uint32_t ColorWord(VnColor aColor) {
  uint32_t word;
  // memcpy reads the colour's bytes as one word without breaking aliasing rules, so a single
  // comparison covers all four channels.
  memcpy(&word, &aColor, sizeof(word));
  return word;
}

inline uint32_t FloatBits(float aValue) {
  // The same byte copy is used for floats. The float tests below compare IEEE 754 bit patterns
  // instead of values, which tells NaN and the signed infinities apart without any floating-point
  // comparison.
  uint32_t bits;
  memcpy(&bits, &aValue, sizeof(bits));
  return bits;
}

inline float FloatFromBits(uint32_t aBits) {
  float value;
  memcpy(&value, &aBits, sizeof(value));
  return value;
}

/* An empty axis (first coordinate not below the second) becomes 0 to 0. */
inline VnRect EmptyAxesToZero(VnRect aRect) {
  // Each axis is handled on its own: {5, 1, 3, 9} becomes {0, 1, 0, 9}, because only the X axis is
  // empty.
  if (aRect.X1 >= aRect.X2) aRect.X1 = aRect.X2 = 0;
  if (aRect.Y1 >= aRect.Y2) aRect.Y1 = aRect.Y2 = 0;
  return aRect;
}

/* Overlap of the ranges [a1, a2) and [b1, b2); 0 to 0 unless both ranges and
   the overlap are non-empty. */
inline void OverlapAxis(int32_t aA1, int32_t aA2, int32_t aB1, int32_t aB2,
                        int32_t* aOut1, int32_t* aOut2) {
  // Example: [0, 10) and [5, 20) give lo 5 and hi 10. The ranges [0, 5) and [5, 10) touch but give
  // lo == hi, so the result is 0 to 0.
  const int32_t lo = aA1 > aB1 ? aA1 : aB1;
  const int32_t hi = aA2 < aB2 ? aA2 : aB2;
  if (aA1 < aA2 && aB1 < aB2 && lo < hi) {
    *aOut1 = lo;
    *aOut2 = hi;
  } else {
    *aOut1 = *aOut2 = 0;
  }
}

/* The mixing factor as 16.16 fixed point: 0 below 0, 0x10000 above 1, else
   the floor of x * 65536 (truncation is the floor there; NaN gives 0). */
inline uint32_t MixFactor16(float aFactor) {
  // 0 and 0x10000 are the two ends of the fraction, so 0.5 gives 0x8000 and 0.25 gives 0x4000.
  if (aFactor < 0.0f) return 0;
  if (aFactor > 1.0f) return 0x10000;
  return (uint32_t)VnFloatToInt32(aFactor * 65536.0f);
}

/* a + s * f * |b - a| / 65536, moving from a toward b and truncating toward
   a; the product is split so that it fits the operand width. */
template <typename S, typename U>
inline S MixSigned(S aValue1, S aValue2, uint32_t aF) {
  // The code works on the distance d instead of the values, which keeps it non-negative and
  // unsigned, so values of opposite sign cannot overflow. Example: a = 10, b = 20, f = 0x8000 give
  // d = 10 and m = (0x8000 * 10) >> 16 = 5, so the result is 15.
  const bool down = aValue2 < aValue1;
  const U d = down ? (U)((U)aValue1 - (U)aValue2) : (U)((U)aValue2 - (U)aValue1);
  // d is split into its high and low 16 bits so each product fits in U, since f is at most
  // 0x10000. With f = 0x10000 the two terms add up to exactly d, so a factor of 1 yields aValue2.
  const U m = (U)aF * (d >> 16) + (((U)aF * (d & 0xFFFFu)) >> 16);
  return (S)(down ? (U)aValue1 - m : (U)aValue1 + m);
}

template <typename U>
inline U MixUnsigned(U aValue1, U aValue2, float aFactor) {
  // The clamps come before MixFactor16, so a factor outside 0..1 gives an endpoint exactly instead
  // of going through the fixed-point sum.
  if (aFactor < 0.0f) return aValue1;
  if (aFactor > 1.0f) return aValue2;
  const U f = (U)MixFactor16(aFactor);
  // f and g are weights that sum to one in 16.16. The high halves are weighted directly; the low
  // halves are weighted and then shifted back, so no intermediate value exceeds U. Example: mixing
  // 0 and 100 at 0.5 gives f = g = 0x8000, high terms 0, and low (100 * 0x8000) >> 16 = 50.
  const U g = (U)(0x10000u - f);
  return (aValue2 >> 16) * f + (aValue1 >> 16) * g +
         (((aValue2 & 0xFFFFu) * f + (aValue1 & 0xFFFFu) * g) >> 16);
}

/* Minimum and maximum over a variable argument list: aBetter(candidate,
   found) tells whether the candidate replaces the value found so far. */
template <typename T, typename Arg, typename Better>
inline T Extreme(int32_t aCount, va_list aArgs, Better aBetter) {
  // A count below one reads no argument and returns a value-initialised T, which is 0 for the
  // scalar types.
  if (aCount < 1) return T{};
  // Arg is the promoted type the caller actually passed. A float argument to a variadic call
  // arrives as double, which is why the float variants read double and convert.
  T found = (T)va_arg(aArgs, Arg);
  for (int32_t i = 1; i < aCount; i++) {
    const T value = (T)va_arg(aArgs, Arg);
    // The candidate must be strictly better to replace the value found, so ties keep the earlier
    // argument.
    if (aBetter(value, found)) found = value;
  }
  return found;
}

/* Per-channel and per-coordinate combination of two values. */
template <typename Pick>
inline VnColor CombineColor(VnColor aColor1, VnColor aColor2, Pick aPick) {
  // The lambda fixes the parameter type to uint8_t, so Smaller and Larger compare channels as
  // bytes.
  return PerChannel(aColor1, aColor2, [&](uint8_t a, uint8_t b) { return aPick(a, b); });
}

template <typename Pick>
inline VnPoint CombinePoint(VnPoint aPoint1, VnPoint aPoint2, Pick aPick) {
  // Each coordinate is picked independently, so the minimum of (1, 5) and (3, 2) is (1, 2), which
  // is neither argument.
  return VnPoint{aPick(aPoint1.X, aPoint2.X), aPick(aPoint1.Y, aPoint2.Y)};
}

template <typename Pick>
inline VnRect CombineRect(VnRect aRect1, VnRect aRect2, Pick aPick) {
  // The four coordinates are picked in the same way, so a minimum or maximum need not equal any
  // argument and need not be a non-empty rectangle.
  return VnRect{aPick(aRect1.X1, aRect2.X1), aPick(aRect1.Y1, aRect2.Y1),
                aPick(aRect1.X2, aRect2.X2), aPick(aRect1.Y2, aRect2.Y2)};
}

template <typename T, typename Combine>
inline T ExtremeCombined(int32_t aCount, va_list aArgs, Combine aCombine) {
  // Unlike Extreme, the values are folded pairwise through aCombine, which does the per-field
  // selection. A count below one again reads nothing and returns a zeroed value.
  if (aCount < 1) return T{};
  T found = va_arg(aArgs, T);
  for (int32_t i = 1; i < aCount; i++) found = aCombine(found, va_arg(aArgs, T));
  return found;
}

// Returns a unless b is strictly smaller, so on a tie the value accumulated so far is kept; Larger
// mirrors this.
struct Smaller {
  template <typename T>
  T operator()(T a, T b) const { return b < a ? b : a; }
};

struct Larger {
  template <typename T>
  T operator()(T a, T b) const { return b > a ? b : a; }
};

}  // namespace

/*******************************************************************************
 * Colours
 ******************************************************************************/

VnColor VnNewColor(int32_t aRed, int32_t aGreen, int32_t aBlue, int32_t aAlpha) {
  // Each component is truncated to its low 8 bits, so 300 becomes 44 and -1 becomes 255.
  return VnColor{(uint8_t)aRed, (uint8_t)aGreen, (uint8_t)aBlue, (uint8_t)aAlpha};
}

VnColor VnSetColorRed(VnColor aColor, int32_t aValue) {
  // The setters take the colour by value and return a changed copy, with the same truncation to 8
  // bits.
  aColor.Red = (uint8_t)aValue;
  return aColor;
}

VnColor VnSetColorGreen(VnColor aColor, int32_t aValue) {
  aColor.Green = (uint8_t)aValue;
  return aColor;
}

VnColor VnSetColorBlue(VnColor aColor, int32_t aValue) {
  aColor.Blue = (uint8_t)aValue;
  return aColor;
}

VnColor VnSetColorAlpha(VnColor aColor, int32_t aValue) {
  aColor.Alpha = (uint8_t)aValue;
  return aColor;
}

VnColor VnPlusColor(VnColor aColor1, VnColor aColor2) {
  // Channels saturate at 255 instead of wrapping, so 200 + 100 gives 255. Alpha is added in the
  // same way.
  return PerChannel(aColor1, aColor2, [](uint32_t a, uint32_t b) {
    const uint32_t sum = a + b;
    return sum > 255 ? 255u : sum;
  });
}

VnColor VnMinusColor(VnColor aColor1, VnColor aColor2) {
  // Subtraction stops at 0, so 50 - 80 gives 0.
  return PerChannel(aColor1, aColor2, [](uint32_t a, uint32_t b) { return a > b ? a - b : 0u; });
}

VnColor VnBlendColor(VnColor aDst, VnColor aSrc) {
  // Each colour channel is weighted by the source alpha: (d * (255 - sa) + s * sa) / 255. Example:
  // d = 200, s = 100, sa = 51 give 45900 / 255 = 180. The alpha the lambda produces is replaced
  // two lines below.
  const uint32_t sa = aSrc.Alpha;
  const uint32_t da = aDst.Alpha;
  VnColor result = PerChannel(aDst, aSrc, [sa](uint32_t d, uint32_t s) {
    return (d * (255 - sa) + s * sa) / 255;
  });
  // The result alpha is 255 minus the product of the two transparencies: da = 0 and sa = 128 give
  // 255 - (255 * 127) / 255 = 128.
  result.Alpha = (uint8_t)(255 - ((255 - da) * (255 - sa)) / 255);
  return result;
}

VnColor VnBlendColorInt(VnColor aColor, int32_t aValue) {
  // The scale is clamped to 0..255 and applied to all four channels, alpha included; the lambda
  // ignores its second argument. Example: a channel of 200 with value 128 becomes 25600 / 255 =
  // 100.
  const uint32_t v = aValue < 0 ? 0u : aValue > 255 ? 255u : (uint32_t)aValue;
  return PerChannel(aColor, aColor, [v](uint32_t c, uint32_t) { return c * v / 255; });
}

VnColor VnBlendColorUInt(VnColor aColor, uint32_t aValue) {
  // This is the same scaling with only the upper clamp, because an unsigned value cannot be
  // negative.
  const uint32_t v = aValue > 255 ? 255u : aValue;
  return PerChannel(aColor, aColor, [v](uint32_t c, uint32_t) { return c * v / 255; });
}

int32_t VnCompColor(VnColor aColor1, VnColor aColor2) {
  // The result is 0 for equal and 1 for different colours; it carries no ordering.
  return ColorWord(aColor1) == ColorWord(aColor2) ? 0 : 1;
}

// A colour is null only when all four channels, alpha included, are zero.
VnBool VnIsColorNull(VnColor aColor) { return ColorWord(aColor) == 0; }

/*******************************************************************************
 * Points
 ******************************************************************************/

VnPoint VnNewPoint(int32_t aX, int32_t aY) { return VnPoint{aX, aY}; }

int32_t VnCompPoint(VnPoint aPoint1, VnPoint aPoint2) {
  // As with colours, 0 means equal and 1 means different.
  return aPoint1.X == aPoint2.X && aPoint1.Y == aPoint2.Y ? 0 : 1;
}

VnBool VnIsPointNull(VnPoint aPoint) { return aPoint.X == 0 && aPoint.Y == 0; }

VnPoint VnMovePointPos(VnPoint aPoint, VnPoint aDelta) {
  // Coordinates wrap at 32 bits instead of overflowing.
  return VnPoint{Add32(aPoint.X, aDelta.X), Add32(aPoint.Y, aDelta.Y)};
}

VnPoint VnMovePointNeg(VnPoint aPoint, VnPoint aDelta) {
  return VnPoint{Sub32(aPoint.X, aDelta.X), Sub32(aPoint.Y, aDelta.Y)};
}

// Negating INT32_MIN yields INT32_MIN.
VnPoint VnNegPoint(VnPoint aPoint) { return VnPoint{Neg32(aPoint.X), Neg32(aPoint.Y)}; }

VnPoint VnSetPointX(VnPoint aPoint, int32_t aValue) {
  aPoint.X = aValue;
  return aPoint;
}

VnPoint VnSetPointY(VnPoint aPoint, int32_t aValue) {
  aPoint.Y = aValue;
  return aPoint;
}

/*******************************************************************************
 * Rectangles
 ******************************************************************************/

VnRect VnNewRect(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  // Coordinates are stored as given, without normalisation, so X1 may exceed X2.
  return VnRect{aX1, aY1, aX2, aY2};
}

VnRect VnNewRect2Point(VnPoint aPoint1, VnPoint aPoint2) {
  return VnRect{aPoint1.X, aPoint1.Y, aPoint2.X, aPoint2.Y};
}

int32_t VnCompRect(VnRect aRect1, VnRect aRect2) {
  return aRect1.X1 == aRect2.X1 && aRect1.Y1 == aRect2.Y1 && aRect1.X2 == aRect2.X2 &&
                 aRect1.Y2 == aRect2.Y2
             ? 0
             : 1;
}

// A rectangle is null only when all four coordinates are zero, which is stricter than being empty.
VnBool VnIsRectNull(VnRect aRect) {
  return aRect.X1 == 0 && aRect.Y1 == 0 && aRect.X2 == 0 && aRect.Y2 == 0;
}

// A rectangle is empty when either axis has no extent, so an inverted rectangle with X1 > X2 also
// counts as empty.
VnBool VnIsRectEmpty(VnRect aRect) { return aRect.X1 >= aRect.X2 || aRect.Y1 >= aRect.Y2; }

VnBool VnIsPointInRect(VnRect aRect, VnPoint aPoint) {
  // The range is half-open, so a point on X2 or Y2 lies outside: {0, 0, 10, 10} contains (9, 9)
  // but not (10, 5).
  return aRect.X1 <= aPoint.X && aPoint.X < aRect.X2 && aRect.Y1 <= aPoint.Y &&
         aPoint.Y < aRect.Y2;
}

VnRect VnInflateRect(VnRect aRect, VnPoint aDelta) {
  // A positive delta moves each side outward by that amount. A negative delta shrinks the
  // rectangle and can make it empty.
  return VnRect{Sub32(aRect.X1, aDelta.X), Sub32(aRect.Y1, aDelta.Y),
                Add32(aRect.X2, aDelta.X), Add32(aRect.Y2, aDelta.Y)};
}

VnRect VnMoveRectPos(VnRect aRect, VnPoint aDelta) {
  return VnRect{Add32(aRect.X1, aDelta.X), Add32(aRect.Y1, aDelta.Y),
                Add32(aRect.X2, aDelta.X), Add32(aRect.Y2, aDelta.Y)};
}

VnRect VnMoveRectNeg(VnRect aRect, VnPoint aDelta) {
  return VnRect{Sub32(aRect.X1, aDelta.X), Sub32(aRect.Y1, aDelta.Y),
                Sub32(aRect.X2, aDelta.X), Sub32(aRect.Y2, aDelta.Y)};
}

// Width and height are signed, so they are negative for an inverted rectangle.
int32_t VnGetRectW(VnRect aRect) { return Sub32(aRect.X2, aRect.X1); }

int32_t VnGetRectH(VnRect aRect) { return Sub32(aRect.Y2, aRect.Y1); }

// The product wraps, so a width and height of 65536 give an area of 0.
int32_t VnGetRectArea(VnRect aRect) { return Mul32(VnGetRectW(aRect), VnGetRectH(aRect)); }

VnPoint VnGetRectSize(VnRect aRect) { return VnPoint{VnGetRectW(aRect), VnGetRectH(aRect)}; }

VnRect VnGetRectORect(VnRect aRect) { return VnRect{0, 0, VnGetRectW(aRect), VnGetRectH(aRect)}; }

// Example: {1, 0, 4, 0} has width 3 and half-width 1, so the centre X is 2.
VnPoint VnGetRectCenter(VnRect aRect) {
  /* The halves truncate toward zero, as the board's division does. */
  return VnPoint{Add32(aRect.X1, VnGetRectW(aRect) / 2), Add32(aRect.Y1, VnGetRectH(aRect) / 2)};
}

VnRect VnSetRectX1(VnRect aRect, int32_t aValue) {
  aRect.X1 = aValue;
  return aRect;
}

VnRect VnSetRectY1(VnRect aRect, int32_t aValue) {
  aRect.Y1 = aValue;
  return aRect;
}

VnRect VnSetRectX2(VnRect aRect, int32_t aValue) {
  aRect.X2 = aValue;
  return aRect;
}

VnRect VnSetRectY2(VnRect aRect, int32_t aValue) {
  aRect.Y2 = aValue;
  return aRect;
}

VnRect VnSetRectPoint1(VnRect aRect, VnPoint aPoint) {
  aRect.X1 = aPoint.X;
  aRect.Y1 = aPoint.Y;
  return aRect;
}

VnRect VnSetRectPoint2(VnRect aRect, VnPoint aPoint) {
  aRect.X2 = aPoint.X;
  aRect.Y2 = aPoint.Y;
  return aRect;
}

// Moves the rectangle horizontally and keeps its width: {2, 0, 5, 1} with value 10 becomes {10, 0,
// 13, 1}.
VnRect VnSetRectX(VnRect aRect, int32_t aValue) {
  return VnRect{aValue, aRect.Y1, Add32(aValue, VnGetRectW(aRect)), aRect.Y2};
}

VnRect VnSetRectY(VnRect aRect, int32_t aValue) {
  return VnRect{aRect.X1, aValue, aRect.X2, Add32(aValue, VnGetRectH(aRect))};
}

// Only X2 changes; X1 stays where it is.
VnRect VnSetRectW(VnRect aRect, int32_t aValue) {
  aRect.X2 = Add32(aRect.X1, aValue);
  return aRect;
}

VnRect VnSetRectH(VnRect aRect, int32_t aValue) {
  aRect.Y2 = Add32(aRect.Y1, aValue);
  return aRect;
}

VnRect VnSetRectSize(VnRect aRect, VnPoint aSize) {
  return VnRect{aRect.X1, aRect.Y1, Add32(aRect.X1, aSize.X), Add32(aRect.Y1, aSize.Y)};
}

// Moves the top-left corner to aOrigin and keeps width and height.
VnRect VnSetRectOrigin(VnRect aRect, VnPoint aOrigin) {
  return VnRect{aOrigin.X, aOrigin.Y, Add32(aOrigin.X, VnGetRectW(aRect)),
                Add32(aOrigin.Y, VnGetRectH(aRect))};
}

// Each axis is intersected on its own. Rectangles that overlap on X but not on Y keep the X
// overlap and get Y 0 to 0, so the result is empty but not null.
VnRect VnIntersectRect(VnRect aRect1, VnRect aRect2) {
  VnRect result;
  OverlapAxis(aRect1.X1, aRect1.X2, aRect2.X1, aRect2.X2, &result.X1, &result.X2);
  OverlapAxis(aRect1.Y1, aRect1.Y2, aRect2.Y1, aRect2.Y2, &result.Y1, &result.Y2);
  return result;
}

VnRect VnIntersectRect2(VnRect aRect1, VnRect aRect2) {
  // Here an empty argument imposes no limit: the other rectangle is returned with its empty axes
  // zeroed, instead of an empty intersection.
  if (VnIsRectEmpty(aRect1)) return EmptyAxesToZero(aRect2);
  if (VnIsRectEmpty(aRect2)) return EmptyAxesToZero(aRect1);
  return VnIntersectRect(aRect1, aRect2);
}

VnRect VnUnionRect(VnRect aRect1, VnRect aRect2) {
  // Empty rectangles add nothing to the union. If both are empty, the second is returned with its
  // axes zeroed.
  if (VnIsRectEmpty(aRect1)) return EmptyAxesToZero(aRect2);
  if (VnIsRectEmpty(aRect2)) return EmptyAxesToZero(aRect1);
  // Otherwise the result is the bounding box of both rectangles, which may cover area that lies in
  // neither.
  return VnRect{aRect1.X1 < aRect2.X1 ? aRect1.X1 : aRect2.X1,
                aRect1.Y1 < aRect2.Y1 ? aRect1.Y1 : aRect2.Y1,
                aRect1.X2 > aRect2.X2 ? aRect1.X2 : aRect2.X2,
                aRect1.Y2 > aRect2.Y2 ? aRect1.Y2 : aRect2.Y2};
}

/*******************************************************************************
 * Sets and scalars
 ******************************************************************************/

VnBool VnSetContains(VnSet aSet, VnSet aSubset) {
  // An empty subset counts as contained in nothing here, so a zero aSubset gives false.
  return aSubset != 0 && (aSet & aSubset) == aSubset;
}

// The negation wraps, so INT32_MIN stays INT32_MIN. VnGetInt32UAbs gives that value's magnitude,
// 2147483648, as an unsigned value.
int32_t VnGetInt32Abs(int32_t aValue) { return aValue < 0 ? Neg32(aValue) : aValue; }

int64_t VnGetInt64Abs(int64_t aValue) {
  return aValue < 0 ? (int64_t)(0ull - (uint64_t)aValue) : aValue;
}

uint32_t VnGetInt32UAbs(int32_t aValue) {
  // Unsigned negation is modular, so 0u - (uint32_t)INT32_MIN is 0x80000000, the correct
  // magnitude.
  return aValue < 0 ? 0u - (uint32_t)aValue : (uint32_t)aValue;
}

uint64_t VnGetInt64UAbs(int64_t aValue) {
  return aValue < 0 ? 0ull - (uint64_t)aValue : (uint64_t)aValue;
}

float VnGetFloatAbs(float aValue) { return fabsf(aValue); }

VnPoint VnGetPointAbs(VnPoint aPoint) {
  return VnPoint{VnGetInt32Abs(aPoint.X), VnGetInt32Abs(aPoint.Y)};
}

VnRect VnGetRectAbs(VnRect aRect) {
  return VnRect{VnGetInt32Abs(aRect.X1), VnGetInt32Abs(aRect.Y1), VnGetInt32Abs(aRect.X2),
                VnGetInt32Abs(aRect.Y2)};
}

float VnNewFloatNaN(void) { return FloatFromBits(0x7F800001u); }

float VnNewFloatInfP(void) { return FloatFromBits(0x7F800000u); }

float VnNewFloatInfN(void) { return FloatFromBits(0xFF800000u); }

// With the sign bit masked off, any pattern above that of infinity has an all-ones exponent and a
// non-zero fraction, which IEEE 754 defines as NaN of either sign.
VnBool VnIsFloatNaN(float aValue) { return (FloatBits(aValue) & 0x7FFFFFFFu) > 0x7F800000u; }

VnBool VnIsFloatInf(float aValue) { return (FloatBits(aValue) & 0x7FFFFFFFu) == 0x7F800000u; }

// The infinity tests compare the exact patterns, so the sign matters.
VnBool VnIsFloatInfP(float aValue) { return FloatBits(aValue) == 0x7F800000u; }

VnBool VnIsFloatInfN(float aValue) { return FloatBits(aValue) == 0xFF800000u; }

// The squares are computed in float.
float VnMathLength(float aX, float aY) { return sqrtf(aX * aX + aY * aY); }

float VnMathLengthPoint(VnPoint aPoint) {
  return VnMathLength((float)aPoint.X, (float)aPoint.Y);
}

float VnMathTrunc(float aValue) {
  // Rounds toward zero: -2.75 gives -2 and 2.75 gives 2.
  return aValue < 0.0f ? VnMathCeil(aValue) : VnMathFloor(aValue);
}

// The fraction keeps the sign of the input, so -2.75 gives -0.75.
float VnMathFract(float aValue) { return aValue - VnMathTrunc(aValue); }

/*******************************************************************************
 * Minimum and maximum
 ******************************************************************************/

#define VN_DEFINE_SCALAR_EXTREME(aName, aType, aArgType, aCompare)            \
  aType aName(int32_t aCount, ...) {                                          \
    va_list args;                                                             \
    va_start(args, aCount);                                                   \
    const aType result = Extreme<aType, aArgType>(                            \
        aCount, args, [](aType aValue, aType aFound) { return aValue aCompare aFound; }); \
    va_end(args);                                                             \
    return result;                                                            \
  }

/* A comparison with NaN is false, so a NaN never replaces the value found. */
VN_DEFINE_SCALAR_EXTREME(VnGetInt32Min, int32_t, int32_t, <)
VN_DEFINE_SCALAR_EXTREME(VnGetInt32Max, int32_t, int32_t, >)
VN_DEFINE_SCALAR_EXTREME(VnGetUInt32Min, uint32_t, uint32_t, <)
VN_DEFINE_SCALAR_EXTREME(VnGetUInt32Max, uint32_t, uint32_t, >)
VN_DEFINE_SCALAR_EXTREME(VnGetInt64Min, int64_t, int64_t, <)
VN_DEFINE_SCALAR_EXTREME(VnGetInt64Max, int64_t, int64_t, >)
VN_DEFINE_SCALAR_EXTREME(VnGetUInt64Min, uint64_t, uint64_t, <)
VN_DEFINE_SCALAR_EXTREME(VnGetUInt64Max, uint64_t, uint64_t, >)
VN_DEFINE_SCALAR_EXTREME(VnGetFloatMin, float, double, <)
VN_DEFINE_SCALAR_EXTREME(VnGetFloatMax, float, double, >)

#define VN_DEFINE_COMBINED_EXTREME(aName, aType, aCombine, aPick)             \
  aType aName(int32_t aCount, ...) {                                          \
    va_list args;                                                             \
    va_start(args, aCount);                                                   \
    const aType result = ExtremeCombined<aType>(                              \
        aCount, args, [](aType aA, aType aB) { return aCombine(aA, aB, aPick()); }); \
    va_end(args);                                                             \
    return result;                                                            \
  }

VN_DEFINE_COMBINED_EXTREME(VnGetColorMin, VnColor, CombineColor, Smaller)
VN_DEFINE_COMBINED_EXTREME(VnGetColorMax, VnColor, CombineColor, Larger)
VN_DEFINE_COMBINED_EXTREME(VnGetPointMin, VnPoint, CombinePoint, Smaller)
VN_DEFINE_COMBINED_EXTREME(VnGetPointMax, VnPoint, CombinePoint, Larger)
VN_DEFINE_COMBINED_EXTREME(VnGetRectMin, VnRect, CombineRect, Smaller)
VN_DEFINE_COMBINED_EXTREME(VnGetRectMax, VnRect, CombineRect, Larger)

/*******************************************************************************
 * Mixing
 ******************************************************************************/

int32_t VnMathMixInt32(int32_t aValue1, int32_t aValue2, float aFactor) {
  // The float factor is converted to 16.16 before the signed mix.
  return MixSigned<int32_t, uint32_t>(aValue1, aValue2, MixFactor16(aFactor));
}

uint32_t VnMathMixUInt32(uint32_t aValue1, uint32_t aValue2, float aFactor) {
  // The clamping of the factor happens inside MixUnsigned.
  return MixUnsigned<uint32_t>(aValue1, aValue2, aFactor);
}

int64_t VnMathMixInt64(int64_t aValue1, int64_t aValue2, float aFactor) {
  return MixSigned<int64_t, uint64_t>(aValue1, aValue2, MixFactor16(aFactor));
}

uint64_t VnMathMixUInt64(uint64_t aValue1, uint64_t aValue2, float aFactor) {
  return MixUnsigned<uint64_t>(aValue1, aValue2, aFactor);
}

VnPoint VnMathMixPoint(VnPoint aPoint1, VnPoint aPoint2, float aFactor) {
  // The factor is converted once and used for both coordinates.
  const uint32_t f = MixFactor16(aFactor);
  return CombinePoint(aPoint1, aPoint2,
                      [f](int32_t a, int32_t b) { return MixSigned<int32_t, uint32_t>(a, b, f); });
}

VnRect VnMathMixRect(VnRect aRect1, VnRect aRect2, float aFactor) {
  const uint32_t f = MixFactor16(aFactor);
  return CombineRect(aRect1, aRect2,
                     [f](int32_t a, int32_t b) { return MixSigned<int32_t, uint32_t>(a, b, f); });
}

float VnMathMixFloat(float aValue1, float aValue2, float aFactor) {
  // A factor outside 0..1 gives the nearer endpoint. A NaN factor fails both tests, so NaN reaches
  // the result.
  if (aFactor < 0.0f) return aValue1;
  if (aFactor > 1.0f) return aValue2;
  return aValue1 * (1.0f - aFactor) + aValue2 * aFactor;
}

// k runs from 0 to 256, so a factor of 1 gives exactly aColor2: (a * 0 + b * 256) >> 8 = b.
// Example: mixing 0 and 255 at 0.5 gives k = 128 and (255 * 128) >> 8 = 127.
VnColor VnMathMixColor(VnColor aColor1, VnColor aColor2, float aFactor) {
  /* k in 0..256: the floor of x * 256 (truncation there; NaN gives 0). */
  const uint32_t k = aFactor < 0.0f   ? 0u
                     : aFactor > 1.0f ? 256u
                                      : (uint32_t)VnFloatToInt32(aFactor * 256.0f);
  // All four channels are mixed, alpha included. The weighted sum is at most 255 * 256, so it fits
  // easily before the shift.
  return PerChannel(aColor1, aColor2,
                    [k](uint32_t a, uint32_t b) { return (a * (256 - k) + b * k) >> 8; });
}
