// Board layer: operating system, system start, clock, processor load and the
// idle wait.
#include <climits>
#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "board_fixture.h"
#include "support/vntest.h"
#include "task.h"
#include "vnbspstate.h"

using boardtest::BoardMs;
using boardtest::BoardTest;
using boardtest::RunOnBoard;

namespace {

// Adds nothing to BoardTest; it only groups the board-layer tests below under one name, with the
// fixture's setup.
class BspOs : public BoardTest {};

// Task procedure that returns at once, so each task created with it ends as soon as it first runs.
void Nothing(void*) {}

TEST_F(BspOs, OperatingSystemName) { EXPECT_STREQ(VnBspOsGetName(), "FreeRTOS"); }

// The stack size in bytes becomes a depth in words, taken modulo 65536.
TEST_F(BspOs, ThreadCreatePassesStackDepthPriorityAndArgument) {
  // Words is Bytes / 4 truncated, then taken modulo 65536: 3 bytes give 0, 65536 * 4 bytes give
  // 65536 words and so 0, and 65537 * 4 bytes give 1.
  struct Case {
    uint32_t Bytes;
    uint32_t Words;
  } cases[] = {{8192, 2048}, {4, 1}, {3, 0}, {0, 0}, {65535u * 4, 65535}, {65536u * 4, 0}, {65537u * 4, 1}};
  int argument = 0;
  for (const Case& c : cases) {
    // The scheduler is not running yet, so the task is only created and its stored depth, priority
    // and argument can be read back before it runs.
    void* task = VnBspOsThreadCreate(Nothing, 2, c.Bytes, &argument);
    ASSERT_NE(task, nullptr);
    standin::TaskInfo info;
    ASSERT_TRUE(standin::GetTaskInfo(task, &info));
    EXPECT_EQ(info.StackDepth, c.Words) << c.Bytes << " bytes";
    EXPECT_EQ(info.Priority, 2u);
    // The argument is checked by address: the task must hold the very pointer it was given.
    EXPECT_EQ(info.Argument, &argument);
    EXPECT_EQ(info.Name, "");
  }
  VnBspOsStartScheduler();  // every task ends at once
}

// Stack size and priority are the same valid values as above, so the missing procedure alone makes
// the call return null.
TEST_F(BspOs, ThreadCreateWithoutProcedureFails) { EXPECT_EQ(VnBspOsThreadCreate(nullptr, 2, 8192, nullptr), nullptr); }

// A task whose procedure returns ends quietly; the scheduler returns once
// the last task has ended.
TEST_F(BspOs, SchedulerReturnsWhenTheTasksHaveEnded) {
  void* handle = nullptr;
  // The handle is taken inside the task and inspected after RunOnBoard returns, by which time the
  // scheduler has stopped again.
  RunOnBoard([&] {
    handle = VnBspOsThreadGetHandle();
    EXPECT_EQ(xTaskGetSchedulerState(), taskSCHEDULER_RUNNING);
  });
  standin::TaskInfo info;
  ASSERT_TRUE(standin::GetTaskInfo(handle, &info));
  EXPECT_TRUE(info.Finished);
  EXPECT_EQ(xTaskGetSchedulerState(), taskSCHEDULER_NOT_STARTED);
  // Ending by returning from the procedure puts nothing on the console.
  EXPECT_EQ(standin::TakeConsole(), "");
}

// The test body runs outside any task, so there is no current thread handle.
TEST_F(BspOs, ThreadHandleOutsideATaskIsNull) { EXPECT_EQ(VnBspOsThreadGetHandle(), nullptr); }

// Ticks count milliseconds of board time from the scheduler start.
TEST_F(BspOs, TicksFollowBoardTime) {
  RunOnBoard([] {
    uint32_t start = VnBspOsGetTicks();
    standin::Advance(25);
    // Advancing board time by 25 ms adds exactly 25 ticks, one a millisecond.
    EXPECT_EQ(VnBspOsGetTicks() - start, 25u);
    EXPECT_EQ(VnGetTicks(), VnBspOsGetTicks());
  });
}

TEST_F(BspOs, TickInterruptBeforeSchedulerStartDoesNotReachTheKernel) {
  // Before the scheduler runs, tick interrupts reach neither the kernel tick nor the tick count.
  standin::RaiseInterrupt(SysTick_IRQn);
  standin::RaiseInterrupt(SysTick_IRQn);
  EXPECT_EQ(standin::KernelTickCalls(), 0u);
  EXPECT_EQ(VnBspOsGetTicks(), 0u);
  RunOnBoard([] {
    // Compared with the count on entry, since ticks may already have reached the kernel after the
    // scheduler started; one interrupt must add exactly one call.
    uint32_t calls = standin::KernelTickCalls();
    standin::RaiseInterrupt(SysTick_IRQn);
    EXPECT_EQ(standin::KernelTickCalls(), calls + 1);
  });
}

// SysTick_Handler runs in interrupt context: the dispatcher sets IPSR.
TEST_F(BspOs, SysTickHandlerRunsInInterruptContext) {
  EXPECT_EQ(__get_IPSR(), 0u);
  uint32_t ipsr = 0;
  standin::RunInInterrupt(SysTick_IRQn, [&] { ipsr = __get_IPSR(); });
  // 15 is the exception number of SysTick.
  EXPECT_EQ(ipsr, 15u);
  standin::RunInInterrupt(LCD_IRQn, [&] { ipsr = __get_IPSR(); });
  // External interrupts follow the 16 system exceptions, so IPSR is 16 plus the IRQ number, 53 for
  // LCD_IRQn, giving 69.
  EXPECT_EQ(ipsr, 16u + 53u);
}

TEST_F(BspOs, SignalWaitDoesNothingInAnInterrupt) {
  RunOnBoard([] {
    double start = BoardMs();
    // From an interrupt the wait returns without blocking: no board time passes and nothing is
    // reported.
    standin::RunInInterrupt(LCD_IRQn, [] { VnBspOsSignalWait(1, 50); });
    EXPECT_EQ(BoardMs(), start);
    EXPECT_EQ(standin::TakeConsole(), "");
  });
}

// Clear nothing on entry, the bits on exit, no value out.
TEST_F(BspOs, SignalWaitEndsOnANotificationAndClearsTheBits) {
  RunOnBoard([] {
    TaskHandle_t self = xTaskGetCurrentTaskHandle();
    // Bits 0 and 2 are set before the wait, so a notification is already pending and the wait
    // returns at once.
    xTaskNotify(self, 0x5, eSetBits);
    double start = BoardMs();
    VnBspOsSignalWait(1, 50);
    EXPECT_EQ(BoardMs(), start);
    uint32_t value = 0;
    // eNoAction makes a notification pending without changing the value, so the zero-timeout wait
    // below returns at once with what the earlier wait left.
    xTaskNotify(self, 0, eNoAction);
    ASSERT_EQ(xTaskNotifyWait(0, 0, &value, 0), pdTRUE);
    // The wait cleared only the bits in its first argument, on exit: 0x5 with bit 0 cleared gives
    // 0x4.
    EXPECT_EQ(value, 0x4u);
  });
}

/*******************************************************************************
 * Semaphores
 ******************************************************************************/

// VnBspOsSemaphoreWait results, from a task and from an interrupt; only a
// wait whose limit ran out counts as a timeout.
TEST_F(BspOs, SemaphoreWaitResults) {
  // Result is -1 for a null semaphore, 1 when taken and 0 when not; Timeout 0 means no limit. For
  // example "taken, limit runs out" starts at count 0 with a 5 ms limit, so it returns 0 after 5
  // ms and counts one timeout, while from an interrupt the same taken semaphore returns 0 at once
  // and counts none.
  struct Case {
    const char* What;
    bool Interrupt;
    // When set, nullptr is passed instead of a created semaphore.
    bool Null;
    uint32_t Count;
    uint32_t Timeout;
    uint32_t GiveAtMs;  // a give from an interrupt after this many ms (0: none)
    int32_t Result;
    double WaitedMs;
    uint32_t CountAfter;
    uint32_t Timeouts;
  } cases[] = {
      {"null semaphore", false, true, 0, 0, 0, -1, 0, 0, 0},
      {"free, no limit", false, false, 1, 0, 0, 1, 0, 0, 0},
      {"free, limit", false, false, 1, 5, 0, 1, 0, 0, 0},
      {"taken, limit runs out", false, false, 0, 5, 0, 0, 5, 0, 1},
      {"taken, given from an interrupt", false, false, 0, 100, 3, 1, 3, 0, 0},
      {"taken, no limit, given", false, false, 0, 0, 7, 1, 7, 0, 0},
      {"interrupt, null", true, true, 0, 0, 0, -1, 0, 0, 0},
      {"interrupt, free", true, false, 1, 0, 0, 1, 0, 0, 0},
      {"interrupt, taken: does not wait", true, false, 0, 100, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The timeout count and board time are checked as absolute values, so each case starts from a
    // reset board.
    standin::Reset(standin::TimeMode::Virtual);
    RunOnBoard([&] {
      void* semaphore = c.Null ? nullptr : VnBspOsSemaphoreCreate(1, c.Count);
      // GiveAtMs 0 means no give, so no case can give at the very moment the wait starts.
      if (c.GiveAtMs)
        standin::At(standin::Milliseconds() + c.GiveAtMs,
                    [semaphore] { standin::RunInInterrupt(LCD_IRQn, [semaphore] { VnBspOsSemaphoreRelease(semaphore); }); });
      double start = BoardMs();
      int32_t result = 0;
      if (c.Interrupt)
        standin::RunInInterrupt(LCD_IRQn, [&] { result = VnBspOsSemaphoreWait(semaphore, c.Timeout); });
      else
        result = VnBspOsSemaphoreWait(semaphore, c.Timeout);
      EXPECT_EQ(result, c.Result);
      EXPECT_EQ(BoardMs() - start, c.WaitedMs);
      if (semaphore) EXPECT_EQ(standin::SemaphoreCount(semaphore), (int32_t)c.CountAfter);
      EXPECT_EQ(standin::SemaphoreTimeouts(), c.Timeouts);
      if (semaphore) VnBspOsSemaphoreDestroy(semaphore);
    });
    EXPECT_EQ(standin::TakeConsole(), "");
  }
}

// A give from an interrupt that wakes a waiting task asks for a context
// switch; one that wakes nobody does not.
TEST_F(BspOs, ReleaseFromAnInterruptRequestsAContextSwitchOnlyWhenItWokeATask) {
  RunOnBoard([] {
    // Maximum 2 with count 0, so a release has room to raise the count.
    void* semaphore = VnBspOsSemaphoreCreate(2, 0);
    standin::RunInInterrupt(LCD_IRQn, [&] { VnBspOsSemaphoreRelease(semaphore); });
    // Nobody was waiting, so the release only raised the count and asked for no switch.
    EXPECT_EQ(standin::ContextSwitchRequests(), 0u);
    EXPECT_EQ(standin::SemaphoreCount(semaphore), 1);
    // The take returns the count to 0, so the next wait must block until the timed give.
    EXPECT_EQ(VnBspOsSemaphoreWait(semaphore, 0), 1);

    standin::At(standin::Milliseconds() + 2, [semaphore] {
      standin::RunInInterrupt(LCD_IRQn, [semaphore] { VnBspOsSemaphoreRelease(semaphore); });
    });
    EXPECT_EQ(VnBspOsSemaphoreWait(semaphore, 10), 1);
    // This give woke the blocked task, so exactly one switch was requested.
    EXPECT_EQ(standin::ContextSwitchRequests(), 1u);
    VnBspOsSemaphoreDestroy(semaphore);
    EXPECT_EQ(standin::SemaphoreCount(semaphore), -1);
  });
}

TEST_F(BspOs, ReleaseStopsAtTheMaximum) {
  // Runs outside a task; with maximum 1 and count 1, both releases, from task level and from an
  // interrupt, find the count full and leave it at 1.
  void* semaphore = VnBspOsSemaphoreCreate(1, 1);
  VnBspOsSemaphoreRelease(semaphore);
  standin::RunInInterrupt(LCD_IRQn, [&] { VnBspOsSemaphoreRelease(semaphore); });
  EXPECT_EQ(standin::SemaphoreCount(semaphore), 1);
  // A take of a free semaphore succeeds outside a task because it never has to block.
  EXPECT_EQ(VnBspOsSemaphoreWait(semaphore, 0), 1);
  EXPECT_EQ(standin::SemaphoreCount(semaphore), 0);
  // After the take a release raises the count again: only releases beyond the maximum are dropped.
  VnBspOsSemaphoreRelease(semaphore);
  EXPECT_EQ(standin::SemaphoreCount(semaphore), 1);
  VnBspOsSemaphoreDestroy(semaphore);
}

TEST_F(BspOs, SemaphoreCreateRejectsInvalidCounts) {
  // A maximum of 0 and an initial count above the maximum are refused; an initial count equal to
  // the maximum is allowed.
  EXPECT_EQ(VnBspOsSemaphoreCreate(0, 0), nullptr);
  EXPECT_EQ(VnBspOsSemaphoreCreate(1, 2), nullptr);
  void* semaphore = VnBspOsSemaphoreCreate(3, 3);
  EXPECT_NE(semaphore, nullptr);
  VnBspOsSemaphoreDestroy(semaphore);
}

/*******************************************************************************
 * System start and clock
 ******************************************************************************/

TEST_F(BspOs, SystemInitBringsTheBoardUpInOrder) {
  // Drains earlier entries so the comparison below sees only the calls SystemInit makes.
  standin::TakeCallLog();
  VnBspSystemInit();
  // The order is checked, not just the set of calls.
  std::vector<std::string> expected = {
      "CLOCK_AttachClk(0x10C)",
      "CLOCK_AttachClk(0x10E)",
      "SYSCON->AHBCLKCTRLSET[0] = 0x10000",
      "BOARD_InitPins()",
      "BOARD_BootClockPLL180M()",
      "CLOCK_AttachClk(0x115)",
      "BOARD_InitDebugConsole(115200)",
      "BOARD_InitSDRAM()",
      "CLOCK_AttachClk(0x108)",
      "CLOCK_SetClkDiv(0x2B, 14, 1)",  // 180 MHz / 12 MHz - 1
      "SPIFI_Init(timeout 0xFFFF)",
      "SPIFI0->STAT: command reset",
      "SPIFI_SetMemoryCommand(opcode 0x6B, type 4, format 1, intermediate 1, direction 0, length 256)",
  };
  EXPECT_EQ(standin::TakeCallLog(), expected);
  // After BOARD_BootClockPLL180M the core clock is 180 MHz.
  EXPECT_EQ(SystemCoreClock, 180000000u);
  // The command reset has completed, so the reset bit reads clear.
  EXPECT_EQ(SPIFI0->STAT & SPIFI_STAT_RESET_MASK, 0u);
  VnBspSystemDone();
  EXPECT_TRUE(standin::TakeCallLog().empty());
}

// The SDRAM sits at its board address except under AddressSanitizer, whose
// shadow memory covers 0xA0000000 on 64-bit hosts.
TEST_F(BspOs, SdramBase) {
  uint8_t* base = VnBspSdramGetBase();
  ASSERT_NE(base, nullptr);
#if defined(VN_TEST_ASAN) && UINTPTR_MAX > 0xFFFFFFFFu
  // Under AddressSanitizer on a 64-bit host the SDRAM lies elsewhere, so only its presence and
  // size are checked.
  EXPECT_FALSE(standin::SdramAtBoardAddress());
#else
  EXPECT_TRUE(standin::SdramAtBoardAddress());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(base), 0xA0000000u);
#endif
  base[0] = 1;
  // 0x7FFFFF is 8 * 1024 * 1024 - 1, the last byte.
  base[0x7FFFFF] = 2;  // the whole 8 MB is there
  EXPECT_EQ(base[0x7FFFFF], 2);
}

TEST_F(BspOs, ClockInitStartsTickCycleCounterAndRtc) {
  VnBspSystemInit();
  standin::TakeCallLog();
  // Nonzero values beforehand show that ClockInit itself zeroes the load counters.
  WorkingTime = SleepingTime = PrevCycCnt = 123;
  VnBspClockInit();
  // 180,000,000 Hz / 1000 - 1 = 179999, so the tick fires once a millisecond.
  EXPECT_EQ((uint32_t)SysTick->LOAD, 179999u);
  EXPECT_EQ((uint32_t)SysTick->VAL, 0u);
  // 7 sets the SysTick enable, tick-interrupt and processor-clock-source bits.
  EXPECT_EQ((uint32_t)SysTick->CTRL, 7u);
  EXPECT_EQ(standin::InterruptPriority(SysTick_IRQn), 0xE0);
  EXPECT_TRUE(CoreDebug->DEMCR & CoreDebug_DEMCR_TRCENA_Msk);
  EXPECT_EQ(DWT->LSR & DWT_LSR_SLK_Msk, 0u);  // unlocked with the key
  EXPECT_TRUE(DWT->CTRL & DWT_CTRL_CYCCNTENA_Msk);
  EXPECT_EQ(WorkingTime, 0u);
  EXPECT_EQ(SleepingTime, 0u);
  EXPECT_EQ(PrevCycCnt, 0u);
  EXPECT_TRUE(SYSCON->RTCOSCCTRL & SYSCON_RTCOSCCTRL_EN_MASK);
  EXPECT_EQ(standin::TakeCallLog(), std::vector<std::string>{"RTC_Init()"});

  // The cycle counter counts at 180 MHz from 0.
  EXPECT_EQ((uint32_t)DWT->CYCCNT, 0u);
  standin::Advance(3);
  // 3 ms at 180,000 cycles a millisecond is 540,000 cycles.
  EXPECT_EQ((uint32_t)DWT->CYCCNT, 3u * 180000u);
}

// At 12 MHz (before the PLL) the reload is 11999: still one tick a millisecond.
TEST_F(BspOs, ClockInitFollowsTheCoreClock) {
  // Without SystemInit the core clock is 12 MHz, so the reload is 12,000,000 / 1000 - 1.
  VnBspClockInit();
  EXPECT_EQ((uint32_t)SysTick->LOAD, 11999u);
  RunOnBoard([] {
    // Called again inside a running task, the clock still gives one tick a millisecond: 10 ms, 10
    // ticks.
    VnBspClockInit();
    uint32_t start = VnBspOsGetTicks();
    standin::Advance(10);
    EXPECT_EQ(VnBspOsGetTicks() - start, 10u);
  });
}

TEST_F(BspOs, RtcKeepsAndCountsSeconds) {
  VnBspClockInit();
  VnBspClockSetTime(1669042800);
  EXPECT_EQ(VnBspClockGetTime(), 1669042800u);
  // 2.5 s of board time adds 2 whole seconds; the half second is not yet counted.
  standin::Advance(2500);
  EXPECT_EQ(VnBspClockGetTime(), 1669042802u);
  EXPECT_EQ(VnGetTime(), 1669042802u);
  EXPECT_TRUE(RTC->CTRL & RTC_CTRL_RTC_EN_MASK);
}

/*******************************************************************************
 * Processor load and idle wait
 ******************************************************************************/

TEST_F(BspOs, LoadMarksSplitCyclesIntoWorkingAndSleeping) {
  RunOnBoard([] {
    VnBspClockInit();
    // Trace: 2 ms of work, then the idle mark, adds 2 * 180,000 = 360,000 cycles to WorkingTime;
    // the 5 ms wait adds 900,000 to SleepingTime; 1 more ms of work brings WorkingTime to 540,000,
    // so the wait is not counted as work.
    standin::Advance(2);
    VnBspClockCpuLoadSetIdle();
    EXPECT_EQ(WorkingTime, 2u * 180000u);
    VnBspEventWait(5);
    EXPECT_EQ(SleepingTime, 5u * 180000u);
    standin::Advance(1);
    VnBspClockCpuLoadSetIdle();
    EXPECT_EQ(WorkingTime, 3u * 180000u);
    EXPECT_EQ(PrevCycCnt, (uint32_t)DWT->CYCCNT);
  });
}

// The idle wait lasts min(timeout, 10) ms; 0 or less returns at once.
TEST_F(BspOs, EventWaitDuration) {
  // Negative timeouts, even INT_MIN, return at once; large ones such as 0x7FFFFFFF are capped at
  // 10 ms.
  struct Case {
    int32_t Timeout;
    double Ms;
  } cases[] = {{0, 0}, {-1, 0}, {INT_MIN, 0}, {1, 1}, {9, 9}, {10, 10}, {11, 10}, {0x7FFFFFFF, 10}};
  RunOnBoard([&] {
    VnBspClockInit();
    for (const Case& c : cases) {
      double start = BoardMs();
      VnBspEventWait(c.Timeout);
      EXPECT_EQ(BoardMs() - start, c.Ms) << "timeout " << c.Timeout;
    }
  });
}

TEST_F(BspOs, EventWaitRecordsTheGuiThreadOnce) {
  // ThreadHandle is a global that outlives each test, so it is cleared before and after.
  ThreadHandle = nullptr;
  void* self = nullptr;
  RunOnBoard([&] {
    self = VnBspOsThreadGetHandle();
    VnBspEventWait(0);
    // A zero timeout returns before the caller is recorded.
    EXPECT_EQ(ThreadHandle, nullptr);
    VnBspEventWait(1);
    // The first wait with a positive timeout records the calling task.
    EXPECT_EQ(ThreadHandle, self);
  });
  RunOnBoard([&] {
    VnBspEventWait(1);
    EXPECT_EQ(ThreadHandle, self);  // kept from the first wait
  });
  ThreadHandle = nullptr;
}

// A notification of the GUI thread ends the idle wait early.
TEST_F(BspOs, EventWaitEndsEarlyOnANotification) {
  RunOnBoard([] {
    TaskHandle_t self = xTaskGetCurrentTaskHandle();
    standin::At(standin::Milliseconds() + 3, [self] { xTaskNotify(self, 1, eSetBits); });
    double start = BoardMs();
    VnBspEventWait(10);
    // The wait ended at the notification, 3 ms in, not at its 10 ms limit.
    EXPECT_EQ(BoardMs() - start, 3);
  });
}

}  // namespace
