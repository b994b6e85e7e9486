// VnAllocVideo and VnFreeVideo over the C heap (see vnvideo_double.h).
#include <cstdlib>

#include "support/vnvideo_double.h"

namespace vntest {
int32_t gVideoBlocks = 0;
bool gVideoFails = false;
}  // namespace vntest

void* VnAllocVideo(int32_t aSize) {
  if (vntest::gVideoFails) return nullptr;
  void* block = std::malloc(aSize > 0 ? static_cast<size_t>(aSize) : 1u);
  if (block != nullptr) vntest::gVideoBlocks++;
  return block;
}

void VnFreeVideo(void* aMemory) {
  if (aMemory == nullptr) return;
  vntest::gVideoBlocks--;
  std::free(aMemory);
}
