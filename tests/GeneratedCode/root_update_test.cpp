// The root's update side: invalid regions and their merging, the regions of
// a frame, drawing through a canvas over the two alternating frame buffers
// (no ghosting on either), frames per second and the view-state hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/core/screen_test.h"
#include "support/core/test_views.h"
#include "support/vnclass_census.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "support/vncore_viewtest.h"

namespace {

using vntest::RootScreen;

constexpr int32_t kRootW = RootScreen::kWidth;
constexpr int32_t kRootH = RootScreen::kHeight;

using vncoretest::R;
std::string S(VnRect aRect) {
  return "(" + std::to_string(aRect.X1) + "," + std::to_string(aRect.Y1) + "," +
         std::to_string(aRect.X2) + "," + std::to_string(aRect.Y2) + ")";
}
int32_t Area(VnRect aRect) { return (aRect.X2 - aRect.X1) * (aRect.Y2 - aRect.Y1); }

const VnColor kRedFill = {255, 0, 0, 255};
const VnColor kGreenFill = {0, 255, 0, 255};
const VnColor kBlueFill = {0, 0, 255, 255};
const VnColor kYellow = {255, 255, 0, 255};
const VnColor kWhite = {255, 255, 255, 255};
const VnColor kCyan = {0, 255, 255, 255};

uint16_t Rgb565(VnColor aColor) {
  return (uint16_t)(((aColor.Red >> 3) << 11) | ((aColor.Green >> 2) << 5) | (aColor.Blue >> 3));
}

// The two update settings the tests change are restored after the screen
// has stopped.
class RootUpdate : public vntest::ScreenTest {
 protected:
  void SetUp() override {
    preserve_ = VnPreserveFramebufferContent;
    full_ = VnFullScreenUpdate;
    ScreenTest::SetUp();
  }
  void SetUpScreen() override { (void)vntest::TakeViewEvents(); }
  void TearDown() override {
    ScreenTest::TearDown();
    VnPreserveFramebufferContent = preserve_;
    VnFullScreenUpdate = full_;
    vntest::gOnViewDraw = nullptr;
  }

  // The regions pending, slot by slot (the slots of merged regions too).
  std::vector<std::string> Pending() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < root_->RegionCount; i++) {
      out.push_back(S(root_->Regions[i]));
      EXPECT_EQ(root_->RegionAreas[i], Area(root_->Regions[i])) << "slot " << i;
    }
    return out;
  }
  // The regions of the frame as GetUpdateRegion hands them out.
  std::vector<std::string> FrameRegions() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < root_->RegionCount; i++) out.push_back(S(CoreRoot__GetUpdateRegion(root_, i)));
    return out;
  }
  void Invalidate(VnRect aArea) { CoreGroup__InvalidateArea(VnBase<CoreGroup>(root_), aArea); }
  CoreGroup* RootGroup() { return VnBase<CoreGroup>(root_); }

  int32_t preserve_ = 0;
  int32_t full_ = 0;
};

struct MergeCase {
  const char* Name;
  std::vector<VnRect> Areas;
  std::vector<std::string> Regions;
};

// Invalidation: an area joins the first region it overlaps; three regions
// at most; a fourth merges the pair of the lowest union-to-sum cost (the
// first such pair on a tie), the scratch slot moving into the freed one.
TEST_F(RootUpdate, InvalidAreasMergeByTable) {
  const MergeCase cases[] = {
      {"overlap becomes one", {R(10, 10, 50, 50), R(40, 40, 80, 80)}, {"(10,10,80,80)"}},
      {"touching edges stay apart", {R(0, 0, 10, 10), R(10, 0, 20, 10)}, {"(0,0,10,10)", "(10,0,20,10)"}},
      {"joins the first it overlaps",
       {R(0, 0, 10, 10), R(100, 0, 110, 10), R(5, 0, 105, 5)},
       {"(0,0,105,10)", "(100,0,110,10)"}},
      {"three disjoint stay apart",
       {R(0, 0, 10, 10), R(100, 0, 110, 10), R(0, 100, 10, 110)},
       {"(0,0,10,10)", "(100,0,110,10)", "(0,100,10,110)"}},
      // Costs: (0, 3) 300 * 256 / 200 = 384, every other pair far more.
      {"a fourth merges with its nearest",
       {R(0, 0, 10, 10), R(200, 200, 210, 210), R(400, 0, 410, 10), R(20, 0, 30, 10)},
       {"(0,0,30,10)", "(200,200,210,210)", "(400,0,410,10)"}},
      // (0, 1) is the cheapest: the fourth moves into slot 1.
      {"the fourth takes the freed slot",
       {R(0, 0, 10, 10), R(20, 0, 30, 10), R(400, 0, 410, 10), R(200, 200, 210, 210)},
       {"(0,0,30,10)", "(200,200,210,210)", "(400,0,410,10)"}},
      // (0, 1) and (2, 3) both cost 384: the first pair wins.
      {"tie goes to the first pair",
       {R(0, 0, 10, 10), R(20, 0, 30, 10), R(100, 100, 110, 110), R(120, 100, 130, 110)},
       {"(0,0,30,10)", "(120,100,130,110)", "(100,100,110,110)"}},
      // Sizes differ: (0, 3) costs 11000 * 256 / 10100 = 278, the two small
      // ones together (1, 2) 2100 * 256 / 200 = 2688.
      {"cost is relative to the areas",
       {R(0, 0, 100, 100), R(300, 0, 310, 10), R(300, 200, 310, 210), R(100, 0, 110, 10)},
       {"(0,0,110,100)", "(300,0,310,10)", "(300,200,310,210)"}},
      {"clipped to the screen", {R(-20, -20, 10, 10), R(470, 260, 500, 300)},
       {"(0,0,10,10)", "(470,260,480,272)"}},
      {"empty and outside areas are dropped", {R(10, 10, 10, 20), R(500, 0, 600, 10), R(0, -10, 10, 0)}, {}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CoreRoot__EndUpdate(root_);
    for (const VnRect& area : c.Areas) Invalidate(area);
    EXPECT_EQ(Pending(), c.Regions);
    EXPECT_EQ(CoreRoot__DoesNeedUpdate(root_), !c.Regions.empty());
  }
}

// Beginning a frame merges regions that grew into each other, leaving the
// merged slot empty and skipping it when the regions are handed out.
TEST_F(RootUpdate, BeginUpdateMergesRegionsThatGrewTogether) {
  VnPreserveFramebufferContent = 1;  // no regions of the previous frame
  CoreRoot__EndUpdate(root_);
  Invalidate(R(0, 0, 50, 50));
  Invalidate(R(100, 0, 150, 50));
  Invalidate(R(300, 0, 310, 10));
  Invalidate(R(40, 0, 110, 10));  // grows slot 0 into slot 1
  EXPECT_EQ(Pending(), (std::vector<std::string>{"(0,0,110,50)", "(100,0,150,50)", "(300,0,310,10)"}));

  EXPECT_EQ(CoreRoot__BeginUpdate(root_), 2);
  EXPECT_EQ(root_->RegionAreas[1], 0);
  EXPECT_EQ(FrameRegions(), (std::vector<std::string>{"(0,0,150,50)", "(300,0,310,10)"}));
  EXPECT_EQ(S(CoreRoot__GetUpdateRegion(root_, -1)), "(0,0,0,0)");
  EXPECT_EQ(S(CoreRoot__GetUpdateRegion(root_, 2)), "(0,0,0,0)");
  EXPECT_EQ(S(CoreRoot__GetUpdateRegion(root_, 3)), "(0,0,0,0)");
  CoreRoot__EndUpdate(root_);
  EXPECT_FALSE(CoreRoot__DoesNeedUpdate(root_));

  // Two disjoint regions are never merged: their union always costs more.
  Invalidate(R(0, 0, 100, 100));
  Invalidate(R(100, 0, 110, 100));
  EXPECT_EQ(CoreRoot__BeginUpdate(root_), 2);
}

// A region grows by what the views below it need to redraw.
TEST_F(RootUpdate, RegionsGrowByTheDrawingAreaOfTheViews) {
  VnPreserveFramebufferContent = 1;
  TestView* shadow = vntest::NewTestView(1, R(100, 100, 200, 150), kRedFill);
  shadow->Spread = 4;
  vntest::Add(RootGroup(), shadow);
  VnProcessSignals();
  CoreRoot__EndUpdate(root_);
  Invalidate(R(190, 140, 220, 160));
  EXPECT_EQ(CoreRoot__BeginUpdate(root_), 1);
  // The part over the view (190, 140, 200, 150) needs 4 more pixels around.
  EXPECT_EQ(FrameRegions(), (std::vector<std::string>{"(186,136,220,160)"}));
}

// When the frame buffers do not keep their content, each update also draws
// what the previous one drew.
TEST_F(RootUpdate, PreviousRegionsAreDrawnAgain) {
  ASSERT_EQ(VnPreserveFramebufferContent, 0) << "the display adaptation clears it";
  screen_.Update();  // the whole screen, the first frame
  Invalidate(R(10, 10, 20, 20));
  EXPECT_EQ(CoreRoot__BeginUpdate(root_), 1);
  EXPECT_EQ(FrameRegions(), (std::vector<std::string>{"(0,0,480,272)"})) << "the first frame's";
  CoreRoot__EndUpdate(root_);
  Invalidate(R(100, 100, 110, 110));
  EXPECT_EQ(CoreRoot__BeginUpdate(root_), 2);
  EXPECT_EQ(FrameRegions(), (std::vector<std::string>{"(100,100,110,110)", "(10,10,20,20)"}));
  CoreRoot__EndUpdate(root_);

  VnPreserveFramebufferContent = 1;
  Invalidate(R(200, 200, 210, 210));
  EXPECT_EQ(CoreRoot__BeginUpdate(root_), 1);
  CoreRoot__EndUpdate(root_);
}

TEST_F(RootUpdate, UpdateWithoutRegionsDrawsAndCountsNothing) {
  CoreRoot__EndUpdate(root_);
  root_->FrameCount = 0;
  GraphicsCanvas* canvas = VnNew<GraphicsCanvas>();
  EXPECT_EQ(S(CoreRoot__UpdateGE20(root_, canvas)), "(0,0,0,0)");
  EXPECT_EQ(root_->FrameCount, 0);
  CoreRoot__EndUpdate(root_);
  EXPECT_EQ(root_->FrameCount, 0);
  EXPECT_EQ(S(screen_.Update()), "(0,0,0,0)");
  EXPECT_EQ(screen_.Frames(), 0);
}

// The canvas's top-left corner at a delta on the screen: regions drawn
// moved by it and the area drawn in canvas coordinates, cut to the canvas.
TEST_F(RootUpdate, UpdateCanvasAtAnOffset) {
  VnPreserveFramebufferContent = 1;
  TestView* view = vntest::NewTestView(1, R(100, 100, 140, 140), kGreenFill);
  vntest::Add(RootGroup(), view);
  VnProcessSignals();
  CoreRoot__EndUpdate(root_);
  Invalidate(R(90, 90, 150, 150));
  const int32_t frames = root_->FrameCount;
  GraphicsCanvas* canvas = VnNew<GraphicsCanvas>();
  ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(canvas), VnNewPoint(40, 30));
  ASSERT_EQ(CoreRoot__BeginUpdate(root_), 1);
  EXPECT_EQ(S(CoreRoot__UpdateCanvas(root_, canvas, VnNewPoint(120, 110))), "(0,0,30,30)");
  EXPECT_EQ(canvas->DrawingRoot, nullptr);
  EXPECT_EQ(root_->UpdateDepth, 0);
  CoreRoot__EndUpdate(root_);
  EXPECT_EQ(root_->FrameCount, frames + 1);
  // Pixel (0, 0) of the canvas is the view's (120, 110); (25, 0) is (145,
  // 110), cleared by the root.
  VnBitmap* bitmap = reinterpret_cast<VnBitmap*>(VnBase<ResourcesBitmap>(canvas)->Handle);
  ASSERT_NE(bitmap, nullptr);
  const VnBitmapFrame& frame = bitmap->Frames[0];
  VnSurface* surface = frame.Surface;
  VnSurfaceLock lock;
  ASSERT_TRUE(VnLockSurface(surface, frame.OriginX, frame.OriginY, 40, 30, 0, 0, VN_LOCK_READ, &lock));
  const uint32_t* row = static_cast<const uint32_t*>(lock.Memory.Pixel1);
  EXPECT_EQ(row[0], 0xFF00FF00u);
  EXPECT_EQ(row[25], 0x00000000u);
  VnUnlockSurface(surface, &lock);
}

// An invalidation while the root draws into a canvas is misuse: the root
// throws and the system halts.
TEST_F(RootUpdate, InvalidationWhileDrawingThrows) {
  TestView* view = vntest::NewTestView(1, R(0, 0, 50, 50), kRedFill);
  vntest::Add(RootGroup(), view);
  VnProcessSignals();
  GraphicsCanvas* canvas = VnNew<GraphicsCanvas>();
  VnLockObject(VnObj(canvas));
  ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(canvas), VnNewPoint(kRootW, kRootH));
  vntest::gOnViewDraw = [](TestView* aView) {
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), R(10, 10, 60, 60));
  };
  ASSERT_EQ(CoreRoot__BeginUpdate(root_), 1);
  VN_EXPECT_PANIC(CoreRoot__UpdateCanvas(root_, canvas, VnNewPoint(0, 0)));
  const std::string console = vntest::TakeConsole();
  EXPECT_NE(console.find("Recursive invalidate during active update cycle.\r\n"), std::string::npos)
      << console;
  EXPECT_NE(console.find("PANIC: System halted"), std::string::npos) << console;
  vntest::gOnViewDraw = nullptr;
  root_->UpdateDepth = 0;
  canvas->DrawingRoot = nullptr;
  VnUnlockObject(VnObj(canvas));
}

// With the full-screen update every invalidation is the whole screen and
// the root does not clear before drawing.
TEST_F(RootUpdate, FullScreenUpdate) {
  VnFullScreenUpdate = 1;
  TestView* view = vntest::NewTestView(1, R(100, 100, 140, 140), kBlueFill);
  vntest::Add(RootGroup(), view);
  VnProcessSignals();
  CoreRoot__EndUpdate(root_);
  Invalidate(R(5, 5, 6, 6));
  EXPECT_EQ(Pending(), (std::vector<std::string>{"(0,0,480,272)"}));
  EXPECT_EQ(S(screen_.Update()), "(0,0,480,272)");
  EXPECT_EQ(screen_.Front()[0], 0xF81F) << "not cleared: the stale content stays";
  EXPECT_EQ(screen_.Front()[120 * kRootW + 120], Rgb565(kBlueFill));
}

TEST_F(RootUpdate, FramesPerSecond) {
  EXPECT_EQ(CoreRoot_GetFPS(root_), 0) << "the first call";
  root_->FrameCount = 5;
  EXPECT_EQ(CoreRoot_GetFPS(root_), 0) << "within the same millisecond";
  EXPECT_EQ(root_->FrameCount, 0);
  root_->FrameCount = 30;
  vntest::AdvanceTicks(500);
  EXPECT_EQ(CoreRoot_GetFPS(root_), 60);
  // 3,000,000 frames x 1000 needs more than 32 bits.
  root_->FrameCount = 3000000;
  vntest::AdvanceTicks(1000);
  EXPECT_EQ(CoreRoot_GetFPS(root_), 3000000);
  // A tick count that went back restarts the measurement.
  root_->FrameCount = 10;
  vntest::SetTicks(10);
  EXPECT_EQ(CoreRoot_GetFPS(root_), 0);
  EXPECT_EQ(root_->FpsTime, 10u);
}

// Visibility, blending and opacity of the root itself redraw the screen.
TEST_F(RootUpdate, RootStateChangesInvalidateTheWholeScreen) {
  struct Change {
    const char* Name;
    std::function<void(CoreRoot*)> Do;
    bool Invalidates;
  };
  const Change changes[] = {
      {"Visible cleared", [](CoreRoot* r) { CoreView__ChangeViewState(VnBase<CoreView>(r), 0, 0x1); }, true},
      {"Visible set", [](CoreRoot* r) { CoreView__ChangeViewState(VnBase<CoreView>(r), 0x1, 0); }, true},
      {"AlphaBlended set again", [](CoreRoot* r) { CoreView__ChangeViewState(VnBase<CoreView>(r), 0x2, 0); },
       true},
      {"Enabled", [](CoreRoot* r) { CoreView__ChangeViewState(VnBase<CoreView>(r), 0x100000, 0); }, false},
      {"Opacity changed", [](CoreRoot* r) { CoreGroup__OnSetOpacity(VnBase<CoreGroup>(r), 100); }, true},
      {"Opacity unchanged", [](CoreRoot* r) { CoreGroup__OnSetOpacity(VnBase<CoreGroup>(r), 100); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    VnProcessSignals();
    CoreRoot__EndUpdate(root_);
    change.Do(root_);
    EXPECT_EQ(Pending(), change.Invalidates ? std::vector<std::string>{"(0,0,480,272)"}
                                            : std::vector<std::string>{});
  }
}

TEST_F(RootUpdate, InitializeGivesTheRootTheScreenAndTheFocusPath) {
  CoreView* view = VnBase<CoreView>(root_);
  EXPECT_EQ(S(VnBase<CoreRectView>(root_)->Bounds), "(0,0,480,272)");
  EXPECT_EQ(view->ViewState & 0x60u, 0x60u);
  EXPECT_EQ(CoreView__GetRoot(view), root_);
  EXPECT_EQ(VnGetAppRootObject(), VnObj(root_));
  EXPECT_EQ(root_->CursorHoldTimer.Period, 10);
  EXPECT_FALSE(root_->CursorHoldTimer.Enabled);
}

// --- frames over the two alternating buffers ---------------------------------

// A painter's model of the scene: the views' rectangles on the screen,
// clipped to their group, painted in order over black.
struct Model {
  struct Rect {
    VnRect Screen;
    VnColor Color;
    bool Visible;
  };
  std::vector<Rect> Rects;
  VnRect Clip;
  std::vector<uint16_t> Paint() const {
    std::vector<uint16_t> pixels(kRootW * kRootH, 0);
    for (const Rect& r : Rects) {
      if (!r.Visible) continue;
      const VnRect a = VnIntersectRect(r.Screen, Clip);
      for (int32_t y = a.Y1; y < a.Y2; y++)
        for (int32_t x = a.X1; x < a.X2; x++) pixels[y * kRootW + x] = Rgb565(r.Color);
    }
    return pixels;
  }
};

int32_t Differences(const uint16_t* aPixels, const std::vector<uint16_t>& aExpected) {
  int32_t count = 0;
  for (size_t i = 0; i < aExpected.size(); i++) count += aPixels[i] != aExpected[i];
  return count;
}

// The first frame, then changes A (a view moves), B (a view changes colour)
// and C (a view is hidden), one frame each: after each frame the buffer
// shown holds the whole new scene and the other buffer the whole previous
// one. The frame of B draws into the buffer of the first frame, where the
// moved view still stands at its old place: without the regions of A drawn
// again it would stay there as a ghost.
TEST_F(RootUpdate, FramesOfChangesLeaveNoGhostOnEitherBuffer) {
  const VnPoint origin = {20, 20};
  CoreGroup* panel = vntest::NewGroup(R(20, 20, 460, 252));
  vntest::Add(RootGroup(), panel);
  TestView* mover = vntest::NewTestView(1, R(10, 10, 60, 60), kRedFill);
  TestView* painted = vntest::NewTestView(2, R(100, 40, 180, 120), kBlueFill);
  TestView* hidden = vntest::NewTestView(3, R(300, 150, 330, 170), kWhite);
  TestView* edge = vntest::NewTestView(4, R(400, 200, 480, 260), kCyan);  // cut by the panel
  for (TestView* v : {mover, painted, hidden, edge}) vntest::Add(panel, v);
  auto screenRect = [&](TestView* v) { return VnMoveRectPos(VnBase<CoreRectView>(v)->Bounds, origin); };
  auto model = [&] {
    Model m;
    m.Clip = R(20, 20, 460, 252);
    for (TestView* v : {mover, painted, hidden, edge})
      m.Rects.push_back({screenRect(v), v->Color, (VnBase<CoreView>(v)->ViewState & 1) != 0});
    return m.Paint();
  };

  std::vector<std::vector<uint16_t>> scenes;
  auto frame = [&](const char* aStep) {
    SCOPED_TRACE(aStep);
    VnProcessSignals();
    ASSERT_TRUE(CoreRoot__DoesNeedUpdate(root_));
    const uint16_t* drawn = screen_.Back();
    EXPECT_FALSE(VnIsRectEmpty(screen_.Update()));
    ASSERT_EQ(screen_.Front(), drawn) << "the drawn buffer is shown";
    scenes.push_back(model());
    EXPECT_EQ(Differences(screen_.Front(), scenes.back()), 0) << "the buffer shown";
    if (scenes.size() >= 2)
      EXPECT_EQ(Differences(screen_.Back(), scenes[scenes.size() - 2]), 0) << "the other buffer";
  };

  frame("first frame");
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(mover), R(200, 10, 250, 60));
  frame("change A: moved");
  painted->Color = kYellow;
  CoreGroup__InvalidateArea(panel, VnBase<CoreRectView>(painted)->Bounds);
  frame("change B: colour");
  vntest::ExpectGolden("root_frames_b_front", screen_.Front(), kRootW, kRootH, kRootW);
  vntest::ExpectGolden("root_frames_b_back", screen_.Back(), kRootW, kRootH, kRootW);
  CoreView__ChangeViewState(VnBase<CoreView>(hidden), 0, 0x1);
  frame("change C: hidden");
  vntest::ExpectGolden("root_frames_c_front", screen_.Front(), kRootW, kRootH, kRootW);
  vntest::ExpectGolden("root_frames_c_back", screen_.Back(), kRootW, kRootH, kRootW);

  // With nothing to do an iteration draws nothing.
  const int32_t frames = screen_.Frames();
  EXPECT_FALSE(screen_.Iterate());
  EXPECT_EQ(screen_.Frames(), frames);
}

}  // namespace

namespace {

// One object of every class of the root and the events: class words,
// the embedded hold timer initialised and owned, the embedded walk, slots.
TEST(RootClasses, Census) {
  vntest::InitHeap();
  vntest::ClassCensus({VN_CENSUS(CoreEvent), VN_CENSUS(CoreKeyEvent), VN_CENSUS(CoreCursorEvent),
                       VN_CENSUS(CoreDragEvent), VN_CENSUS(CoreCursorGrabEvent), VN_CENSUS(CoreCursorHit),
                       VN_CENSUS(CoreRoot)});
  VnDiscardSignals();
  VnReclaimMemory();
}

}  // namespace
