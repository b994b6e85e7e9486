// The invocation queue under ThreadSanitizer: several producer threads
// queue plain and copied calls while the GUI thread drains the ring. Every
// call must arrive once, in order per producer, with its payload intact.
// Bounded in count and time; exits 0 on success.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "vnrte.h"

// The board hooks the runtime calls.
uint32_t VnBspOsGetTicks(void) { return 0; }
uint32_t VnBspClockGetTime(void) { return 1669042800u; }
void VnBspConsolePutCharacter(uint8_t aCharacter) { std::fputc(aCharacter, stdout); }

namespace {

constexpr uint32_t kProducers = 4;
constexpr uint32_t kPerProducer = 20000;

struct Payload {
  uint32_t producer;
  uint32_t sequence;
  uint8_t bytes[13];
};

uint32_t gNext[kProducers];
uint64_t gDelivered = 0;
bool gBroken = false;

void Check(uint32_t aProducer, uint32_t aSequence) {
  if (aProducer >= kProducers || aSequence != gNext[aProducer]) gBroken = true;
  else gNext[aProducer]++;
  gDelivered++;
}

void Plain(void* aData) {
  uintptr_t value = reinterpret_cast<uintptr_t>(aData);
  Check(static_cast<uint32_t>(value >> 24), static_cast<uint32_t>(value & 0xFFFFFF));
}

void Copied(void* aData) {
  Payload p;
  std::memcpy(&p, aData, sizeof p);
  for (uint32_t i = 0; i < sizeof p.bytes; i++)
    if (p.bytes[i] != static_cast<uint8_t>(p.sequence + i)) gBroken = true;
  Check(p.producer, p.sequence);
}

}  // namespace

int main() {
  VnPanicHook = [] { std::abort(); };
  static uint64_t pool[1 << 17];
  VnInitHeap(0);
  VnAddHeapMemoryPool(pool, sizeof pool);
  if (!VnInitInvocations(256)) return 1;

  std::atomic<bool> stop{false};
  std::vector<std::thread> producers;
  for (uint32_t p = 0; p < kProducers; p++)
    producers.emplace_back([p, &stop] {
      for (uint32_t i = 0; i < kPerProducer && !stop;) {
        int32_t queued;
        if (i % 3 == 0) {
          Payload payload{p, i, {}};
          for (uint32_t b = 0; b < sizeof payload.bytes; b++)
            payload.bytes[b] = static_cast<uint8_t>(i + b);
          queued = VnInvokeCopy(Copied, &payload, sizeof payload);
        } else {
          queued = VnInvoke(Plain, reinterpret_cast<void*>((static_cast<uintptr_t>(p) << 24) | i));
        }
        if (queued) i++;
        else std::this_thread::yield();
      }
    });

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (gDelivered < uint64_t{kProducers} * kPerProducer && std::chrono::steady_clock::now() < deadline)
    VnProcessInvocations();
  stop = true;
  for (auto& t : producers) t.join();
  VnProcessInvocations();
  VnDoneInvocations();

  bool complete = gDelivered == uint64_t{kProducers} * kPerProducer;
  std::printf("invocation stress: %llu of %llu calls delivered, %s\n",
              static_cast<unsigned long long>(gDelivered),
              static_cast<unsigned long long>(uint64_t{kProducers} * kPerProducer),
              gBroken ? "order or payload broken" : "in order");
  return complete && !gBroken ? 0 : 1;
}
