// The board's end-of-case check over made-up cases, each leaving one thing
// the next case would find: it is named, and the board is put back so that
// the case after it is not blamed.
#include <gtest/gtest-spi.h>

#include <functional>
#include <string>

#include "support/board_check.h"
#include "vnbsp.h"
#include "vnstandin.h"

namespace {

void BoardCheckIdleTask(void*) {}

VnDisplayInfo BoardCheckDisplay() {
  VnDisplayInfo info{};
  info.DisplayWidth = 480;
  info.DisplayHeight = 272;
  return info;
}

TEST(BoardCheck, EveryCaseThatLeavesTheBoardChangedIsNamed) {
  standin::PowerOnState();
  ASSERT_EQ(vntest::BoardStateLeft(), "");
  const struct {
    const char* left;
    std::function<void()> leave;
  } cases[] = {
      {"console echo off", [] { standin::ConsoleEcho(false); }},
      {"console capture on", [] { standin::ConsoleCapture(true); }},
      {"LCD palette loaded", [] { standin::LcdSetPalette(standin::LumA44Palette()); }},
      {"LCD keeping frames", [] { standin::LcdKeepFrames(true); }},
      {"LCD frame listener set", [] { standin::LcdOnFrame([](const standin::Frame&) {}); }},
      {"the board running in real time", [] { standin::Reset(standin::TimeMode::Real); }},
      {"1 kernel task not ended", [] { VnBspOsThreadCreate(BoardCheckIdleTask, 2, 8192, nullptr); }},
      {"2 kernel semaphores", [] { VnBspOsSemaphoreCreate(1, 1), VnBspOsSemaphoreCreate(2, 0); }},
      // The display's semaphore, which its done gives back.
      {"1 kernel semaphore",
       [] {
         VnDisplayInfo info = BoardCheckDisplay();
         ASSERT_EQ(VnBspDisplayInit(480, 272, &info), 1);
       }},
      {"the touch driver started",
       [] {
         VnDisplayInfo info = BoardCheckDisplay();
         ASSERT_EQ(VnBspTouchInit(480, 272, &info), 1);
       }},
      // A reset of the board does not stop the driver.
      {"the touch driver started",
       [] {
         VnDisplayInfo info = BoardCheckDisplay();
         ASSERT_EQ(VnBspTouchInit(480, 272, &info), 1);
         standin::Reset(standin::TimeMode::Virtual);
       }},
      {"console echo off, LCD keeping frames, 1 kernel semaphore",
       [] { standin::ConsoleEcho(false), standin::LcdKeepFrames(true), VnBspOsSemaphoreCreate(1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    c.leave();
    EXPECT_NONFATAL_FAILURE(vntest::CheckBoardAtCaseEnd("MadeUp.LeavesTheBoardChanged"),
                            std::string("MadeUp.LeavesTheBoardChanged left on the board: ") + c.left);
    EXPECT_EQ(vntest::BoardStateLeft(), "");
  }
  // What a case puts back is not named.
  VnDisplayInfo info = BoardCheckDisplay();
  ASSERT_EQ(VnBspDisplayInit(480, 272, &info), 1);
  VnBspDisplayDone(&info);
  ASSERT_EQ(VnBspTouchInit(480, 272, &info), 1);
  VnBspTouchDone();
  standin::LcdKeepFrames(true);
  standin::LcdKeepFrames(false);
  EXPECT_EQ(vntest::BoardStateLeft(), "");
}

}  // namespace
