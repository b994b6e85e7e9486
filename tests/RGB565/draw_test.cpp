// Tests of the basic drawing operations: fill, border, line, copy, tile,
// warp and filter. Each records tasks on the issue of the destination
// surface; the tests read the recorded tasks before the flush and the
// pixels after it.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DrawFramedPicture.h"
#include "BitmapGlow.h"
#include "DrawSmallIcon.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vndraw_internal.h"
#include "vngfx.h"
#include "vnresfmt.h"

namespace {

using namespace vndraw;
using vngfxtest::C;
using vngfxtest::HeapExhaustion;
using vngfxtest::P;
using vngfxtest::R;

// Packs through the engine's own VnPackColor, so expected values equal what the engine stores in
// task records and corner colour arrays.
uint32_t Pack(VnColor c) { return VnPackColor(c.Red, c.Green, c.Blue, c.Alpha); }
// The native pixel of an opaque colour (alpha, red, green, blue from the top).
uint32_t Opaque(int r, int g, int b) {
  // For example, Opaque(255, 0, 0) is 0xFFFF0000.
  return 0xFF000000u | (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
}

// A clip far larger than any test bitmap, so only the frame bounds and the drawn rectangle limit
// the recorded area.
const VnRect kNoClip = {-100000, -100000, 100000, 100000};
const VnColor kWhite = {255, 255, 255, 255};
const VnColor kRed = {255, 0, 0, 255};
const VnColor kBlue = {0, 0, 255, 255};
const VnColor kClear = {0, 0, 0, 0};

// A task as read from the issue (area in surface pixels).
struct TaskView {
  // Compared with the VN_TASK_* kinds.
  int Kind;
  unsigned Flags;
  // The task's X1..Y2, already offset by the frame origin, so expectations must go through
  // InSurface.
  VnRect Area;
  // Points at the record owned by the issue; it is meaningful only until the next flush.
  void* Data;
};

// Fixture for the drawing tests. Every bitmap it makes or loads is freed in TearDown. Its helpers
// move frame coordinates into surface coordinates, because tasks and records hold surface pixels.
class DrawTest : public vngfxtest::GfxCore {
 protected:
  void SetUp() override {
    GfxCore::SetUp();
    // Every bitmap call below depends on VnBmpInit succeeding. The console is cleared so each test
    // sees only its own error lines.
    ASSERT_EQ(VnBmpInit(), 1);
    vntest::ClearConsole();
  }
  void TearDown() override {
    // Bitmaps are freed before the decompress buffers are released and VnBmpDone runs, then the
    // base fixture tears down.
    for (VnBitmap* bitmap : bitmaps_) VnFreeBitmap(bitmap);
    bitmaps_.clear();
    VnReleaseDecompressBuffers();
    VnBmpDone();
    GfxCore::TearDown();
  }

  // A created bitmap, freed at the end of the test.
  VnBitmap* Make(int32_t aFormat, int32_t aWidth, int32_t aHeight, int32_t aFrames = 1) {
    VnBitmap* bitmap = VnCreateBitmap(aFormat, P(aWidth, aHeight), 0, aFrames);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot return a value; callers check for
    // null themselves.
    EXPECT_NE(bitmap, nullptr);
    if (bitmap) bitmaps_.push_back(bitmap);
    return bitmap;
  }
  VnBitmap* Load(const VnBitmapResource& aResource) {
    // Same ownership rule as Make: a loaded bitmap joins bitmaps_ and is freed at teardown.
    VnBitmap* bitmap = VnLoadBitmap(&aResource);
    EXPECT_NE(bitmap, nullptr);
    if (bitmap) bitmaps_.push_back(bitmap);
    return bitmap;
  }

  static VnBitmapFrame* Frame(VnBitmap* aBitmap, int32_t aFrameNo = 0) {
    // The result is used without a null check by Surface and InSurface, so aFrameNo must be valid.
    return MapBitmapFrame(aBitmap, aFrameNo);
  }
  static VnSurface* Surface(VnBitmap* aBitmap, int32_t aFrameNo = 0) {
    return Frame(aBitmap, aFrameNo)->Surface;
  }
  // The frame origin moved to surface pixels.
  static VnRect InSurface(VnBitmap* aBitmap, VnRect aRect, int32_t aFrameNo = 0) {
    // A frame occupies part of its surface starting at OriginX/OriginY; frames of one bitmap can
    // have different origins, as the fill test's frame 1 shows.
    VnBitmapFrame* frame = Frame(aBitmap, aFrameNo);
    return R(aRect.X1 + frame->OriginX, aRect.Y1 + frame->OriginY, aRect.X2 + frame->OriginX,
             aRect.Y2 + frame->OriginY);
  }

  // The tasks of the destination's open issue, newest first.
  static std::vector<TaskView> Tasks(VnBitmap* aBitmap, int32_t aFrameNo = 0) {
    std::vector<TaskView> out;
    VnIssue* issue = Surface(aBitmap, aFrameNo)->Issue;
    // With no open issue the list is empty, which the tests read as "nothing recorded".
    if (issue == nullptr) return out;
    // Follows the Next chain from the issue's head; later operations appear first.
    for (VnTask* t = issue->Tasks; t; t = t->Next)
      out.push_back({t->Kind, t->Flags, R(t->X1, t->Y1, t->X2, t->Y2), t->Data});
    return out;
  }
  template <class TData>
  static TData* Data(const TaskView& aTask) {
    // Unchecked cast: the caller must pick the record type that matches the task's Kind.
    return static_cast<TData*>(aTask.Data);
  }

  // A native pixel of the frame (waits for pending drawing).
  static uint32_t Pixel(VnBitmap* aBitmap, int32_t aX, int32_t aY, int32_t aFrameNo = 0) {
    VnBitmapFrame* frame = Frame(aBitmap, aFrameNo);
    // Adds the frame origin, so aX/aY are frame-relative like the drawing calls.
    return vngfxtest::NativePixel(frame->Surface, frame->OriginX + aX, frame->OriginY + aY);
  }
  // Writes native pixels into the whole frame.
  static void Paint(VnBitmap* aBitmap, const std::function<uint32_t(int, int)>& aPixel,
                    int32_t aFrameNo = 0) {
    // Locks the whole frame.
    VnBitmapLock* lock =
        VnLockBitmap(aBitmap, aFrameNo, R(0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y), 0, 1);
    ASSERT_NE(lock, nullptr);
    for (int y = 0; y < aBitmap->FrameSize.Y; y++)
      for (int x = 0; x < aBitmap->FrameSize.X; x++) {
        uint32_t value = aPixel(x, y);
        // Writes 4 bytes at Pixel1 + y·PitchY1 + x·PitchX1, so this assumes 4-byte native pixels;
        // memcpy avoids relying on the row's alignment.
        std::memcpy(static_cast<uint8_t*>(lock->Pixel1) + y * lock->PitchY1 + x * lock->PitchX1, &value, 4);
      }
    // Unlocking releases the lock before any drawing touches the frame.
    VnUnlockBitmap(lock);
  }
  // Fills the whole frame with an opaque colour and executes it.
  static void Background(VnBitmap* aBitmap, VnColor aColor, int32_t aFrameNo = 0) {
    // Fills without blending and flushes at once, so the test's next tasks start from an empty
    // issue over a known background.
    VnFillRectangle(aBitmap, aFrameNo, kNoClip, R(0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y),
                    aColor, aColor, aColor, aColor, 0);
    VnFlushBitmap(aBitmap);
  }

  // The console line of an error with a pointer and a number.
  static std::string ErrorLine(int32_t aCode, const void* aPointer, int32_t aNumber) {
    char text[160];
    // The pointer is printed in uppercase hex, zero-padded to two digits per byte (16 on a 64-bit
    // build). The line has no ending, so it is matched as a substring of the console.
    std::snprintf(text, sizeof text, "VNTR ERROR: code: %d, info1: %0*" PRIXPTR ", info2: %d", (int)aCode,
                  (int)(sizeof(void*) * 2), (uintptr_t)aPointer, (int)aNumber);
    return text;
  }
  static std::string PlainErrorLine(int32_t aCode) {
    // Errors without info end right after the code, with \r\n.
    return "VNTR ERROR: code: " + std::to_string(aCode) + "\r\n";
  }

  // Bitmaps freed in TearDown, in creation order.
  std::vector<VnBitmap*> bitmaps_;
};

/*******************************************************************************
 * Shared helpers
 ******************************************************************************/

TEST_F(DrawTest, ColourBitsFollowTheFourCorners) {
  // a, b and c are distinct opaque colours; t has alpha 128.
  const uint32_t a = Pack(kRed), b = Pack(kBlue), c = Pack(C(0, 255, 0)), t = Pack(C(10, 20, 30, 128));
  struct Case {
    uint32_t tl, tr, br, bl;
    uint16_t bits;
  } cases[] = {
      {a, a, a, a, 0x02},  // one colour
      {a, a, b, b, 0x06},  // vertical only
      {a, b, b, a, 0x06},  // horizontal only
      {a, b, a, b, 0x04},  // diagonal
      {a, b, c, a, 0x04},
      {a, a, a, b, 0x04},
  };
  // The corners are passed in tl, tr, br, bl order, the same order as the Case fields.
  for (const Case& k : cases) {
    const uint32_t colors[4] = {k.tl, k.tr, k.br, k.bl};
    // On failure the four packed corners are printed in hex.
    EXPECT_EQ(VnCornerColorBits(colors), k.bits) << std::hex << k.tl << " " << k.tr << " " << k.br << " " << k.bl;
  }
  // Copies: a uniform opaque colour over a colour source needs no modulation.
  const uint32_t opaque[4] = {a, a, a, a}, translucent[4] = {t, t, t, t};
  EXPECT_EQ(VnCopyColorBits(opaque, VnSurfaceFormatNative), 0);
  EXPECT_EQ(VnCopyColorBits(opaque, VnSurfaceFormatRGB565), 0);
  EXPECT_EQ(VnCopyColorBits(opaque, VnSurfaceFormatIndex8), 0);
  // An Alpha8 source gets the bit even under a uniform opaque colour, unlike the three colour
  // formats above.
  EXPECT_EQ(VnCopyColorBits(opaque, VnSurfaceFormatAlpha8), 0x02);
  EXPECT_EQ(VnCopyColorBits(translucent, VnSurfaceFormatNative), 0x02);
}

TEST_F(DrawTest, TaskRectanglesSaturateAndReportTheShift) {
  int32_t sx = -1, sy = -1;
  // (-5, 10, 20, 30) shifted by (1, 2) is (-4, 12, 21, 32); nothing saturates, so both reported
  // shifts are 0.
  VnTaskRect r = VnToTaskRect(R(-5, 10, 20, 30), 1, 2, &sx, &sy);
  EXPECT_EQ(r.X1, -4);
  EXPECT_EQ(r.Y1, 12);
  EXPECT_EQ(r.X2, 21);
  EXPECT_EQ(r.Y2, 32);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  // The edges are clamped to ±kDrawRectLimit. The reported shift is the clamped X1 minus the
  // shifted one: -kDrawRectLimit - (INT32_MIN + 1), computed in int64 to avoid overflow.
  r = VnToTaskRect(R(INT32_MIN, -100000, INT32_MAX, 100000), 1, 1, &sx, &sy);
  EXPECT_EQ(r.X1, -kDrawRectLimit);
  EXPECT_EQ(r.X2, kDrawRectLimit);
  EXPECT_EQ(r.Y1, -kDrawRectLimit);
  EXPECT_EQ(r.Y2, kDrawRectLimit);
  EXPECT_EQ((int64_t)sx, (int64_t)-kDrawRectLimit - (int64_t)INT32_MIN - 1);
  // Y1 becomes -100000 + 1 = -99999 before clamping, so the shift is -kDrawRectLimit - (-99999).
  EXPECT_EQ(sy, -kDrawRectLimit + 100000 - 1);
  // Values outside the int16 range saturate: 40000 exceeds INT16_MAX.
  EXPECT_EQ(ToTaskCoordinate(40000), INT16_MAX);
  EXPECT_EQ(ToTaskCoordinate(-40000), INT16_MIN);
}

/*******************************************************************************
 * Fill
 ******************************************************************************/

TEST_F(DrawTest, FillRecordsOneTaskWithTheClippedAreaAndTheWholeRectangle) {
  // Two frames, so frame 1's origin can differ from frame 0's.
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 30, 2);
  ASSERT_NE(dst, nullptr);
  const VnColor tl = C(255, 0, 0), tr = C(0, 255, 0), br = C(0, 0, 255), bl = C(255, 255, 0);
  // Frame 1: its origin differs from frame 0's.
  VnFillRectangle(dst, 1, R(5, 0, 100, 100), R(-10, 20, 30, 50), tl, tr, br, bl, 0);
  std::vector<TaskView> tasks = Tasks(dst, 1);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Kind, VN_TASK_FILL);
  EXPECT_EQ(tasks[0].Flags, 0x104u);
  const VnRect area = InSurface(dst, R(5, 20, 30, 30), 1);
  EXPECT_EQ(tasks[0].Area.X1, area.X1);
  EXPECT_EQ(tasks[0].Area.Y1, area.Y1);
  EXPECT_EQ(tasks[0].Area.X2, area.X2);
  EXPECT_EQ(tasks[0].Area.Y2, area.Y2);
  VnFillTaskData* data = Data<VnFillTaskData>(tasks[0]);
  const VnRect whole = InSurface(dst, R(-10, 20, 30, 50), 1);
  EXPECT_EQ(data->Rect.X1, whole.X1);
  EXPECT_EQ(data->Rect.Y1, whole.Y1);
  EXPECT_EQ(data->Rect.X2, whole.X2);
  EXPECT_EQ(data->Rect.Y2, whole.Y2);
  EXPECT_EQ(data->Colors[VN_CORNER_TL], Pack(tl));
  EXPECT_EQ(data->Colors[VN_CORNER_TR], Pack(tr));
  EXPECT_EQ(data->Colors[VN_CORNER_BR], Pack(br));
  EXPECT_EQ(data->Colors[VN_CORNER_BL], Pack(bl));
  // The flush empties the issue, so the empty checks below see only the next two calls.
  VnFlushBitmap(dst);
  // An empty clip draws nothing and reports nothing.
  VnFillRectangle(dst, 0, R(50, 0, 60, 10), R(0, 0, 40, 30), kRed, kRed, kRed, kRed, 0);
  // A zero-width rectangle.
  VnFillRectangle(dst, 0, kNoClip, R(10, 10, 10, 20), kRed, kRed, kRed, kRed, 0);
  EXPECT_TRUE(Tasks(dst, 0).empty());
  // Empty cases are silent: no error line.
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(DrawTest, FillBlendRulesFollowThePackedAlphas) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 30);
  ASSERT_NE(dst, nullptr);
  const VnColor half = C(200, 100, 50, 128);
  struct Case {
    VnColor colors[4];
    VnBool blend;
    int tasks;
    unsigned flags;
  } cases[] = {
      {{kClear, kClear, kClear, kClear}, 1, 0, 0},                  // transparent with blend: nothing
      {{kClear, kClear, kClear, kClear}, 0, 1, 0x102},              // overwrite with transparency
      {{kRed, kRed, kRed, kRed}, 1, 1, 0x102},                      // opaque: no blend bit
      {{half, half, half, half}, 1, 1, 0x103},
      {{kRed, kRed, kBlue, kBlue}, 1, 1, 0x106},
      {{kRed, kClear, kClear, kClear}, 1, 1, 0x105},
      {{C(1, 2, 3, 0), kClear, kClear, kClear}, 1, 0, 0},           // alpha 0 packs to zero
  };
  for (const Case& k : cases) {
    VnFillRectangle(dst, 0, kNoClip, R(0, 0, 20, 20), k.colors[0], k.colors[1], k.colors[2], k.colors[3],
                    k.blend);
    std::vector<TaskView> tasks = Tasks(dst);
    ASSERT_EQ((int)tasks.size(), k.tasks);
    // Flags are checked only when a task was expected.
    if (k.tasks) EXPECT_EQ(tasks[0].Flags, k.flags);
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawTest, FillPixelsAfterTheFlush) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 20, 10);
  ASSERT_NE(dst, nullptr);
  Background(dst, kBlue);
  // The clip ends at x 8, so the rectangle (2, 3, 12, 6) draws x 2..7 and y 3..5. Blend 1 with
  // opaque red still overwrites.
  VnFillRectangle(dst, 0, R(0, 0, 8, 10), R(2, 3, 12, 6), kRed, kRed, kRed, kRed, 1);
  VnFlushBitmap(dst);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 20; x++) {
      const bool inside = x >= 2 && x < 8 && y >= 3 && y < 6;
      EXPECT_EQ(Pixel(dst, x, y), inside ? Opaque(255, 0, 0) : Opaque(0, 0, 255)) << x << "," << y;
    }
}

/*******************************************************************************
 * Border
 ******************************************************************************/

TEST_F(DrawTest, BorderIsFourEdgeFillsOrOneWholeFill) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 60, 60);
  ASSERT_NE(dst, nullptr);
  // The 2 × width comparisons below are against this height of 10.
  const VnRect rect = R(10, 10, 30, 20);  // 20 x 10

  // Width <= 0: nothing.
  VnDrawBorder(dst, 0, kNoClip, rect, 0, kRed, kRed, kRed, kRed, 0);
  VnDrawBorder(dst, 0, kNoClip, rect, -3, kRed, kRed, kRed, kRed, 0);
  EXPECT_TRUE(Tasks(dst).empty());

  // Width 5: 2 x 5 is not below the height 10, so one fill of the whole rectangle.
  VnDrawBorder(dst, 0, R(0, 0, 25, 60), rect, 5, kRed, kRed, kRed, kRed, 0);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 1u);
  VnRect area = InSurface(dst, R(10, 10, 25, 20));
  EXPECT_EQ(tasks[0].Area.X1, area.X1);
  EXPECT_EQ(tasks[0].Area.X2, area.X2);
  EXPECT_EQ(tasks[0].Area.Y2, area.Y2);
  VnFlushBitmap(dst);

  // Width 4: four fills, top, bottom, left, right (the list is newest first),
  // each of the whole rectangle so that the gradient spans the border.
  VnDrawBorder(dst, 0, kNoClip, rect, 4, kRed, kBlue, kBlue, kRed, 0);
  tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 4u);
  // Newest first: right (26..30, 14..16), left (10..14, 14..16), bottom (10..30, 16..20), top
  // (10..30, 10..14). The side edges cover only the rows between the top and bottom edges.
  const VnRect edges[4] = {R(26, 14, 30, 16), R(10, 14, 14, 16), R(10, 16, 30, 20), R(10, 10, 30, 14)};
  const VnRect whole = InSurface(dst, rect);
  for (int i = 0; i < 4; i++) {
    const VnRect e = InSurface(dst, edges[i]);
    EXPECT_EQ(tasks[i].Kind, VN_TASK_FILL);
    EXPECT_EQ(tasks[i].Flags, 0x106u);
    EXPECT_EQ(tasks[i].Area.X1, e.X1) << i;
    EXPECT_EQ(tasks[i].Area.Y1, e.Y1) << i;
    EXPECT_EQ(tasks[i].Area.X2, e.X2) << i;
    EXPECT_EQ(tasks[i].Area.Y2, e.Y2) << i;
    VnFillTaskData* data = Data<VnFillTaskData>(tasks[i]);
    // Every edge record carries the whole rectangle, not its own edge.
    EXPECT_EQ(data->Rect.X1, whole.X1);
    EXPECT_EQ(data->Rect.Y1, whole.Y1);
    EXPECT_EQ(data->Rect.X2, whole.X2);
    EXPECT_EQ(data->Rect.Y2, whole.Y2);
  }
  VnFlushBitmap(dst);
}

TEST_F(DrawTest, BorderPixelsLeaveTheInteriorAlone) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 30, 30);
  ASSERT_NE(dst, nullptr);
  Background(dst, kBlue);
  // Width 3 leaves the interior (8, 8, 22, 22), and the clip keeps only rows below 12.
  VnDrawBorder(dst, 0, R(0, 0, 30, 12), R(5, 5, 25, 25), 3, kRed, kRed, kRed, kRed, 1);
  VnFlushBitmap(dst);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 30; x++) {
      const bool inRect = x >= 5 && x < 25 && y >= 5 && y < 25;
      const bool inInterior = x >= 8 && x < 22 && y >= 8 && y < 22;
      const bool drawn = inRect && !inInterior && y < 12;
      EXPECT_EQ(Pixel(dst, x, y), drawn ? Opaque(255, 0, 0) : Opaque(0, 0, 255)) << x << "," << y;
    }
}

/*******************************************************************************
 * Line
 ******************************************************************************/

TEST_F(DrawTest, LineAreaExcludesTheEndPointAlongTheMajorAxis) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 40);
  ASSERT_NE(dst, nullptr);
  struct Case {
    VnPoint p1, p2;
    VnRect area;
  } cases[] = {
      {{0, 0}, {10, 0}, {0, 0, 10, 1}},    // x 0 to 9
      {{5, 5}, {5, 5}, {5, 5, 6, 6}},      // one pixel
      {{10, 3}, {0, 3}, {1, 3, 11, 4}},    // leftwards: 10 down to 1
      {{3, 8}, {3, 2}, {3, 3, 4, 9}},      // upwards
      {{0, 0}, {6, 6}, {0, 0, 7, 6}},      // diagonal: y is the major axis
      {{0, 0}, {9, 4}, {0, 0, 9, 5}},      // x major
      {{2, 0}, {4, 9}, {2, 0, 5, 9}},      // y major
  };
  for (const Case& k : cases) {
    VnDrawLine(dst, 0, kNoClip, k.p1, k.p2, kRed, kRed, 0);
    std::vector<TaskView> tasks = Tasks(dst);
    ASSERT_EQ(tasks.size(), 1u);
    const VnRect a = InSurface(dst, k.area);
    EXPECT_EQ(tasks[0].Kind, VN_TASK_LINE);
    EXPECT_EQ(tasks[0].Flags, 0x02u);
    EXPECT_EQ(tasks[0].Area.X1, a.X1) << k.p2.X << "," << k.p2.Y;
    EXPECT_EQ(tasks[0].Area.Y1, a.Y1) << k.p2.X << "," << k.p2.Y;
    EXPECT_EQ(tasks[0].Area.X2, a.X2) << k.p2.X << "," << k.p2.Y;
    EXPECT_EQ(tasks[0].Area.Y2, a.Y2) << k.p2.X << "," << k.p2.Y;
    // The record keeps the end point as given.
    VnLineTaskData* data = Data<VnLineTaskData>(tasks[0]);
    const VnBitmapFrame* frame = Frame(dst);
    // Record points are the given end points plus the frame origin, not the shortened area.
    EXPECT_EQ(data->X1, k.p1.X + frame->OriginX);
    EXPECT_EQ(data->Y1, k.p1.Y + frame->OriginY);
    EXPECT_EQ(data->X2, k.p2.X + frame->OriginX);
    EXPECT_EQ(data->Y2, k.p2.Y + frame->OriginY);
    // Flushing between cases keeps exactly one task per check.
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawTest, LineFlagsAndPixels) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 20, 20);
  ASSERT_NE(dst, nullptr);
  Background(dst, kBlue);
  // A red-to-blue line on row 0.
  VnDrawLine(dst, 0, kNoClip, P(0, 0), P(10, 0), kRed, kBlue, 0);
  VnDrawLine(dst, 0, kNoClip, P(0, 5), P(10, 5), kClear, kClear, 1);   // nothing
  VnDrawLine(dst, 0, kNoClip, P(0, 6), P(10, 6), kRed, kRed, 1);       // blend dropped
  // The translucent second colour keeps the blend.
  VnDrawLine(dst, 0, kNoClip, P(0, 7), P(10, 7), kRed, C(0, 0, 0, 100), 1);
  std::vector<TaskView> tasks = Tasks(dst);
  // The clear blended line on row 5 records nothing, so there are three tasks and tasks[2] is the
  // first line.
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[2].Flags, 0x04u);
  EXPECT_EQ(tasks[1].Flags, 0x02u);
  EXPECT_EQ(tasks[0].Flags, 0x05u);
  VnFlushBitmap(dst);
  // Row 6 is red at x 0..9; x 10 is the excluded end point and stays blue.
  for (int x = 0; x < 12; x++) EXPECT_EQ(Pixel(dst, x, 6), x < 10 ? Opaque(255, 0, 0) : Opaque(0, 0, 255)) << x;
  EXPECT_EQ(Pixel(dst, 0, 0), Opaque(255, 0, 0));
  // x 10 on row 0 is the excluded end, so it shows the background, not the gradient's blue end.
  EXPECT_EQ(Pixel(dst, 10, 0), Opaque(0, 0, 255));
}

// Lines reaching far beyond the 16-bit range, in every octant and with both
// ends outside, against the exact line: every column (row) of the major axis
// the line crosses inside the bitmap holds one pixel, on the exact line's
// minor coordinate or next to it (the 16.16 step is truncated), and none
// other.
TEST_F(DrawTest, LongLinesKeepTheirAngleInEveryOctant) {
  // The case list covers all eight octants from points inside the bitmap, plus two lines with both
  // ends outside.
  VnBitmap* dst = Make(VnSurfaceFormatNative, 64, 64);
  ASSERT_NE(dst, nullptr);
  struct Case {
    VnPoint p1, p2;
  } cases[] = {
      {{0, 0}, {40000, 20000}},   {{20, 30}, {50000, 17000}},  {{20, 30}, {17000, 50000}},
      {{40, 30}, {-50000, 17000}}, {{40, 30}, {-17000, 50000}}, {{40, 30}, {-50000, -17000}},
      {{40, 30}, {-17000, -50000}}, {{20, 30}, {50000, -17000}}, {{20, 30}, {17000, -50000}},
      {{-40000, -19968}, {40000, 20032}},  // both ends outside, through (0, 32)
      {{30, -2000000000}, {33, 2000000000}},
  };
  for (const Case& k : cases) {
    Background(dst, kBlue);
    VnDrawLine(dst, 0, kNoClip, k.p1, k.p2, kRed, kRed, 0);
    VnFlushBitmap(dst);
    // Deltas are computed in int64, because differences such as 4000000000 overflow int32.
    const int64_t dx = (int64_t)k.p2.X - k.p1.X, dy = (int64_t)k.p2.Y - k.p1.Y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // n is the number of steps along the major axis; the end point itself is not drawn.
    const int64_t n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const int64_t major1 = xMajor ? k.p1.X : k.p1.Y, minor1 = xMajor ? k.p1.Y : k.p1.X;
    // sign is the major-axis direction; minorDelta is the total minor-axis travel.
    const int64_t sign = (xMajor ? dx : dy) > 0 ? 1 : -1, minorDelta = xMajor ? dy : dx;
    // The minor step is truncated to 1/65536 pixel: one pixel off, plus one
    // per 65536 steps.
    const double slack = 1.0 + (double)(n / 65536);
    for (int32_t m = 0; m < 64; m++) {
      int lit = 0;
      // The major coordinate m is reached by step i; a negative i or i >= n means the line does
      // not cover m.
      const int64_t i = (m - major1) * sign;  // the step reaching this column
      const bool onLine = i >= 0 && i < n;
      // The exact minor coordinate at step i, measured from the pixel centre of the start.
      const double exact = (double)minor1 + 0.5 + (double)i * (double)minorDelta / (double)n;
      for (int32_t c = 0; c < 64; c++) {
        const bool set = Pixel(dst, xMajor ? m : c, xMajor ? c : m) == Opaque(255, 0, 0);
        lit += set;
        if (set)
          EXPECT_TRUE(onLine && std::fabs(c - std::floor(exact)) <= slack)
              << k.p2.X << "," << k.p2.Y << " at " << m << "," << c << " exact " << exact;
      }
      EXPECT_LE(lit, 1) << k.p2.X << "," << k.p2.Y << " at " << m;
      // Exactly one pixel is required only where the exact line is at least a pixel from the
      // edges, since truncation may push it just outside the bitmap.
      if (onLine && exact >= 1 && exact < 63) EXPECT_EQ(lit, 1) << k.p2.X << "," << k.p2.Y << " at " << m;
    }
  }
  // The reported case reaches (63, 32) exactly.
  Background(dst, kBlue);
  // The slope is exactly 1/2: at x 63 the exact y is 0.5 + 31.5 = 32, and at x 10 it is 5.5, so y
  // 5.
  VnDrawLine(dst, 0, kNoClip, P(0, 0), P(40000, 20000), kRed, kRed, 0);
  VnFlushBitmap(dst);
  EXPECT_EQ(Pixel(dst, 63, 32), Opaque(255, 0, 0));
  EXPECT_EQ(Pixel(dst, 10, 5), Opaque(255, 0, 0));
  // y 38 is well beyond the line at x 63.
  EXPECT_EQ(Pixel(dst, 63, 38), Opaque(0, 0, 255));
}

/*******************************************************************************
 * Copy
 ******************************************************************************/

TEST_F(DrawTest, CopyOverAnOpaqueInteriorAddsAnOverwritingTask) {
  VnBitmap* src = Load(DrawFramedPicture_Descriptor);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 200, 200);
  ASSERT_NE(src, nullptr);
  ASSERT_NE(dst, nullptr);
  Background(dst, kBlue);
  VnBitmapFrame* frame = Frame(src);
  ASSERT_NE(frame, nullptr);
  // The asserts pin the picture's opaque rectangle that the area arithmetic below relies on.
  ASSERT_EQ(frame->OpaqueRect.X1, 2);
  ASSERT_EQ(frame->OpaqueRect.Y1, 2);
  ASSERT_EQ(frame->OpaqueRect.X2, 102);
  ASSERT_EQ(frame->OpaqueRect.Y2, 102);
  VnSurface* source = frame->Surface;
  // Baselines for the record's references; the use count is expected not to change at all.
  const int32_t use = source->UseCount, ref = source->RefCount;

  // A 104 × 104 copy at position (0, 0), so the opaque part (2, 2, 102, 102) lands at (12, 12,
  // 112, 112).
  VnCopyBitmap(dst, src, 0, 0, kNoClip, R(10, 10, 114, 114), P(0, 0), kWhite, kWhite, kWhite, kWhite, 1);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 2u);
  // Newest first: the interior, without blending, marked 0x200.
  EXPECT_EQ(tasks[0].Kind, VN_TASK_COPY);
  EXPECT_EQ(tasks[0].Flags, (unsigned)(0x100 | VN_TASK_OPAQUE_PART));
  const VnRect inner = InSurface(dst, R(12, 12, 112, 112)), whole = InSurface(dst, R(10, 10, 114, 114));
  EXPECT_EQ(tasks[0].Area.X1, inner.X1);
  EXPECT_EQ(tasks[0].Area.Y1, inner.Y1);
  EXPECT_EQ(tasks[0].Area.X2, inner.X2);
  EXPECT_EQ(tasks[0].Area.Y2, inner.Y2);
  EXPECT_EQ(tasks[1].Kind, VN_TASK_COPY);
  EXPECT_EQ(tasks[1].Flags, 0x101u);
  EXPECT_EQ(tasks[1].Area.X1, whole.X1);
  EXPECT_EQ(tasks[1].Area.Y2, whole.Y2);
  // Both tasks share one record.
  EXPECT_EQ(tasks[0].Data, tasks[1].Data);
  VnCopyTaskData* data = Data<VnCopyTaskData>(tasks[1]);
  EXPECT_EQ(data->Source, source);
  EXPECT_EQ(data->SrcX, frame->OriginX);
  EXPECT_EQ(data->SrcY, frame->OriginY);
  EXPECT_EQ(data->Rect.X1, whole.X1);
  // One reference for the record, the use count as before.
  EXPECT_EQ(source->UseCount, use);
  // The pending record holds one reference on the source surface until the flush.
  EXPECT_EQ(source->RefCount, ref + 1);

  VnFlushBitmap(dst);
  EXPECT_EQ(source->UseCount, use);
  EXPECT_EQ(source->RefCount, ref);
  // The transparent margin leaves the background; the interior is the picture.
  EXPECT_EQ(Pixel(dst, 10, 10), Opaque(0, 0, 255));
  EXPECT_EQ(Pixel(dst, 113, 60), Opaque(0, 0, 255));
  EXPECT_EQ(Pixel(dst, 11, 60), Opaque(0, 0, 255));
  // Samples every 9th column and 11th row of the interior against the picture's gradient.
  for (int y = 12; y < 112; y += 11)
    for (int x = 12; x < 112; x += 9)
      EXPECT_EQ(Pixel(dst, x, y), Opaque((x - 12) * 2 + 30, (y - 12) * 2 + 30, 128)) << x << "," << y;
}

TEST_F(DrawTest, CopyBlendDecisions) {
  VnBitmap* picture = Load(DrawFramedPicture_Descriptor);
  VnBitmap* rgb = Make(VnSurfaceFormatRGB565, 30, 30);
  VnBitmap* alpha = Make(VnSurfaceFormatAlpha8, 30, 30);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 200, 200);
  ASSERT_TRUE(picture && rgb && alpha && dst);
  const VnColor half = C(255, 255, 255, 128);
  struct Case {
    VnBitmap* src;
    VnRect rect;
    VnPoint pos;
    VnColor color;
    VnBool blend;
    std::vector<unsigned> flags;  // newest first; empty: nothing recorded
  } cases[] = {
      {picture, R(0, 0, 50, 50), P(20, 20), kWhite, 1, {0x100}},           // wholly inside the opaque part
      {picture, R(0, 0, 50, 50), P(20, 20), half, 1, {0x103}},             // translucent colours keep blending
      {picture, R(0, 0, 20, 20), P(0, 0), kWhite, 1, {0x100 | VN_TASK_OPAQUE_PART, 0x101}},  // interior 18 x 18
      {picture, R(0, 0, 17, 17), P(0, 0), kWhite, 1, {0x101}},             // interior 15 x 15: no second task
      {picture, R(0, 0, 20, 20), P(0, 0), kClear, 1, {}},                  // transparent: nothing
      {picture, R(0, 0, 20, 20), P(0, 0), kClear, 0, {0x102}},
      {rgb, R(0, 0, 20, 20), P(0, 0), kWhite, 1, {0x100}},                 // RGB565 opaque: no blend
      {rgb, R(0, 0, 20, 20), P(0, 0), half, 1, {0x103}},
      {alpha, R(0, 0, 20, 20), P(0, 0), kWhite, 1, {0x103}},               // Alpha8 keeps the Solid bit
      {alpha, R(0, 0, 20, 20), P(0, 0), kWhite, 0, {0x102}},
  };
  for (const Case& k : cases) {
    VnCopyBitmap(dst, k.src, 0, 0, kNoClip, k.rect, k.pos, k.color, k.color, k.color, k.color, k.blend);
    std::vector<TaskView> tasks = Tasks(dst);
    // &k - cases prints the case index.
    ASSERT_EQ(tasks.size(), k.flags.size()) << &k - cases;
    for (size_t i = 0; i < tasks.size(); i++) EXPECT_EQ(tasks[i].Flags, k.flags[i]) << &k - cases << " " << i;
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawTest, CopyAreaIsLimitedToTheSourceFrame) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 20, 20);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 100, 100);
  ASSERT_TRUE(src && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 10, y * 10, 7); });
  Background(dst, kBlue);
  // x1 >= 0 - min(-5, 0) = 5, x2 <= 0 + 20 + 5 = 25; y1 >= 0, y2 <= 0 + 20 - 10 = 10.
  VnCopyBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 50, 50), P(-5, 10), kWhite, kWhite, kWhite, kWhite, 0);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 1u);
  const VnRect a = InSurface(dst, R(5, 0, 25, 10));
  EXPECT_EQ(tasks[0].Area.X1, a.X1);
  EXPECT_EQ(tasks[0].Area.Y1, a.Y1);
  EXPECT_EQ(tasks[0].Area.X2, a.X2);
  EXPECT_EQ(tasks[0].Area.Y2, a.Y2);
  EXPECT_EQ(tasks[0].Flags, 0x100u);
  VnCopyTaskData* data = Data<VnCopyTaskData>(tasks[0]);
  // The record stores the position plus the source frame origin.
  EXPECT_EQ(data->SrcX, -5 + Frame(src)->OriginX);
  EXPECT_EQ(data->SrcY, 10 + Frame(src)->OriginY);
  VnFlushBitmap(dst);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 30; x++) {
      const bool inside = x >= 5 && x < 25 && y < 10;
      // Destination (x, y) shows source (x - 5, y + 10).
      EXPECT_EQ(Pixel(dst, x, y), inside ? Opaque((x - 5) * 10, (y + 10) * 10, 7) : Opaque(0, 0, 255))
          << x << "," << y;
    }
  // Nothing of the source under the rectangle: nothing recorded.
  VnCopyBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 50, 50), P(20, 0), kWhite, kWhite, kWhite, kWhite, 0);
  EXPECT_TRUE(Tasks(dst).empty());
}

// Rectangles far beyond the 16-bit range of the task records still copy the
// right source pixels (the record's rectangle is cut and the source
// position moved with it).
TEST_F(DrawTest, HugeRectanglesKeepTheSourceAligned) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 8, 8);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 10);
  ASSERT_TRUE(src && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 30, y * 30, 5); });
  Background(dst, kBlue);
  // The source frame lies at dest x = -100000 - (-100002) = 2.
  VnCopyBitmap(dst, src, 0, 0, kNoClip, R(-100000, 0, 100000, 8), P(-100002, 0), kWhite, kWhite, kWhite, kWhite,
               0);
  VnFlushBitmap(dst);
  for (int x = 0; x < 12; x++)
    EXPECT_EQ(Pixel(dst, x, 3), x >= 2 && x < 10 ? Opaque((x - 2) * 30, 90, 5) : Opaque(0, 0, 255)) << x;
  // Tiles: the pattern continues from the rectangle's far-away corner.
  VnTileBitmap(dst, src, 0, 0, kNoClip, R(-100001, 0, 70000, 8), R(0, 0, 8, 8), P(3, 0), kWhite, kWhite, kWhite,
               kWhite, 0);
  VnFlushBitmap(dst);
  // Column x shows the tile column (x + 100001 + 3) mod 8, measured from the rectangle's X1
  // -100001 with offset 3; row 1 is y·30 = 30.
  for (int x = 0; x < 40; x++) EXPECT_EQ(Pixel(dst, x, 1), Opaque((x + 100001 + 3) % 8 * 30, 30, 5)) << x;
  // Both records have released their references.
  EXPECT_EQ(Surface(src)->RefCount, Surface(src)->UseCount);
}

TEST_F(DrawTest, CopyCompletesPendingDrawingIntoTheSource) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 10, 10);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 10, 10);
  ASSERT_TRUE(src && dst);
  // The fill stays pending in the source's own issue.
  VnFillRectangle(src, 0, kNoClip, R(0, 0, 10, 10), kRed, kRed, kRed, kRed, 0);
  ASSERT_FALSE(Tasks(src).empty());
  VnCopyBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 10, 10), P(0, 0), kWhite, kWhite, kWhite, kWhite, 0);
  // The copy executed the source's pending tasks before reading it, so the destination gets red.
  EXPECT_TRUE(Tasks(src).empty());
  EXPECT_EQ(Pixel(dst, 3, 3), Opaque(255, 0, 0));
}

/*******************************************************************************
 * Tile
 ******************************************************************************/

TEST_F(DrawTest, TileOffsetsWrapNegativeOrigins) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 20, 20);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 60, 60);
  ASSERT_TRUE(src && dst);
  struct Case {
    int32_t origin;
    int16_t offset;
  } cases[] = {{-10, 10}, {-1, 9}, {0, 0}, {23, 3}, {-23, 7}, {-20, 10}, {9, 9}};
  for (const Case& k : cases) {
    // Tile (2, 3)-(12, 8): width 10, height 5.
    VnTileBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 50, 50), R(2, 3, 12, 8), P(k.origin, -k.origin), kWhite,
                 kWhite, kWhite, kWhite, 0);
    std::vector<TaskView> tasks = Tasks(dst);
    ASSERT_EQ(tasks.size(), 1u);
    VnTileTaskData* data = Data<VnTileTaskData>(tasks[0]);
    EXPECT_EQ(data->OffsetX, k.offset) << k.origin;
    const int32_t y = -k.origin;
    // The same rule with height 5, for example y = -9 gives -4 + 5 = 1.
    EXPECT_EQ(data->OffsetY, (int16_t)(y % 5 + (y < 0 ? 5 : 0))) << y;
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawTest, TileRecordAndPixels) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 8, 6);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 20);
  ASSERT_TRUE(src && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 20, y * 20, 99); });
  Background(dst, kBlue);
  // The source rectangle is clamped to the frame: (5, 2)-(8, 6), 3 x 4.
  VnTileBitmap(dst, src, 0, 0, R(0, 0, 30, 20), R(4, 2, 40, 14), R(5, 2, 30, 30), P(-1, 1), kWhite, kWhite,
               kWhite, kWhite, 1);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Kind, VN_TASK_TILE);
  EXPECT_EQ(tasks[0].Flags, 0x101u);  // a created bitmap has no opaque part
  const VnRect a = InSurface(dst, R(4, 2, 30, 14));
  EXPECT_EQ(tasks[0].Area.X1, a.X1);
  EXPECT_EQ(tasks[0].Area.X2, a.X2);
  VnTileTaskData* data = Data<VnTileTaskData>(tasks[0]);
  const VnRect tile = InSurface(src, R(5, 2, 8, 6));
  EXPECT_EQ(data->Tile.X1, tile.X1);
  EXPECT_EQ(data->Tile.Y1, tile.Y1);
  EXPECT_EQ(data->Tile.X2, tile.X2);
  EXPECT_EQ(data->Tile.Y2, tile.Y2);
  EXPECT_EQ(data->OffsetX, 2);
  EXPECT_EQ(data->OffsetY, 1);
  VnSurface* source = Surface(src);
  // One extra reference while the record is pending.
  EXPECT_EQ(source->RefCount, source->UseCount + 1);
  VnFlushBitmap(dst);
  EXPECT_EQ(source->RefCount, source->UseCount);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 40; x++) {
      uint32_t expected = Opaque(0, 0, 255);
      if (x >= 4 && x < 30 && y >= 2 && y < 14)
        expected = Opaque((5 + (x - 4 + 2) % 3) * 20, (2 + (y - 2 + 1) % 4) * 20, 99);
      EXPECT_EQ(Pixel(dst, x, y), expected) << x << "," << y;
    }
  // An empty source rectangle after clamping draws nothing.
  VnTileBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 40, 20), R(8, 0, 12, 6), P(0, 0), kWhite, kWhite, kWhite,
               kWhite, 0);
  EXPECT_TRUE(Tasks(dst).empty());
}

TEST_F(DrawTest, TileInsideTheOpaquePartDropsBlending) {
  VnBitmap* src = Load(DrawFramedPicture_Descriptor);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 60, 60);
  ASSERT_TRUE(src && dst);
  // The tile (10, 10, 30, 30) lies inside the opaque part (2, 2, 102, 102).
  VnTileBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 60, 60), R(10, 10, 30, 30), P(0, 0), kWhite, kWhite, kWhite,
               kWhite, 1);
  // This tile starts at x 0, in the transparent margin, so its task keeps the blend bit.
  VnTileBitmap(dst, src, 0, 0, kNoClip, R(0, 0, 60, 60), R(0, 10, 30, 30), P(0, 0), kWhite, kWhite, kWhite,
               kWhite, 1);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 2u);
  // Newest first: tasks[1] is the first call.
  EXPECT_EQ(tasks[1].Flags, 0x100u);
  EXPECT_EQ(tasks[0].Flags, 0x101u);
  VnFlushBitmap(dst);
}

/*******************************************************************************
 * Warp
 ******************************************************************************/

struct Quad {
  // Corners in tl, tr, br, bl order, with x, y and weight w each.
  float x[4], y[4], w[4];
};
Quad Rectangle(float aX1, float aY1, float aX2, float aY2, float aW = 1.0f) {
  // Corner order: (x1, y1), (x2, y1), (x2, y2), (x1, y2), all with weight aW.
  return Quad{{aX1, aX2, aX2, aX1}, {aY1, aY1, aY2, aY2}, {aW, aW, aW, aW}};
}

// Wrappers that take a Quad and fill in frame 0 for both bitmaps, an optional single colour,
// blend, filter and clip.
class DrawWarpTest : public DrawTest {
 protected:
  void Warp(VnBitmap* aDst, VnBitmap* aSrc, const Quad& q, VnRect aSrcRect, VnColor aColor = kWhite,
            VnBool aBlend = 0, VnBool aFilter = 0, VnRect aClip = kNoClip) {
    Warp4(aDst, aSrc, q, aSrcRect, aColor, aColor, aColor, aColor, aBlend, aFilter, aClip);
  }
  void Warp4(VnBitmap* aDst, VnBitmap* aSrc, const Quad& q, VnRect aSrcRect, VnColor c1, VnColor c2,
             VnColor c3, VnColor c4, VnBool aBlend = 0, VnBool aFilter = 0, VnRect aClip = kNoClip) {
    VnWarpBitmap(aDst, aSrc, 0, 0, q.x[0], q.y[0], q.w[0], q.x[1], q.y[1], q.w[1], q.x[2], q.y[2], q.w[2],
                 q.x[3], q.y[3], q.w[3], aClip, aSrcRect, c1, c2, c3, c4, aBlend, aFilter);
  }
};

TEST_F(DrawWarpTest, KindFollowsWeightsAndWholePixels) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 16, 16);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 100, 100);
  ASSERT_TRUE(src && dst);
  Quad perspective = Rectangle(10, 10, 50, 50);
  perspective.w[1] = 2.0f;
  perspective.w[2] = 4.0f;
  Quad sheared = Rectangle(10, 10, 20, 30);
  sheared.x[3] = 12.0f;
  struct Case {
    Quad q;
    int kind;
    unsigned flags;
  } cases[] = {
      {Rectangle(10, 10, 20, 30), VN_TASK_WARP_SCALE, 0x100},
      {Rectangle(10.5f, 10, 20, 30), VN_TASK_WARP_AFFINE, 0x000},
      {Rectangle(10, 10, 20, 30.25f), VN_TASK_WARP_AFFINE, 0x000},
      {Rectangle(10, 10, 20, 30, 3.0f), VN_TASK_WARP_SCALE, 0x100},   // equal weights store 1
      {Rectangle(20, 10, 10, 30), VN_TASK_WARP_AFFINE, 0x000},        // mirrored: not x1 < x2
      {sheared, VN_TASK_WARP_AFFINE, 0x000},
      {perspective, VN_TASK_WARP_PERSPECTIVE, 0x000},
  };
  for (const Case& k : cases) {
    Warp(dst, src, k.q, R(0, 0, 16, 16));
    std::vector<TaskView> tasks = Tasks(dst);
    ASSERT_EQ(tasks.size(), 1u) << &k - cases;
    EXPECT_EQ(tasks[0].Kind, k.kind) << &k - cases;
    EXPECT_EQ(tasks[0].Flags, k.flags) << &k - cases;
    VnWarpTaskData* data = Data<VnWarpTaskData>(tasks[0]);
    const VnBitmapFrame* frame = Frame(dst);
    for (int i = 0; i < 4; i++) {
      // Corners are stored with the destination frame origin added.
      EXPECT_EQ(data->Corners[i].X, k.q.x[i] + (float)frame->OriginX);
      EXPECT_EQ(data->Corners[i].Y, k.q.y[i] + (float)frame->OriginY);
    }
    if (k.kind == VN_TASK_WARP_PERSPECTIVE) {
      // For weights 1, 2, 4, 1 the stored values equal w[0] / w[i].
      EXPECT_EQ(data->Corners[0].W, 1.0f);
      EXPECT_EQ(data->Corners[1].W, 0.5f);
      EXPECT_EQ(data->Corners[2].W, 0.25f);
      EXPECT_EQ(data->Corners[3].W, 1.0f);
    } else {
      for (int i = 0; i < 4; i++) EXPECT_EQ(data->Corners[i].W, 1.0f);
    }
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawWarpTest, AreaRoundsTheCornersInSixteenthPixels) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 16, 16);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 100, 100);
  ASSERT_TRUE(src && dst);
  struct Case {
    float x1, y1, x2, y2;
    VnRect area;
  } cases[] = {
      {10, 10, 20, 30, {10, 10, 20, 30}},
      {10.3f, 10.5f, 20.4f, 30.5f, {10, 11, 20, 31}},   // (164.8 + 8) >> 4, (326.4 + 9) >> 4, ...
      {-3.75f, 2.4f, 5.45f, 7.44f, {0, 2, 6, 8}},         // -52 >> 4 = -4, clipped at the frame's edge
  };
  for (const Case& k : cases) {
    Warp(dst, src, Rectangle(k.x1, k.y1, k.x2, k.y2), R(0, 0, 16, 16));
    std::vector<TaskView> tasks = Tasks(dst);
    ASSERT_EQ(tasks.size(), 1u);
    const VnRect a = InSurface(dst, k.area);
    EXPECT_EQ(tasks[0].Area.X1, a.X1) << k.x1;
    EXPECT_EQ(tasks[0].Area.Y1, a.Y1) << k.x1;
    EXPECT_EQ(tasks[0].Area.X2, a.X2) << k.x1;
    EXPECT_EQ(tasks[0].Area.Y2, a.Y2) << k.x1;
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawWarpTest, WeightErrorsAndNegatedWeights) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 8, 8);
  VnBitmap* a = Make(VnSurfaceFormatNative, 40, 40);
  VnBitmap* b = Make(VnSurfaceFormatNative, 40, 40);
  ASSERT_TRUE(src && a && b);
  Paint(src, [](int x, int y) { return Opaque(x * 30, y * 30, 50); });
  Background(a, kBlue);
  Background(b, kBlue);

  // Corners spanning 5000 pixels: 189.
  Warp(a, src, Rectangle(0, 0, 5000, 20), R(0, 0, 8, 8));
  // A span of 5000 pixels along x is refused with 189.
  EXPECT_NE(vntest::TakeConsole().find(PlainErrorLine(189)), std::string::npos);
  // The same limit applies along y: -2500..2500.
  Warp(a, src, Rectangle(0, -2500, 20, 2500), R(0, 0, 8, 8));
  EXPECT_NE(vntest::TakeConsole().find(PlainErrorLine(189)), std::string::npos);
  // Exactly 4096 pixels is allowed.
  Warp(a, src, Rectangle(-4000, 0, 96, 20), R(0, 0, 8, 8));
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnFlushBitmap(a);
  // The flush and background reset clear the 4096-wide draw before the error cases.
  Background(a, kBlue);

  Quad zero = Rectangle(2, 2, 30, 30);
  zero.w[1] = 0.0f;
  Warp(a, src, zero, R(0, 0, 8, 8));
  // A zero weight gives 272.
  EXPECT_NE(vntest::TakeConsole().find(PlainErrorLine(272)), std::string::npos);
  Quad negative = Rectangle(2, 2, 30, 30);
  negative.w[2] = -1.0f;
  Warp(a, src, negative, R(0, 0, 8, 8));
  // A weight whose sign differs from the others gives 166.
  EXPECT_NE(vntest::TakeConsole().find(PlainErrorLine(166)), std::string::npos);
  // None of the refused warps recorded a task.
  EXPECT_TRUE(Tasks(a).empty());

  // (-1, -1, -1, -1) draws like (1, 1, 1, 1); a non-rectangular quad, filtered.
  Quad positive = {{3.0f, 30.5f, 33.0f, 1.0f}, {2.0f, 5.0f, 35.0f, 30.0f}, {1, 1, 1, 1}};
  Quad negated = positive;
  for (float& w : negated.w) w = -1.0f;
  Warp(a, src, positive, R(0, 0, 8, 8), kWhite, 0, 1);
  Warp(b, src, negated, R(0, 0, 8, 8), kWhite, 0, 1);
  std::vector<TaskView> ta = Tasks(a), tb = Tasks(b);
  ASSERT_EQ(ta.size(), 1u);
  ASSERT_EQ(tb.size(), 1u);
  EXPECT_EQ(ta[0].Kind, VN_TASK_WARP_AFFINE);
  EXPECT_EQ(tb[0].Kind, VN_TASK_WARP_AFFINE);
  EXPECT_EQ(ta[0].Flags, 0x08u);
  EXPECT_EQ(tb[0].Flags, 0x08u);
  // Records are compared byte for byte up to the Source field.
  EXPECT_EQ(std::memcmp(ta[0].Data, tb[0].Data, offsetof(VnWarpTaskData, Source)), 0);
  VnFlushBitmap(a);
  VnFlushBitmap(b);
  // Both destinations must end with identical pixels.
  EXPECT_EQ(vngfxtest::Pixels(Surface(a), 4), vngfxtest::Pixels(Surface(b), 4));
  EXPECT_NE(Pixel(a, 15, 15), Opaque(0, 0, 255));  // the quad was drawn
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(DrawWarpTest, FlagsFollowColoursKindAndOpaquePart) {
  VnBitmap* picture = Load(DrawFramedPicture_Descriptor);
  VnBitmap* rgb = Make(VnSurfaceFormatRGB565, 16, 16);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 120, 120);
  ASSERT_TRUE(picture && rgb && dst);
  const Quad scale = Rectangle(10, 10, 50, 50), affine = Rectangle(10.5f, 10, 50, 50);
  const VnColor half = C(255, 255, 255, 128);
  struct Case {
    VnBitmap* src;
    Quad q;
    VnRect srcRect;
    VnColor c1, c2, c3, c4;
    VnBool blend, filter;
    unsigned flags;
  } cases[] = {
      {picture, scale, R(2, 2, 102, 102), kWhite, kWhite, kWhite, kWhite, 1, 0, 0x100},   // inside, bounds included
      {picture, scale, R(2, 2, 102, 102), kWhite, kWhite, kWhite, kWhite, 1, 1, 0x109},   // filtered: not strictly inside
      {picture, scale, R(3, 3, 101, 101), kWhite, kWhite, kWhite, kWhite, 1, 1, 0x108},
      {picture, scale, R(0, 0, 50, 50), kWhite, kWhite, kWhite, kWhite, 1, 0, 0x101},
      {picture, scale, R(0, 0, 50, 50), kRed, kRed, kBlue, kBlue, 1, 0, 0x107},           // kind 6 keeps 0x06
      {picture, affine, R(0, 0, 50, 50), kRed, kRed, kBlue, kBlue, 1, 0, 0x005},          // kind 5: 0x04
      {picture, affine, R(0, 0, 50, 50), kRed, kBlue, kRed, kBlue, 0, 0, 0x004},
      {picture, affine, R(0, 0, 50, 50), half, half, half, half, 1, 0, 0x003},
      {picture, affine, R(0, 0, 50, 50), kClear, kClear, kClear, kClear, 1, 0, 0xFFFF},   // nothing
      {rgb, affine, R(0, 0, 16, 16), kWhite, kWhite, kWhite, kWhite, 1, 0, 0x000},        // RGB565 opaque
  };
  for (const Case& k : cases) {
    Warp4(dst, k.src, k.q, k.srcRect, k.c1, k.c2, k.c3, k.c4, k.blend, k.filter);
    std::vector<TaskView> tasks = Tasks(dst);
    // 0xFFFF marks a case expected to record nothing.
    if (k.flags == 0xFFFF) {
      EXPECT_TRUE(tasks.empty());
      continue;
    }
    ASSERT_EQ(tasks.size(), 1u) << &k - cases;
    EXPECT_EQ(tasks[0].Flags, k.flags) << &k - cases;
    VnWarpTaskData* data = Data<VnWarpTaskData>(tasks[0]);
    // The source rectangle is stored in source surface coordinates.
    const VnRect s = InSurface(k.src, k.srcRect);
    EXPECT_EQ(data->SrcRect.X1, s.X1);
    EXPECT_EQ(data->SrcRect.Y2, s.Y2);
    VnFlushBitmap(dst);
  }
}

TEST_F(DrawWarpTest, ScalingPixelsAndReferenceCounts) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 4, 4);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 30, 30);
  ASSERT_TRUE(src && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 60, y * 60, 9); });
  Background(dst, kBlue);
  VnSurface* source = Surface(src);
  const int32_t use = source->UseCount, ref = source->RefCount;
  // Twice the size: every source pixel becomes 2 x 2 pixels.
  Warp(dst, src, Rectangle(10, 10, 18, 18), R(0, 0, 4, 4));
  EXPECT_EQ(source->UseCount, use);
  // The record holds one reference until the flush, with the use count unchanged.
  EXPECT_EQ(source->RefCount, ref + 1);
  VnFlushBitmap(dst);
  EXPECT_EQ(source->UseCount, use);
  EXPECT_EQ(source->RefCount, ref);
  // The loop starts 2 pixels outside the quad to check that the margin stays blue.
  for (int y = 8; y < 20; y++)
    for (int x = 8; x < 20; x++) {
      uint32_t expected = Opaque(0, 0, 255);
      if (x >= 10 && x < 18 && y >= 10 && y < 18) expected = Opaque((x - 10) / 2 * 60, (y - 10) / 2 * 60, 9);
      EXPECT_EQ(Pixel(dst, x, y), expected) << x << "," << y;
    }
}

TEST_F(DrawWarpTest, HugeAndUndefinedCornersAreSafe) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 4, 4);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 30, 30);
  ASSERT_TRUE(src && dst);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Far away (the conversions saturate): nothing to draw, no error.
  Warp(dst, src, Rectangle(3e9f, 3e9f, 3e9f + 10.0f, 3e9f + 10.0f), R(0, 0, 4, 4));
  Warp(dst, src, Rectangle(-3e9f, -3e9f, -3e9f + 10.0f, -3e9f + 10.0f), R(0, 0, 4, 4));
  EXPECT_TRUE(Tasks(dst).empty());
  // Infinite span: too large.
  Warp(dst, src, Rectangle(0, 0, inf, 10), R(0, 0, 4, 4));
  EXPECT_NE(vntest::TakeConsole().find(PlainErrorLine(189)), std::string::npos);
  // Undefined corners: whatever is recorded, executing it stays in bounds.
  Warp(dst, src, Rectangle(nan, nan, nan, nan), R(0, 0, 4, 4));
  Warp(dst, src, Rectangle(0, 0, 10, 10, nan), R(0, 0, 4, 4));
  // Only the flush completing is checked; whatever the NaN cases printed is drained.
  VnFlushBitmap(dst);
  vntest::TakeConsole();
}

/*******************************************************************************
 * Filter
 ******************************************************************************/

TEST_F(DrawTest, AdjustFilterBlurRadiusClamps) {
  // The radius is clamped to 0..64.
  EXPECT_EQ(VnAdjustFilterBlurRadius(100), 64);
  EXPECT_EQ(VnAdjustFilterBlurRadius(-3), 0);
  EXPECT_EQ(VnAdjustFilterBlurRadius(0), 0);
  EXPECT_EQ(VnAdjustFilterBlurRadius(64), 64);
  EXPECT_EQ(VnAdjustFilterBlurRadius(17), 17);
  EXPECT_EQ(VnAdjustFilterBlurRadius(INT32_MIN), 0);
}

class DrawFilterTest : public DrawTest {
 protected:
  // Wrapper that always uses frame 0 and places aBounded, defaulting to 1, before aMode as
  // VnFilterBitmap expects.
  void Filter(VnBitmap* aDst, VnBitmap* aSrc, VnBitmap* aMask, float aFactor, VnRect aRect, VnPoint aSrcPos,
              VnPoint aMaskPos, VnBool aOutside, VnBool aMaskFirst, int32_t aRadius, int32_t aMode,
              VnColor aTint, int32_t aOpacity, VnBool aBlend, VnRect aClip = kNoClip, VnBool aBounded = 1) {
    VnFilterBitmap(aDst, aSrc, aMask, 0, aFactor, aClip, aRect, aSrcPos, aMaskPos, aOutside, aMaskFirst, aRadius,
                   aBounded, aMode, aTint, aOpacity, aBlend);
  }
};

TEST_F(DrawFilterTest, BlurTaskRecordAndCountsBackToBaseline) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 20, 20);
  VnBitmap* mask = Make(VnSurfaceFormatAlpha8, 10, 10);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 60, 60);
  ASSERT_TRUE(src && mask && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 10, y * 10, 0); });
  VnSurface* source = Surface(src);
  VnSurface* maskSurface = Surface(mask);
  const int32_t su = source->UseCount, sr = source->RefCount, mu = maskSurface->UseCount,
                mr = maskSurface->RefCount;

  // No mask, radius 3: the area is the rectangle within the source frame
  // grown by 3 (the frame lies at (10, -2)-(30, 18), grown (7, -5)-(33, 21)).
  Filter(dst, src, nullptr, 0.0f, R(0, 0, 60, 60), P(-10, 2), P(0, 0), 0, 1, 3, 0, kRed, 300, 0);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Kind, VN_TASK_FILTER);
  EXPECT_EQ(tasks[0].Flags, 0x100u);
  VnRect a = InSurface(dst, R(7, 0, 33, 21));
  EXPECT_EQ(tasks[0].Area.X1, a.X1);
  EXPECT_EQ(tasks[0].Area.Y1, a.Y1);
  EXPECT_EQ(tasks[0].Area.X2, a.X2);
  EXPECT_EQ(tasks[0].Area.Y2, a.Y2);
  VnFilterTaskData* data = Data<VnFilterTaskData>(tasks[0]);
  const VnRect frame = InSurface(src, R(0, 0, 20, 20));
  EXPECT_EQ(data->SrcFrame.X1, frame.X1);
  EXPECT_EQ(data->SrcFrame.Y2, frame.Y2);
  EXPECT_EQ(data->SrcX, -10 + Frame(src)->OriginX);
  EXPECT_EQ(data->SrcY, 2 + Frame(src)->OriginY);
  EXPECT_EQ(data->Mask, nullptr);
  // Without a mask the mask frame is left zeroed.
  EXPECT_EQ(data->MaskFrame.X2, 0);
  EXPECT_EQ(data->BlurRadius, 3);
  EXPECT_EQ(data->Bounded, 1);
  EXPECT_EQ(data->MaskFirst, 1);
  EXPECT_EQ(data->TintMode, 0);
  // Opacity 300 is stored as 255.
  EXPECT_EQ(data->Opacity, 255);
  EXPECT_EQ(source->UseCount, su);
  EXPECT_EQ(source->RefCount, sr + 1);

  // With a mask (outside clear): limited to the mask's rectangle, grown by
  // the radius with the order flag.
  Filter(dst, src, mask, 0.5f, R(0, 0, 60, 60), P(-10, 2), P(-12, -5), 0, 1, 2, 2, kRed, 200, 1);
  tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].Flags, 0x101u);
  a = InSurface(dst, R(10, 3, 24, 17));
  EXPECT_EQ(tasks[0].Area.X1, a.X1);
  EXPECT_EQ(tasks[0].Area.Y1, a.Y1);
  EXPECT_EQ(tasks[0].Area.X2, a.X2);
  EXPECT_EQ(tasks[0].Area.Y2, a.Y2);
  data = Data<VnFilterTaskData>(tasks[0]);
  EXPECT_EQ(data->Mask, maskSurface);
  EXPECT_EQ(data->MaskX, -12 + Frame(mask)->OriginX);
  EXPECT_EQ(data->MaskY, -5 + Frame(mask)->OriginY);
  EXPECT_EQ(data->MaskFrame.X1, Frame(mask)->OriginX);
  EXPECT_EQ(data->MaskFrame.X2, Frame(mask)->OriginX + 10);
  // Mode 2 is stored as VN_TINT_BY_OPACITY here.
  EXPECT_EQ(data->TintMode, VN_TINT_BY_OPACITY);
  EXPECT_EQ(data->TintFactor, 0.5f);
  EXPECT_EQ(data->TintColor, Pack(kRed));
  EXPECT_EQ(data->Opacity, 200);
  EXPECT_EQ(source->UseCount, su);
  // Each pending record adds one source reference; the mask gets one from the second record.
  EXPECT_EQ(source->RefCount, sr + 2);
  EXPECT_EQ(maskSurface->UseCount, mu);
  EXPECT_EQ(maskSurface->RefCount, mr + 1);

  VnFlushBitmap(dst);
  EXPECT_EQ(source->UseCount, su);
  // The flush gives every reference back.
  EXPECT_EQ(source->RefCount, sr);
  EXPECT_EQ(maskSurface->UseCount, mu);
  EXPECT_EQ(maskSurface->RefCount, mr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // The bitmaps can still be freed and their surfaces discarded.
}

TEST_F(DrawFilterTest, TintModeTable) {
  VnBitmap* native = Make(VnSurfaceFormatNative, 8, 8);
  VnBitmap* rgb = Make(VnSurfaceFormatRGB565, 8, 8);
  VnBitmap* alpha = Make(VnSurfaceFormatAlpha8, 8, 8);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 20, 20);
  ASSERT_TRUE(native && rgb && alpha && dst);
  const VnColor tint = C(10, 200, 30, 255);
  const uint32_t white = Pack(kWhite), given = Pack(tint);
  struct Case {
    VnBitmap* src;
    float factor;
    int32_t mode;
    int16_t m;
    uint32_t color;
  } cases[] = {
      {native, 0.5f, 0, 0, given}, {native, 0.5f, 1, 3, white}, {native, 0.5f, 2, 2, given},
      {native, 0.5f, 3, 3, given}, {native, 0.5f, 6, 2, given},  // low two bits only
      {rgb, 0.5f, 0, 0, given},    {rgb, 0.5f, 1, 3, white},    {rgb, 0.5f, 2, 0, given},
      {rgb, 0.5f, 3, 3, given},    {alpha, 0.5f, 0, 2, white},  {alpha, 0.5f, 1, 2, white},
      {alpha, 0.5f, 2, 2, given},  {alpha, 0.5f, 3, 2, given},  {native, 0.0f, 3, 0, given},
      {rgb, -1.0f, 3, 0, given},   {alpha, 0.0f, 3, 2, white},
  };
  for (const Case& k : cases) {
    // A radius keeps every case a filter task.
    Filter(dst, k.src, nullptr, k.factor, R(0, 0, 8, 8), P(0, 0), P(0, 0), 0, 0, 2, k.mode, tint, 255, 0);
    std::vector<TaskView> tasks = Tasks(dst);
    ASSERT_EQ(tasks.size(), 1u) << &k - cases;
    VnFilterTaskData* data = Data<VnFilterTaskData>(tasks[0]);
    EXPECT_EQ(data->TintMode, k.m) << &k - cases;
    EXPECT_EQ(data->TintColor, k.color) << &k - cases;
    // A negative factor is stored as 0.
    EXPECT_EQ(data->TintFactor, k.factor < 0 ? 0.0f : k.factor) << &k - cases;
    EXPECT_EQ(data->MaskFirst, 0);
    VnFlushBitmap(dst);
  }
  // The factor is clamped to 1.
  Filter(dst, native, nullptr, 7.0f, R(0, 0, 8, 8), P(0, 0), P(0, 0), 0, 0, 2, 2, tint, 255, 0);
  ASSERT_EQ(Tasks(dst).size(), 1u);
  EXPECT_EQ(Data<VnFilterTaskData>(Tasks(dst)[0])->TintFactor, 1.0f);
  VnFlushBitmap(dst);
}

TEST_F(DrawFilterTest, PlainCasesBecomeCopiesOrNothing) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 10, 10);
  VnBitmap* mask = Make(VnSurfaceFormatAlpha8, 6, 6);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 40);
  ASSERT_TRUE(src && mask && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 20, y * 20, 1); });
  Background(dst, kBlue);

  // No blur, no mask, no tint: one copy with white of the opacity.
  Filter(dst, src, nullptr, 0.0f, R(5, 5, 15, 15), P(0, 0), P(0, 0), 0, 0, 0, 2, kRed, 128, 1);
  std::vector<TaskView> tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Kind, VN_TASK_COPY);
  EXPECT_EQ(tasks[0].Flags, 0x103u);
  EXPECT_EQ(Data<VnCopyTaskData>(tasks[0])->Colors[0], Pack(C(255, 255, 255, 128)));
  VnFlushBitmap(dst);
  // Opacity 300 is 255: an opaque copy.
  Filter(dst, src, nullptr, 0.3f, R(5, 5, 15, 15), P(0, 0), P(0, 0), 0, 0, 0, 0, kRed, 300, 1);
  tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Kind, VN_TASK_COPY);
  EXPECT_EQ(Data<VnCopyTaskData>(tasks[0])->Colors[0], Pack(kWhite));
  VnFlushBitmap(dst);
  // Destination (5, 5) shows source (0, 0), and (14, 14) shows source (9, 9) = (180, 180, 1).
  EXPECT_EQ(Pixel(dst, 5, 5), Opaque(0, 0, 1));
  EXPECT_EQ(Pixel(dst, 14, 14), Opaque(180, 180, 1));

  // With blend: opacity 0 draws nothing; factor 1 with a transparent tint
  // and a tint mode draws nothing.
  Filter(dst, src, nullptr, 0.5f, R(5, 5, 15, 15), P(0, 0), P(0, 0), 0, 0, 4, 2, kRed, 0, 1);
  Filter(dst, src, nullptr, 1.0f, R(5, 5, 15, 15), P(0, 0), P(0, 0), 0, 0, 4, 2, kClear, 255, 1);
  EXPECT_TRUE(Tasks(dst).empty());
  // Without blend they are drawn.
  Filter(dst, src, nullptr, 1.0f, R(5, 5, 15, 15), P(0, 0), P(0, 0), 0, 0, 4, 2, kClear, 255, 0);
  // Without blend the same transparent-tint case records one task.
  EXPECT_EQ(Tasks(dst).size(), 1u);
  VnFlushBitmap(dst);

  // Outside the mask, no tint, no blur: copies above, below, left and right
  // of the mask's rectangle, then the filter task over the rectangle.
  // Mask at (5 + 2, 5 + 3) = (7, 8) .. (13, 14).
  Filter(dst, src, mask, 0.0f, R(5, 5, 15, 15), P(0, 0), P(-2, -3), 1, 0, 0, 0, kRed, 255, 0);
  // The frames around the mask, newest first: the filter over the mask, then the right, left,
  // bottom and top copies.
  tasks = Tasks(dst);
  ASSERT_EQ(tasks.size(), 5u);
  // The left and right copies cover only the mask's rows 8..14; the top and bottom copies span the
  // whole width.
  const VnRect areas[5] = {R(7, 8, 13, 14), R(13, 8, 15, 14), R(5, 8, 7, 14), R(5, 14, 15, 15), R(5, 5, 15, 8)};
  const int kinds[5] = {VN_TASK_FILTER, VN_TASK_COPY, VN_TASK_COPY, VN_TASK_COPY, VN_TASK_COPY};
  for (int i = 0; i < 5; i++) {
    const VnRect a = InSurface(dst, areas[i]);
    EXPECT_EQ(tasks[i].Kind, kinds[i]) << i;
    EXPECT_EQ(tasks[i].Area.X1, a.X1) << i;
    EXPECT_EQ(tasks[i].Area.Y1, a.Y1) << i;
    EXPECT_EQ(tasks[i].Area.X2, a.X2) << i;
    EXPECT_EQ(tasks[i].Area.Y2, a.Y2) << i;
  }
  VnFilterTaskData* data = Data<VnFilterTaskData>(tasks[0]);
  EXPECT_EQ(data->OutsideMask, 1);
  EXPECT_EQ(data->BlurRadius, 0);
  // With radius 0 the record holds Bounded 0, although the wrapper passes 1.
  EXPECT_EQ(data->Bounded, 0);
  VnFlushBitmap(dst);
  EXPECT_EQ(Surface(src)->RefCount, Surface(src)->UseCount);
  EXPECT_EQ(Surface(mask)->RefCount, Surface(mask)->UseCount);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

/*******************************************************************************
 * Errors
 ******************************************************************************/

TEST_F(DrawTest, DrawingIntoALoadedBitmapIsRefused) {
  VnBitmap* icon = Load(DrawSmallIcon_Descriptor);
  VnBitmap* src = Make(VnSurfaceFormatNative, 8, 8);
  ASSERT_TRUE(icon && src);
  // A loaded bitmap's surface carries a nonzero Tag1.
  ASSERT_NE(Surface(icon)->Tag1, 0u);
  const Quad q = Rectangle(0, 0, 8, 8);
  struct Case {
    int32_t code;
    std::function<void()> draw;
  } cases[] = {
      {341, [&] { VnFillRectangle(icon, 0, kNoClip, R(0, 0, 4, 4), kRed, kRed, kRed, kRed, 0); }},
      {341, [&] { VnDrawBorder(icon, 0, kNoClip, R(0, 0, 8, 8), 1, kRed, kRed, kRed, kRed, 0); }},
      {347, [&] { VnDrawLine(icon, 0, kNoClip, P(0, 0), P(5, 5), kRed, kRed, 0); }},
      {344, [&] { VnCopyBitmap(icon, src, 0, 0, kNoClip, R(0, 0, 8, 8), P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
      {345, [&] {
         VnTileBitmap(icon, src, 0, 0, kNoClip, R(0, 0, 8, 8), R(0, 0, 8, 8), P(0, 0), kWhite, kWhite, kWhite,
                      kWhite, 0);
       }},
      {346, [&] {
         VnWarpBitmap(icon, src, 0, 0, q.x[0], q.y[0], 1, q.x[1], q.y[1], 1, q.x[2], q.y[2], 1, q.x[3], q.y[3], 1,
                      kNoClip, R(0, 0, 8, 8), kWhite, kWhite, kWhite, kWhite, 0, 0);
       }},
      {349, [&] {
         VnFilterBitmap(icon, src, nullptr, 0, 0.0f, kNoClip, R(0, 0, 8, 8), P(0, 0), P(0, 0), 0, 0, 2, 0, 0, kRed,
                        255, 0);
       }},
  };
  // Each refusal reports its own code with the destination pointer and 0, and opens no issue.
  for (const Case& k : cases) {
    k.draw();
    const std::string console = vntest::TakeConsole();
    EXPECT_NE(console.find(ErrorLine(k.code, icon, 0)), std::string::npos) << k.code << ": " << console;
    EXPECT_EQ(Surface(icon)->Issue, nullptr);
  }
}

TEST_F(DrawTest, EveryErrorIsReportedAndTheEngineStaysUsable) {
  VnBitmap* dst = Make(VnSurfaceFormatNative, 20, 20);
  VnBitmap* alphaDst = Make(VnSurfaceFormatAlpha8, 20, 20);
  VnBitmap* src = Make(VnSurfaceFormatNative, 8, 8);
  // Two-frame bitmaps make frame numbers 2 and 5 out of range, and twoMasks is refused as a mask.
  VnBitmap* twoFrames = Make(VnSurfaceFormatNative, 8, 8, 2);
  VnBitmap* nativeMask = Make(VnSurfaceFormatNative, 8, 8);
  VnBitmap* twoMasks = Make(VnSurfaceFormatAlpha8, 8, 8, 2);
  ASSERT_TRUE(dst && alphaDst && src && twoFrames && nativeMask && twoMasks);
  Paint(src, [](int x, int y) { return Opaque(x * 30, y * 30, 3); });
  VnSurface* source = Surface(src);
  // Baselines to show that refused calls take no reference on the source.
  const int32_t use = source->UseCount, ref = source->RefCount;
  const VnRect area = R(0, 0, 8, 8);
  const Quad q = Rectangle(0, 0, 8, 8);
  auto warp = [&](VnBitmap* d, int32_t df, VnBitmap* s, int32_t sf) {
    VnWarpBitmap(d, s, df, sf, q.x[0], q.y[0], 1, q.x[1], q.y[1], 1, q.x[2], q.y[2], 1, q.x[3], q.y[3], 1, kNoClip,
                 area, kWhite, kWhite, kWhite, kWhite, 0, 0);
  };
  auto filter = [&](VnBitmap* d, int32_t df, VnBitmap* s, VnBitmap* m) {
    VnFilterBitmap(d, s, m, df, 0.0f, kNoClip, area, P(0, 0), P(0, 0), 0, 0, 2, 0, 0, kRed, 255, 0);
  };
  struct Case {
    int32_t code;
    const void* pointer;
    int32_t number;
    std::function<void()> draw;
  } cases[] = {
      {156, alphaDst, 0, [&] { VnFillRectangle(alphaDst, 0, kNoClip, area, kRed, kRed, kRed, kRed, 0); }},
      {156, dst, 1, [&] { VnFillRectangle(dst, 1, kNoClip, area, kRed, kRed, kRed, kRed, 0); }},
      {156, nullptr, 0, [&] { VnDrawBorder(nullptr, 0, kNoClip, area, 2, kRed, kRed, kRed, kRed, 0); }},
      {159, dst, 3, [&] { VnDrawLine(dst, 3, kNoClip, P(0, 0), P(4, 4), kRed, kRed, 0); }},
      {160, alphaDst, 0,
       [&] { VnCopyBitmap(alphaDst, src, 0, 0, kNoClip, area, P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
      {163, src, 5, [&] { VnCopyBitmap(dst, src, 0, 5, kNoClip, area, P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
      {161, dst, -1,
       [&] { VnTileBitmap(dst, src, -1, 0, kNoClip, area, area, P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
      {164, nullptr, 0,
       [&] { VnTileBitmap(dst, nullptr, 0, 0, kNoClip, area, area, P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
      {162, alphaDst, 0, [&] { warp(alphaDst, 0, src, 0); }},
      {165, twoFrames, 2, [&] { warp(dst, 0, twoFrames, 2); }},
      {410, alphaDst, 0, [&] { filter(alphaDst, 0, src, nullptr); }},
      {411, twoFrames, 0, [&] { filter(dst, 0, twoFrames, nullptr); }},
      {411, nullptr, 0, [&] { filter(dst, 0, nullptr, nullptr); }},
      {412, nativeMask, 0, [&] { filter(dst, 0, src, nativeMask); }},
      {412, twoMasks, 0, [&] { filter(dst, 0, src, twoMasks); }},
  };
  for (const Case& k : cases) {
    k.draw();
    const std::string console = vntest::TakeConsole();
    // Each report carries the bitmap or pointer at fault and the offending frame number.
    EXPECT_NE(console.find(ErrorLine(k.code, k.pointer, k.number)), std::string::npos) << k.code << ": " << console;
    // dst never receives a task from any refused call.
    EXPECT_TRUE(Tasks(dst).empty()) << k.code;
  }
  EXPECT_EQ(source->UseCount, use);
  EXPECT_EQ(source->RefCount, ref);

  // No issue: the heap is exhausted and no issue buffer is ready. Every
  // operation reports 40, then its own error, and gives its counts back.
  {
    // Exhaustion only blocks a new issue if no ready buffer is cached.
    ASSERT_EQ(VnIssuesReady.Head, nullptr);
    // The heap stays exhausted until this object leaves the block.
    HeapExhaustion exhaustion;
    struct NoIssue {
      int32_t code;
      std::function<void()> draw;
    } noIssue[] = {
        {124, [&] { VnFillRectangle(dst, 0, kNoClip, area, kRed, kRed, kRed, kRed, 0); }},
        {124, [&] { VnDrawBorder(dst, 0, kNoClip, R(0, 0, 10, 10), 2, kRed, kRed, kRed, kRed, 0); }},
        {130, [&] { VnDrawLine(dst, 0, kNoClip, P(0, 0), P(4, 4), kRed, kRed, 0); }},
        {127, [&] { VnCopyBitmap(dst, src, 0, 0, kNoClip, area, P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
        {128, [&] { VnTileBitmap(dst, src, 0, 0, kNoClip, area, area, P(0, 0), kWhite, kWhite, kWhite, kWhite, 0); }},
        {129, [&] { warp(dst, 0, src, 0); }},
        {413, [&] { filter(dst, 0, src, nullptr); }},
    };
    for (const NoIssue& k : noIssue) {
      k.draw();
      const std::string console = vntest::TakeConsole();
      const size_t issueError = console.find(PlainErrorLine(40));
      const size_t own = console.find(ErrorLine(k.code, dst, 0));
      EXPECT_NE(issueError, std::string::npos) << k.code << ": " << console;
      EXPECT_NE(own, std::string::npos) << k.code << ": " << console;
      // The issue error is printed before the operation's own error.
      EXPECT_LT(issueError, own) << k.code;
      // One report per operation, also for the four edges of a border.
      EXPECT_EQ(console.find("code: " + std::to_string(k.code), own + 20), std::string::npos) << k.code;
      // A failed operation gives back anything it took on the source.
      EXPECT_EQ(source->UseCount, use) << k.code;
      EXPECT_EQ(source->RefCount, ref) << k.code;
    }
  }

  // Afterwards everything draws.
  Background(dst, kBlue);
  VnDrawLine(dst, 0, kNoClip, P(0, 19), P(4, 19), kRed, kRed, 0);
  VnFilterBitmap(dst, src, nullptr, 0, 0.5f, kNoClip, R(0, 10, 8, 18), P(0, 0), P(0, 0), 0, 0, 2, 0, 2, kRed, 255, 0);
  warp(dst, 0, src, 0);
  // Line, filter and warp each record one task.
  EXPECT_EQ(Tasks(dst).size(), 3u);
  VnFlushBitmap(dst);
  EXPECT_EQ(Pixel(dst, 3, 19), Opaque(255, 0, 0));
  // x 4 is the line's excluded end point.
  EXPECT_EQ(Pixel(dst, 4, 19), Opaque(0, 0, 255));
  EXPECT_EQ(source->UseCount, use);
  EXPECT_EQ(source->RefCount, ref);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(DrawTest, FullIssueBuffersAreFlushedBetweenOperations) {
  VnBitmap* src = Make(VnSurfaceFormatNative, 8, 8);
  VnBitmap* dst = Make(VnSurfaceFormatNative, 64, 64);
  ASSERT_TRUE(src && dst);
  Paint(src, [](int x, int y) { return Opaque(x * 30, y * 30, 3); });
  // Many more operations than one issue holds.
  for (int i = 0; i < 400; i++) {
    // x and y stay within 0..55, so each 8 × 8 copy fits inside the 64 × 64 destination.
    const int x = (i * 7) % 56, y = (i * 13) % 56;
    VnCopyBitmap(dst, src, 0, 0, kNoClip, R(x, y, x + 8, y + 8), P(0, 0), kWhite, kWhite, kWhite, kWhite, 1);
    VnDrawLine(dst, 0, kNoClip, P(x, y), P(y, x), kRed, kBlue, 1);
  }
  VnFlushBitmap(dst);
  // Every copy's reference was released through the intermediate flushes and the final one.
  EXPECT_EQ(Surface(src)->RefCount, Surface(src)->UseCount);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

}  // namespace

// Mapping the mask of a filter creates its surface and cleans the cache; a
// lazily loaded source mapped just before must survive that under a full
// cache, and every count returns to where it was.
TEST_F(DrawTest, SourceMappedFirstSurvivesTheCleaningWhileTheMaskIsMapped) {
  // A cache size of 1 makes every new mapping clean the cache.
  VnMaxSurfaceCacheSize = 1;
  VnBitmap* dst = Make(VnSurfaceFormatNative, 40, 40);
  VnBitmap* src = Load(DrawSmallIcon_Descriptor);
  VnBitmap* mask = Load(BitmapGlow_Descriptor);
  ASSERT_TRUE(dst && src && mask);
  // Baseline of discarded surfaces, to detect a discard during recording.
  const int32_t discarded = VnNoOfDiscardedSurfaces;
  const VnColor white = {255, 255, 255, 255};
  VnFilterBitmap(dst, src, mask, 0, 0.0f, R(0, 0, 40, 40), R(0, 0, 40, 40), P(0, 0), P(0, 0), 0, 0,
                 2, 0, 0, white, 255, 1);
  EXPECT_EQ(VnNoOfDiscardedSurfaces, discarded) << "a surface was taken while the filter recorded";
  VnFlushBitmap(dst);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // Afterwards the cache may take both again: nothing holds them any more.
  VnCleanSurfaceCache(nullptr);
  EXPECT_GE(VnNoOfDiscardedSurfaces, discarded);
  // Every cached surface ends with no reference beyond its uses.
  for (VnSurface* s = VnSurfaceCacheHead; s; s = s->Older) EXPECT_EQ(s->RefCount, s->UseCount);
}
