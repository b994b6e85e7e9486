// The horizontal slider of the unit WidgetSet on a root in virtual time with
// the Lime appearance: the thumb's place for a value, drags with clamping at
// both ends and one outlet write, a press beside the thumb handed on, key
// steps with their repetition, a reversed and an empty range, the outlet
// changed from outside, and the census.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSet.h"
#include "support/core/screen_test.h"
#include "support/core/test_views.h"
#include "support/vnclass_census.h"
#include "support/vntest.h"
#include "support/vncore_viewtest.h"

// An int32 property the slider's outlet writes, and its OnChange slot.
struct SliderProbe {
  XObject _Super;
  int32_t Value;
  int32_t Writes;
  int32_t Changes;
};
VN_DECLARE_CLASS(SliderProbe, XObject);
void SliderProbe__Init(SliderProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void SliderProbe__ReInit(SliderProbe* _this) { VnReInitSuper(_this); }
void SliderProbe__Done(SliderProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void SliderProbe_onChange(SliderProbe* _this, XObject* aSender) {
  (void)aSender;
  _this->Changes++;
}
int32_t SliderProbe_OnGetValue(SliderProbe* _this) { return _this->Value; }
void SliderProbe_OnSetValue(SliderProbe* _this, int32_t aValue) {
  _this->Value = aValue;
  _this->Writes++;
}
VN_DEFINE_CLASS(SliderProbe, "Test::SliderProbe", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

namespace {


using vncoretest::R;
std::string RectString(VnRect r) {
  return "(" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + "," + std::to_string(r.X2) + "," +
         std::to_string(r.Y2) + ")";
}

// A Lime slider at (100, 100)-(300, 150), 0 to 100 at 50, its outlet and
// OnChange on the probe.
class Slider : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override {
    probe_ = Locked(VnNew<SliderProbe>());
    probe_->Value = 50;
    s_ = VnNew<WidgetSetHorizontalSlider>();
    WidgetSetHorizontalSlider_OnSetAppearance(
        s_, VnAutoObject<WidgetSetHorizontalSliderConfig>(&WidgetSetHorizontalSlider_Lime_Small));
    s_->OnChange = VN_SLOT(probe_, SliderProbe_onChange);
    WidgetSetHorizontalSlider_OnSetOutlet(s_, Outlet());
    Place(s_, R(100, 100, 300, 150));
    screen_.Iterate(true);
    probe_->Writes = 0;
  }
  VnRefOf<int32_t> Outlet() { return VN_REF(probe_, SliderProbe_OnGetValue, SliderProbe_OnSetValue); }
  // The thumb's centre x in slider coordinates.
  int32_t ThumbX() {
    const VnRect b = VnBase<CoreRectView>(s_->ThumbView)->Bounds;
    return VnGetRectCenter(b).X;
  }
  void Key(int32_t aCode, bool aDown) {
    CoreKeyEvent* event = VnNew<CoreKeyEvent>();
    event->Code = aCode;
    event->Down = aDown;
    CoreGroup__DispatchEvent(VnBase<CoreGroup>(s_), VnBase<CoreEvent>(event));
  }
  void Drag(int32_t aFromX, int32_t aToX) {
    screen_.Touch(0, aFromX, 125, 1);
    screen_.Run(20);
    screen_.Touch(0, aToX, 125, 2);
    screen_.Run(20);
    screen_.Touch(0, aToX, 125, 3);
    screen_.Iterate();
  }

  SliderProbe* probe_ = nullptr;
  WidgetSetHorizontalSlider* s_ = nullptr;
};

// 200 wide, thumb 27: L = -1 + 13 = 12, R = -1 + 14 = 13, centre 12 +
// (int)(175 x 50 / 100) = 99; the track parts meet there.
TEST_F(Slider, ThumbAndTrackForAValue) {
  ASSERT_NE(s_->ThumbView, nullptr);
  ASSERT_NE(s_->TrackLeftView, nullptr);
  ASSERT_NE(s_->TrackRightView, nullptr);
  EXPECT_EQ(RectString(VnBase<CoreRectView>(s_->ThumbView)->Bounds), "(86,12,113,39)");
  EXPECT_EQ(RectString(VnBase<CoreRectView>(s_->TrackLeftView)->Bounds), "(0,19,99,31)");
  EXPECT_EQ(RectString(VnBase<CoreRectView>(s_->TrackRightView)->Bounds), "(99,19,200,31)");
  EXPECT_EQ(s_->TrackLeftView->FrameNumber, 1);
  EXPECT_EQ(s_->TrackRightView->FrameNumber, 0);
  EXPECT_EQ(s_->TrackLeftView->Edges, 0x1Bu);
  EXPECT_EQ(s_->TrackRightView->Edges, 0x1Eu);
  EXPECT_EQ(s_->TrackLeftView->NoEdgesLimit.X, 210);
  EXPECT_EQ(s_->ThumbView->FrameNumber, s_->StateCode == 'F' ? 2 : 1);
  EXPECT_EQ(probe_->Value, 50) << "taken over at once";
  const struct {
    int32_t Value;
    int32_t Centre;
  } cases[] = {{0, 12}, {100, 187}, {-20, 12}, {130, 187}, {1, 13}};
  for (const auto& c : cases) {
    probe_->Value = c.Value;
    VnNotifyRefObservers(Outlet().Untyped(), 0);
    screen_.Iterate();
    EXPECT_EQ(ThumbX(), c.Centre) << c.Value;
  }
  EXPECT_EQ(probe_->Changes, 0) << "an outlet changed from outside posts no OnChange";
  EXPECT_EQ(probe_->Writes, 0);
}

// From value 50: 35 pixels right gives 50 + (int)(100 x 35 / 175) = 70; 300
// pixels give 221 and one outlet write of 100 (the outlet's notification
// then brings CurrentValue back to 100); dragging back below the minimum
// writes 0 once; the drag shows the thumb Active.
TEST_F(Slider, DragsClampAtBothEndsWithOneOutletWrite) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(s_), R(0, 100, 200, 150));
  screen_.Iterate();
  screen_.Touch(0, 99, 125, 1);
  EXPECT_TRUE(s_->Dragging);
  EXPECT_EQ(s_->StateCode, 'A');
  EXPECT_EQ(s_->ThumbView->FrameNumber, 3);
  screen_.Touch(0, 134, 125, 2);
  EXPECT_EQ(s_->CurrentValue, 70);
  EXPECT_EQ(probe_->Value, 70);
  screen_.Touch(0, 399, 125, 2);
  EXPECT_EQ(probe_->Value, 100);
  EXPECT_EQ(s_->CurrentValue, 100) << "taken back from the outlet";
  screen_.Touch(0, 379, 125, 2);
  EXPECT_EQ(s_->CurrentValue, 50 + (int)(100.0f * 280 / 175));
  EXPECT_EQ(probe_->Writes, 2) << "70, then 100 once";
  screen_.Touch(0, 0, 125, 2);
  EXPECT_EQ(probe_->Value, 0);
  EXPECT_EQ(probe_->Writes, 3);
  screen_.Touch(0, 0, 125, 3);
  screen_.Iterate();
  EXPECT_FALSE(s_->Dragging);
  EXPECT_EQ(ThumbX(), 12);
  EXPECT_EQ(probe_->Changes, 3);

  // Without an outlet CurrentValue keeps what the drag gave.
  WidgetSetHorizontalSlider_OnSetOutlet(s_, VnRefOf<int32_t>{});
  probe_->Writes = 0;
  screen_.Touch(0, 12, 125, 1);
  screen_.Touch(0, 12 + 300, 125, 2);
  EXPECT_EQ(s_->CurrentValue, 0 + (int)(100.0f * 300 / 175));
  screen_.Touch(0, 12 + 300, 125, 3);
  screen_.Iterate();
  EXPECT_EQ(s_->CurrentValue, 171);
  EXPECT_EQ(ThumbX(), 187);
  EXPECT_EQ(probe_->Writes, 0);
}

// A press 20 pixels beside the thumb goes to the view below the slider and
// changes nothing.
TEST_F(Slider, APressBesideTheThumbIsHandedOn) {
  TestView* below = vntest::NewTestView(7, R(0, 0, 480, 272), VnColor{0, 0, 0, 0}, true);
  CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(below), 0);
  CoreGroup__Restack(VnBase<CoreGroup>(root_), VnBase<CoreView>(below), -1);
  screen_.Iterate();
  (void)vntest::TakeViewEvents();
  screen_.Touch(0, 199 + 13 + 20, 125, 1);
  EXPECT_FALSE(s_->Dragging);
  std::vector<vntest::ViewEvent> events = vntest::TakeViewEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().View, 7);
  screen_.Touch(0, 300, 125, 2);
  screen_.Touch(0, 300, 125, 3);
  screen_.Iterate();
  EXPECT_EQ(s_->CurrentValue, 50);
  EXPECT_EQ(probe_->Changes, 0);
}

// KeyRepeatDelay 500 and KeyRepeatPeriod 100: a step at the press, after
// 500 ms and every 100 ms; at the maximum CurrentValue goes past it without
// a signal; the release stops the repetition.
TEST_F(Slider, KeyStepsAndRepetition) {
  const uint32_t start = vntest::Ticks();
  std::vector<std::pair<uint32_t, int32_t>> steps;
  Key(7, true);
  EXPECT_FALSE(VnBase<CoreView>(&s_->TouchHandler)->ViewState & CoreViewStateEnabled);
  int32_t last = s_->CurrentValue;
  steps.push_back({0, last});
  for (int ms = 0; ms < 720; ms++) {
    screen_.Run(1);
    if (s_->CurrentValue != last) {
      last = s_->CurrentValue;
      steps.push_back({vntest::Ticks() - start, last});
    }
  }
  EXPECT_EQ(steps, (std::vector<std::pair<uint32_t, int32_t>>{{0, 51}, {500, 52}, {600, 53}, {700, 54}}));
  Key(7, false);
  screen_.Run(300);
  EXPECT_EQ(s_->CurrentValue, 54);
  EXPECT_TRUE(VnBase<CoreView>(&s_->TouchHandler)->ViewState & CoreViewStateEnabled);
  Key(6, true);
  Key(6, false);
  EXPECT_EQ(s_->CurrentValue, 53);

  // At the maximum.
  probe_->Value = 100;
  VnNotifyRefObservers(Outlet().Untyped(), 0);
  screen_.Iterate();
  probe_->Changes = 0;
  probe_->Writes = 0;
  Key(7, true);
  screen_.Iterate();
  EXPECT_EQ(s_->CurrentValue, 101);
  EXPECT_EQ(probe_->Changes, 0);
  EXPECT_EQ(probe_->Writes, 0);
  EXPECT_EQ(ThumbX(), 187);
  Key(7, false);
  EXPECT_FALSE(s_->RepetitionTimer.Enabled);
}

// A reversed range: the thumb still goes from left (MinValue) to right
// (MaxValue), the decreasing key moves toward MinValue; MinValue = MaxValue
// keeps the thumb at the left limit and steps change nothing visible.
TEST_F(Slider, ReversedAndEmptyRanges) {
  WidgetSetHorizontalSlider_OnSetMinValue(s_, 100);
  WidgetSetHorizontalSlider_OnSetMaxValue(s_, 0);
  probe_->Value = 25;
  VnNotifyRefObservers(Outlet().Untyped(), 0);
  screen_.Iterate();
  EXPECT_EQ(ThumbX(), 12 + (int)(175.0f * (25 - 100) / (0 - 100)));
  Key(6, true);
  Key(6, false);
  EXPECT_EQ(s_->CurrentValue, 26) << "toward MinValue 100";
  screen_.Iterate();
  const int32_t x = 100 + ThumbX();
  screen_.Touch(0, x, 125, 1);
  screen_.Touch(0, x + 35, 125, 2);
  EXPECT_EQ(s_->CurrentValue, 26 + (int)(-100.0f * 35 / 175));
  screen_.Touch(0, 300, 125, 3);

  WidgetSetHorizontalSlider_OnSetMinValue(s_, 40);
  WidgetSetHorizontalSlider_OnSetMaxValue(s_, 40);
  screen_.Iterate();
  EXPECT_EQ(ThumbX(), 12);
  probe_->Changes = 0;
  Key(6, true);
  Key(6, false);
  Key(7, true);
  Key(7, false);
  screen_.Iterate();
  EXPECT_EQ(probe_->Changes, 0);
  EXPECT_EQ(ThumbX(), 12);
}

// Without an Appearance the slider shows nothing and a press anywhere
// starts a drag.
TEST_F(Slider, WithoutAppearance) {
  WidgetSetHorizontalSlider_OnSetAppearance(s_, nullptr);
  screen_.Iterate();
  EXPECT_EQ(s_->ThumbView, nullptr);
  EXPECT_EQ(s_->TrackLeftView, nullptr);
  screen_.Touch(0, 110, 125, 1);
  EXPECT_TRUE(s_->Dragging);
  screen_.Touch(0, 130, 125, 2);
  EXPECT_EQ(s_->CurrentValue, 50 + 100 * 20 / 200);
  screen_.Touch(0, 130, 125, 3);
}

TEST_F(Slider, Census) {
  vntest::ClassCensus({VN_CENSUS(WidgetSetHorizontalSlider)});
  EXPECT_STREQ(VN_CLASS(WidgetSetHorizontalSlider)->Name, "WidgetSet::HorizontalSlider");
}

}  // namespace
