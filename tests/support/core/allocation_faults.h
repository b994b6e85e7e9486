// Allocation failures of a running program: the test programs that link
// this are built with the runtime heap's VnAlloc and the engine's video
// memory VnAllocVideo wrapped, so that a test can make them fail for a
// while. A failing video allocation runs the engine's own allocation with
// the heap taken (its emergency reclaim, retry and error line are the
// engine's); a failing heap allocation returns null to the runtime, which
// reclaims, retries and reports as it documents. Unarmed, both pass
// straight through.
#ifndef VNTEST_CORE_ALLOCATION_FAULTS_H
#define VNTEST_CORE_ALLOCATION_FAULTS_H

#include <cstdint>

namespace vntest {

// While one lives, video allocations fail.
class VideoMemoryFails {
 public:
  VideoMemoryFails();
  ~VideoMemoryFails();
  VideoMemoryFails(const VideoMemoryFails&) = delete;
  VideoMemoryFails& operator=(const VideoMemoryFails&) = delete;
  // Video allocations made (failed or not) since construction.
  static int32_t Calls();
};

// While one lives, heap allocations of at least aMinSize bytes fail.
class HeapAllocationsFail {
 public:
  explicit HeapAllocationsFail(int32_t aMinSize);
  ~HeapAllocationsFail();
  HeapAllocationsFail(const HeapAllocationsFail&) = delete;
  HeapAllocationsFail& operator=(const HeapAllocationsFail&) = delete;
  // Heap allocations refused since construction.
  static int32_t Refused();
};

}  // namespace vntest

#endif
