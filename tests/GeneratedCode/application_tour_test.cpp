// The automatic tour of the application in virtual time: two full cycles
// checked every second against the schedule (the screen on top, its
// AutoDemo, the tile row under each demo), a golden of every screen as the
// tour shows it; a touch during the tour keeping its screen and stopping
// its script, the tour starting again from step 0 thirty seconds later; a
// screen opened by touch and left alone closed by step 0; and a soak of ten
// cycles: heap verified every iteration, nothing on the console, object
// count and memory peak flat from the second cycle on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Application.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vntest.h"

namespace {

using vntest::ScreenTest;

// The schedule as a person watching it would write it down: which screen
// each second of the 190-second cycle shows (counted from the tour's first
// step), and which tile the row stands on while it does.
struct Showing {
  int32_t From, To;  // steps [From, To)
  const char* Screen;
  int32_t Page;      // the list's page while the screen is open
};
const Showing kSchedule[] = {
    {1, 31, "Application::ClimaticScreen", 0},    {33, 63, "Application::WasherScreen", 1},
    {65, 95, "Application::CutterScreen", 2},     {97, 117, "Application::WaveformScreen", 3},
    {119, 149, "Application::AcceleratorScreen", 4}, {151, 181, "Application::BrickGame", 5},
    {182, 190, "Galvora::InfoScreen", 5}};

const Showing* ShowingAt(int32_t aStep) {
  for (const Showing& s : kSchedule)
    if (aStep >= s.From && aStep < s.To) return &s;
  return nullptr;
}

// The application as the main loop starts it (its first frame drawn), on
// the board's start clock (the cutter's status bar shows it) and with the
// runtime's random numbers as a fresh program draws them (the accelerator's
// items, the brick game's ball): every screen is the same alone and after
// any other tests.
class Tour : public ScreenTest {
 protected:
  Tour() : ScreenTest(VN_CLASS(ApplicationApplication)) {}
  void SetUpScreen() override {
    app_ = VnDown<ApplicationApplication>(root_);
    screen_.Update();
  }
  // Runs to aMs after the tour's step aStep (step 0 fires 30 s after the
  // start, then one step a second).
  void RunToStep(int32_t aStep, uint32_t aMs = 500) {
    const uint32_t at = 1000 + 30000 + 1000 * (uint32_t)aStep + aMs;
    ASSERT_GE(at, vntest::Ticks());
    vntest::RunFast(screen_, at - vntest::Ticks());
  }
  const char* Current() const { return vntest::ClassNameOf(VnObj(app_->CurrentScreen)); }
  GalvoraDemoScreen* Demo() const { return VnCast<GalvoraDemoScreen>(VnObj(app_->CurrentScreen)); }
  void Tap(int32_t aX, int32_t aY) {
    screen_.Touch(0, aX, aY, 1);
    screen_.Run(30);
    screen_.Touch(0, aX, aY, 3);
    screen_.Run(30);
  }

  ApplicationApplication* app_ = nullptr;
};

// Every second of two cycles: the screen of the schedule on top with
// AutoDemo on (the information screen has none), the home screen with the
// row on the right tile in between; step 0 of the second cycle sends the
// root home and back to tile 0.
TEST_F(Tour, TwoCyclesFollowTheSchedule) {
  RunToStep(0, 0);
  EXPECT_EQ(app_->CurrentScreen, nullptr);
  EXPECT_EQ(app_->AutoDemoStep, 1) << "the first step has fired";
  for (int32_t step = 0; step < 2 * 190; step++) {
    RunToStep(step);
    const Showing* s = ShowingAt(step % 190);
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_STREQ(Current(), s ? s->Screen : "null");
    if (GalvoraDemoScreen* demo = Demo()) EXPECT_TRUE(demo->AutoDemo);
    if (s) EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, -120 * s->Page);
    EXPECT_EQ(app_->AutoDemoStep, (step + 1) % 190);
  }
}

// The switched member of each demo follows AutoDemo: on while the tour
// shows it; the screen as the tour shows it.
TEST_F(Tour, EachScreenAsTheTourShowsIt) {
  struct Shot {
    int32_t Step;
    const char* Golden;
  } shots[] = {{0, "application_tour_home"},        {15, "application_tour_climate"},
               {45, "application_tour_washer"},     {75, "application_tour_cutter"},
               {105, "application_tour_waveform"},  {130, "application_tour_accelerator"},
               {160, "application_tour_brickgame"}, {185, "application_tour_info"}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.Golden);
    RunToStep(shot.Step);
    if (auto* s = VnCast<ApplicationClimaticScreen>(VnObj(app_->CurrentScreen)))
      EXPECT_TRUE(s->Climate.AutoDemoTimer.Enabled);
    if (auto* s = VnCast<ApplicationWasherScreen>(VnObj(app_->CurrentScreen)))
      EXPECT_TRUE(s->Washer.AutoDemoTimer.Enabled);
    if (auto* s = VnCast<ApplicationCutterScreen>(VnObj(app_->CurrentScreen)))
      EXPECT_TRUE(s->Cutter.AutoDemoTimer.Enabled);
    if (auto* s = VnCast<ApplicationWaveformScreen>(VnObj(app_->CurrentScreen)))
      EXPECT_TRUE(s->Waveform.SweepEffect._Super.Enabled);
    if (auto* s = VnCast<ApplicationAcceleratorScreen>(VnObj(app_->CurrentScreen))) {
      EXPECT_TRUE(s->Accelerator.SceneTimer.Enabled);
      EXPECT_EQ(s->Accelerator.ItemsScene1, 6);
      EXPECT_EQ(s->Accelerator.ItemsScene6, 6);
    }
    if (auto* s = VnCast<ApplicationBrickGame>(VnObj(app_->CurrentScreen)))
      EXPECT_TRUE(s->BrickGame.AutoPlayTimer.Enabled);
    Golden(shot.Golden);
  }
}

// A touch during the tour keeps the screen, stops its script and resets
// the counter; the tour begins again at step 0 (home, first tile) 30 s
// after the touch, and one second later opens the climate demo. The touch
// presses the home button and slides off it, so it closes nothing.
TEST_F(Tour, TouchMidTourKeepsTheScreenAndRestartsLater) {
  RunToStep(40);
  ASSERT_STREQ(Current(), "Application::WasherScreen");
  auto* washer = VnCast<ApplicationWasherScreen>(VnObj(app_->CurrentScreen));
  ASSERT_TRUE(washer->Washer.AutoDemoTimer.Enabled);
  screen_.Touch(0, 465, 15, 1);
  screen_.Run(30);
  screen_.Touch(0, 300, 150, 2);
  screen_.Run(30);
  screen_.Touch(0, 300, 150, 3);
  const uint32_t release = vntest::Ticks();
  screen_.Run(5);
  EXPECT_STREQ(Current(), "Application::WasherScreen");
  EXPECT_EQ(VnObj(app_->CurrentScreen), VnObj(washer)) << "the same screen";
  EXPECT_FALSE(washer->_Super.AutoDemo);
  EXPECT_FALSE(washer->Washer.AutoDemoTimer.Enabled);
  EXPECT_EQ(app_->AutoDemoStep, 0);

  vntest::RunFast(screen_, release + 30000 - 10 - vntest::Ticks());
  EXPECT_STREQ(Current(), "Application::WasherScreen");
  vntest::RunFast(screen_, 500);
  EXPECT_STREQ(Current(), "null");
  EXPECT_EQ(app_->AutoDemoStep, 1);
  vntest::RunFast(screen_, 300);
  EXPECT_EQ(app_->HomeScreen.HorizontalList.ScrollOffset, 0) << "back at the first tile";
  vntest::RunFast(screen_, 1000);
  EXPECT_STREQ(Current(), "Application::ClimaticScreen");
  EXPECT_TRUE(Demo()->AutoDemo);
}

// A demo opened by touch starts with AutoDemo off, which is no change: the
// brick game's own running auto-player stays on. Left alone, the screen is
// closed by step 0 thirty seconds after the touch.
TEST_F(Tour, ScreenOpenedByTouchIsClosedByStepZero) {
  CoreHorizontalList_OnSetScrollOffset(&app_->HomeScreen.HorizontalList, -600);
  screen_.Run(1000);
  Tap(240, 120);
  ASSERT_STREQ(Current(), "Application::BrickGame");
  EXPECT_FALSE(Demo()->AutoDemo);
  EXPECT_TRUE(VnCast<ApplicationBrickGame>(VnObj(app_->CurrentScreen))->BrickGame.AutoPlayTimer.Enabled);
  vntest::RunFast(screen_, 29000);
  EXPECT_STREQ(Current(), "Application::BrickGame");
  vntest::RunFast(screen_, 1500);
  EXPECT_STREQ(Current(), "null");
  vntest::RunFast(screen_, 1000);
  EXPECT_STREQ(Current(), "Application::ClimaticScreen");
}

// Ten cycles: the heap is verified after every iteration that did work
// (RootScreen::Iterate), the console stays empty, and the object count and
// memory peak at the end of each cycle are those of the second.
TEST_F(Tour, SoakOfTenCycles) {
  RunToStep(0, 0);
  int32_t objects[10] = {}, peaks[10] = {};
  uint32_t iterations = 0;
  for (int cycle = 0; cycle < 10; cycle++) {
    const uint32_t end = 1000 + 30000 + 190000u * (uint32_t)(cycle + 1) + 500;
    iterations += vntest::RunFast(screen_, end - vntest::Ticks());
    objects[cycle] = VnNoOfObjects;
    peaks[cycle] = VnMemoryPeak;
    EXPECT_EQ(vntest::TakeConsole(), "") << "cycle " << cycle;
  }
  std::string line = "objects per cycle:";
  for (int32_t n : objects) line += " " + std::to_string(n);
  line += "; memory peak per cycle:";
  for (int32_t n : peaks) line += " " + std::to_string(n);
  std::printf("[ soak     ] %s; %u iterations\n", line.c_str(), iterations);
  for (int cycle = 2; cycle < 10; cycle++) {
    EXPECT_EQ(objects[cycle], objects[1]) << "cycle " << cycle;
    EXPECT_EQ(peaks[cycle], peaks[1]) << "cycle " << cycle;
  }
}

}  // namespace
