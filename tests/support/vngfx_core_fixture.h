// Test fixture of the graphics engine core (surface cache, glyph cache,
// issues and task execution): a fresh heap, the firmware's configuration,
// the core started and, at the end, stopped with every counter back to its
// start value. Helpers record tasks the way the drawing operations do.
#ifndef VNGFX_CORE_FIXTURE_H
#define VNGFX_CORE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnresfmt.h"

namespace vngfxtest {

// Short forms of the engine's colour, rectangle and point records.
inline VnColor C(int r, int g, int b, int a = 255) {
  return VnColor{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}
inline VnRect R(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return VnRect{x1, y1, x2, y2}; }
inline VnPoint P(int32_t x, int32_t y) { return VnPoint{x, y}; }

// A loaded one-surface bitmap of aFrames virtual frames (animated with a
// delay): the bitmap module's record, owner of its surface; the surface
// cache's discard decision reads it.
struct LoadedBitmap {
  VnBitmap Record{};
  VnBitmapFrame Frame{};
  VnSurface* Slot = nullptr;
  LoadedBitmap(int32_t aFrames, int32_t aDelay) {
    static const VnBitmapResource kResource{};
    Record.NoOfFrames = 1;
    Record.NoOfVirtFrames = aFrames;
    Record.FrameDelay = aDelay;
    Record.Resource = &kResource;
    Record.Frames = &Frame;
    Record.NoOfSurfaces = 1;
    Record.Surfaces = &Slot;
  }
  // Creates its surface as the bitmap module does (owner, tags).
  VnSurface* Map(int32_t aWidth, int32_t aHeight) {
    Slot = VnCreateSurface(VnSurfaceFormatNative, aWidth, aHeight, &Record,
                           reinterpret_cast<uintptr_t>(Record.Resource), 0);
    Frame.Surface = Slot;
    Record.FrameSize = VnPoint{aWidth, aHeight};
    return Slot;
  }
};

class GfxCore : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap(16u << 20);
    vntest::ClearConsole();
    saved_ = {VnMaxGlyphSurfaceWidth, VnMaxGlyphSurfaceHeight, VnMaxNoOfGlyphs, VnMaxIssueTasks,
              VnMaxSurfaceCacheSize};
    VnMaxGlyphSurfaceWidth = 256;
    VnMaxGlyphSurfaceHeight = 256;
    VnMaxNoOfGlyphs = 0;
    VnMaxIssueTasks = 100;
    VnMaxSurfaceCacheSize = 0x400000;
    Configure();
    resources_ = VnResourcesMemory;
    started_ = VnInitGfxCore() == 1;
    ASSERT_TRUE(started_);
  }
  void TearDown() override {
    if (started_) VnDoneGfxCore();
    EXPECT_EQ(VnResourcesMemory, resources_);
    EXPECT_EQ(VnSurfaceCacheHead, nullptr);
    EXPECT_EQ(VnNoOfGlyphs, 0);
    VnMaxGlyphSurfaceWidth = saved_[0];
    VnMaxGlyphSurfaceHeight = saved_[1];
    VnMaxNoOfGlyphs = saved_[2];
    VnMaxIssueTasks = saved_[3];
    VnMaxSurfaceCacheSize = saved_[4];
    VnTraceTasks(nullptr, nullptr, nullptr);
  }
  // Changes the configuration before the core starts.
  virtual void Configure() {}

  // Stops the core (the fixture then does not stop it again).
  void Stop() {
    VnDoneGfxCore();
    started_ = false;
  }

  bool started_ = false;
  int32_t resources_ = 0;
  std::vector<int32_t> saved_;
};

// Native pixels of a surface (read lock, waiting for pending drawing).
inline uint32_t NativePixel(VnSurface* aSurface, int32_t aX, int32_t aY) {
  VnSurfaceLock lock;
  if (!VnLockSurface(aSurface, aX, aY, 1, 1, 0, 0, VN_LOCK_READ, &lock)) return 0xDEADBEEFu;
  uint32_t value = *static_cast<uint32_t*>(lock.Memory.Pixel1);
  VnUnlockSurface(aSurface, &lock);
  return value;
}

// All pixels of a surface as bytes, row by row (read lock).
inline std::vector<uint8_t> Pixels(VnSurface* aSurface, int32_t aBytesPerPixel) {
  std::vector<uint8_t> out;
  VnSurfaceLock lock;
  if (!VnLockSurface(aSurface, 0, 0, aSurface->Width, aSurface->Height, 0, 0, VN_LOCK_READ, &lock))
    return out;
  for (int32_t y = 0; y < aSurface->Height; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock.Memory.Pixel1) + y * lock.Memory.Pitch1Y;
    out.insert(out.end(), row, row + aSurface->Width * aBytesPerPixel);
  }
  VnUnlockSurface(aSurface, &lock);
  return out;
}

// Fills the whole native surface with one value, directly (write lock).
inline void Clear(VnSurface* aSurface, uint32_t aValue, int32_t aBytesPerPixel = 4) {
  VnSurfaceLock lock;
  ASSERT_TRUE(VnLockSurface(aSurface, 0, 0, aSurface->Width, aSurface->Height, 0, 0, VN_LOCK_WRITE, &lock));
  for (int32_t y = 0; y < aSurface->Height; y++) {
    uint8_t* row = static_cast<uint8_t*>(lock.Memory.Pixel1) + y * lock.Memory.Pitch1Y;
    for (int32_t x = 0; x < aSurface->Width; x++) std::memcpy(row + x * aBytesPerPixel, &aValue, aBytesPerPixel);
  }
  VnUnlockSurface(aSurface, &lock);
}

// One task recorded as a drawing operation does: open the issue, data, task,
// done. The data record is copied into the issue.
template <class TData>
inline VnTask* Record(VnSurface* aDst, int16_t aKind, uint16_t aFlags, int32_t aX1, int32_t aY1,
                      int32_t aX2, int32_t aY2, const TData& aData, bool aDone = true) {
  VnIssue* issue = VnInitIssue(aDst, nullptr);
  if (issue == nullptr) return nullptr;
  void* data = VnAllocTaskData(issue, (int32_t)sizeof(TData));
  if (data == nullptr) return nullptr;
  std::memcpy(data, &aData, sizeof(TData));
  VnTask* task = VnAllocTask(issue, nullptr);
  if (task == nullptr) return nullptr;
  task->Kind = aKind;
  task->Flags = aFlags;
  task->X1 = (int16_t)aX1;
  task->Y1 = (int16_t)aY1;
  task->X2 = (int16_t)aX2;
  task->Y2 = (int16_t)aY2;
  task->Data = data;
  if (aDone) VnDoneIssue(aDst);
  return task;
}

inline VnTaskRect Rect(int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  return VnTaskRect{(int16_t)aX1, (int16_t)aY1, (int16_t)aX2, (int16_t)aY2};
}

// A solid fill that overwrites (flags 0x102) or blends (0x03).
inline VnTask* Fill(VnSurface* aDst, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2, uint32_t aColor,
                    bool aBlend = false) {
  VnFillTaskData data{Rect(aX1, aY1, aX2, aY2), {aColor, aColor, aColor, aColor}};
  return Record(aDst, VN_TASK_FILL, aBlend ? 0x03 : 0x102, aX1, aY1, aX2, aY2, data);
}

// A plain copy of the source's (sx, sy) to (x1, y1)..(x2, y2); the task
// holds one reference of the source, as the drawing operation gives it.
inline VnTask* Copy(VnSurface* aDst, VnSurface* aSrc, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2,
                    int32_t aSrcX, int32_t aSrcY, uint16_t aFlags = 0x100,
                    uint32_t aColor = 0xFFFFFFFFu) {
  VnCopyTaskData data{Rect(aX1, aY1, aX2, aY2), (int16_t)aSrcX, (int16_t)aSrcY, aSrc,
                      {aColor, aColor, aColor, aColor}};
  aSrc->RefCount++;
  VnTask* task = Record(aDst, VN_TASK_COPY, aFlags, aX1, aY1, aX2, aY2, data);
  if (task == nullptr) aSrc->RefCount--;
  return task;
}

// Whether the surface cache still lists a surface of the tag (a freed
// surface stays there until the cache or a shortage of memory gives it up).
inline bool CachedSurfaceOfTag(uintptr_t aTag1) {
  for (VnSurface* s = VnSurfaceCacheHead; s; s = s->Older)
    if (s->Tag1 == aTag1) return true;
  return false;
}

// Takes the whole heap in blocks (so that the next allocation fails) and
// gives it back on destruction.
class HeapExhaustion {
 public:
  HeapExhaustion() {
    for (int32_t size = 1 << 24; size >= 8; size /= 2) {
      void* p;
      while ((p = VnAlloc(size)) != nullptr) blocks_.push_back(p);
    }
  }
  ~HeapExhaustion() { Release(); }
  void Release() {
    for (void* p : blocks_) VnFree(p);
    blocks_.clear();
  }

 private:
  std::vector<void*> blocks_;
};

}  // namespace vngfxtest

#endif
