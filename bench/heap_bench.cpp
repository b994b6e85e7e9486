// Memory heap: allocate/free patterns in one pool of the board's heap size
// (7866368 bytes): small objects alone, small and large mixed as the class
// library and the graphics engine produce them, surface-sized buffers among
// small objects, the free between two used blocks (which walks the blocks
// above it), and the verification of a populated pool.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "vnrte.h"

namespace {

constexpr int32_t kBoardPoolSize = 7866368;

// Fresh heap of one board-sized pool.
void FreshHeap() {
  static std::vector<uint64_t> pool(kBoardPoolSize / sizeof(uint64_t));
  VnInitHeap(0);
  VnAddHeapMemoryPool(pool.data(), kBoardPoolSize);
}

// Request sizes: mostly small objects and strings, some medium blocks, a few
// large surface-like buffers.
std::vector<int32_t> MixedSizes(size_t aCount, uint32_t aSeed, int aLargePercent) {
  std::mt19937 random(aSeed);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int32_t> small(4, 120);
  std::uniform_int_distribution<int32_t> medium(128, 4096);
  std::uniform_int_distribution<int32_t> large(16 * 1024, 256 * 1024);
  std::vector<int32_t> sizes(aCount);
  for (int32_t& size : sizes) {
    const int p = percent(random);
    size = p < aLargePercent ? large(random) : p < aLargePercent + 15 ? medium(random) : small(random);
  }
  return sizes;
}

// One small block allocated and freed again: the fast path of both.
void BM_SmallAllocFree(benchmark::State& aState) {
  FreshHeap();
  void* keep = VnAllocHeapBlock(32);  // not the first block of the pool
  const int32_t size = static_cast<int32_t>(aState.range(0));
  for (auto _ : aState) {
    void* p = VnAllocHeapBlock(size);
    benchmark::DoNotOptimize(p);
    VnFreeHeapBlock(p);
  }
  VnFreeHeapBlock(keep);
}
BENCHMARK(BM_SmallAllocFree)->Arg(8)->Arg(64)->Arg(120);

// A window of live blocks: each step frees the oldest and allocates a new one
// of a mixed size, so the heap keeps a steady, fragmented population.
void BM_MixedChurn(benchmark::State& aState) {
  const size_t window = static_cast<size_t>(aState.range(0));
  const int largePercent = static_cast<int>(aState.range(1));
  const std::vector<int32_t> sizes = MixedSizes(1 << 16, 1234, largePercent);
  FreshHeap();
  std::vector<void*> live(window, nullptr);
  size_t next = 0, oldest = 0;
  int64_t failed = 0;
  for (size_t i = 0; i < window; i++) live[i] = VnAllocHeapBlock(sizes[next++ % sizes.size()]);
  for (auto _ : aState) {
    VnFreeHeapBlock(live[oldest]);
    live[oldest] = VnAllocHeapBlock(sizes[next++ % sizes.size()]);
    failed += live[oldest] == nullptr;
    oldest = (oldest + 1) % window;
  }
  for (void* p : live) VnFreeHeapBlock(p);
  aState.counters["failed"] = benchmark::Counter(static_cast<double>(failed));
  aState.SetItemsProcessed(aState.iterations());
}
BENCHMARK(BM_MixedChurn)->Args({64, 0})->Args({1024, 0})->Args({64, 2})->Args({512, 2})->Args({4096, 1});

// Random order of frees: blocks are freed at random positions of the live
// set and replaced, which exercises every merge case.
void BM_RandomReplace(benchmark::State& aState) {
  const size_t live = static_cast<size_t>(aState.range(0));
  const std::vector<int32_t> sizes = MixedSizes(1 << 16, 99, 1);
  std::mt19937 random(7);
  std::vector<uint32_t> victims(1 << 16);
  for (uint32_t& v : victims) v = static_cast<uint32_t>(random() % live);
  FreshHeap();
  std::vector<void*> blocks(live);
  size_t next = 0;
  for (void*& p : blocks) p = VnAllocHeapBlock(sizes[next++ % sizes.size()]);
  for (auto _ : aState) {
    void*& victim = blocks[victims[next % victims.size()]];
    VnFreeHeapBlock(victim);
    victim = VnAllocHeapBlock(sizes[next++ % sizes.size()]);
  }
  for (void* p : blocks) VnFreeHeapBlock(p);
  aState.SetItemsProcessed(aState.iterations());
}
BENCHMARK(BM_RandomReplace)->Arg(256)->Arg(4096);

// Frame-buffer-sized surfaces (480 x 272 RGB565) come and go among a fixed
// population of small objects.
void BM_SurfaceBuffers(benchmark::State& aState) {
  FreshHeap();
  std::vector<void*> objects;
  for (int i = 0; i < 2000; i++) objects.push_back(VnAllocHeapBlock(16 + (i * 37) % 100));
  constexpr int32_t kSurface = 480 * 272 * 2;
  void* surfaces[4] = {};
  int slot = 0;
  for (auto _ : aState) {
    VnFreeHeapBlock(surfaces[slot]);
    surfaces[slot] = VnAllocHeapBlock(kSurface);
    benchmark::DoNotOptimize(surfaces[slot]);
    slot = (slot + 1) % 4;
  }
  for (void* p : surfaces) VnFreeHeapBlock(p);
  for (void* p : objects) VnFreeHeapBlock(p);
}
BENCHMARK(BM_SurfaceBuffers);

// The free of a block between two used blocks walks the used blocks above it
// up to the next free block: its cost grows with their number.
void BM_FreeBetweenUsed(benchmark::State& aState) {
  const int32_t above = static_cast<int32_t>(aState.range(0));
  FreshHeap();
  std::vector<void*> blocks;
  void* fence = VnAllocHeapBlock(24);
  void* victim = VnAllocHeapBlock(24);
  for (int32_t i = 0; i < above; i++) blocks.push_back(VnAllocHeapBlock(24));
  for (auto _ : aState) {
    VnFreeHeapBlock(victim);
    victim = VnAllocHeapBlock(24);  // first fit: the same block again
  }
  for (void* p : blocks) VnFreeHeapBlock(p);
  VnFreeHeapBlock(victim);
  VnFreeHeapBlock(fence);
}
BENCHMARK(BM_FreeBetweenUsed)->Arg(1)->Arg(64)->Arg(1024)->Arg(16384);

// The main loop verifies the heap after every iteration that did work.
void BM_VerifyHeap(benchmark::State& aState) {
  const size_t count = static_cast<size_t>(aState.range(0));
  const std::vector<int32_t> sizes = MixedSizes(count, 5, 0);
  FreshHeap();
  std::vector<void*> blocks;
  for (int32_t size : sizes) blocks.push_back(VnAllocHeapBlock(size));
  for (size_t i = 0; i < blocks.size(); i += 3) VnFreeHeapBlock(blocks[i]);  // some free blocks
  for (auto _ : aState) benchmark::DoNotOptimize(VnVerifyHeap());
  aState.SetItemsProcessed(aState.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_VerifyHeap)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
