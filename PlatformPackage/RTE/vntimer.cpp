/*
 * Timers.
 *
 * All timers form one list, newest first. The 32-bit millisecond tick is
 * extended to 64 bits by counting its wraps: every reading below the
 * previous one is one wrap.
 *
 * Timer procedures may create, start, stop and destroy timers, their own
 * included, while VnProcessTimers walks the list. Each walk keeps its cursor
 * (the timer it visits next) in a chain of active walks; destroying that
 * timer moves the cursor on to its successor before the record is freed, so
 * the walk never touches a freed record. New timers go to the head, behind
 * every cursor, and are first visited by the next walk.
 */
#include "vnerrors.h"
#include "vnrte.h"
#include "vnrecords_internal.h"

#if UINTPTR_MAX == 0xFFFFFFFF
static_assert(sizeof(VnTimer) == 32, "timer record is 32 bytes on the board");
static_assert(offsetof(VnTimer, ExpiryLow) == 16 && offsetof(VnTimer, Period) == 28,
              "timer record layout of the board");
#endif

namespace {

constexpr int32_t NoTimerRunning = 0x7FFFFFFF;

/* The position of one VnProcessTimers walk. */
struct TimerWalk {
  VnTimer* Next;   /* the timer the walk visits next */
  TimerWalk* Outer;
};

VnTimer* Timers;
TimerWalk* ActiveWalks;
uint32_t LastTicks;
uint32_t TickWraps;

/* Reads the tick and returns it extended to 64 bits. */
uint64_t ReadTicks() {
  const uint32_t ticks = VnGetTicks();
  if (ticks < LastTicks) TickWraps++;
  LastTicks = ticks;
  return ((uint64_t)TickWraps << 32) | ticks;
}

inline uint64_t Expiry(const VnTimer* aTimer) {
  return ((uint64_t)aTimer->ExpiryHigh << 32) | aTimer->ExpiryLow;
}

inline void SetExpiry(VnTimer* aTimer, uint64_t aExpiry) {
  aTimer->ExpiryLow = (uint32_t)aExpiry;
  aTimer->ExpiryHigh = (uint32_t)(aExpiry >> 32);
}

/* Whether the expiry has been reached at the extended tick aNow: an earlier
   wrap, or the same wrap and a non-negative distance of the low words. */
inline bool HasExpired(uint64_t aExpiry, uint64_t aNow) {
  const uint32_t high = (uint32_t)(aExpiry >> 32);
  const uint32_t nowHigh = (uint32_t)(aNow >> 32);
  const uint32_t distance = (uint32_t)aNow - (uint32_t)aExpiry;
  return high < nowHigh || (high == nowHigh && (int32_t)distance >= 0);
}

void StopTimer(VnTimer* aTimer) {
  aTimer->Running = 0;
  aTimer->ExpiryLow = 0;
  aTimer->ExpiryHigh = 0;
  aTimer->Initial = 0;
  aTimer->Period = 0;
}

}  // namespace

VnTimer* VnCreateTimer(VnTimerProc aProc, void* aArg) {
  VnStackCheck();
  const int32_t size = (int32_t)sizeof(VnTimer);
  VnTimer* timer;
  while ((timer = static_cast<VnTimer*>(VnAlloc(size))) == nullptr) {
    if (!VnImmediateReclaimMemory(kErrorNoTimerMemory)) {
      VnError(kErrorNoTimerMemory);
      VnPanic();
    }
  }
  VnZero(timer, size);
  timer->Proc = aProc;
  timer->Arg = aArg;
  timer->Next = Timers;
  Timers = timer;
  VnCountObjectsMemory(size);
  return timer;
}

void VnStartTimer(VnTimer* aTimer, int32_t aInitial, int32_t aPeriod) {
  VnStackCheck();
  VnResetTimer(aTimer);
  if (aPeriod < 0) aPeriod = 0;
  if (aInitial <= 0) {
    if (aPeriod <= 0) return;
    aInitial = aPeriod;
  }
  aTimer->Initial = aInitial;
  aTimer->Period = aPeriod;
  SetExpiry(aTimer, ReadTicks() + (uint64_t)aInitial);
  aTimer->Running = 1;
}

void VnResetTimer(VnTimer* aTimer) {
  VnStackCheck();
  if (aTimer->Running) StopTimer(aTimer);
}

void VnDestroyTimer(VnTimer* aTimer) {
  VnStackCheck();
  VnResetTimer(aTimer);

  VnTimer** link = &Timers;
  while (*link && *link != aTimer) link = &(*link)->Next;
  if (!*link) {
    VnErrorPD(kErrorUnknownTimer, aTimer, 0);
    VnPanic();
  }
  *link = aTimer->Next;

  for (TimerWalk* walk = ActiveWalks; walk; walk = walk->Outer)
    if (walk->Next == aTimer) walk->Next = aTimer->Next;

  VnCountObjectsMemory(-(int32_t)sizeof(VnTimer));
  VnFree(aTimer);
}

int32_t VnProcessTimers(void) {
  VnStackCheck();
  const uint64_t now = ReadTicks();
  int32_t fired = 0;

  TimerWalk walk{Timers, ActiveWalks};
  ActiveWalks = &walk;

  while (VnTimer* timer = walk.Next) {
    walk.Next = timer->Next;
    if (!timer->Running || !HasExpired(Expiry(timer), now)) continue;

    if (timer->Period > 0) {
      const uint64_t period = (uint64_t)timer->Period;
      uint64_t expiry = Expiry(timer) + period;
      if (expiry <= now) {
        /* Late by more than a period: skip the missed firings and stay on
           the grid of the first expiry. */
        expiry = now + period - (now - expiry) % period;
      }
      SetExpiry(timer, expiry);
    } else {
      StopTimer(timer);
    }

    timer->Proc(timer->Arg);
    fired++;
  }

  ActiveWalks = walk.Outer;
  return fired;
}

int32_t VnNextTimerExpiration(void) {
  VnStackCheck();
  ReadTicks();
  int32_t next = NoTimerRunning;
  for (const VnTimer* timer = Timers; timer; timer = timer->Next) {
    if (!timer->Running) continue;
    const int32_t remaining = (int32_t)(timer->ExpiryLow - LastTicks);
    if (remaining < next) next = remaining;
  }
  return next < 0 ? 0 : next;
}

void VnCountTimerRecords(VnRuntimeRecords* aRecords) { aRecords->Timers = VnListLength(Timers); }
