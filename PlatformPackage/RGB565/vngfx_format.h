/*
 * Graphics engine: the frame-buffer colour format this build of the engine is
 * compiled for, as the firmware names it.
 *
 * The build defines VN_COLOR_FORMAT as the format code of the frame buffer
 * (7 RGB565, 6 LumA44, 11 Index8; RGB565 when it is not defined).
 * VN_COLOR_FORMAT_NAME is the format's name as the firmware prints it
 * ("RGB565", "LumA44", "Index8"). What the format means to the pixel driver
 * is the engine's own (vncolorformat.h).
 */
#ifndef VNGFX_FORMAT_H
#define VNGFX_FORMAT_H

#define VN_COLOR_FORMAT_RGB565 7
#define VN_COLOR_FORMAT_LUMA44 6
#define VN_COLOR_FORMAT_INDEX8 11

#ifndef VN_COLOR_FORMAT
#define VN_COLOR_FORMAT VN_COLOR_FORMAT_RGB565
#endif

#if VN_COLOR_FORMAT == VN_COLOR_FORMAT_RGB565
#define VN_COLOR_FORMAT_NAME "RGB565"
#elif VN_COLOR_FORMAT == VN_COLOR_FORMAT_LUMA44
#define VN_COLOR_FORMAT_NAME "LumA44"
#elif VN_COLOR_FORMAT == VN_COLOR_FORMAT_INDEX8
#define VN_COLOR_FORMAT_NAME "Index8"
#else
#error "VN_COLOR_FORMAT: 7 (RGB565), 6 (LumA44) or 11 (Index8)"
#endif

#endif /* VNGFX_FORMAT_H */
