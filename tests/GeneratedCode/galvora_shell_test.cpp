// The classes of the demo shell on a root in virtual time: the home and
// navigation buttons firing on a release inside (not after sliding out),
// the home button's pressed frame, the navigation button's colours; the
// pagination layout over a table of sizes and counts (0, 15 and beyond,
// Selection 15); a tile's select slot; the demo screen's home slot and its
// AutoDemo entry; the information screen's tap; the census.
#include <gtest/gtest.h>

#include <string>

#include "Galvora.h"
#include "support/core/application_run.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vntest.h"

namespace {


TEST(GalvoraClasses, Census) {
  vntest::InitHeap();
  vntest::ClassCensus({VN_CENSUS(GalvoraDemoScreen), VN_CENSUS(GalvoraHomeButton),
                       VN_CENSUS(GalvoraNavigationButton), VN_CENSUS(GalvoraListItem),
                       VN_CENSUS(GalvoraPaginationBar), VN_CENSUS(GalvoraInfoScreen)});
  VnDiscardSignals();
  VnReclaimMemory();
}

class Shell : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override { probe_ = Locked(VnNew<ApplicationTestProbe>()); }
  // Placed in the root, and its first signals run.
  template <class T>
  T* Place(T* aView, VnRect aBounds) {
    ScreenTest::Place(aView, aBounds);
    screen_.Run(5);
    return aView;
  }
  VnSlot Probe() { return VN_SLOT(probe_, ApplicationTestProbe_onSignal); }

  ApplicationTestProbe* probe_ = nullptr;
};

// Both buttons fire once, in the iteration after a release inside; a
// finger that slides out before its release does not fire. The home
// button shows ImageIndex XOR 1 only while the finger is down inside.
TEST_F(Shell, ButtonsFireOnReleaseInside) {
  struct Step {
    int32_t X, Y, State;
  };
  struct Case {
    const char* Name;
    Step Steps[3];
    int32_t Fired;
  } cases[] = {
      {"tap", {{20, 20, 1}, {22, 21, 2}, {22, 21, 3}}, 1},
      {"slide out", {{20, 20, 1}, {120, 20, 2}, {120, 20, 3}}, 0},
      {"out and back in", {{20, 20, 1}, {120, 20, 2}, {30, 25, 3}}, 1},
  };
  for (int navigation = 0; navigation < 2; navigation++) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(navigation ? "navigation " : "home ") + c.Name);
      GalvoraHomeButton* home = nullptr;
      CoreGroup* button;
      if (navigation) {
        GalvoraNavigationButton* b = VnNew<GalvoraNavigationButton>();
        b->PressSlot = Probe();
        button = VnBase<CoreGroup>(Place(b, VnNewRect(0, 0, 60, 60)));
      } else {
        home = VnNew<GalvoraHomeButton>();
        GalvoraHomeButton_OnSetImageIndex(home, 1);
        home->PressSlot = Probe();
        button = VnBase<CoreGroup>(Place(home, VnNewRect(0, 0, 36, 36)));
      }
      probe_->Signals = 0;
      screen_.Run(600);
      for (const Step& s : c.Steps) {
        screen_.Touch(0, s.X, s.Y, s.State);
        screen_.Run(20);
        if (home && s.State != 3) {
          const bool inside = s.X < 36 && s.Y < 31;
          EXPECT_EQ(home->Image.FrameNumber, inside ? 0 : 1) << "at " << s.X << "," << s.Y;
        }
      }
      if (home) EXPECT_EQ(home->Image.FrameNumber, 1) << "released";
      EXPECT_EQ(probe_->Signals, c.Fired);
      if (c.Fired) EXPECT_EQ(probe_->LastSender, VnObj(button));
      CoreGroup__Remove(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(button));
    }
  }
}

// The press slot is idle-signalled: it runs in the iteration after the
// one that handled the release.
TEST_F(Shell, ButtonFiresInTheNextIteration) {
  GalvoraNavigationButton* b = VnNew<GalvoraNavigationButton>();
  b->PressSlot = Probe();
  Place(b, VnNewRect(0, 0, 60, 60));
  screen_.Touch(0, 30, 30, 1);
  screen_.Run(20);
  screen_.Touch(0, 30, 30, 3);
  EXPECT_EQ(probe_->Signals, 0);
  screen_.Iterate();
  EXPECT_EQ(probe_->Signals, 1);
}

// The navigation button's image: white while enabled, grey while not.
TEST_F(Shell, NavigationButtonColours) {
  GalvoraNavigationButton* b = Place(VnNew<GalvoraNavigationButton>(), VnNewRect(0, 0, 60, 60));
  EXPECT_EQ(VnCompColor(b->Image.Color, GalvoraVntrWhite), 0);
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(b), 0);
  screen_.Run(5);
  EXPECT_EQ(VnCompColor(b->Image.Color, GalvoraVntrGray), 0);
  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(b), 1);
  screen_.Run(5);
  EXPECT_EQ(VnCompColor(b->Image.Color, GalvoraVntrWhite), 0);
}

// The layout of the dots: cells of indicator 0's size centred in the bar
// (divisions towards zero, so a bar narrower than its dots starts left of
// 0), NoOfIndicators of them visible, the dot of Selection lit; values are
// clamped to 0..15 and Selection 15 lights indicator 0.
TEST_F(Shell, PaginationLayout) {
  struct Case {
    int32_t Width, Height, Count, Selection;
    int32_t X0, Y, Visible, Lit;
  } cases[] = {
      {280, 32, 6, 1, 95, 8, 6, 1},      // the home screen's bar
      {240, 20, 15, 0, 7, 2, 15, 0},     // the defaults
      {281, 33, 6, 5, 95, 9, 6, 5},      // halves dropped
      {280, 32, 0, 0, 140, 8, 0, 0},     // none shown
      {280, 32, 20, 15, 27, 8, 15, 0},   // beyond 15: 15; Selection 15 lights 0
      {280, 32, -3, -1, 140, 8, 0, 0},   // negative: 0
      {100, 10, 15, 14, -62, -2, 15, 14} // narrower than its dots: towards zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " count " +
                 std::to_string(c.Count) + " selection " + std::to_string(c.Selection));
    GalvoraPaginationBar* bar =
        Place(VnNew<GalvoraPaginationBar>(), VnNewRect(10, 10, 10 + c.Width, 10 + c.Height));
    GalvoraPaginationBar_OnSetNoOfIndicators(bar, c.Count);
    GalvoraPaginationBar_OnSetSelection(bar, c.Selection);
    screen_.Run(5);
    EXPECT_EQ(bar->NoOfIndicators, c.Visible);
    for (int32_t i = 0; i < GALVORA_PAGINATION_INDICATORS; i++) {
      ViewsImage* dot = GalvoraPaginationBar_Indicator(bar, i);
      const VnRect at = VnBase<CoreRectView>(dot)->Bounds;
      EXPECT_TRUE(VnCompRect(at, VnNewRect(c.X0 + 15 * i, c.Y, c.X0 + 15 * i + 15, c.Y + 15)) == 0)
          << "indicator " << i << " at " << at.X1 << "," << at.Y1;
      EXPECT_EQ((VnBase<CoreView>(dot)->ViewState & CoreViewStateVisible) != 0, i < c.Visible) << i;
      EXPECT_EQ(dot->FrameNumber, i == c.Lit ? 1 : 0) << "indicator " << i;
    }
    CoreGroup__Remove(VnBase<CoreGroup>(screen_.Root()), VnBase<CoreView>(bar));
  }
  EXPECT_EQ(GalvoraPaginationBar_Indicator(VnNew<GalvoraPaginationBar>(), 15), nullptr);
}

// A tap on a tile posts its select slot with the tile as sender; the
// tile's look follows its enabled state.
TEST_F(Shell, ListItemSelectsAndShowsItsState) {
  GalvoraListItem* item = Place(VnNew<GalvoraListItem>(), VnNewRect(100, 50, 220, 180));
  item->SelectSlot = Probe();
  EXPECT_EQ(VnCompColor(item->Background.Color, GalvoraVntrRed), 0);
  EXPECT_EQ(VnCompColor(item->Border.Color, GalvoraVntrWhite), 0);
  screen_.Touch(0, 160, 100, 1);
  screen_.Run(30);
  screen_.Touch(0, 160, 100, 3);
  EXPECT_EQ(probe_->Signals, 1) << "posted, so delivered in the iteration of the release";
  EXPECT_EQ(probe_->LastSender, VnObj(item));

  CoreGroup_OnSetEnabled(VnBase<CoreGroup>(item), 0);
  screen_.Run(5);
  for (VnColor c : {item->Icon.Color, item->Border.Color, item->CaptionText.Color})
    EXPECT_EQ(VnCompColor(c, GalvoraDisabledTileColor), 0);

  GalvoraListItem_OnSetCaption(item, vntest::Str("Paper Cutter"));
  GalvoraListItem_OnSetIconIndex(item, 2);
  EXPECT_EQ(vntest::Utf8(item->CaptionText.String), "Paper Cutter");
  EXPECT_EQ(item->Icon.FrameNumber, 2);
}

// The demo screen's home button signals HomeSlot at once (in the slot of
// the button's press); the public AutoDemo entry dispatches slot 26.
TEST_F(Shell, DemoScreenHomeAndAutoDemo) {
  GalvoraDemoScreen* demo = Place(VnNew<GalvoraDemoScreen>(), VnNewRect(0, 0, 480, 272));
  demo->HomeSlot = Probe();
  screen_.Run(600);
  screen_.Touch(0, 465, 15, 1);
  screen_.Run(30);
  screen_.Touch(0, 465, 15, 3);
  screen_.Iterate();
  EXPECT_EQ(probe_->Signals, 1);
  EXPECT_EQ(probe_->LastSender, VnObj(demo));
  GalvoraDemoScreen__OnSetAutoDemo(demo, 1);
  EXPECT_TRUE(demo->AutoDemo);
}

// A tap anywhere on the information screen posts InfoSlot.
TEST_F(Shell, InformationScreenTap) {
  GalvoraInfoScreen* info = Place(VnNew<GalvoraInfoScreen>(), VnNewRect(0, 0, 480, 272));
  info->InfoSlot = Probe();
  screen_.Touch(0, 400, 200, 1);
  EXPECT_EQ(probe_->Signals, 1);
  EXPECT_EQ(probe_->LastSender, VnObj(info));
  screen_.Touch(0, 400, 200, 3);
}

}  // namespace
