/*
 * Statics of the main loop that its tests inspect. Not for the firmware:
 * nothing in the system reads them from outside the main loop.
 */
#ifndef VNMAINSTATE_H
#define VNMAINSTATE_H

#include "vnbsp.h"
#include "vngfx.h"

struct CoreRoot;

/* The application's root object; null before VnInit and after VnDone. */
extern CoreRoot* RootObject;

/* The viewport on the two frame buffers; null before VnInit and after VnDone. */
extern VnViewport* Viewport;

/* The display as the board set it up. */
extern VnDisplayInfo DisplayInfo;

#endif /* VNMAINSTATE_H */
