// Fixture of the board-layer tests: a board reset in virtual time with the
// console captured, and a way to run a test body as the GUI task.
#ifndef BOARD_FIXTURE_H
#define BOARD_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "vnbsp.h"
#include "vnstandin.h"

namespace boardtest {

// Runs aBody as the only task (priority 2, 8192-byte stack, as the GUI
// thread) and returns once it has ended and the scheduler has returned.
inline void RunOnBoard(const std::function<void()>& aBody) {
  static const std::function<void()>* body;
  body = &aBody;
  ASSERT_NE(VnBspOsThreadCreate([](void*) { (*body)(); }, 2, 8192, nullptr), nullptr);
  VnBspOsStartScheduler();
}

// Board time in milliseconds, exact when it is a whole number of them.
inline double BoardMs() { return double(standin::Cycles()) / double(standin::kCyclesPerMillisecond); }

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ConsoleEcho(std::getenv("VN_TEST_ECHO") != nullptr);
    standin::ConsoleCapture(true);
    standin::Reset(standin::TimeMode::Virtual);
  }
  void TearDown() override {
    standin::PowerOff();
    standin::ConsoleCapture(false);
    standin::ConsoleEcho(true);
  }
};

}  // namespace boardtest

#endif
