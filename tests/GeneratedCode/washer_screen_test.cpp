// The washing-machine screen on a root in virtual time: the background
// cross-fade, the start message, the start button giving way to the time
// selector, the automatic script, and golden images of its main states.
#include "support/core/washer_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// The relative luminance of the accessibility guidelines of an RGB565
// pixel as the panel shows it (each channel widened by its top bits).
double Luminance(uint16_t aPixel) {
  const int channels[3] = {(aPixel >> 11) << 3 | (aPixel >> 13), ((aPixel >> 5) & 0x3F) << 2 | ((aPixel >> 9) & 3),
                           (aPixel & 0x1F) << 3 | ((aPixel >> 2) & 7)};
  double linear[3];
  for (int i = 0; i < 3; i++) {
    const double c = channels[i] / 255.0;
    linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// The texts of the neighbour rows, shown or hidden: the small items' Text,
// the last view of each item of the drums' side lists.
void ShowNeighbourTexts(WasherWasher* aWasher, bool aShow) {
  CoreVerticalList* lists[] = {&aWasher->ProgList.TopList,    &aWasher->ProgList.BottomList,
                               &aWasher->TempList.TopList,    &aWasher->TempList.BottomList,
                               &aWasher->SpinList.TopList,    &aWasher->SpinList.BottomList,
                               &aWasher->OptList.TopList,     &aWasher->OptList.BottomList,
                               &aWasher->TimeList.TopListH,   &aWasher->TimeList.BottomListH,
                               &aWasher->TimeList.TopListM,   &aWasher->TimeList.BottomListM};
  for (CoreVerticalList* list : lists)
    for (CoreView* item = list->_Super.FirstView; item; item = item->NextView) {
      CoreGroup* group = VnCast<CoreGroup>(item);
      ASSERT_NE(group, nullptr);
      ViewsText* text = VnCast<ViewsText>(group->LastView);
      ASSERT_NE(text, nullptr);
      ViewsText_OnSetOpacity(text, aShow ? 255 : 0);
    }
}

// The neighbour rows are white text over the programme's photo, lightened
// by their translucent white background: on each of the eight photos, with
// the side lists of every drum open (the programme drum on that programme,
// the others amid their entries), the contrast of the accessibility
// guidelines between the text's white and the pixels behind its glyphs
// (the same screen drawn with the rows' texts hidden) is at least 3:1 (the
// large-text level); and the screen as its golden image.
TEST_F(WasherScreen, NeighbourRowsReadOverEveryPhoto) {
  struct Case {
    const char* Golden;
    const VnVariantTable* Resource;
  };
  const Case photos[8] = {{"washer_lists_hot", &WasherBgHot},
                           {"washer_lists_easy_care", &WasherBgEasyCare},
                           {"washer_lists_delicates", &WasherBgDelicates},
                           {"washer_lists_sportswear", &WasherBgSportswear},
                           {"washer_lists_wool", &WasherBgWool},
                           {"washer_lists_eco", &WasherBgEco},
                           {"washer_lists_drain", &WasherBgDrain},
                           {"washer_lists_spin", &WasherBgSpin}};
  CoreVerticalList_OnSetScrollOffset(&washer_->TempList.MainList, -96 * 3);
  CoreVerticalList_OnSetScrollOffset(&washer_->SpinList.MainList, -96 * 3);
  CoreVerticalList_OnSetScrollOffset(&washer_->OptList.MainList, -96 * 3);
  CoreVerticalList_OnSetScrollOffset(&washer_->TimeList.MainListH, -96 * 9);
  CoreVerticalList_OnSetScrollOffset(&washer_->TimeList.MainListM, -96 * 30);
  WasherProgList_OnStart(&washer_->ProgList, nullptr);
  WasherTempList_OnStart(&washer_->TempList, nullptr);
  WasherSpinList_OnStart(&washer_->SpinList, nullptr);
  WasherOptList_OnStart(&washer_->OptList, nullptr);
  WasherTimeList_OnStart(&washer_->TimeList, nullptr);
  for (int32_t program = 0; program < 8; program++) {
    const Case& photo = photos[program];
    SCOPED_TRACE(photo.Golden);
    CoreVerticalList_OnSetScrollOffset(&washer_->ProgList.MainList, -96 * program);
    WasherDeviceClass_OnSetProgramNumber(washer_->Device, program);
    screen_.Run(500);
    ASSERT_EQ(washer_->BackgroundImage.Bitmap, Photo(photo.Resource));
    ASSERT_EQ(washer_->BackgroundImage.Opacity, 255);
    ASSERT_EQ(washer_->ProgList.TopList._Super.Opacity, 255) << "the lists open";
    ASSERT_EQ(washer_->TimeList.TopListM._Super.Opacity, 255);
    ExpectWasherGolden(screen_, photo.Golden);
    const int32_t n = vntest::RootScreen::kWidth * vntest::RootScreen::kHeight;
    const std::vector<uint16_t> shown(screen_.Front(), screen_.Front() + n);
    const int32_t frames = screen_.Frames();
    ShowNeighbourTexts(washer_, false);
    screen_.Iterate(true);
    ASSERT_EQ(screen_.Frames(), frames + 1) << "the rows' texts hidden";
    const uint16_t* behind = screen_.Front();
    int32_t glyphs = 0;
    double lowest = 21.0;
    for (int32_t i = 0; i < n; i++) {
      if (shown[i] == behind[i]) continue;
      glyphs++;
      lowest = std::min(lowest, 1.05 / (Luminance(behind[i]) + 0.05));
    }
    ShowNeighbourTexts(washer_, true);
    screen_.Iterate(true);
    EXPECT_GT(glyphs, 2000) << "the rows' glyphs";
    EXPECT_GE(lowest, 3.0) << "lowest contrast behind the rows' glyphs";
    RecordProperty(photo.Golden, std::to_string(lowest));
  }
}

TEST_F(WasherScreen, GoldenOfTheStartMessage) {
  Tap(380, 205);
  screen_.Run(300);
  ExpectWasherGolden(screen_, "washer_start_message");
}

}  // namespace
