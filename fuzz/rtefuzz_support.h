// The runtime services that the fuzz targets of the runtime's strings and
// of the engine's text modules link instead of the runtime itself: every
// heap block straight from the C heap (so that AddressSanitizer sees each
// one at its exact size), with a count of live blocks that must return to
// where it was, and the memory counters the string code raises.
#ifndef RTEFUZZ_SUPPORT_H
#define RTEFUZZ_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vnrte.h"
#include "vnstring_internal.h"

int32_t VnResourcesMemory, VnResourcesMemoryPeak, VnStringsMemory, VnStringsMemoryPeak;
int32_t VnNoOfStrings;
#ifndef RTEFUZZ_WITH_DECODER  // a target that links the resource decoder itself
VnFlashAreaReader VnFlashAreaReaderProc;
uintptr_t VnFlashAreaStartAddress, VnFlashAreaEndAddress;
uint32_t VnFlashAreaBlockSize;
#endif
static int64_t gLiveBlocks;

// No block larger than this is given (a damaged size asks for any amount):
// by default the board's whole SDRAM, which the firmware's heap never
// exceeds; a target may set less.
#ifndef RTEFUZZ_HEAP_LIMIT
#define RTEFUZZ_HEAP_LIMIT (8 << 20)
#endif
constexpr int32_t kFuzzHeapLimit = RTEFUZZ_HEAP_LIMIT;

void* VnAlloc(int32_t aSize) {
  if (aSize <= 0 || aSize > kFuzzHeapLimit) return nullptr;
  void* p = std::malloc(static_cast<size_t>(aSize));
  if (p != nullptr) gLiveBlocks++;
  return p;
}
void VnFree(void* aAddress) {
  if (aAddress == nullptr) return;
  gLiveBlocks--;
  std::free(aAddress);
}
void VnZero(void* aAddress, int32_t aCount) { std::memset(aAddress, 0, static_cast<size_t>(aCount)); }
void VnCopy(void* aDst, const void* aSrc, int32_t aCount) {
  std::memcpy(aDst, aSrc, static_cast<size_t>(aCount));
}
void VnMove(void* aDst, const void* aSrc, int32_t aCount) {
  std::memmove(aDst, aSrc, static_cast<size_t>(aCount));
}
void VnCountResourcesMemory(int32_t aBytes) { VnResourcesMemory += aBytes; }
void VnCountStringsMemory(int32_t aBytes) { VnStringsMemory += aBytes; }
int32_t VnImmediateReclaimMemory(int32_t) { return 0; }
void VnStackCheck(void) {}
#ifndef RTEFUZZ_WITH_CONSOLE  // a target that links the console itself
void VnError(int32_t) {}
void VnErrorPD(int32_t, const void*, int32_t) {}
void VnErrorSD(int32_t, const char*, int32_t) {}
void VnPrint(const char*, ...) {}
#endif
void VnPanic(void) { std::abort(); }
float VnMathPow(float aBase, float aExponent) { return powf(aBase, aExponent); }

// Frees every run-time string made since the last call.
inline void FreeStrings() { VnDisposeRuntimeStrings(); }

#endif  // RTEFUZZ_SUPPORT_H
