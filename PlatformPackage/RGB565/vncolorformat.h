/*
 * The frame-buffer colour format this build of the engine is compiled for.
 *
 * The build defines VN_COLOR_FORMAT as the format code of the frame buffer
 * (7 RGB565, 6 LumA44, 11 Index8; RGB565 when it is not defined). It names
 * the pixel driver the engine is linked with: the RGB565 driver has native
 * 32-bit pixels and a separate 16-bit frame-buffer format, the LumA44 and
 * Index8 drivers one one-byte format for both. VN_COLOR_FORMAT_NAME is the
 * format's name as the firmware prints it ("RGB565", "LumA44", "Index8").
 */
#ifndef VNCOLORFORMAT_H
#define VNCOLORFORMAT_H

#define VN_COLOR_FORMAT_RGB565 7
#define VN_COLOR_FORMAT_LUMA44 6
#define VN_COLOR_FORMAT_INDEX8 11

#ifndef VN_COLOR_FORMAT
#define VN_COLOR_FORMAT VN_COLOR_FORMAT_RGB565
#endif

#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565
/* Native RGBA8888 (1) with an RGB565 frame buffer. */
#define VN_COLOR_FORMAT_NAME "RGB565"
#define VN_DRIVER_VARIANT 0x0701u
#define VN_NATIVE_BYTES_PER_PIXEL 4
#define VN_SCREEN_BYTES_PER_PIXEL 2
#define VN_SEPARATE_SCREEN_FORMAT 1
#define VN_DRIVER_FILTERED_WARPS 1
#define VN_DRIVER_NATIVE_BLUR 1
#elif VN_COLOR_FORMAT == VN_COLOR_FORMAT_LUMA44 || VN_COLOR_FORMAT == VN_COLOR_FORMAT_INDEX8
/* The frame buffer is a native surface of the one-byte format. */
#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_LUMA44
#define VN_COLOR_FORMAT_NAME "LumA44"
#else
#define VN_COLOR_FORMAT_NAME "Index8"
#endif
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
#else
#error "VN_COLOR_FORMAT: 7 (RGB565), 6 (LumA44) or 11 (Index8)"
#endif

#endif /* VNCOLORFORMAT_H */
