// The paper-cutter dialogs and their controls, by taps and drags: plus and
// minus to the next multiple of 10 (the device keeps the range), the bar
// graphs' ends and tenths, the DIN presets and their highlight, the paper
// types, Cancel, and the sheet picture's two sliders.
#include <gtest/gtest.h>

#include <cstdio>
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

// The controls' colours by state: inactive, pressed inside (the handler
// down with its finger inside), selected, and otherwise.
TEST_F(CutterDialogs, ControlColoursByState) {
  struct State {
    bool Active, Down, Inside, Selected;
  };
  const State states[] = {{false, false, false, false},
                          {true, true, true, false},
                          {true, true, false, true},
                          {true, false, false, true},
                          {true, false, false, false}};
  auto hex = [](VnColor c) {
    char text[12];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.Red, c.Green, c.Blue, c.Alpha);
    return std::string(text);
  };
  const std::string back = "FFFFFF44", select = "B8C8C5FF", text = "3B5E54FF", white = "FFFFFFFF";
  const std::string bg = "3B5E54FF";
  // Text, face and border of the preset button in each state.
  const char* const button[5][3] = {
      {"S", "K", "K"}, {"S", "S", "B"}, {"T", "K", "B"}, {"T", "K", "B"}, {"W", "B", "B"}};
  // Text and face of the Cancel button and of the picture button.
  const char* const cancel[5][2] = {{"S", "K"}, {"T", "S"}, {"W", "B"}, {"W", "B"}, {"W", "B"}};
  const char* const feed[5][2] = {{"W", "K"}, {"W", "S"}, {"T", "S"}, {"T", "S"}, {"W", "K"}};
  auto colour = [&](const char* aCode) {
    switch (aCode[0]) {
      case 'K': return back;
      case 'S': return select;
      case 'T': return text;
      case 'B': return bg;
      default: return white;
    }
  };
  CutterButton* b = VnNew<CutterButton>();
  CutterCancelButton* c = VnNew<CutterCancelButton>();
  CutterFeedButton* f = VnNew<CutterFeedButton>();
  for (int i = 0; i < 5; i++) {
    const State& s = states[i];
    SCOPED_TRACE("state " + std::to_string(i));
    const VnSet state = s.Active ? CoreViewStateActive : 0;
    b->TouchArea.Down = c->TouchArea.Down = f->TouchArea.Down = s.Down;
    b->TouchArea.Inside = c->TouchArea.Inside = f->TouchArea.Inside = s.Inside;
    b->Selected = f->Selected = s.Selected;
    CutterButton_UpdateViewState(VnBase<CoreGroup>(b), state);
    CutterCancelButton_UpdateViewState(VnBase<CoreGroup>(c), state);
    CutterFeedButton_UpdateViewState(VnBase<CoreGroup>(f), state);
    EXPECT_EQ(hex(b->Text.Color), colour(button[i][0]));
    EXPECT_EQ(hex(b->Face.Color), colour(button[i][1]));
    EXPECT_EQ(hex(b->Border.Color), colour(button[i][2]));
    EXPECT_EQ(hex(c->Text.Color), colour(cancel[i][0]));
    EXPECT_EQ(hex(c->Face.Color), colour(cancel[i][1]));
    EXPECT_EQ(hex(f->Description.Color), colour(feed[i][0]));
    EXPECT_EQ(hex(f->Face.Color), colour(feed[i][1]));
  }
}

// The main button by mode, and tinted CutterSelectColor while pressed.
TEST_F(CutterDialogs, MainButtonByMode) {
  CutterMainButton* m = &cutter_->MainButton;
  const char* const texts[3] = {"Start", "Stop", "OK"};
  const uint8_t reds[3] = {0x83, 0xC1, 0x83};
  for (int32_t mode = 0; mode < 3; mode++) {
    m->Mode = mode;
    CutterMainButton_UpdateViewState(VnBase<CoreGroup>(m), CoreViewStateActive);
    EXPECT_EQ(Text(m->Text), texts[mode]);
    EXPECT_EQ(m->Image.Color.Red, reds[mode]);
  }
  screen_.Touch(0, 440, 232, 1);
  EXPECT_EQ(m->Image.Color.Red, 0xB8);
  screen_.Touch(0, 300, 100, 2);
  screen_.Run(20);
  EXPECT_EQ(m->Image.Color.Red, 0x83);
  // Released outside: no OK.
  screen_.Touch(0, 300, 100, 3);
  screen_.Run(kSettle);
  EXPECT_EQ(m->Mode, 2);
}

// Empty ranges and tracks divide by zero through the division helper: the
// thumb rests at the minimum's place, a drag keeps the start value within
// the range, the bar graph shows no bar and a touch gives the minimum.
TEST_F(CutterDialogs, EmptyRangesAndTracks) {
  CutterHorzSlider* h = VnNew<CutterHorzSlider>();
  h->MinValue = h->MaxValue = h->CurrentValue = 100;
  CutterHorzSlider_UpdateViewState(VnBase<CoreGroup>(h), CoreViewStateActive);
  EXPECT_EQ(BoundsOf(&h->Thumb).X1, 0);
  h->StartValue = 100;
  h->TouchArea.HittingPos = VnPoint{10, 10};
  h->TouchArea.CurrentPos = VnPoint{60, 10};
  CutterHorzSlider_onDragSlot(h, nullptr);
  EXPECT_EQ(h->CurrentValue, 100);

  // A vertical slider no taller than its thumb has no track.
  CutterVertSlider* v = VnNew<CutterVertSlider>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(v), VnRect{0, 0, 35, 21});
  v->StartValue = v->CurrentValue = 50;
  v->TouchArea.HittingPos = VnPoint{10, 10};
  v->TouchArea.CurrentPos = VnPoint{10, 0};
  CutterVertSlider_onDragSlot(v, nullptr);
  EXPECT_EQ(v->CurrentValue, 50);
  CutterVertSlider_UpdateViewState(VnBase<CoreGroup>(v), 0);
  EXPECT_EQ(BoundsOf(&v->Thumb).Y1, 0);
  EXPECT_FALSE(VnBase<CoreView>(&v->Thumb)->ViewState & CoreViewStateVisible);

  CutterBarGraph* g = VnNew<CutterBarGraph>();
  g->MinValue = g->MaxValue = g->CurrentValue = 50;
  CutterBarGraph_UpdateViewState(VnBase<CoreGroup>(g), CoreViewStateActive);
  EXPECT_EQ(BoundsOf(&g->Bar).X2, 0);
  EXPECT_EQ(BoundsOf(&g->Rest).X1, 0);
  // Zero width, and a value outside the range: the minimum, kept within
  // 0 and the maximum.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(g), VnRect{0, 0, 0, 71});
  g->MinValue = 20;
  g->MaxValue = 80;
  g->CurrentValue = 90;
  g->TouchArea.CurrentPos = VnPoint{5, 5};
  CutterBarGraph_onDragSlot(g, nullptr);
  EXPECT_EQ(g->CurrentValue, 20);
  g->MinValue = -30;
  g->CurrentValue = 90;
  CutterBarGraph_onDragSlot(g, nullptr);
  EXPECT_EQ(g->CurrentValue, 0);
}

}  // namespace
