#include "support/core/allocation_faults.h"

#include <vector>

#include "vnrte.h"

void* __real__Z12VnAllocVideoi(int32_t aSize) asm("__real__Z12VnAllocVideoi");
extern "C" void* __wrap__Z12VnAllocVideoi(int32_t aSize);

namespace {

bool gVideoFails = false;
int32_t gVideoCalls = 0;

}  // namespace

extern "C" void* __wrap__Z12VnAllocVideoi(int32_t aSize) {
  if (!gVideoFails) return __real__Z12VnAllocVideoi(aSize);
  gVideoCalls++;
  // The heap taken in blocks, so that the engine's allocation, its
  // reclaim and retries find no room; given back afterwards.
  std::vector<void*> taken;
  for (int32_t size = 1 << 24; size >= 8; size /= 2)
    for (void* p; (p = VnAlloc(size)) != nullptr;) taken.push_back(p);
  void* memory = __real__Z12VnAllocVideoi(aSize);
  for (void* p : taken) VnFree(p);
  return memory;
}

namespace vntest {

VideoMemoryFails::VideoMemoryFails() {
  gVideoFails = true;
  gVideoCalls = 0;
}
VideoMemoryFails::~VideoMemoryFails() { gVideoFails = false; }
int32_t VideoMemoryFails::Calls() { return gVideoCalls; }

}  // namespace vntest
