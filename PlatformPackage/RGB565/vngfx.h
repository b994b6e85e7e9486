/*
 * Graphics engine: the public header.
 *
 * Includes the header of every public module of the engine for the class
 * library and the main loop: the colour format it is built for
 * (vngfx_format.h), start-up, configuration and viewports (vngfx_api.h),
 * bitmaps (vngfx_bitmap.h), drawing operations (vngfx_draw.h), fonts and
 * text, bidirectional text, paths, SVG path data, rounded shapes, flow text
 * and attributed text. The engine's inner records (surfaces, glyphs,
 * issues, tasks) are declared in vngfx_core.h, the pixel driver's interface
 * in vnpixdrv.h.
 */
#ifndef VNGFX_H
#define VNGFX_H

#include "vngfx_format.h"
#include "vngfx_api.h"
#include "vngfx_bitmap.h"
#include "vngfx_draw.h"
#include "vngfx_text.h"
#include "vngfx_bidi.h"
#include "vngfx_path.h"
#include "vngfx_svg.h"
#include "vngfx_rounded.h"
#include "vngfx_flowtext.h"
#include "vngfx_attrtext.h"

#endif /* VNGFX_H */
