// Tests of the value operations: colours, points, rectangles, sets, scalars,
// minimum/maximum and mixing. Where a formula defines the result, the test
// recomputes it independently with wider (64-bit, double or 128-bit) exact
// arithmetic over tables of edge values and pseudo-random samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "vnrte.h"

namespace {

constexpr int32_t kMin32 = INT32_MIN;
constexpr int32_t kMax32 = INT32_MAX;

// Small deterministic generator for the samples (same on every build).
struct Lcg {
  // A 64-bit linear congruential state; each Next advances it once and returns its high 32 bits,
  // so a given seed always yields the same samples.
  uint64_t state;
  explicit Lcg(uint64_t aSeed) : state(aSeed) {}
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (uint32_t)(state >> 32);
  }
  // Joins two 32-bit draws into one 64-bit sample.
  uint64_t Next64() { return ((uint64_t)Next() << 32) | Next(); }
};

// Copies the four colour bytes into one word, so colours compare in one step and the byte layout
// can be checked against a known word.
uint32_t Word(VnColor aColor) {
  uint32_t word;
  std::memcpy(&word, &aColor, sizeof(word));
  return word;
}

// Bits and FromBits move a float's exact bit pattern in and out through memcpy, which lets the
// tests tell negative zero from zero and inspect NaN payloads.
uint32_t Bits(float aValue) {
  uint32_t bits;
  std::memcpy(&bits, &aValue, sizeof(bits));
  return bits;
}

float FromBits(uint32_t aBits) {
  float value;
  std::memcpy(&value, &aBits, sizeof(value));
  return value;
}

VnColor Color(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return VnColor{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}

// Index 0 to 3 selects red, green, blue, alpha, the same order as the layout offsets.
uint8_t Channel(VnColor c, int i) {
  const uint8_t ch[4] = {c.Red, c.Green, c.Blue, c.Alpha};
  return ch[i];
}

::testing::AssertionResult SameColor(VnColor aActual, VnColor aExpected) {
  if (Word(aActual) == Word(aExpected)) return ::testing::AssertionSuccess();
  // The unary plus promotes each uint8_t channel to int, so the message prints numbers rather than
  // characters.
  return ::testing::AssertionFailure()
         << "got (" << +aActual.Red << ", " << +aActual.Green << ", " << +aActual.Blue << ", "
         << +aActual.Alpha << "), expected (" << +aExpected.Red << ", " << +aExpected.Green
         << ", " << +aExpected.Blue << ", " << +aExpected.Alpha << ")";
}

::testing::AssertionResult SamePoint(VnPoint aActual, VnPoint aExpected) {
  if (aActual.X == aExpected.X && aActual.Y == aExpected.Y) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << aActual.X << ", " << aActual.Y
                                       << "), expected (" << aExpected.X << ", " << aExpected.Y
                                       << ")";
}

::testing::AssertionResult SameRect(VnRect aActual, VnRect aExpected) {
  if (aActual.X1 == aExpected.X1 && aActual.Y1 == aExpected.Y1 && aActual.X2 == aExpected.X2 &&
      aActual.Y2 == aExpected.Y2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << aActual.X1 << ", " << aActual.Y1 << ", " << aActual.X2 << ", "
         << aActual.Y2 << "), expected (" << aExpected.X1 << ", " << aExpected.Y1 << ", "
         << aExpected.X2 << ", " << aExpected.Y2 << ")";
}

/*******************************************************************************
 * Colours
 ******************************************************************************/

TEST(ValueColor, LayoutIsRedInLowestByte) {
  EXPECT_EQ(sizeof(VnColor), 4u);
  EXPECT_EQ(offsetof(VnColor, Red), 0u);
  EXPECT_EQ(offsetof(VnColor, Green), 1u);
  EXPECT_EQ(offsetof(VnColor, Blue), 2u);
  EXPECT_EQ(offsetof(VnColor, Alpha), 3u);
  // Both hosts and the board are little-endian: red is bits 0..7 of the word.
  EXPECT_EQ(Word(VnNewColor(0x11, 0x22, 0x33, 0x44)), 0x44332211u);
}

TEST(ValueColor, NewColorTakesArgumentsModulo256) {
  // Each argument keeps only its low byte: 257 gives 1, -1 and 511 give 255, 0x12345678 gives
  // 0x78, and INT32_MIN and 256 give 0.
  EXPECT_TRUE(SameColor(VnNewColor(257, -1, 511, 0x12345678), Color(1, 255, 255, 0x78)));
  EXPECT_TRUE(SameColor(VnNewColor(kMin32, kMax32, 256, -256), Color(0, 255, 0, 0)));
}

TEST(ValueColor, SetChannelReplacesOnlyThatChannelModulo256) {
  const VnColor base = Color(10, 20, 30, 40);
  struct Case {
    VnColor (*set)(VnColor, int32_t);
    int channel;
  } cases[] = {{VnSetColorRed, 0}, {VnSetColorGreen, 1}, {VnSetColorBlue, 2}, {VnSetColorAlpha, 3}};
  for (const Case& c : cases) {
    // Values outside a byte range also keep only their low byte: 300 gives 44, -1 gives 255,
    // INT32_MIN gives 0, INT32_MAX gives 255.
    for (int32_t value : {int32_t{0}, int32_t{255}, int32_t{300}, int32_t{-1}, kMin32, kMax32}) {
      const VnColor result = c.set(base, value);
      for (int i = 0; i < 4; i++) {
        // Only the chosen channel may change; the other three must equal the base colour.
        const uint8_t expected = i == c.channel ? (uint8_t)((uint32_t)value & 0xFF) : Channel(base, i);
        EXPECT_EQ(Channel(result, i), expected) << "channel " << c.channel << " value " << value;
      }
    }
  }
}

TEST(ValueColor, PlusAndMinusSaturatePerChannel) {
  // Runs all 65536 pairs of byte values, so every sum and difference, including those at the
  // saturation edges, is checked.
  for (uint32_t a = 0; a < 256; a++) {
    for (uint32_t b = 0; b < 256; b++) {
      // Each channel gets a different pair so that channels cannot be mixed up.
      const VnColor c1 = Color(a, 255 - a, b, (a * 7) & 0xFF);
      const VnColor c2 = Color(b, a, 255 - b, (b * 13) & 0xFF);
      VnColor plus = VnPlusColor(c1, c2);
      VnColor minus = VnMinusColor(c1, c2);
      for (int i = 0; i < 4; i++) {
        const int32_t x = Channel(c1, i), y = Channel(c2, i);
        // Sums stop at 255 and differences at 0 on each channel independently; for example 200 +
        // 100 gives 255 and 50 - 80 gives 0.
        ASSERT_EQ(Channel(plus, i), std::min<int32_t>(x + y, 255)) << a << " " << b << " ch " << i;
        ASSERT_EQ(Channel(minus, i), std::max<int32_t>(x - y, 0)) << a << " " << b << " ch " << i;
      }
    }
  }
}

TEST(ValueColor, BlendMatchesFormulaOverAllAlphaPairs) {
  Lcg rng(1);
  // Covers every pair of source and destination alpha, with colour channels taken from a seeded
  // sample so each pair sees different colours.
  for (uint32_t sa = 0; sa < 256; sa++) {
    for (uint32_t da = 0; da < 256; da++) {
      const uint32_t r = rng.Next();
      const VnColor dst = Color(r, r >> 8, r >> 16, da);
      const VnColor src = Color(da ^ sa, r >> 24, (r >> 4) + sa, sa);
      const VnColor result = VnBlendColor(dst, src);
      for (int i = 0; i < 3; i++) {
        const double d = Channel(dst, i), s = Channel(src, i);
        // Channel reference: floor((d * (255 - sa) + s * sa) / 255); with sa = 255 this is s, and
        // with sa = 0 it is d.
        const double expected = std::floor((d * (255 - sa) + s * sa) / 255.0);
        ASSERT_EQ(Channel(result, i), expected) << "sa " << sa << " da " << da << " ch " << i;
      }
      // Alpha reference: 255 - floor((255 - da) * (255 - sa) / 255); for example da = 100, sa =
      // 255 gives 255, and da = sa = 0 gives 0.
      const double alpha = 255 - std::floor((255.0 - da) * (255.0 - sa) / 255.0);
      ASSERT_EQ(result.Alpha, alpha) << "sa " << sa << " da " << da;
    }
  }
}

TEST(ValueColor, BlendOfOpaqueAndTransparentSource) {
  const VnColor dst = Color(10, 20, 30, 77);
  EXPECT_TRUE(SameColor(VnBlendColor(dst, Color(200, 100, 50, 255)), Color(200, 100, 50, 255)));
  EXPECT_TRUE(SameColor(VnBlendColor(dst, Color(200, 100, 50, 0)), dst));
  // With both alphas 0, the colour formula yields the destination channels and the alpha formula
  // yields 0, so the destination comes back unchanged.
  EXPECT_TRUE(SameColor(VnBlendColor(Color(1, 2, 3, 0), Color(9, 9, 9, 0)), Color(1, 2, 3, 0)));
}

TEST(ValueColor, BlendWithValueScalesEveryChannelAndLimitsValue) {
  for (uint32_t ch = 0; ch < 256; ch++) {
    const VnColor c = Color(ch, 255 - ch, ch ^ 0x5A, (ch * 3) & 0xFF);
    for (int32_t v = -3; v <= 260; v++) {
      // The signed value is clamped to 0..255 before scaling, so -3 acts as 0 and 260 as 255.
      const int32_t limited = std::clamp<int32_t>(v, 0, 255);
      const VnColor result = VnBlendColorInt(c, v);
      // Every channel, alpha included, becomes channel * clamped value / 255 with integer
      // truncation.
      for (int i = 0; i < 4; i++)
        ASSERT_EQ(Channel(result, i), Channel(c, i) * limited / 255) << ch << " " << v << " " << i;
    }
  }
  const VnColor c = Color(1, 128, 254, 255);
  EXPECT_TRUE(SameColor(VnBlendColorInt(c, kMin32), Color(0, 0, 0, 0)));
  EXPECT_TRUE(SameColor(VnBlendColorInt(c, kMax32), c));
  // The unsigned variant limits only from above: large values are 255.
  EXPECT_TRUE(SameColor(VnBlendColorUInt(c, 0x80000000u), c));
  // The unsigned variant treats any value above 255 as 255, so the colour comes back unchanged.
  EXPECT_TRUE(SameColor(VnBlendColorUInt(c, 0xFFFFFFFFu), c));
  EXPECT_TRUE(SameColor(VnBlendColorUInt(c, 0), Color(0, 0, 0, 0)));
  // Scaling by 128: 1 * 128 / 255 gives 0, 128 * 128 / 255 gives 64, 254 * 128 / 255 gives 127,
  // and 255 * 128 / 255 gives 128.
  EXPECT_TRUE(SameColor(VnBlendColorUInt(c, 128), Color(0, 64, 127, 128)));
}

TEST(ValueColor, CompareAndNull) {
  // VnCompColor gives 0 for equal colours and 1 when they differ.
  EXPECT_EQ(VnCompColor(Color(1, 2, 3, 4), Color(1, 2, 3, 4)), 0);
  for (int i = 0; i < 4; i++) {
    uint8_t ch[4] = {1, 2, 3, 4};
    // Flipping the top bit of one channel at a time shows that a difference in any single channel,
    // alpha included, counts.
    ch[i] ^= 0x80;
    EXPECT_EQ(VnCompColor(Color(1, 2, 3, 4), Color(ch[0], ch[1], ch[2], ch[3])), 1) << i;
  }
  // A colour is null only when all four bytes are zero; a non-zero alpha alone makes it non-null.
  EXPECT_EQ(VnIsColorNull(Color(0, 0, 0, 0)), 1);
  EXPECT_EQ(VnIsColorNull(Color(0, 0, 0, 1)), 0);
  EXPECT_EQ(VnIsColorNull(Color(1, 0, 0, 0)), 0);
}

/*******************************************************************************
 * Points
 ******************************************************************************/

TEST(ValuePoint, ConstructCompareAndNull) {
  EXPECT_TRUE(SamePoint(VnNewPoint(kMin32, kMax32), VnPoint{kMin32, kMax32}));
  // As with colours, comparison gives 0 for equal and 1 when either coordinate differs.
  EXPECT_EQ(VnCompPoint(VnPoint{1, 2}, VnPoint{1, 2}), 0);
  EXPECT_EQ(VnCompPoint(VnPoint{1, 2}, VnPoint{1, 3}), 1);
  EXPECT_EQ(VnCompPoint(VnPoint{1, 2}, VnPoint{0, 2}), 1);
  EXPECT_EQ(VnIsPointNull(VnPoint{0, 0}), 1);
  EXPECT_EQ(VnIsPointNull(VnPoint{0, 1}), 0);
  EXPECT_EQ(VnIsPointNull(VnPoint{1, 0}), 0);
  EXPECT_TRUE(SamePoint(VnSetPointX(VnPoint{1, 2}, 7), VnPoint{7, 2}));
  EXPECT_TRUE(SamePoint(VnSetPointY(VnPoint{1, 2}, 7), VnPoint{1, 7}));
}

TEST(ValuePoint, ArithmeticWrapsLike32BitRegisters) {
  EXPECT_TRUE(SamePoint(VnMovePointPos(VnPoint{3, -4}, VnPoint{10, 20}), VnPoint{13, 16}));
  EXPECT_TRUE(SamePoint(VnMovePointNeg(VnPoint{3, -4}, VnPoint{10, 20}), VnPoint{-7, -24}));
  // Adding 1 to INT32_MAX gives INT32_MIN and subtracting 1 from INT32_MIN gives INT32_MAX, just
  // as 32-bit registers wrap.
  EXPECT_TRUE(SamePoint(VnMovePointPos(VnPoint{kMax32, kMin32}, VnPoint{1, -1}),
                        VnPoint{kMin32, kMax32}));
  EXPECT_TRUE(SamePoint(VnMovePointNeg(VnPoint{kMin32, kMax32}, VnPoint{1, -1}),
                        VnPoint{kMax32, kMin32}));
  EXPECT_TRUE(SamePoint(VnNegPoint(VnPoint{5, -6}), VnPoint{-5, 6}));
  // Negating INT32_MIN has no positive result in 32 bits, so it stays INT32_MIN.
  EXPECT_TRUE(SamePoint(VnNegPoint(VnPoint{kMin32, kMax32}), VnPoint{kMin32, -kMax32}));
}

/*******************************************************************************
 * Rectangles
 ******************************************************************************/

TEST(ValueRect, ConstructCompareNullAndEmpty) {
  EXPECT_TRUE(SameRect(VnNewRect(1, 2, 3, 4), VnRect{1, 2, 3, 4}));
  EXPECT_TRUE(SameRect(VnNewRect2Point(VnPoint{1, 2}, VnPoint{3, 4}), VnRect{1, 2, 3, 4}));
  const VnRect r{1, 2, 3, 4};
  EXPECT_EQ(VnCompRect(r, VnRect{1, 2, 3, 4}), 0);
  for (const VnRect& s : {VnRect{0, 2, 3, 4}, VnRect{1, 0, 3, 4}, VnRect{1, 2, 0, 4},
                          VnRect{1, 2, 3, 0}})
    EXPECT_EQ(VnCompRect(r, s), 1);
  EXPECT_EQ(VnIsRectNull(VnRect{0, 0, 0, 0}), 1);
  for (const VnRect& s : {VnRect{1, 0, 0, 0}, VnRect{0, 1, 0, 0}, VnRect{0, 0, 1, 0},
                          VnRect{0, 0, 0, 1}})
    EXPECT_EQ(VnIsRectNull(s), 0);

  struct {
    VnRect rect;
    VnBool empty;
  } cases[] = {
      {{0, 0, 1, 1}, 0},          {{0, 0, 0, 1}, 1},        {{0, 0, 1, 0}, 1},
      {{5, 0, 4, 9}, 1},          {{0, 5, 9, 4}, 1},        {{kMin32, kMin32, kMax32, kMax32}, 0},
      {{kMax32, 0, kMin32, 1}, 1}, {{-10, -10, -9, -9}, 0},
  };
  // A rectangle is empty when X1 >= X2 or Y1 >= Y2, compared as signed values; the full-range
  // rectangle is not empty even though its width wraps to -1.
  for (const auto& c : cases)
    EXPECT_EQ(VnIsRectEmpty(c.rect), c.empty)
        << c.rect.X1 << " " << c.rect.Y1 << " " << c.rect.X2 << " " << c.rect.Y2;
}

TEST(ValueRect, PointInRectIncludesFirstCornerOnly) {
  // Membership is half-open, [X1, X2) by [Y1, Y2): the first corner is inside, the second corner
  // and the far edges are not.
  const VnRect r{-2, 3, 5, 7};
  for (int32_t x = -4; x <= 7; x++)
    for (int32_t y = 1; y <= 9; y++)
      EXPECT_EQ(VnIsPointInRect(r, VnPoint{x, y}), (x >= -2 && x < 5 && y >= 3 && y < 7))
          << x << " " << y;
  // A zero-width rectangle contains no point, not even its own first corner.
  EXPECT_EQ(VnIsPointInRect(VnRect{0, 0, 0, 10}, VnPoint{0, 5}), 0);
}

TEST(ValueRect, InflateAndMove) {
  const VnRect r{10, 20, 30, 40};
  EXPECT_TRUE(SameRect(VnInflateRect(r, VnPoint{2, 3}), VnRect{8, 17, 32, 43}));
  // Inflating moves the first corner by minus the point and the second by plus it; negative
  // amounts shrink, here the height collapses to 30..30 and stays that way.
  EXPECT_TRUE(SameRect(VnInflateRect(r, VnPoint{-5, -10}), VnRect{15, 30, 25, 30}));
  EXPECT_TRUE(SameRect(VnMoveRectPos(r, VnPoint{-1, 2}), VnRect{9, 22, 29, 42}));
  EXPECT_TRUE(SameRect(VnMoveRectNeg(r, VnPoint{-1, 2}), VnRect{11, 18, 31, 38}));
  // Coordinates wrap as 32-bit registers do.
  EXPECT_TRUE(SameRect(VnInflateRect(VnRect{kMin32, 0, kMax32, 0}, VnPoint{1, 0}),
                       VnRect{kMax32, 0, kMin32, 0}));
  EXPECT_TRUE(SameRect(VnMoveRectPos(VnRect{kMax32, 0, 0, kMax32}, VnPoint{1, 1}),
                       VnRect{kMin32, 1, 1, kMin32}));
}

TEST(ValueRect, SizeAreaAndOriginRect) {
  const VnRect r{-3, 4, 7, 10};
  // Width is X2 - X1, height Y2 - Y1, and area is their product.
  EXPECT_EQ(VnGetRectW(r), 10);
  EXPECT_EQ(VnGetRectH(r), 6);
  EXPECT_EQ(VnGetRectArea(r), 60);
  EXPECT_TRUE(SamePoint(VnGetRectSize(r), VnPoint{10, 6}));
  EXPECT_TRUE(SameRect(VnGetRectORect(r), VnRect{0, 0, 10, 6}));
  // Reversed corners give negative sizes.
  EXPECT_EQ(VnGetRectW(VnRect{5, 0, 2, 0}), -3);
  // Reversed corners are kept as they are: width 2 - 5 = -3, height 4, area -12.
  EXPECT_EQ(VnGetRectArea(VnRect{5, 0, 2, 4}), -12);

  // Extreme coordinates wrap like the board's 32-bit arithmetic.
  struct {
    VnRect rect;
    int32_t w, h, area;
  } wraps[] = {
      {{kMin32, kMin32, kMax32, kMax32}, -1, -1, 1},
      {{kMax32, 0, kMin32, 1}, 1, 1, 1},
      {{0, 0, 65536, 65536}, 65536, 65536, 0},
      {{0, 0, 65537, 65537}, 65537, 65537, 131073},
      {{-1, 0, kMax32, 2}, kMin32, 2, 0},
  };
  for (const auto& c : wraps) {
    // The reference computes the exact difference and product in 64 bits and keeps the low 32
    // bits; for example 65537 * 65537 = 2^32 + 131073, which leaves 131073.
    const int64_t w = (int64_t)c.rect.X2 - c.rect.X1, h = (int64_t)c.rect.Y2 - c.rect.Y1;
    EXPECT_EQ(VnGetRectW(c.rect), c.w);
    EXPECT_EQ(VnGetRectW(c.rect), (int32_t)(uint32_t)(uint64_t)w);
    EXPECT_EQ(VnGetRectH(c.rect), c.h);
    EXPECT_EQ(VnGetRectArea(c.rect), c.area);
    EXPECT_EQ(VnGetRectArea(c.rect), (int32_t)(uint32_t)((uint64_t)w * (uint64_t)h));
  }
}

// The centre is the first corner plus half the size, where halving truncates toward zero: {0, 0,
// -3, -5} has size (-3, -5), halves (-1, -2), centre (-1, -2).
TEST(ValueRect, CenterTruncatesHalfSizeTowardZero) {
  struct {
    VnRect rect;
    VnPoint center;
  } cases[] = {
      {{-3, 0, 0, 0}, {-2, 0}},       {{0, 0, 3, 3}, {1, 1}},     {{-5, -5, -2, -2}, {-4, -4}},
      {{0, 0, -3, -5}, {-1, -2}},      {{10, 20, 11, 22}, {10, 21}},
      // The height wraps to INT_MIN, so the centre's y wraps as well.
      {{kMin32, kMin32, kMax32, 0}, {kMin32, 0x40000000}},
      {{0, 0, kMax32, kMax32}, {kMax32 / 2, kMax32 / 2}},
  };
  // For the wrapping case the width is -1, so x stays INT32_MIN; the height wraps to INT32_MIN,
  // half of it is -2^30, and INT32_MIN - 2^30 wraps to 0x40000000.
  for (const auto& c : cases) EXPECT_TRUE(SamePoint(VnGetRectCenter(c.rect), c.center));
}

TEST(ValueRect, CoordinateAndCornerSetters) {
  const VnRect r{1, 2, 3, 4};
  EXPECT_TRUE(SameRect(VnSetRectX1(r, 9), VnRect{9, 2, 3, 4}));
  EXPECT_TRUE(SameRect(VnSetRectY1(r, 9), VnRect{1, 9, 3, 4}));
  EXPECT_TRUE(SameRect(VnSetRectX2(r, 9), VnRect{1, 2, 9, 4}));
  EXPECT_TRUE(SameRect(VnSetRectY2(r, 9), VnRect{1, 2, 3, 9}));
  // Each corner setter replaces one corner and leaves the other untouched, even when that reverses
  // the rectangle.
  EXPECT_TRUE(SameRect(VnSetRectPoint1(r, VnPoint{-5, -6}), VnRect{-5, -6, 3, 4}));
  EXPECT_TRUE(SameRect(VnSetRectPoint2(r, VnPoint{-5, -6}), VnRect{1, 2, -5, -6}));
}

TEST(ValueRect, PositionAndSizeSetters) {
  const VnRect r{10, 20, 15, 28};  // 5 x 8
  // The X and Y setters move the rectangle and keep its size, while the W, H and size setters move
  // only the second corner: {10, 20, 15, 28} with X = -1 becomes {-1, 20, 4, 28}.
  EXPECT_TRUE(SameRect(VnSetRectX(r, -1), VnRect{-1, 20, 4, 28}));
  EXPECT_TRUE(SameRect(VnSetRectY(r, -1), VnRect{10, -1, 15, 7}));
  EXPECT_TRUE(SameRect(VnSetRectW(r, 100), VnRect{10, 20, 110, 28}));
  EXPECT_TRUE(SameRect(VnSetRectH(r, -3), VnRect{10, 20, 15, 17}));
  EXPECT_TRUE(SameRect(VnSetRectSize(r, VnPoint{1, 2}), VnRect{10, 20, 11, 22}));
  EXPECT_TRUE(SameRect(VnSetRectOrigin(r, VnPoint{-3, 4}), VnRect{-3, 4, 2, 12}));
  // Reversed rectangles keep their (negative) size.
  EXPECT_TRUE(SameRect(VnSetRectX(VnRect{5, 0, 2, 0}, 0), VnRect{0, 0, -3, 0}));
  // Wrapping as on the board.
  EXPECT_TRUE(SameRect(VnSetRectX(r, kMax32), VnRect{kMax32, 20, kMin32 + 4, 28}));
  // A width of 1 from INT32_MAX puts X2 at INT32_MAX + 1, which wraps to INT32_MIN.
  EXPECT_TRUE(SameRect(VnSetRectW(VnRect{kMax32, 0, 0, 0}, 1), VnRect{kMax32, 0, kMin32, 0}));
  // The origin setter keeps the wrapped width -1 and height 1, so moving to (0, 0) gives {0, 0,
  // -1, 1}.
  EXPECT_TRUE(SameRect(VnSetRectOrigin(VnRect{kMin32, 0, kMax32, 1}, VnPoint{0, 0}),
                       VnRect{0, 0, -1, 1}));
}

// Reference for the intersection and union rules on a small grid: a range
// [a1, a2) is empty when a1 >= a2; ranges are compared cell by cell.
struct AxisRef {
  int32_t lo, hi;
};

// Scans the cells -3..3 and keeps the lowest and the highest-plus-one cell lying in both ranges;
// the test's coordinates stay within -2..2, so every possible cell is covered.
AxisRef OverlapByCells(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int32_t i = -3; i <= 3; i++)
    if (a1 <= i && i < a2 && b1 <= i && i < b2) {
      lo = std::min(lo, i);
      hi = std::max(hi, i + 1);
    }
  // lo only exceeds hi when no common cell was found, because it starts at INT32_MAX and hi at
  // INT32_MIN; that case gives the range {0, 0}.
  if (lo > hi) return {0, 0};
  return {lo, hi};
}

// Collapses each empty axis to 0..0 and leaves a non-empty axis as it is.
VnRect ZeroEmptyAxes(VnRect r) {
  if (r.X1 >= r.X2) r.X1 = r.X2 = 0;
  if (r.Y1 >= r.Y2) r.Y1 = r.Y2 = 0;
  return r;
}

// True when at least one grid cell lies inside both axes, which for coordinates in -2..2 means the
// rectangle is not empty.
bool HasCells(const VnRect& r) {
  for (int32_t x = -3; x <= 3; x++)
    for (int32_t y = -3; y <= 3; y++)
      if (r.X1 <= x && x < r.X2 && r.Y1 <= y && y < r.Y2) return true;
  return false;
}

TEST(ValueRect, IntersectAndUnionFollowTheirRulesOnAGrid) {
  const int32_t kLo = -2, kHi = 2;
  std::vector<VnRect> rects;
  // Every coordinate runs over -2..2, giving 625 rectangles and 390625 ordered pairs, reversed and
  // empty ones included.
  for (int32_t x1 = kLo; x1 <= kHi; x1++)
    for (int32_t y1 = kLo; y1 <= kHi; y1++)
      for (int32_t x2 = kLo; x2 <= kHi; x2++)
        for (int32_t y2 = kLo; y2 <= kHi; y2++) rects.push_back(VnRect{x1, y1, x2, y2});
  for (const VnRect& r : rects) {
    for (const VnRect& s : rects) {
      const AxisRef ox = OverlapByCells(r.X1, r.X2, s.X1, s.X2);
      const AxisRef oy = OverlapByCells(r.Y1, r.Y2, s.Y1, s.Y2);
      // VnIntersectRect treats the axes independently, so an axis without overlap becomes 0..0
      // while the other axis keeps its overlap.
      const VnRect overlap{ox.lo, oy.lo, ox.hi, oy.hi};
      ASSERT_TRUE(SameRect(VnIntersectRect(r, s), overlap));

      VnRect expected2, expectedUnion;
      // VnIntersectRect2 and VnUnionRect ignore an operand with no cells and return the other
      // operand with its empty axes collapsed.
      if (!HasCells(r)) {
        expected2 = expectedUnion = ZeroEmptyAxes(s);
      } else if (!HasCells(s)) {
        expected2 = expectedUnion = ZeroEmptyAxes(r);
      } else {
        expected2 = overlap;
        // When both operands have cells, the union is their bounding box.
        expectedUnion = VnRect{std::min(r.X1, s.X1), std::min(r.Y1, s.Y1), std::max(r.X2, s.X2),
                               std::max(r.Y2, s.Y2)};
      }
      ASSERT_TRUE(SameRect(VnIntersectRect2(r, s), expected2));
      ASSERT_TRUE(SameRect(VnUnionRect(r, s), expectedUnion));
    }
  }
}

TEST(ValueRect, IntersectAndUnionExamples) {
  // The x ranges 0..10 and 20..30 share no cell, so x becomes 0..0 while y keeps its overlap
  // 0..10.
  EXPECT_TRUE(SameRect(VnIntersectRect(VnRect{0, 0, 10, 10}, VnRect{20, 0, 30, 10}),
                       VnRect{0, 0, 0, 10}));
  // The first operand is empty because its width is 0, so the other operand is returned unchanged
  // whichever side it is on.
  EXPECT_TRUE(SameRect(VnIntersectRect2(VnRect{5, 5, 5, 9}, VnRect{1, 2, 3, 4}),
                       VnRect{1, 2, 3, 4}));
  EXPECT_TRUE(SameRect(VnIntersectRect2(VnRect{1, 2, 3, 4}, VnRect{5, 5, 5, 9}),
                       VnRect{1, 2, 3, 4}));
  // Touching ranges do not overlap.
  EXPECT_TRUE(SameRect(VnIntersectRect(VnRect{0, 0, 10, 10}, VnRect{10, 10, 20, 20}),
                       VnRect{0, 0, 0, 0}));
  EXPECT_TRUE(SameRect(VnIntersectRect(VnRect{0, 0, 10, 10}, VnRect{2, -5, 4, 20}),
                       VnRect{2, 0, 4, 10}));
  // An operand taken whole loses its empty axis.
  EXPECT_TRUE(SameRect(VnUnionRect(VnRect{0, 0, 0, 0}, VnRect{7, 2, 3, 9}), VnRect{0, 2, 0, 9}));
  // Two non-empty rectangles give the smallest box containing both: x from -5 to 6 and y from -4
  // to 2.
  EXPECT_TRUE(SameRect(VnUnionRect(VnRect{-5, 1, 0, 2}, VnRect{3, -4, 6, 0}),
                       VnRect{-5, -4, 6, 2}));
  // Union and intersection only pick minima and maxima of coordinates, so extreme values neither
  // wrap nor lose range.
  EXPECT_TRUE(SameRect(VnUnionRect(VnRect{kMin32, kMin32, 0, 0}, VnRect{0, 0, kMax32, kMax32}),
                       VnRect{kMin32, kMin32, kMax32, kMax32}));
  EXPECT_TRUE(SameRect(VnIntersectRect(VnRect{kMin32, kMin32, kMax32, kMax32}, VnRect{-1, -2, 3, 4}),
                       VnRect{-1, -2, 3, 4}));
}

/*******************************************************************************
 * Sets and scalars
 ******************************************************************************/

TEST(ValueScalar, SetContains) {
  struct {
    VnSet set, subset;
    VnBool result;
  } cases[] = {
      {0xF, 0, 0},   {0, 0, 0},           {0xF, 0x5, 1},           {0x5, 0x7, 0},
      {0x5, 0x5, 1}, {0xFFFFFFFF, 0x80000000, 1}, {0x7FFFFFFF, 0x80000000, 0},
  };
  // The result is 1 only when the subset is non-zero and all its bits are in the set; an empty
  // subset gives 0 even against a full set.
  for (const auto& c : cases)
    EXPECT_EQ(VnSetContains(c.set, c.subset), c.result) << c.set << " " << c.subset;
}

TEST(ValueScalar, IntegerAbsoluteValueKeepsMostNegative) {
  EXPECT_EQ(VnGetInt32Abs(-5), 5);
  EXPECT_EQ(VnGetInt32Abs(5), 5);
  EXPECT_EQ(VnGetInt32Abs(0), 0);
  EXPECT_EQ(VnGetInt32Abs(kMax32), kMax32);
  EXPECT_EQ(VnGetInt32Abs(kMin32 + 1), kMax32);
  // The absolute value of the most negative integer does not fit, so the signed variants return it
  // unchanged.
  EXPECT_EQ(VnGetInt32Abs(kMin32), kMin32);
  EXPECT_EQ(VnGetInt64Abs(-5), 5);
  EXPECT_EQ(VnGetInt64Abs(INT64_MIN), INT64_MIN);
  EXPECT_EQ(VnGetInt64Abs(INT64_MIN + 1), INT64_MAX);
  // The unsigned variants return the true magnitude, so INT32_MIN gives 0x80000000.
  EXPECT_EQ(VnGetInt32UAbs(kMin32), 0x80000000u);
  EXPECT_EQ(VnGetInt32UAbs(-1), 1u);
  EXPECT_EQ(VnGetInt32UAbs(kMax32), 0x7FFFFFFFu);
  EXPECT_EQ(VnGetInt64UAbs(INT64_MIN), 0x8000000000000000ull);
  EXPECT_EQ(VnGetInt64UAbs(-7), 7u);
  // Points and rectangles take the absolute value of each coordinate separately, with the same
  // INT32_MIN rule.
  EXPECT_TRUE(SamePoint(VnGetPointAbs(VnPoint{-3, kMin32}), VnPoint{3, kMin32}));
  EXPECT_TRUE(SameRect(VnGetRectAbs(VnRect{-1, 2, kMin32, -kMax32}), VnRect{1, 2, kMin32, kMax32}));
}

TEST(ValueScalar, FloatAbsoluteValue) {
  EXPECT_EQ(VnGetFloatAbs(-2.5f), 2.5f);
  // The absolute value of negative zero must have the sign bit cleared, giving the all-zero
  // pattern.
  EXPECT_EQ(Bits(VnGetFloatAbs(-0.0f)), 0u);
  EXPECT_EQ(VnGetFloatAbs(-std::numeric_limits<float>::infinity()),
            std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(VnGetFloatAbs(-std::numeric_limits<float>::quiet_NaN())));
}

TEST(ValueScalar, SpecialFloatBitPatterns) {
  EXPECT_EQ(Bits(VnNewFloatInfP()), 0x7F800000u);
  EXPECT_EQ(Bits(VnNewFloatInfN()), 0xFF800000u);
  const uint32_t nan = Bits(VnNewFloatNaN());
#if defined(__i386__)
  // The 32-bit x86 calling convention returns floats on the x87 stack,
  // which sets the quiet bit of a signalling NaN on the way.
  EXPECT_EQ(nan | 0x00400000u, 0x7FC00001u);
#else
  EXPECT_EQ(nan, 0x7F800001u);
#endif
  // Whatever the exact pattern, the value from VnNewFloatNaN must be recognised as NaN.
  EXPECT_EQ(VnIsFloatNaN(VnNewFloatNaN()), 1);
}

TEST(ValueScalar, FloatClassificationByBitPattern) {
  struct {
    uint32_t bits;
    VnBool nan, inf, infP, infN;
  } cases[] = {
      {0x7FC00000u, 1, 0, 0, 0}, {0xFFC00000u, 1, 0, 0, 0}, {0x7FFFFFFFu, 1, 0, 0, 0},
      {0x7F800000u, 0, 1, 1, 0}, {0xFF800000u, 0, 1, 0, 1}, {0x7F7FFFFFu, 0, 0, 0, 0},
      {0xFF7FFFFFu, 0, 0, 0, 0}, {0x00000000u, 0, 0, 0, 0}, {0x80000000u, 0, 0, 0, 0},
      {0x00000001u, 0, 0, 0, 0}, {0x3F800000u, 0, 0, 0, 0},
  };
  // Under IEEE 754, an all-ones exponent with a non-zero mantissa is NaN and with a zero mantissa
  // is infinity, its sign bit telling plus from minus; every other pattern in the table, zeros and
  // subnormals included, must report no flag.
  for (const auto& c : cases) {
    const float value = FromBits(c.bits);
    EXPECT_EQ(VnIsFloatNaN(value), c.nan) << std::hex << c.bits;
    EXPECT_EQ(VnIsFloatInf(value), c.inf) << std::hex << c.bits;
    EXPECT_EQ(VnIsFloatInfP(value), c.infP) << std::hex << c.bits;
    EXPECT_EQ(VnIsFloatInfN(value), c.infN) << std::hex << c.bits;
  }
}

TEST(ValueScalar, Length) {
  EXPECT_EQ(VnMathLength(3.0f, 4.0f), 5.0f);
  EXPECT_EQ(VnMathLength(-3.0f, -4.0f), 5.0f);
  EXPECT_EQ(VnMathLength(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(VnMathLengthPoint(VnPoint{-5, 12}), 13.0f);
  // Converting to float rounds INT32_MAX up to 2^31, so both coordinates count as magnitude 2^31
  // and the length is 2^31 times the square root of 2.
  EXPECT_FLOAT_EQ(VnMathLengthPoint(VnPoint{kMin32, kMax32}),
                  (float)std::sqrt(2.0 * 2147483648.0 * 2147483648.0));
  Lcg rng(7);
  for (int i = 0; i < 1000; i++) {
    // Samples lie within about plus or minus 32768 in steps of 1/65536; the reference is computed
    // in double and rounded to float once.
    const float x = (float)(int32_t)rng.Next() / 65536.0f, y = (float)(int32_t)rng.Next() / 65536.0f;
    EXPECT_FLOAT_EQ(VnMathLength(x, y), (float)std::sqrt((double)x * x + (double)y * y));
  }
}

TEST(ValueScalar, TruncAndFract) {
  struct {
    float x, trunc, fract;
  } cases[] = {
      {2.75f, 2.0f, 0.75f},  {-2.75f, -2.0f, -0.75f}, {-0.5f, -0.0f, -0.5f}, {0.0f, 0.0f, 0.0f},
      {3.0f, 3.0f, 0.0f},    {-3.0f, -3.0f, 0.0f},    {1e20f, 1e20f, 0.0f},
  };
  for (const auto& c : cases) {
    // Truncation goes toward zero and the fraction is x minus that, keeping the sign: -2.75 gives
    // -2 and -0.75.
    EXPECT_EQ(VnMathTrunc(c.x), c.trunc) << c.x;
    EXPECT_EQ(VnMathFract(c.x), c.fract) << c.x;
  }
  // Truncating -0.5 must give negative zero, which the value comparison above cannot tell from
  // positive zero.
  EXPECT_EQ(Bits(VnMathTrunc(-0.5f)), 0x80000000u);
  EXPECT_TRUE(std::isnan(VnMathTrunc(std::numeric_limits<float>::quiet_NaN())));
}

/*******************************************************************************
 * Minimum and maximum
 ******************************************************************************/

TEST(ValueMinMax, SignedAndUnsignedIntegers) {
  // The first argument is the count of values that follow; with a count of 1 the single value is
  // returned.
  EXPECT_EQ(VnGetInt32Min(1, 42), 42);
  EXPECT_EQ(VnGetInt32Max(1, kMin32), kMin32);
  EXPECT_EQ(VnGetInt32Min(4, 3, kMax32, kMin32, -1), kMin32);
  EXPECT_EQ(VnGetInt32Max(4, 3, kMin32, kMax32, -1), kMax32);
  // Unsigned comparison: 0x80000000 is large.
  EXPECT_EQ(VnGetUInt32Min(3, 0x80000000u, 1u, 0xFFFFFFFFu), 1u);
  EXPECT_EQ(VnGetUInt32Max(3, 0x80000000u, 1u, 0x7FFFFFFFu), 0x80000000u);
  EXPECT_EQ(VnGetInt64Min(3, (int64_t)5, INT64_MIN, (int64_t)-1), INT64_MIN);
  EXPECT_EQ(VnGetInt64Max(3, (int64_t)5, INT64_MAX, (int64_t)-1), INT64_MAX);
  EXPECT_EQ(VnGetUInt64Min(3, (uint64_t)1 << 63, (uint64_t)9, UINT64_MAX), 9u);
  EXPECT_EQ(VnGetUInt64Max(3, (uint64_t)1 << 63, (uint64_t)9, (uint64_t)INT64_MAX),
            (uint64_t)1 << 63);
  // 64-bit values mixed with a 32-bit count keep their alignment.
  EXPECT_EQ(VnGetInt64Max(2, (int64_t)0x100000000ll, (int64_t)0xFFFFFFFFll), 0x100000000ll);
}

TEST(ValueMinMax, IntegersAgainstReferenceSample) {
  Lcg rng(3);
  for (int round = 0; round < 2000; round++) {
    int32_t v[5];
    uint64_t w[5];
    for (int i = 0; i < 5; i++) {
      v[i] = (int32_t)rng.Next();
      w[i] = rng.Next64();
    }
    EXPECT_EQ(VnGetInt32Min(5, v[0], v[1], v[2], v[3], v[4]), *std::min_element(v, v + 5));
    EXPECT_EQ(VnGetInt32Max(5, v[0], v[1], v[2], v[3], v[4]), *std::max_element(v, v + 5));
    // The same 32-bit samples are read as unsigned, so values with the top bit set sort as large
    // rather than negative.
    const uint32_t* u = reinterpret_cast<const uint32_t*>(v);
    EXPECT_EQ(VnGetUInt32Min(5, u[0], u[1], u[2], u[3], u[4]), *std::min_element(u, u + 5));
    EXPECT_EQ(VnGetUInt32Max(5, u[0], u[1], u[2], u[3], u[4]), *std::max_element(u, u + 5));
    EXPECT_EQ(VnGetUInt64Min(5, w[0], w[1], w[2], w[3], w[4]), *std::min_element(w, w + 5));
    EXPECT_EQ(VnGetUInt64Max(5, w[0], w[1], w[2], w[3], w[4]), *std::max_element(w, w + 5));
    int64_t s[5];
    // The 64-bit samples are reused as signed values for the signed 64-bit variants.
    for (int i = 0; i < 5; i++) s[i] = (int64_t)w[i];
    EXPECT_EQ(VnGetInt64Min(5, s[0], s[1], s[2], s[3], s[4]), *std::min_element(s, s + 5));
    EXPECT_EQ(VnGetInt64Max(5, s[0], s[1], s[2], s[3], s[4]), *std::max_element(s, s + 5));
  }
}

TEST(ValueMinMax, FloatsPassedAsDoublesAndNaNKeepsFound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The values pass through the variadic arguments as doubles and the result comes back as float.
  EXPECT_EQ(VnGetFloatMin(3, 2.5, -1.25, 7.0), -1.25f);
  EXPECT_EQ(VnGetFloatMax(3, 2.5, -1.25, 7.0), 7.0f);
  EXPECT_EQ(VnGetFloatMin(2, inf, -inf), -std::numeric_limits<float>::infinity());
  // A NaN after the first value is skipped ...
  EXPECT_EQ(VnGetFloatMin(4, 3.0, 2.0, nan, 1.0), 1.0f);
  EXPECT_EQ(VnGetFloatMax(4, 3.0, nan, 4.0, 1.0), 4.0f);
  // ... and a leading NaN is never replaced.
  EXPECT_TRUE(std::isnan(VnGetFloatMin(3, nan, 1.0, -1.0)));
  EXPECT_TRUE(std::isnan(VnGetFloatMax(3, nan, 1.0, -1.0)));
  EXPECT_TRUE(std::isnan(VnGetFloatMax(1, nan)));
  // A double argument narrows to float.
  EXPECT_EQ(VnGetFloatMax(1, 0.1), 0.1f);
}

TEST(ValueMinMax, ColoursPointsAndRectsPerComponent) {
  // Each channel takes its own minimum or maximum, so the result need not equal any single
  // argument.
  EXPECT_TRUE(SameColor(VnGetColorMin(3, Color(10, 200, 30, 255), Color(50, 5, 60, 0),
                                      Color(20, 100, 1, 128)),
                        Color(10, 5, 1, 0)));
  EXPECT_TRUE(SameColor(VnGetColorMax(3, Color(10, 200, 30, 255), Color(50, 5, 60, 0),
                                      Color(20, 100, 1, 128)),
                        Color(50, 200, 60, 255)));
  EXPECT_TRUE(SameColor(VnGetColorMax(1, Color(1, 2, 3, 4)), Color(1, 2, 3, 4)));
  EXPECT_TRUE(SamePoint(VnGetPointMin(3, VnPoint{1, kMax32}, VnPoint{kMin32, 0}, VnPoint{5, -5}),
                        VnPoint{kMin32, -5}));
  EXPECT_TRUE(SamePoint(VnGetPointMax(3, VnPoint{1, kMax32}, VnPoint{kMin32, 0}, VnPoint{5, -5}),
                        VnPoint{5, kMax32}));
  const VnRect a{0, 10, 20, 30}, b{-5, 15, 25, 5}, c{3, kMin32, kMax32, 31};
  // Per coordinate: X1 minimum of 0, -5, 3 is -5, Y1 is INT32_MIN, X2 minimum of 20, 25, INT32_MAX
  // is 20, and Y2 is 5.
  EXPECT_TRUE(SameRect(VnGetRectMin(3, a, b, c), VnRect{-5, kMin32, 20, 5}));
  EXPECT_TRUE(SameRect(VnGetRectMax(3, a, b, c), VnRect{3, 15, kMax32, 31}));
  EXPECT_TRUE(SameRect(VnGetRectMin(1, c), c));
}

/*******************************************************************************
 * Mixing
 ******************************************************************************/

// Exact references: f * d / 65536 needs up to 48 bits for 32-bit operands
// and up to 80 bits for 64-bit operands; the latter uses a 128-bit pair.
int64_t Factor16(float x) {
  // Converts the factor to a 16-bit fixed-point fraction: negatives give 0, anything above 1 gives
  // 65536, NaN fails both comparisons and reaches the isnan check, and otherwise floor(x * 65536),
  // so 0.25 gives 16384 and 1.0 gives 65536.
  if (x < 0) return 0;
  if (x > 1) return 0x10000;
  if (std::isnan(x)) return 0;
  return (int64_t)std::floor((double)x * 65536.0);
}

int32_t RefMixInt32(int32_t a, int32_t b, float x) {
  const int64_t f = Factor16(x);
  const int64_t diff = (int64_t)b - a;
  // |b - a| is at most 2^32 - 1 and f at most 2^16, so the product fits in 64 bits; the truncated
  // step moves from a toward b, so results round toward a.
  const int64_t m = f * (diff < 0 ? -diff : diff) / 65536;
  // For (10, 0, 0.25): diff is -10, the step is 16384 * 10 / 65536 = 2, and the result is 10 - 2 =
  // 8.
  return (int32_t)(diff < 0 ? (int64_t)a - m : (int64_t)a + m);
}

uint32_t RefMixUInt32(uint32_t a, uint32_t b, float x) {
  // The unsigned reference clamps before converting the factor and then divides a weighted sum:
  // (10, 0, 0.25) gives (0 * 16384 + 10 * 49152) / 65536 = 7.
  if (x < 0) return a;
  if (x > 1) return b;
  const uint64_t f = (uint64_t)Factor16(x);
  return (uint32_t)(((uint64_t)b * f + (uint64_t)a * (65536 - f)) / 65536);
}

// A 128-bit unsigned value held as two 64-bit halves.
struct Wide {
  uint64_t hi, lo;
};

// Multiplies the two 32-bit halves of v separately, each product staying below 2^48; the upper
// product is split across both words, and the lower one is added with a carry.
Wide MulSmall(uint64_t v, uint64_t f) {  // f <= 2^16
  const uint64_t lo = (v & 0xFFFFFFFFu) * f;
  const uint64_t hi = (v >> 32) * f;
  Wide w{hi >> 32, (hi << 32)};
  w.lo += lo;
  if (w.lo < lo) w.hi++;
  return w;
}

// Adds both halves and carries 1 into the high half when the low sum wraps.
Wide Add(Wide a, Wide b) {
  Wide w{a.hi + b.hi, a.lo + b.lo};
  if (w.lo < a.lo) w.hi++;
  return w;
}

// Divides by 65536 and keeps 64 bits; only the low 16 bits of the high half survive, which is
// enough because the products here stay below 2^80.
uint64_t Shr16(Wide w) { return (w.hi << 48) | (w.lo >> 16); }

int64_t RefMixInt64(int64_t a, int64_t b, float x) {
  const uint64_t f = (uint64_t)Factor16(x);
  const bool down = b < a;
  // The distance is taken as an unsigned difference, so INT64_MIN to INT64_MAX gives 2^64 - 1
  // without overflow.
  const uint64_t d = down ? (uint64_t)a - (uint64_t)b : (uint64_t)b - (uint64_t)a;
  const uint64_t m = Shr16(MulSmall(d, f));
  return (int64_t)(down ? (uint64_t)a - m : (uint64_t)a + m);
}

uint64_t RefMixUInt64(uint64_t a, uint64_t b, float x) {
  if (x < 0) return a;
  if (x > 1) return b;
  const uint64_t f = (uint64_t)Factor16(x);
  // Both weighted terms are summed in 128 bits before dividing, just as the 32-bit reference sums
  // in 64 bits.
  return Shr16(Add(MulSmall(b, f), MulSmall(a, 65536 - f)));
}

std::vector<float> MixFactors() {
  // Edge factors: negatives, signed zeros, values too small for one 1/65536 step, that step
  // itself, values at and just above 1, NaN and both infinities.
  std::vector<float> factors = {-1.0f, -1e-9f, -0.0f, 0.0f, 1e-9f, 1.0f / 65536, 0.25f, 1.0f / 3,
                                0.5f, 0.7f, 0.999999f, 1.0f, 1.0000001f, 2.0f,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()};
  Lcg rng(11);
  // Adds 40 samples in [0, 1) with 24-bit resolution, finer than the 16-bit factor, so truncation
  // of the factor gets exercised.
  for (int i = 0; i < 40; i++) factors.push_back((float)(rng.Next() >> 8) / (float)(1 << 24));
  return factors;
}

TEST(ValueMix, Int32Examples) {
  EXPECT_EQ(VnMathMixInt32(0, 10, 0.5f), 5);
  EXPECT_EQ(VnMathMixInt32(0, 10, 2.0f), 10);
  EXPECT_EQ(VnMathMixInt32(0, 10, -1.0f), 0);
  EXPECT_EQ(VnMathMixInt32(10, 0, 0.25f), 8);
  EXPECT_EQ(VnMathMixInt32(kMin32, kMax32, 1.0f), kMax32);
  EXPECT_EQ(VnMathMixInt32(kMax32, kMin32, 1.0f), kMin32);
  // The distance is 2^32 - 1 and the step is 32768 * (2^32 - 1) / 65536 = 2147483647, so INT32_MIN
  // + 2147483647 = -1.
  EXPECT_EQ(VnMathMixInt32(kMin32, kMax32, 0.5f), -1);
  // In reverse the same step is subtracted: INT32_MAX - 2147483647 = 0, so the two directions do
  // not meet at the same point.
  EXPECT_EQ(VnMathMixInt32(kMax32, kMin32, 0.5f), 0);
  // A NaN factor converts to 0, so the result is the first value.
  EXPECT_EQ(VnMathMixInt32(3, 9, std::numeric_limits<float>::quiet_NaN()), 3);
}

TEST(ValueMix, Int32AndUInt32AgainstExactReference) {
  // Values at and next to the 32-bit limits and at the 16-bit boundaries, plus seeded samples;
  // every ordered pair, equal pairs included, meets every factor.
  std::vector<int32_t> values = {kMin32, kMin32 + 1, -65537, -65536, -1, 0, 1, 2, 65535, 65536,
                                 0x12345678, kMax32 - 1, kMax32};
  Lcg rng(5);
  for (int i = 0; i < 30; i++) values.push_back((int32_t)rng.Next());
  const std::vector<float> factors = MixFactors();
  for (int32_t a : values)
    for (int32_t b : values)
      for (float x : factors) {
        ASSERT_EQ(VnMathMixInt32(a, b, x), RefMixInt32(a, b, x)) << a << " " << b << " " << x;
        ASSERT_EQ(VnMathMixUInt32((uint32_t)a, (uint32_t)b, x),
                  RefMixUInt32((uint32_t)a, (uint32_t)b, x))
            << a << " " << b << " " << x;
      }
}

// Unlike the signed variant, the unsigned mix truncates the weighted sum, so (10, 0, 0.25) gives 7
// where VnMathMixInt32 gives 8.
TEST(ValueMix, UInt32Ends) {
  EXPECT_EQ(VnMathMixUInt32(0, 0xFFFFFFFFu, 1.0f), 0xFFFFFFFFu);
  EXPECT_EQ(VnMathMixUInt32(0xFFFFFFFFu, 0, 1.0f), 0u);
  EXPECT_EQ(VnMathMixUInt32(0xFFFFFFFFu, 0, 0.0f), 0xFFFFFFFFu);
  EXPECT_EQ(VnMathMixUInt32(7, 9, -0.5f), 7u);
  EXPECT_EQ(VnMathMixUInt32(7, 9, 1.5f), 9u);
  EXPECT_EQ(VnMathMixUInt32(0, 10, 0.5f), 5u);
  EXPECT_EQ(VnMathMixUInt32(10, 0, 0.25f), 7u);  // truncation is downward
}

TEST(ValueMix, Int64AndUInt64AgainstExactReference) {
  std::vector<int64_t> values = {INT64_MIN, INT64_MIN + 1, -(1ll << 48), -65536, -1, 0, 1, 65535,
                                 1ll << 32, 0x123456789ABCDEFll, INT64_MAX - 1, INT64_MAX};
  Lcg rng(9);
  for (int i = 0; i < 30; i++) values.push_back((int64_t)rng.Next64());
  const std::vector<float> factors = MixFactors();
  for (int64_t a : values)
    for (int64_t b : values)
      for (float x : factors) {
        ASSERT_EQ(VnMathMixInt64(a, b, x), RefMixInt64(a, b, x)) << a << " " << b << " " << x;
        ASSERT_EQ(VnMathMixUInt64((uint64_t)a, (uint64_t)b, x),
                  RefMixUInt64((uint64_t)a, (uint64_t)b, x))
            << a << " " << b << " " << x;
      }
  // The full signed range is crossed at factor 1 without overflow because the distance is handled
  // as unsigned.
  EXPECT_EQ(VnMathMixInt64(INT64_MIN, INT64_MAX, 1.0f), INT64_MAX);
  EXPECT_EQ(VnMathMixUInt64(0, UINT64_MAX, 1.0f), UINT64_MAX);
  EXPECT_EQ(VnMathMixInt64(10, 0, 0.25f), 8);
}

TEST(ValueMix, PointsAndRectsMixEachCoordinate) {
  // Extreme coordinates check that each one is mixed independently with the signed 32-bit rule.
  const VnPoint p{kMin32, 10}, q{kMax32, -10};
  const VnRect r{0, 10, kMin32, 100}, s{10, 0, kMax32, -100};
  for (float x : MixFactors()) {
    EXPECT_TRUE(SamePoint(VnMathMixPoint(p, q, x),
                          VnPoint{RefMixInt32(p.X, q.X, x), RefMixInt32(p.Y, q.Y, x)}))
        << x;
    EXPECT_TRUE(SameRect(VnMathMixRect(r, s, x),
                         VnRect{RefMixInt32(r.X1, s.X1, x), RefMixInt32(r.Y1, s.Y1, x),
                                RefMixInt32(r.X2, s.X2, x), RefMixInt32(r.Y2, s.Y2, x)}))
        << x;
  }
  // Going from 0 to 10 at 0.25 gives 2, and from 10 to 0 gives 10 - 2 = 8, the step 2.5 being
  // truncated toward the first value.
  EXPECT_TRUE(SameRect(VnMathMixRect(VnRect{0, 10, 0, 0}, VnRect{10, 0, 0, 0}, 0.25f),
                       VnRect{2, 8, 0, 0}));
}

TEST(ValueMix, Floats) {
  // Floats mix as a * (1 - x) + b * x with x clamped to 0..1; a NaN factor yields NaN, whereas the
  // integer mixes return the first value.
  EXPECT_EQ(VnMathMixFloat(2.0f, 6.0f, 0.25f), 3.0f);
  EXPECT_EQ(VnMathMixFloat(2.0f, 6.0f, -0.1f), 2.0f);
  EXPECT_EQ(VnMathMixFloat(2.0f, 6.0f, 1.5f), 6.0f);
  EXPECT_EQ(VnMathMixFloat(2.0f, 6.0f, 0.0f), 2.0f);
  EXPECT_EQ(VnMathMixFloat(2.0f, 6.0f, 1.0f), 6.0f);
  EXPECT_EQ(VnMathMixFloat(-1.0f, 1.0f, 0.5f), 0.0f);
  EXPECT_TRUE(std::isnan(VnMathMixFloat(2.0f, 6.0f, std::numeric_limits<float>::quiet_NaN())));
  Lcg rng(13);
  for (int i = 0; i < 1000; i++) {
    const float a = (float)(int32_t)rng.Next() / 1024.0f, b = (float)(int32_t)rng.Next() / 1024.0f;
    const float x = (float)(rng.Next() >> 8) / (float)(1 << 24);
    const double expected = (double)a * (1.0 - (double)x) + (double)b * x;
    // The tolerance scales with the operands' magnitudes, which can reach about two million here.
    EXPECT_NEAR(VnMathMixFloat(a, b, x), expected, 1e-5 * (std::fabs(a) + std::fabs(b)));
  }
}

TEST(ValueMix, ColourMatchesFormula) {
  Lcg rng(17);
  for (float x : MixFactors()) {
    // The colour factor has 8-bit resolution: floor(x * 256), 256 for anything above 1, and 0 for
    // negatives and NaN.
    int64_t k = 0;
    if (x > 1) k = 256;
    else if (x >= 0) k = (int64_t)std::floor((double)x * 256.0);  // NaN stays 0
    for (int i = 0; i < 2000; i++) {
      const uint32_t r1 = rng.Next(), r2 = rng.Next();
      const VnColor c1 = Color(r1, r1 >> 8, r1 >> 16, r1 >> 24);
      const VnColor c2 = Color(r2, r2 >> 8, r2 >> 16, r2 >> 24);
      const VnColor result = VnMathMixColor(c1, c2, x);
      for (int ch = 0; ch < 4; ch++) {
        // Each channel is (c1 * (256 - k) + c2 * k) / 256, truncated; at k = 256 this is exactly
        // c2.
        const int64_t expected = (Channel(c1, ch) * (256 - k) + Channel(c2, ch) * k) / 256;
        ASSERT_EQ(Channel(result, ch), expected) << x << " ch " << ch;
      }
    }
  }
  const VnColor c1 = Color(0, 255, 17, 200), c2 = Color(255, 0, 99, 3);
  EXPECT_TRUE(SameColor(VnMathMixColor(c1, c2, 1.0f), c2));
  EXPECT_TRUE(SameColor(VnMathMixColor(c1, c2, 0.0f), c1));
  // At 0.5, k is 128: red 255 * 128 / 256 = 127, green 127, blue (17 + 99) * 128 / 256 = 58, and
  // alpha (200 + 3) * 128 / 256 = 101.
  EXPECT_TRUE(SameColor(VnMathMixColor(c1, c2, 0.5f), Color(127, 127, 58, 101)));
}

}  // namespace
