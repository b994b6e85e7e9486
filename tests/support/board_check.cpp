#include "support/board_check.h"

#include <gtest/gtest.h>

#include "vnbsp.h"
#include "vnstandin.h"

namespace vntest {

std::string BoardStateLeft() {
  std::string left = standin::StateLeft();
  // The touch driver's started state lies in the board layer, which a reset
  // of the board keeps: a started driver reads the controller.
  const uint32_t reads = standin::TouchReads();
  VnTouchEvent* events = nullptr;
  VnBspTouchGetEvents(&events);
  if (standin::TouchReads() != reads) left += std::string(left.empty() ? "" : ", ") + "the touch driver started";
  return left;
}

void CheckBoardAtCaseEnd(const std::string& aCase) {
  const std::string left = BoardStateLeft();
  if (left.empty()) return;
  ADD_FAILURE() << aCase << " left on the board: " << left;
  VnBspTouchDone();
  standin::PowerOnState();
}

namespace {

class BoardCheck : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& aInfo) override {
    CheckBoardAtCaseEnd(std::string(aInfo.test_suite_name()) + "." + aInfo.name());
  }
};

struct InstallBoardCheck {
  InstallBoardCheck() { ::testing::UnitTest::GetInstance()->listeners().Append(new BoardCheck); }
} gInstallBoardCheck;

}  // namespace
}  // namespace vntest
