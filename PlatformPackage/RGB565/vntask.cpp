/*
 * Graphics engine: execution of flushed issues. Each task's row worker is
 * chosen from the worker tables below, one row per case, by the task's
 * worker bits, the source format and whether the destination is the frame
 * buffer (the Screen block); the matching emulation loop then walks the
 * task's area.
 */
#include "vnemul.h"
#include "vnerrors.h"
#include "vngfx.h"
#include "vngfx_core.h"
#include "vngfx_internal.h"
#include "vnminmax.h"
#include "vnpolygon.h"
#include "vncolorformat.h"
#if !VN_SEPARATE_SCREEN_FORMAT
#include "vnscreen_native.h"
#endif

/*******************************************************************************
 * Worker tables
 *
 * Blocks of the copy pattern, by worker bits: plain, Blend, Solid,
 * SolidBlend, Gradient, GradientBlend, and Gradient, GradientBlend again for
 * a gradient along one axis only (0x06). Null: never requested.
 ******************************************************************************/

#define VN_COPY_BLOCK(aPlain, aBlend, aPrefix)                                              \
  aPlain, aBlend, aPrefix##Solid, aPrefix##SolidBlend, aPrefix##Gradient, aPrefix##GradientBlend, \
      aPrefix##Gradient, aPrefix##GradientBlend

const VnSetPixelProc LineWorkers[VN_LINE_WORKERS] = {
    /* native  */ nullptr, nullptr, VnSetPixelSolid, VnSetPixelSolidBlend,
    /*         */ VnSetPixelSolid, VnSetPixelSolidBlend, nullptr, nullptr,
    /* screen  */ nullptr, nullptr, VnScreenSetPixelSolid, VnScreenSetPixelSolidBlend,
    /*         */ VnScreenSetPixelSolid, VnScreenSetPixelSolidBlend, nullptr, nullptr,
};

const VnFillRowProc FillWorkers[VN_FILL_WORKERS] = {
    /* native  */ nullptr, nullptr, VnFillRowSolid, VnFillRowSolidBlend,
    /*         */ VnFillRowGradient, VnFillRowGradientBlend, VnFillRowGradient, VnFillRowGradientBlend,
    /* screen  */ nullptr, nullptr, VnScreenFillRowSolid, VnScreenFillRowSolidBlend,
    /*         */ VnScreenFillRowGradient, VnScreenFillRowGradientBlend, VnScreenFillRowGradient,
    /*         */ VnScreenFillRowGradientBlend,
};

const VnCopyRowProc CopyWorkers[VN_COPY_WORKERS] = {
    /* Native  */ VN_COPY_BLOCK(VnCopyNativeRow, VnCopyNativeRowBlend, VnCopyNativeRow),
    /* Index8  */ VN_COPY_BLOCK(VnCopyIndex8Row, VnCopyIndex8RowBlend, VnCopyIndex8Row),
    /* Alpha8  */ VN_COPY_BLOCK(nullptr, nullptr, VnCopyAlpha8Row),
    /* RGB565  */ VN_COPY_BLOCK(VnCopyRGB565Row, VnCopyRGB565Row, VnCopyRGB565Row),
    /* screen: Native */ VN_COPY_BLOCK(VnScreenCopyNativeRow, VnScreenCopyNativeRowBlend, VnScreenCopyNativeRow),
    /* Index8  */ VN_COPY_BLOCK(VnScreenCopyIndex8Row, VnScreenCopyIndex8RowBlend, VnScreenCopyIndex8Row),
    /* Alpha8  */ VN_COPY_BLOCK(nullptr, nullptr, VnScreenCopyAlpha8Row),
    /* RGB565  */ VN_COPY_BLOCK(VnScreenCopyRGB565Row, VnScreenCopyRGB565Row, VnScreenCopyRGB565Row),
};

/* Per source format the copy pattern, then the same with Filter. A driver
   without bilinear warps has the Filter half empty: selection then falls
   back on the nearest-sampling worker (WarpSurface2). */
#if VN_DRIVER_FILTERED_WARPS
#define VN_FILTER_HALF(aHalf) aHalf
#else
#define VN_FILTER_HALF(aHalf) nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr
#endif
#define VN_WARP_BLOCK(aPlain, aBlend, aPrefix, aFilterPlain, aFilterBlend, aFilterPrefix) \
  VN_COPY_BLOCK(aPlain, aBlend, aPrefix), VN_FILTER_HALF(VN_COPY_BLOCK(aFilterPlain, aFilterBlend, aFilterPrefix))

const VnWarpRowProc WarpAffineWorkers[VN_WARP_WORKERS] = {
    /* Native  */ VN_WARP_BLOCK(VnWarpNativeRow, VnWarpNativeRowBlend, VnWarpNativeRow,
                                VnWarpNativeRowFilter, VnWarpNativeRowFilterBlend, VnWarpNativeRowFilter),
    /* Index8  */ VN_WARP_BLOCK(VnWarpIndex8Row, VnWarpIndex8RowBlend, VnWarpIndex8Row,
                                VnWarpIndex8RowFilter, VnWarpIndex8RowFilterBlend, VnWarpIndex8RowFilter),
    /* Alpha8  */ VN_WARP_BLOCK(nullptr, nullptr, VnWarpAlpha8Row,
                                nullptr, nullptr, VnWarpAlpha8RowFilter),
    /* RGB565  */ VN_WARP_BLOCK(VnWarpRGB565Row, VnWarpRGB565Row, VnWarpRGB565Row,
                                VnWarpRGB565RowFilter, VnWarpRGB565RowFilter, VnWarpRGB565RowFilter),
    /* screen: Native */
    VN_WARP_BLOCK(VnScreenWarpNativeRow, VnScreenWarpNativeRowBlend, VnScreenWarpNativeRow,
                  VnScreenWarpNativeRowFilter, VnScreenWarpNativeRowFilterBlend, VnScreenWarpNativeRowFilter),
    /* Index8  */
    VN_WARP_BLOCK(VnScreenWarpIndex8Row, VnScreenWarpIndex8RowBlend, VnScreenWarpIndex8Row,
                  VnScreenWarpIndex8RowFilter, VnScreenWarpIndex8RowFilterBlend, VnScreenWarpIndex8RowFilter),
    /* Alpha8  */
    VN_WARP_BLOCK(nullptr, nullptr, VnScreenWarpAlpha8Row, nullptr, nullptr, VnScreenWarpAlpha8RowFilter),
    /* RGB565  */
    VN_WARP_BLOCK(VnScreenWarpRGB565Row, VnScreenWarpRGB565Row, VnScreenWarpRGB565Row,
                  VnScreenWarpRGB565RowFilter, VnScreenWarpRGB565RowFilter, VnScreenWarpRGB565RowFilter),
};

/* As the affine table without the one-axis gradient entries (6, 7, 14, 15). */
#define VN_PERSP_HALF(aPlain, aBlend, aPrefix) \
  aPlain, aBlend, aPrefix##Solid, aPrefix##SolidBlend, aPrefix##Gradient, aPrefix##GradientBlend, nullptr, nullptr
#define VN_PERSP_BLOCK(aPlain, aBlend, aPrefix, aFilterPlain, aFilterBlend, aFilterPrefix) \
  VN_PERSP_HALF(aPlain, aBlend, aPrefix), VN_FILTER_HALF(VN_PERSP_HALF(aFilterPlain, aFilterBlend, aFilterPrefix))

const VnWarpRowProc WarpPerspWorkers[VN_WARP_WORKERS] = {
    /* Native  */ VN_PERSP_BLOCK(VnWarpNativeRow, VnWarpNativeRowBlend, VnWarpNativeRow,
                                 VnWarpNativeRowFilter, VnWarpNativeRowFilterBlend, VnWarpNativeRowFilter),
    /* Index8  */ VN_PERSP_BLOCK(VnWarpIndex8Row, VnWarpIndex8RowBlend, VnWarpIndex8Row,
                                 VnWarpIndex8RowFilter, VnWarpIndex8RowFilterBlend, VnWarpIndex8RowFilter),
    /* Alpha8  */ VN_PERSP_BLOCK(nullptr, nullptr, VnWarpAlpha8Row,
                                 nullptr, nullptr, VnWarpAlpha8RowFilter),
    /* RGB565  */ VN_PERSP_BLOCK(VnWarpRGB565Row, VnWarpRGB565Row, VnWarpRGB565Row,
                                 VnWarpRGB565RowFilter, VnWarpRGB565RowFilter, VnWarpRGB565RowFilter),
    /* screen: Native */
    VN_PERSP_BLOCK(VnScreenWarpNativeRow, VnScreenWarpNativeRowBlend, VnScreenWarpNativeRow,
                   VnScreenWarpNativeRowFilter, VnScreenWarpNativeRowFilterBlend, VnScreenWarpNativeRowFilter),
    /* Index8  */
    VN_PERSP_BLOCK(VnScreenWarpIndex8Row, VnScreenWarpIndex8RowBlend, VnScreenWarpIndex8Row,
                   VnScreenWarpIndex8RowFilter, VnScreenWarpIndex8RowFilterBlend, VnScreenWarpIndex8RowFilter),
    /* Alpha8  */
    VN_PERSP_BLOCK(nullptr, nullptr, VnScreenWarpAlpha8Row, nullptr, nullptr, VnScreenWarpAlpha8RowFilter),
    /* RGB565  */
    VN_PERSP_BLOCK(VnScreenWarpRGB565Row, VnScreenWarpRGB565Row, VnScreenWarpRGB565Row,
                   VnScreenWarpRGB565RowFilter, VnScreenWarpRGB565RowFilter, VnScreenWarpRGB565RowFilter),
};

/* Per source format: no worker, Mask, TintByOpacity, MaskTintByOpacity,
   TintByLuminance, MaskTintByLuminance. */
#define VN_MASK_TINT_BLOCK(aPrefix)                                                        \
  nullptr, aPrefix##Mask, aPrefix##TintByOpacity, aPrefix##MaskTintByOpacity,              \
      aPrefix##TintByLuminance, aPrefix##MaskTintByLuminance

const VnFilterProc MaskTintWorkers[VN_MASK_TINT_WORKERS] = {
    VN_MASK_TINT_BLOCK(VnFilterNative),       VN_MASK_TINT_BLOCK(VnFilterIndex8),
    VN_MASK_TINT_BLOCK(VnFilterAlpha8),       VN_MASK_TINT_BLOCK(VnFilterRGB565),
    VN_MASK_TINT_BLOCK(VnScreenFilterNative), VN_MASK_TINT_BLOCK(VnScreenFilterIndex8),
    VN_MASK_TINT_BLOCK(VnScreenFilterAlpha8), VN_MASK_TINT_BLOCK(VnScreenFilterRGB565),
};

const VnBlurProc BlurWorkers[VN_BLUR_WORKERS] = {
    VnFilterNativeBlur,       VnFilterIndex8Blur, nullptr, VnFilterRGB565Blur, VnAlpha8FilterAlpha8Blur,
    VnScreenFilterNativeBlur, nullptr,
};

const VnCopyRowProc CopyOnlyWorkers[VN_COPY_ONLY_WORKERS] = {
    VnCopyNativeRow, VnCopyIndex8Row, VnCopyAlpha8RowSolid, VnCopyRGB565Row,
};

const VnFilterProc NoFilterWorkers[VN_NO_FILTER_WORKERS] = {VnFilterNative, VnScreenFilterNative};

#undef VN_COPY_BLOCK
#undef VN_WARP_BLOCK
#undef VN_PERSP_HALF
#undef VN_PERSP_BLOCK
#undef VN_FILTER_HALF
#undef VN_MASK_TINT_BLOCK

/*******************************************************************************
 * Locks kept across the tasks of one execution
 ******************************************************************************/

VnSurface* VnDstSurface = nullptr;
VnSurface* VnSrcSurface = nullptr;
VnSurface* VnMaskSurface = nullptr;
VnSurfaceLock VnDstSurfaceLock;
VnSurfaceLock VnSrcSurfaceLock;
VnSurfaceLock VnMaskSurfaceLock;

namespace {

VnSurfaceLock* KeepLock(VnSurface** aCurrent, VnSurfaceLock* aLock, VnSurface* aSurface, int32_t aMode) {
  if (aSurface && *aCurrent == aSurface) return aLock;
  if (*aCurrent) {
    VnUnlockSurface(*aCurrent, aLock);
    *aCurrent = nullptr;
  }
  if (aSurface == nullptr) return nullptr;
  if (!VnLockSurface(aSurface, 0, 0, aSurface->Width, aSurface->Height, 0, 256, aMode, aLock))
    return nullptr;
  *aCurrent = aSurface;
  return aLock;
}

}  // namespace

VnSurfaceLock* LockDstSurface(VnSurface* aSurface) {
  return KeepLock(&VnDstSurface, &VnDstSurfaceLock, aSurface, VN_LOCK_TASK_DESTINATION);
}

VnSurfaceLock* LockSrcSurface(VnSurface* aSurface) {
  return KeepLock(&VnSrcSurface, &VnSrcSurfaceLock, aSurface, VN_LOCK_TASK_SOURCE);
}

VnSurfaceLock* LockMaskSurface(VnSurface* aSurface) {
  return KeepLock(&VnMaskSurface, &VnMaskSurfaceLock, aSurface, VN_LOCK_TASK_MASK);
}

/*******************************************************************************
 * Execution
 ******************************************************************************/

namespace {

/* The entry of a table that is about to be called: it must exist. */
template <class TProc, int32_t N>
TProc Worker(const TProc (&aTable)[N], int32_t aIndex, const char* aName) {
  VN_GFX_ASSERT(aIndex >= 0 && aIndex < N && aTable[aIndex] != nullptr, aName, aIndex);
  return aTable[aIndex];
}

/* For an entry the filter loops call only for some rows or columns: a
   missing one stands in by a worker that stops the system if it is ever
   reached. */
int32_t gEmptyFilterIndex = -1;

void EmptyFilterEntry(const VnSurfaceMemory*, const VnSurfaceMemory*, const VnSurfaceMemory*, int32_t,
                      int32_t, const VnGradientRow*, int32_t, int32_t, int32_t) {
  VnGfxFatal("Empty entry of MaskTintWorkers called:", gEmptyFilterIndex);
}

VnFilterProc FilterEntry(int32_t aIndex) {
  VN_GFX_ASSERT(aIndex >= 0 && aIndex < VN_MASK_TINT_WORKERS, "MaskTintWorkers index out of range:", aIndex);
  if (MaskTintWorkers[aIndex]) return MaskTintWorkers[aIndex];
  gEmptyFilterIndex = aIndex;
  return EmptyFilterEntry;
}

/* The plain copy of a source format in the form of a filter worker, for the
   rows outside the mask when mask and tint come before the blur. */
const VnGradientRow* gCopyOnlyColor = nullptr;

template <int32_t F>
void CopyOnlyAsFilter(const VnSurfaceMemory* aDst, const VnSurfaceMemory* aSrc, const VnSurfaceMemory*,
                      int32_t aWidth, int32_t, const VnGradientRow*, int32_t, int32_t, int32_t) {
  CopyOnlyWorkers[F](aDst, aSrc, aWidth, gCopyOnlyColor);
}

const VnFilterProc kCopyOnlyAsFilter[VN_COPY_ONLY_WORKERS] = {
    CopyOnlyAsFilter<0>, CopyOnlyAsFilter<1>, CopyOnlyAsFilter<2>, CopyOnlyAsFilter<3>};

int32_t Width(const VnTask* aTask) { return aTask->X2 - aTask->X1; }
int32_t Height(const VnTask* aTask) { return aTask->Y2 - aTask->Y1; }
int32_t Width(const VnTaskRect& aRect) { return aRect.X2 - aRect.X1; }
int32_t Height(const VnTaskRect& aRect) { return aRect.Y2 - aRect.Y1; }
using vngfx::Max;
using vngfx::Min;

bool IsSourceFormat(int32_t aFormat) {
  return aFormat >= VnSurfaceFormatNative && aFormat <= VnSurfaceFormatRGB565;
}

void Gradient(const VnTaskRect& aRect, const uint32_t* aColors, VnGradient* aGradient) {
  VnInitColorGradient(Width(aRect), Height(aRect), aColors[VN_CORNER_TL], aColors[VN_CORNER_TR],
                      aColors[VN_CORNER_BR], aColors[VN_CORNER_BL], aGradient);
}

/* A gradient constant along each row is drawn with the Solid worker. */
int32_t ReducedIndex(const VnTask* aTask, const uint32_t* aColors) {
  int32_t i = aTask->Flags & VN_TASK_WORKER_BITS;
  if ((aTask->Flags & (VN_TASK_SOLID | VN_TASK_GRADIENT)) == (VN_TASK_SOLID | VN_TASK_GRADIENT) &&
      aColors[VN_CORNER_TL] == aColors[VN_CORNER_TR] && aColors[VN_CORNER_BR] == aColors[VN_CORNER_BL])
    i -= 4;
  return i;
}

/* Worker bits of a task drawn through a table of eight-entry blocks. */
int32_t BlockIndex(int32_t aIndex, const char* aName) {
  VN_GFX_ASSERT(aIndex >= 0 && aIndex < 8, aName, aIndex);
  return aIndex;
}

int32_t ToEighths(float aValue) { return VnFloatToInt32(aValue * 8.0f + 0.5f); }
int32_t ToFixed16(float aValue) { return VnFloatToInt32(aValue * 65536.0f); }

/* The row workers the driver also has for a whole area: the frame
   buffer's opaque Solid fill and its plain copy of RGB565 sources (RGB565
   screens). */
VnFillAreaProc AreaWorkerOf(VnFillRowProc aWorker) {
#if VN_SEPARATE_SCREEN_FORMAT
  if (aWorker == VnScreenFillRowSolid) return VnScreenFillAreaSolid;
#endif
  (void)aWorker;
  return nullptr;
}

VnCopyAreaProc AreaWorkerOf(VnCopyRowProc aWorker) {
#if VN_SEPARATE_SCREEN_FORMAT
  if (aWorker == VnScreenCopyRGB565Row) return VnScreenCopyRGB565Area;
#endif
  (void)aWorker;
  return nullptr;
}

void ExecuteFill(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnFillTaskData* data = static_cast<VnFillTaskData*>(aTask->Data);
  int32_t i = BlockIndex(ReducedIndex(aTask, data->Colors), "Worker bits of a fill:");
  VnGradient gradient;
  Gradient(data->Rect, data->Colors, &gradient);
  VnFillRowProc worker = Worker(FillWorkers, i + 8 * aScreen, "FillWorkers");
  VnEmulateFill(&aDst->Memory, aTask->X1, aTask->Y1, Width(aTask), Height(aTask), &gradient,
                aTask->X1 - data->Rect.X1, aTask->Y1 - data->Rect.Y1, worker, AreaWorkerOf(worker));
}

void ExecuteCopy(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnCopyTaskData* data = static_cast<VnCopyTaskData*>(aTask->Data);
  if (data->Source == nullptr || !IsSourceFormat(data->Source->Format)) return;
  VnSurfaceLock* src = LockSrcSurface(data->Source);
  if (src == nullptr) return;
  int32_t i = BlockIndex(ReducedIndex(aTask, data->Colors), "Worker bits of a copy:");
  VnGradient gradient;
  Gradient(data->Rect, data->Colors, &gradient);
  int32_t dx = aTask->X1 - data->Rect.X1, dy = aTask->Y1 - data->Rect.Y1;
  VnCopyRowProc worker = Worker(CopyWorkers, i + 8 * data->Source->Format + 32 * aScreen, "CopyWorkers");
  VnEmulateCopy(&aDst->Memory, &src->Memory, aTask->X1, aTask->Y1, Width(aTask), Height(aTask),
                data->SrcX + dx, data->SrcY + dy, &gradient, dx, dy, worker, AreaWorkerOf(worker));
}

/* A tile whose source is its destination surface, band by band and piece
   by piece: each piece reads what the pieces before it wrote. */
void TileInPieces(VnSurfaceLock* aDst, VnSurfaceLock* aSrc, VnTask* aTask, const VnTileTaskData* aData,
                  const VnGradient* aGradient, VnCopyRowProc aWorker) {
  const VnTaskRect area = {aTask->X1, aTask->Y1, aTask->X2, aTask->Y2};
  VnForEachTilePiece(area, *aData, [&](int32_t aX, int32_t aY, int32_t aW, int32_t aH, int32_t aTx, int32_t aTy) {
    VnEmulateCopy(&aDst->Memory, &aSrc->Memory, aX, aY, aW, aH, aTx, aTy, aGradient, aX - aData->Rect.X1,
                  aY - aData->Rect.Y1, aWorker);
  });
}

void ExecuteTile(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnTileTaskData* data = static_cast<VnTileTaskData*>(aTask->Data);
  if (data->Source == nullptr || !IsSourceFormat(data->Source->Format)) return;
  const int32_t tileW = Width(data->Tile), tileH = Height(data->Tile);
  if (tileW <= 0 || tileH <= 0) return;
  VnSurfaceLock* src = LockSrcSurface(data->Source);
  if (src == nullptr) return;
  int32_t i = BlockIndex(ReducedIndex(aTask, data->Colors), "Worker bits of a tile:");
  VnCopyRowProc worker = Worker(CopyWorkers, i + 8 * data->Source->Format + 32 * aScreen, "CopyWorkers");
  VnGradient gradient;
  Gradient(data->Rect, data->Colors, &gradient);
  if (data->Source == VnDstSurface) {
    TileInPieces(aDst, src, aTask, data, &gradient, worker);
    return;
  }
  /* What is known of the tile's rows, as they are now. */
  const bool across = Width(aTask) > tileW, down = Height(aTask) > 1;
  if ((across || down) && (int64_t)tileW * tileH <= VN_TILE_ROWS_MAX_PIXELS) {
    const int32_t rows = VnTileRowsOf(data->Source, &src->Memory, data->Tile);
    if (across && (rows & VN_TILE_ROWS_OF_ONE_VALUE)) aTask->Flags |= VN_TASK_UNIFORM_ROWS;
    if (down && (rows & VN_TILE_ROWS_ALL_SAME)) aTask->Flags |= VN_TASK_REPEATED_ROWS;
  }
  /* The tile's pixel under the area's top-left. */
  const int32_t startX = VnTileAt(aTask->X1, data->Rect.X1, data->OffsetX, data->Tile.X1, data->Tile.X2);
  const int32_t startY = VnTileAt(aTask->Y1, data->Rect.Y1, data->OffsetY, data->Tile.Y1, data->Tile.Y2);
  VnEmulateTile(&aDst->Memory, &src->Memory, aTask->X1, aTask->Y1, Width(aTask), Height(aTask),
                data->Tile.X1, data->Tile.Y1, data->Tile.X2, data->Tile.Y2, startX, startY, &gradient,
                aTask->X1 - data->Rect.X1, aTask->Y1 - data->Rect.Y1, worker,
                (aTask->Flags & VN_TASK_UNIFORM_ROWS) != 0, (aTask->Flags & VN_TASK_REPEATED_ROWS) != 0);
}

void ExecuteLine(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnLineTaskData* data = static_cast<VnLineTaskData*>(aTask->Data);
  int32_t i = BlockIndex(aTask->Flags & VN_TASK_WORKER_BITS, "Worker bits of a line:");
  int64_t dx = (int64_t)data->X2 - data->X1, dy = (int64_t)data->Y2 - data->Y1;
  if (dx < 0) dx = -dx;
  if (dy < 0) dy = -dy;
  /* Beyond 2^20 steps the gradient's step is 0 either way. */
  const int64_t steps = (dx > dy ? dx : dy) + 1;
  const int32_t n = steps < INT32_MAX ? (int32_t)steps : INT32_MAX;
  VnGradient gradient;
  VnInitColorGradient(n, n, data->Color1, data->Color1, data->Color2, data->Color2, &gradient);
  VnEmulateLine(&aDst->Memory, data->X1, data->Y1, data->X2, data->Y2, aTask->X1, aTask->Y1, aTask->X2,
                aTask->Y2, &gradient, Worker(LineWorkers, i + 8 * aScreen, "LineWorkers"));
}

void ExecutePolygon(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnPolygonTaskData* data = static_cast<VnPolygonTaskData*>(aTask->Data);
  int32_t i = ReducedIndex(aTask, data->Colors);
  VnGradient gradient;
  Gradient(data->Rect, data->Colors, &gradient);
  int32_t index = ((i + 32 * aScreen) & ~VN_TASK_FILTER_BIT) + 16;
  VnEmulateFillPolygon(&aDst->Memory, VnPolygonTaskEdges(data), aTask->X1, aTask->Y1, Width(aTask),
                       Height(aTask), (aTask->Flags & VN_TASK_FILTER_BIT) != 0, data->FillRule == 1,
                       &gradient, aTask->X1 - data->Rect.X1, aTask->Y1 - data->Rect.Y1,
                       Worker(CopyWorkers, index, "CopyWorkers"));
}

/*******************************************************************************
 * Text
 ******************************************************************************/

/* Orientation: the text frame (x along the text, y down from the glyph
   tops) and the destination. A frame point (u, v) lies at
   origin + u * along + v * down; the origin is the corner of the text box
   that is top-left in the frame. */
struct TextFrame {
  int32_t OriginX, OriginY;
  int32_t AlongX, AlongY;
  int32_t DownX, DownY;
  int32_t Width, Height;  /* of the frame */
};

TextFrame FrameOf(const VnTaskRect& aBox, int32_t aOrientation) {
  const int32_t w = Width(aBox), h = Height(aBox);
  switch (aOrientation) {
    case 90:  return {aBox.X1, aBox.Y2, 0, -1, 1, 0, h, w};
    case 180: return {aBox.X2, aBox.Y2, -1, 0, 0, -1, w, h};
    case 270: return {aBox.X2, aBox.Y1, 0, 1, -1, 0, h, w};
    default:  return {aBox.X1, aBox.Y1, 1, 0, 0, 1, w, h};
  }
}

/* The destination area turned back into the frame. */
void AreaInFrame(const TextFrame& aFrame, const VnTask* aTask, int32_t* aU1, int32_t* aV1, int32_t* aU2,
                 int32_t* aV2) {
  /* Two opposite corners of the area (corner points, not pixels). */
  int32_t px[2] = {aTask->X1, aTask->X2}, py[2] = {aTask->Y1, aTask->Y2};
  int32_t u[2], v[2];
  for (int k = 0; k < 2; k++) {
    int32_t rx = px[k] - aFrame.OriginX, ry = py[k] - aFrame.OriginY;
    /* Inverse of a rotation by multiples of 90 degrees: the transpose. */
    u[k] = rx * aFrame.AlongX + ry * aFrame.AlongY;
    v[k] = rx * aFrame.DownX + ry * aFrame.DownY;
  }
  *aU1 = Min(u[0], u[1]);
  *aU2 = Max(u[0], u[1]);
  *aV1 = Min(v[0], v[1]);
  *aV2 = Max(v[0], v[1]);
}

/* Colours of the box corners turned into the frame: the frame's top-left,
   top-right, bottom-right and bottom-left. */
void FrameColors(const uint32_t* aColors, int32_t aOrientation, uint32_t* aOut) {
  int32_t turn = aOrientation == 90 ? 3 : aOrientation == 180 ? 2 : aOrientation == 270 ? 1 : 0;
  for (int k = 0; k < 4; k++) aOut[k] = aColors[(k + turn) & 3];
}

void ExecuteText(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnTextTaskData* data = static_cast<VnTextTaskData*>(aTask->Data);
  if (VnGlyphCacheSurface == nullptr || data->NoOfGlyphs <= 0) return;
  VnSurfaceLock* src = LockSrcSurface(VnGlyphCacheSurface);
  if (src == nullptr) return;
  int32_t i = ReducedIndex(aTask, data->Colors);

  if (data->Orientation != 90 && data->Orientation != 180 && data->Orientation != 270) {
    VnCopyRowProc worker =
        Worker(CopyWorkers, BlockIndex(i, "Worker bits of a text:") + 16 + 32 * aScreen, "CopyWorkers");
    VnGradient gradient;
    Gradient(data->Rect, data->Colors, &gradient);
    for (int32_t k = 0; k < data->NoOfGlyphs; k++) {
      const VnTextTaskGlyph* entry = VnTextTaskGlyphAt(data, k);
      const VnGlyph* glyph = entry->Glyph;
      if (glyph == nullptr || glyph->CacheX < 0 || glyph->CacheY < 0) continue;
      int32_t x1 = data->Rect.X1 + data->OffsetX + entry->X;
      int32_t y1 = data->Rect.Y1 + data->OffsetY + entry->Y;
      int32_t cx1 = Max(x1, aTask->X1), cy1 = Max(y1, aTask->Y1);
      int32_t cx2 = Min(x1 + glyph->Width, aTask->X2), cy2 = Min(y1 + glyph->Height, aTask->Y2);
      if (cx1 >= cx2 || cy1 >= cy2) continue;
      VnEmulateCopy(&aDst->Memory, &src->Memory, cx1, cy1, cx2 - cx1, cy2 - cy1,
                    glyph->CacheX + (cx1 - x1), glyph->CacheY + (cy1 - y1), &gradient,
                    cx1 - data->Rect.X1, cy1 - data->Rect.Y1, worker);
    }
    return;
  }

  VnWarpRowProc worker = Worker(WarpAffineWorkers, i + 32 + 64 * aScreen, "WarpAffineWorkers");
  const TextFrame frame = FrameOf(data->Rect, data->Orientation);
  uint32_t colors[4];
  FrameColors(data->Colors, data->Orientation, colors);
  VnGradient textGradient;
  VnInitColorGradient(frame.Width, frame.Height, colors[0], colors[1], colors[2], colors[3], &textGradient);
  const bool perGlyph = (aTask->Flags & VN_TASK_GRADIENT) != 0;
  int32_t au1, av1, au2, av2;
  AreaInFrame(frame, aTask, &au1, &av1, &au2, &av2);

  /* Each glyph is drawn whole, clipped to the task's area, so that a piece
     of the task draws what the whole task draws there: the glyph's colours
     (its own gradient) come from its box as recorded. */
  for (int32_t k = 0; k < data->NoOfGlyphs; k++) {
    const VnTextTaskGlyph* entry = VnTextTaskGlyphAt(data, k);
    const VnGlyph* glyph = entry->Glyph;
    if (glyph == nullptr || glyph->CacheX < 0 || glyph->CacheY < 0) continue;
    const int32_t u1 = data->OffsetX + entry->X, v1 = data->OffsetY + entry->Y;
    const int32_t u2 = u1 + glyph->Width, v2 = v1 + glyph->Height;
    if (Max(u1, au1) >= Min(u2, au2) || Max(v1, av1) >= Min(v2, av2)) continue;
    /* The frame corners of the glyph's box, in the order of the source's
       top-left, top-right, bottom-right and bottom-left. */
    const int32_t cu[4] = {u1, u2, u2, u1}, cv[4] = {v1, v1, v2, v2};
    int32_t x[4], y[4];
    for (int c = 0; c < 4; c++) {
      x[c] = (frame.OriginX + cu[c] * frame.AlongX + cv[c] * frame.DownX) * 8;
      y[c] = (frame.OriginY + cu[c] * frame.AlongY + cv[c] * frame.DownY) * 8;
    }
    VnGradient glyphGradient;
    const VnGradient* gradient = &textGradient;
    if (perGlyph) {
      uint32_t corner[4];
      for (int c = 0; c < 4; c++) corner[c] = VnGetColorFromGradient(&textGradient, cu[c], cv[c]);
      VnInitColorGradient(u2 - u1, v2 - v1, corner[0], corner[1], corner[2], corner[3], &glyphGradient);
      gradient = &glyphGradient;
    }
    const int32_t z = 0x10000;
    VnEmulateWarp(&aDst->Memory, &src->Memory, x[0], y[0], z, x[1], y[1], z, x[2], y[2], z, x[3], y[3], z,
                  glyph->CacheX, glyph->CacheY, glyph->Width, glyph->Height, aTask->X1, aTask->Y1, aTask->X2,
                  aTask->Y2, gradient, worker);
  }
}

/*******************************************************************************
 * Filter
 ******************************************************************************/

/* A scratch surface of the filter, locked and zeroed; null after reporting
   the error when it cannot be had. */
struct Scratch {
  VnSurface* Surface = nullptr;
  VnSurfaceLock Lock;

  bool Make(int32_t aFormat, int32_t aWidth, int32_t aHeight, int32_t aErrorCode) {
    Surface = VnCreateSurface(aFormat, aWidth, aHeight, nullptr, 0, 0);
    if (Surface && !VnLockSurface(Surface, 0, 0, aWidth, aHeight, 0, 0, VN_LOCK_TASK_DESTINATION, &Lock)) {
      VnFreeSurface(Surface);
      Surface = nullptr;
    }
    if (Surface == nullptr) {
      VnError(aErrorCode);
      return false;
    }
    /* Rows lie one pitch apart; the pitch covers the whole row. */
    VnZero(Lock.Memory.Pixel1, Lock.Memory.Pitch1Y * aHeight);
    return true;
  }
  ~Scratch() {
    if (Surface) {
      VnUnlockSurface(Surface, &Lock);
      VnFreeSurface(Surface);
    }
  }
};

void ExecuteFilter(VnSurfaceLock* aDst, VnTask* aTask, int32_t aScreen) {
  VnFilterTaskData* data = static_cast<VnFilterTaskData*>(aTask->Data);
  VnSurface* source = data->Source;
  if (source == nullptr || !IsSourceFormat(source->Format)) return;
  VnSurfaceLock* src = LockSrcSurface(source);
  if (src == nullptr) return;
  VnSurfaceLock* mask = nullptr;
  if (data->Mask) {
    mask = LockMaskSurface(data->Mask);
    if (mask == nullptr) return;
  }
  VnSurfaceMemory* maskMemory = mask ? &mask->Memory : nullptr;

  const int32_t format = source->Format;
  const int32_t blend = aTask->Flags & VN_TASK_BLEND;
  const int32_t tw = Width(aTask), th = Height(aTask);
  const int32_t dx = aTask->X1 - data->Rect.X1, dy = aTask->Y1 - data->Rect.Y1;
  const int32_t sx = data->SrcX + dx, sy = data->SrcY + dy;
  const int32_t mx = data->MaskX + dx, my = data->MaskY + dy;
  const VnTaskRect& frame = data->SrcFrame;
  const VnTaskRect& maskFrame = data->MaskFrame;

  VnGradient tintGradient;
  VnInitSingleColorGradient(data->TintColor, &tintGradient);
  VnGradientRow tint;
  for (int c = 0; c < 4; c++) tint.Channel[c] = {tintGradient.Channel[c].Left, 0};
  const int32_t tintFactor = VnFloatToInt32(data->TintFactor * 255.0f);
  const int32_t t = data->TintMode == VN_TINT_BY_OPACITY ? 4 : data->TintMode == VN_TINT_BY_LUMINANCE ? 8 : 0;
  const int32_t m = mask ? 2 : 0;

  if (data->BlurRadius <= 0) {
    int32_t j = (12 * format + t + m + 48 * aScreen) >> 1;
    VnEmulateMaskTintFilter(&aDst->Memory, &src->Memory, maskMemory, aTask->X1, aTask->Y1, tw, th, sx, sy, mx,
                            my, maskFrame.X1, maskFrame.Y1, maskFrame.X2, maskFrame.Y2, data->OutsideMask,
                            &tint, tintFactor, data->Opacity, blend, FilterEntry(j), FilterEntry(j & ~1));
    return;
  }

  /* Two box-blur passes, each writing its rows transposed: the first blurs
     the source rows the task needs (widened by the radius within the
     source frame) into columns of an intermediate surface, the second blurs
     those into the destination. */
  const int32_t radius = data->BlurRadius == 1 ? 1 : (data->BlurRadius * 7) >> 3;
  int32_t ry0 = Max(sy - radius, frame.Y1), ry1 = Min(sy + th + radius, frame.Y2);
  if (tw <= 0 || th <= 0) return;
  /* Rows whose window holds no source row are written as the whole task
     writes them (the empty window's value with the opacity, overwriting or
     blending): no row to blur, and one zeroed column of the intermediate
     that the second pass never reads. */
  if (ry1 <= ry0) ry0 = ry1 = sy;
  const int32_t rows = ry1 - ry0, scratchRows = Max(rows, 1);
  /* Divisor extents: with the bounds flag the pixels of the window inside
     the frame (the distances to its edges, whatever part of the area the
     task draws), else the whole window (the outside counts as
     transparent). */
  const int32_t inside = INT32_MIN / 2;
  const int32_t firstLeft = data->Bounded ? inside : radius, firstRight = data->Bounded ? inside : tw + radius;
  const int32_t secondLeft = data->Bounded ? inside : radius, secondRight = data->Bounded ? inside : th + radius;
  const VnBlurProc finalBlur = Worker(BlurWorkers, aScreen ? 5 : 0, "BlurWorkers");

  if (mask == nullptr && t == 0) {
    Scratch scratch;
    VnBlurProc firstBlur = Worker(BlurWorkers, format, "BlurWorkers");
    if (!scratch.Make(VnSurfaceFormatNative, scratchRows, tw, kErrorFilterScratch)) return;
    VnEmulateBlurFilter(&scratch.Lock.Memory, &src->Memory, 0, 0, sx, ry0, rows, tw, frame.X1, frame.X2,
                        firstLeft, firstRight, radius, 255, 0, firstBlur);
    VnEmulateBlurFilter(&aDst->Memory, &scratch.Lock.Memory, aTask->X1, aTask->Y1, sy - ry0, 0, tw, th, 0,
                        rows, secondLeft, secondRight, radius, data->Opacity, blend, finalBlur);
    return;
  }

  if (data->MaskFirst) {
    /* Mask and tint into a scratch row, first pass into the intermediate. */
    const int32_t k = ((t + m) >> 1) + 6 * format;
    VnFilterProc maskWorker = FilterEntry(k);
    VnFilterProc worker = MaskTintWorkers[k & ~1];
    if (worker == nullptr) {
      gCopyOnlyColor = &tint;
      worker = kCopyOnlyAsFilter[format];
    }
    Scratch intermediate, row;
    if (!intermediate.Make(VnSurfaceFormatNative, scratchRows, tw, kErrorFilterMaskIntermediate)) return;
    if (!row.Make(VnSurfaceFormatNative, source->Width, 1, kErrorFilterMaskRow)) return;
    VnEmulateMaskTintBlurFilter(&intermediate.Lock.Memory, &src->Memory, maskMemory, &row.Lock.Memory, 0, 0,
                                sx, ry0, rows, tw, frame.X1, frame.X2, firstLeft, firstRight, radius, mx,
                                my + (ry0 - sy), maskFrame.X1, maskFrame.Y1, maskFrame.X2, maskFrame.Y2,
                                data->OutsideMask, &tint, tintFactor, maskWorker, worker, VnFilterNativeBlur);
    VnEmulateBlurFilter(&aDst->Memory, &intermediate.Lock.Memory, aTask->X1, aTask->Y1, sy - ry0, 0, tw, th,
                        0, rows, secondLeft, secondRight, radius, data->Opacity, blend, finalBlur);
    return;
  }

  /* Blur first, then mask and tint from a scratch row into the
     destination. */
  const bool alpha8 = format == VnSurfaceFormatAlpha8;
  const int32_t scratchFormat = alpha8 ? VnSurfaceFormatAlpha8 : VnSurfaceFormatNative;
  const int32_t k = ((t + m) >> 1) + (alpha8 ? 12 : 0) + 24 * aScreen;
  VnFilterProc maskWorker = FilterEntry(k);
  /* Rows outside the mask take the worker without mask; the plain native
     filter only reads what a native intermediate holds. */
  VnFilterProc worker = MaskTintWorkers[k & ~1];
  if (worker == nullptr) worker = alpha8 ? FilterEntry(k & ~1) : NoFilterWorkers[aScreen];
  VnBlurProc firstBlur = Worker(BlurWorkers, alpha8 ? 4 : format, "BlurWorkers");
  VnBlurProc secondBlur = Worker(BlurWorkers, alpha8 ? 4 : 0, "BlurWorkers");
  Scratch intermediate, row;
  if (!intermediate.Make(scratchFormat, scratchRows, tw, kErrorFilterBlurIntermediate)) return;
  if (!row.Make(scratchFormat, th, 1, kErrorFilterBlurRow)) return;
  VnEmulateBlurFilter(&intermediate.Lock.Memory, &src->Memory, 0, 0, sx, ry0, rows, tw, frame.X1, frame.X2,
                      firstLeft, firstRight, radius, 255, 0, firstBlur);
  VnEmulateBlurMaskTintFilter(&aDst->Memory, &intermediate.Lock.Memory, maskMemory, &row.Lock.Memory,
                              aTask->X1, aTask->Y1, sy - ry0, 0, tw, th, 0, rows, secondLeft, secondRight,
                              radius, mx, my, maskFrame.X1, maskFrame.Y1, maskFrame.X2, maskFrame.Y2,
                              data->OutsideMask, &tint, tintFactor, data->Opacity, blend, secondBlur,
                              maskWorker, worker);
}

void ExecuteTask(VnSurface* aDst, VnTask* aTask) {
  if (aTask->Kind < VN_TASK_FILL || aTask->Kind > VN_TASK_POLYGON || aTask->Data == nullptr) return;
  if (aTask->X1 >= aTask->X2 || aTask->Y1 >= aTask->Y2) return;
  VnSurfaceLock* dst = LockDstSurface(aDst);
  if (dst == nullptr) return;
  const int32_t screen = aDst->Format == VnSurfaceFormatFrameBuffer ? 1 : 0;
  switch (aTask->Kind) {
    case VN_TASK_FILL:
      ExecuteFill(dst, aTask, screen);
      break;
    case VN_TASK_COPY:
      ExecuteCopy(dst, aTask, screen);
      break;
    case VN_TASK_TILE:
      ExecuteTile(dst, aTask, screen);
      break;
    case VN_TASK_WARP_PERSPECTIVE:
      WarpSurface2(aDst, aTask, WarpPerspWorkers, aTask->Flags & VN_TASK_WORKER_BITS);
      break;
    case VN_TASK_WARP_AFFINE:
    case VN_TASK_WARP_SCALE:
      WarpSurface2(aDst, aTask, WarpAffineWorkers, aTask->Flags & VN_TASK_WORKER_BITS);
      break;
    case VN_TASK_FILTER:
      ExecuteFilter(dst, aTask, screen);
      break;
    case VN_TASK_LINE:
      ExecuteLine(dst, aTask, screen);
      break;
    case VN_TASK_TEXT:
      ExecuteText(dst, aTask, screen);
      break;
    case VN_TASK_POLYGON:
      ExecutePolygon(dst, aTask, screen);
      break;
  }
}

}  // namespace

void WarpSurface2(VnSurface* aDst, VnTask* aTask, const VnWarpRowProc* aTable, int32_t aIndex) {
  VnWarpTaskData* data = static_cast<VnWarpTaskData*>(aTask->Data);
  if (data->Source == nullptr || !IsSourceFormat(data->Source->Format)) return;
  VnSurfaceLock* dst = LockDstSurface(aDst);
  VnSurfaceLock* src = LockSrcSurface(data->Source);
  if (dst == nullptr || src == nullptr) return;
  const int32_t screen = aDst->Format == VnSurfaceFormatFrameBuffer ? 1 : 0;
  VN_GFX_ASSERT(aIndex >= 0 && aIndex < 16, "Worker bits of a warp:", aIndex);
  int32_t index = aIndex + 16 * data->Source->Format + 64 * screen;
  /* Where the driver has no filtered warp, the nearest-sampling one. */
  if (aTable[index] == nullptr && (aIndex & VN_TASK_FILTER_BIT) != 0) index -= VN_TASK_FILTER_BIT;
  VN_GFX_ASSERT(aTable[index] != nullptr, aTable == WarpPerspWorkers ? "WarpPerspWorkers" : "WarpAffineWorkers",
                index);
  VnGradient gradient;
  Gradient(data->SrcRect, data->Colors, &gradient);
  const VnWarpCorner* c = data->Corners;
  const int32_t corners[12] = {ToEighths(c[0].X), ToEighths(c[0].Y), ToFixed16(c[0].W), ToEighths(c[1].X),
                               ToEighths(c[1].Y), ToFixed16(c[1].W), ToEighths(c[2].X), ToEighths(c[2].Y),
                               ToFixed16(c[2].W), ToEighths(c[3].X), ToEighths(c[3].Y), ToFixed16(c[3].W)};
  /* A piece of the recorded area draws what the whole area draws there. */
  const bool recorded = data->Area.X1 < data->Area.X2;
  VnEmulateWarpPart(&dst->Memory, &src->Memory, corners, data->SrcRect.X1, data->SrcRect.Y1, Width(data->SrcRect),
                    Height(data->SrcRect), aTask->X1, aTask->Y1, aTask->X2, aTask->Y2,
                    recorded ? data->Area.X1 : aTask->X1, recorded ? data->Area.X2 : aTask->X2, &gradient,
                    aTable[index]);
}

void VnExecuteTasks(VnIssue* aIssue) {
  if (aIssue == nullptr || aIssue->Surface == nullptr) return;
  for (VnTask* task = aIssue->Tasks; task; task = task->Next) {
    ExecuteTask(aIssue->Surface, task);
    if (VnTraceTasksProc) VnTraceTasksProc(aIssue->Surface, task, VnTraceTasksArg1, VnTraceTasksArg2);
  }
  LockDstSurface(nullptr);
  LockSrcSurface(nullptr);
  LockMaskSurface(nullptr);
}
