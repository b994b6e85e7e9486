// Video memory failures of a running program: the test programs that link
// this are built with the engine's video memory VnAllocVideo wrapped, so
// that a test can make it fail for a while. A failing video allocation runs
// the engine's own allocation with the heap taken (its emergency reclaim,
// retry and error line are the engine's). Unarmed, it passes straight
// through.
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

}  // namespace vntest

#endif
