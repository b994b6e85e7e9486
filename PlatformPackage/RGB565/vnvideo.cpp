/*
 * Video memory for the pixel stores of the engine and the pixel driver.
 */
#include "vnvideo.h"

#include "vnerrors.h"
#include "vnrte.h"

void* VnAllocVideo(int32_t aSize) {
  void* memory = VnAlloc(aSize);
  if (memory == nullptr && aSize != 0) {
    while (memory == nullptr && VnImmediateReclaimMemory(kErrorNoVideoMemory)) memory = VnAlloc(aSize);
    if (memory == nullptr) VnError(kErrorNoVideoMemory);
  }
  return memory;
}

void VnFreeVideo(void* aMemory) { VnFree(aMemory); }
