// What the fuzz targets of the engine's resource readers (bmpres_fuzz.cpp,
// fontres_fuzz.cpp) link besides the runtime and the engine: the board's
// tick, clock and console (captured, so that the error lines can be read),
// video memory straight from the C heap (every surface an allocation of its
// exact size, so that AddressSanitizer sees a write past it), a panic that
// returns to the target where it expects one, and the engine started once
// on a runtime heap of its own.
#ifndef ENGINEFUZZ_SUPPORT_H
#define ENGINEFUZZ_SUPPORT_H

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnresfmt.h"

// The targets' own loops are left out of the coverage the fuzzer follows.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

namespace enginefuzz {

inline std::string gConsole;
inline std::jmp_buf* gTrap = nullptr;
inline int64_t gVideoBlocks = 0;

NO_COVERAGE inline void Check(bool aCondition, const char* aWhat) {
  if (aCondition) return;
  std::fprintf(stderr, "check failed: %s\nconsole:\n%s\n", aWhat, gConsole.c_str());
  std::abort();
}

// The codes of the error lines printed since the console was cleared.
inline std::vector<int32_t> ErrorCodes() {
  std::vector<int32_t> codes;
  static const std::string kMark = "VNTR ERROR: code: ";
  for (size_t at = gConsole.find(kMark); at != std::string::npos; at = gConsole.find(kMark, at + 1))
    codes.push_back(std::atoi(gConsole.c_str() + at + kMark.size()));
  return codes;
}

inline void PanicHook() {
  if (gTrap != nullptr) std::longjmp(*gTrap, 1);
  std::fprintf(stderr, "unexpected panic; console:\n%s\n", gConsole.c_str());
  std::abort();
}

// The runtime heap, the configuration of the firmware's tests and the
// engine core, once per process.
inline void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  VnPanicHook = PanicHook;
  static std::vector<uint64_t> pool((16u << 20) / 8);
  VnInitHeap(0);
  VnAddHeapMemoryPool(pool.data(), (int32_t)(pool.size() * 8));
  VnMaxGlyphSurfaceWidth = 256;
  VnMaxGlyphSurfaceHeight = 256;
  VnMaxIssueTasks = 100;
  VnMaxSurfaceCacheSize = 0x400000;
  if (VnInitGfxCore() != 1) std::abort();
  // Stopped at the end of the run, before the leak check looks.
  std::atexit([] { VnDoneGfxCore(); });
}

// After every input, with everything the input made freed: the engine's
// surfaces, records and heap blocks where the first input that drew left
// them (the engine makes some of its buffers on first use).
inline void CheckAtRest(bool aDrew) {
  static bool measured = false;
  static int64_t video = 0, blocks = 0;
  static int32_t resources = 0;
  int32_t used = 0;
  VnGetHeapInfo(nullptr, nullptr, nullptr, &used, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  Check(VnVerifyHeap() == 1, "the runtime heap intact");
  if (!measured) {
    if (!aDrew) return;
    measured = true;
    video = gVideoBlocks;
    resources = VnResourcesMemory;
    blocks = used;
    return;
  }
  Check(gVideoBlocks == video, "every surface released");
  Check(VnResourcesMemory == resources, "the resource memory back");
  Check(used == blocks, "every heap block freed");
}

}  // namespace enginefuzz

uint32_t VnBspOsGetTicks(void) { return 0; }
uint32_t VnBspClockGetTime(void) { return 1669042800u; }
void VnBspConsolePutCharacter(uint8_t aCharacter) { enginefuzz::gConsole.push_back((char)aCharacter); }
// The display adaptation is linked but never started: no frame buffer.
void VnBspDisplayWaitForCompletion(void) {}
void VnBspDisplayCommitBuffer(void*) {}

void* VnAllocVideo(int32_t aSize) {
  void* block = std::malloc(aSize > 0 ? (size_t)aSize : 1u);
  if (block != nullptr) enginefuzz::gVideoBlocks++;
  return block;
}

void VnFreeVideo(void* aMemory) {
  if (aMemory == nullptr) return;
  enginefuzz::gVideoBlocks--;
  std::free(aMemory);
}

#endif  // ENGINEFUZZ_SUPPORT_H
