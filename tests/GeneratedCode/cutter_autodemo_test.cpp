// The paper cutter's demonstration: with AutoDemoTimer enabled, one step a
// second through the 30 steps of the sequence (the editing layouts, the
// values they set, a run) and on into the next cycle; and a sequence that
// starts in the middle of a layout still completes its cycle.
#include <gtest/gtest.h>

#include <string>

#include "support/core/cutter_screen.h"

namespace {

using CutterAutoDemo = vntest::CutterScreen;

// The state half a second after a step: the main button's mode, the open
// dialog (F feed, O format, S speed, B batch, - none) and the device.
struct AfterStep {
  int32_t Step;
  int32_t Mode;
  char Dialog;
  int32_t Type, Speed, Height, Width, Batch;
  bool Running;
};

const AfterStep kScript[] = {
    {0, 0, '-', 0, 2100, 2970, 2100, 240, false},
    {1, 2, 'F', 0, 2100, 2970, 2100, 240, false},
    {2, 2, 'F', 1, 2100, 2970, 2100, 240, false},
    {3, 2, 'F', 2, 2100, 2970, 2100, 240, false},
    {4, 0, '-', 2, 2100, 2970, 2100, 240, false},
    {5, 2, 'S', 2, 2100, 2970, 2100, 240, false},
    {6, 2, 'S', 2, 2400, 2970, 2100, 240, false},
    {7, 2, 'S', 2, 2700, 2970, 2100, 240, false},
    {8, 2, 'S', 2, 3000, 2970, 2100, 240, false},
    {9, 2, 'S', 2, 3300, 2970, 2100, 240, false},
    {10, 0, '-', 2, 3300, 2970, 2100, 240, false},
    {11, 2, 'O', 2, 3300, 2970, 2100, 240, false},
    {12, 2, 'O', 2, 3300, 2500, 2100, 240, false},
    {13, 2, 'O', 2, 3300, 2300, 2100, 240, false},
    {14, 2, 'O', 2, 3300, 2100, 2100, 240, false},
    {15, 2, 'O', 2, 3300, 2100, 2000, 240, false},
    {16, 2, 'O', 2, 3300, 2100, 1640, 240, false},
    {17, 2, 'O', 2, 3300, 2100, 1480, 240, false},
    {18, 0, '-', 2, 3300, 2100, 1480, 240, false},
    {19, 2, 'B', 2, 3300, 2100, 1480, 240, false},
    {20, 2, 'B', 2, 3300, 2100, 1480, 400, false},
    {21, 2, 'B', 2, 3300, 2100, 1480, 500, false},
    {22, 2, 'B', 2, 3300, 2100, 1480, 600, false},
    {23, 0, '-', 2, 3300, 2100, 1480, 600, false},
    {24, 1, '-', 2, 3300, 2100, 1480, 600, true},
    {25, 1, '-', 2, 3200, 2100, 1480, 600, true},
    {26, 1, '-', 2, 3100, 2100, 1480, 600, true},
    {27, 1, '-', 2, 3000, 2100, 1480, 600, true},
    {28, 1, '-', 2, 2900, 2100, 1480, 600, true},
    {29, 1, '-', 2, 2800, 2100, 1480, 600, true},
    // The next cycle: step 0 does nothing, step 1 edits the feed again.
    {0, 1, '-', 2, 2800, 2100, 1480, 600, true},
    {1, 2, 'F', 2, 2800, 2100, 1480, 600, false},
};

char OpenDialog(CutterCutter* aCutter) {
  if (aCutter->FeedWindow.Dialog) return 'F';
  if (aCutter->FormatWindow.Dialog) return 'O';
  if (aCutter->SpeedWindow.Dialog) return 'S';
  if (aCutter->BatchWindow.Dialog) return 'B';
  return '-';
}

// The timer's first trigger, a second after it is enabled, runs step 0;
// step k follows k seconds later.
TEST_F(CutterAutoDemo, ThirtyStepsAndOnIntoTheNextCycle) {
  CoreTimer_OnSetEnabled(&cutter_->AutoDemoTimer, 1);
  screen_.Run(1500);
  for (const AfterStep& e : kScript) {
    SCOPED_TRACE("after step " + std::to_string(e.Step));
    EXPECT_EQ(cutter_->AutoDemoStep, (e.Step + 1) % 30);
    EXPECT_EQ(cutter_->MainButton.Mode, e.Mode);
    EXPECT_EQ(OpenDialog(cutter_), e.Dialog);
    EXPECT_EQ(device_->PaperType, e.Type);
    EXPECT_EQ(device_->PaperSpeed, e.Speed);
    EXPECT_EQ(device_->PaperHeight, e.Height);
    EXPECT_EQ(device_->PaperWidth, e.Width);
    EXPECT_EQ(device_->PaperBatch, e.Batch);
    EXPECT_EQ(device_->Running, e.Running);
    // What the open dialog and the windows show follows the device.
    if (e.Dialog == 'O')
      EXPECT_EQ(Text(cutter_->FormatWindow.Dialog->WidthValue),
                std::to_string(e.Width / 10) + "," + std::to_string(e.Width % 10));
    if (e.Dialog == 'S')
      EXPECT_EQ(Text(cutter_->SpeedWindow.Dialog->Value), std::to_string(e.Speed));
    if (e.Dialog == 'B')
      EXPECT_EQ(Text(cutter_->BatchWindow.Dialog->Value), std::to_string(e.Batch));
    if (e.Running) EXPECT_EQ(Text(cutter_->SpeedWindow.Value), std::to_string(e.Speed));
    screen_.Run(1000);
  }
}

// Started in the running layout at step 20, the sequence runs on from there
// (its programming step stops the machine), wraps after step 29 and begins
// the next cycle with the feed.
TEST_F(CutterAutoDemo, StartedInTheMiddleCompletesItsCycle) {
  Running();
  cutter_->AutoDemoStep = 20;
  CoreTimer_OnSetEnabled(&cutter_->AutoDemoTimer, 1);
  screen_.Run(1500);
  EXPECT_EQ(device_->PaperBatch, 400);
  EXPECT_TRUE(device_->Running);
  screen_.Run(3000);  // step 23
  EXPECT_FALSE(device_->Running);
  EXPECT_EQ(cutter_->MainButton.Mode, 0);
  screen_.Run(7000);  // step 0 of the next cycle
  EXPECT_EQ(cutter_->AutoDemoStep, 1);
  EXPECT_EQ(device_->PaperSpeed, 2800);
  screen_.Run(1000);
  EXPECT_EQ(OpenDialog(cutter_), 'F');
  // A counter outside the cycle starts it again from step 0.
  cutter_->AutoDemoStep = 41;
  screen_.Run(1000);
  EXPECT_EQ(cutter_->AutoDemoStep, 0);
}

// Every cycle opens and drops four dialogs and runs the machine: after the
// collector, the objects and strings left are the same at the same step of
// later cycles.
TEST_F(CutterAutoDemo, CyclesLeaveTheHeapFlat) {
  CoreTimer_OnSetEnabled(&cutter_->AutoDemoTimer, 1);
  screen_.Run(1500 + 30000);
  VnReclaimMemory();
  const int32_t objects = VnNoOfObjects, memory = VnObjectsMemory, strings = VnStringsMemory;
  for (int cycle = 0; cycle < 2; cycle++) {
    screen_.Run(30000);
    VnReclaimMemory();
    EXPECT_EQ(VnNoOfObjects, objects) << "cycle " << cycle;
    EXPECT_EQ(VnObjectsMemory, memory) << "cycle " << cycle;
    EXPECT_EQ(VnStringsMemory, strings) << "cycle " << cycle;
  }
}

}  // namespace
