// A frame-buffer bitmap as the viewport embeds it: format -1, one frame at
// (0, 0) whose surface is a frame buffer outside the surface cache. The
// engine core must be running while one exists.
#ifndef VNFRAMEBUFFER_BITMAP_H
#define VNFRAMEBUFFER_BITMAP_H

#include <cstdint>

#include "gfxdisplay.h"
#include "vngfx.h"
#include "vngfx_internal.h"

namespace vngfxtest {

struct FrameBufferBitmap {
  VnBitmap Bitmap{};
  VnBitmapFrame Frame{};
  VnSurface Surface{};
  VnSurface* Slot = nullptr;
  FrameBufferBitmap(int32_t aWidth, int32_t aHeight) {
    Surface.Format = VnSurfaceFormatFrameBuffer;
    Surface.Width = (int16_t)aWidth;
    Surface.Height = (int16_t)aHeight;
    Surface.UseCount = Surface.RefCount = 1;
    Surface.Handle = GfxCreateSurface(-1, aWidth, aHeight);
    Slot = &Surface;
    Frame.Surface = &Surface;
    Bitmap.Format = VnSurfaceFormatFrameBuffer;
    Bitmap.FrameSize = VnPoint{aWidth, aHeight};
    Bitmap.NoOfFrames = Bitmap.NoOfVirtFrames = 1;
    Bitmap.Frames = &Frame;
    Bitmap.NoOfSurfaces = 1;
    Bitmap.Surfaces = &Slot;
  }
  FrameBufferBitmap(const FrameBufferBitmap&) = delete;
  FrameBufferBitmap& operator=(const FrameBufferBitmap&) = delete;
  ~FrameBufferBitmap() {
    if (Surface.Issue) vnissue::VnDropOpenIssue(&Surface);
    GfxDestroySurface(static_cast<GfxSurface*>(Surface.Handle));
  }
  // The RGB565 pixels, row by row, once the pending drawing is done.
  const uint16_t* Pixels() {
    VnFlushTasks(&Surface);
    return static_cast<const uint16_t*>(static_cast<GfxSurface*>(Surface.Handle)->Pixel);
  }
};

}  // namespace vngfxtest

#endif
