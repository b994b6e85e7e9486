// The collector over 10 000 objects: a locked root reaches half of them
// through chains of object references; the other half is garbage made anew
// before each collection (outside the timing).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "vnrte.h"

// Classes are declared at namespace scope (their declarations specialise
// the runtime's class records).
struct BenchNode {
  XObject _Super;
  XObject* Next;
  XObject* Other;
  VnString Name;
  int32_t Id;
};
VN_DECLARE_CLASS(BenchNode, XObject);

void BenchNode__Init(BenchNode* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->Id = (int32_t)aArg;
}
void BenchNode__ReInit(BenchNode* _this) { VnReInitSuper(_this); }
void BenchNode__Done(BenchNode* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(BenchNode, "Bench::Node", VN_EMBEDDED(), VN_OBJECTS(Next, Other), VN_SLOTS(),
                VN_REFS(), VN_STRINGS(Name));

namespace {

constexpr int kObjects = 10000;

BenchNode* NewBenchNode(int32_t aId) {
  return reinterpret_cast<BenchNode*>(VnNewObjectIndirect(VN_CLASS(BenchNode), (uint32_t)aId));
}

// Reached objects: a root with chains of 50 objects hanging off a spine.
BenchNode* BuildReachable(int aCount) {
  BenchNode* root = NewBenchNode(0);
  BenchNode* spine = root;
  BenchNode* chain = nullptr;
  for (int i = 1; i < aCount; i++) {
    BenchNode* node = NewBenchNode(i);
    if (i % 50 == 1) {
      spine->Next = &node->_Super;
      spine = node;
      chain = node;
    } else {
      chain->Other = &node->_Super;
      chain = node;
    }
  }
  return root;
}

void MakeGarbage(int aCount) {
  BenchNode* previous = nullptr;
  for (int i = 0; i < aCount; i++) {
    BenchNode* node = NewBenchNode(-i);
    if (previous) node->Next = &previous->_Super;
    previous = node;
  }
}

void BM_ReclaimMemory(benchmark::State& aState) {
  vnbench::UseRunHeap();
  const int reachable = (int)aState.range(0);
  BenchNode* root = BuildReachable(reachable);
  VnLockObject(&root->_Super);
  int64_t released = 0;
  for (auto _ : aState) {
    aState.PauseTiming();
    MakeGarbage(kObjects - reachable);
    aState.ResumeTiming();
    released += VnReclaimMemory();
  }
  aState.counters["released/collection"] =
      benchmark::Counter((double)released / (double)aState.iterations());
  aState.SetItemsProcessed(aState.iterations() * kObjects);
  VnUnlockObject(&root->_Super);
  VnReclaimMemory();
}
BENCHMARK(BM_ReclaimMemory)->Arg(kObjects / 2)->Arg(kObjects / 10)->Arg(kObjects - 100);

}  // namespace
