// The board stand-in itself: timeline, kernel, registers, touch scripts and
// the panel of the 8-bit mode.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FreeRTOS.h"
#include "board_fixture.h"
#include "fsl_lcdc.h"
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
  VnBspOsSemaphoreDestroy(semaphore);
  EXPECT_EQ(given, 30);
  EXPECT_GE(taken, 30);
  EXPECT_LE(taken, 31);
}

// Real time: board time is the host's monotonic clock at 180 cycles a
// microsecond, and the ticks follow it, never ahead. Only bounds that hold
// however late the threads are scheduled: board time read between two host
// clock readings lies between them, a tick counted has come due in board
// time, and a wait lasts at least its ticks.
TEST_F(BoardStandin, RealTimeTicks) {
  using Clock = std::chrono::steady_clock;
  auto cycles = [](Clock::duration aDuration) {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(aDuration).count()) * 9u / 50u;
  };
  Clock::time_point reset = Clock::now();
  standin::Reset(standin::TimeMode::Real);
  uint64_t beforeTheTick = standin::Cycles();  // the scheduler starts the tick after this
  RunOnBoard([&] {
    Clock::time_point t0 = Clock::now();
    uint64_t first = standin::Cycles();
    Clock::time_point t1 = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock::time_point t2 = Clock::now();
    uint64_t second = standin::Cycles();
    Clock::time_point t3 = Clock::now();
    EXPECT_LE(second, cycles(t3 - reset));
    EXPECT_GE(second - first + 1, cycles(t2 - t1));
    EXPECT_LE(second - first, cycles(t3 - t0) + 1);

    uint32_t start = VnBspOsGetTicks();
    VnBspEventWait(10);
    VnBspEventWait(10);
    uint32_t end = VnBspOsGetTicks();
    uint64_t now = standin::Cycles();
    EXPECT_GE(end - start, 20u);
    EXPECT_LE(end, (now - beforeTheTick) / standin::kCyclesPerMillisecond);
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
    VnBspTouchDone();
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

namespace {

// A frame of the controller at 8 bits a pixel over the first bytes of the
// SDRAM, aBytes at its start, with aPalette loaded (null: none).
standin::Frame EightBitFrame(const std::vector<uint8_t>& aBytes, const uint32_t* aPalette) {
  uint8_t* buffer = VnBspSdramGetBase();
  std::copy(aBytes.begin(), aBytes.end(), buffer);
  lcdc_config_t config;
  LCDC_GetDefaultConfig(&config);
  config.panelClock_Hz = 9000000U;
  config.ppl = 480;
  config.lpp = 272;
  config.bpp = kLCDC_8BPP;
  config.upperPanelAddr = reinterpret_cast<uintptr_t>(buffer);
  EXPECT_EQ(LCDC_Init(LCD, &config, 90000000U), kStatus_Success);
  standin::LcdSetPalette(aPalette);
  standin::LcdKeepFrames(true);
  LCD->CTRL |= LCD_CTRL_LCDEN_MASK | LCD_CTRL_LCDPWR_MASK;
  standin::Advance(40);
  standin::LcdKeepFrames(false);
  standin::LcdSetPalette(nullptr);
  return standin::LcdPresentedFrame();
}

}  // namespace

// At 8 bits a pixel the panel shows each byte through the palette, over
// black (channel x alpha / 255, rounded); the RGB565 picture is the same
// colours. LumA44's palette shows the luminance nibble as grey x 17.
TEST_F(BoardStandin, EightBitFramesShowEachByteThroughThePalette) {
  uint32_t palette[256] = {};
  palette[1] = 0xFF3366CCu;  // opaque: red 0xCC, green 0x66, blue 0x33
  palette[2] = 0x80FF8000u;  // alpha 128: red 0, green 0x80 -> 64, blue 0xFF -> 128
  palette[3] = 0x00FFFFFFu;  // transparent white: black
  palette[255] = 0x01FFFFFFu;  // alpha 1: 255 / 255 -> 1
  struct Case {
    const uint32_t* Palette;
    uint8_t Byte;
    uint8_t Rgb[3];
  };
  const uint32_t* grey = standin::LumA44Palette();
  const Case cases[] = {
      {palette, 0, {0, 0, 0}},          {palette, 1, {0xCC, 0x66, 0x33}}, {palette, 2, {0, 64, 128}},
      {palette, 3, {0, 0, 0}},          {palette, 255, {1, 1, 1}},        {grey, 0x00, {0, 0, 0}},
      {grey, 0xFF, {255, 255, 255}},    {grey, 0x88, {136, 136, 136}},    {grey, 0xF0, {0, 0, 0}},
      {grey, 0x35, {85, 85, 85}},       {nullptr, 0xFF, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << int(c.Byte) << (c.Palette == grey ? " (LumA44)" : ""));
    standin::Reset(standin::TimeMode::Virtual);
    // The byte at the first pixel, then its neighbour 0 (black in every
    // palette here): the bytes are read one a pixel.
    standin::Frame frame = EightBitFrame({c.Byte, 0, c.Byte}, c.Palette);
    ASSERT_EQ(frame.Rgb.size(), 480u * 272u * 3);
    ASSERT_EQ(frame.Pixels.size(), 480u * 272u);
    for (int pixel : {0, 2}) {
      EXPECT_EQ(frame.Rgb[pixel * 3 + 0], c.Rgb[0]);
      EXPECT_EQ(frame.Rgb[pixel * 3 + 1], c.Rgb[1]);
      EXPECT_EQ(frame.Rgb[pixel * 3 + 2], c.Rgb[2]);
      EXPECT_EQ(frame.Pixels[pixel], (c.Rgb[0] >> 3) << 11 | (c.Rgb[1] >> 2) << 5 | c.Rgb[2] >> 3);
    }
    EXPECT_EQ(frame.Rgb[3] | frame.Rgb[4] | frame.Rgb[5], 0);
  }
  EXPECT_EQ(standin::TakeConsole(), "");
}
