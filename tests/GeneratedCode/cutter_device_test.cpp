// The paper-cutter machine and the screen's layouts: the setters' ranges
// and their notifications, a batch that ends by itself and returns the
// screen to programming, editing that stops the machine, the windows'
// targets in each layout, and the census of the unit's classes.
#include <gtest/gtest.h>

#include <string>

#include "support/core/counting_probe.h"
#include "support/core/cutter_screen.h"
#include "support/vnclass_census.h"

namespace {

using CutterDevice_ = vntest::CutterScreen;

std::string RectText(VnRect r) {
  return "(" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + "," + std::to_string(r.X2) +
         "," + std::to_string(r.Y2) + ")";
}

// Each setter with values beyond both ends and inside; a second write of
// the stored value notifies nobody.
struct SetterCase {
  const char* Name;
  void (*Set)(CutterDeviceClass*, int32_t);
  VnRefOf<int32_t> (*Ref)(CutterDeviceClass*);
  int32_t Default, Below, Min, Above, Max;
};

TEST_F(CutterDevice_, SettersLimitAndNotifyChangesOnly) {
  const SetterCase cases[] = {
      {"PaperBatch", CutterDeviceClass_OnSetPaperBatch, CutterDeviceRefBatch, 240, 9, 10, 1000,
       999},
      {"PaperSpeed", CutterDeviceClass_OnSetPaperSpeed, CutterDeviceRefSpeed, 2100, 500, 600, 3601,
       3600},
      {"PaperWidth", CutterDeviceClass_OnSetPaperWidth, CutterDeviceRefWidth, 2100, 519, 520, 2971,
       2970},
      {"PaperHeight", CutterDeviceClass_OnSetPaperHeight, CutterDeviceRefHeight, 2970, 739, 740,
       4201, 4200},
      {"Remaining", CutterDeviceClass_OnSetRemaining, CutterDeviceRefRemaining, 500, -1, 0, 1001,
       1000},
      {"PaperType", CutterDeviceClass_OnSetPaperType, CutterDeviceRefType, 0, -1, 0, 4, 3},
  };
  CountingProbe* probe = VnNew<CountingProbe>();
  VnLockObject(VnObj(probe));
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CutterDeviceClass* device = VnNew<CutterDeviceClass>();
    const VnRefOf<int32_t> ref = c.Ref(device);
    VnAttachRefObserver(VN_SLOT(probe, CountingProbe_onNotify), ref.Untyped(), 0);
    EXPECT_EQ(VnOnGet(ref), c.Default);
    const int32_t writes[][2] = {{c.Below, c.Min},
                                 {c.Min, c.Min},
                                 {c.Above, c.Max},
                                 {c.Max + 7, c.Max},
                                 {c.Default, c.Default}};
    int32_t before = c.Default;
    for (const auto& write : writes) {
      probe->Count = 0;
      c.Set(device, write[0]);
      VnProcessSignals();
      EXPECT_EQ(VnOnGet(ref), write[1]) << "write " << write[0];
      EXPECT_EQ(probe->Count, write[1] != before ? 1 : 0) << "write " << write[0];
      before = write[1];
    }
    VnDetachRefObserver(VN_SLOT(probe, CountingProbe_onNotify), ref.Untyped(), 0);
  }
  VnUnlockObject(VnObj(probe));
}

// The screen's device is the auto object, with its defaults.
TEST_F(CutterDevice_, ScreenUsesTheAutoObject) {
  EXPECT_EQ(device_, VnAutoObject<CutterDeviceClass>(&CutterDevice));
  EXPECT_FALSE(device_->Running);
  EXPECT_EQ(device_->Remaining, 500);
  EXPECT_EQ(cutter_->MainButton.Mode, 0);
}

// A batch of 10 at 250 ms a sheet: still cutting after 2490 ms with one
// sheet left, stopped at 2.5 s, and the screen back in programming.
TEST_F(CutterDevice_, BatchOfTenEndsAfterTwoAndAHalfSeconds) {
  CutterDeviceClass_OnSetPaperBatch(device_, 10);
  screen_.Touch(0, 440, 232, 1);
  screen_.Touch(0, 440, 232, 3);
  ASSERT_TRUE(device_->Running);
  EXPECT_EQ(device_->Remaining, 10);
  EXPECT_EQ(cutter_->MainButton.Mode, 1);
  screen_.Run(2490);
  EXPECT_TRUE(device_->Running);
  EXPECT_EQ(device_->Remaining, 1);
  screen_.Run(20);
  EXPECT_FALSE(device_->Running);
  EXPECT_EQ(device_->Remaining, 0);
  EXPECT_EQ(cutter_->MainButton.Mode, 0);
  screen_.Run(kSettle);
  EXPECT_EQ(RectText(BoundsOf(&cutter_->RemainingWindow)), "(480,126,710,240)");
  EXPECT_EQ(RectText(BoundsOf(&cutter_->FeedWindow)), "(8,8,238,122)");
  EXPECT_EQ(Text(cutter_->MainButton.Text), "Start");
}

// Stop ends the cut at once; Start again reloads the batch.
TEST_F(CutterDevice_, StopAndStartAgain) {
  Tap(440, 232);
  screen_.Run(1000);
  ASSERT_TRUE(device_->Running);
  const int32_t left = device_->Remaining;
  EXPECT_LT(left, 240);
  EXPECT_EQ(Text(cutter_->MainButton.Text), "Stop");
  Tap(440, 232);
  EXPECT_FALSE(device_->Running);
  screen_.Run(1000);
  EXPECT_EQ(device_->Remaining, left);
  Tap(440, 232);
  EXPECT_TRUE(device_->Running);
  EXPECT_EQ(device_->Remaining, 240);
}

// Opening an editing layout while the machine runs stops it; the main
// button shows OK.
TEST_F(CutterDevice_, EditingStopsTheMachine) {
  void (*const edits[])(CutterCutter*, XObject*) = {
      CutterCutter_ChangeFeed, CutterCutter_ChangeFormat, CutterCutter_ChangeSpeed,
      CutterCutter_ChangeBatch};
  for (auto edit : edits) {
    Running();
    ASSERT_TRUE(device_->Running);
    edit(cutter_, nullptr);
    EXPECT_FALSE(device_->Running);
    screen_.Run(kSettle);
    EXPECT_EQ(cutter_->MainButton.Mode, 2);
    EXPECT_EQ(Text(cutter_->MainButton.Text), "OK");
  }
}

// The two layouts place the five windows (the speed window, top right,
// ends where the demo screen's home button begins); the editing layouts
// fill the screen with the chosen window and send every other one off the
// screen, whichever layout they start from.
TEST_F(CutterDevice_, LayoutsAndFlyOff) {
  CutterWindow* const windows[5] = {
      VnBase<CutterWindow>(&cutter_->FeedWindow), VnBase<CutterWindow>(&cutter_->SpeedWindow),
      VnBase<CutterWindow>(&cutter_->FormatWindow), VnBase<CutterWindow>(&cutter_->BatchWindow),
      VnBase<CutterWindow>(&cutter_->RemainingWindow)};
  const char* const programming[5] = {"(8,8,238,122)", "(242,8,440,122)", "(8,126,238,240)",
                                      "(242,126,472,240)", "(480,126,710,240)"};
  const char* const running[5] = {"(8,8,160,122)", "(164,8,440,122)", "(8,126,160,240)",
                                  "(164,126,316,240)", "(320,126,472,240)"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(RectText(BoundsOf(windows[i])), programming[i]) << i;
  Running();
  for (int i = 0; i < 5; i++) EXPECT_EQ(RectText(BoundsOf(windows[i])), running[i]) << i;

  struct Edit {
    void (*Slot)(CutterCutter*, XObject*);
    int Chosen;  // index in windows
  } const edits[] = {{CutterCutter_ChangeFeed, 0},
                     {CutterCutter_ChangeSpeed, 1},
                     {CutterCutter_ChangeFormat, 2},
                     {CutterCutter_ChangeBatch, 3}};
  for (bool fromRunning : {false, true}) {
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(fromRunning ? "running, " : "programming, ") +
                   std::to_string(e.Chosen));
      fromRunning ? Running() : Programming();
      e.Slot(cutter_, nullptr);
      screen_.Run(kSettle);
      for (int i = 0; i < 5; i++) {
        const VnRect b = BoundsOf(windows[i]);
        if (i == e.Chosen) {
          EXPECT_EQ(RectText(b), "(8,8,472,240)");
          EXPECT_EQ(windows[i]->Mode, 2);
          continue;
        }
        const bool off = b.X2 <= 0 || b.X1 >= 480 || b.Y2 <= 0 || b.Y1 >= 272;
        EXPECT_TRUE(off) << "window " << i << " at " << RectText(b);
        EXPECT_EQ(windows[i]->Mode, 0);
      }
    }
  }
}

// Only the editing layout of the format shows the sheet picture, at
// (16, 0); leaving it hides the picture at once and disables its sliders.
TEST_F(CutterDevice_, SheetPictureOnlyWhileEditingTheFormat) {
  CoreGroup* picture = VnBase<CoreGroup>(&cutter_->PaperCut);
  EXPECT_EQ(picture->Opacity, 0);
  CutterCutter_ChangeFormat(cutter_, nullptr);
  screen_.Run(kSettle);
  EXPECT_EQ(picture->Opacity, 255);
  EXPECT_EQ(RectText(BoundsOf(picture)), "(16,0,211,270)");
  EXPECT_TRUE(VnBase<CoreView>(&cutter_->PaperCut.VertSlider)->ViewState & CoreViewStateEnabled);
  CutterCutter_ProgrammingMode(cutter_, nullptr);
  screen_.Run(20);
  EXPECT_EQ(picture->Opacity, 0);
  EXPECT_FALSE(VnBase<CoreView>(&cutter_->PaperCut.HorzSlider)->ViewState & CoreViewStateEnabled);
}

TEST_F(CutterDevice_, Census) {
  vntest::ClassCensus({VN_CENSUS(CutterDeviceClass),  VN_CENSUS(CutterPaperFeed),
                       VN_CENSUS(CutterSpeedButton),  VN_CENSUS(CutterButton),
                       VN_CENSUS(CutterCancelButton), VN_CENSUS(CutterFeedButton),
                       VN_CENSUS(CutterVertSlider),   VN_CENSUS(CutterHorzSlider),
                       VN_CENSUS(CutterBarGraph),     VN_CENSUS(CutterFeedDialog),
                       VN_CENSUS(CutterFormatDialog), VN_CENSUS(CutterSpeedDialog),
                       VN_CENSUS(CutterBatchDialog),  VN_CENSUS(CutterWindow),
                       VN_CENSUS(CutterFeedWindow),   VN_CENSUS(CutterFormatWindow),
                       VN_CENSUS(CutterBatchWindow),  VN_CENSUS(CutterRemainingWindow),
                       VN_CENSUS(CutterSpeedWindow),  VN_CENSUS(CutterMainButton),
                       VN_CENSUS(CutterStatusBar),    VN_CENSUS(CutterPaperCut),
                       VN_CENSUS(CutterCutter)});
}

}  // namespace
