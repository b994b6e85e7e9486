// Posting and delivering signals of many distinct slots (each post searches
// its queue for the slot), the merge of repeated posts, and notifications
// of many observers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "vnrte.h"

namespace {

int64_t gDelivered = 0;

void CountingSlot(XObject*, XObject*) { gDelivered++; }

std::vector<XObject>& Objects(size_t aCount) {
  static std::vector<XObject> objects;
  if (objects.size() < aCount) objects.assign(aCount, XObject{});
  return objects;
}

// N distinct slots posted once each, then delivered.
void BM_PostAndProcessDistinct(benchmark::State& aState) {
  vnbench::UseRunHeap();
  const size_t count = static_cast<size_t>(aState.range(0));
  std::vector<XObject>& objects = Objects(count);
  for (auto _ : aState) {
    for (size_t i = 0; i < count; i++) VnPostSignal(VnNewSlot(&objects[i], CountingSlot), nullptr);
    benchmark::DoNotOptimize(VnProcessSignals());
  }
  aState.SetItemsProcessed(aState.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_PostAndProcessDistinct)->RangeMultiplier(4)->Range(4, 1024);

// N slots posted three times each (merged into N records), then delivered.
void BM_PostRepeatedAndProcess(benchmark::State& aState) {
  vnbench::UseRunHeap();
  const size_t count = static_cast<size_t>(aState.range(0));
  std::vector<XObject>& objects = Objects(count);
  for (auto _ : aState) {
    for (int round = 0; round < 3; round++)
      for (size_t i = 0; i < count; i++)
        VnPostSignal(VnNewSlot(&objects[i], CountingSlot), &objects[0]);
    benchmark::DoNotOptimize(VnProcessSignals());
  }
  aState.SetItemsProcessed(aState.iterations() * static_cast<int64_t>(3 * count));
}
BENCHMARK(BM_PostRepeatedAndProcess)->RangeMultiplier(4)->Range(4, 1024);

// One notification reaching N object observers, then the delivery.
void BM_NotifyObjObservers(benchmark::State& aState) {
  vnbench::UseRunHeap();
  const size_t count = static_cast<size_t>(aState.range(0));
  std::vector<XObject>& objects = Objects(count + 1);
  XObject* observed = &objects[count];
  for (size_t i = 0; i < count; i++)
    VnAttachObjObserver(VnNewSlot(&objects[i], CountingSlot), observed, 0);
  for (auto _ : aState) {
    VnNotifyObjObservers(observed, 0);
    benchmark::DoNotOptimize(VnProcessSignals());
  }
  for (size_t i = 0; i < count; i++)
    VnDetachObjObserver(VnNewSlot(&objects[i], CountingSlot), observed, 0);
  aState.SetItemsProcessed(aState.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_NotifyObjObservers)->RangeMultiplier(4)->Range(4, 1024);

}  // namespace
