// The application as a user touches it, in virtual time, in each
// frame-buffer format (built into the screen checks' program of each
// format): the waveform's column slid from a panel's title while the demo
// screen's home button keeps the touches on itself; taps where no control
// is holding off the tour, and a tap during the tour keeping its screen; a
// finger kept on the screen holding the tour off until it lifts; a held
// tile opening nothing once the row moved it away; two controls pressed
// together acting once; every control that repeats or drags changing
// nothing once its screen ends it under a held finger, and working on under
// it while it stays; the information screen naming the frame buffer of the
// build.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Application.h"
#include "Galvora.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vncore_viewtest.h"
#include "support/vntest.h"

namespace {

#if VN_COLOR_FORMAT == 7
const char* const kFormatName = "RGB565";
#elif VN_COLOR_FORMAT == 6
const char* const kFormatName = "LumA44";
#elif VN_COLOR_FORMAT == 11
const char* const kFormatName = "Index8";
#else
#error "a frame-buffer colour format of the engine is needed"
#endif

class TouchChecks : public vntest::ScreenTest {
 protected:
  TouchChecks() : ScreenTest(VN_CLASS(ApplicationApplication)) {}
  void SetUpScreen() override {
    app_ = VnDown<ApplicationApplication>(root_);
    screen_.Update();
  }
  // A tap of finger 0 held for 30 ms.
  void Tap(int32_t aX, int32_t aY) {
    screen_.Touch(0, aX, aY, 1);
    screen_.Run(30);
    screen_.Touch(0, aX, aY, 3);
    screen_.Run(30);
  }
  // A tap of finger 1 held for 30 ms.
  void Tap2(int32_t aX, int32_t aY) {
    screen_.Touch(1, aX, aY, 1);
    screen_.Run(30);
    screen_.Touch(1, aX, aY, 3);
    screen_.Run(30);
  }
  // A vertical slide of finger 0 from (aX, aFromY) to (aX, aToY) in 80 ms,
  // held there and lifted, then time to snap.
  void Slide(int32_t aX, int32_t aFromY, int32_t aToY) {
    std::string script = "0 0 " + std::to_string(aX) + " " + std::to_string(aFromY) + " down\n";
    for (int i = 1; i <= 4; i++)
      script += std::to_string(20 * i) + " 0 " + std::to_string(aX) + " " +
                std::to_string(aFromY + (aToY - aFromY) * i / 4) + " move\n";
    script += "300 0 " + std::to_string(aX) + " " + std::to_string(aToY) + " up\n";
    screen_.RunTouchScript(script);
    screen_.Run(1500);
  }
  // Runs virtual time on to the tick aTick.
  void RunTo(uint32_t aTick) {
    ASSERT_GE(aTick, vntest::Ticks());
    vntest::RunFast(screen_, aTick - vntest::Ticks());
  }
  const char* Current() const { return vntest::ClassNameOf(VnObj(app_->CurrentScreen)); }

  ApplicationApplication* app_ = nullptr;
};

// The column of channel and information panels slides from every height of
// the screen, a panel's title (y 0 to 30) too: slid down from the title of
// channel 2 it shows channel 1 again, from the information panel's title
// channel 2. The home button above the column keeps the touches on itself:
// a slide that starts on it moves nothing, a tap on it goes home.
TEST_F(TouchChecks, WaveformColumnSlidesFromAPanelTitle) {
  ApplicationApplication_goWaveform(app_, VnObj(app_));
  screen_.Run(50);
  auto* screen = VnCast<ApplicationWaveformScreen>(VnObj(app_->CurrentScreen));
  ASSERT_NE(screen, nullptr);
  WaveformWaveform* wave = &screen->Waveform;
  const VnPoint channel1 = {0, 0}, channel2 = {0, -242}, info = {0, -484};

  const struct {
    int32_t X, Y;  // where the slide down starts, on the title of the panel shown
  } titles[] = {{330, 3}, {380, 15}, {430, 28}};
  for (const auto& t : titles) {
    SCOPED_TRACE("from (" + std::to_string(t.X) + "," + std::to_string(t.Y) + ")");
    Slide(400, 232, 60);
    ASSERT_EQ(wave->Outline.ScrollOffset, channel2);
    Slide(t.X, t.Y, t.Y + 172);
    EXPECT_EQ(wave->Outline.ScrollOffset, channel1);
  }
  Slide(400, 232, 60);
  Slide(400, 232, 60);
  ASSERT_EQ(wave->Outline.ScrollOffset, info);
  Slide(380, 15, 187);
  EXPECT_EQ(wave->Outline.ScrollOffset, channel2) << "from the information panel's title";

  Slide(460, 15, 187);
  EXPECT_EQ(wave->Outline.ScrollOffset, channel2) << "a slide from the home button moves nothing";
  EXPECT_STREQ(Current(), "Application::WaveformScreen") << "nor goes home: it left the button";
  Tap(460, 15);
  EXPECT_STREQ(Current(), "null") << "a tap on the home button goes home";
}

// Taps every 10 s where no control is hold the tour off as the touches of
// controls do: the screen shown stays, and no step of the tour runs.
struct NoControl {
  const char* Name;
  void (*Open)(ApplicationApplication*, XObject*);  // null: the home screen
  const char* Screen;
  int32_t X, Y;
};
const NoControl kNoControls[] = {
    {"HomeTitleBar", nullptr, "null", 240, 25},
    {"BrickGameSky", ApplicationApplication_goBrickGame, "Application::BrickGame", 240, 150},
    {"AcceleratorPictures", ApplicationApplication_goAccelerator, "Application::AcceleratorScreen", 150, 150},
};

class TapsWhereNoControlIs : public TouchChecks, public ::testing::WithParamInterface<NoControl> {};

TEST_P(TapsWhereNoControlIs, HoldOffTheTour) {
  const NoControl& c = GetParam();
  if (c.Open) c.Open(app_, VnObj(app_));
  screen_.Run(50);
  ASSERT_STREQ(Current(), c.Screen);
  for (uint32_t at = 10000; at <= 50000; at += 10000) {
    RunTo(at);
    Tap(c.X, c.Y);
  }
  RunTo(61000);  // 30 s past the tour's first step without the taps, 11 s after the last
  EXPECT_STREQ(Current(), c.Screen);
  EXPECT_EQ(app_->AutoDemoStep, 0);
  EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, -120) << "the row where it started";
}

INSTANTIATE_TEST_SUITE_P(Screens, TapsWhereNoControlIs, ::testing::ValuesIn(kNoControls),
                         [](const ::testing::TestParamInfo<NoControl>& aInfo) { return aInfo.param.Name; });

// A tap on the accelerator's falling pictures while the tour shows it (at
// 155 s, step 124) keeps the screen and stops its scenes; the tour begins
// again 30 s later, at step 0 (home), instead of moving on to the brick
// game at 182 s.
TEST_F(TouchChecks, TapDuringTheTourKeepsTheScreen) {
  RunTo(155000);
  ASSERT_STREQ(Current(), "Application::AcceleratorScreen");
  auto* screen = VnCast<ApplicationAcceleratorScreen>(VnObj(app_->CurrentScreen));
  ASSERT_TRUE(screen->Accelerator.SceneTimer.Enabled);
  Tap(150, 150);
  EXPECT_EQ(app_->AutoDemoStep, 0);
  EXPECT_FALSE(screen->_Super.AutoDemo);
  EXPECT_FALSE(screen->Accelerator.SceneTimer.Enabled);
  RunTo(185000);
  EXPECT_EQ(VnObj(app_->CurrentScreen), VnObj(screen)) << "the same screen, past 182 s";
  RunTo(185500);
  EXPECT_STREQ(Current(), "null") << "step 0, 30 s after the tap";
  RunTo(186500);
  EXPECT_STREQ(Current(), "Application::ClimaticScreen");
}

// The accelerator's switch is hidden, yet it takes part in input: a tap on
// it, and a press held there for a second, switch the device's
// acceleration each time. A finger a control takes while hidden is kept.
TEST_F(TouchChecks, TheHiddenSwitchTakesTapsAndHeldPresses) {
  ApplicationApplication_goAccelerator(app_, VnObj(app_));
  screen_.Run(1500);
  auto* screen = VnCast<ApplicationAcceleratorScreen>(VnObj(app_->CurrentScreen));
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(VnBase<CoreView>(&screen->Accelerator.AcceleratorSwitch)->ViewState & CoreViewStateVisible);
  GraphicsSystemDeviceClass* device = screen->Accelerator.Device;
  ASSERT_TRUE(device->AcceleratorActive);
  Tap(420, 180);
  EXPECT_FALSE(device->AcceleratorActive) << "a tap";
  screen_.Run(500);
  screen_.Touch(0, 420, 180, 1);
  screen_.Run(1000);
  screen_.Touch(0, 421, 181, 2);
  screen_.Run(30);
  screen_.Touch(0, 421, 181, 3);
  screen_.Run(30);
  EXPECT_TRUE(device->AcceleratorActive) << "a press held for a second";
}

// A finger kept on the screen is touch, still or moving, on a control or
// where none is: pressed at 3 s (the paddle of the brick game, its sky, the
// home screen's title bar) and moved to and fro every 250 ms up to 40 s or
// held still, it keeps the screen and runs no step of the tour up to 100 s;
// lifted there, the tour starts 30 s after the release as ever.
struct KeptFinger {
  const char* Name;
  void (*Open)(ApplicationApplication*, XObject*);  // null: the home screen
  const char* Screen;
  int32_t X, Y;
  bool Moving;
};
const KeptFinger kKeptFingers[] = {
    {"BrickPaddleMoving", ApplicationApplication_goBrickGame, "Application::BrickGame", 245, 242, true},
    {"BrickPaddleStill", ApplicationApplication_goBrickGame, "Application::BrickGame", 245, 242, false},
    {"BrickSkyMoving", ApplicationApplication_goBrickGame, "Application::BrickGame", 240, 150, true},
    {"HomeTitleBarStill", nullptr, "null", 240, 25, false},
};

class FingerKeptOnTheScreen : public TouchChecks, public ::testing::WithParamInterface<KeptFinger> {};

TEST_P(FingerKeptOnTheScreen, HoldsOffTheTourUntilItLifts) {
  const KeptFinger& c = GetParam();
  if (c.Open) c.Open(app_, VnObj(app_));
  screen_.Run(50);
  ASSERT_STREQ(Current(), c.Screen);
  RunTo(4000);  // 3 s after the start
  screen_.Touch(0, c.X, c.Y, 1);
  for (uint32_t at = 4250; c.Moving && at <= 40000; at += 250) {
    RunTo(at);
    screen_.Touch(0, c.X + ((at / 250) % 2 ? 40 : -40), c.Y, 2);
    if (at == 34000) {
      EXPECT_STREQ(Current(), c.Screen) << "30 s after the press";
      EXPECT_EQ(app_->AutoDemoStep, 0);
    }
  }
  if (!c.Moving) RunTo(34500);
  EXPECT_STREQ(Current(), c.Screen) << "30 s after the press";
  RunTo(100000);
  EXPECT_STREQ(Current(), c.Screen) << "the finger still down";
  EXPECT_EQ(app_->AutoDemoStep, 0);
  EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, -120) << "the row where it started";

  screen_.Touch(0, c.X, c.Y, 3);
  RunTo(129500);
  EXPECT_STREQ(Current(), c.Screen) << "29.5 s after the release";
  EXPECT_EQ(app_->AutoDemoStep, 0);
  RunTo(130500);
  EXPECT_STREQ(Current(), "null") << "step 0, 30 s after the release";
  EXPECT_EQ(app_->AutoDemoStep, 1);
  RunTo(131500);
  EXPECT_STREQ(Current(), "Application::ClimaticScreen");
}

INSTANTIATE_TEST_SUITE_P(Fingers, FingerKeptOnTheScreen, ::testing::ValuesIn(kKeptFingers),
                         [](const ::testing::TestParamInfo<KeptFinger>& aInfo) { return aInfo.param.Name; });

// A press read in the pass in which a step of the tour falls due runs no
// step: not the tour's first step (it would send the home screen's row back
// to tile 0), not the steps that go home from the climate demo and move the
// row on, not the step of the climate demo's own script that falls on the
// same tick (step 5 writes the nominal temperature, step 29 stops the
// device). The same tick without the press runs them: the case of each that
// does not press.
struct PressAtAStep {
  const char* Name;
  uint32_t From;  // the tick to run to; the press falls on the next step after it
  bool Press;
};
const PressAtAStep kPressesAtAStep[] = {
    {"FirstStep", 20000, true},         {"FirstStepUntouched", 20000, false},
    {"ClimateScriptStep", 37500, true}, {"ClimateScriptStepUntouched", 37500, false},
    {"HomeStep", 61500, true},          {"HomeStepUntouched", 61500, false},
    {"RowStep", 62500, true},           {"RowStepUntouched", 62500, false},
};

class PressAtTheTickOfAStep : public TouchChecks, public ::testing::WithParamInterface<PressAtAStep> {
 protected:
  ClimateClimate* Climate() const {
    auto* screen = VnCast<ApplicationClimaticScreen>(VnObj(app_->CurrentScreen));
    return screen ? &screen->Climate : nullptr;
  }
};

TEST_P(PressAtTheTickOfAStep, RunsNoStep) {
  const PressAtAStep& c = GetParam();
  RunTo(c.From);
  const CoreTimer& timer = app_->AutoDemoTimer;
  ASSERT_TRUE(timer.Enabled);
  const int32_t step = app_->AutoDemoStep;
  const uint32_t due = timer.Time + (uint32_t)(step == 0 ? timer.Begin : timer.Period);
  RunTo(due - 1);
  ASSERT_EQ(app_->AutoDemoStep, step) << "the step is due at " << due << ", not before";
  const std::string screen = Current();
  ClimateClimate* climate = Climate();
  const int32_t script = climate ? climate->AutoDemoStep : 0;
  const int32_t nominal = climate ? climate->Device->NominalTemp : 0;
  const int32_t row = app_->HomeScreen.HorizontalList.ScrollOffset;

  vntest::AdvanceTicks(1);
  if (!c.Press) {
    screen_.Iterate();
    EXPECT_EQ(app_->AutoDemoStep, step + 1) << "the tour's step runs at " << due;
    if (climate && Climate() != climate) return;  // gone home: removed and reclaimed
    if (climate) EXPECT_EQ(climate->AutoDemoStep, script + 1) << "the script's step runs at " << due;
    return;
  }
  screen_.Touch(0, 240, 25, 1);  // kept down from here
  EXPECT_NE(app_->AutoDemoStep, step + 1) << "no step of the tour counted";
  if (climate) EXPECT_EQ(climate->AutoDemoStep, script) << "no step of the script";
  screen_.Run(2000);
  EXPECT_EQ(Current(), screen);
  EXPECT_EQ(app_->AutoDemoStep, 0) << "the tour stopped";
  EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, row) << "the row where it was";
  if (climate) {
    EXPECT_EQ(climate->AutoDemoStep, script);
    EXPECT_EQ(climate->Device->NominalTemp, nominal);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, PressAtTheTickOfAStep, ::testing::ValuesIn(kPressesAtAStep),
                         [](const ::testing::TestParamInfo<PressAtAStep>& aInfo) { return aInfo.param.Name; });

// A tile held while the row glides away from under the finger opens
// nothing on its release: finger 0 holds "Washing Machine" at (240, 120),
// finger 1 taps the right arrow, the row moves one page and "Paper Cutter"
// lies under finger 0; its release is outside the tile it pressed. Held
// where the row leaves the tile, the same release opens the washer.
TEST_F(TouchChecks, HeldTileDoesNotOpenOnceTheRowMovedIt) {
  for (bool glide : {true, false}) {
    SCOPED_TRACE(glide ? "the row glides" : "the row stays");
    ApplicationApplication_goHome(app_, VnObj(app_));
    ApplicationHomeScreen_OnReset(&app_->HomeScreen, VnObj(app_));  // page 0 ...
    screen_.Run(500);
    ApplicationHomeScreen_OnRight(&app_->HomeScreen, VnObj(app_));  // ... and back to page 1
    screen_.Run(500);
    ASSERT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, -120);
    screen_.Run(1000);  // a new press, not a second strike of the last one
    screen_.Touch(0, 240, 120, 1);
    screen_.Run(100);
    if (glide) Tap2(460, 140);
    screen_.Run(500);
    EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, glide ? -240 : -120);
    screen_.Touch(0, 240, 120, 3);
    screen_.Run(500);
    EXPECT_STREQ(Current(), glide ? "null" : "Application::WasherScreen");
  }
}

// Two controls of the home screen pressed together act at most once: the
// first release opens its demo (or the information screen opens at a press
// on the footer), and the home screen, hidden or disabled since, keeps the
// other control from acting on its release: two tiles give one demo, the
// arrow moves no row behind a demo, a tile opens nothing over the
// information screen.
struct Together {
  const char* Name;
  int32_t FirstX, FirstY;    // finger 0, lifted first (the footer: its press acts)
  int32_t SecondX, SecondY;  // finger 1, lifted 300 ms later
  const char* Screen;
  int32_t Offset;            // the row's ScrollOffset after both
};
const Together kTogether[] = {
    {"ClimateThenWasher", 120, 120, 240, 120, "Application::ClimaticScreen", -120},
    {"WasherThenClimate", 240, 120, 120, 120, "Application::WasherScreen", -120},
    {"TileThenArrow", 120, 120, 460, 140, "Application::ClimaticScreen", -120},
    {"FooterThenTile", 240, 250, 240, 120, "Galvora::InfoScreen", -120},
};

class TwoControlsTogether : public TouchChecks, public ::testing::WithParamInterface<Together> {};

TEST_P(TwoControlsTogether, ActOnce) {
  const Together& c = GetParam();
  screen_.Run(500);
  ASSERT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, -120);
  screen_.Touch(1, c.SecondX, c.SecondY, 1);
  screen_.Run(30);
  screen_.Touch(0, c.FirstX, c.FirstY, 1);
  screen_.Run(100);
  screen_.Touch(0, c.FirstX, c.FirstY, 3);
  screen_.Run(300);
  screen_.Touch(1, c.SecondX, c.SecondY, 3);
  screen_.Run(1000);
  EXPECT_STREQ(Current(), c.Screen);
  EXPECT_EQ(vntest::ChildrenOf(VnBase<CoreGroup>(app_)).size(), 2u) << "the home screen and one screen";
  EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, c.Offset);
}

INSTANTIATE_TEST_SUITE_P(Controls, TwoControlsTogether, ::testing::ValuesIn(kTogether),
                         [](const ::testing::TestParamInfo<Together>& aInfo) { return aInfo.param.Name; });

// Every control that repeats or drags, held by finger 0 while its screen
// ends it: disabled (the cutter's speed arrows when the batch ends or Stop
// is tapped, the dialog's format sliders at OK, the home screen behind the
// information screen), slid out (the climate slider at OK, Start or a menu
// entry), or replaced (a dialog dropped at OK, a demo screen left by the
// home button). From then on the finger changes nothing: no repeat, no drag
// (a move of 1 px, then a slide), no action at its release, no fling of a
// list (its value counted in entries). A control that stays keeps working
// under the same finger: it repeats, drags or acts at its release.
class HeldControls;
struct Held {
  const char* Name;
  void (*Open)(ApplicationApplication*, XObject*);  // null: the home screen
  void (*Prepare)(HeldControls&);                   // null: nothing
  int32_t X, Y;                                     // finger 0 pressed there
  int32_t PreX, PreY;                               // its drag before the end, in 100 ms
  int32_t EndX, EndY;                               // finger 1 taps there; (0, 0): none
  bool BatchEnds;                                   // the cutter's batch ends instead
  int32_t DX, DY;                                   // finger 0's slide after the end, in 0.5 s
  int32_t (*Value)(HeldControls&);
  uint32_t Release = 0;  // ms from the end to the release, 0: after the slide and 0.5 s more
  VnPoint (*Where)(HeldControls&) = nullptr;  // where finger 0 is pressed, instead of (X, Y)
};

class HeldControls : public TouchChecks, public ::testing::WithParamInterface<Held> {
 public:
  template <class T>
  T* Screen() {
    return VnCast<T>(VnObj(screen_at_));
  }
  CutterDeviceClass* Cutter() { return Screen<ApplicationCutterScreen>()->Cutter.Device; }
  ClimateClimate* Climate() { return &Screen<ApplicationClimaticScreen>()->Climate; }
  WaveformChannelPanel* Channel() { return &Screen<ApplicationWaveformScreen>()->Waveform.Channel1; }
  ApplicationApplication* App() { return app_; }
  void Tap(int32_t aX, int32_t aY) { TouchChecks::Tap(aX, aY); }
  void Run(uint32_t aMilliseconds) { screen_.Run(aMilliseconds); }
  // The centre of a view on the screen.
  static VnPoint CentreOf(CoreView* aView) { return vntest::ScreenCentreOf(aView); }
  // An offset in whole steps of aStep, rounded to the nearest.
  static int32_t Steps(int32_t aOffset, int32_t aStep) {
    return (int32_t)std::lround((double)-aOffset / aStep);
  }

 protected:
  // Finger 0 from (aX, aY) by (aDX, aDY) in ten steps over aMilliseconds.
  void Slide0(int32_t aX, int32_t aY, int32_t aDX, int32_t aDY, uint32_t aMilliseconds) {
    for (int32_t i = 1; i <= 10; i++) {
      screen_.Run(aMilliseconds / 10);
      screen_.Touch(0, aX + aDX * i / 10, aY + aDY * i / 10, 2);
    }
  }
  XObject* screen_at_ = nullptr;  // the demo screen opened, locked to the end
};

// (the cutter's speed dialog over the speed window, its batch dialog over
// the batch window, its format dialog with the sliders of the paper cut)
void HeldCutterRunning(HeldControls& f) {
  f.Tap(440, 230);  // Start
  f.Run(1000);
}
void HeldCutterLastSheet(HeldControls& f) {
  CutterDeviceClass_OnSetPaperBatch(f.Cutter(), 10);
  HeldCutterRunning(f);
  while (f.Cutter()->Remaining > 1) f.Run(10);
  f.Run(100);  // the batch ends about 150 ms after the press, before the first repeat
}
void HeldCutterSpeedDialog(HeldControls& f) {
  f.Tap(340, 60);
  f.Run(1000);
}
void HeldCutterBatchDialog(HeldControls& f) {
  f.Tap(357, 183);
  f.Run(1000);
}
void HeldCutterFormatDialog(HeldControls& f) {
  f.Tap(120, 183);
  f.Run(1000);
}
void HeldClimateSliderAt79(HeldControls& f) {
  ClimateDeviceClass_OnSetNominalTemp(f.Climate()->Device, 79);
  f.Tap(200, 30);
  f.Run(1000);
}
// The thumbs of the waveform's sliders.
VnPoint HeldFrequencyThumb(HeldControls& f) {
  return HeldControls::CentreOf(VnBase<CoreView>(f.Channel()->FrequencySlider.ThumbView));
}
VnPoint HeldAmplitudeThumb(HeldControls& f) {
  return HeldControls::CentreOf(VnBase<CoreView>(f.Channel()->AmplitudeSlider.ThumbView));
}
int32_t HeldCutterSpeed(HeldControls& f) { return f.Cutter()->PaperSpeed; }
int32_t HeldCutterBatch(HeldControls& f) { return f.Cutter()->PaperBatch; }
int32_t HeldCutterFormat(HeldControls& f) { return f.Cutter()->PaperWidth * 10000 + f.Cutter()->PaperHeight; }
int32_t HeldClimateTemperature(HeldControls& f) { return f.Climate()->Device->NominalTemp; }
int32_t HeldWaveFrequency(HeldControls& f) { return f.Channel()->FrequencySlider.CurrentValue; }
int32_t HeldWaveAmplitude(HeldControls& f) { return f.Channel()->AmplitudeSlider.CurrentValue; }
int32_t HeldWaveType(HeldControls& f) { return f.Channel()->WaveType; }
int32_t HeldWasherProgram(HeldControls& f) {
  return HeldControls::Steps(f.Screen<ApplicationWasherScreen>()->Washer.ProgList.MainList.ScrollOffset, 96);
}
int32_t HeldWasherHour(HeldControls& f) {
  return HeldControls::Steps(f.Screen<ApplicationWasherScreen>()->Washer.TimeList.MainListH.ScrollOffset, 96);
}
int32_t HeldHomePage(HeldControls& f) { return HeldControls::Steps(f.App()->HomeScreen.HorizontalList.ScrollOffset, 120); }
int32_t HeldAcceleratorScene(HeldControls& f) { return f.Screen<ApplicationAcceleratorScreen>()->Accelerator.Scene; }
int32_t HeldPaddle(HeldControls& f) {
  return VnBase<CoreRectView>(&f.Screen<ApplicationBrickGame>()->BrickGame.PaddleImage)->Bounds.X1;
}

const auto kCutter = ApplicationApplication_goCutter;
const auto kClimate = ApplicationApplication_goClima;
const auto kWave = ApplicationApplication_goWaveform;
const auto kWasher = ApplicationApplication_goWasher;
const Held kHeld[] = {
    // the speed window's arrows while running (repeat after 300 ms, every 50 ms)
    {"CutterSpeedUpStays", kCutter, HeldCutterRunning, 418, 75, 0, 0, 0, 0, false, 0, 0, HeldCutterSpeed},
    {"CutterSpeedUpBatchEnds", kCutter, HeldCutterLastSheet, 418, 75, 0, 0, 0, 0, true, 0, 0, HeldCutterSpeed},
    {"CutterSpeedUpStopTapped", kCutter, HeldCutterRunning, 418, 75, 0, 0, 440, 230, false, 0, 0, HeldCutterSpeed},
    {"CutterSpeedDownStopTapped", kCutter, HeldCutterRunning, 186, 75, 0, 0, 440, 230, false, 0, 0, HeldCutterSpeed},
    {"CutterSpeedDownHomeTapped", kCutter, HeldCutterRunning, 186, 75, 0, 0, 460, 15, false, 0, 0, HeldCutterSpeed},
    // the batch and speed dialogs' arrows and bar graphs, dropped at OK
    {"CutterBatchPlusStays", kCutter, HeldCutterBatchDialog, 303, 63, 0, 0, 0, 0, false, 0, 0, HeldCutterBatch},
    {"CutterBatchPlusOkTapped", kCutter, HeldCutterBatchDialog, 303, 63, 0, 0, 440, 230, false, 0, 0, HeldCutterBatch},
    {"CutterBatchMinusOkTapped", kCutter, HeldCutterBatchDialog, 176, 63, 0, 0, 440, 230, false, 0, 0, HeldCutterBatch},
    {"CutterBatchBarStays", kCutter, HeldCutterBatchDialog, 240, 138, 20, 0, 0, 0, false, 80, 0, HeldCutterBatch},
    {"CutterBatchBarOkTapped", kCutter, HeldCutterBatchDialog, 240, 138, 20, 0, 440, 230, false, 80, 0, HeldCutterBatch},
    {"CutterSpeedPlusOkTapped", kCutter, HeldCutterSpeedDialog, 303, 63, 0, 0, 440, 230, false, 0, 0, HeldCutterSpeed},
    {"CutterSpeedBarStays", kCutter, HeldCutterSpeedDialog, 240, 138, -20, 0, 0, 0, false, -80, 0, HeldCutterSpeed},
    {"CutterSpeedBarOkTapped", kCutter, HeldCutterSpeedDialog, 240, 138, -20, 0, 440, 230, false, -80, 0, HeldCutterSpeed},
    // the format dialog's sliders on the paper cut, disabled at OK
    {"CutterHeightSliderStays", kCutter, HeldCutterFormatDialog, 114, 89, 0, 10, 0, 0, false, 0, 40, HeldCutterFormat},
    {"CutterHeightSliderOkTapped", kCutter, HeldCutterFormatDialog, 114, 89, 0, 10, 440, 230, false, 0, 40, HeldCutterFormat},
    {"CutterWidthSliderStays", kCutter, HeldCutterFormatDialog, 173, 132, 10, 0, 0, 0, false, 40, 0, HeldCutterFormat},
    {"CutterWidthSliderOkTapped", kCutter, HeldCutterFormatDialog, 173, 132, 10, 0, 440, 230, false, 40, 0, HeldCutterFormat},
    // the climate slider at 79 degrees and its + and -, slid out
    {"ClimateThumbStays", kClimate, HeldClimateSliderAt79, 362, 38, 0, 0, 0, 0, false, -60, 0, HeldClimateTemperature},
    {"ClimateThumbOkTapped", kClimate, HeldClimateSliderAt79, 362, 38, 0, 0, 426, 38, false, -60, 0, HeldClimateTemperature},
    {"ClimateThumbStartTapped", kClimate, HeldClimateSliderAt79, 362, 38, 0, 0, 80, 240, false, -60, 0, HeldClimateTemperature},
    {"ClimateThumbMenuTapped", kClimate, HeldClimateSliderAt79, 362, 38, 0, 0, 60, 104, false, -60, 0, HeldClimateTemperature},
    {"ClimatePlusStays", kClimate, HeldClimateSliderAt79, 140, 20, 0, 0, 0, 0, false, 0, 0, HeldClimateTemperature, 50},
    {"ClimatePlusOkTapped", kClimate, HeldClimateSliderAt79, 140, 20, 0, 0, 426, 38, false, 0, 0, HeldClimateTemperature, 50},
    {"ClimateMinusStartTapped", kClimate, HeldClimateSliderAt79, 140, 55, 0, 0, 80, 240, false, 0, 0, HeldClimateTemperature,
     50},
    // the waveform's sliders (on their thumbs) and a wave button, replaced
    {"WaveFrequencyStays", kWave, nullptr, 0, 0, 0, 0, 0, 0, false, 40, 0, HeldWaveFrequency, 0, HeldFrequencyThumb},
    {"WaveFrequencyHomeTapped", kWave, nullptr, 0, 0, 0, 0, 460, 15, false, 40, 0, HeldWaveFrequency, 0,
     HeldFrequencyThumb},
    {"WaveAmplitudeHomeTapped", kWave, nullptr, 0, 0, 0, 0, 460, 15, false, -40, 0, HeldWaveAmplitude, 0,
     HeldAmplitudeThumb},
    {"WaveSquareStays", kWave, nullptr, 382, 195, 0, 0, 0, 0, false, 0, 0, HeldWaveType},
    {"WaveSquareHomeTapped", kWave, nullptr, 382, 195, 0, 0, 460, 15, false, 0, 0, HeldWaveType},
    // the washer's drums, dragged on to their slide handlers, then replaced
    {"WasherProgramStays", kWasher, nullptr, 75, 138, 0, -40, 0, 0, false, 0, -100, HeldWasherProgram},
    {"WasherProgramHomeTapped", kWasher, nullptr, 75, 138, 0, -40, 460, 15, false, 0, -100, HeldWasherProgram},
    {"WasherHourHomeTapped", kWasher, nullptr, 353, 126, 0, -40, 460, 15, false, 0, -100, HeldWasherHour},
    // the home screen's row (a tile wiped) and arrow, behind another screen
    {"HomeRowStays", nullptr, nullptr, 240, 120, -40, 0, 0, 0, false, -100, 0, HeldHomePage},
    {"HomeRowInfoTapped", nullptr, nullptr, 240, 120, -40, 0, 240, 250, false, -100, 0, HeldHomePage},
    {"HomeArrowStays", nullptr, nullptr, 460, 140, 0, 0, 0, 0, false, 0, 0, HeldHomePage},
    {"HomeArrowTileTapped", nullptr, nullptr, 460, 140, 0, 0, 120, 120, false, 0, 0, HeldHomePage},
    // the brick game's paddle and the accelerator's push button, replaced
    {"BrickPaddleStays", ApplicationApplication_goBrickGame, nullptr, 245, 242, 0, 0, 0, 0, false, -100, 0, HeldPaddle},
    {"BrickPaddleHomeTapped", ApplicationApplication_goBrickGame, nullptr, 245, 242, 0, 0, 460, 15, false, -100, 0,
     HeldPaddle},
    {"AcceleratorNextStays", ApplicationApplication_goAccelerator, nullptr, 420, 245, 0, 0, 0, 0, false, 0, 0,
     HeldAcceleratorScene, 100},
    {"AcceleratorNextHomeTapped", ApplicationApplication_goAccelerator, nullptr, 420, 245, 0, 0, 460, 15, false, 0,
     0, HeldAcceleratorScene, 100},
};

TEST_P(HeldControls, EndedUnderTheFingerChangeNothing) {
  const Held& c = GetParam();
  if (c.Open) c.Open(app_, VnObj(app_));
  screen_.Run(500);
  if (c.Open) screen_at_ = Locked(VnObj(app_->CurrentScreen));
  if (c.Prepare) c.Prepare(*this);
  VnPoint at = c.Where ? c.Where(*this) : VnNewPoint(c.X, c.Y);
  screen_.Touch(0, at.X, at.Y, 1);
  if (c.PreX || c.PreY) Slide0(at.X, at.Y, c.PreX, c.PreY, 100);
  at = VnMovePointPos(at, VnNewPoint(c.PreX, c.PreY));
  screen_.Run(c.PreX || c.PreY ? 20 : 100);
  const bool ends = c.EndX || c.EndY || c.BatchEnds;
  const int32_t before = c.Value(*this);
  if (c.BatchEnds) {
    ASSERT_TRUE(Cutter()->Running);
    for (int i = 0; i < 200 && Cutter()->Running; i++) screen_.Run(5);
    ASSERT_FALSE(Cutter()->Running) << "the batch ended";
  } else if (ends) {
    Tap2(c.EndX, c.EndY);
  }
  const int32_t ended = c.Value(*this);
  screen_.Touch(0, at.X + 1, at.Y, 2);
  if (c.Release) {
    screen_.Run(c.Release);
  } else {
    screen_.Run(100);
    Slide0(at.X + 1, at.Y, c.DX, c.DY, 500);
    screen_.Run(500);
  }
  screen_.Touch(0, at.X + 1 + c.DX, at.Y + c.DY, 3);
  screen_.Run(c.Release ? 300 : 800);  // (a list snaps in 500 ms)
  const std::string values = "before " + std::to_string(before) + ", at the end " + std::to_string(ended) +
                             ", after " + std::to_string(c.Value(*this));
  if (ends)
    EXPECT_TRUE(ended == before && c.Value(*this) == before) << "ended under the finger, it changes nothing: "
                                                           << values;
  else
    EXPECT_NE(c.Value(*this), before) << "staying, it keeps working: " << values;
}

INSTANTIATE_TEST_SUITE_P(Controls, HeldControls, ::testing::ValuesIn(kHeld),
                         [](const ::testing::TestParamInfo<Held>& aInfo) { return aInfo.param.Name; });

// Every control that a slide, scroll or list can carry out of view while
// finger 0 holds it, carried by finger 1: the waveform's sliders and wave
// buttons of either channel (the column slid to the next panel: the
// outline shows one panel, the one held lies wholly above or below it),
// the home screen's tiles (the row moved by its arrows: two pages carry
// the first tile wholly out of the row on the left, one page leaves a
// strip of it shown; one page back carries the fourth, of which a strip
// was shown, wholly out on the right). Carried wholly out, the finger changes nothing from then on:
// no drag of a slider, no select at the release, no hand-over of a wiped
// tile to the row's slide handler. Partly out (the column held part way)
// or staying, it keeps working. The washer's drums and lists cannot be
// carried out: their handlers lie fixed over the drums, and the lists
// scroll text items that take no touch; no demo list loads a held view
// with another item (the home row keeps a view for each of its six tiles,
// its read-ahead covering them all): the root's tests walk that case.
class CarriedControls;
struct Carried {
  const char* Name;
  void (*Open)(ApplicationApplication*, XObject*);  // null: the home screen
  void (*Prepare)(CarriedControls&);                // before the press; null: nothing
  VnPoint (*Where)(CarriedControls&);               // finger 0 pressed there
  void (*Carry)(CarriedControls&);                  // finger 1 carries it; null: nothing
  int32_t DX, DY;                                   // finger 0's drag after it, in 0.3 s
  int32_t (*Value)(CarriedControls&);
  bool Works;                                       // the control still works (its value changes)
};

class CarriedControls : public TouchChecks, public ::testing::WithParamInterface<Carried> {
 public:
  WaveformWaveform* Wave() { return &VnCast<ApplicationWaveformScreen>(screen_at_)->Waveform; }
  ApplicationApplication* App() { return app_; }
  // Finger 1 slides the column from (aX, aFromY) to (aX, aToY) in 80 ms
  // and rests there (no fling); lifted (then time to snap) unless aHold.
  void Column(int32_t aX, int32_t aFromY, int32_t aToY, bool aHold) {
    screen_.Touch(1, aX, aFromY, 1);
    for (int i = 1; i <= 4; i++) {
      screen_.Run(20);
      screen_.Touch(1, aX, aFromY + (aToY - aFromY) * i / 4, 2);
    }
    screen_.Run(250);
    if (aHold) {
      held1_ = VnNewPoint(aX, aToY);
      return;
    }
    screen_.Touch(1, aX, aToY, 3);
    screen_.Run(1500);
  }
  void Tap1(int32_t aX, int32_t aY) {
    Tap2(aX, aY);
    screen_.Run(500);
  }
  VnPoint held1_{-1, -1};  // where finger 1 stays down, (-1, -1): lifted
  XObject* screen_at_ = nullptr;  // the demo screen opened, locked to the end

 protected:
  // Finger 0 from (aX, aY) by (aDX, aDY) in ten steps over aMilliseconds.
  void Slide0(int32_t aX, int32_t aY, int32_t aDX, int32_t aDY, uint32_t aMilliseconds) {
    for (int32_t i = 1; i <= 10; i++) {
      screen_.Run(aMilliseconds / 10);
      screen_.Touch(0, aX + aDX * i / 10, aY + aDY * i / 10, 2);
    }
  }
};

void CarryColumnUp(CarriedControls& f) { f.Column(400, 232, 60, false); }
void CarryColumnDown(CarriedControls& f) { f.Column(330, 60, 232, false); }
void CarryColumnPartly(CarriedControls& f) { f.Column(400, 232, 192, true); }  // the sliders 10 px out
void CarryColumnFar(CarriedControls& f) { f.Column(400, 232, 52, true); }      // the wave buttons 15 px out
void CarryRowTwoPages(CarriedControls& f) {
  f.Tap1(460, 140);
  f.Tap1(460, 140);
}
void CarryRowOnePage(CarriedControls& f) { f.Tap1(460, 140); }
void CarryRowOnePageBack(CarriedControls& f) { f.Tap1(20, 140); }
VnPoint CarriedThumb(WidgetSetHorizontalSlider* aSlider) {
  return HeldControls::CentreOf(VnBase<CoreView>(aSlider->ThumbView));
}
VnPoint CarriedCh1FrequencyThumb(CarriedControls& f) { return CarriedThumb(&f.Wave()->Channel1.FrequencySlider); }
VnPoint CarriedCh1AmplitudeThumb(CarriedControls& f) { return CarriedThumb(&f.Wave()->Channel1.AmplitudeSlider); }
VnPoint CarriedCh2FrequencyThumb(CarriedControls& f) { return CarriedThumb(&f.Wave()->Channel2.FrequencySlider); }
VnPoint CarriedCh2AmplitudeThumb(CarriedControls& f) { return CarriedThumb(&f.Wave()->Channel2.AmplitudeSlider); }
// The wave buttons (sine, square, ramp, noise) of the channel shown.
VnPoint CarriedSine(CarriedControls&) { return VnNewPoint(347, 195); }
VnPoint CarriedCh1Square(CarriedControls&) { return VnNewPoint(382, 195); }
VnPoint CarriedRamp(CarriedControls&) { return VnNewPoint(417, 195); }
VnPoint CarriedNoise(CarriedControls&) { return VnNewPoint(452, 195); }
// The home row's first tile (60 to 180) and the strip of the fourth shown at its right end (420 to 450).
VnPoint CarriedFirstTile(CarriedControls&) { return VnNewPoint(100, 120); }
VnPoint CarriedFourthTile(CarriedControls&) { return VnNewPoint(430, 120); }
int32_t CarriedCh1Frequency(CarriedControls& f) { return f.Wave()->Channel1.FrequencySlider.CurrentValue; }
int32_t CarriedCh1Amplitude(CarriedControls& f) { return f.Wave()->Channel1.AmplitudeSlider.CurrentValue; }
int32_t CarriedCh1Type(CarriedControls& f) { return f.Wave()->Channel1.WaveType; }
int32_t CarriedCh2Frequency(CarriedControls& f) { return f.Wave()->Channel2.FrequencySlider.CurrentValue; }
int32_t CarriedCh2Amplitude(CarriedControls& f) { return f.Wave()->Channel2.AmplitudeSlider.CurrentValue; }
int32_t CarriedCh2Type(CarriedControls& f) { return f.Wave()->Channel2.WaveType; }
// The row's page, and 100 more once a demo opened.
int32_t CarriedHome(CarriedControls& f) {
  return HeldControls::Steps(f.App()->HomeScreen.HorizontalList.ScrollOffset, 120) +
         (f.App()->CurrentScreen ? 100 : 0);
}

const Carried kCarried[] = {
    // the case: finger 0 on channel 1's frequency thumb, the column slid to channel 2
    {"WaveCh1FrequencyCarriedOut", kWave, nullptr, CarriedCh1FrequencyThumb, CarryColumnUp, -60, 0,
     CarriedCh1Frequency, false},
    {"WaveCh1FrequencyPartlyOut", kWave, nullptr, CarriedCh1FrequencyThumb, CarryColumnPartly, -60, 0,
     CarriedCh1Frequency, true},
    {"WaveCh1FrequencyStays", kWave, nullptr, CarriedCh1FrequencyThumb, nullptr, -60, 0, CarriedCh1Frequency, true},
    {"WaveCh1AmplitudeCarriedOut", kWave, nullptr, CarriedCh1AmplitudeThumb, CarryColumnUp, 60, 0,
     CarriedCh1Amplitude, false},
    {"WaveCh1AmplitudePartlyOut", kWave, nullptr, CarriedCh1AmplitudeThumb, CarryColumnPartly, 60, 0,
     CarriedCh1Amplitude, true},
    // (each channel's selected button, channel 1's sine and channel 2's square, selects nothing anew)
    {"WaveCh1SquareCarriedOut", kWave, nullptr, CarriedCh1Square, CarryColumnUp, 0, 0, CarriedCh1Type, false},
    {"WaveCh1RampCarriedOut", kWave, nullptr, CarriedRamp, CarryColumnUp, 0, 0, CarriedCh1Type, false},
    {"WaveCh1NoiseCarriedOut", kWave, nullptr, CarriedNoise, CarryColumnUp, 0, 0, CarriedCh1Type, false},
    {"WaveCh1SquarePartlyOut", kWave, nullptr, CarriedCh1Square, CarryColumnFar, 0, -170, CarriedCh1Type, true},
    // channel 2 shown, carried out below (the column back to channel 1) or above (to the information panel)
    {"WaveCh2FrequencyStays", kWave, CarryColumnUp, CarriedCh2FrequencyThumb, nullptr, -60, 0, CarriedCh2Frequency,
     true},
    {"WaveCh2FrequencyCarriedOutBelow", kWave, CarryColumnUp, CarriedCh2FrequencyThumb, CarryColumnDown, -60, 0,
     CarriedCh2Frequency, false},
    {"WaveCh2FrequencyCarriedOutAbove", kWave, CarryColumnUp, CarriedCh2FrequencyThumb, CarryColumnUp, -60, 0,
     CarriedCh2Frequency, false},
    {"WaveCh2AmplitudeCarriedOutBelow", kWave, CarryColumnUp, CarriedCh2AmplitudeThumb, CarryColumnDown, 60, 0,
     CarriedCh2Amplitude, false},
    {"WaveCh2SineCarriedOutBelow", kWave, CarryColumnUp, CarriedSine, CarryColumnDown, 0, 0, CarriedCh2Type, false},
    {"WaveCh2RampCarriedOutAbove", kWave, CarryColumnUp, CarriedRamp, CarryColumnUp, 0, 0, CarriedCh2Type, false},
    {"WaveCh2NoiseCarriedOutAbove", kWave, CarryColumnUp, CarriedNoise, CarryColumnUp, 0, 0, CarriedCh2Type, false},
    {"WaveCh2NoiseStays", kWave, CarryColumnUp, CarriedNoise, nullptr, 0, 0, CarriedCh2Type, true},
    // the home row's first tile, wiped after the row moved (a wipe hands the finger to the row)
    {"HomeTileCarriedOut", nullptr, nullptr, CarriedFirstTile, CarryRowTwoPages, -60, 0, CarriedHome, false},
    {"HomeTilePartlyOut", nullptr, nullptr, CarriedFirstTile, CarryRowOnePage, -60, 0, CarriedHome, true},
    {"HomeTileStays", nullptr, nullptr, CarriedFirstTile, nullptr, -60, 0, CarriedHome, true},
    {"HomeTileCarriedOutReleased", nullptr, nullptr, CarriedFirstTile, CarryRowTwoPages, 0, 0, CarriedHome, false},
    {"HomeTileCarriedOutRight", nullptr, nullptr, CarriedFourthTile, CarryRowOnePageBack, -60, 0, CarriedHome, false},
    {"HomeTileStripStays", nullptr, nullptr, CarriedFourthTile, nullptr, -60, 0, CarriedHome, true},
};

TEST_P(CarriedControls, WhollyOutOfViewChangeNothing) {
  const Carried& c = GetParam();
  if (c.Open) c.Open(app_, VnObj(app_));
  screen_.Run(500);
  if (c.Open) screen_at_ = Locked(VnObj(app_->CurrentScreen));
  if (c.Prepare) c.Prepare(*this);
  const VnPoint at = c.Where(*this);
  screen_.Touch(0, at.X, at.Y, 1);
  screen_.Run(100);
  if (c.Carry) c.Carry(*this);
  const int32_t before = c.Value(*this);
  if (c.DX || c.DY) Slide0(at.X, at.Y, c.DX, c.DY, 300);
  screen_.Run(100);
  screen_.Touch(0, at.X + c.DX, at.Y + c.DY, 3);
  screen_.Run(300);
  const int32_t released = c.Value(*this);
  if (held1_.X >= 0) screen_.Touch(1, held1_.X, held1_.Y, 3);
  screen_.Run(1500);
  const std::string values = "before " + std::to_string(before) + ", at the release " + std::to_string(released) +
                             ", after " + std::to_string(c.Value(*this));
  if (c.Works)
    EXPECT_NE(released, before) << "partly shown or staying, it keeps working: " << values;
  else
    EXPECT_TRUE(released == before && c.Value(*this) == before)
        << "carried wholly out of view, it changes nothing: " << values;
}

INSTANTIATE_TEST_SUITE_P(Controls, CarriedControls, ::testing::ValuesIn(kCarried),
                         [](const ::testing::TestParamInfo<Carried>& aInfo) { return aInfo.param.Name; });

// The information screen, opened from the home screen's footer, names the
// frame-buffer format of the build in its fourth line.
TEST_F(TouchChecks, InformationScreenNamesTheFormat) {
  Tap(240, 250);
  screen_.Run(500);
  auto* info = VnCast<GalvoraInfoScreen>(VnObj(app_->CurrentScreen));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(VnBase<CoreRectView>(info)->Bounds, (VnRect{0, 0, 480, 272}));
  const std::string lines[] = {"One firmware for board and simulator", "Smooth touch, slides and effects",
                               "Six demos on a 480 x 272 display", std::string("Small, fast ") + kFormatName +
                               " graphics engine", "Garbage-collected object runtime",
                               "Tested on every build, every day", "Automatic tour after 30 s idle"};
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "\u2022 " : "\n\u2022 ") + line;
  EXPECT_EQ(vntest::Utf8(info->Description.String), text);
}

}  // namespace
