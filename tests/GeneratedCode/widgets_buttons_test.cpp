// The push, toggle and radio buttons of the unit WidgetSet on a root in
// virtual time, touched through the root: the tap timing of the flash
// timer, taps released outside or after a hand-over, the toggle button's
// outlet, the radio button's selection, keys and touches excluding each
// other, the minimum size over the four alignments, one rebuild per step
// for any number of configuration changes, and the census.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetSet.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "support/vncore_viewtest.h"

// Records when its slots run and what a bool property holds.
struct ButtonProbe {
  XObject _Super;
  int32_t Activations;
  uint32_t LastTime;
  int32_t Notified;
  VnBool Flag;
};
VN_DECLARE_CLASS(ButtonProbe, XObject);
void ButtonProbe__Init(ButtonProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void ButtonProbe__ReInit(ButtonProbe* _this) { VnReInitSuper(_this); }
void ButtonProbe__Done(ButtonProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void ButtonProbe_onActivate(ButtonProbe* _this, XObject* aSender) {
  (void)aSender;
  _this->Activations++;
  _this->LastTime = vntest::Ticks();
}
void ButtonProbe_onNotify(ButtonProbe* _this, XObject* aSender) {
  (void)aSender;
  _this->Notified++;
}
VnBool ButtonProbe_OnGetFlag(ButtonProbe* _this) { return _this->Flag; }
void ButtonProbe_OnSetFlag(ButtonProbe* _this, VnBool aValue) { _this->Flag = aValue; }
VN_DEFINE_CLASS(ButtonProbe, "Test::ButtonProbe", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

namespace {


using vncoretest::R;
std::string Rect(VnRect r) {
  return "(" + std::to_string(r.X1) + "," + std::to_string(r.Y1) + "," + std::to_string(r.X2) + "," +
         std::to_string(r.Y2) + ")";
}

class Buttons : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override { probe_ = Locked(VnNew<ButtonProbe>()); }
  // Placed in the root, and one iteration run.
  template <class T>
  T* Place(T* aWidget, VnRect aBounds) {
    ScreenTest::Place(aWidget, aBounds);
    screen_.Iterate(true);
    return aWidget;
  }
  WidgetSetPushButton* NewPush(bool aAppearance = true) {
    WidgetSetPushButton* b = VnNew<WidgetSetPushButton>();
    if (aAppearance)
      WidgetSetPushButton_OnSetAppearance(
          b, VnAutoObject<WidgetSetPushButtonConfig>(&WidgetSetPushButton_Lime_Medium));
    b->OnActivate = VN_SLOT(probe_, ButtonProbe_onActivate);
    return Place(b, R(100, 100, 250, 150));
  }
  bool Down(int32_t aX, int32_t aY) { return screen_.Touch(0, aX, aY, 1); }
  bool Move(int32_t aX, int32_t aY) { return screen_.Touch(0, aX, aY, 2); }
  bool Up(int32_t aX, int32_t aY) { return screen_.Touch(0, aX, aY, 3); }
  // A key event of code 149 sent to the widget's group.
  template <class T>
  void Key(T* aWidget, bool aDown) {
    CoreKeyEvent* event = VnNew<CoreKeyEvent>();
    event->Code = 149;
    event->Down = aDown;
    CoreGroup__DispatchEvent(VnBase<CoreGroup>(aWidget), VnBase<CoreEvent>(event));
    screen_.Iterate(true);
  }

  ButtonProbe* probe_ = nullptr;
};

// 20 ms tap: shown Active, the flash timer starts with Begin 30 and the
// activation comes when it fires; 80 ms: at the release; without an
// Appearance the minimum is 0.
TEST_F(Buttons, TapTimingOfThePushButton) {
  struct Case {
    const char* Name;
    bool Appearance;
    uint32_t Hold;
    int32_t Begin;      // of the flash timer after the release, -1: not started
    uint32_t Activate;  // ms after the release
  };
  const Case cases[] = {{"20 ms", true, 20, 30, 30}, {"40 ms", true, 40, 10, 10},
                        {"50 ms", true, 50, -1, 0}, {"80 ms", true, 80, -1, 0},
                        {"no look, 5 ms", false, 5, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WidgetSetPushButton* b = NewPush(c.Appearance);
    probe_->Activations = 0;
    Down(120, 120);
    EXPECT_EQ(b->StateCode, c.Appearance ? 'A' : b->StateCode);
    screen_.Run(c.Hold);
    const uint32_t release = vntest::Ticks();
    Up(120, 120);
    if (c.Begin >= 0) {
      EXPECT_TRUE(b->FlashTimer.Enabled);
      EXPECT_EQ(b->FlashTimer.Begin, c.Begin);
      EXPECT_EQ(b->StateCode, 'A') << "shown pressed while the flash runs";
      EXPECT_EQ(probe_->Activations, 0);
    }
    screen_.Run(60);
    EXPECT_EQ(probe_->Activations, 1);
    EXPECT_LE(probe_->LastTime - release, c.Activate + 1);
    EXPECT_GE(probe_->LastTime - release, c.Activate);
    if (c.Appearance) EXPECT_EQ(b->StateCode, 'F') << "the root's focus";
    CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(b));
  }
}

// A press during the flash of the previous tap completes it at once; a
// release outside the button, or after the finger was handed over, does
// not activate.
TEST_F(Buttons, RepressDuringTheFlashAndReleasesThatDoNotActivate) {
  WidgetSetPushButton* b = NewPush();
  Down(120, 120);
  screen_.Run(10);
  Up(120, 120);
  ASSERT_TRUE(b->FlashTimer.Enabled);
  screen_.Run(5);
  Down(120, 120);
  EXPECT_FALSE(b->FlashTimer.Enabled);
  screen_.Iterate();
  EXPECT_EQ(probe_->Activations, 1) << "the pending activation, at the second press";
  screen_.Run(100);
  Up(120, 120);
  EXPECT_EQ(probe_->Activations, 2);

  // Released outside.
  Down(120, 120);
  screen_.Run(100);
  Move(300, 200);
  EXPECT_EQ(b->StateCode, 'F') << "the finger left: no longer shown pressed";
  Up(300, 200);
  screen_.Run(100);
  EXPECT_EQ(probe_->Activations, 2);

  // Handed over: a deflected finger's release reports AutoDeflected.
  Down(120, 120);
  screen_.Run(100);
  CoreRoot_DeflectCursor(root_, nullptr, VnNewPoint(0, 0));
  Up(120, 120);
  screen_.Run(100);
  EXPECT_EQ(probe_->Activations, 2);
}

// Setting the Outlet takes the property's value over at once; every tap
// writes the inverted value and notifies the property's observers.
TEST_F(Buttons, ToggleButtonOutlet) {
  WidgetSetToggleButton* t = VnNew<WidgetSetToggleButton>();
  WidgetSetToggleButton_OnSetAppearance(
      t, VnAutoObject<WidgetSetToggleButtonConfig>(&WidgetSetSwitch_Lime_Medium));
  Place(t, R(100, 100, 300, 150));
  probe_->Flag = 1;
  const VnRefOf<VnBool> flag = VN_REF(probe_, ButtonProbe_OnGetFlag, ButtonProbe_OnSetFlag);
  ASSERT_EQ(VnAttachRefObserver(VN_SLOT(probe_, ButtonProbe_onNotify), flag.Untyped(), 0), 1);
  WidgetSetToggleButton_OnSetOutlet(t, flag);
  EXPECT_EQ(t->IsOn, 1) << "taken over at once";
  screen_.Iterate();
  EXPECT_EQ(t->StateCode, 'F') << "focused, on";
  for (int tap = 0; tap < 3; tap++) {
    probe_->Notified = 0;
    Down(280, 120);
    screen_.Run(80);
    Up(280, 120);
    screen_.Iterate();
    EXPECT_EQ(t->IsOn, tap % 2 == 0 ? 0 : 1);
    EXPECT_EQ(probe_->Flag, t->IsOn);
    EXPECT_EQ(probe_->Notified, 1);
    EXPECT_EQ(t->StateCode, t->IsOn ? 'F' : 'f');
  }
  // A change of the property from elsewhere is followed.
  probe_->Flag = 1;
  VnNotifyRefObservers(flag.Untyped(), 0);
  screen_.Iterate();
  EXPECT_EQ(t->IsOn, 1);
  // Without an outlet IsOn stays with the button.
  WidgetSetToggleButton_OnSetOutlet(t, VnRefOf<VnBool>{});
  Down(280, 120);
  screen_.Run(80);
  Up(280, 120);
  EXPECT_EQ(t->IsOn, 0);
  EXPECT_EQ(probe_->Flag, 1);
}

// Tapping an unselected radio button selects it and posts OnSelect once;
// tapping it again does nothing.
TEST_F(Buttons, RadioButtonSelectsOnce) {
  WidgetSetRadioButton* r = VnNew<WidgetSetRadioButton>();
  r->OnSelect = VN_SLOT(probe_, ButtonProbe_onActivate);
  Place(r, R(100, 100, 250, 150));
  for (int tap = 0; tap < 2; tap++) {
    Down(120, 120);
    Up(120, 120);
    screen_.Run(10);
    EXPECT_EQ(r->Selected, 1);
    EXPECT_EQ(probe_->Activations, 1);
  }
  EXPECT_EQ(r->StateCode, 'F');
  WidgetSetRadioButton_OnSetSelected(r, 0);
  screen_.Iterate();
  EXPECT_EQ(r->StateCode, 'f');
  // Disabled: not Active in the view state.
  CoreView__ChangeViewState(VnBase<CoreView>(r), 0, CoreViewStateEnabled);
  screen_.Iterate();
  EXPECT_EQ(r->StateCode, 'd');
}

// A key press disables the touch handler until its release, a touch the key
// handler until the finger is up; a short key press is completed by the
// flash timer.
TEST_F(Buttons, KeyAndTouchExcludeEachOther) {
  WidgetSetPushButton* b = NewPush();
  Key(b, true);
  EXPECT_FALSE(VnBase<CoreView>(&b->TouchHandler)->ViewState & CoreViewStateEnabled);
  EXPECT_EQ(b->StateCode, 'A');
  EXPECT_FALSE(Down(120, 120)) << "nothing takes the finger";
  Up(120, 120);
  screen_.Run(20);
  Key(b, false);
  EXPECT_TRUE(VnBase<CoreView>(&b->TouchHandler)->ViewState & CoreViewStateEnabled);
  EXPECT_TRUE(b->FlashTimer.Enabled);
  EXPECT_EQ(b->FlashTimer.Begin, 30);
  screen_.Run(40);
  EXPECT_EQ(probe_->Activations, 1);

  Down(120, 120);
  EXPECT_FALSE(b->KeyHandler.Enabled);
  Key(b, true);
  EXPECT_FALSE(b->KeyHandler.Down) << "a disabled key handler is not asked";
  Up(120, 120);
  EXPECT_TRUE(b->KeyHandler.Enabled);
}

// Asked for (10, 10, 30, 20) with the Lime minimum 34 x 34: by the Layout's
// alignment bits.
TEST_F(Buttons, MinimumSizeOverTheFourAlignments) {
  struct Case {
    VnSet Layout;
    const char* Bounds;
  };
  const Case cases[] = {
      {0x14, "(10,10,44,44)"},  // left and top
      {0x28, "(-4,-14,30,20)"}, // right and bottom
      {0x3C, "(3,-2,37,32)"},   // both: about the centre (d / 2 = 7 and 12)
      {0x00, "(3,-2,37,32)"},   // neither
  };
  for (const Case& c : cases) {
    WidgetSetPushButton* b = VnNew<WidgetSetPushButton>();
    VnLockObject(VnObj(b));
    CoreView_OnSetLayout(VnBase<CoreView>(b), c.Layout);
    WidgetSetPushButton_OnSetAppearance(
        b, VnAutoObject<WidgetSetPushButtonConfig>(&WidgetSetPushButton_Lime_Medium));
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(b), R(10, 10, 30, 20));
    EXPECT_EQ(Rect(VnBase<CoreRectView>(b)->Bounds), c.Bounds) << c.Layout;
    // Larger than the minimum: as asked.
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(b), R(0, 0, 100, 40));
    EXPECT_EQ(Rect(VnBase<CoreRectView>(b)->Bounds), "(0,0,100,40)");
    VnUnlockObject(VnObj(b));
  }
  // Without an Appearance nothing is widened.
  WidgetSetPushButton* plain = VnNew<WidgetSetPushButton>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(plain), R(10, 10, 30, 20));
  EXPECT_EQ(Rect(VnBase<CoreRectView>(plain)->Bounds), "(10,10,30,20)");
}

// Changes of the shared switch appearance in one step: each of two toggle
// buttons rebuilds once; both show the change.
TEST_F(Buttons, ConfigurationChangesRebuildEachWidgetOnce) {
  auto* look = VnAutoObject<WidgetSetToggleButtonConfig>(&WidgetSetSwitch_Lime_Medium);
  WidgetSetToggleButton* a = VnNew<WidgetSetToggleButton>();
  WidgetSetToggleButton_OnSetAppearance(a, look);
  Place(a, R(10, 10, 200, 60));
  WidgetSetToggleButton* b = VnNew<WidgetSetToggleButton>();
  WidgetSetToggleButton_OnSetAppearance(b, look);
  Place(b, R(10, 80, 200, 130));
  ASSERT_NE(a->FaceView, nullptr);
  ASSERT_NE(b->FaceView, nullptr);
  EXPECT_EQ(a->FaceView->FrameNumber, a->StateCode == 'f' ? 4 : 2);
  EXPECT_EQ(Rect(VnBase<CoreRectView>(a->FaceView)->Bounds), "(121,6,190,45)")
      << "the switch at the right end, centred vertically";
  // Written directly (nothing notified), then two notifying changes.
  look->FaceOffFrameDefault = 0;
  look->FaceOffFrameFocused = 0;
  WidgetSetToggleButtonConfig_OnSetWidgetMinSize(look, VnNewPoint(80, 50));
  WidgetSetToggleButtonConfig_OnSetWidgetMinSize(look, VnNewPoint(90, 50));
  EXPECT_EQ(a->FaceView->FrameNumber, a->StateCode == 'f' ? 4 : 2) << "nothing before the signal step";
  screen_.Iterate();
  EXPECT_EQ(a->FaceView->FrameNumber, 0);
  EXPECT_EQ(b->FaceView->FrameNumber, 0);
  EXPECT_EQ(Rect(VnBase<CoreRectView>(a)->Bounds), "(10,10,200,60)");
}

// The widget test screen: push buttons, switches off and on, check-box
// radio buttons off and on, each default, focused, pressed (a key held) and
// disabled; Lime sliders at the minimum, in the middle and at the maximum.
TEST_F(Buttons, GoldenWidgetScreen) {
  ViewsRectangle* ground = VnNew<ViewsRectangle>();
  ViewsRectangle_OnSetColor(ground, VnColor{0xF4, 0xF4, 0xF2, 0xFF});
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(ground), R(0, 0, 480, 272));
  CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(ground), 0);

  auto* pushLook = VnAutoObject<WidgetSetPushButtonConfig>(&WidgetSetPushButton_Lime_Medium);
  auto* switchLook = VnAutoObject<WidgetSetToggleButtonConfig>(&WidgetSetSwitch_Lime_Medium);
  auto* sliderLook =
      VnAutoObject<WidgetSetHorizontalSliderConfig>(&WidgetSetHorizontalSlider_Lime_Small);
  // A check-box radio configuration as the waveform demo makes one.
  WidgetSetRadioButtonConfig* radioLook = VnNew<WidgetSetRadioButtonConfig>();
  VnLockObject(VnObj(radioLook));
  ResourcesBitmap* box = VnLoadResourceOf<ResourcesBitmap>(&WidgetSetCheckBoxSmall);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapActive(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapFocused(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapDisabled(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOnBitmapDefault(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapActive(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapFocused(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapDisabled(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceOffBitmapDefault(radioLook, box);
  WidgetSetRadioButtonConfig_OnSetFaceLayout(radioLook, 0x10);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameActive(radioLook, 7);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameFocused(radioLook, 5);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameDisabled(radioLook, 1);
  WidgetSetRadioButtonConfig_OnSetFaceOnFrameDefault(radioLook, 3);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameActive(radioLook, 6);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameFocused(radioLook, 4);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameDisabled(radioLook, 0);
  WidgetSetRadioButtonConfig_OnSetFaceOffFrameDefault(radioLook, 2);
  WidgetSetRadioButtonConfig_OnSetWidgetMinSize(radioLook, VnNewPoint(26, 26));

  std::vector<CoreGroup*> widgets;  // default, focused, pressed, disabled, ...
  auto add = [&](auto* aWidget, VnRect aBounds) {
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(aWidget), aBounds);
    CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(aWidget), 0);
    widgets.push_back(VnBase<CoreGroup>(aWidget));
  };
  const char* names[4] = {"Default", "Focused", "Pressed", "Disabled"};
  for (int i = 0; i < 4; i++) {
    WidgetSetPushButton* b = VnNew<WidgetSetPushButton>();
    WidgetSetPushButton_OnSetAppearance(b, pushLook);
    WidgetSetPushButton_OnSetLabel(b, vntest::Str(names[i]));
    add(b, R(8 + 118 * i, 8, 118 + 118 * i, 56));
  }
  const char* shortNames[4] = {"Def", "Foc", "Prs", "Dis"};
  for (int on = 0; on < 2; on++)
    for (int i = 0; i < 4; i++) {
      WidgetSetToggleButton* t = VnNew<WidgetSetToggleButton>();
      WidgetSetToggleButton_OnSetAppearance(t, switchLook);
      WidgetSetToggleButton_OnSetLabel(t, vntest::Str(shortNames[i]));
      t->IsOn = (VnBool)on;
      add(t, R(8 + 118 * i, 64 + 44 * on, 118 + 118 * i, 103 + 44 * on));
    }
  for (int on = 0; on < 2; on++)
    for (int i = 0; i < 4; i++) {
      WidgetSetRadioButton* r = VnNew<WidgetSetRadioButton>();
      WidgetSetRadioButton_OnSetAppearance(r, radioLook);
      WidgetSetRadioButton_OnSetSelected(r, (VnBool)on);
      add(r, R(8 + 36 * (i + 4 * on), 156, 34 + 36 * (i + 4 * on), 182));
    }
  const int32_t values[3] = {0, 50, 100};
  for (int i = 0; i < 3; i++) {
    WidgetSetHorizontalSlider* s = VnNew<WidgetSetHorizontalSlider>();
    WidgetSetHorizontalSlider_OnSetAppearance(s, sliderLook);
    s->CurrentValue = values[i];
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(s), R(8 + 156 * i, 200, 156 + 156 * i, 226));
    CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(s), 0);
  }
  // A disabled and a held slider in the middle.
  WidgetSetHorizontalSlider* held = VnNew<WidgetSetHorizontalSlider>();
  WidgetSetHorizontalSlider_OnSetAppearance(held, sliderLook);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(held), R(8, 236, 228, 262));
  CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(held), 0);
  WidgetSetHorizontalSlider* off = VnNew<WidgetSetHorizontalSlider>();
  WidgetSetHorizontalSlider_OnSetAppearance(off, sliderLook);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(off), R(244, 236, 464, 262));
  CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(off), 0);
  screen_.Iterate(true);
  CoreGroup__OnSetFocus(VnBase<CoreGroup>(root_), nullptr);
  screen_.Iterate(true);

  // The states: every fourth widget focused (its focus path set), pressed
  // (a key held down) or disabled.
  for (size_t i = 0; i < widgets.size(); i++) {
    CoreView* view = VnBase<CoreView>(widgets[i]);
    switch (i % 4) {
      case 1: CoreView__ChangeViewState(view, CoreViewStateFocusPath, 0); break;
      case 2: {
        CoreKeyEvent* event = VnNew<CoreKeyEvent>();
        event->Code = 149;
        event->Down = 1;
        CoreGroup__DispatchEvent(widgets[i], VnBase<CoreEvent>(event));
        break;
      }
      case 3: CoreView__ChangeViewState(view, 0, CoreViewStateEnabled); break;
    }
  }
  CoreKeyEvent* key = VnNew<CoreKeyEvent>();
  key->Code = 7;
  key->Down = 1;
  CoreGroup__DispatchEvent(VnBase<CoreGroup>(held), VnBase<CoreEvent>(key));
  CoreView__ChangeViewState(VnBase<CoreView>(off), 0, CoreViewStateEnabled);
  screen_.Iterate(true);
  screen_.Iterate(true);
  std::string codes;
  for (CoreGroup* widget : widgets) {
    if (auto* b = VnCast<WidgetSetPushButton>(VnObj(widget))) codes += (char)b->StateCode;
    if (auto* t = VnCast<WidgetSetToggleButton>(VnObj(widget))) codes += (char)t->StateCode;
    if (auto* r = VnCast<WidgetSetRadioButton>(VnObj(widget))) codes += (char)r->StateCode;
  }
  EXPECT_EQ(codes, "EFAD" "efad" "EFAD" "efad" "EFAD");
  EXPECT_EQ(held->StateCode, 'A');
  EXPECT_EQ(off->StateCode, 'D');
  screen_.Update();
  Golden("widgets_screen");
  VnUnlockObject(VnObj(radioLook));
}

TEST_F(Buttons, Census) {
  vntest::ClassCensus({VN_CENSUS(WidgetSetPushButton), VN_CENSUS(WidgetSetToggleButton),
                       VN_CENSUS(WidgetSetRadioButton)});
  EXPECT_STREQ(VN_CLASS(WidgetSetPushButton)->Name, "WidgetSet::PushButton");
  EXPECT_STREQ(VN_CLASS(WidgetSetToggleButton)->Name, "WidgetSet::ToggleButton");
  EXPECT_STREQ(VN_CLASS(WidgetSetRadioButton)->Name, "WidgetSet::RadioButton");
  EXPECT_EQ(VN_CLASS(WidgetSetRadioButton)->Base, VN_CLASS(CoreGroup));
}

}  // namespace
