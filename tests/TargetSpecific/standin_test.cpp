// The board stand-in itself: timeline, kernel, registers and touch scripts.
#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "board_fixture.h"
#include "queue.h"
#include "task.h"

using boardtest::BoardMs;
using boardtest::BoardTest;
using boardtest::RunOnBoard;
using standin::TouchState;

namespace {

class BoardStandin : public BoardTest {};

TEST_F(BoardStandin, ScheduledActionsRunInTimeOrder) {
  std::vector<int> order;
  standin::At(5, [&] { order.push_back(2); });
  standin::At(1, [&] { order.push_back(1); });
  standin::At(5, [&] { order.push_back(3); });  // same time: in the order scheduled
  standin::At(9, [&] { order.push_back(4); });
  standin::Advance(5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(standin::Milliseconds(), 5u);
  standin::Advance(10);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(standin::Milliseconds(), 15u);
}

TEST_F(BoardStandin, ResetStartsTheBoardAfresh) {
  standin::Advance(7);
  VnBspSdramGetBase()[100] = 9;
  void* semaphore = VnBspOsSemaphoreCreate(1, 1);
  standin::Reset(standin::TimeMode::Virtual);
  EXPECT_EQ(standin::Cycles(), 0u);
  EXPECT_EQ(VnBspSdramGetBase()[100], 0);
  EXPECT_EQ(standin::SemaphoreCount(semaphore), -1);
  EXPECT_EQ(SystemCoreClock, 12000000u);
}

// The kernel reports misuse on the console instead of misbehaving.
TEST_F(BoardStandin, KernelReportsMisuse) {
  void* semaphore = VnBspOsSemaphoreCreate(1, 0);
  EXPECT_EQ(xQueueSemaphoreTake(static_cast<QueueHandle_t>(semaphore), 5), pdFALSE);
  EXPECT_EQ(standin::TakeConsole(), "[stand-in] a wait outside a running task cannot block\r\n");
  VnBspOsSemaphoreDestroy(semaphore);
  VnBspOsSemaphoreRelease(semaphore);
  EXPECT_NE(standin::TakeConsole().find("xQueueGenericSend: "), std::string::npos);
  EXPECT_EQ(xTaskNotifyWait(0, 0, nullptr, 0), pdFALSE);
  EXPECT_EQ(standin::TakeConsole(), "[stand-in] xTaskNotifyWait: not called from a task\r\n");
}

// Two tasks: one waits for a semaphore that the other gives.
TEST_F(BoardStandin, TasksHandOverThroughASemaphore) {
  static void* semaphore;
  static double given, taken;
  semaphore = VnBspOsSemaphoreCreate(1, 0);
  VnBspOsThreadCreate([](void*) {
    EXPECT_EQ(VnBspOsSemaphoreWait(semaphore, 100), 1);
    taken = BoardMs();
  }, 2, 8192, nullptr);
  VnBspOsThreadCreate([](void*) {
    VnBspOsSignalWait(1, 30);
    given = BoardMs();
    VnBspOsSemaphoreRelease(semaphore);
  }, 2, 8192, nullptr);
  VnBspOsStartScheduler();
  EXPECT_EQ(given, 30);
  EXPECT_GE(taken, 30);
  EXPECT_LE(taken, 31);
}

// Real time: ticks follow the host's clock.
TEST_F(BoardStandin, RealTimeTicks) {
  standin::Reset(standin::TimeMode::Real);
  RunOnBoard([] {
    uint32_t start = VnBspOsGetTicks();
    VnBspEventWait(10);
    VnBspEventWait(10);
    uint32_t elapsed = VnBspOsGetTicks() - start;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 2000u);
  });
  standin::PowerOff();
}

TEST_F(BoardStandin, TouchScriptParses) {
  std::vector<standin::TouchStep> steps;
  std::string error;
  ASSERT_TRUE(standin::ParseTouchScript("# time finger x y state\n"
                                        "100 0 120 80 down\n"
                                        "\n"
                                        "  150 0 130 85 move   # drag\n"
                                        "300 15 -5 999 up\n",
                                        &steps, &error))
      << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].TimeMs, 100u);
  EXPECT_EQ(steps[0].Finger, 0);
  EXPECT_EQ(steps[0].X, 120);
  EXPECT_EQ(steps[0].Y, 80);
  EXPECT_EQ(steps[0].State, TouchState::Down);
  EXPECT_EQ(steps[1].State, TouchState::Move);
  EXPECT_EQ(steps[2].Finger, 15);
  EXPECT_EQ(steps[2].X, -5);
  EXPECT_EQ(steps[2].State, TouchState::Up);
}

TEST_F(BoardStandin, TouchScriptRejectsMalformedLines) {
  const char* bad[] = {"100 0 120 80", "100 0 120 80 press", "x 0 1 2 down", "100 16 1 2 down",
                       "-1 0 1 2 down", "100 0 1 2 down extra", "100 0 1.5 2 down",
                       "100 0 1 2down", "100 0 1 2-3 down", "4294967296 0 1 2 up",
                       "100 0 2147483648 2 up", "100 0x1 1 2 up"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(standin::ParseTouchScript(std::string("0 0 1 1 down\n") + line + "\n", nullptr, &error)) << line;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

// A script fed to the controller at its times, seen through the board layer.
TEST_F(BoardStandin, TouchScriptDrivesTheController) {
  std::vector<standin::TouchStep> steps;
  ASSERT_TRUE(standin::ParseTouchScript("5 2 40 30 down\n25 2 60 30 move\n45 2 0 0 up\n", &steps, nullptr));
  standin::ScheduleTouchScript(steps);
  RunOnBoard([] {
    VnDisplayInfo info{};
    info.DisplayWidth = 480;
    info.DisplayHeight = 272;
    ASSERT_EQ(VnBspTouchInit(480, 272, &info), 1);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; i++) {
      VnBspEventWait(10);
      VnTouchEvent* events = nullptr;
      int32_t n = VnBspTouchGetEvents(&events);
      for (int32_t k = 0; k < n; k++)
        seen.push_back(std::to_string(standin::Milliseconds()) + " " + std::to_string(events[k].State) + " " +
                       std::to_string(events[k].X));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"10 1 40", "30 2 60", "50 3 60"}));
  });
}

}  // namespace

namespace {

// The front ends make a panic end the process with its own exit code.
TEST(BoardStandinDeathTest, PanicEndsTheProcessWithItsExitCode) {
  GTEST_FLAG_SET(death_test_style, "fast");  // no other thread runs here; re-running the binary fails under qemu
  EXPECT_EXIT(
      {
        standin::ConsoleEcho(false);
        standin::InstallPanicHalt();
        VnPanic();
      },
      ::testing::ExitedWithCode(standin::kPanicExitCode), "");
}

}  // namespace
