// Set-pixel, fill and copy row workers against the per-channel reference,
// native destinations and their RGB565 screen twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "pixref.h"
#include "vnwords.h"
#include "vnpixdrv.h"

using namespace pixref;

namespace {

enum class Src { Colour, Native, Index8, Alpha8, RGB565 };
enum class Kind { Plain, Blend, Solid, SolidBlend, Gradient, GradientBlend };

struct Case {
  const char* name;
  Src src;
  Kind kind;
  bool screen;
  VnFillRowProc fill;  // colour workers
  VnCopyRowProc copy;  // copy workers
};

bool IsGradient(Kind k) { return k == Kind::Gradient || k == Kind::GradientBlend; }
bool IsBlend(Kind k) { return k == Kind::Blend || k == Kind::SolidBlend || k == Kind::GradientBlend; }

// Expected native result of one pixel.
uint32_t ExpectNative(Src src, Kind kind, uint32_t d, uint32_t s, uint32_t col, uint32_t k) {
  uint32_t o = col >> 24, h = o + 1;
  switch (src) {
    case Src::Colour:
      return IsBlend(kind) ? Over(col, d) : col;
    case Src::Native:
    case Src::Index8:
      switch (kind) {
        case Kind::Plain: return s;
        case Kind::Blend: return Over(s, d);
        case Kind::Solid:
        case Kind::Gradient: return s == 0 ? 0 : Mul(s, h);
        default:
          if ((s >> 24) == 0) return d;
          return Lerp(d, Over(s, d), h);
      }
    case Src::RGB565:
      switch (kind) {
        case Kind::Plain: return Widen(s);
        case Kind::Solid:
        case Kind::Gradient: return Mul(Widen(s), h);
        default: return Lerp(d, Widen(s), h);
      }
    case Src::Alpha8: {
      if (!IsBlend(kind)) return Mul(col, k + 1);
      uint32_t a = col >> 24;
      if (k == 0 || a == 0) return d;
      if (k == 255 && a == 255) return col;
      uint32_t x = (d == 0 || a == 255) ? col : OverFormula(col, d);
      return Lerp(d, x, k + 1);
    }
  }
  return 0;
}

uint32_t ExpectScreen(Src src, Kind kind, uint32_t d, uint32_t s, uint32_t col, uint32_t k) {
  uint32_t o = col >> 24, h6 = (o >> 2) + 1;
  switch (src) {
    case Src::Colour:
      return IsBlend(kind) ? Over565(col, d) : To565(col);
    case Src::Native:
    case Src::Index8:
      switch (kind) {
        case Kind::Plain: return To565(s);
        case Kind::Blend: return Over565(s, d);
        case Kind::Solid:
        case Kind::Gradient: return s == 0 ? 0 : Mul565(To565(s), h6);
        default: {
          uint32_t a6 = s >> 26;
          if (a6 == 0) return d;
          uint32_t x = a6 == 63 ? To565(s) : Over565Formula(To565(s), a6, d);
          return Lerp565(d, x, h6);
        }
      }
    case Src::RGB565:
      switch (kind) {
        case Kind::Plain: return s;
        case Kind::Solid:
        case Kind::Gradient: return Mul565(s, h6);
        default: return Lerp565(d, s, h6);
      }
    case Src::Alpha8: {
      uint32_t c565 = To565(col);
      if (!IsBlend(kind)) return Tint565(c565, k);
      uint32_t a6 = col >> 26;
      if (k < 4 || a6 == 0) return d;
      uint32_t x = a6 == 63 ? c565 : Over565Formula(c565, a6, d);
      return Lerp565(d, x, (k >> 2) + 1);
    }
  }
  return 0;
}

#define FILL(n, s, k, scr) Case{#n, Src::s, Kind::k, scr, n, nullptr}
#define COPY(n, s, k, scr) Case{#n, Src::s, Kind::k, scr, nullptr, n}

const Case kCases[] = {
    FILL(VnFillRowSolid, Colour, Solid, false),
    FILL(VnFillRowSolidBlend, Colour, SolidBlend, false),
    FILL(VnFillRowGradient, Colour, Gradient, false),
    FILL(VnFillRowGradientBlend, Colour, GradientBlend, false),
    FILL(VnScreenFillRowSolid, Colour, Solid, true),
    FILL(VnScreenFillRowSolidBlend, Colour, SolidBlend, true),
    FILL(VnScreenFillRowGradient, Colour, Gradient, true),
    FILL(VnScreenFillRowGradientBlend, Colour, GradientBlend, true),
    COPY(VnCopyNativeRow, Native, Plain, false),
    COPY(VnCopyNativeRowBlend, Native, Blend, false),
    COPY(VnCopyNativeRowSolid, Native, Solid, false),
    COPY(VnCopyNativeRowSolidBlend, Native, SolidBlend, false),
    COPY(VnCopyNativeRowGradient, Native, Gradient, false),
    COPY(VnCopyNativeRowGradientBlend, Native, GradientBlend, false),
    COPY(VnCopyIndex8Row, Index8, Plain, false),
    COPY(VnCopyIndex8RowBlend, Index8, Blend, false),
    COPY(VnCopyIndex8RowSolid, Index8, Solid, false),
    COPY(VnCopyIndex8RowSolidBlend, Index8, SolidBlend, false),
    COPY(VnCopyIndex8RowGradient, Index8, Gradient, false),
    COPY(VnCopyIndex8RowGradientBlend, Index8, GradientBlend, false),
    COPY(VnCopyAlpha8RowSolid, Alpha8, Solid, false),
    COPY(VnCopyAlpha8RowSolidBlend, Alpha8, SolidBlend, false),
    COPY(VnCopyAlpha8RowGradient, Alpha8, Gradient, false),
    COPY(VnCopyAlpha8RowGradientBlend, Alpha8, GradientBlend, false),
    COPY(VnCopyRGB565Row, RGB565, Plain, false),
    COPY(VnCopyRGB565RowSolid, RGB565, Solid, false),
    COPY(VnCopyRGB565RowSolidBlend, RGB565, SolidBlend, false),
    COPY(VnCopyRGB565RowGradient, RGB565, Gradient, false),
    COPY(VnCopyRGB565RowGradientBlend, RGB565, GradientBlend, false),
    COPY(VnScreenCopyNativeRow, Native, Plain, true),
    COPY(VnScreenCopyNativeRowBlend, Native, Blend, true),
    COPY(VnScreenCopyNativeRowSolid, Native, Solid, true),
    COPY(VnScreenCopyNativeRowSolidBlend, Native, SolidBlend, true),
    COPY(VnScreenCopyNativeRowGradient, Native, Gradient, true),
    COPY(VnScreenCopyNativeRowGradientBlend, Native, GradientBlend, true),
    COPY(VnScreenCopyIndex8Row, Index8, Plain, true),
    COPY(VnScreenCopyIndex8RowBlend, Index8, Blend, true),
    COPY(VnScreenCopyIndex8RowSolid, Index8, Solid, true),
    COPY(VnScreenCopyIndex8RowSolidBlend, Index8, SolidBlend, true),
    COPY(VnScreenCopyIndex8RowGradient, Index8, Gradient, true),
    COPY(VnScreenCopyIndex8RowGradientBlend, Index8, GradientBlend, true),
    COPY(VnScreenCopyAlpha8RowSolid, Alpha8, Solid, true),
    COPY(VnScreenCopyAlpha8RowSolidBlend, Alpha8, SolidBlend, true),
    COPY(VnScreenCopyAlpha8RowGradient, Alpha8, Gradient, true),
    COPY(VnScreenCopyAlpha8RowGradientBlend, Alpha8, GradientBlend, true),
    COPY(VnScreenCopyRGB565Row, RGB565, Plain, true),
    COPY(VnScreenCopyRGB565RowSolid, RGB565, Solid, true),
    COPY(VnScreenCopyRGB565RowSolidBlend, RGB565, SolidBlend, true),
    COPY(VnScreenCopyRGB565RowGradient, RGB565, Gradient, true),
    COPY(VnScreenCopyRGB565RowGradientBlend, RGB565, GradientBlend, true),
};

// A colour record: solid values, or values with random per-pixel steps.
VnGradientRow RandomRecord(Random& rnd, bool gradient) {
  VnGradientRow row;
  for (int c = 0; c < 4; c++) {
    uint32_t v = rnd.Word();
    if (rnd.Below(4) == 0) v = (rnd.Below(2) ? 255u : 0u) << 20 | (v & 0xFFFFF);
    row.Channel[c].Value = static_cast<int32_t>(v & 0x0FFFFFFFu);
    row.Channel[c].Step = gradient ? static_cast<int32_t>(rnd.Word()) >> (4 + rnd.Below(12)) : 0;
  }
  // Premultiplied colours are the usual case; keep some of them.
  if (rnd.Below(2) == 0) {
    uint32_t a = (static_cast<uint32_t>(row.Channel[3].Value) >> 20) & 0xFF;
    for (int c = 0; c < 3; c++) {
      uint32_t v = (static_cast<uint32_t>(row.Channel[c].Value) >> 20) & 0xFF;
      row.Channel[c].Value = static_cast<int32_t>((v * a / 255) << 20);
    }
  }
  return row;
}

// aRuns: coverage in runs of one value (1 to 40 bytes each), as rasterised
// shapes give, instead of independent bytes. aFlat: destination and coverage
// both in short runs of a few values each (flat art under even coverage),
// the runs of one starting and ending inside the runs of the other.
void RunCase(const Case& c, Random& rnd, int rounds, bool aRuns = false, bool aFlat = false) {
  const int kMax = 70;
  for (int r = 0; r < rounds; r++) {
    int width = static_cast<int>(rnd.Below(kMax)) - 3;  // some widths <= 0
    int offset = static_cast<int>(rnd.Below(3));         // start alignment
    VnGradientRow row = RandomRecord(rnd, IsGradient(c.kind));
    uint32_t clut[256];
    for (auto& e : clut) e = rnd.Pixel();
    std::vector<uint32_t> src32(kMax + 4);
    std::vector<uint16_t> src16(kMax + 4);
    std::vector<uint8_t> src8(kMax + 4);
    for (auto& v : src32) v = rnd.Pixel();
    for (auto& v : src16) v = rnd.P565();
    for (auto& v : src8) v = c.src == Src::Alpha8 ? rnd.Coverage() : static_cast<uint8_t>(rnd.Word());
    for (size_t i = 0; aRuns && i < src8.size();) {
      size_t end = std::min<size_t>(src8.size(), i + 1 + rnd.Below(40));
      uint8_t v = rnd.Coverage();
      for (; i < end; i++) src8[i] = v;
    }
    std::vector<uint32_t> dst32(kMax + 8);
    std::vector<uint16_t> dst16(kMax + 8);
    for (auto& v : dst32) v = rnd.Pixel();
    for (auto& v : dst16) v = rnd.P565();
    if (aFlat) {
      // Three destination values and three coverages a round; two of the
      // coverages differ only in the bits the RGB565 weight drops.
      const uint32_t pal32[3] = {rnd.Pixel(), rnd.Pixel(), 0};
      const uint16_t pal16[3] = {rnd.P565(), rnd.P565(), 0};
      const uint8_t k0 = rnd.Coverage();
      const uint8_t cov[3] = {k0, static_cast<uint8_t>(k0 ^ 1), rnd.Coverage()};
      for (size_t i = 0; i < dst32.size();) {
        size_t end = std::min<size_t>(dst32.size(), i + 1 + rnd.Below(12));
        uint32_t v = rnd.Below(3);
        for (; i < end; i++) {
          dst32[i] = pal32[v];
          dst16[i] = pal16[v];
        }
      }
      for (size_t i = 0; i < src8.size();) {
        size_t end = std::min<size_t>(src8.size(), i + 1 + rnd.Below(12));
        uint8_t v = cov[rnd.Below(3)];
        for (; i < end; i++) src8[i] = v;
      }
    }
    std::vector<uint32_t> before32 = dst32;
    std::vector<uint16_t> before16 = dst16;

    VnSurfaceMemory dst = c.screen ? Mem(&dst16[offset], 2) : Mem(&dst32[offset], 4);
    VnSurfaceMemory src{};
    switch (c.src) {
      case Src::Native: src = Mem(src32.data(), 4); break;
      case Src::Index8: src = Mem(src8.data(), 1, 0, clut); break;
      case Src::Alpha8: src = Mem(src8.data(), 1); break;
      case Src::RGB565: src = Mem(src16.data(), 2); break;
      default: break;
    }
    if (c.fill)
      c.fill(&dst, width, &row);
    else
      c.copy(&dst, &src, width, &row);

    for (int i = 0; i < kMax + 8; i++) {
      int x = i - offset;
      bool inside = x >= 0 && x < width;
      uint32_t values[4];
      ValuesAt(row, IsGradient(c.kind) ? x : 0, values);
      uint32_t col = ColNative(values);
      uint32_t s = 0, k = 0;
      if (inside) {
        switch (c.src) {
          case Src::Native: s = src32[x]; break;
          case Src::Index8: s = clut[src8[x]]; break;
          case Src::Alpha8: k = src8[x]; break;
          case Src::RGB565: s = src16[x]; break;
          default: break;
        }
      }
      if (c.screen) {
        uint32_t expect = inside ? ExpectScreen(c.src, c.kind, before16[i], s, col, k) : before16[i];
        ASSERT_EQ(dst16[i], expect) << c.name << " round " << r << " pixel " << x << " width " << width;
      } else {
        uint32_t expect = inside ? ExpectNative(c.src, c.kind, before32[i], s, col, k) : before32[i];
        ASSERT_EQ(dst32[i], expect) << c.name << " round " << r << " pixel " << x << " width " << width;
      }
    }
  }
}

}  // namespace

TEST(FillCopyWorkers, EveryWorkerMatchesTheReferenceOnRandomRows) {
  Random rnd(2024);
  for (const Case& c : kCases) RunCase(c, rnd, 3000);
}

TEST(FillCopyWorkers, Alpha8WorkersMatchTheReferenceOnCoverageRuns) {
  Random rnd(77);
  for (const Case& c : kCases)
    if (c.src == Src::Alpha8) RunCase(c, rnd, 3000, true);
}

TEST(FillCopyWorkers, Alpha8WorkersMatchTheReferenceOnFlatDestinations) {
  Random rnd(91);
  for (const Case& c : kCases)
    if (c.src == Src::Alpha8) RunCase(c, rnd, 3000, false, true);
}

TEST(FillCopyWorkers, ScreenTwinsEqualNativeWorkerThenPacking) {
  // For the overwriting forms, the screen twin of a native-source copy writes
  // 565 of the native result when the weight is full.
  Random rnd(5);
  std::vector<uint32_t> src(64), nat(64);
  std::vector<uint16_t> scr(64);
  for (auto& v : src) v = rnd.Pixel();
  VnSurfaceMemory s = Mem(src.data(), 4), n = Mem(nat.data(), 4), d = Mem(scr.data(), 2);
  VnGradientRow row = Row(0, 0, 0, 255);
  VnCopyNativeRow(&n, &s, 64, &row);
  VnScreenCopyNativeRow(&d, &s, 64, &row);
  for (int i = 0; i < 64; i++) EXPECT_EQ(scr[i], To565(nat[i]));
  VnFillRowGradient(&n, 64, &row);
  VnScreenFillRowGradient(&d, 64, &row);
  for (int i = 0; i < 64; i++) EXPECT_EQ(scr[i], To565(nat[i]));
}

TEST(FillCopyWorkers, EdgeCasesOfTheFormulas) {
  uint32_t d[4] = {0xFFFFFFFFu, 0x11223344u, 0, 0x80808080u};
  VnSurfaceMemory m = Mem(d, 4);
  VnGradientRow transparent = Row(10, 20, 30, 0);
  VnFillRowSolidBlend(&m, 4, &transparent);
  EXPECT_EQ(d[1], 0x11223344u);
  VnGradientRow opaque = Row(1, 2, 3, 255);
  VnFillRowSolidBlend(&m, 4, &opaque);
  for (uint32_t v : d) EXPECT_EQ(v, 0xFF010203u);

  // Opacity 255 copies unchanged, opacity 0 gives channel >> 8 = 0.
  uint32_t src[2] = {0xFF123456u, 0x80402010u}, out[2];
  VnSurfaceMemory s = Mem(src, 4), o = Mem(out, 4);
  VnGradientRow full = Row(0, 0, 0, 255), none = Row(0, 0, 0, 0);
  VnCopyNativeRowSolid(&o, &s, 2, &full);
  EXPECT_EQ(out[0], src[0]);
  EXPECT_EQ(out[1], src[1]);
  VnCopyNativeRowSolid(&o, &s, 2, &none);
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[1], 0u);

  // Screen blend fill: alpha 3 writes nothing, alpha 252 overwrites.
  uint16_t p[3] = {0x1234, 0x5678, 0x9ABC};
  VnSurfaceMemory ps = Mem(p, 2);
  VnGradientRow a3 = Row(3, 3, 3, 3), a252 = Row(252, 0, 0, 252);
  VnScreenFillRowSolidBlend(&ps, 3, &a3);
  EXPECT_EQ(p[0], 0x1234);
  VnScreenFillRowSolidBlend(&ps, 3, &a252);
  for (uint16_t v : p) EXPECT_EQ(v, 0xF800);

  // Alpha8 tint: coverage 0-3 gives 0 on the screen; 255 the exact colour.
  uint8_t cov[5] = {0, 1, 2, 3, 255};
  uint16_t q[5] = {1, 1, 1, 1, 1};
  uint32_t w[5] = {1, 1, 1, 1, 1};
  VnSurfaceMemory cm = Mem(cov, 1), qm = Mem(q, 2), wm = Mem(w, 4);
  VnGradientRow white = Row(255, 255, 255, 255);
  VnScreenCopyAlpha8RowSolid(&qm, &cm, 5, &white);
  for (int i = 0; i < 4; i++) EXPECT_EQ(q[i], 0);
  EXPECT_EQ(q[4], 0xFFFF);
  VnGradientRow colour = Row(0x12, 0x34, 0x56, 0x78);
  VnCopyAlpha8RowSolid(&wm, &cm, 5, &colour);
  EXPECT_EQ(w[0], 0u);
  EXPECT_EQ(w[4], 0x78123456u);
}

TEST(FillCopyWorkers, SetPixelWritesExactlyOnePixel) {
  uint32_t d[4 * 5] = {};
  VnSurfaceMemory m = Mem(d, 4, 16);
  VnGradientRow row = Row(1, 2, 3, 255);
  VnSetPixelSolid(&m, 2, 3, &row);
  for (int i = 0; i < 20; i++) EXPECT_EQ(d[i], i == 3 * 4 + 2 ? 0xFF010203u : 0u) << i;
  uint16_t s[6 * 3] = {};
  VnSurfaceMemory ms = Mem(s, 2, 12);
  VnScreenSetPixelSolid(&ms, 5, 1, &row);
  for (int i = 0; i < 18; i++) EXPECT_EQ(s[i], i == 11 ? To565(0xFF010203u) : 0u) << i;
  VnGradientRow half = Row(0, 0, 128, 128);
  VnSetPixelSolidBlend(&m, 2, 3, &half);
  EXPECT_EQ(d[14], Over(0x80000080u, 0xFF010203u));
  VnScreenSetPixelSolidBlend(&ms, 5, 1, &half);
  EXPECT_EQ(s[11], Over565(0x80000080u, To565(0xFF010203u)));
}

TEST(FillCopyWorkers, OddScreenFillAtUnalignedHalfWord) {
  // 4-byte aligned buffer; the row starts one half-word in.
  alignas(4) uint16_t buf[16];
  for (int width = 0; width < 12; width++) {
    for (auto& v : buf) v = 0xAAAA;
    VnSurfaceMemory m = Mem(&buf[1], 2);
    VnGradientRow row = Row(255, 0, 255, 255);
    VnScreenFillRowSolid(&m, width, &row);
    for (int i = 0; i < 16; i++) EXPECT_EQ(buf[i], (i >= 1 && i <= width) ? 0xF81F : 0xAAAA) << width;
  }
}

// The word fill behind the opaque fills (on the Cortex-M4 a store of eight
// registers a block, elsewhere the same cut in plain stores), then the
// opaque row fills built on it: every start within a 32-byte block, every
// count from 0 past three blocks (the block of eight words, the four, two
// and one after it), exactly those words or pixels written.
TEST(FillCopyWorkers, WordFillWritesExactlyItsWordsFromEveryStart) {
  constexpr int kMaxCount = 27;
  alignas(32) uint32_t words[8 + kMaxCount + 8];
  for (int start = 0; start < 8; start++)
    for (int count = -1; count <= kMaxCount; count++) {
      for (uint32_t& w : words) w = 0x5A5A5A5Au;
      vnwords::FillWords32(words + start, count, 0xC0DE1234u);
      for (int i = 0; i < static_cast<int>(std::size(words)); i++) {
        const bool inside = i >= start && i < start + count;
        ASSERT_EQ(words[i], inside ? 0xC0DE1234u : 0x5A5A5A5Au) << "start " << start << " count " << count << " word " << i;
      }
    }
}

// The word comparison and copy behind the engine's repeated tile rows (on
// the Cortex-M4 blocks of four and eight words a load): every start within
// a 32-byte block, every count from 0 past three blocks; the comparison
// finds a difference in any word and any byte of it, the copy writes
// exactly its words.
TEST(FillCopyWorkers, WordComparisonAndCopyCoverExactlyTheirWords) {
  constexpr int kMaxCount = 27;
  alignas(32) uint32_t a[8 + kMaxCount + 8], b[8 + kMaxCount + 8];
  for (int start = 0; start < 8; start++)
    for (int count = -1; count <= kMaxCount; count++) {
      SCOPED_TRACE(testing::Message() << "start " << start << " count " << count);
      for (size_t i = 0; i < std::size(a); i++) a[i] = b[i] = 0x01000193u * static_cast<uint32_t>(i + 1);
      // Words outside the compared ones differ.
      if (start > 0) b[start - 1] ^= 1;
      b[start + std::max(count, 0)] ^= 1;
      ASSERT_TRUE(vnwords::SameWords32(a + start, b + start, count));
      for (int i = 0; i < count; i++)
        for (int byte = 0; byte < 4; byte++) {
          b[start + i] ^= 0x80u << (8 * byte);
          ASSERT_FALSE(vnwords::SameWords32(a + start, b + start, count)) << "word " << i << " byte " << byte;
          b[start + i] ^= 0x80u << (8 * byte);
        }
      for (uint32_t& w : b) w = 0x5A5A5A5Au;
      vnwords::CopyWords32(b + start, a + start, count);
      for (int i = 0; i < static_cast<int>(std::size(b)); i++) {
        const bool inside = i >= start && i < start + count;
        ASSERT_EQ(b[i], inside ? a[i] : 0x5A5A5A5Au) << "word " << i;
      }
    }
}

TEST(FillCopyWorkers, OpaqueRowFillsWriteExactlyTheirPixelsFromEveryStart) {
  constexpr int kMaxWidth = 55;
  const VnGradientRow row = Row(0x12, 0xB4, 0x77, 0x80);  // not opaque: the Solid fills overwrite
  alignas(32) uint16_t screen[16 + kMaxWidth + 16];
  alignas(32) uint32_t native[8 + kMaxWidth + 8];
  uint32_t values[4];
  ValuesAt(row, 0, values);
  const uint32_t col = ColNative(values);
  const uint16_t c565 = static_cast<uint16_t>(To565(col));
  for (int width = -1; width <= kMaxWidth; width++) {
    for (int start = 0; start < 16; start++) {
      for (uint16_t& p : screen) p = 0xA5A5;
      VnSurfaceMemory m = Mem(screen + start, 2);
      VnScreenFillRowSolid(&m, width, &row);
      for (int i = 0; i < static_cast<int>(std::size(screen)); i++)
        ASSERT_EQ(screen[i], i >= start && i < start + width ? c565 : 0xA5A5)
            << "screen start " << start << " width " << width << " pixel " << i;
    }
    for (int start = 0; start < 8; start++) {
      for (uint32_t& p : native) p = 0xA5A5A5A5u;
      VnSurfaceMemory m = Mem(native + start, 4);
      VnFillRowSolid(&m, width, &row);
      for (int i = 0; i < static_cast<int>(std::size(native)); i++)
        ASSERT_EQ(native[i], i >= start && i < start + width ? col : 0xA5A5A5A5u)
            << "native start " << start << " width " << width << " pixel " << i;
    }
  }
}

TEST(FillCopyWorkers, ScreenAreaWorkersMatchTheRowWorkersRowByRow) {
  // The opaque fill and the RGB565 copy over whole areas: every start
  // within 16 bytes, widths around the 8-pixel blocks and the seven-pixel
  // heads and tails, pitches that keep the rows' start within 16 bytes
  // alike (64, 72 pixels) or not (61, 66), sources starting anywhere.
  const int32_t pitches[] = {64, 72, 61, 66};
  const int32_t widths[] = {0, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 40, 47, 55};
  const int32_t heights[] = {0, 1, 3};
  const VnGradientRow row = Row(0x5A, 0xC3, 0x99, 0x40);  // not opaque: the Solid fill overwrites
  constexpr size_t kSize = 4 * 72 + 16;
  alignas(16) uint16_t source[kSize];
  Random rnd(29);
  for (uint16_t& v : source) v = static_cast<uint16_t>(rnd.Word());
  for (int32_t pitch : pitches)
    for (int32_t start = 0; start < 8; start++)
      for (int32_t width : widths)
        for (int32_t height : heights)
          for (int copy = 0; copy < 2; copy++) {
            const int32_t srcStart = (start * 3 + width) % 8, srcPitch = copy ? 70 - start : 0;
            SCOPED_TRACE(testing::Message() << (copy ? "copy" : "fill") << " pitch " << pitch << " start "
                                            << start << " width " << width << " height " << height);
            alignas(16) uint16_t area[kSize], rows[kSize];
            for (size_t i = 0; i < kSize; i++) area[i] = rows[i] = static_cast<uint16_t>(0x1111 * (i % 7));
            VnSurfaceMemory m = Mem(area + start, 2, pitch * 2), src = Mem(source + srcStart, 2, srcPitch * 2);
            if (copy)
              VnScreenCopyRGB565Area(&m, &src, width, height, &row);
            else
              VnScreenFillAreaSolid(&m, width, height, &row);
            for (int32_t y = 0; y < height; y++) {
              VnSurfaceMemory r = Mem(rows + start + y * pitch, 2, pitch * 2);
              VnSurfaceMemory s = Mem(source + srcStart + y * srcPitch, 2, srcPitch * 2);
              if (copy)
                VnScreenCopyRGB565Row(&r, &s, width, &row);
              else
                VnScreenFillRowSolid(&r, width, &row);
            }
            ASSERT_EQ(0, std::memcmp(area, rows, sizeof area));
          }
}

TEST(FillCopyWorkers, ScreenBlendsOnLongRowsThroughEveryDestinationValue) {
  // One row of 65536 pixels, the destination taking every 565 value once:
  // the blends of native words and of a coloured Alpha8 coverage against the
  // reference with every alpha and coverage value, on rows long enough for
  // any way the worker may group its pixels.
  const int n = 65536;
  Random rnd(13);
  std::vector<uint16_t> before(n), dst(n);
  for (int i = 0; i < n; i++) before[i] = static_cast<uint16_t>(i);
  std::vector<uint32_t> src(n);
  for (int i = 0; i < n; i++) {
    uint32_t a = static_cast<uint32_t>(i * 7 + i / 256) & 0xFF;
    uint32_t w = rnd.Word() & 0x00FFFFFFu;
    if (i % 3 != 0) {  // premultiplied; every third pixel not
      uint32_t r = (w >> 16 & 0xFF) * a / 255, g = (w >> 8 & 0xFF) * a / 255, b = (w & 0xFF) * a / 255;
      w = r << 16 | g << 8 | b;
    }
    src[i] = a << 24 | w;
  }
  dst = before;
  VnSurfaceMemory d = Mem(dst.data(), 2), s = Mem(src.data(), 4);
  VnGradientRow opaque = Row(0, 0, 0, 255);
  VnScreenCopyNativeRowBlend(&d, &s, n, &opaque);
  for (int i = 0; i < n; i++)
    ASSERT_EQ(dst[i], ExpectScreen(Src::Native, Kind::Blend, before[i], src[i], 0, 0)) << i;

  std::vector<uint8_t> cover(n);
  for (int i = 0; i < n; i++) cover[i] = static_cast<uint8_t>(i * 13 + i / 256);
  VnSurfaceMemory k = Mem(cover.data(), 1);
  for (uint32_t col : {0xFF1E78DCu, 0xFFFFFFFFu, 0xFF000000u, 0x80402010u, 0xFC7F3F1Fu, 0x04010101u, 0x03FFFFFFu}) {
    dst = before;
    VnGradientRow row = Row(col >> 16 & 0xFF, col >> 8 & 0xFF, col & 0xFF, col >> 24);
    VnScreenCopyAlpha8RowSolidBlend(&d, &k, n, &row);
    for (int i = 0; i < n; i++)
      ASSERT_EQ(dst[i], ExpectScreen(Src::Alpha8, Kind::SolidBlend, before[i], 0, col, cover[i]))
          << std::hex << col << std::dec << " pixel " << i;
  }
}

namespace {

// A row built of segments of a few values drawn from a small palette: each
// segment holds one value, alternates between two every pixel, alternates
// every second pixel, or takes a fresh palette value every pixel; values
// repeat across segments, so that runs end and start again at every place
// within a word of pixels.
template <class T, class Pick>
std::vector<T> Segments(Random& rnd, size_t aSize, Pick aPick) {
  std::vector<T> out(aSize);
  for (size_t i = 0; i < aSize;) {
    const size_t end = std::min<size_t>(aSize, i + 1 + rnd.Below(23));
    const T a = aPick(), b = aPick();
    const uint32_t mode = rnd.Below(4);
    for (size_t j = i; j < end; j++) {
      const size_t at = j - i;
      out[j] = mode == 0 ? a : mode == 1 ? (at & 1 ? b : a) : mode == 2 ? (at & 2 ? b : a) : aPick();
    }
    i = end;
  }
  return out;
}

}  // namespace

TEST(FillCopyWorkers, BlendsOfOneColourMatchTheReferenceOnRepeatingRows) {
  // The blend fill and the Alpha8 coverage blends of one colour reuse the
  // last result while the destination pixel and the coverage repeat: rows
  // whose destination changes every pixel, every second pixel or never, and
  // whose coverage does the same independently, at every start within a
  // word, short and long enough for any grouping of the pixels.
  struct Worker {
    const char* name;
    Src src;
    bool screen;
    VnFillRowProc fill;
    VnCopyRowProc copy;
  };
  const Worker workers[] = {
      {"VnFillRowSolidBlend", Src::Colour, false, VnFillRowSolidBlend, nullptr},
      {"VnScreenFillRowSolidBlend", Src::Colour, true, VnScreenFillRowSolidBlend, nullptr},
      {"VnCopyAlpha8RowSolidBlend", Src::Alpha8, false, nullptr, VnCopyAlpha8RowSolidBlend},
      {"VnScreenCopyAlpha8RowSolidBlend", Src::Alpha8, true, nullptr, VnScreenCopyAlpha8RowSolidBlend},
  };
  // Opaque, translucent, nearly transparent, not premultiplied, transparent.
  const uint32_t colours[] = {0xFF1E78DCu, 0x80402010u, 0x7F7F7F7Fu, 0x05010203u, 0xFC7F3F1Fu, 0x30FFFFFFu, 0x00102030u};
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 300};
  Random rnd(4242);
  for (const Worker& w : workers)
    for (uint32_t col : colours)
      for (int width : widths)
        for (int offset = 0; offset < 4; offset++)
          for (int round = 0; round < 6; round++) {
            // Round 0: the destination and the coverage never change but
            // for one pixel; then segments of the palette.
            const size_t size = static_cast<size_t>(width) + 8;
            const uint32_t pal32[4] = {rnd.Pixel(), rnd.Pixel(), 0, rnd.Pixel()};
            const uint16_t pal16[4] = {rnd.P565(), rnd.P565(), 0, rnd.P565()};
            const uint8_t k0 = rnd.Coverage();
            const uint8_t pal8[4] = {k0, static_cast<uint8_t>(k0 ^ 1), rnd.Coverage(), 255};
            std::vector<uint32_t> dst32 = Segments<uint32_t>(rnd, size, [&] { return pal32[rnd.Below(4)]; });
            std::vector<uint16_t> dst16 = Segments<uint16_t>(rnd, size, [&] { return pal16[rnd.Below(4)]; });
            std::vector<uint8_t> cover = Segments<uint8_t>(rnd, size, [&] { return pal8[rnd.Below(4)]; });
            if (round == 0) {
              std::fill(dst32.begin(), dst32.end(), pal32[0]);
              std::fill(dst16.begin(), dst16.end(), pal16[0]);
              std::fill(cover.begin(), cover.end(), k0);
              const size_t odd = offset + rnd.Below(static_cast<uint32_t>(width));
              dst32[odd] = pal32[1];
              dst16[odd] = pal16[1];
              if (rnd.Below(2)) cover[odd] = pal8[2];
            }
            const std::vector<uint32_t> before32 = dst32;
            const std::vector<uint16_t> before16 = dst16;
            VnSurfaceMemory d = w.screen ? Mem(&dst16[offset], 2) : Mem(&dst32[offset], 4);
            VnSurfaceMemory k = Mem(&cover[offset], 1);
            VnGradientRow row = Row(col >> 16 & 0xFF, col >> 8 & 0xFF, col & 0xFF, col >> 24);
            if (w.fill)
              w.fill(&d, width, &row);
            else
              w.copy(&d, &k, width, &row);
            const Kind kind = Kind::SolidBlend;
            for (size_t i = 0; i < size; i++) {
              const int x = static_cast<int>(i) - offset;
              const bool inside = x >= 0 && x < width;
              if (w.screen) {
                const uint32_t expect = inside ? ExpectScreen(w.src, kind, before16[i], 0, col, cover[i]) : before16[i];
                ASSERT_EQ(dst16[i], expect) << w.name << std::hex << " colour " << col << std::dec << " width "
                                            << width << " offset " << offset << " round " << round << " pixel " << x;
              } else {
                const uint32_t expect = inside ? ExpectNative(w.src, kind, before32[i], 0, col, cover[i]) : before32[i];
                ASSERT_EQ(dst32[i], expect) << w.name << std::hex << " colour " << col << std::dec << " width "
                                            << width << " offset " << offset << " round " << round << " pixel " << x;
              }
            }
          }
}
