// Invocation queue: ring capacity, copied payloads (also wrapping ones), the
// writers' error counters, and several producers at once.
#include "support/vntest.h"

#include <atomic>
#include <cstring>
#if VN_TEST_HAS_THREADS
#include <string>
#include <thread>

#include "support/thread_test.h"
#endif
#include <vector>

namespace {

const int32_t kWordSize = static_cast<int32_t>(sizeof(uintptr_t));

std::vector<uintptr_t> gCalls;
std::vector<std::vector<uint8_t>> gPayloads;

void Record(void* aData) { gCalls.push_back(reinterpret_cast<uintptr_t>(aData)); }

template <int Size>
void RecordPayload(void* aData) {
  const uint8_t* bytes = static_cast<const uint8_t*>(aData);
  gPayloads.emplace_back(bytes, bytes + Size);
}

class InvocationQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap(1 << 20);
    gCalls.clear();
    gPayloads.clear();
    VnInvocationsMemory = 0;
    vntest::ClearConsole();
  }
  void TearDown() override { VnDoneInvocations(); }
};

}  // namespace

TEST_F(InvocationQueue, SmallRingHoldsTwoCalls) {
  int32_t before = VnObjectsMemory;
  ASSERT_EQ(VnInitInvocations(10), 1);  // fewer than eight words: eight words
  EXPECT_EQ(VnObjectsMemory - before, 8 * kWordSize);
  EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(1)), 1);
  EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(2)), 1);
  EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(3)), 0);  // 6 of 8 words used
  EXPECT_EQ(VnProcessInvocations(), 1);
  EXPECT_EQ(gCalls, (std::vector<uintptr_t>{1, 2}));
  EXPECT_EQ(VnProcessInvocations(), 0);
  EXPECT_EQ(VnInvocationsMemory, 6 * kWordSize);
  EXPECT_EQ(vntest::TakeConsole(), "");  // a refused call is not an error
  VnDoneInvocations();
  EXPECT_EQ(VnObjectsMemory, before);
}

TEST_F(InvocationQueue, RingSizeFromBytes) {
  ASSERT_EQ(VnInitInvocations(16 * kWordSize), 1);  // sixteen words
  for (int i = 0; i < 4; i++) EXPECT_EQ(VnInvoke(Record, nullptr), 1);  // 12 words
  EXPECT_EQ(VnInvoke(Record, nullptr), 1);                              // 15 < 16
  EXPECT_EQ(VnInvoke(Record, nullptr), 0);
  EXPECT_EQ(VnProcessInvocations(), 1);
  EXPECT_EQ(gCalls.size(), 5u);
}

TEST_F(InvocationQueue, CopiedBlocksAndTheirLimits) {
  ASSERT_EQ(VnInitInvocations(16 * kWordSize), 1);
  uint8_t block[5 * sizeof(uintptr_t)];
  for (size_t i = 0; i < sizeof block; i++) block[i] = static_cast<uint8_t>(i * 7 + 1);
  // Five payload words and three header words.
  EXPECT_EQ(VnInvokeCopy(RecordPayload<sizeof block>, block, sizeof block), 1);
  EXPECT_EQ(VnProcessInvocations(), 1);
  ASSERT_EQ(gPayloads.size(), 1u);
  EXPECT_EQ(0, std::memcmp(gPayloads[0].data(), block, sizeof block));
  EXPECT_EQ(VnInvocationsMemory, 8 * kWordSize);

  // Fourteen payload words can never fit a ring of sixteen: 445.
  uint8_t big[14 * sizeof(uintptr_t)] = {};
  EXPECT_EQ(VnInvokeCopy(RecordPayload<sizeof big>, big, sizeof big), 0);
  // A size below one queues a plain call with null data.
  EXPECT_EQ(VnInvokeCopy(Record, block, 0), 1);
  EXPECT_EQ(VnProcessInvocations(), 1);
  EXPECT_EQ(gCalls, (std::vector<uintptr_t>{0}));
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 445"), std::string::npos);
}

// 445 exactly when n + 2 payload words reach the ring size: in a ring of
// sixteen, thirteen payload words are queued, fourteen raise 445.
TEST_F(InvocationQueue, Error445StartsWhereTheBlockCanNeverFit) {
  ASSERT_EQ(VnInitInvocations(16 * kWordSize), 1);
  uint8_t block[14 * sizeof(uintptr_t)] = {};
  struct Case {
    int32_t Bytes;
    bool Reported;
  } cases[] = {
      {13 * (int32_t)sizeof(uintptr_t), false},
      {13 * (int32_t)sizeof(uintptr_t) + 1, true},  // 14 words
      {14 * (int32_t)sizeof(uintptr_t), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VnInvokeCopy(RecordPayload<1>, block, c.Bytes), c.Reported ? 0 : 1) << c.Bytes;
    VnProcessInvocations();
    EXPECT_EQ(vntest::TakeConsole().find("VNTR ERROR: code: 445") != std::string::npos, c.Reported)
        << c.Bytes;
  }
}

TEST_F(InvocationQueue, WrappingPayloadArrivesContiguous) {
  ASSERT_EQ(VnInitInvocations(16 * kWordSize), 1);
  // Move the positions close to the end of the ring.
  for (int i = 0; i < 4; i++) EXPECT_EQ(VnInvoke(Record, nullptr), 1);
  EXPECT_EQ(VnProcessInvocations(), 1);  // read and write at word 12
  uint8_t block[6 * sizeof(uintptr_t) - 3];
  for (size_t i = 0; i < sizeof block; i++) block[i] = static_cast<uint8_t>(0xA0 + i);
  int32_t before = VnObjectsMemory;
  EXPECT_EQ(VnInvokeCopy(RecordPayload<sizeof block>, block, sizeof block), 1);
  EXPECT_EQ(VnProcessInvocations(), 1);
  ASSERT_EQ(gPayloads.size(), 1u);
  EXPECT_EQ(0, std::memcmp(gPayloads[0].data(), block, sizeof block));
  EXPECT_EQ(VnObjectsMemory, before);  // the unwrapped copy is gone again
  // The ring keeps working after the wrap.
  EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(9)), 1);
  EXPECT_EQ(VnProcessInvocations(), 1);
  EXPECT_EQ(gCalls.back(), 9u);
}

TEST_F(InvocationQueue, RefusalsWithoutQueueAreReportedOnceEach) {
  EXPECT_EQ(VnInvoke(Record, nullptr), 0);
  EXPECT_EQ(VnInvoke(Record, nullptr), 0);
  uint8_t byte = 1;
  EXPECT_EQ(VnInvokeCopy(Record, &byte, 1), 0);
  EXPECT_EQ(VnProcessInvocations(), 0);
  std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("VNTR ERROR: code: 443"), std::string::npos);
  EXPECT_NE(console.find("VNTR ERROR: code: 444"), std::string::npos);
  EXPECT_EQ(console.find("443"), console.rfind("443"));
  EXPECT_LT(console.find("443"), console.find("444"));
  EXPECT_EQ(VnProcessInvocations(), 0);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(InvocationQueue, NullProcedureIsRefused) {
  ASSERT_EQ(VnInitInvocations(64), 1);
  EXPECT_EQ(VnInvoke(nullptr, nullptr), 0);
  uint8_t byte = 1;
  EXPECT_EQ(VnInvokeCopy(nullptr, &byte, 1), 0);
  EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(5)), 1);  // not blocked
  EXPECT_EQ(VnProcessInvocations(), 1);
  EXPECT_EQ(gCalls, (std::vector<uintptr_t>{5}));
}

TEST_F(InvocationQueue, PositionsSurviveManyRounds) {
  // Far more records than the ring holds, in a ring whose size is no power
  // of two: every call arrives once and in order.
  ASSERT_EQ(VnInitInvocations(13 * kWordSize), 1);
  uintptr_t next = 0;
  for (int round = 0; round < 20000; round++) {
    EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(next++)), 1);
    EXPECT_EQ(VnInvoke(Record, reinterpret_cast<void*>(next++)), 1);
    VnProcessInvocations();
  }
  ASSERT_EQ(gCalls.size(), next);
  for (uintptr_t i = 0; i < next; i++) ASSERT_EQ(gCalls[i], i);
}

namespace {
std::atomic<uint32_t> gReceived[4];
std::atomic<bool> gOrderBroken{false};
uint32_t gLastSeen[4];

void Receive(void* aData) {
  uintptr_t value = reinterpret_cast<uintptr_t>(aData);
  uint32_t producer = static_cast<uint32_t>(value >> 24);
  uint32_t sequence = static_cast<uint32_t>(value & 0xFFFFFF);
  if (sequence != gLastSeen[producer]) gOrderBroken = true;
  gLastSeen[producer] = sequence + 1;
  gReceived[producer]++;
}
}  // namespace

#if VN_TEST_HAS_THREADS
// Bounded by the calls, not by time: the producers queue all of theirs
// (retrying while the ring is full), and once they have, one more pass must
// find the rest complete in the ring. A lost or half-written call shows as a
// shortfall however slowly the threads were scheduled.
TEST_F(InvocationQueue, SeveralProducersDeliverEveryCallOnceInOrder) {
  ASSERT_EQ(VnInitInvocations(64 * kWordSize), 1);
  const uint32_t kPerProducer = 3000;
  for (auto& r : gReceived) r = 0;
  for (auto& s : gLastSeen) s = 0;
  gOrderBroken = false;
  vntest::HangGuard guard("InvocationQueue.SeveralProducersDeliverEveryCallOnceInOrder", [] {
    uint32_t total = 0;
    for (auto& r : gReceived) total += r.load(std::memory_order_relaxed);
    return std::to_string(total) + " calls delivered";
  });
  std::atomic<uint32_t> finished{0};
  std::vector<std::thread> producers;
  for (uint32_t p = 0; p < 4; p++)
    producers.emplace_back([p, &finished] {
      vntest::Backoff backoff;
      for (uint32_t i = 0; i < kPerProducer;) {
        uintptr_t value = (static_cast<uintptr_t>(p) << 24) | i;
        if (VnInvoke(Receive, reinterpret_cast<void*>(value))) {
          i++;
          backoff.Reset();
        } else {
          backoff.Wait();
        }
      }
      finished.fetch_add(1, std::memory_order_release);
    });
  vntest::Backoff backoff;
  while (finished.load(std::memory_order_acquire) < 4) {
    if (VnProcessInvocations())
      backoff.Reset();
    else
      backoff.Wait();
  }
  for (auto& t : producers) t.join();
  VnProcessInvocations();
  for (auto& r : gReceived) EXPECT_EQ(r.load(), kPerProducer);
  EXPECT_FALSE(gOrderBroken.load());
  EXPECT_EQ(vntest::TakeConsole(), "");
}
#endif
