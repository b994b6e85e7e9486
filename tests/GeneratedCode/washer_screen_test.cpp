// The washing-machine screen on a root in virtual time: the background
// cross-fade, the start message, the start button giving way to the time
// selector, the automatic script, and golden images of its main states.
#include "support/core/washer_screen.h"

#include <gtest/gtest.h>

#include "Washer.h"
#include "support/core/washer_probe.h"
#include "support/vngolden.h"

namespace {

using vntest::ExpectWasherGolden;

class WasherScreen : public vntest::WasherFixture {
 protected:
  void SetUpScreen() override {
    washer_ = Place<WasherWasher>(VnNewRect(0, 0, 480, 272));
    screen_.Run(1000);
  }
  ResourcesBitmap* Photo(const VnVariantTable* aResource) {
    return VnLoadResourceOf<ResourcesBitmap>(aResource);
  }
  WasherWasher* washer_ = nullptr;
};

TEST_F(WasherScreen, AtRest) {
  EXPECT_EQ(washer_->BackgroundImage.Bitmap, Photo(&WasherBgHot));
  EXPECT_EQ(washer_->BackgroundImage.Opacity, 255);
  const VnColor frame = washer_->Border.Color;
  EXPECT_EQ(frame.Red << 16 | frame.Green << 8 | frame.Blue, 0x488B80)
      << "the temperature's colour";
  ExpectWasherGolden(screen_, "washer_rest");
}

// A second change during the fade-out, and a third during the fade-in of
// the second picture: the picture of the last programme ends fully shown.
TEST_F(WasherScreen, QuickProgrammeChangesEndOnTheLastPicture) {
  WasherDeviceClass_OnSetProgramNumber(washer_->Device, 1);
  screen_.Run(100);
  EXPECT_GT(washer_->BackgroundImage.Opacity, 0);
  EXPECT_LT(washer_->BackgroundImage.Opacity, 255);
  WasherDeviceClass_OnSetProgramNumber(washer_->Device, 4);
  screen_.Run(250);
  EXPECT_EQ(washer_->BackgroundImage.Bitmap, Photo(&WasherBgWool)) << "fading in";
  EXPECT_LT(washer_->BackgroundImage.Opacity, 255);
  WasherDeviceClass_OnSetProgramNumber(washer_->Device, 6);
  screen_.Run(600);
  EXPECT_EQ(washer_->BackgroundImage.Bitmap, Photo(&WasherBgDrain));
  EXPECT_EQ(washer_->BackgroundImage.Opacity, 255);
  WasherDeviceClass_OnSetProgramNumber(washer_->Device, 7);
  screen_.Run(600);
  EXPECT_EQ(washer_->BackgroundImage.Bitmap, Photo(&WasherBgSpin));
}

// Pressing START twice within 2 s keeps the message 2 s after the second
// press; it has faded 1 s later.
TEST_F(WasherScreen, StartTwiceHoldsTheMessage) {
  EXPECT_EQ(washer_->MessageText.Opacity, 0);
  Tap(380, 205);
  EXPECT_EQ(washer_->MessageText.Opacity, 255);
  screen_.Run(1500);
  Tap(380, 205);
  screen_.Run(1990);
  EXPECT_EQ(washer_->MessageText.Opacity, 255) << "2 s after the second press";
  screen_.Run(500);
  EXPECT_GT(washer_->MessageText.Opacity, 0);
  EXPECT_LT(washer_->MessageText.Opacity, 255);
  screen_.Run(600);
  EXPECT_EQ(washer_->MessageText.Opacity, 0);
}

// The button is red only while pressed inside, and a release outside
// shows no message.
TEST_F(WasherScreen, StartButtonFace) {
  Down(380, 205);
  EXPECT_EQ(washer_->StartButton.Face.Color.Red, WasherStopColor.Red);
  Move(300, 150);
  EXPECT_EQ(washer_->StartButton.Face.Color.Red, WasherStartColor.Red);
  Up(300, 150);
  EXPECT_EQ(washer_->MessageText.Opacity, 0);
}

// Touching the time selector moves the start button 44 pixels down; 3 s
// after the selector rests (2 s delay, 1 s fade) it slides back.
TEST_F(WasherScreen, TheStartButtonGivesWayToTheTimeSelector) {
  const VnRect home = VnNewRect(322, 190, 458, 234);
  Down(360, 140);
  screen_.Run(300);
  EXPECT_TRUE(
      VnCompRect(washer_->StartButton._Super._Super.Bounds, VnNewRect(322, 234, 458, 278)) == 0);
  Up(360, 140);
  screen_.Run(2900);
  EXPECT_EQ(washer_->StartButton._Super._Super.Bounds.Y1, 234);
  screen_.Run(400);
  EXPECT_TRUE(VnCompRect(washer_->StartButton._Super._Super.Bounds, home) == 0);
}

// The script of eight steps, one every 1.5 s: the selectors it turns and
// the programme changing three times a cycle, with the background.
TEST_F(WasherScreen, TheAutomaticScript) {
  struct Values {
    int32_t Program, Temp, Spin, Option;
  };
  const Values expected[16] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0},
                               {1, 1, 1, 1}, {1, 2, 2, 1}, {2, 3, 2, 1}, {3, 3, 3, 2},
                               {3, 3, 3, 2}, {4, 3, 3, 2}, {4, 4, 3, 2}, {4, 4, 4, 2},
                               {4, 4, 4, 3}, {4, 5, 5, 3}, {5, 0, 5, 3}, {6, 0, 6, 4}};
  WasherProbe* probe = VnNew<WasherProbe>();
  VnLockObject(VnObj(probe));
  const VnRef program = VN_REF(washer_->Device, WasherDeviceClass_OnGetProgramNumber,
                               WasherDeviceClass_OnSetProgramNumber)
                            .Untyped();
  ASSERT_EQ(VnAttachRefObserver(VN_SLOT(probe, WasherProbe_onNotify), program, 0), 1);
  CoreTimer_OnSetEnabled(&washer_->AutoDemoTimer, 1);
  for (int step = 0; step < 16; step++) {
    SCOPED_TRACE(step);
    screen_.Run(step == 0 ? 2200 : 1500);
    const WasherDeviceClass* d = washer_->Device;
    EXPECT_EQ(d->ProgramNumber, expected[step].Program);
    EXPECT_EQ(d->TempNumber, expected[step].Temp);
    EXPECT_EQ(d->SpinNumber, expected[step].Spin);
    EXPECT_EQ(d->OptionNumber, expected[step].Option);
    EXPECT_EQ(washer_->AutoDemoStep, (step + 1) % 8);
  }
  EXPECT_EQ(probe->Notified, 6) << "three changes in each 12-s cycle";
  EXPECT_EQ(washer_->BackgroundImage.Bitmap, Photo(&WasherBgDrain));
  CoreTimer_OnSetEnabled(&washer_->AutoDemoTimer, 0);
  VnDetachRefObserver(VN_SLOT(probe, WasherProbe_onNotify), program, 0);
  VnUnlockObject(VnObj(probe));
}

// A drum in motion: the programme drum flung upwards, 150 ms after the
// release, neighbours shown.
TEST_F(WasherScreen, GoldenOfADrumMidFling) {
  Fling(75, 220, 150);
  screen_.Run(150);
  EXPECT_NE(washer_->ProgList.MainList.ScrollOffset % 96, 0) << "still moving";
  ExpectWasherGolden(screen_, "washer_fling");
}

// The time drums open at 9:30: a finger held on the hours, the
// neighbours shown on both drums, the start button out of the way.
TEST_F(WasherScreen, GoldenOfTheTimeDrumsOpen) {
  CoreVerticalList_OnSetScrollOffset(&washer_->TimeList.MainListH, -96 * 9);
  CoreVerticalList_OnSetScrollOffset(&washer_->TimeList.MainListM, -96 * 30);
  screen_.Run(20);
  Down(360, 140);
  screen_.Run(500);
  ExpectWasherGolden(screen_, "washer_time_open");
  Up(360, 140);
}

TEST_F(WasherScreen, GoldenOfTheStartMessage) {
  Tap(380, 205);
  screen_.Run(300);
  ExpectWasherGolden(screen_, "washer_start_message");
}

}  // namespace
