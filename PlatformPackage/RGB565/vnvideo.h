/*
 * Video memory: the memory every pixel store of the engine and of the pixel
 * driver is drawn from (source vnvideo.cpp). A layer of its own below both,
 * so that a pixel driver links against it and not against the engine.
 */
#ifndef VNVIDEO_H
#define VNVIDEO_H

#include <stdint.h>

/* Memory for pixel stores: VnAlloc, retried while the collector's reclaim
   hook frees something; error 41 and null when a non-zero size cannot be
   had. */
void* VnAllocVideo(int32_t aSize);
void VnFreeVideo(void* aMemory);

#endif /* VNVIDEO_H */
