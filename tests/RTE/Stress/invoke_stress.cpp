// The invocation queue under ThreadSanitizer: several producer threads
// queue plain and copied calls into a small ring (full most of the time,
// its records and payloads wrapping at its end) while the GUI thread drains
// it. Every call must arrive once, in order per producer, with its payload
// intact, and the queue must report no record written over one not yet
// consumed. The run is bounded by its calls, not by time: it ends when every
// producer has queued all of its calls and the ring is drained, however
// slowly the threads are scheduled. Exits 0 on success.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "../../support/thread_test.h"
#include "vnrte.h"

namespace {

std::string gConsole;  // written on the GUI thread only

}  // namespace

// The board hooks the runtime calls.
uint32_t VnBspOsGetTicks(void) { return 0; }
uint32_t VnBspClockGetTime(void) { return 1669042800u; }
void VnBspConsolePutCharacter(uint8_t aCharacter) {
  gConsole += static_cast<char>(aCharacter);
  std::fputc(aCharacter, stdout);
}

namespace {

constexpr uint32_t kProducers = 4;
constexpr uint32_t kPerProducer = 20000;
constexpr uint64_t kCalls = uint64_t{kProducers} * kPerProducer;
constexpr uint32_t kRestEvery = 97;  // prime: the rests fall on plain and copied calls

struct Payload {
  uint32_t producer;
  uint32_t sequence;
  uint8_t bytes[13];
};

uint32_t gNext[kProducers];
uint64_t gDelivered = 0;
uint64_t gBadPayloads = 0;
uint64_t gOutOfOrder = 0;
std::atomic<uint64_t> gProgress{0};  // gDelivered for the hang guard (relaxed: no ordering)

void Check(uint32_t aProducer, uint32_t aSequence) {
  if (aProducer >= kProducers || aSequence != gNext[aProducer]) gOutOfOrder++;
  else gNext[aProducer]++;
  gDelivered++;
  gProgress.store(gDelivered, std::memory_order_relaxed);
}

void Plain(void* aData) {
  uintptr_t value = reinterpret_cast<uintptr_t>(aData);
  Check(static_cast<uint32_t>(value >> 24), static_cast<uint32_t>(value & 0xFFFFFF));
}

void Copied(void* aData) {
  // Byte by byte, not with memcpy: the race detector checks plain reads
  // against the producer's stores, but a library copy it does not.
  const unsigned char* from = static_cast<const unsigned char*>(aData);
  Payload p;
  unsigned char* to = reinterpret_cast<unsigned char*>(&p);
  for (size_t i = 0; i < sizeof p; i++) to[i] = from[i];
  for (uint32_t i = 0; i < sizeof p.bytes; i++)
    if (p.bytes[i] != static_cast<uint8_t>(p.sequence + i)) {
      gBadPayloads++;
      break;
    }
  Check(p.producer, p.sequence);
}

}  // namespace

int main() {
  VnPanicHook = [] { std::abort(); };
  static uint64_t pool[1 << 17];
  VnInitHeap(0);
  VnAddHeapMemoryPool(pool, sizeof pool);
  if (!VnInitInvocations(256)) return 1;

  vntest::HangGuard guard("invocation stress", [] {
    return std::to_string(gProgress.load(std::memory_order_relaxed)) + " of " + std::to_string(kCalls) +
           " calls delivered";
  });
  std::atomic<uint32_t> finished{0};
  std::vector<std::thread> producers;
  for (uint32_t p = 0; p < kProducers; p++)
    producers.emplace_back([p, &finished] {
      vntest::Backoff backoff;
      for (uint32_t i = 0; i < kPerProducer;) {
        int32_t queued;
        if (i % 3 == 0) {
          Payload payload{p, i, {}};
          for (uint32_t b = 0; b < sizeof payload.bytes; b++)
            payload.bytes[b] = static_cast<uint8_t>(i + b);
          queued = VnInvokeCopy(Copied, &payload, sizeof payload);
        } else {
          queued = VnInvoke(Plain, reinterpret_cast<void*>((static_cast<uintptr_t>(p) << 24) | i));
        }
        if (queued) {
          i++;
          backoff.Reset();
          // Now and then a producer rests right after a call, so that the
          // GUI thread runs it before the producer touches the queue again:
          // only then does nothing but the record's own release order its
          // words for the race detector (a full ring's retries would).
          if (i % kRestEvery == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        } else {
          backoff.Wait();
        }
      }
      finished.fetch_add(1, std::memory_order_release);
    });

  // Drain while the producers queue; once they have all queued every call,
  // one more pass must find the rest complete in the ring: a call lost or
  // left half written shows as a shortfall, not as a wait.
  vntest::Backoff backoff;
  while (finished.load(std::memory_order_acquire) < kProducers) {
    if (VnProcessInvocations())
      backoff.Reset();
    else
      backoff.Wait();
  }
  for (auto& t : producers) t.join();
  VnProcessInvocations();
  VnDoneInvocations();

  std::printf("invocation stress: %llu of %llu calls delivered, %llu out of order, %llu payloads broken\n",
              static_cast<unsigned long long>(gDelivered), static_cast<unsigned long long>(kCalls),
              static_cast<unsigned long long>(gOutOfOrder), static_cast<unsigned long long>(gBadPayloads));
  bool quiet = gConsole.empty();
  if (!quiet) std::printf("FAILED: the queue reported problems on the console\n");
  return gDelivered == kCalls && gOutOfOrder == 0 && gBadPayloads == 0 && quiet ? 0 : 1;
}
