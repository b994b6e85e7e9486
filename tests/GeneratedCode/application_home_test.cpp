// The application root and its home screen on a root screen in virtual
// time, touched through the root: the screen at start, after a fling to
// either end of the tile row and with the information screen up (goldens);
// the arrows and their limits; a tile opening its demo and the home button
// closing it; a drag that starts on a tile scrolling instead; two screens
// asked for in one step (two fingers, a tile and a posted step); the
// information screen in and out; the quit slot; the census of the unit and
// of the demo stand-ins.
#include <gtest/gtest.h>

#include <string>

#include "Application.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vntest.h"

namespace {

using vntest::ScreenTest;

class Home : public ScreenTest {
 protected:
  Home() : ScreenTest(VN_CLASS(ApplicationApplication)) {}
  void SetUpScreen() override {
    app_ = VnDown<ApplicationApplication>(root_);
    home_ = &app_->HomeScreen;
    screen_.Update();  // the main loop's first frame
    screen_.Run(20);
  }
  bool Tap(int32_t aX, int32_t aY) {
    const bool down = screen_.Touch(0, aX, aY, 1);
    screen_.Run(30);
    const bool up = screen_.Touch(0, aX, aY, 3);
    screen_.Run(30);
    return down && up;
  }
  // A quick horizontal drag of finger 0 from aFromX to aToX at y 125, in
  // steps of 20 px every 10 ms, released at the end.
  void Fling(int32_t aFromX, int32_t aToX) {
    screen_.Touch(0, aFromX, 125, 1);
    const int32_t step = aToX > aFromX ? 20 : -20;
    for (int32_t x = aFromX + step; step > 0 ? x <= aToX : x >= aToX; x += step) {
      screen_.Run(10);
      screen_.Touch(0, x, 125, 2);
    }
    screen_.Touch(0, aToX, 125, 3);
  }
  int32_t Offset() const { return home_->HorizontalList.ScrollOffset; }
  bool Enabled(void* aView) const {
    return (static_cast<CoreView*>(aView)->ViewState & CoreViewStateEnabled) != 0;
  }
  void ExpectPage(int32_t aPage) {
    SCOPED_TRACE("page " + std::to_string(aPage));
    EXPECT_EQ(Offset(), -120 * aPage);
    EXPECT_EQ(home_->PaginationBar.Selection, aPage);
    EXPECT_EQ(Enabled(&home_->ButtonLeft), aPage > 0);
    EXPECT_EQ(Enabled(&home_->ButtonRight), aPage < 5);
  }
  void ExpectScreen(const char* aName) {
    SCOPED_TRACE(aName);
    const char* current = vntest::ClassNameOf(VnObj(app_->CurrentScreen));
    EXPECT_STREQ(current, aName);
    std::vector<CoreView*> children = vntest::ChildrenOf(VnBase<CoreGroup>(app_));
    // The home screen at the bottom, at most one screen above it.
    ASSERT_EQ(children.size(), app_->CurrentScreen ? 2u : 1u);
    EXPECT_EQ(children[0], VnBase<CoreView>(home_));
    if (app_->CurrentScreen) EXPECT_EQ(children[1], VnBase<CoreView>(app_->CurrentScreen));
  }

  ApplicationApplication* app_ = nullptr;
  ApplicationHomeScreen* home_ = nullptr;
};

TEST(ApplicationClasses, Census) {
  vntest::InitHeap();
  vntest::ClassCensus({VN_CENSUS(ApplicationApplication), VN_CENSUS(ApplicationHomeScreen),
                       VN_CENSUS(ApplicationClimaticScreen), VN_CENSUS(ApplicationWasherScreen),
                       VN_CENSUS(ApplicationCutterScreen), VN_CENSUS(ApplicationWaveformScreen),
                       VN_CENSUS(ApplicationAcceleratorScreen), VN_CENSUS(ApplicationBrickGame),
                       VN_CENSUS(ClimateClimate), VN_CENSUS(WasherWasher), VN_CENSUS(CutterCutter),
                       VN_CENSUS(WaveformWaveform), VN_CENSUS(AcceleratorAccelerator),
                       VN_CENSUS(BrickGameBrickGame)});
  VnDiscardSignals();
  VnReclaimMemory();
}

// Tile 1 centred, page 1, both arrows enabled and white; the information
// screen's footer; the quit button hidden; the root is the application.
TEST_F(Home, AtStart) {
  EXPECT_EQ(VnApplicationClass, VN_CLASS(ApplicationApplication));
  ExpectScreen("null");
  ExpectPage(1);
  EXPECT_EQ(VnCompColor(home_->ButtonLeft.Image.Color, GalvoraVntrWhite), 0);
  EXPECT_EQ(VnCompColor(home_->ButtonRight.Image.Color, GalvoraVntrWhite), 0);
  EXPECT_FALSE(VnBase<CoreView>(&home_->QuitButton)->ViewState & CoreViewStateVisible);
  EXPECT_EQ(app_->AutoDemoStep, 0);
  Golden("application_home_start");
}

// A fling to the left ends on the last tile, one to the right on the first,
// both snapped to the tile grid; the page and arrows follow.
TEST_F(Home, FlingToEitherEnd) {
  Fling(420, 80);
  screen_.Run(3000);
  ExpectPage(5);
  EXPECT_EQ(VnCompColor(home_->ButtonRight.Image.Color, GalvoraVntrGray), 0);
  Golden("application_home_last");
  Fling(80, 420);
  screen_.Run(3000);
  ExpectPage(0);
  EXPECT_EQ(VnCompColor(home_->ButtonLeft.Image.Color, GalvoraVntrGray), 0);
  Golden("application_home_first");
}

// The arrows glide one tile in 200 ms and stop at the ends: a tap on a
// disabled arrow does nothing, and the slots themselves never pass 0 or
// -600.
TEST_F(Home, ArrowsAndTheirLimits) {
  Tap(20, 140);  // left arrow
  screen_.Run(300);
  ExpectPage(0);
  Tap(20, 140);  // disabled now
  screen_.Run(300);
  ExpectPage(0);
  for (int page = 1; page <= 5; page++) {
    Tap(460, 140);
    screen_.Run(300);
    ExpectPage(page);
  }
  Tap(460, 140);
  screen_.Run(300);
  ExpectPage(5);

  struct Case {
    int32_t From;
    bool Right;
    int32_t To;
  } cases[] = {{0, false, 0}, {-60, false, 0}, {-600, false, -480}, {-600, true, -600},
               {-540, true, -600}, {0, true, -120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + (c.Right ? " right" : " left"));
    CoreHorizontalList_OnSetScrollOffset(&home_->HorizontalList, c.From);
    if (c.Right)
      ApplicationHomeScreen_OnRight(home_, nullptr);
    else
      ApplicationHomeScreen_OnLeft(home_, nullptr);
    EXPECT_EQ(home_->ScrollEffect.Value1, c.From);
    EXPECT_EQ(home_->ScrollEffect.Value2, c.To);
    screen_.Run(300);
    EXPECT_EQ(Offset(), c.To);
  }
}

// A tap on each visible tile opens its demo with AutoDemo off over the
// hidden home screen; the home button closes it again.
TEST_F(Home, TileOpensItsDemoAndHomeButtonReturns) {
  struct Case {
    int32_t X;
    const char* Screen;
  } cases[] = {{120, "Application::ClimaticScreen"}, {240, "Application::WasherScreen"},
               {360, "Application::CutterScreen"}};
  for (const Case& c : cases) {
    Tap(c.X, 120);
    ExpectScreen(c.Screen);
    GalvoraDemoScreen* demo = VnCast<GalvoraDemoScreen>(VnObj(app_->CurrentScreen));
    ASSERT_NE(demo, nullptr);
    EXPECT_FALSE(demo->AutoDemo);
    EXPECT_FALSE(VnBase<CoreView>(home_)->ViewState & CoreViewStateVisible);
    EXPECT_FALSE(Enabled(home_));
    Tap(465, 15);  // the home button, above the demo
    ExpectScreen("null");
    EXPECT_TRUE(VnBase<CoreView>(home_)->ViewState & CoreViewStateVisible);
    EXPECT_TRUE(Enabled(home_));
  }
}

// Every demo covers its screen with an opaque background: the home button
// stays the top child, above the demo, so it is seen and reached.
TEST_F(Home, EveryDemoScreenKeepsItsHomeButtonOnTop) {
  const VnClass screens[] = {VN_CLASS(ApplicationClimaticScreen), VN_CLASS(ApplicationWasherScreen),
                             VN_CLASS(ApplicationCutterScreen), VN_CLASS(ApplicationWaveformScreen),
                             VN_CLASS(ApplicationAcceleratorScreen), VN_CLASS(ApplicationBrickGame)};
  for (VnClass cls : screens) {
    GalvoraDemoScreen* screen = VnCast<GalvoraDemoScreen>(VnNewObjectIndirect(cls, 0));
    ASSERT_NE(screen, nullptr) << cls->Name;
    EXPECT_EQ(VnBase<CoreGroup>(screen)->LastView, VnBase<CoreView>(&screen->HomeButton)) << cls->Name;
  }
}

// A drag that starts on a tile and moves sideways goes to the slide
// handler: the row scrolls, the page indicator follows while the finger
// moves, the release opens nothing and the row snaps to the nearest tile.
TEST_F(Home, DragFromATileScrollsInsteadOfOpening) {
  screen_.Touch(0, 240, 120, 1);
  for (int32_t x = 236; x >= 100; x -= 4) {
    screen_.Run(20);
    screen_.Touch(0, x, 120, 2);
  }
  screen_.Run(400);  // held still: no fling
  EXPECT_LT(Offset(), -240) << "between tiles 2 and 3";
  EXPECT_GT(Offset(), -300);
  EXPECT_EQ(home_->PaginationBar.Selection, 2) << "during the slide";
  screen_.Touch(0, 100, 120, 3);
  screen_.Run(1500);
  ExpectScreen("null");
  ExpectPage(2);
}

// Two demo screens asked for in one step leave one screen on the root, the
// later: two fingers released on two tiles, and a tile released while a
// tour step is posted; the information screen likewise replaces a demo.
TEST_F(Home, TwoScreensInOneStepLeaveOne) {
  CoreRoot* root = screen_.Root();
  CoreRoot__DriveMultiTouchHitting(root, 1, 0, VnPoint{240, 120});
  CoreRoot__DriveMultiTouchHitting(root, 1, 1, VnPoint{360, 120});
  screen_.Iterate(true);
  screen_.Run(30);
  CoreRoot__DriveMultiTouchHitting(root, 0, 0, VnPoint{240, 120});
  CoreRoot__DriveMultiTouchHitting(root, 0, 1, VnPoint{360, 120});
  screen_.Iterate(true);
  screen_.Run(30);
  ExpectScreen("Application::CutterScreen");

  ApplicationApplication_goHome(app_, nullptr);
  screen_.Run(1000);  // a new press, not a second strike of the last one
  screen_.Touch(0, 240, 120, 1);
  screen_.Run(30);
  VnPostSignal(VN_SLOT(app_, ApplicationApplication_goClima), VnObj(app_));
  screen_.Touch(0, 240, 120, 3);
  screen_.Run(30);
  ExpectScreen("Application::WasherScreen");

  VnPostSignal(VN_SLOT(app_, ApplicationApplication_onShowInfo), VnObj(app_));
  screen_.Run(400);
  ExpectScreen("Galvora::InfoScreen");
  EXPECT_TRUE(VnBase<CoreView>(home_)->ViewState & CoreViewStateVisible) << "shown under the info";
  VnPostSignal(VN_SLOT(app_, ApplicationApplication_goBrickGame), VnObj(app_));
  screen_.Run(30);
  ExpectScreen("Application::BrickGame");
  screen_.Run(400);  // the stopped slide of the removed information screen closes nothing
  ExpectScreen("Application::BrickGame");
}

// The footer slides the information screen up in 300 ms over the disabled
// home screen; a tap anywhere on it slides it down and the home screen
// returns. Hiding does nothing while a demo or no screen is current.
TEST_F(Home, InformationScreenInAndOut) {
  ApplicationApplication_onHideInfo(app_, nullptr);
  ExpectScreen("null");
  Tap(240, 250);
  ExpectScreen("Galvora::InfoScreen");
  EXPECT_FALSE(Enabled(home_));
  VnRect bounds = VnBase<CoreRectView>(app_->CurrentScreen)->Bounds;
  EXPECT_GT(bounds.Y1, 0) << "still sliding";
  screen_.Run(400);
  bounds = VnBase<CoreRectView>(app_->CurrentScreen)->Bounds;
  EXPECT_TRUE(VnCompRect(bounds, VnNewRect(0, 0, 480, 272)) == 0);
  Golden("application_info");
  Tap(100, 100);
  screen_.Run(400);
  ExpectScreen("null");
  EXPECT_TRUE(Enabled(home_));

  Tap(240, 120);
  ExpectScreen("Application::WasherScreen");
  ApplicationApplication_onHideInfo(app_, nullptr);
  screen_.Run(400);
  ExpectScreen("Application::WasherScreen");
}

// The quit slot only traces.
TEST_F(Home, QuitTraces) {
  ApplicationApplication_goQuit(app_, nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "trace: \"Goodbye...\"\r\n");
  ExpectScreen("null");
}

}  // namespace
