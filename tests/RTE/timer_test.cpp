// Timers under the board double's settable tick: start rules, one-shot and
// periodic firing, late timers on their grid, the next expiration, the wrap
// of the 32-bit tick, and procedures that create or destroy timers while the
// list is being walked.
#include "support/vntest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The argument of every test timer: what fired when, and an optional action
// run from the procedure.
struct Probe {
  VnTimer* Timer = nullptr;
  std::vector<uint64_t> FiredAt;  // test clock (64-bit) at each firing
  std::function<void()> Action;
};

uint64_t gClock = 0;  // the test's own 64-bit view of the tick

void ProbeProc(void* aArg) {
  Probe* probe = static_cast<Probe*>(aArg);
  probe->FiredAt.push_back(gClock);
  if (probe->Action) probe->Action();
}

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
    SetClock(1000);
    baseline_ = VnObjectsMemory;
    ASSERT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF) << "timers left by another test";
  }

  void TearDown() override {
    for (Probe* probe : probes_)
      if (probe->Timer) VnDestroyTimer(probe->Timer);
    for (Probe* probe : probes_) delete probe;
    EXPECT_EQ(VnObjectsMemory, baseline_);
    EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);
    EXPECT_EQ(VnVerifyHeap(), 1);
    EXPECT_EQ(vntest::TakeConsole(), "");
  }

  // The board tick is the low word of the test clock.
  static void SetClock(uint64_t aClock) {
    gClock = aClock;
    vntest::SetTicks(static_cast<uint32_t>(aClock));
  }

  Probe* NewProbe() {
    Probe* probe = new Probe;
    probe->Timer = VnCreateTimer(ProbeProc, probe);
    probes_.push_back(probe);
    return probe;
  }

  void Destroy(Probe* aProbe) {
    VnDestroyTimer(aProbe->Timer);
    aProbe->Timer = nullptr;
  }

  // Advances the clock 1 ms at a time to aEnd, processing timers at each
  // tick; returns the number of firings.
  int32_t RunUntil(uint64_t aEnd) {
    int32_t fired = 0;
    while (gClock < aEnd) {
      SetClock(gClock + 1);
      fired += VnProcessTimers();
    }
    return fired;
  }

  std::vector<Probe*> probes_;
  int32_t baseline_ = 0;
};

TEST(TimerRecord, BoardLayout) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(VnTimer), 32u);
  EXPECT_EQ(offsetof(VnTimer, Running), 12u);
  EXPECT_EQ(offsetof(VnTimer, ExpiryLow), 16u);
  EXPECT_EQ(offsetof(VnTimer, ExpiryHigh), 20u);
  EXPECT_EQ(offsetof(VnTimer, Initial), 24u);
  EXPECT_EQ(offsetof(VnTimer, Period), 28u);
#else
  GTEST_SKIP() << "the board's figures hold on 32-bit builds";
#endif
}

TEST_F(Timers, CreateCountsTheRecordAndLeavesItStopped) {
  Probe* probe = NewProbe();
  const VnTimer* timer = probe->Timer;
  EXPECT_EQ(VnObjectsMemory - baseline_, (int32_t)sizeof(VnTimer));
  EXPECT_EQ(timer->Proc, &ProbeProc);
  EXPECT_EQ(timer->Arg, probe);
  EXPECT_EQ(timer->Running, 0u);
  EXPECT_EQ(timer->ExpiryLow | timer->ExpiryHigh, 0u);
  EXPECT_EQ(timer->Initial, 0);
  EXPECT_EQ(timer->Period, 0);
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);
  EXPECT_EQ(RunUntil(gClock + 100), 0);

  Probe* second = NewProbe();
  EXPECT_EQ(second->Timer->Next, timer);  // newest first
  Destroy(probe);
  Destroy(second);
  EXPECT_EQ(VnObjectsMemory, baseline_);
}

TEST_F(Timers, StartRules) {
  struct Case {
    int32_t Initial, Period;
    bool Running;
    int32_t StoredInitial, StoredPeriod;
  } cases[] = {
      {50, 20, true, 50, 20},  {50, 0, true, 50, 0},     {0, 100, true, 100, 100},
      {-5, 30, true, 30, 30},  {40, -7, true, 40, 0},    {0, 0, false, 0, 0},
      {-1, -1, false, 0, 0},   {0, -30, false, 0, 0},    {0x7FFFFFFF, 1, true, 0x7FFFFFFF, 1},
  };
  Probe* probe = NewProbe();
  VnTimer* timer = probe->Timer;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Initial << ", " << c.Period);
    VnStartTimer(timer, 10, 10);  // each start begins with a reset
    VnStartTimer(timer, c.Initial, c.Period);
    EXPECT_EQ(timer->Running, c.Running ? 1u : 0u);
    EXPECT_EQ(timer->Initial, c.StoredInitial);
    EXPECT_EQ(timer->Period, c.StoredPeriod);
    // The high word counts the wraps this process has seen; the low word is
    // the tick of the firing.
    EXPECT_EQ(timer->ExpiryLow, c.Running ? (uint32_t)(gClock + (uint64_t)c.StoredInitial) : 0u);
    if (!c.Running) {
      EXPECT_EQ(timer->ExpiryHigh, 0u);
    }
    EXPECT_EQ(VnNextTimerExpiration(), c.Running ? c.StoredInitial : 0x7FFFFFFF);
  }
}

TEST_F(Timers, ZeroInitialDelayFiresAfterOnePeriodThenPeriodically) {
  Probe* probe = NewProbe();
  const uint64_t start = gClock;
  VnStartTimer(probe->Timer, 0, 100);
  EXPECT_EQ(RunUntil(start + 350), 3);
  EXPECT_EQ(probe->FiredAt, (std::vector<uint64_t>{start + 100, start + 200, start + 300}));
  EXPECT_EQ(VnNextTimerExpiration(), 50);
}

TEST_F(Timers, InitialDelayThenPeriod) {
  Probe* probe = NewProbe();
  const uint64_t start = gClock;
  VnStartTimer(probe->Timer, 25, 10);
  RunUntil(start + 60);
  EXPECT_EQ(probe->FiredAt, (std::vector<uint64_t>{start + 25, start + 35, start + 45, start + 55}));
}

TEST_F(Timers, StoppedTimersAreIgnored) {
  Probe* stopped = NewProbe();
  VnStartTimer(stopped->Timer, 0, 0);
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);

  Probe* running = NewProbe();
  VnStartTimer(running->Timer, 40, 0);
  EXPECT_EQ(VnNextTimerExpiration(), 40);

  Probe* reset = NewProbe();
  VnStartTimer(reset->Timer, 5, 5);
  VnResetTimer(reset->Timer);
  EXPECT_EQ(reset->Timer->Running, 0u);
  EXPECT_EQ(reset->Timer->Initial | reset->Timer->Period, 0);
  EXPECT_EQ(reset->Timer->ExpiryLow | reset->Timer->ExpiryHigh, 0u);
  VnResetTimer(reset->Timer);  // already stopped: nothing happens

  EXPECT_EQ(VnNextTimerExpiration(), 40);
  RunUntil(gClock + 100);
  EXPECT_TRUE(stopped->FiredAt.empty());
  EXPECT_TRUE(reset->FiredAt.empty());
  EXPECT_EQ(running->FiredAt.size(), 1u);
}

TEST_F(Timers, OneShotIsStoppedBeforeItsProcedureRuns) {
  Probe* probe = NewProbe();
  const uint64_t start = gClock;
  int restarts = 0;
  probe->Action = [&] {
    EXPECT_EQ(probe->Timer->Running, 0u);
    EXPECT_EQ(probe->Timer->Period, 0);
    if (restarts++ == 0) VnStartTimer(probe->Timer, 30, 0);
  };
  VnStartTimer(probe->Timer, 50, 0);
  RunUntil(start + 200);
  EXPECT_EQ(probe->FiredAt, (std::vector<uint64_t>{start + 50, start + 80}));
  EXPECT_EQ(probe->Timer->Running, 0u);
  EXPECT_EQ(VnNextTimerExpiration(), 0x7FFFFFFF);
}

// A periodic timer processed late fires once and stays on the grid of its
// first expiry: the next firing is the first grid point after now.
TEST_F(Timers, LatePeriodicTimerFiresOnceAndKeepsItsGrid) {
  const int32_t lateness[] = {0, 3, 9, 10, 11, 35, 1000, 12345, 0x7FFFFFF0};
  for (int32_t period : {10, 7, 1}) {
    for (int32_t late : lateness) {
      SCOPED_TRACE(::testing::Message() << "period " << period << ", late " << late);
      Probe* probe = NewProbe();
      const uint64_t expiry = gClock + (uint64_t)period;
      VnStartTimer(probe->Timer, period, period);
      SetClock(expiry + (uint64_t)late);
      EXPECT_EQ(VnProcessTimers(), 1);
      EXPECT_EQ(VnProcessTimers(), 0);
      const int32_t remaining = period - late % period;
      EXPECT_EQ(VnNextTimerExpiration(), remaining);
      SetClock(gClock + (uint64_t)remaining - 1);
      EXPECT_EQ(VnProcessTimers(), 0);
      SetClock(gClock + 1);
      EXPECT_EQ(VnProcessTimers(), 1);
      EXPECT_EQ((gClock - expiry) % (uint64_t)period, 0u);
      Destroy(probe);
    }
  }
}

TEST_F(Timers, TenMillisecondTimerProcessed35msLate) {
  Probe* probe = NewProbe();
  const uint64_t expiry = gClock + 10;
  VnStartTimer(probe->Timer, 10, 10);
  SetClock(expiry + 35);
  EXPECT_EQ(VnProcessTimers(), 1);
  EXPECT_EQ(VnNextTimerExpiration(), 5);
  EXPECT_EQ(probe->Timer->ExpiryLow, (uint32_t)(expiry + 40));
}

TEST_F(Timers, NextExpirationIsTheEarliestAndZeroWhenOverdue) {
  Probe* a = NewProbe();
  Probe* b = NewProbe();
  Probe* c = NewProbe();
  VnStartTimer(a->Timer, 300, 0);
  VnStartTimer(b->Timer, 120, 500);
  VnStartTimer(c->Timer, 700, 0);
  EXPECT_EQ(VnNextTimerExpiration(), 120);
  SetClock(gClock + 100);
  EXPECT_EQ(VnNextTimerExpiration(), 20);
  SetClock(gClock + 50);  // b is overdue
  EXPECT_EQ(VnNextTimerExpiration(), 0);
  EXPECT_EQ(VnProcessTimers(), 1);
  EXPECT_EQ(VnNextTimerExpiration(), 150);  // a at +300 from the start
  VnResetTimer(a->Timer);
  EXPECT_EQ(VnNextTimerExpiration(), 470);  // b again at +620
}

// Timers started before the 32-bit tick wraps fire after the wrap in the
// order and at the times of their 64-bit expiries.
TEST_F(Timers, TickWrapKeepsTimersInOrder) {
  SetClock(0xFFFFFFF0u);
  Probe* early = NewProbe();   // before the wrap
  Probe* atWrap = NewProbe();  // exactly at tick 0 after the wrap
  Probe* after = NewProbe();   // at 0x10 after the wrap
  Probe* periodic = NewProbe();
  Probe* far = NewProbe();     // the longest delay there is
  VnStartTimer(early->Timer, 5, 0);
  VnStartTimer(atWrap->Timer, 0x10, 0);
  VnStartTimer(after->Timer, 0x20, 0);
  VnStartTimer(periodic->Timer, 7, 7);
  VnStartTimer(far->Timer, 0x7FFFFFFF, 0);
  EXPECT_EQ(VnNextTimerExpiration(), 5);

  RunUntil(0xFFFFFFFFu);
  EXPECT_EQ(VnNextTimerExpiration(), 1);  // atWrap, at the wrap itself
  RunUntil(0x100000030u);
  EXPECT_EQ(early->FiredAt, (std::vector<uint64_t>{0xFFFFFFF5u}));
  EXPECT_EQ(atWrap->FiredAt, (std::vector<uint64_t>{0x100000000u}));
  EXPECT_EQ(after->FiredAt, (std::vector<uint64_t>{0x100000010u}));
  std::vector<uint64_t> grid;
  for (uint64_t t = 0xFFFFFFF7u; t <= 0x100000030u; t += 7) grid.push_back(t);
  EXPECT_EQ(periodic->FiredAt, grid);
  EXPECT_TRUE(far->FiredAt.empty());
  EXPECT_EQ(VnNextTimerExpiration(), (int32_t)(grid.back() + 7 - gClock));
}

TEST_F(Timers, TickJumpOverTheWrap) {
  SetClock(0xFFFFFFF0u);
  Probe* a = NewProbe();
  Probe* b = NewProbe();
  Probe* c = NewProbe();
  VnStartTimer(a->Timer, 8, 0);     // due 0xFFFFFFF8
  VnStartTimer(b->Timer, 0x20, 0);  // due 0x1_00000010
  VnStartTimer(c->Timer, 0x30, 0);  // due 0x1_00000020
  SetClock(0x100000010u);           // the tick reads 0x10
  EXPECT_EQ(VnNextTimerExpiration(), 0);
  EXPECT_EQ(VnProcessTimers(), 2);
  EXPECT_EQ(a->FiredAt.size(), 1u);
  EXPECT_EQ(b->FiredAt.size(), 1u);
  EXPECT_TRUE(c->FiredAt.empty());
  EXPECT_EQ(VnNextTimerExpiration(), 0x10);
  SetClock(0x100000020u);
  EXPECT_EQ(VnProcessTimers(), 1);
}

// An expiry in an earlier wrap has passed whatever the low words say: a
// timer processed more than 2^31 ms late (its low words alone would read
// as "not yet") still fires.
TEST_F(Timers, AnExpiryOfAnEarlierWrapHasPassed) {
  SetClock(0xFFFFFF00u);
  Probe* p = NewProbe();
  VnStartTimer(p->Timer, 0x80, 0);  // due 0x0_FFFFFF80
  SetClock(0x190000000u);           // the next wrap, 0x90000080 past the low word
  EXPECT_EQ(VnProcessTimers(), 1);
  EXPECT_EQ(p->FiredAt, (std::vector<uint64_t>{0x190000000u}));
}

TEST_F(Timers, ProcessReturnsTheNumberFiredAndWalksNewestFirst) {
  std::vector<int> order;
  Probe* p[4];
  for (int i = 0; i < 4; i++) {
    p[i] = NewProbe();
    p[i]->Action = [&order, i] { order.push_back(i); };
    VnStartTimer(p[i]->Timer, i == 2 ? 20 : 10, 0);
  }
  SetClock(gClock + 10);
  EXPECT_EQ(VnProcessTimers(), 3);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 0}));
}

// ------------------------------------------- timers changed during the walk

// Fills a freed timer's block with garbage (the heap hands the same block
// out again), so that a walk reading the freed record would go astray.
void* PoisonFreedTimer() {
  void* block = VnAlloc((int32_t)sizeof(VnTimer));
  if (block) std::memset(block, 0xA5, sizeof(VnTimer));
  return block;
}

TEST_F(Timers, ProcedureDestroysItsOwnTimer) {
  Probe* older = NewProbe();
  Probe* self = NewProbe();
  Probe* newer = NewProbe();
  void* poison = nullptr;
  self->Action = [&] {
    Destroy(self);
    poison = PoisonFreedTimer();
  };
  for (Probe* probe : {older, self, newer}) VnStartTimer(probe->Timer, 10, 10);
  SetClock(gClock + 10);
  EXPECT_EQ(VnProcessTimers(), 3);
  EXPECT_EQ(self->FiredAt.size(), 1u);
  EXPECT_EQ(older->FiredAt.size(), 1u);
  EXPECT_EQ(newer->FiredAt.size(), 1u);
  VnFree(poison);
  EXPECT_EQ(VnObjectsMemory - baseline_, 2 * (int32_t)sizeof(VnTimer));
  SetClock(gClock + 10);
  EXPECT_EQ(VnProcessTimers(), 2);
}

TEST_F(Timers, ProcedureDestroysTheNextTimer) {
  Probe* next = NewProbe();  // older, so it follows in the walk
  Probe* first = NewProbe();
  void* poison = nullptr;
  first->Action = [&] {
    Destroy(next);
    poison = PoisonFreedTimer();
  };
  VnStartTimer(next->Timer, 10, 0);
  VnStartTimer(first->Timer, 10, 0);
  SetClock(gClock + 10);
  EXPECT_EQ(VnProcessTimers(), 1);
  EXPECT_TRUE(next->FiredAt.empty());
  VnFree(poison);
}

TEST_F(Timers, ProcedureDestroysItselfAndTheNextTimers) {
  Probe* last = NewProbe();
  Probe* third = NewProbe();
  Probe* second = NewProbe();
  Probe* first = NewProbe();
  std::vector<void*> poison;
  first->Action = [&] {
    Destroy(second);
    Destroy(first);
    Destroy(third);
    for (int i = 0; i < 3; i++) poison.push_back(PoisonFreedTimer());
  };
  for (Probe* probe : {last, third, second, first}) VnStartTimer(probe->Timer, 5, 5);
  SetClock(gClock + 5);
  EXPECT_EQ(VnProcessTimers(), 2);
  EXPECT_EQ(last->FiredAt.size(), 1u);
  EXPECT_TRUE(second->FiredAt.empty());
  EXPECT_TRUE(third->FiredAt.empty());
  for (void* block : poison) VnFree(block);
}

TEST_F(Timers, ProcedureCreatesTimersDuringTheWalk) {
  Probe* older = NewProbe();
  Probe* creator = NewProbe();
  Probe* created = nullptr;
  creator->Action = [&] {
    if (created) return;
    created = NewProbe();
    VnStartTimer(created->Timer, 1, 0);
    Probe* idle = NewProbe();  // created and left stopped
    (void)idle;
  };
  VnStartTimer(older->Timer, 10, 10);
  VnStartTimer(creator->Timer, 10, 10);
  SetClock(gClock + 10);
  EXPECT_EQ(VnProcessTimers(), 2);  // the walk goes on to the older timer
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->FiredAt.empty());
  EXPECT_EQ(VnNextTimerExpiration(), 1);
  SetClock(gClock + 1);
  EXPECT_EQ(VnProcessTimers(), 1);
  EXPECT_EQ(created->FiredAt.size(), 1u);
  EXPECT_EQ(VnObjectsMemory - baseline_, 4 * (int32_t)sizeof(VnTimer));
}

TEST_F(Timers, NestedProcessingAndDestructionStaySound) {
  Probe* tail = NewProbe();
  Probe* inner = NewProbe();
  Probe* outer = NewProbe();
  void* poison = nullptr;
  // The outer walk fires `outer`, whose procedure walks the list again; the
  // inner walk fires `inner`, whose procedure destroys its own timer: the
  // very timer the outer walk visits next.
  int32_t innerFired = -1;
  outer->Action = [&] { innerFired = VnProcessTimers(); };
  inner->Action = [&] {
    Destroy(inner);
    poison = PoisonFreedTimer();
  };
  for (Probe* probe : {tail, inner, outer}) VnStartTimer(probe->Timer, 10, 0);
  SetClock(gClock + 10);
  EXPECT_EQ(VnProcessTimers(), 1);
  EXPECT_EQ(innerFired, 2);
  EXPECT_EQ(outer->FiredAt.size(), 1u);
  EXPECT_EQ(inner->FiredAt.size(), 1u);
  EXPECT_EQ(tail->FiredAt.size(), 1u);
  VnFree(poison);
  EXPECT_EQ(VnObjectsMemory - baseline_, 2 * (int32_t)sizeof(VnTimer));
}

// ------------------------------------------------ failures, stack check

TEST_F(Timers, DestroyingAnUnknownTimerPanicsWith301) {
  VnTimer stranger{};
  VN_EXPECT_PANIC(VnDestroyTimer(&stranger));
  const std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("VNTR ERROR: code: 301, info1: "), std::string::npos) << console;
  EXPECT_NE(console.find("PANIC: System halted"), std::string::npos);
}

TEST_F(Timers, NoMemoryForATimerPanicsWithError1) {
  vntest::InitHeap(4096);
  baseline_ = VnObjectsMemory;
  std::vector<void*> blocks;
  for (int32_t size : {256, 8})
    while (void* block = VnAlloc(size)) blocks.push_back(block);
  VN_EXPECT_PANIC(VnCreateTimer(ProbeProc, nullptr));
  const std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("VNTR ERROR: code: 1\r\n"), std::string::npos) << console;
  EXPECT_EQ(VnObjectsMemory, baseline_);
  for (void* block : blocks) VnFree(block);
}

TEST_F(Timers, OperationsBeginWithTheStackCheck) {
  Probe* probe = NewProbe();
  const uintptr_t start = VnStackStartAddress, end = VnStackEndAddress;
  VnStackStartAddress = 16;
  VnStackEndAddress = 32;
  const std::function<void()> checked[] = {
      [&] { VnCreateTimer(ProbeProc, nullptr); },
      [&] { VnStartTimer(probe->Timer, 10, 10); },
      [&] { VnResetTimer(probe->Timer); },
      [&] { VnDestroyTimer(probe->Timer); },
      [&] { VnProcessTimers(); },
      [&] { VnNextTimerExpiration(); },
  };
  int index = 0;
  for (const auto& operation : checked) {
    SCOPED_TRACE(index++);
    vntest::ClearConsole();
    VN_EXPECT_PANIC(operation());
    EXPECT_NE(vntest::Console().find("VNTR ERROR: code: 395"), std::string::npos);
  }
  VnStackStartAddress = start;
  VnStackEndAddress = end;
  vntest::ClearConsole();
  EXPECT_EQ(VnObjectsMemory - baseline_, (int32_t)sizeof(VnTimer));
  EXPECT_EQ(probe->Timer->Running, 0u);
}

}  // namespace
