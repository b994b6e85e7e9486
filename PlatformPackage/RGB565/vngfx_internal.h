/*
 * Graphics engine core: what the surface, glyph, issue and task modules share
 * among themselves (internal): the firmware assertion here, each module's
 * part in its own header, all of them included.
 */
#ifndef VNGFX_INTERNAL_H
#define VNGFX_INTERNAL_H

#include <stdint.h>

#include "vngfx.h"
#include "vngfx_core.h"
#include "vnemul.h"

/*******************************************************************************
 * Firmware assertion
 ******************************************************************************/

/* Prints "[FATAL ERROR] <text>" and panics. */
[[noreturn]] void VnGfxFatal(const char* aText, int32_t aNumber);

#define VN_GFX_ASSERT(aCondition, aText, aNumber) \
  do {                                           \
    if (!(aCondition)) VnGfxFatal(aText, aNumber); \
  } while (0)

#include "vnsurface_internal.h"
#include "vnglyphcache_internal.h"
#include "vnissue_internal.h"
#include "vntask_internal.h"

#endif /* VNGFX_INTERNAL_H */
