// What the fuzz targets of the engine's resource readers (bmpres_fuzz.cpp,
// fontres_fuzz.cpp) link besides the runtime and the engine: the board's
// tick, clock and console (captured, so that the error lines can be read),
// video memory straight from the C heap (every surface an allocation of its
// exact size, so that AddressSanitizer sees a write past it), a panic that
// returns to the target where it expects one, and the engine started once
// on a runtime heap of its own; and what both targets do alike: resource
// tables copied into blocks of their exact sizes, the edits read from the
// input, the load under the panic trap, the destination drawn into and
// checked outside its clip rectangle.
#ifndef ENGINEFUZZ_SUPPORT_H
#define ENGINEFUZZ_SUPPORT_H

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnresfmt.h"

// The targets' own loops are left out of the coverage the fuzzer follows.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

// Records that the targets fill for the blocks of each input, in the
// writable slots that the readers consult after the converters' records:
// the readers bound the blocks as they bound a linked-in resource's arrays.
VN_RESOURCE_EXTENT_SLOTS VnResourceExtent gFuzzResourceExtents[8];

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

// The little-endian word at aBytes.
inline uint32_t Word(const uint8_t* aBytes) {
  return (uint32_t)aBytes[0] | (uint32_t)aBytes[1] << 8 | (uint32_t)aBytes[2] << 16 |
         (uint32_t)aBytes[3] << 24;
}

// A copy in a heap block of exactly its bytes (null for none).
template <class T>
T* Block(const std::vector<T>& aItems) {
  if (aItems.empty()) return nullptr;
  T* block = static_cast<T*>(std::malloc(aItems.size() * sizeof(T)));
  std::memcpy(block, aItems.data(), aItems.size() * sizeof(T));
  return block;
}

// Records the block (of aCount items) as a resource array, in the next
// free record; null blocks are not recorded.
template <class T>
void Record(const T* aBlock, size_t aCount) {
  if (aBlock == nullptr) return;
  for (VnResourceExtent& record : gFuzzResourceExtents)
    if (record.Start == nullptr) {
      record = VnResourceExtent{aBlock, (uint32_t)(aCount * sizeof(T))};
      return;
    }
  std::abort();
}

// Every record free again.
inline void ClearRecords() {
  for (VnResourceExtent& record : gFuzzResourceExtents) record = VnResourceExtent{nullptr, 0};
}

// An edit of a resource: its kind and a value, five bytes of the input.
struct Edit {
  uint8_t Kind;
  uint32_t Value;
};

// Up to aCount edits from aData[*aAt ..), as many as there are bytes for;
// *aAt moves past them.
inline std::vector<Edit> ReadEdits(const uint8_t* aData, size_t aSize, int32_t aCount, size_t* aAt) {
  std::vector<Edit> edits;
  for (int32_t e = 0; e < aCount && *aAt + 5 <= aSize; e++, *aAt += 5)
    edits.push_back(Edit{aData[*aAt], Word(aData + *aAt + 1)});
  return edits;
}

// Runs aLoad; true when it stopped the system (the panic returns here),
// false when it returned.
template <class Load>
bool Panics(Load aLoad) {
  std::jmp_buf trap;
  gTrap = &trap;
  if (setjmp(trap) == 0) {
    aLoad();
    gTrap = nullptr;
    return false;
  }
  gTrap = nullptr;
  return true;
}

// A native destination of aSize filled with one colour.
inline VnBitmap* Destination(VnPoint aSize) {
  VnBitmap* destination = VnCreateBitmap(VnSurfaceFormatNative, aSize, 0, 1);
  Check(destination != nullptr, "the destination");
  const VnColor mark{0x12, 0x34, 0x56, 0xFF};
  const VnRect whole{0, 0, aSize.X, aSize.Y};
  VnFillRectangle(destination, 0, whole, whole, mark, mark, mark, mark, 0);
  return destination;
}

// The destination outside aClip is still as Destination() filled it; then
// it is freed.
NO_COVERAGE inline void CheckOutsideClipAndFree(VnBitmap* aDestination, VnRect aClip) {
  const VnPoint size = aDestination->FrameSize;
  VnBitmapLock* lock = VnLockBitmap(aDestination, 0, VnRect{0, 0, size.X, size.Y}, 1, 0);
  Check(lock != nullptr, "the destination can be read");
  uint32_t outside = 0;
  std::memcpy(&outside, lock->Pixel1, 4);
  for (int32_t y = 0; y < size.Y; y++)
    for (int32_t x = 0; x < size.X; x++) {
      if (x >= aClip.X1 && x < aClip.X2 && y >= aClip.Y1 && y < aClip.Y2) continue;
      uint32_t p;
      std::memcpy(&p, static_cast<const uint8_t*>(lock->Pixel1) + (intptr_t)y * lock->PitchY1 + 4 * x, 4);
      Check(p == outside, "nothing drawn outside the clip rectangle");
    }
  VnUnlockBitmap(lock);
  VnFreeBitmap(aDestination);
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
