// The engine's video memory for the tests of a pixel driver linked without
// the engine: blocks from the C heap, counted, and a switch that makes
// allocations fail.
#ifndef VNVIDEO_DOUBLE_H
#define VNVIDEO_DOUBLE_H

#include <cstdint>

namespace vntest {

// Blocks handed out and not yet freed.
extern int32_t gVideoBlocks;
// While set, VnAllocVideo returns null.
extern bool gVideoFails;

}  // namespace vntest

#endif
