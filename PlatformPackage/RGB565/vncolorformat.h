/*
 * The frame-buffer colour format this build of the engine is compiled for
 * (VN_COLOR_FORMAT, its codes and its name: vngfx_format.h), as the pixel
 * driver the engine is linked with has it: the RGB565 driver has native
 * 32-bit pixels and a separate 16-bit frame-buffer format, the LumA44 and
 * Index8 drivers one one-byte format for both.
 */
#ifndef VNCOLORFORMAT_H
#define VNCOLORFORMAT_H

#include "vngfx_format.h"

#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565
/* Native RGBA8888 (1) with an RGB565 frame buffer. */
#define VN_DRIVER_VARIANT 0x0701u
#define VN_NATIVE_BYTES_PER_PIXEL 4
#define VN_SCREEN_BYTES_PER_PIXEL 2
#define VN_SEPARATE_SCREEN_FORMAT 1
#define VN_DRIVER_FILTERED_WARPS 1
#define VN_DRIVER_NATIVE_BLUR 1
#elif VN_COLOR_FORMAT == VN_COLOR_FORMAT_LUMA44 || VN_COLOR_FORMAT == VN_COLOR_FORMAT_INDEX8
/* The frame buffer is a native surface of the one-byte format. */
#define VN_DRIVER_VARIANT ((unsigned)VN_COLOR_FORMAT)
#define VN_NATIVE_BYTES_PER_PIXEL 1
#define VN_SCREEN_BYTES_PER_PIXEL 1
#define VN_SEPARATE_SCREEN_FORMAT 0
/* Bilinear sampling has no meaning on palette indices: the Index8 driver's
   Filter warps draw nothing. */
#define VN_DRIVER_FILTERED_WARPS (VN_COLOR_FORMAT != VN_COLOR_FORMAT_INDEX8)
/* The one-byte drivers blur Alpha8 only: their native blur passes draw
   nothing. */
#define VN_DRIVER_NATIVE_BLUR 0
#endif

#endif /* VNCOLORFORMAT_H */
