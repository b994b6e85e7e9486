/*
 * Index8 pixel driver: the two tables that the build linking the driver
 * supplies. The driver only reads them.
 */
#ifndef VNINDEX8_H
#define VNINDEX8_H

#include <stdint.h>

/* The global palette: entry i is the colour of pixel value i, red in bits
   0-7, green 8-15, blue 16-23, alpha 24-31, not premultiplied (alpha 0 is
   transparent whatever the colour). */
extern const uint32_t VnGlobalClut[256];

/* The palette index that stands for each colour key
   (alpha >> 6) << 12 | (red >> 4) << 8 | (blue >> 4) << 4 | (green >> 4);
   entry 0 (transparent black) is written for uncovered Alpha8 pixels. */
extern const uint8_t VnColorIndexTable[16384];

#endif /* VNINDEX8_H */
