// libFuzzer target of the SVG path parser (VnCreatePathFromSVGString), built
// with AddressSanitizer and UndefinedBehaviorSanitizer by `make fuzz-svg`.
//
// The parser is linked with the path module alone, the few runtime services
// they call served from the C heap, so that every sub-path is an allocation
// of its exact size and any access outside it is caught. The blocks live at
// one time may take no more than the board's heap pool, as on the board.
//
// Input: the first byte chooses the scale and rotation, the rest are the
// path data, one character per byte (a byte 0xFF takes the next two bytes
// as one 16-bit character); `make fuzz-svg` takes inputs up to 64 KB and
// more, so that long single sub-paths are reached. Checked for every input:
// the status and error position agree with the result, every sub-path's
// counts are sane, the parse never held more than its bound
// (VN_SVG_MAX_MEMORY), and the path and the parser's scratch blocks are all
// given back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "vngfx.h"

// --- the runtime services the parser and the paths call ------------------------
namespace {
// The board's heap pool.
const int64_t kHeapPool = 7866368;
std::unordered_map<void*, int32_t> gBlocks;
int64_t gLive = 0;
int64_t gResources = 0;
int64_t gResourcesPeak = 0;
}  // namespace

void* VnAlloc(int32_t aSize) {
  if (aSize <= 0 || gLive + aSize > kHeapPool) return nullptr;
  void* block = std::malloc(static_cast<size_t>(aSize));
  if (block == nullptr) return nullptr;
  gBlocks[block] = aSize;
  gLive += aSize;
  return block;
}
void VnFree(void* aAddress) {
  if (aAddress == nullptr) return;
  auto it = gBlocks.find(aAddress);
  if (it == gBlocks.end()) std::abort();  // not a block of ours
  gLive -= it->second;
  gBlocks.erase(it);
  std::free(aAddress);
}
void VnCountResourcesMemory(int32_t aBytes) {
  gResources += aBytes;
  if (gResources > gResourcesPeak) gResourcesPeak = gResources;
}
int32_t VnImmediateReclaimMemory(int32_t) { return 0; }
void VnError(int32_t) {}
void VnStackCheck(void) {}
float VnMathSin(float aAngle) { return sinf(aAngle * 0.017453292f); }
float VnMathCos(float aAngle) { return cosf(aAngle * 0.017453292f); }
float VnMathArcCos(float aValue) { return acosf(aValue) * 57.29578f; }
float VnMathSqrt(float aValue) { return sqrtf(aValue); }
float VnMathPow(float aBase, float aExponent) { return powf(aBase, aExponent); }
float VnMathFloor(float aValue) { return floorf(aValue); }
float VnMathCeil(float aValue) { return ceilf(aValue); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize < 1) return 0;
  static const float kScales[8] = {1.0f, 16.0f, 64.0f, -2.0f, 0.5f, 0.0f, 3.0f, -64.0f};
  static const float kRotations[4] = {0.0f, 30.0f, 90.0f, -135.0f};
  const float scaleX = kScales[aData[0] & 7];
  const float scaleY = kScales[(aData[0] >> 3) & 7];
  const float rotation = kRotations[(aData[0] >> 6) & 3];

  std::vector<VnChar> text;
  for (size_t i = 1; i < aSize; i++) {
    if (aData[i] == 0xFF && i + 2 < aSize) {
      text.push_back(static_cast<VnChar>(aData[i + 1] | aData[i + 2] << 8));
      i += 2;
    } else {
      text.push_back(aData[i]);
    }
  }
  // A 0 inside the data ends it, as for any 0-terminated string.
  size_t length = 0;
  while (length < text.size() && text[length] != 0) length++;
  text.push_back(0);

  // Nothing is held between inputs (checked at the end), so the peak is the
  // parse's.
  gResourcesPeak = gResources;
  VnPath* path = VnCreatePathFromSVGString(text.data(), scaleX, scaleY, 3.0f, -7.0f, rotation);
  if (gResourcesPeak > VN_SVG_MAX_MEMORY) std::abort();
  const int32_t status = VnGetSVGParserStatus();
  const int32_t position = VnGetSVGParserErrorPos();
  if (status < 0 || status > 4) std::abort();
  // Success and empty data have no position; every error has one.
  if ((status <= 1) != (position == -1)) std::abort();
  if (position < -1 || position > static_cast<int32_t>(length)) std::abort();
  if (path == nullptr && status == 0) std::abort();
  if (path == nullptr && status == 3) std::abort();
  if (path) {
    const int32_t subPaths = VnGetMaxNoOfSubPaths(path);
    if (subPaths < 1) std::abort();
    for (int32_t i = 0; i < subPaths; i++) {
      const int32_t edges = VnGetNoOfSubPathEdges(path, i);
      if (edges < 0) std::abort();
      if (VnIsSubPathClosed(path, i) && edges < 1) std::abort();
      if (edges > 0) {
        volatile float x = VnGetSubPathNodeX(path, i, edges);
        (void)x;
      }
    }
    volatile VnRect bounds = VnGetPathBounds(path);
    (void)bounds;
    VnFreePath(path);
  }
  if (!gBlocks.empty() || gLive != 0 || gResources != 0) std::abort();
  return 0;
}
