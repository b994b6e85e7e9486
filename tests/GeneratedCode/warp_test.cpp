// The warp views of the unit Views: corner weights derived once per step
// from the four points (a square and the trapezoid of known weights, and
// random quads whose weighted corners must meet at the diagonals'
// crossing, as a plane seen in perspective does), a degenerate quad
// keeping its weights, the source size following a mutable bitmap, the
// colour, opacity and animation of the warp image, its drawing against the
// canvas call, a golden screen of a warped picture in perspective, and the
// census.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "TestLandscape.h"
#include "TestSpinner.h"
#include "Views.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vnsink_fixture.h"
#include "support/vngolden.h"

namespace {

using vncoretest::Invalidations;
using vncoretest::P;
using vncoretest::R;

VnColor Colour(int r, int g, int b, int a = 255) {
  return VnColor{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}
const VnRect kAnywhere = {-10000, -10000, 10000, 10000};
constexpr uint32_t kWarpStart = 20000;

class WarpViews : public vncoretest::SinkViewTest {
 protected:
  WarpViews() : SinkViewTest(kWarpStart) {}

  template <class T>
  T* NewShown() {
    return Shown(Locked(VnNew<T>()));
  }
  // Sets the four points (one step) and runs the posted update.
  static void SetQuad(ViewsWarpView* aView, VnPoint a1, VnPoint a2, VnPoint a3, VnPoint a4,
                      bool aRun = true) {
    CoreQuadView* quad = VnBase<CoreQuadView>(aView);
    CoreQuadView__OnSetPoint1(quad, a1);
    CoreQuadView__OnSetPoint2(quad, a2);
    CoreQuadView__OnSetPoint3(quad, a3);
    CoreQuadView__OnSetPoint4(quad, a4);
    if (aRun) RunSignals();
  }
  static std::vector<float> Weights(const ViewsWarpView* aView) {
    return {aView->Corner1Z, aView->Corner2Z, aView->Corner3Z, aView->Corner4Z};
  }
};

TEST_F(WarpViews, StartWithTheirDefaults) {
  ViewsWarpView* view = Locked(VnNew<ViewsWarpView>());
  EXPECT_EQ(VnBase<CoreView>(view)->ViewState, 0x3u);
  EXPECT_EQ(view->LastUpdate, 0);
  EXPECT_EQ(view->PendingUpdate, 0);
  EXPECT_EQ(view->SourceSize, P(0, 0));
  ViewsWarpImage* image = Locked(VnNew<ViewsWarpImage>());
  EXPECT_EQ(VnBase<CoreView>(image)->ViewState, 0x3u);
  EXPECT_EQ(VnCompColor(image->Color, Colour(255, 255, 255)), 0);
  EXPECT_EQ(image->Opacity, 255);
  EXPECT_EQ(image->CurrentFrame, -1);
  EXPECT_EQ(image->Animated, 0);
}

TEST_F(WarpViews, CornersTakeTheirPointsAndTheUpdateGivesTheWeights) {
  ViewsWarpView* view = NewShown<ViewsWarpView>();
  SetQuad(view, P(0, 0), P(100, 0), P(100, 100), P(0, 100), false);
  // Before the update: the points as floats, weight 1 (corner 1 stays at
  // the default (0, 0), which its setter leaves alone), one update pending.
  EXPECT_EQ(view->Corner2X, 100.0f);
  EXPECT_EQ(view->Corner3Y, 100.0f);
  EXPECT_EQ(Weights(view), (std::vector<float>{0.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(view->PendingUpdate, 69);
  EXPECT_TRUE(Invalidations().size() >= 1) << "the quad view's own setters";
  vncoretest::gCalls.clear();
  // Four points in one step: one update, one warp matrix made.
  const int32_t objects = VnNoOfObjects;
  VnProcessSignals();
  EXPECT_EQ(VnNoOfObjects, objects + 1);
  EXPECT_EQ(view->PendingUpdate, 0);
  EXPECT_EQ(view->LastUpdate, 69);
  EXPECT_EQ(Weights(view), (std::vector<float>{240.0f, 240.0f, 240.0f, 240.0f}));
  EXPECT_EQ(Invalidations(), std::vector<VnRect>{CoreView__GetClipping(VnBase<CoreView>(view))});

  // The trapezoid: g = 0, h = -0.4.
  SetQuad(view, P(20, 0), P(80, 0), P(100, 100), P(0, 100));
  const std::vector<float> expected = {240.0f, 240.0f, 144.0f, 144.0f};
  for (int i = 0; i < 4; i++) EXPECT_NEAR(Weights(view)[i], expected[i], 1e-3f) << "corner " << i + 1;

  // An unchanged point posts nothing.
  CoreQuadView__OnSetPoint2(VnBase<CoreQuadView>(view), P(80, 0));
  EXPECT_EQ(view->PendingUpdate, 0);
  EXPECT_EQ(VnAnyPendingSignals(), 0);
}

TEST_F(WarpViews, WeightedCornersMeetWhereTheDiagonalsCross) {
  // A projective map sends the centre of the unit square to the crossing of
  // the quad's diagonals; with the weights as homogeneous coordinates that
  // point is the weighted mean of the corners.
  std::mt19937 random(15);
  std::uniform_int_distribution<int32_t> jitter(-40, 40);
  ViewsWarpView* view = NewShown<ViewsWarpView>();
  for (int round = 0; round < 200; round++) {
    const VnPoint p[4] = {P(100 + jitter(random), 100 + jitter(random)),
                          P(300 + jitter(random), 100 + jitter(random)),
                          P(300 + jitter(random), 250 + jitter(random)),
                          P(100 + jitter(random), 250 + jitter(random))};
    SetQuad(view, p[0], p[1], p[2], p[3]);
    const std::vector<float> w = Weights(view);
    double sx = 0, sy = 0, sw = 0;
    for (int i = 0; i < 4; i++) {
      sx += w[i] * p[i].X;
      sy += w[i] * p[i].Y;
      sw += w[i];
    }
    // The diagonals 1-3 and 2-4 in double precision.
    const double d1x = p[2].X - p[0].X, d1y = p[2].Y - p[0].Y;
    const double d2x = p[3].X - p[1].X, d2y = p[3].Y - p[1].Y;
    const double t = ((p[1].X - p[0].X) * d2y - (p[1].Y - p[0].Y) * d2x) / (d1x * d2y - d1y * d2x);
    EXPECT_NEAR(sx / sw, p[0].X + t * d1x, 0.01) << "round " << round;
    EXPECT_NEAR(sy / sw, p[0].Y + t * d1y, 0.01) << "round " << round;
  }
}

TEST_F(WarpViews, ADegenerateQuadKeepsItsWeights) {
  ViewsWarpView* view = NewShown<ViewsWarpView>();
  SetQuad(view, P(0, 0), P(100, 0), P(100, 100), P(0, 100));
  vncoretest::gCalls.clear();
  // Corner 3 on the line from corner 2 to corner 4.
  CoreQuadView__OnSetPoint3(VnBase<CoreQuadView>(view), P(50, 50));
  RunSignals();
  EXPECT_EQ(Weights(view), (std::vector<float>{240.0f, 240.0f, 1.0f, 240.0f}));
  EXPECT_EQ(view->LastUpdate, 69);
  EXPECT_FALSE(Invalidations().empty()) << "redrawn all the same";
}

TEST_F(WarpViews, TheSourceSizeFollowsTheBitmap) {
  ViewsWarpImage* image = NewShown<ViewsWarpImage>();
  ViewsWarpView* warp = VnBase<ViewsWarpView>(image);
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  ResourcesBitmap* source = VnBase<ResourcesBitmap>(canvas);
  ResourcesBitmap__OnSetFrameSize(source, P(40, 30));
  ViewsWarpImage_OnSetBitmap(image, source);
  EXPECT_EQ(warp->SourceSize, P(40, 30)) << "taken over at once";
  EXPECT_FALSE(Invalidations().empty());

  // The canvas (mutable) notifies: the size follows and the view redraws.
  ResourcesBitmap__OnSetFrameSize(source, P(64, 48));
  vncoretest::gCalls.clear();
  VnNotifyObjObservers(VnObj(canvas), 0);
  RunSignals();
  EXPECT_EQ(warp->SourceSize, P(64, 48));
  EXPECT_EQ(Invalidations().size(), 1u);
  // Unchanged and no corner update yet: nothing to redraw.
  vncoretest::gCalls.clear();
  VnNotifyObjObservers(VnObj(canvas), 0);
  RunSignals();
  EXPECT_TRUE(Invalidations().empty());
  // After a corner update every notification redraws.
  SetQuad(warp, P(0, 0), P(50, 0), P(50, 50), P(0, 50));
  vncoretest::gCalls.clear();
  VnNotifyObjObservers(VnObj(canvas), 0);
  RunSignals();
  EXPECT_EQ(Invalidations().size(), 1u);

  ViewsWarpImage_OnSetBitmap(image, nullptr);
  EXPECT_EQ(warp->SourceSize, P(0, 0));
  vncoretest::gCalls.clear();
  VnNotifyObjObservers(VnObj(canvas), 0);
  RunSignals();
  EXPECT_TRUE(Invalidations().empty()) << "no longer observed";
}

TEST_F(WarpViews, ColourAndOpacityRedrawTheClippingArea) {
  ViewsWarpImage* image = NewShown<ViewsWarpImage>();
  SetQuad(VnBase<ViewsWarpView>(image), P(10, 10), P(90, 20), P(80, 70), P(20, 60));
  const VnRect clipping = CoreView__GetClipping(VnBase<CoreView>(image));
  vncoretest::gCalls.clear();
  ViewsWarpImage_OnSetColor(image, Colour(1, 2, 3));
  ViewsWarpImage_OnSetColor(image, Colour(1, 2, 3));
  ViewsWarpImage_OnSetOpacity(image, 300);
  EXPECT_EQ(image->Opacity, 255) << "clamped: unchanged";
  ViewsWarpImage_OnSetOpacity(image, -2);
  EXPECT_EQ(image->Opacity, 0);
  EXPECT_EQ(Invalidations(), (std::vector<VnRect>{clipping, clipping}));
}

TEST_F(WarpViews, AnAnimationStartsAtFrameZero) {
  ViewsWarpImage* image = NewShown<ViewsWarpImage>();
  ViewsWarpImage_OnSetBitmap(image, Locked(VnLoadResourceOf<ResourcesBitmap>(&TestSpinner)));
  ViewsWarpImage_OnSetAnimated(image, 1);
  ASSERT_NE(image->Timer, nullptr);
  CoreTimer* timer = VnBase<CoreTimer>(image->Timer);
  vncoretest::gCalls.clear();
  RunSignals();
  EXPECT_EQ(image->CurrentFrame, 0);
  EXPECT_EQ((uint32_t)image->StartTime, timer->Time);
  EXPECT_EQ(Invalidations().size(), 1u);
  const uint32_t t0 = timer->Time;
  const std::vector<std::pair<uint32_t, int32_t>> steps = {{50, 0}, {100, 1}, {399, 3}, {450, 0}};
  for (const auto& step : steps) {
    vncoretest::gCalls.clear();
    const int32_t before = image->CurrentFrame;
    vntest::SetTicks(t0 + step.first);
    CoreTimer__Trigger(timer);
    RunSignals();
    EXPECT_EQ(image->CurrentFrame, step.second) << step.first << " ms";
    EXPECT_EQ(Invalidations().size(), before == step.second ? 0u : 1u) << step.first << " ms";
  }
  ViewsWarpImage_OnSetAnimated(image, 0);
  EXPECT_EQ(image->Timer, nullptr);
  EXPECT_EQ(image->CurrentFrame, -1);
}

TEST_F(WarpViews, DrawsTheBitmapWarpedOntoTheWeightedCorners) {
  ResourcesBitmap* landscape = Locked(VnLoadResourceOf<ResourcesBitmap>(&TestLandscape));
  ViewsWarpImage* image = NewShown<ViewsWarpImage>();
  ViewsWarpView* warp = VnBase<ViewsWarpView>(image);
  auto canvas = [&] {
    GraphicsCanvas* c = Locked(VnNew<GraphicsCanvas>());
    ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(c), P(120, 100));
    const VnColor ground = Colour(30, 30, 60);
    GraphicsCanvas_FillRectangle(c, kAnywhere, R(0, 0, 120, 100), ground, ground, ground, ground, 0);
    return c;
  };
  auto pixels = [](GraphicsCanvas* c) {
    return vntest::FramePixels(ResourcesBitmapHandle(VnBase<ResourcesBitmap>(c)), 0);
  };
  SetQuad(warp, P(30, 5), P(80, 5), P(110, 90), P(0, 90));
  GraphicsCanvas* blank = canvas();
  GraphicsCanvas* drawn = canvas();
  CoreView__Draw(VnBase<CoreView>(image), drawn, kAnywhere, P(4, 2), 255, 1);
  EXPECT_EQ(pixels(drawn), pixels(blank)) << "no bitmap: nothing";

  ViewsWarpImage_OnSetBitmap(image, landscape);
  ViewsWarpImage_OnSetOpacity(image, 200);
  ViewsWarpImage_OnSetColor(image, Colour(255, 230, 200, 240));
  drawn = canvas();
  CoreView__Draw(VnBase<CoreView>(image), drawn, kAnywhere, P(4, 2), 128, 1);
  // k = ((200 x 129) >> 8) + 1 = 101; alpha 240 x 101 >> 8 = 94.
  GraphicsCanvas* reference = canvas();
  const VnColor k = Colour(255, 230, 200, 94);
  GraphicsCanvas_WarpBitmap(reference, kAnywhere, 34.0f, 7.0f, warp->Corner1Z, 84.0f, 7.0f, warp->Corner2Z,
                            114.0f, 92.0f, warp->Corner3Z, 4.0f, 92.0f, warp->Corner4Z, landscape, 0,
                            R(0, 0, 80, 50), k, k, k, k, 1, 1);
  EXPECT_EQ(pixels(drawn), pixels(reference));
  EXPECT_NE(pixels(drawn), pixels(blank));

  // Not AlphaBlended: drawn unblended.
  VnBase<CoreView>(image)->ViewState &= ~CoreViewStateAlphaBlended;
  drawn = canvas();
  CoreView__Draw(VnBase<CoreView>(image), drawn, kAnywhere, P(4, 2), 128, 1);
  reference = canvas();
  GraphicsCanvas_WarpBitmap(reference, kAnywhere, 34.0f, 7.0f, warp->Corner1Z, 84.0f, 7.0f, warp->Corner2Z,
                            114.0f, 92.0f, warp->Corner3Z, 4.0f, 92.0f, warp->Corner4Z, landscape, 0,
                            R(0, 0, 80, 50), k, k, k, k, 0, 1);
  EXPECT_EQ(pixels(drawn), pixels(reference));

  // A frame not below the bitmap's frames: nothing.
  image->CurrentFrame = 1;
  drawn = canvas();
  CoreView__Draw(VnBase<CoreView>(image), drawn, kAnywhere, P(4, 2), 255, 1);
  EXPECT_EQ(pixels(drawn), pixels(blank));
}

TEST_F(WarpViews, Census) {
  vntest::ClassCensus({VN_CENSUS(ViewsWarpView), VN_CENSUS(ViewsWarpImage)});
}

// A picture lying in perspective like a poster on the floor, and one tilted
// away to the right, over a dark ground.
class WarpScreen : public vntest::ScreenTest {};

TEST_F(WarpScreen, APictureInPerspective) {
  CoreGroup* root = VnBase<CoreGroup>(root_);
  ViewsRectangle* ground = VnNew<ViewsRectangle>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(ground), R(0, 0, 480, 272));
  ViewsRectangle_OnSetColorTL(ground, Colour(20, 24, 48));
  ViewsRectangle_OnSetColorTR(ground, Colour(20, 24, 48));
  ViewsRectangle_OnSetColorBR(ground, Colour(70, 60, 90));
  ViewsRectangle_OnSetColorBL(ground, Colour(70, 60, 90));
  CoreGroup__Add(root, VnBase<CoreView>(ground), 0);
  ResourcesBitmap* landscape = VnLoadResourceOf<ResourcesBitmap>(&TestLandscape);
  auto add = [&](VnPoint a1, VnPoint a2, VnPoint a3, VnPoint a4) {
    ViewsWarpImage* image = VnNew<ViewsWarpImage>();
    ViewsWarpImage_OnSetBitmap(image, landscape);
    CoreQuadView* quad = VnBase<CoreQuadView>(image);
    CoreQuadView__OnSetPoint1(quad, a1);
    CoreQuadView__OnSetPoint2(quad, a2);
    CoreQuadView__OnSetPoint3(quad, a3);
    CoreQuadView__OnSetPoint4(quad, a4);
    CoreGroup__Add(root, VnBase<CoreView>(image), 0);
    return image;
  };
  add(P(70, 110), P(210, 110), P(250, 250), P(30, 250));
  ViewsWarpImage* tilted = add(P(280, 30), P(440, 70), P(440, 190), P(280, 240));
  ViewsWarpImage_OnSetOpacity(tilted, 220);
  for (int i = 0; i < 3; i++) VnProcessSignals();
  EXPECT_FALSE(VnIsRectEmpty(screen_.Update()));
  Golden("warp_perspective");
}

}  // namespace
