// The paper-cutter dialogs and their controls, by taps and drags: plus and
// minus to the next multiple of 10 (the device keeps the range), the bar
// graphs' ends and tenths, the DIN presets and their highlight, the paper
// types, Cancel, and the sheet picture's two sliders.
#include <gtest/gtest.h>

#include <string>

#include "support/core/cutter_screen.h"

namespace {

class CutterDialogs : public vntest::CutterScreen {
 protected:
  // Opens an editing layout and lets it settle.
  void Edit(void (*aSlot)(CutterCutter*, XObject*)) {
    aSlot(cutter_, nullptr);
    screen_.Run(kSettle);
  }
  // A press at a point of aView's area (its own coordinates), a drag by
  // (aDx, aDy) in two moves and the release there.
  template <class T>
  void Drag(T* aView, VnPoint aLocal, int32_t aDx, int32_t aDy) {
    const VnRect b = BoundsOf(aView);
    const VnPoint at = OnScreen(aView, VnPoint{b.X1 + aLocal.X, b.Y1 + aLocal.Y});
    screen_.Touch(0, at.X, at.Y, 1);
    screen_.Run(20);
    screen_.Touch(0, at.X + aDx / 2, at.Y + aDy / 2, 2);
    screen_.Run(20);
    screen_.Touch(0, at.X + aDx, at.Y + aDy, 2);
    screen_.Run(20);
    screen_.Touch(0, at.X + aDx, at.Y + aDy, 3);
    screen_.Run(kSettle);
  }
};

// Plus writes (value / 10) x 10 + 10, minus ((value + 9) / 10) x 10 - 10;
// the device's setter keeps the range.
TEST_F(CutterDialogs, PlusAndMinusRoundToTens) {
  struct Case {
    int32_t Start, Plus, Minus;
  };
  Edit(CutterCutter_ChangeSpeed);
  CutterSpeedDialog* speed = cutter_->SpeedWindow.Dialog;
  ASSERT_NE(speed, nullptr);
  const Case speeds[] = {{2345, 2350, 2340}, {2340, 2350, 2330}, {3600, 3600, 3590},
                         {3595, 3600, 3590}, {605, 610, 600},    {600, 610, 600}};
  for (const Case& c : speeds) {
    CutterDeviceClass_OnSetPaperSpeed(device_, c.Start);
    CutterSpeedDialog_onIncrement(speed, nullptr);
    EXPECT_EQ(device_->PaperSpeed, c.Plus) << "plus at " << c.Start;
    CutterDeviceClass_OnSetPaperSpeed(device_, c.Start);
    CutterSpeedDialog_onDecrement(speed, nullptr);
    EXPECT_EQ(device_->PaperSpeed, c.Minus) << "minus at " << c.Start;
  }
  // The buttons themselves, and the value shown.
  CutterDeviceClass_OnSetPaperSpeed(device_, 2345);
  TapOn(&speed->Plus);
  EXPECT_EQ(device_->PaperSpeed, 2350);
  screen_.Run(kSettle);
  EXPECT_EQ(Text(speed->Value), "2350");
  EXPECT_EQ(Text(cutter_->SpeedWindow.Value), "2350");

  Edit(CutterCutter_ChangeBatch);
  CutterBatchDialog* batch = cutter_->BatchWindow.Dialog;
  ASSERT_NE(batch, nullptr);
  const Case batches[] = {{999, 999, 990}, {10, 20, 10}, {15, 20, 10}, {240, 250, 230}};
  for (const Case& c : batches) {
    CutterDeviceClass_OnSetPaperBatch(device_, c.Start);
    CutterBatchDialog_onIncrement(batch, nullptr);
    EXPECT_EQ(device_->PaperBatch, c.Plus) << "plus at " << c.Start;
    CutterDeviceClass_OnSetPaperBatch(device_, c.Start);
    CutterBatchDialog_onDecrement(batch, nullptr);
    EXPECT_EQ(device_->PaperBatch, c.Minus) << "minus at " << c.Start;
  }
  TapOn(&batch->Minus);
  EXPECT_EQ(device_->PaperBatch, 220);
}

// A touch sets the value of the tenth touched, counted as filled: its first
// tenth gives 900, its right end 3600; a drag follows the finger and stops
// at the right end, and back at the left it is the first tenth again. The bar ends where the value
// lies.
TEST_F(CutterDialogs, BarGraphTenthsAndEnds) {
  Edit(CutterCutter_ChangeSpeed);
  CutterBarGraph* bar = &cutter_->SpeedWindow.Dialog->BarGraph;
  const VnRect b = BoundsOf(bar);
  const int32_t w = b.X2 - b.X1, y = (b.Y2 - b.Y1) / 2;
  struct Case {
    int32_t X, Dx, Value;
  } const cases[] = {{w - 1, 0, 3600}, {0, 0, 900},          {w / 10 - 1, 0, 900},
                     {w / 2, 0, 2400}, {w / 2, 3 * w, 3600}, {w - 1, 1 - w, 900}};
  for (const Case& c : cases) {
    Drag(bar, VnPoint{c.X, y}, c.Dx, 0);
    EXPECT_EQ(device_->PaperSpeed, c.Value) << "at " << c.X << " by " << c.Dx;
    EXPECT_EQ(bar->CurrentValue, c.Value);
    EXPECT_EQ(BoundsOf(&bar->Bar).X2, w * (c.Value - 600) / 3000);
    EXPECT_EQ(BoundsOf(&bar->Rest).X1, w * (c.Value - 600) / 3000);
    screen_.Run(500);
  }
  // The batch graph spans 0 to 1000; the device keeps at most 999, which
  // the graph takes back through its outlet.
  Edit(CutterCutter_ChangeBatch);
  CutterBarGraph* batch = &cutter_->BatchWindow.Dialog->BarGraph;
  Drag(batch, VnPoint{w - 1, y}, 0, 0);
  EXPECT_EQ(device_->PaperBatch, 999);
  EXPECT_EQ(batch->CurrentValue, 999);
  screen_.Run(500);
  Drag(batch, VnPoint{1, y}, 0, 0);
  EXPECT_EQ(device_->PaperBatch, 100);
}

// Each preset writes its width and height; the button of the format in
// force is highlighted, and none for a format that is no preset.
TEST_F(CutterDialogs, DinPresetsAndTheirHighlight) {
  Edit(CutterCutter_ChangeFormat);
  CutterFormatDialog* dialog = cutter_->FormatWindow.Dialog;
  ASSERT_NE(dialog, nullptr);
  const int32_t formats[6][2] = {{2970, 4200}, {2100, 2970}, {1480, 2100},
                                 {1050, 1480}, {740, 1050},  {520, 740}};
  auto selected = [&]() {
    std::string s;
    for (const CutterButton& button : dialog->Buttons) s += button.Selected ? '1' : '0';
    return s;
  };
  EXPECT_EQ(selected(), "010000");
  for (int i = 5; i >= 0; i--) {
    TapOn(&dialog->Buttons[i]);
    screen_.Run(kSettle);
    EXPECT_EQ(device_->PaperWidth, formats[i][0]) << Text(dialog->Buttons[i].Text);
    EXPECT_EQ(device_->PaperHeight, formats[i][1]) << Text(dialog->Buttons[i].Text);
    std::string expected = "000000";
    expected[i] = '1';
    EXPECT_EQ(selected(), expected);
  }
  EXPECT_EQ(Text(dialog->WidthValue), "297,0");
  EXPECT_EQ(Text(dialog->HeightValue), "420,0");
  CutterDeviceClass_OnSetPaperWidth(device_, 2000);
  CutterDeviceClass_OnSetPaperHeight(device_, 2500);
  screen_.Run(1);
  EXPECT_EQ(selected(), "000000");
  // The preset's own width with another height is no preset either.
  CutterDeviceClass_OnSetPaperWidth(device_, 2100);
  screen_.Run(1);
  EXPECT_EQ(selected(), "000000");
}

// The four picture buttons set the paper type and mark it; a type out of
// range given to a button shows the nearest one with its text.
TEST_F(CutterDialogs, PaperTypes) {
  Edit(CutterCutter_ChangeFeed);
  CutterFeedDialog* dialog = cutter_->FeedWindow.Dialog;
  ASSERT_NE(dialog, nullptr);
  for (int32_t type : {3, 1}) {
    TapOn(&dialog->Buttons[type]);
    EXPECT_EQ(device_->PaperType, type);
    screen_.Run(kSettle);
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(dialog->Buttons[i].Selected, i == type) << i;
  }
  EXPECT_EQ(cutter_->FeedWindow.PaperFeed.Type, 1);
  CutterFeedButton* button = &dialog->Buttons[2];
  CutterFeedButton_OnSetType(button, -1);
  EXPECT_EQ(button->Type, 0);
  EXPECT_EQ(button->PaperFeed.Type, 0);
  EXPECT_EQ(Text(button->Description), "PINFEED\nPERFORATED");
  CutterFeedButton_OnSetType(button, 9);
  EXPECT_EQ(button->Type, 3);
  EXPECT_EQ(Text(button->Description), "PINLESS\nNON-PERFORATED");
}

// Cancel and OK both return to programming, where the dialog goes.
TEST_F(CutterDialogs, CancelAndOk) {
  Edit(CutterCutter_ChangeBatch);
  ASSERT_NE(cutter_->BatchWindow.Dialog, nullptr);
  Tap(320, 229);
  screen_.Run(kSettle);
  EXPECT_EQ(cutter_->MainButton.Mode, 0);
  EXPECT_EQ(cutter_->BatchWindow.Dialog, nullptr);
  EXPECT_EQ(BoundsOf(&cutter_->BatchWindow).X1, 242);
  Edit(CutterCutter_ChangeSpeed);
  Tap(440, 232);
  screen_.Run(kSettle);
  EXPECT_EQ(cutter_->MainButton.Mode, 0);
  EXPECT_EQ(cutter_->SpeedWindow.Dialog, nullptr);
  EXPECT_FALSE(device_->Running);
}

// The sheet picture's sliders while the format is edited: a drag moves the
// value by the range times the distance over the track left beside the
// thumb (up raises the height), limited to the range; the thumbs follow the
// device's values, the horizontal one too.
TEST_F(CutterDialogs, SheetSliders) {
  Edit(CutterCutter_ChangeFormat);
  CutterVertSlider* vert = &cutter_->PaperCut.VertSlider;
  CutterHorzSlider* horz = &cutter_->PaperCut.HorzSlider;
  const VnRect vb = BoundsOf(vert), hb = BoundsOf(horz);
  const int32_t vTrack = (vb.Y2 - vb.Y1) - 21, hTrack = (hb.X2 - hb.X1) - 21;
  ASSERT_EQ(vTrack, 199);
  ASSERT_EQ(hTrack, 69);
  auto vertTop = [&](int32_t aValue) {
    return (vb.Y2 - vb.Y1) - (aValue - 740) * vTrack / 3460 - 21;
  };
  auto horzLeft = [&](int32_t aValue) { return (aValue - 520) * hTrack / 2450; };
  EXPECT_EQ(BoundsOf(&vert->Thumb).Y1, vertTop(2970));
  EXPECT_EQ(BoundsOf(&horz->Thumb).X1, horzLeft(2100));
  EXPECT_TRUE(VnBase<CoreView>(&vert->Thumb)->ViewState & CoreViewStateVisible);

  const VnRect vt = BoundsOf(&vert->Thumb);
  Drag(vert, VnPoint{(vt.X1 + vt.X2) / 2, (vt.Y1 + vt.Y2) / 2}, 0, -50);
  EXPECT_EQ(device_->PaperHeight, 2970 + 3460 * 50 / 199);
  EXPECT_EQ(BoundsOf(&vert->Thumb).Y1, vertTop(device_->PaperHeight));
  const VnRect ht = BoundsOf(&horz->Thumb);
  Drag(horz, VnPoint{(ht.X1 + ht.X2) / 2, (ht.Y1 + ht.Y2) / 2}, -30, 0);
  EXPECT_EQ(device_->PaperWidth, 2100 - 2450 * 30 / 69);
  EXPECT_EQ(BoundsOf(&horz->Thumb).X1, horzLeft(device_->PaperWidth));
  const VnRect ht2 = BoundsOf(&horz->Thumb);
  Drag(horz, VnPoint{(ht2.X1 + ht2.X2) / 2, (ht2.Y1 + ht2.Y2) / 2}, 200, 0);
  EXPECT_EQ(device_->PaperWidth, 2970);
  EXPECT_EQ(BoundsOf(&horz->Thumb).X1, hTrack);

  // From the device: the thumbs and the sheet's lines.
  CutterDeviceClass_OnSetPaperWidth(device_, 520);
  CutterDeviceClass_OnSetPaperHeight(device_, 740);
  screen_.Run(20);
  EXPECT_EQ(BoundsOf(&horz->Thumb).X1, 0);
  EXPECT_EQ(BoundsOf(&vert->Thumb).Y1, (vb.Y2 - vb.Y1) - 21);
  const int32_t a = (520 / 20) * 168 / 297;
  EXPECT_EQ(BoundsOf(&cutter_->PaperCut.LeftEdge).X1, 96 - a);
  EXPECT_EQ(BoundsOf(&cutter_->PaperCut.RightEdge).X1, 96 + a);
  EXPECT_EQ(BoundsOf(&cutter_->PaperCut.CutLine).Y1, 257 - (740 / 10) * 241 / 420);
}

}  // namespace
