// Task execution: the worker tables, the selection of a worker per task and
// what each task kind draws.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gfxdisplay.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vnemul.h"
#include "vngfx.h"
#include "vngfx_internal.h"

using vngfxtest::GfxCore;
using vngfxtest::Rect;

namespace {

class Tasks : public GfxCore {
 protected:
  // Surfaces from FrameBuffer are released here, since they never enter the surface cache. This
  // runs before GfxCore::TearDown, so the base fixture's cleanup happens last.
  void TearDown() override {
    for (VnSurface* s : frameBuffers_) {
      // An issue that is still open on the surface is dropped before the surface's handle and
      // memory go.
      if (s->Issue) vnissue::VnDropOpenIssue(s);
      GfxDestroySurface(static_cast<GfxSurface*>(s->Handle));
      delete s;
    }
    GfxCore::TearDown();
  }
  // A frame-buffer surface as the viewport holds it: not in the cache.
  VnSurface* FrameBuffer(int32_t aWidth, int32_t aHeight) {
    VnSurface* s = new VnSurface{};
    s->Format = VnSurfaceFormatFrameBuffer;
    s->Width = (int16_t)aWidth;
    // The width and height are narrowed to int16_t, so sizes above 32767 do not survive. Both
    // counts start at 1, as for a surface the viewport holds. No cache bookkeeping is done for it.
    s->Height = (int16_t)aHeight;
    s->UseCount = s->RefCount = 1;
    s->Handle = GfxCreateSurface(-1, aWidth, aHeight);
    // The surface is recorded so that TearDown destroys its handle and deletes it. Callers must
    // not pass it to VnFreeSurface.
    frameBuffers_.push_back(s);
    return s;
  }
  // Every surface created by FrameBuffer in the current test, in creation order.
  std::vector<VnSurface*> frameBuffers_;
};

// Memory of a whole surface (write lock without waiting), kept for direct
// calls of the emulation loops.
struct Locked {
  // The surface is kept so the destructor can unlock the same surface it locked.
  VnSurface* Surface;
  VnSurfaceLock Lock;
  // Locks the whole surface for task-destination writes. A failed lock is only recorded by
  // EXPECT_TRUE, so the object is still built and the test goes on.
  explicit Locked(VnSurface* aSurface) : Surface(aSurface) {
    EXPECT_TRUE(VnLockSurface(aSurface, 0, 0, aSurface->Width, aSurface->Height, 0, 256,
                              VN_LOCK_TASK_DESTINATION, &Lock));
  }
  // Unlocking in the destructor ends the lock when the enclosing block closes. Tests rely on this
  // to finish emulation before comparing bytes.
  ~Locked() { VnUnlockSurface(Surface, &Lock); }
  // The memory view inside the lock stays valid only while this object lives.
  VnSurfaceMemory* Memory() { return &Lock.Memory; }
};

// Writes bytes into a surface row by row.
void Fill8(VnSurface* aSurface, const std::vector<uint8_t>& aBytes, int32_t aPixelSize) {
  // Rows in aBytes are packed tightly, Width * aPixelSize bytes each. The surface rows are Pitch1Y
  // apart, so each row is copied on its own. aBytes must hold at least Width * Height * aPixelSize
  // bytes.
  Locked l(aSurface);
  for (int32_t y = 0; y < aSurface->Height; y++)
    std::memcpy(static_cast<uint8_t*>(l.Lock.Memory.Pixel1) + y * l.Lock.Memory.Pitch1Y,
                aBytes.data() + y * aSurface->Width * aPixelSize, (size_t)(aSurface->Width * aPixelSize));
}

// A pattern of native pixels.
void Pattern(VnSurface* aSurface, uint32_t aSeed) {
  // Four bytes per pixel, so only surfaces with 4-byte pixels may be passed here.
  std::vector<uint8_t> bytes((size_t)aSurface->Width * aSurface->Height * 4);
  uint32_t v = aSeed;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    // This is a linear congruential step, so the same seed always yields the same bytes. Tests
    // fill a surface and its reference with one seed so both start identical.
    v = v * 1103515245u + 12345u;
    // Setting 0x40 in the top byte keeps a at 64 or more, never zero. c is taken from the middle
    // bits of the state.
    uint32_t a = (v >> 24) | 0x40, c = (v >> 8) & 0xFF;
    // Each of the three low bytes is a value from c scaled by (a + 1) >> 8, so none can exceed a.
    // For example, with a = 64 and c = 255, the top low byte is 255 * 65 >> 8 = 64.
    uint32_t p = a << 24 | ((c * (a + 1)) >> 8) << 16 | (((c ^ 0x5A) * (a + 1)) >> 8) << 8 | ((c >> 1) * (a + 1) >> 8);
    std::memcpy(&bytes[i], &p, 4);
  }
  Fill8(aSurface, bytes, 4);
}

// Frame buffers are read with 2 bytes per pixel and every other surface with 4. Surfaces of other
// pixel sizes must not be passed here.
std::vector<uint8_t> Bytes(VnSurface* aSurface) {
  return vngfxtest::Pixels(aSurface, aSurface->Format == VnSurfaceFormatFrameBuffer ? 2 : 4);
}

}  // namespace

/*******************************************************************************
 * The tables, row by row
 ******************************************************************************/

TEST(WorkerTables, EveryRowNamesItsWorker) {
  // Each row is one expectation: the named table, a slot index, and the exact function pointer
  // expected there. nullptr stands for an empty slot.
  struct Row {
    const char* Table;
    int32_t Index;
    const void* Expected;
  };
  // The first eight Copy slots. Slots 6 and 7 repeat the gradient workers of slots 4 and 5.
  const void* const native[8] = {
      (const void*)VnCopyNativeRow,          (const void*)VnCopyNativeRowBlend,
      (const void*)VnCopyNativeRowSolid,     (const void*)VnCopyNativeRowSolidBlend,
      (const void*)VnCopyNativeRowGradient,  (const void*)VnCopyNativeRowGradientBlend,
      (const void*)VnCopyNativeRowGradient,  (const void*)VnCopyNativeRowGradientBlend};
  std::vector<Row> rows = {
      {"Line", 0, nullptr}, {"Line", 1, nullptr},
      {"Line", 2, (const void*)VnSetPixelSolid}, {"Line", 3, (const void*)VnSetPixelSolidBlend},
      {"Line", 4, (const void*)VnSetPixelSolid}, {"Line", 5, (const void*)VnSetPixelSolidBlend},
      {"Line", 6, nullptr}, {"Line", 7, nullptr}, {"Line", 8, nullptr},
      {"Line", 10, (const void*)VnScreenSetPixelSolid}, {"Line", 13, (const void*)VnScreenSetPixelSolidBlend},
      {"Line", 15, nullptr},
      {"Fill", 0, nullptr}, {"Fill", 1, nullptr},
      {"Fill", 2, (const void*)VnFillRowSolid}, {"Fill", 3, (const void*)VnFillRowSolidBlend},
      {"Fill", 4, (const void*)VnFillRowGradient}, {"Fill", 5, (const void*)VnFillRowGradientBlend},
      {"Fill", 6, (const void*)VnFillRowGradient}, {"Fill", 7, (const void*)VnFillRowGradientBlend},
      {"Fill", 8, nullptr},
      {"Fill", 10, (const void*)VnScreenFillRowSolid}, {"Fill", 11, (const void*)VnScreenFillRowSolidBlend},
      {"Fill", 12, (const void*)VnScreenFillRowGradient}, {"Fill", 15, (const void*)VnScreenFillRowGradientBlend},
      {"Copy", 8, (const void*)VnCopyIndex8Row}, {"Copy", 9, (const void*)VnCopyIndex8RowBlend},
      {"Copy", 14, (const void*)VnCopyIndex8RowGradient},
      {"Copy", 16, nullptr}, {"Copy", 17, nullptr},
      {"Copy", 18, (const void*)VnCopyAlpha8RowSolid}, {"Copy", 19, (const void*)VnCopyAlpha8RowSolidBlend},
      {"Copy", 20, (const void*)VnCopyAlpha8RowGradient}, {"Copy", 23, (const void*)VnCopyAlpha8RowGradientBlend},
      {"Copy", 24, (const void*)VnCopyRGB565Row}, {"Copy", 25, (const void*)VnCopyRGB565Row},
      {"Copy", 27, (const void*)VnCopyRGB565RowSolidBlend}, {"Copy", 30, (const void*)VnCopyRGB565RowGradient},
      {"Copy", 32, (const void*)VnScreenCopyNativeRow}, {"Copy", 33, (const void*)VnScreenCopyNativeRowBlend},
      {"Copy", 43, (const void*)VnScreenCopyIndex8RowSolidBlend}, {"Copy", 48, nullptr},
      {"Copy", 49, nullptr}, {"Copy", 50, (const void*)VnScreenCopyAlpha8RowSolid},
      {"Copy", 57, (const void*)VnScreenCopyRGB565Row}, {"Copy", 63, (const void*)VnScreenCopyRGB565RowGradientBlend},
      {"Affine", 0, (const void*)VnWarpNativeRow}, {"Affine", 1, (const void*)VnWarpNativeRowBlend},
      {"Affine", 2, (const void*)VnWarpNativeRowSolid}, {"Affine", 6, (const void*)VnWarpNativeRowGradient},
      {"Affine", 8, (const void*)VnWarpNativeRowFilter}, {"Affine", 9, (const void*)VnWarpNativeRowFilterBlend},
      {"Affine", 11, (const void*)VnWarpNativeRowFilterSolidBlend},
      {"Affine", 15, (const void*)VnWarpNativeRowFilterGradientBlend},
      {"Affine", 16, (const void*)VnWarpIndex8Row}, {"Affine", 28, (const void*)VnWarpIndex8RowFilterGradient},
      {"Affine", 32, nullptr}, {"Affine", 33, nullptr}, {"Affine", 40, nullptr}, {"Affine", 41, nullptr},
      {"Affine", 34, (const void*)VnWarpAlpha8RowSolid}, {"Affine", 42, (const void*)VnWarpAlpha8RowFilterSolid},
      {"Affine", 47, (const void*)VnWarpAlpha8RowFilterGradientBlend},
      {"Affine", 48, (const void*)VnWarpRGB565Row}, {"Affine", 49, (const void*)VnWarpRGB565Row},
      {"Affine", 56, (const void*)VnWarpRGB565RowFilter}, {"Affine", 57, (const void*)VnWarpRGB565RowFilter},
      {"Affine", 64, (const void*)VnScreenWarpNativeRow}, {"Affine", 98, (const void*)VnScreenWarpAlpha8RowSolid},
      {"Affine", 96, nullptr}, {"Affine", 113, (const void*)VnScreenWarpRGB565Row},
      {"Affine", 127, (const void*)VnScreenWarpRGB565RowFilterGradientBlend},
      {"Persp", 4, (const void*)VnWarpNativeRowGradient}, {"Persp", 5, (const void*)VnWarpNativeRowGradientBlend},
      {"Persp", 6, nullptr}, {"Persp", 7, nullptr}, {"Persp", 14, nullptr}, {"Persp", 15, nullptr},
      {"Persp", 12, (const void*)VnWarpNativeRowFilterGradient}, {"Persp", 38, nullptr},
      {"Persp", 36, (const void*)VnWarpAlpha8RowGradient}, {"Persp", 126, nullptr},
      {"Persp", 124, (const void*)VnScreenWarpRGB565RowFilterGradient},
      {"MaskTint", 0, nullptr}, {"MaskTint", 1, (const void*)VnFilterNativeMask},
      {"MaskTint", 2, (const void*)VnFilterNativeTintByOpacity},
      {"MaskTint", 3, (const void*)VnFilterNativeMaskTintByOpacity},
      {"MaskTint", 4, (const void*)VnFilterNativeTintByLuminance},
      {"MaskTint", 5, (const void*)VnFilterNativeMaskTintByLuminance},
      {"MaskTint", 6, nullptr}, {"MaskTint", 7, (const void*)VnFilterIndex8Mask},
      {"MaskTint", 14, (const void*)VnFilterAlpha8TintByOpacity},
      {"MaskTint", 23, (const void*)VnFilterRGB565MaskTintByLuminance},
      {"MaskTint", 24, nullptr}, {"MaskTint", 25, (const void*)VnScreenFilterNativeMask},
      {"MaskTint", 39, (const void*)VnScreenFilterAlpha8MaskTintByOpacity},
      {"MaskTint", 47, (const void*)VnScreenFilterRGB565MaskTintByLuminance},
      {"Blur", 0, (const void*)VnFilterNativeBlur}, {"Blur", 1, (const void*)VnFilterIndex8Blur},
      {"Blur", 2, nullptr}, {"Blur", 3, (const void*)VnFilterRGB565Blur},
      {"Blur", 4, (const void*)VnAlpha8FilterAlpha8Blur}, {"Blur", 5, (const void*)VnScreenFilterNativeBlur},
      {"Blur", 6, nullptr},
      {"CopyOnly", 0, (const void*)VnCopyNativeRow}, {"CopyOnly", 1, (const void*)VnCopyIndex8Row},
      {"CopyOnly", 2, (const void*)VnCopyAlpha8RowSolid}, {"CopyOnly", 3, (const void*)VnCopyRGB565Row},
      {"NoFilter", 0, (const void*)VnFilterNative}, {"NoFilter", 1, (const void*)VnScreenFilterNative},
  };
  // Appends the eight native rows to the Copy expectations.
  for (int32_t i = 0; i < 8; i++) rows.push_back({"Copy", i, native[i]});
  // Maps each table name to its base pointer and its declared entry count. The count bounds the
  // index check below.
  std::map<std::string, std::pair<const void* const*, int32_t>> tables = {
      {"Line", {(const void* const*)LineWorkers, VN_LINE_WORKERS}},
      {"Fill", {(const void* const*)FillWorkers, VN_FILL_WORKERS}},
      {"Copy", {(const void* const*)CopyWorkers, VN_COPY_WORKERS}},
      {"Affine", {(const void* const*)WarpAffineWorkers, VN_WARP_WORKERS}},
      {"Persp", {(const void* const*)WarpPerspWorkers, VN_WARP_WORKERS}},
      {"MaskTint", {(const void* const*)MaskTintWorkers, VN_MASK_TINT_WORKERS}},
      {"Blur", {(const void* const*)BlurWorkers, VN_BLUR_WORKERS}},
      {"CopyOnly", {(const void* const*)CopyOnlyWorkers, VN_COPY_ONLY_WORKERS}},
      {"NoFilter", {(const void* const*)NoFilterWorkers, VN_NO_FILTER_WORKERS}},
  };
  for (const Row& r : rows) {
    auto& t = tables.at(r.Table);
    // ASSERT rather than EXPECT, so a row with a bad index stops the test before reading past the
    // table.
    ASSERT_LT(r.Index, t.second);
    EXPECT_EQ(t.first[r.Index], r.Expected) << r.Table << "Workers[" << r.Index << "]";
  }
  // The perspective table is the affine one without the one-axis entries.
  for (int32_t i = 0; i < VN_WARP_WORKERS; i++) {
    // A slot counts as one-axis when its low three bits are 6 or 7. For example, slot 14 (14 & 7 =
    // 6) must be empty in the perspective table, while slot 12 (12 & 7 = 4) must equal the affine
    // entry.
    bool oneAxis = (i & 7) >= 6;
    EXPECT_EQ((const void*)WarpPerspWorkers[i], oneAxis ? nullptr : (const void*)WarpAffineWorkers[i]) << i;
  }
}

/*******************************************************************************
 * Selection by execution: the task draws what its named worker draws
 ******************************************************************************/

TEST_F(Tasks, VerticalOnlyGradientFillUsesTheSolidWorker) {
  // The corner colours are listed in the order top-left, top-right, bottom-right, bottom-left,
  // matching the comment in RotatedTextTurnsItsGradientWithIt. So {red, red, blue, blue} changes
  // only from top to bottom.
  const uint32_t red = VnPackColor(255, 0, 0, 255), blue = VnPackColor(0, 0, 255, 200);
  const struct {
    uint16_t Flags;
    VnFillRowProc Worker;
  } cases[] = {{0x106, VnFillRowSolid}, {0x07, VnFillRowSolidBlend}};
  for (const auto& c : cases) {
    VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 20, 16, nullptr, 0, 0);
    VnSurface* ref = VnCreateSurface(VnSurfaceFormatNative, 20, 16, nullptr, 0, 0);
    // Both surfaces get seed 1, so any difference after drawing comes from the fill alone.
    Pattern(s, 1);
    Pattern(ref, 1);
    // The gradient spans the record rectangle (2,1)-(18,15), which is 16 x 14, while the task
    // draws only (4,3)-(16,13).
    VnFillTaskData data{Rect(2, 1, 18, 15), {red, red, blue, blue}};
    vngfxtest::Record(s, VN_TASK_FILL, c.Flags, 4, 3, 16, 13, data);
    VnFlushTasks(s);
    {
      VnGradient g;
      VnInitColorGradient(16, 14, red, red, blue, blue, &g);
      Locked l(ref);
      // The reference is drawn 12 x 10 (16 - 4 by 13 - 3) at (4,3). The gradient offset (2,2) is
      // the task origin minus the rectangle origin: (4 - 2, 3 - 1).
      VnEmulateFill(l.Memory(), 4, 3, 12, 10, &g, 2, 2, c.Worker);
    }
    EXPECT_EQ(Bytes(s), Bytes(ref)) << c.Flags;
    // Rows are uniform only when no blending mixes in the patterned background.
    if (!(c.Flags & VN_TASK_BLEND)) {
      // Each row is one colour, changing from row to row.
      EXPECT_EQ(vngfxtest::NativePixel(s, 4, 5), vngfxtest::NativePixel(s, 15, 5));
      EXPECT_NE(vngfxtest::NativePixel(s, 4, 5), vngfxtest::NativePixel(s, 4, 10));
    }
    VnFreeSurface(s);
    VnFreeSurface(ref);
  }
}

TEST_F(Tasks, FillIntoTheFrameBufferUsesTheScreenBlock) {
  // Both buffers are frame buffers, so every task here runs against 2-byte pixels.
  VnSurface* fb = FrameBuffer(24, 10);
  VnSurface* ref = FrameBuffer(24, 10);
  const uint32_t c1 = VnPackColor(10, 200, 30, 255), c2 = VnPackColor(250, 20, 130, 255);
  const struct {
    uint16_t Flags;
    uint32_t Colors[4];
    VnFillRowProc Worker;
  } cases[] = {{0x102, {c1, c1, c1, c1}, VnScreenFillRowSolid},
               {0x104, {c1, c2, c1, c2}, VnScreenFillRowGradient},
               {0x05, {c1, c2, c2, c1}, VnScreenFillRowGradientBlend}};
  for (const auto& c : cases) {
    // Both buffers start from the same 2-byte fill, so any difference comes from the fill task
    // alone.
    vngfxtest::Clear(fb, 0x1234, 2);
    vngfxtest::Clear(ref, 0x1234, 2);
    VnFillTaskData data{Rect(0, 0, 24, 10), {c.Colors[0], c.Colors[1], c.Colors[2], c.Colors[3]}};
    // The task covers (1,1)-(23,9) inside a gradient rectangle that spans the whole 24 x 10
    // buffer.
    vngfxtest::Record(fb, VN_TASK_FILL, c.Flags, 1, 1, 23, 9, data);
    // Waiting on the surface runs its recorded tasks, the same as a flush.
    VnWaitForSurface(fb, 0);
    {
      VnGradient g;
      VnInitColorGradient(24, 10, c.Colors[0], c.Colors[1], c.Colors[2], c.Colors[3], &g);
      Locked l(ref);
      // The area is 22 x 8 (23 - 1 by 9 - 1). The offset (1,1) is the task origin minus the
      // rectangle origin (0,0).
      VnEmulateFill(l.Memory(), 1, 1, 22, 8, &g, 1, 1, c.Worker);
    }
    EXPECT_EQ(Bytes(fb), Bytes(ref)) << c.Flags;
  }
  // After the wait, no tasks remain pending and only the reference set by FrameBuffer is left.
  EXPECT_EQ(fb->PendingCount, 0);
  EXPECT_EQ(fb->RefCount, 1);
}

TEST_F(Tasks, CopiesSelectBySourceFormat) {
  const uint32_t tint = VnPackColor(255, 128, 0, 255), half = VnPackColor(255, 255, 255, 128);
  struct Case {
    int32_t Format;
    int32_t PixelSize;
    uint16_t Flags;
    uint32_t Color;
    VnCopyRowProc Worker;
  };
  const Case cases[] = {
      {VnSurfaceFormatAlpha8, 1, 0x102, tint, VnCopyAlpha8RowSolid},
      {VnSurfaceFormatAlpha8, 1, 0x03, tint, VnCopyAlpha8RowSolidBlend},
      {VnSurfaceFormatNative, 4, 0x100, ~0u, VnCopyNativeRow},
      {VnSurfaceFormatNative, 4, 0x01, ~0u, VnCopyNativeRowBlend},
      {VnSurfaceFormatNative, 4, 0x03, half, VnCopyNativeRowSolidBlend},
      {VnSurfaceFormatIndex8, 1, 0x102, half, VnCopyIndex8RowSolid},
      {VnSurfaceFormatRGB565, 2, 0x01, ~0u, VnCopyRGB565Row},
  };
  for (const Case& c : cases) {
    // The trace value format * 100 + flags tells the cases apart in a failure message.
    SCOPED_TRACE(c.Format * 100 + c.Flags);
    VnSurface* src = VnCreateSurface(c.Format, 12, 9, nullptr, 0, 0);
    std::vector<uint8_t> bytes((size_t)12 * 9 * c.PixelSize);
    // A byte ramp with step 37, wrapping modulo 256, gives each source byte a different value.
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)(i * 37 + 11);
    Fill8(src, bytes, c.PixelSize);
    // Index8 sources also need a colour table. All 256 entries are written under a CLUT write
    // lock.
    if (c.Format == VnSurfaceFormatIndex8) {
      VnSurfaceLock lock;
      ASSERT_TRUE(VnLockSurface(src, 0, 0, 12, 9, 0, 256, VN_LOCK_WRITE_CLUT, &lock));
      for (int i = 0; i < 256; i++) lock.Memory.Clut[i] = VnPackClutEntry(i, 255 - i, i / 2, i | 0x80);
      VnUnlockSurface(src, &lock);
    }
    VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 16, 12, nullptr, 0, 0);
    VnSurface* ref = VnCreateSurface(VnSurfaceFormatNative, 16, 12, nullptr, 0, 0);
    Pattern(dst, 7);
    Pattern(ref, 7);
    // The copied area (2,2)-(14,11) is exactly the 12 x 9 source, taken from source origin (0,0).
    vngfxtest::Copy(dst, src, 2, 2, 14, 11, 0, 0, c.Flags, c.Color);
    VnFlushTasks(dst);
    {
      VnGradient g;
      // A gradient with the same colour in all four corners, sized to the source, stands in for a
      // solid colour.
      VnInitColorGradient(12, 9, c.Color, c.Color, c.Color, c.Color, &g);
      Locked d(ref), s(src);
      // Both locks are held together. The reference is drawn at (2,2) with size 12 x 9 and
      // gradient offset (0,0), matching the recorded copy.
      VnEmulateCopy(d.Memory(), s.Memory(), 2, 2, 12, 9, 0, 0, &g, 0, 0, c.Worker);
    }
    EXPECT_EQ(Bytes(dst), Bytes(ref));
    // The copy's reference on the source was released by the flush, leaving only the creator's.
    EXPECT_EQ(src->RefCount, 1);
    for (VnSurface* s : {src, dst, ref}) VnFreeSurface(s);
  }
}

TEST_F(Tasks, EmptyEntriesAreNeverCalled) {
  VnSurface* src = VnCreateSurface(VnSurfaceFormatAlpha8, 4, 4, nullptr, 0, 0);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 4, 4, nullptr, 0, 0);
  // A plain copy from Alpha8 lands on CopyWorkers[16], which the table test expects to be nullptr.
  vngfxtest::Copy(dst, src, 0, 0, 4, 4, 0, 0, 0x100);  // plain copy of Alpha8: no such worker
  // Running the task must stop with a panic instead of calling through a null entry.
  VN_EXPECT_PANIC(VnFlushTasks(dst));
  // The fatal message names both the table and the slot that was empty.
  EXPECT_NE(vntest::TakeConsole().find("[FATAL ERROR] CopyWorkers 16"), std::string::npos);
}

TEST_F(Tasks, TileBandsRepeatTheTile) {
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 10, 10, nullptr, 0, 0);
  Pattern(src, 3);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 40, 20, nullptr, 0, 0);
  // Cleared to 0 so that any pixel outside the task area must stay 0.
  vngfxtest::Clear(dst, 0);
  // Tile (2, 3)-(7, 7): 5 x 4; the destination starts at offset (1, 2).
  VnTileTaskData data{Rect(5, 2, 20, 14), Rect(2, 3, 7, 7), 1, 2, src, {~0u, ~0u, ~0u, ~0u}};
  src->RefCount++;
  vngfxtest::Record(dst, VN_TASK_TILE, 0x100, 5, 2, 20, 14, data);
  VnFlushTasks(dst);
  for (int32_t y = 0; y < 20; y++)
    for (int32_t x = 0; x < 40; x++) {
      uint32_t expected = 0;
      if (x >= 5 && x < 20 && y >= 2 && y < 14)
        expected = vngfxtest::NativePixel(src, 2 + (x - 5 + 1) % 5, 3 + (y - 2 + 2) % 4);
      ASSERT_EQ(vngfxtest::NativePixel(dst, x, y), expected) << x << "," << y;
    }
  // Three tile widths across: three copies per band.
  VnSurface* dst2 = VnCreateSurface(VnSurfaceFormatNative, 15, 8, nullptr, 0, 0);
  // This area is 15 wide, three whole tile widths, with offset (0,0). So the tile repeats exactly
  // three times per band.
  VnTileTaskData exact{Rect(0, 0, 15, 8), Rect(2, 3, 7, 7), 0, 0, src, {~0u, ~0u, ~0u, ~0u}};
  src->RefCount++;
  vngfxtest::Record(dst2, VN_TASK_TILE, 0x100, 0, 0, 15, 8, exact);
  VnFlushTasks(dst2);
  for (int32_t x = 0; x < 15; x++)
    EXPECT_EQ(vngfxtest::NativePixel(dst2, x, 5), vngfxtest::NativePixel(src, 2 + x % 5, 4));
  EXPECT_EQ(src->RefCount, 1);
  for (VnSurface* s : {src, dst, dst2}) VnFreeSurface(s);
}

TEST_F(Tasks, LinesSetTheirPixelsWithoutTheSecondEnd) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 10, 10, nullptr, 0, 0);
  const uint32_t white = VnPackColor(255, 255, 255, 255);
  struct Case {
    int32_t X1, Y1, X2, Y2, Pixels;
  };
  // Each case lists the expected count of lit pixels. The second end is never set, so (0,0)-(3,0)
  // lights 3 pixels, a zero-length line lights none, and (9,9)-(0,0) lights 9.
  const Case cases[] = {{0, 0, 3, 0, 3}, {0, 0, 2, 1, 2}, {4, 4, 4, 4, 0}, {9, 9, 0, 0, 9}};
  for (const Case& c : cases) {
    vngfxtest::Clear(s, 0);
    VnLineTaskData data{(int16_t)c.X1, (int16_t)c.Y1, (int16_t)c.X2, (int16_t)c.Y2, white, white};
    vngfxtest::Record(s, VN_TASK_LINE, 0x02, 0, 0, 10, 10, data);
    VnFlushTasks(s);
    int n = 0;
    for (int32_t y = 0; y < 10; y++)
      for (int32_t x = 0; x < 10; x++) n += vngfxtest::NativePixel(s, x, y) != 0;
    EXPECT_EQ(n, c.Pixels) << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
  }
  // Clipped to the task's area.
  vngfxtest::Clear(s, 0);
  VnLineTaskData data{0, 5, 10, 5, white, white};
  // The line spans the whole row, but the task area covers only columns 3 to 5. So only those
  // columns may be lit.
  vngfxtest::Record(s, VN_TASK_LINE, 0x02, 3, 0, 6, 10, data);
  VnFlushTasks(s);
  for (int32_t x = 0; x < 10; x++) EXPECT_EQ(vngfxtest::NativePixel(s, x, 5) != 0, x >= 3 && x < 6) << x;
  VnFreeSurface(s);
}

TEST_F(Tasks, PolygonFillsItsEdgeList) {
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 16, 12, nullptr, 0, 0);
  vngfxtest::Clear(s, 0);
  // The issue is built by hand here, so the edge list can be placed right after the polygon data.
  VnIssue* issue = VnInitIssue(s, nullptr);
  auto* data = static_cast<VnPolygonTaskData*>(VnAllocTaskData(issue, sizeof(VnPolygonTaskData)));
  const uint32_t c = VnPackColor(0, 255, 0, 255);
  *data = VnPolygonTaskData{Rect(0, 0, 16, 12), 0, 0, {c, c, c, c}};
  const int32_t edges[] = {4, 2 * 16, 3 * 16, 10 * 16, 3 * 16, 10 * 16, 8 * 16, 2 * 16, 8 * 16, 2 * 16, 3 * 16, 0};
  void* e = VnAllocTaskData(issue, sizeof(edges));
  // The edge list must lie exactly where VnPolygonTaskEdges expects it, directly after the polygon
  // data. The assert checks that VnAllocTaskData placed it there.
  ASSERT_EQ(e, VnPolygonTaskEdges(data));
  std::memcpy(e, edges, sizeof(edges));
  VnTask* t = VnAllocTask(issue, nullptr);
  *t = VnTask{t->Next, VN_TASK_POLYGON, 0x02, 0, 0, 16, 12, data};
  // The issue is closed before the flush; the task is then executed by VnFlushTasks.
  VnDoneIssue(s);
  VnFlushTasks(s);
  for (int32_t y = 0; y < 12; y++)
    for (int32_t x = 0; x < 16; x++)
      EXPECT_EQ(vngfxtest::NativePixel(s, x, y) != 0, x >= 2 && x < 10 && y >= 3 && y < 8) << x << "," << y;
  VnFreeSurface(s);
}

TEST_F(Tasks, AffineWarpOfTheSourceRectangleOntoItselfIsACopy) {
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  Pattern(src, 9);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  vngfxtest::Clear(dst, 0);
  // The destination corners form (2,3)-(12,13) with w = 1. The source rectangle (4,1)-(14,11) has
  // the same 10 x 10 size, so the mapping is a pure shift by (+2,-2).
  VnWarpTaskData data{{{2, 3, 1}, {12, 3, 1}, {12, 13, 1}, {2, 13, 1}}, Rect(4, 1, 14, 11), src,
                      {~0u, ~0u, ~0u, ~0u}};
  src->RefCount++;
  vngfxtest::Record(dst, VN_TASK_WARP_SCALE, 0x100, 2, 3, 12, 13, data);
  VnFlushTasks(dst);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++) {
      bool inside = x >= 2 && x < 12 && y >= 3 && y < 13;
      // For example, destination (2,3) must hold source pixel (4,1).
      ASSERT_EQ(vngfxtest::NativePixel(dst, x, y), inside ? vngfxtest::NativePixel(src, x + 2, y - 2) : 0u)
          << x << "," << y;
    }
  // Corners far out of range saturate instead of overflowing.
  VnWarpTaskData far{{{-1e30f, 0, 1}, {1e30f, 0, 1}, {1e30f, 1e30f, 1}, {0, 1e30f, 1}}, Rect(0, 0, 16, 16),
                     src, {~0u, ~0u, ~0u, ~0u}};
  src->RefCount++;
  vngfxtest::Record(dst, VN_TASK_WARP_AFFINE, 0x00, 0, 0, 16, 16, far);
  VnFlushTasks(dst);
  EXPECT_EQ(src->RefCount, 1);
  VnFreeSurface(src);
  VnFreeSurface(dst);
}

TEST_F(Tasks, PerspectiveWarpUsesThePerspectiveTable) {
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 16, 16, nullptr, 0, 0);
  Pattern(src, 5);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 20, 20, nullptr, 0, 0);
  VnSurface* ref = VnCreateSurface(VnSurfaceFormatNative, 20, 20, nullptr, 0, 0);
  vngfxtest::Clear(dst, 0);
  vngfxtest::Clear(ref, 0);
  const uint32_t c = VnPackColor(255, 255, 255, 200);
  // The two right-hand corners have w = 0.5, so this mapping is a true perspective and not an
  // affine one.
  VnWarpTaskData data{{{1.5f, 2, 1}, {18, 1, 0.5f}, {17.25f, 18, 0.5f}, {2, 17, 1}}, Rect(0, 0, 16, 16), src,
                      {c, c, c, c}};
  src->RefCount++;
  vngfxtest::Record(dst, VN_TASK_WARP_PERSPECTIVE, 0x0B, 0, 0, 20, 20, data);  // filter, solid, blend
  VnFlushTasks(dst);
  {
    VnGradient g;
    VnInitColorGradient(16, 16, c, c, c, c, &g);
    Locked d(ref), s(src);
    VnEmulateWarp(d.Memory(), s.Memory(), 12, 16, 65536, 144, 8, 32768, 138, 144, 32768, 16, 136, 65536, 0, 0,
                  16, 16, 0, 0, 20, 20, &g, VnWarpNativeRowFilterSolidBlend);
  }
  EXPECT_EQ(Bytes(dst), Bytes(ref));
  for (VnSurface* s : {src, dst, ref}) VnFreeSurface(s);
}

/*******************************************************************************
 * Text
 ******************************************************************************/

TEST_F(Tasks, TextIsDrawnFromTheGlyphCacheInEveryOrientation) {
  // Only the address of font is used, as the font identity given to the glyph.
  int font = 0;
  // An asymmetric 4 x 3 glyph: an L with a dot.
  const uint8_t shape[3][4] = {{255, 0, 0, 255}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  VnGlyph* glyph = VnCreateGlyph(&font, 1, 0, 0, 4, 3, 4);
  int32_t placed;
  // The glyph must be placed in the glyph cache (result 1) before its pixels can be written.
  ASSERT_EQ(VnMapGlyph(glyph, &placed), 1);
  {
    VnSurfaceLock lock;
    // Pixels are written row by row through the cache lock's pitch, because the glyph sits inside
    // a shared cache surface.
    ASSERT_EQ(VnLockGlyphCache(glyph, VN_LOCK_GLYPH_WRITE, &lock), 1);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 4; x++)
        static_cast<uint8_t*>(lock.Memory.Pixel1)[y * lock.Memory.Pitch1Y + x] = shape[y][x];
    VnUnlockGlyphCache(glyph, &lock);
  }
  const uint32_t white = VnPackColor(255, 255, 255, 255);
  // The text frame is 12 x 6; the glyph at frame position (5, 2) (offset
  // (2, 1) plus the entry (3, 1)).
  const int32_t fw = 12, fh = 6, gu = 5, gv = 2;
  auto frameInk = [&](int32_t u, int32_t v) {
    return u >= gu && u < gu + 4 && v >= gv && v < gv + 3 && shape[v - gv][u - gu] != 0;
  };
  for (int32_t orientation : {0, 90, 180, 270}) {
    SCOPED_TRACE(orientation);
    bool turned = orientation == 90 || orientation == 270;
    // At 90 and 270 degrees the frame is turned, so its 12 x 6 size becomes a 6 x 12 destination
    // area. At 90 degrees, for example, the area is (3,4)-(9,16).
    const int32_t x1 = 3, y1 = 4, x2 = x1 + (turned ? fh : fw), y2 = y1 + (turned ? fw : fh);
    VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 24, 24, nullptr, 0, 0);
    vngfxtest::Clear(s, 0);
    VnIssue* issue = VnInitIssue(s, nullptr);
    auto* text = static_cast<VnTextTaskData*>(VnAllocTaskData(issue, sizeof(VnTextTaskData)));
    *text = VnTextTaskData{Rect(x1, y1, x2, y2), 2, 1, 1, (int16_t)orientation, {white, white, white, white}};
    auto* entry = static_cast<VnTextTaskGlyph*>(VnAllocTaskData(issue, sizeof(VnTextTaskGlyph)));
    *entry = VnTextTaskGlyph{3, 1, glyph};
    // The task's lock on the glyph is taken by hand here, and running the task must give it back.
    glyph->LockCount++;  // the task's lock
    VnTask* t = VnAllocTask(issue, nullptr);
    *t = VnTask{t->Next, VN_TASK_TEXT, 0x02, (int16_t)x1, (int16_t)y1, (int16_t)x2, (int16_t)y2, text};
    VnDoneIssue(s);
    VnFlushTasks(s);
    for (int32_t y = 0; y < 24; y++)
      for (int32_t x = 0; x < 24; x++) {
        bool ink = false;
        if (x >= x1 && x < x2 && y >= y1 && y < y2) {
          int32_t u, v;
          switch (orientation) {
            // At 90 degrees, frame u runs up the destination and v runs right. For example, with
            // (3,4)-(9,16), pixel (3,15) gives u = 0 and v = 0.
            case 90: u = y2 - 1 - y; v = x - x1; break;
            case 180: u = x2 - 1 - x; v = y2 - 1 - y; break;
            case 270: u = y - y1; v = x2 - 1 - x; break;
            default: u = x - x1; v = y - y1; break;
          }
          ink = frameInk(u, v);
        }
        ASSERT_EQ(vngfxtest::NativePixel(s, x, y), ink ? 0xFFFFFFFFu : 0u) << x << "," << y;
      }
    // Only the lock held before this iteration remains, so the task's lock was released.
    EXPECT_EQ(glyph->LockCount, 1);
    VnFreeSurface(s);
  }
}

TEST_F(Tasks, RotatedTextTurnsItsGradientWithIt) {
  int font = 0;
  VnGlyph* glyph = VnCreateGlyph(&font, 1, 0, 0, 8, 4, 8);
  int32_t placed;
  ASSERT_EQ(VnMapGlyph(glyph, &placed), 1);
  {
    VnSurfaceLock lock;
    ASSERT_EQ(VnLockGlyphCache(glyph, VN_LOCK_GLYPH_WRITE, &lock), 1);
    // All 8 x 4 glyph pixels are set to 255, so every pixel is inked and only the gradient varies
    // across the box.
    for (int y = 0; y < 4; y++) std::memset(static_cast<uint8_t*>(lock.Memory.Pixel1) + y * lock.Memory.Pitch1Y, 255, 8);
    VnUnlockGlyphCache(glyph, &lock);
  }
  // The box is 8 x 4 in the text frame, drawn at 0 and at 180 degrees with
  // a horizontal gradient from red (TL, BL) to blue (TR, BR) of the box.
  const uint32_t red = VnPackColor(255, 0, 0, 255), blue = VnPackColor(0, 0, 255, 255);
  uint32_t at0[8], at180[8];
  for (int32_t orientation : {0, 180}) {
    VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 8, 4, nullptr, 0, 0);
    vngfxtest::Clear(s, 0);
    VnIssue* issue = VnInitIssue(s, nullptr);
    auto* text = static_cast<VnTextTaskData*>(VnAllocTaskData(issue, sizeof(VnTextTaskData)));
    *text = VnTextTaskData{Rect(0, 0, 8, 4), 0, 0, 1, (int16_t)orientation, {red, blue, blue, red}};
    auto* entry = static_cast<VnTextTaskGlyph*>(VnAllocTaskData(issue, sizeof(VnTextTaskGlyph)));
    *entry = VnTextTaskGlyph{0, 0, glyph};
    glyph->LockCount++;
    VnTask* t = VnAllocTask(issue, nullptr);
    *t = VnTask{t->Next, VN_TASK_TEXT, 0x04, 0, 0, 8, 4, text};
    VnDoneIssue(s);
    VnFlushTasks(s);
    // Row 1 is sampled at both orientations and stored for the comparison below.
    for (int32_t x = 0; x < 8; x++) (orientation ? at180 : at0)[x] = vngfxtest::NativePixel(s, x, 1);
    VnFreeSurface(s);
  }
  // The destination's colours stay where the record puts them: red on the
  // left, blue on the right, whatever the orientation.
  EXPECT_GT((at0[0] >> 16) & 0xFF, (at0[7] >> 16) & 0xFF);
  EXPECT_GT((at180[0] >> 16) & 0xFF, (at180[7] >> 16) & 0xFF);
  EXPECT_LT(at180[0] & 0xFF, at180[7] & 0xFF);
}

/*******************************************************************************
 * Filter
 ******************************************************************************/

namespace {

// Two box-blur passes with divisor 2r + 1 everywhere (the window not stopped
// at the frame): the rounding of the blur workers, rows first.
std::vector<uint32_t> BoxBlur(const std::vector<uint32_t>& aChannel, int32_t aW, int32_t aH, int32_t aR) {
  // This is a 16.16 reciprocal of the divisor, rounded up. For r = 7 it is 65536 / 15 + 1 = 4370,
  // so a full window of 255s sums to 3825 and 3825 * 4370 >> 16 gives 255.
  const uint32_t inv = 0x10000u / (uint32_t)(2 * aR + 1) + 1;
  std::vector<uint32_t> rows(aChannel.size()), out(aChannel.size());
  for (int32_t y = 0; y < aH; y++)
    for (int32_t x = 0; x < aW; x++) {
      uint32_t sum = 0;
      for (int32_t k = x - aR; k <= x + aR; k++)
        if (k >= 0 && k < aW) sum += aChannel[y * aW + k];
      // The row pass runs first, and the column pass below reads these row results.
      rows[y * aW + x] = (sum * inv) >> 16;
    }
  for (int32_t y = 0; y < aH; y++)
    for (int32_t x = 0; x < aW; x++) {
      uint32_t sum = 0;
      for (int32_t k = y - aR; k <= y + aR; k++)
        if (k >= 0 && k < aH) sum += rows[k * aW + x];
      out[y * aW + x] = (sum * inv) >> 16;
    }
  return out;
}

VnFilterTaskData FilterData(VnSurface* aSource, VnSurface* aMask, int32_t aW, int32_t aH, int16_t aRadius) {
  // Value-initialised, so every field not set below starts at zero.
  VnFilterTaskData d{};
  d.Rect = Rect(0, 0, aW, aH);
  d.SrcFrame = Rect(0, 0, aSource->Width, aSource->Height);
  d.Source = aSource;
  d.Mask = aMask;
  // The mask frame is set only when there is a mask, so without one it stays zeroed.
  if (aMask) d.MaskFrame = Rect(0, 0, aMask->Width, aMask->Height);
  d.BlurRadius = aRadius;
  // A tint factor of 1 and opacity 255 are the starting values; tests change them as needed.
  d.TintFactor = 1.0f;
  d.Opacity = 255;
  return d;
}

VnTask* RecordFilter(VnSurface* aDst, const VnFilterTaskData& aData, uint16_t aFlags = 0x100) {
  // One reference is taken for each surface the task uses. Running the task releases them, and the
  // tests check that RefCount returns to 1.
  aData.Source->RefCount++;
  if (aData.Mask) aData.Mask->RefCount++;
  return vngfxtest::Record(aDst, VN_TASK_FILTER, aFlags, aData.Rect.X1, aData.Rect.Y1, aData.Rect.X2,
                           aData.Rect.Y2, aData);
}

}  // namespace

TEST_F(Tasks, BlurOfRadius8UsesBoxRadius7InTwoPasses) {
  const int32_t w = 40, h = 30;
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  std::vector<uint32_t> channel((size_t)w * h, 0);
  std::vector<uint8_t> bytes((size_t)w * h * 4, 0);
  // Only a 10 x 12 block (x 12 to 21, y 8 to 19) is non-zero, so the blur spreads into a black
  // surround.
  for (int32_t y = 8; y < 20; y++)
    for (int32_t x = 12; x < 22; x++) {
      uint32_t v = (uint32_t)(y * 13 + x * 5) & 0xFF;
      channel[y * w + x] = v;
      // All four bytes of the pixel get v, so every channel carries the same value and a single
      // channel models the result.
      std::memset(&bytes[(y * w + x) * 4], (int)v, 4);
    }
  Fill8(src, bytes, 4);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  // The destination starts as all ones, so a pixel the filter fails to write cannot match the
  // expected values.
  vngfxtest::Clear(dst, 0xFFFFFFFFu);
  RecordFilter(dst, FilterData(src, nullptr, w, h, 8));
  VnFlushTasks(dst);
  // The expectation for radius 8 is two box passes of radius 7.
  std::vector<uint32_t> expected = BoxBlur(channel, w, h, 7);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint32_t e = expected[y * w + x];
      // All four channels of each pixel must equal the modelled value.
      ASSERT_EQ(vngfxtest::NativePixel(dst, x, y), e << 24 | e << 16 | e << 8 | e) << x << "," << y;
    }
  EXPECT_EQ(src->RefCount, 1);
  // The scratch surface was given back (and the cache keeps it for reuse).
  EXPECT_EQ(VnSurfaceCacheHead->UseCount, 0);
  VnFreeSurface(src);
  VnFreeSurface(dst);
}

TEST_F(Tasks, MaskAndTintWithoutBlurUseTheMaskAndNoMaskTwins) {
  const int32_t w = 16, h = 12;
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  Pattern(src, 11);
  VnSurface* mask = VnCreateSurface(VnSurfaceFormatAlpha8, 8, 6, nullptr, 0, 0);
  std::vector<uint8_t> m(8 * 6);
  for (size_t i = 0; i < m.size(); i++) m[i] = (uint8_t)(i * 29);
  Fill8(mask, m, 1);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  VnSurface* ref = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  Pattern(dst, 2);
  Pattern(ref, 2);
  VnFilterTaskData data = FilterData(src, mask, w, h, 0);
  // With offsets (-3,-2), mask pixel (0,0) lies at destination (3,2). The 8 x 6 mask then covers
  // columns 3 to 10 and rows 2 to 7.
  data.MaskX = -3;  // the mask lies at (3, 2) of the destination
  data.MaskY = -2;
  data.OutsideMask = 1;
  data.TintMode = VN_TINT_BY_OPACITY;
  data.TintFactor = 0.5f;
  data.TintColor = VnPackColor(0, 128, 255, 255);
  data.Opacity = 200;
  RecordFilter(dst, data, 0x101);
  VnFlushTasks(dst);
  {
    VnGradient g;
    VnInitSingleColorGradient(data.TintColor, &g);
    VnGradientRow tint;
    // The tint row holds the tint colour's left value with a step of 0, so the tint is constant
    // along each row.
    for (int c = 0; c < 4; c++) tint.Channel[c] = {g.Channel[c].Left, 0};
    Locked d(ref), s(src), k(mask);
    // The reference emulation is passed both workers: the masked one for pixels inside the mask
    // and the unmasked one for pixels outside it.
    VnEmulateMaskTintFilter(d.Memory(), s.Memory(), k.Memory(), 0, 0, w, h, 0, 0, -3, -2, 0, 0, 8, 6, 1, &tint,
                            127, 200, 1, VnFilterNativeMaskTintByOpacity, VnFilterNativeTintByOpacity);
  }
  EXPECT_EQ(Bytes(dst), Bytes(ref));
  EXPECT_EQ(src->RefCount, 1);
  EXPECT_EQ(mask->RefCount, 1);
  for (VnSurface* s : {src, mask, dst, ref}) VnFreeSurface(s);
}

TEST_F(Tasks, BlurWithAFullMaskDrawsAsThePlainBlurInBothOrders) {
  const int32_t w = 24, h = 20;
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  Pattern(src, 21);
  VnSurface* mask = VnCreateSurface(VnSurfaceFormatAlpha8, w, h, nullptr, 0, 0);
  // With every mask byte at 255, masking should leave the blurred result unchanged.
  Fill8(mask, std::vector<uint8_t>((size_t)w * h, 255), 1);
  VnSurface* plain = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
  vngfxtest::Clear(plain, 0);
  VnFilterTaskData p = FilterData(src, nullptr, w, h, 5);
  // Bounded is set here and in each masked run below, so all three draws use the same setting.
  p.Bounded = 1;
  RecordFilter(plain, p);
  VnFlushTasks(plain);
  // Both values of MaskFirst must give the plain blur byte for byte.
  for (uint8_t maskFirst : {0, 1}) {
    SCOPED_TRACE(maskFirst);
    VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
    vngfxtest::Clear(dst, 0);
    VnFilterTaskData d = FilterData(src, mask, w, h, 5);
    d.Bounded = 1;
    d.MaskFirst = maskFirst;
    RecordFilter(dst, d);
    VnFlushTasks(dst);
    EXPECT_EQ(Bytes(dst), Bytes(plain));
    VnFreeSurface(dst);
  }
  for (VnSurface* s : {src, mask, plain}) VnFreeSurface(s);
}

TEST_F(Tasks, BlurredAlpha8OutsideTheMaskUsesTheWorkerWithoutMask) {
  const int32_t w = 20, h = 16;
  VnSurface* src = VnCreateSurface(VnSurfaceFormatAlpha8, w, h, nullptr, 0, 0);
  std::vector<uint8_t> a((size_t)w * h);
  // Alpha values from mixing i * 53 with i >> 3, so the samples vary across the surface.
  for (size_t i = 0; i < a.size(); i++) a[i] = (uint8_t)((i * 53) ^ (i >> 3));
  Fill8(src, a, 1);
  VnSurface* mask = VnCreateSurface(VnSurfaceFormatAlpha8, 6, h, nullptr, 0, 0);
  Fill8(mask, std::vector<uint8_t>((size_t)6 * h, 90), 1);
  const uint32_t tint = VnPackColor(40, 200, 90, 255);
  auto draw = [&](VnSurface* aMask) {
    VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, w, h, nullptr, 0, 0);
    vngfxtest::Clear(dst, 0);
    VnFilterTaskData d = FilterData(src, aMask, w, h, 3);
    // The 6-wide mask then covers destination columns 7 to 12, as the comparison below assumes.
    d.MaskX = -7;  // the mask covers destination columns 7 to 12
    d.OutsideMask = 1;
    d.TintMode = VN_TINT_BY_OPACITY;
    d.TintColor = tint;
    RecordFilter(dst, d);
    VnFlushTasks(dst);
    return dst;
  };
  VnSurface* masked = draw(mask);
  // The same filter with no mask gives the output that the pixels outside the mask must match.
  VnSurface* unmasked = draw(nullptr);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      if (x < 7 || x >= 13)
        ASSERT_EQ(vngfxtest::NativePixel(masked, x, y), vngfxtest::NativePixel(unmasked, x, y)) << x << "," << y;
  for (VnSurface* s : {src, mask, masked, unmasked}) VnFreeSurface(s);
}

TEST_F(Tasks, BlurWithoutScratchMemoryReportsAndSkipsTheTask) {
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 64, 64, nullptr, 0, 0);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 64, 64, nullptr, 0, 0);
  vngfxtest::Clear(dst, 0x11223344u);
  struct Case {
    bool Mask;
    uint8_t MaskFirst;
    int32_t Error;
  };
  VnSurface* mask = VnCreateSurface(VnSurfaceFormatAlpha8, 64, 64, nullptr, 0, 0);
  // Each case expects its own error code: 420 without a mask, 421 with the mask applied first, 423
  // with the mask applied after.
  for (const Case& c : {Case{false, 0, 420}, Case{true, 1, 421}, Case{true, 0, 423}}) {
    VnFilterTaskData d = FilterData(src, c.Mask ? mask : nullptr, 64, 64, 4);
    d.MaskFirst = c.MaskFirst;
    RecordFilter(dst, d);
    {
      // The heap stays exhausted only inside this block, so just the flush runs without memory.
      vngfxtest::HeapExhaustion full;
      VnFlushTasks(dst);
    }
    std::string console = vntest::TakeConsole();
    EXPECT_NE(console.find("VNTR ERROR: code: " + std::to_string(c.Error)), std::string::npos)
        << c.Error << console;
    // The skipped task must leave the destination's clear colour in place.
    EXPECT_EQ(vngfxtest::NativePixel(dst, 10, 10), 0x11223344u);
  }
  // The task's references are released even though the task was skipped.
  EXPECT_EQ(src->RefCount, 1);
  EXPECT_EQ(mask->RefCount, 1);
  for (VnSurface* s : {src, dst, mask}) VnFreeSurface(s);
}

/*******************************************************************************
 * Locks, trace and unknown kinds
 ******************************************************************************/

TEST_F(Tasks, LocksAreKeptAcrossTasksAndReleasedAtTheEnd) {
  // These are static because the lambda captures nothing and must convert to a plain function
  // pointer.
  static std::vector<int32_t> dstLocks, srcLocks;
  static VnSurface* dstSeen;
  dstLocks.clear();
  srcLocks.clear();
  VnTraceTasks(
      [](VnSurface* aSurface, VnTask*, void*, void*) {
        dstSeen = aSurface;
        dstLocks.push_back(aSurface->LockCount);
        // -1 is recorded when no source surface is set while a task is traced.
        srcLocks.push_back(VnSrcSurface ? VnSrcSurface->LockCount : -1);
      },
      nullptr, nullptr);
  VnSurface* src = VnCreateSurface(VnSurfaceFormatNative, 8, 8, nullptr, 0, 0);
  VnSurface* dst = VnCreateSurface(VnSurfaceFormatNative, 32, 8, nullptr, 0, 0);
  // Three copies, each to its own 8-column band, followed by one fill.
  for (int i = 0; i < 3; i++) vngfxtest::Copy(dst, src, i * 8, 0, i * 8 + 8, 8, 0, 0);
  VnTask* odd = vngfxtest::Fill(dst, 24, 0, 32, 8, 0);
  // A kind the executor does not know is still traced, so four trace calls are expected.
  odd->Kind = 11;  // unknown kind: nothing drawn, still traced
  VnFlushTasks(dst);
  EXPECT_EQ(dstSeen, dst);
  // A count of 1 at every task shows that the locks are taken once for the whole run and not once
  // per task.
  EXPECT_EQ(dstLocks, (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(srcLocks, (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(dst->LockCount, 0);
  EXPECT_EQ(src->LockCount, 0);
  // Both globals are cleared after the run, so no stale surface pointer is left behind.
  EXPECT_EQ(VnDstSurface, nullptr);
  EXPECT_EQ(VnSrcSurface, nullptr);
  EXPECT_EQ(dst->UseCount, 1);
  EXPECT_EQ(src->RefCount, 1);
  VnFreeSurface(src);
  VnFreeSurface(dst);
}

TEST_F(Tasks, TaskOnAConstantDestinationIsSkipped) {
  // A static array starts zeroed, so any write by the fill would show as a non-zero pixel.
  static uint32_t pixels[16];
  VnSurfaceMemory memory = {pixels, 4, 16, nullptr, 0, 0, nullptr};
  // This surface is built over caller-owned memory in place of allocated memory.
  VnSurface* s = VnCreateConstSurface(VnSurfaceFormatNative, 4, 4, nullptr, 1, 0, &memory);
  ASSERT_NE(s, nullptr);
  vngfxtest::Fill(s, 0, 0, 4, 4, 0xFFFFFFFFu);
  VnFlushTasks(s);
  // Every pixel must still be zero, which shows the fill task was skipped.
  for (uint32_t p : pixels) EXPECT_EQ(p, 0u);
  VnFreeSurface(s);
}
