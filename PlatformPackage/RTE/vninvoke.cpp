/*
 * Invocation queue.
 *
 * A ring of machine words that writers on any thread or in interrupt
 * handlers fill without locks, and that the GUI thread drains at the start
 * of each main-loop iteration. A record is: the procedure, the data word, the
 * payload word count n, then n payload words. A free word is 0; the procedure
 * word is stored last (with release order) and marks the record complete.
 *
 * Writers reserve space by raising the fill count and positions by advancing
 * the write position with a compare-and-swap that keeps it reduced modulo the
 * ring size, so the positions stay correct however long the system runs.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"

#include <atomic>

typedef uintptr_t VnQueueWord;

static VnQueueWord* Queue = nullptr;
static uint32_t QueueSize = 0;   /* ring size in words; 0 without a queue   */
static uint32_t QueueRI = 0;     /* read position, GUI thread only          */
static uint32_t QueueWI = 0;     /* write position, reserved by writers     */
static uint32_t QueueFC = 0;     /* words in use                            */
static uint32_t QueueErr441 = 0; /* problems the writers cannot report      */
static uint32_t QueueErr442 = 0;
static uint32_t QueueErr443 = 0;
static uint32_t QueueErr444 = 0;
static uint32_t QueueErr445 = 0;

static const uint32_t RecordHeaderWords = 3;
static const uint32_t WordSize = (uint32_t)sizeof(VnQueueWord);

static inline std::atomic_ref<uint32_t> Counter(uint32_t& aCounter) {
  return std::atomic_ref<uint32_t>(aCounter);
}

static inline std::atomic_ref<VnQueueWord> Word(uint32_t aPosition) {
  return std::atomic_ref<VnQueueWord>(Queue[aPosition % QueueSize]);
}

static inline void Raise(uint32_t& aErrorCounter) {
  Counter(aErrorCounter).fetch_add(1, std::memory_order_relaxed);
}

/* Reserves aWords of fill count; false when the ring would overflow its
   limit (the reservation is then withdrawn). */
static bool ReserveSpace(uint32_t aWords, uint32_t aLimit) {
  uint32_t used = Counter(QueueFC).fetch_add(aWords, std::memory_order_acq_rel);
  if (used + aWords > aLimit) {
    Counter(QueueFC).fetch_sub(aWords, std::memory_order_acq_rel);
    return false;
  }
  return true;
}

/* Takes aWords consecutive positions; returns the first, reduced. */
static uint32_t ReservePosition(uint32_t aWords) {
  std::atomic_ref<uint32_t> wi = Counter(QueueWI);
  uint32_t old = wi.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = (old + aWords) % QueueSize;
  } while (!wi.compare_exchange_weak(old, next, std::memory_order_acq_rel,
                                     std::memory_order_relaxed));
  return old;
}

int32_t VnInitInvocations(int32_t aSize) {
  QueueRI = QueueWI = QueueFC = 0;
  QueueErr441 = QueueErr442 = QueueErr443 = QueueErr444 = QueueErr445 = 0;
  uint32_t words = aSize < (int32_t)(8 * WordSize) ? 8u
                                                   : ((uint32_t)aSize + WordSize - 1) / WordSize;
  int32_t bytes = (int32_t)(words * WordSize);
  Queue = (VnQueueWord*)VnAlloc(bytes);
  if (!Queue) {
    QueueSize = 0;
    VnError(kErrorNoInvocationsMemory);
    return 0;
  }
  VnZero(Queue, bytes);
  VnCountObjectsMemory(bytes);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  Counter(QueueSize).store(words, std::memory_order_release);
  return 1;
}

void VnDoneInvocations(void) {
  if (Queue) {
    VnFree(Queue);
    VnCountObjectsMemory(-(int32_t)(QueueSize * WordSize));
  }
  Queue = nullptr;
  QueueSize = QueueRI = QueueWI = QueueFC = 0;
  QueueErr441 = QueueErr442 = QueueErr443 = QueueErr444 = QueueErr445 = 0;
}

int32_t VnInvoke(VnInvocationProc aProc, void* aData) {
  uint32_t size = Counter(QueueSize).load(std::memory_order_acquire);
  if (!size) {
    Raise(QueueErr443);
    return 0;
  }
  if (!aProc) return 0;
  /* Full when the record would not fit into the free words. */
  if (!ReserveSpace(RecordHeaderWords, size)) return 0;
  uint32_t at = ReservePosition(RecordHeaderWords);
  if (Word(at).load(std::memory_order_relaxed) || Word(at + 1).load(std::memory_order_relaxed) ||
      Word(at + 2).load(std::memory_order_relaxed))
    Raise(QueueErr441);
  Word(at + 2).store(0, std::memory_order_relaxed);
  Word(at + 1).store((VnQueueWord)aData, std::memory_order_relaxed);
  Word(at).store((VnQueueWord)aProc, std::memory_order_release);
  return 1;
}

int32_t VnInvokeCopy(VnInvocationProc aProc, const void* aData, int32_t aSize) {
  uint32_t size = Counter(QueueSize).load(std::memory_order_acquire);
  if (!size) {
    Raise(QueueErr444);
    return 0;
  }
  if (aSize < 1) return VnInvoke(aProc, nullptr);
  if (!aProc) return 0;
  uint32_t n = ((uint32_t)aSize + WordSize - 1) / WordSize;
  if (n + 2 >= size) {
    Raise(QueueErr445);
    return 0;
  }
  uint32_t words = n + RecordHeaderWords;
  if (!ReserveSpace(words, size)) return 0;
  uint32_t at = ReservePosition(words);
  for (uint32_t i = 0; i < 4 && i < words; i++)
    if (Word(at + i).load(std::memory_order_relaxed)) {
      Raise(QueueErr442);
      break;
    }
  const uint8_t* src = (const uint8_t*)aData;
  uint32_t left = (uint32_t)aSize;
  for (uint32_t i = 0; i < n; i++) {
    VnQueueWord w = 0;
    uint32_t take = left < WordSize ? left : WordSize;
    VnCopy(&w, src, (int32_t)take);
    src += take;
    left -= take;
    Word(at + RecordHeaderWords + i).store(w, std::memory_order_relaxed);
  }
  Word(at + 2).store(n, std::memory_order_relaxed);
  Word(at + 1).store(0, std::memory_order_relaxed);
  Word(at).store((VnQueueWord)aProc, std::memory_order_release);
  return 1;
}

static void ReportWriterErrors(void) {
  struct {
    uint32_t* counter;
    int32_t code;
  } const errors[] = {{&QueueErr441, kErrorInvokeOverwrite}, {&QueueErr442, kErrorInvokeCopyOverwrite}, {&QueueErr443, kErrorInvokeNoQueue},
                      {&QueueErr444, kErrorInvokeCopyNoQueue}, {&QueueErr445, kErrorInvokeBlockTooLarge}};
  for (const auto& e : errors)
    if (Counter(*e.counter).exchange(0, std::memory_order_relaxed)) VnError(e.code);
}

int32_t VnProcessInvocations(void) {
  ReportWriterErrors();
  int32_t ran = 0;
  while (QueueSize) {
    uint32_t used = Counter(QueueFC).load(std::memory_order_acquire);
    int32_t bytes = (int32_t)(used * WordSize);
    if (bytes > VnInvocationsMemory) VnInvocationsMemory = bytes;
    if (!used) break;
    uint32_t at = QueueRI;
    VnInvocationProc proc = (VnInvocationProc)Word(at).load(std::memory_order_acquire);
    if (!proc) break; /* still being written: next iteration */
    void* data = (void*)Word(at + 1).load(std::memory_order_relaxed);
    uint32_t n = (uint32_t)Word(at + 2).load(std::memory_order_relaxed);
    uint32_t first = (at + RecordHeaderWords) % QueueSize;
    if (n == 0) {
      proc(data);
    } else if (first + n <= QueueSize) {
      proc(&Queue[first]);
    } else {
      /* The payload wraps around the end of the ring: hand over a copy. */
      int32_t blockBytes = (int32_t)(n * WordSize);
      VnQueueWord* block = (VnQueueWord*)VnAlloc(blockBytes);
      while (!block && VnImmediateReclaimMemory(kErrorNoPayloadMemory)) block = (VnQueueWord*)VnAlloc(blockBytes);
      if (!block) {
        VnError(kErrorNoPayloadMemory);
        proc(nullptr);
      } else {
        VnCountObjectsMemory(blockBytes);
        for (uint32_t i = 0; i < n; i++) block[i] = Word(first + i).load(std::memory_order_relaxed);
        proc(block);
        VnFree(block);
        VnCountObjectsMemory(-blockBytes);
      }
    }
    uint32_t words = n + RecordHeaderWords;
    for (uint32_t i = 1; i < words; i++) Word(at + i).store(0, std::memory_order_relaxed);
    Word(at).store(0, std::memory_order_relaxed);
    QueueRI = (at + words) % QueueSize;
    Counter(QueueFC).fetch_sub(words, std::memory_order_acq_rel);
    ran = 1;
  }
  return ran;
}

void VnCountInvocationRecords(VnRuntimeRecords* aRecords) {
  aRecords->InvocationQueues = Queue ? 1 : 0;
}
