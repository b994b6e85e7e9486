// The paper-cutter screen against golden images, reached by taps: the
// programming and the running layout, and each of the four editing
// dialogs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/core/cutter_screen.h"
#include "support/vngolden.h"

namespace {

using CutterGolden = vntest::CutterScreen;

TEST_F(CutterGolden, Programming) {
  vntest::ExpectGolden("cutter_programming", screen_.Front(), kW, kH, kW);
}

// Start: the narrow windows with the remaining sheets, the speed buttons
// and Stop; 1 s of cutting at 4 sheets a second has taken 4 of the 240.
TEST_F(CutterGolden, Running) {
  Tap(440, 232);
  screen_.Run(990);
  EXPECT_TRUE(device_->Running);
  EXPECT_EQ(device_->Remaining, 236);
  vntest::ExpectGolden("cutter_running", screen_.Front(), kW, kH, kW);
}

// A tap on each window opens its dialog over the whole screen.
struct DialogCase {
  const char* Golden;
  int32_t X, Y;
};
void PrintTo(const DialogCase& aCase, std::ostream* aOut) { *aOut << aCase.Golden; }

class CutterDialogGolden : public vntest::CutterScreen,
                           public ::testing::WithParamInterface<DialogCase> {};

TEST_P(CutterDialogGolden, Editing) {
  Tap(GetParam().X, GetParam().Y);
  screen_.Run(kSettle);
  EXPECT_EQ(cutter_->MainButton.Mode, 2);
  vntest::ExpectGolden(GetParam().Golden, screen_.Front(), kW, kH, kW);
}

INSTANTIATE_TEST_SUITE_P(CutterEditing, CutterDialogGolden,
                         ::testing::Values(DialogCase{"cutter_feed_dialog", 120, 60},
                                           DialogCase{"cutter_format_dialog", 120, 180},
                                           DialogCase{"cutter_speed_dialog", 300, 60},
                                           DialogCase{"cutter_batch_dialog", 300, 150}),
                         [](const ::testing::TestParamInfo<DialogCase>& aInfo) {
                           return std::string(aInfo.param.Golden);
                         });

}  // namespace
