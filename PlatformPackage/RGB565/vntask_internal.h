/*
 * Graphics engine core, internal: the execution of tasks (vntask.cpp): the
 * surfaces it has locked and the pixel driver's worker tables.
 */
#ifndef VNTASK_INTERNAL_H
#define VNTASK_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"
#include "vngfx_core.h"
#include "vnemul.h"

/*******************************************************************************
 * Task execution
 ******************************************************************************/

extern VnSurface* VnDstSurface;
extern VnSurface* VnSrcSurface;
extern VnSurface* VnMaskSurface;
extern VnSurfaceLock VnDstSurfaceLock;
extern VnSurfaceLock VnSrcSurfaceLock;
extern VnSurfaceLock VnMaskSurfaceLock;

/* With a surface: keeps the current lock when it is that surface, else
   releases it and locks the new one whole (null when that fails); with
   null: releases the current lock. */
VnSurfaceLock* LockDstSurface(VnSurface* aSurface);
VnSurfaceLock* LockSrcSurface(VnSurface* aSurface);
VnSurfaceLock* LockMaskSurface(VnSurface* aSurface);

/* The body of the warp tasks and of rotated text. */
void WarpSurface2(VnSurface* aDst, VnTask* aTask, const VnWarpRowProc* aTable, int32_t aIndex);

/* The worker tables of the pixel driver, one entry per case; null entries
   are combinations the drawing operations never request. */
#define VN_LINE_WORKERS 16
#define VN_FILL_WORKERS 16
#define VN_COPY_WORKERS 64
#define VN_WARP_WORKERS 128
#define VN_MASK_TINT_WORKERS 48
#define VN_BLUR_WORKERS 7
#define VN_COPY_ONLY_WORKERS 4
#define VN_NO_FILTER_WORKERS 2

extern const VnSetPixelProc LineWorkers[VN_LINE_WORKERS];
extern const VnFillRowProc FillWorkers[VN_FILL_WORKERS];
extern const VnCopyRowProc CopyWorkers[VN_COPY_WORKERS];
extern const VnWarpRowProc WarpAffineWorkers[VN_WARP_WORKERS];
extern const VnWarpRowProc WarpPerspWorkers[VN_WARP_WORKERS];
extern const VnFilterProc MaskTintWorkers[VN_MASK_TINT_WORKERS];
extern const VnBlurProc BlurWorkers[VN_BLUR_WORKERS];
extern const VnCopyRowProc CopyOnlyWorkers[VN_COPY_ONLY_WORKERS];
extern const VnFilterProc NoFilterWorkers[VN_NO_FILTER_WORKERS];

#endif /* VNTASK_INTERNAL_H */
