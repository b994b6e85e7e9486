// Fixture of the class-library tests that draw or load resources: a fresh
// heap of the board's size, the graphics engine started with the main
// loop's configuration, objects kept alive by locks for the test's time,
// and at the end everything collected, the engine stopped and the
// resources memory back where it was.
#ifndef VNCLASSLIB_FIXTURE_H
#define VNCLASSLIB_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/vntest.h"
#include "vngfx.h"

namespace vntest {

class ClassLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitHeap(0x800000 - 0x7F800);
    ClearConsole();
    saved_ = {VnMaxSurfaceCacheSize, VnMaxGlyphSurfaceWidth, VnMaxGlyphSurfaceHeight,
              VnLazyLoadBitmapsIfAnimatedOnly, VnDiscardBitmapsIfAnimatedOnly,
              VnPreserveFramebufferContent};
    VnMaxSurfaceCacheSize = 0x400000;
    VnMaxGlyphSurfaceWidth = 256;
    VnMaxGlyphSurfaceHeight = 256;
    VnLazyLoadBitmapsIfAnimatedOnly = 1;
    VnDiscardBitmapsIfAnimatedOnly = 1;
    resources_ = VnResourcesMemory;
    objects_ = VnObjectsMemory;
    ASSERT_EQ(VnInitGraphicsEngine(0), 1);
  }

  void TearDown() override {
    for (XObject* object : locked_) VnUnlockObject(object);
    locked_.clear();
    VnReclaimMemory();
    VnDoneGraphicsEngine();
    VnReleaseDecompressBuffers();
    EXPECT_EQ(VnObjectsMemory, objects_);
    EXPECT_EQ(VnResourcesMemory, resources_);
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(TakeConsole(), "");
    VnMaxSurfaceCacheSize = saved_[0];
    VnMaxGlyphSurfaceWidth = saved_[1];
    VnMaxGlyphSurfaceHeight = saved_[2];
    VnLazyLoadBitmapsIfAnimatedOnly = saved_[3];
    VnDiscardBitmapsIfAnimatedOnly = saved_[4];
    VnPreserveFramebufferContent = saved_[5];
  }

  // Locks the object until the end of the test (or Unlock).
  template <class T>
  T* Locked(T* aObject) {
    VnLockObject(VnObj(aObject));
    locked_.push_back(VnObj(aObject));
    return aObject;
  }
  template <class T>
  void Unlock(T* aObject) {
    VnUnlockObject(VnObj(aObject));
    locked_.erase(std::find(locked_.begin(), locked_.end(), VnObj(aObject)));
  }

  std::vector<XObject*> locked_;
  std::vector<int32_t> saved_;
  int32_t resources_ = 0;
  int32_t objects_ = 0;
};

// The native pixels (premultiplied alpha << 24 | red << 16 | green << 8 |
// blue) of a frame of an engine bitmap, row by row, once its drawing is done.
inline std::vector<uint32_t> FramePixels(VnBitmap* aBitmap, int32_t aFrame) {
  std::vector<uint32_t> pixels;
  const VnPoint size = aBitmap->FrameSize;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, aFrame, VnRect{0, 0, size.X, size.Y}, 1, 0);
  if (!lock) return pixels;
  for (int32_t y = 0; y < size.Y; y++) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lock->Pixel1) +
                                                            y * lock->PitchY1);
    pixels.insert(pixels.end(), row, row + size.X);
  }
  VnUnlockBitmap(lock);
  return pixels;
}

}  // namespace vntest

#endif
