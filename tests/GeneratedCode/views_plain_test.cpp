// The plain views of the unit Views and the device base class: defaults;
// each view draws exactly what the canvas call its appearance asks for
// (opacity, corner colours, blending, offsets), an unscaled image fading
// with its Opacity as a scaled one does; the content area of an image by
// alignment and scaling, AutoSize; the missing edges of a frame sliding in
// past NoEdgesLimit; the setters' invalidations and clamps; bitmap and path
// observers; frame animation on the shared effect timer (first frame,
// wrap of the period, a tick crossing 2^32, a bitmap that proves not to be
// animated); a golden screen of every plain view; the census.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Templates.h"
#include "TestCheckBadge.h"
#include "TestDiamondTile.h"
#include "TestLandscape.h"
#include "TestMarkedFrame.h"
#include "TestSpinner.h"
#include "Views.h"
#include "support/core/screen_test.h"
#include "support/vnclass_census.h"
#include "support/vnsink_fixture.h"
#include "support/vngolden.h"

// Lets gtest's EXPECT_EQ compare VnColor values directly: two colours count as equal when
// VnCompColor reports 0 for them.
inline bool operator==(VnColor a, VnColor b) { return VnCompColor(a, b) == 0; }

namespace {

using vncoretest::Invalidations;
using vncoretest::P;
using vncoretest::R;

// Builds a colour from plain ints, opaque unless an alpha is given. The casts to uint8_t are
// needed because int arguments in a brace initialiser of byte fields would be a narrowing error.
VnColor C(int r, int g, int b, int a = 255) {
  return VnColor{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}

const VnColor kWhite = {255, 255, 255, 255};
const VnColor kGround = {40, 40, 40, 255};
// A clip rectangle far larger than any canvas in these tests, so clipping never cuts what a view
// or a reference call draws.
const VnRect kWholePlane = {-10000, -10000, 10000, 10000};
// Tick count handed to the sink fixture. ANewBitmapRestartsARunningAnimation reckons its ticks
// from it (kStart + 230, kStart + 340).
constexpr uint32_t kStart = 10000;

// Fixture for the plain views. The helpers keep every object they make locked, so nothing created
// in a test is collected before the test ends.
class PlainViews : public vncoretest::SinkViewTest {
 protected:
  PlainViews() : SinkViewTest(kStart) {}

  // A view of class T (Bounds given to rectangle views), kept by a lock.
  template <class T>
  T* NewView(VnRect aBounds = R(0, 0, 0, 0)) {
    T* view = Locked(VnNew<T>());
    // Only rectangle views take Bounds; a line view is placed by its points, so aBounds is ignored
    // for it. The if constexpr drops the call at compile time for classes that do not derive from
    // CoreRectView.
    if constexpr (VnDerivesFrom<T, CoreRectView>())
      CoreRectView__OnSetBounds(VnBase<CoreRectView>(view), aBounds);
    return view;
  }

  // A native canvas of the size, filled with aGround.
  GraphicsCanvas* NewCanvas(int32_t aWidth, int32_t aHeight, VnColor aGround = kGround) {
    GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
    ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(canvas), P(aWidth, aHeight));
    // The ground is filled with blending off (last argument 0), so every pixel holds exactly
    // aGround whatever its alpha. A drawn canvas and its reference therefore start identical.
    GraphicsCanvas_FillRectangle(canvas, kWholePlane, R(0, 0, aWidth, aHeight), aGround, aGround, aGround,
                                 aGround, 0);
    return canvas;
  }
  // Frame 0 of the canvas as packed 32-bit pixels, row by row; callers index it as y × width + x.
  static std::vector<uint32_t> Pixels(GraphicsCanvas* aCanvas) {
    return vntest::FramePixels(ResourcesBitmapHandle(VnBase<ResourcesBitmap>(aCanvas)), 0);
  }

  ResourcesBitmap* Load(const VnVariantTable* aResource) {
    return Locked(VnLoadResourceOf<ResourcesBitmap>(aResource));
  }
};

// --- defaults -------------------------------------------------------------------

TEST_F(PlainViews, StartWithTheirDefaults) {
  ViewsLine* line = NewView<ViewsLine>();
  EXPECT_EQ(line->Color, kWhite);
  // The whole view-state word is compared, so a change to any default state bit shows up here.
  EXPECT_EQ(VnBase<CoreView>(line)->ViewState, 0x103u);

  ViewsRectangle* rectangle = NewView<ViewsRectangle>();
  for (VnColor c : {rectangle->Color, rectangle->ColorTL, rectangle->ColorTR, rectangle->ColorBR,
                    rectangle->ColorBL})
    EXPECT_EQ(c, kWhite);

  ViewsBorder* border = NewView<ViewsBorder>();
  EXPECT_EQ(border->Width, 1);
  EXPECT_EQ(ViewsBorder_OnGetColor(border), kWhite);

  ViewsFrame* frame = NewView<ViewsFrame>();
  EXPECT_EQ(frame->Timer, nullptr);
  EXPECT_EQ(frame->Bitmap, nullptr);
  // CurrentFrame -1 means no animation step has picked a frame. The animation tests show it
  // returning to -1 when Animated is switched off and the still frame shows again.
  EXPECT_EQ(frame->CurrentFrame, -1);
  EXPECT_EQ(frame->Edges, 0x1Fu);
  EXPECT_EQ(frame->FrameNumber, 0);
  EXPECT_EQ(frame->NoEdgesLimit, P(0, 0));
  EXPECT_EQ(frame->Animated, 0);
  EXPECT_EQ(frame->Color, kWhite);

  ViewsImage* image = NewView<ViewsImage>();
  EXPECT_EQ(image->CurrentFrame, -1);
  EXPECT_EQ(image->Alignment, 0x12u);
  EXPECT_EQ(ViewsImage_OnGetOpacity(image), 255);
  EXPECT_EQ(image->AutoSize, 0);
  EXPECT_EQ(image->Animated, 0);
  EXPECT_EQ(ViewsImage_OnGetVisible(image), 1);

  ViewsWallpaper* wallpaper = NewView<ViewsWallpaper>();
  EXPECT_EQ(wallpaper->CurrentFrame, -1);
  EXPECT_EQ(wallpaper->Color, kWhite);

  ViewsStrokePath* stroke = NewView<ViewsStrokePath>();
  EXPECT_EQ(stroke->Path, nullptr);
  EXPECT_EQ(stroke->Width, 1.0f);

  // The device base class adds nothing to XObject.
  EXPECT_EQ(sizeof(TemplatesDeviceClass), sizeof(XObject));
  // Besides having the size of XObject, the device class must be a class of its own: an instance
  // reports TemplatesDeviceClass, not its base.
  TemplatesDeviceClass* device = Locked(VnNew<TemplatesDeviceClass>());
  EXPECT_EQ(VnClassOf(VnObj(device)), VN_CLASS(TemplatesDeviceClass));
}

// --- drawing --------------------------------------------------------------------

// A view drawn into one canvas and the canvas call it stands for into
// another: the pixels must be the same.
struct DrawCase {
  // Case name for SCOPED_TRACE; it also states the expected arithmetic.
  const char* Name;
  // Built lazily inside the loop, so each case gets a fresh view in the fixture's locks.
  std::function<CoreView*()> View;
  // Opacity, Blend and Offset are passed unchanged to CoreView__Draw; Reference then makes the
  // single canvas call those settings should amount to.
  int32_t Opacity;
  VnBool Blend;
  VnPoint Offset;
  std::function<void(GraphicsCanvas*)> Reference;
};

TEST_F(PlainViews, DrawWhatTheirAppearanceAsksOfTheCanvas) {
  ResourcesBitmap* frame = Load(&TestMarkedFrame);
  ResourcesBitmap* landscape = Load(&TestLandscape);
  ResourcesBitmap* tile = Load(&TestDiamondTile);
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  // Room for 4 points in sub-path 0. The path is asserted to initialise so later cases never
  // stroke an empty path.
  ASSERT_TRUE(GraphicsPath_InitSubPath(path, 0, 4));
  GraphicsPath_Begin(path, 0, 4.0f, 4.0f);
  GraphicsPath_AddLine(path, 0, 60.0f, 10.0f);
  GraphicsPath_AddLine(path, 0, 20.0f, 50.0f);
  const VnColor red = C(255, 0, 0);

  const std::vector<DrawCase> cases = {
      {"line: alpha (255 x 101) >> 8 = 100 at opacity 100, moved by the offset",
       [&] {
         ViewsLine* v = NewView<ViewsLine>();
         CoreLineView_OnSetPoint1(VnBase<CoreLineView>(v), P(2, 3));
         CoreLineView_OnSetPoint2(VnBase<CoreLineView>(v), P(60, 30));
         ViewsLine_OnSetColor(v, C(200, 40, 40));
         return VnBase<CoreView>(v);
       },
       100, 1, P(5, 7),
       [&](GraphicsCanvas* c) {
         // The offset (5, 7) moves the points (2, 3) and (60, 30) to (7, 10) and (65, 37). The
         // alpha comes from 255 × (100 + 1) >> 8 = 100.
         GraphicsCanvas_DrawLine(c, kWholePlane, P(7, 10), P(65, 37), C(200, 40, 40, 100),
                                 C(200, 40, 40, 100), 1);
       }},
      {"rectangle with white corners: Color everywhere",
       [&] {
         // Only Color is set and the corner colours stay white, so each corner gets Color
         // unchanged.
         ViewsRectangle* v = NewView<ViewsRectangle>(R(5, 5, 60, 40));
         ViewsRectangle_OnSetColor(v, C(10, 120, 230, 200));
         return VnBase<CoreView>(v);
       },
       255, 1, P(0, 0),
       [&](GraphicsCanvas* c) {
         const VnColor k = C(10, 120, 230, 200);
         GraphicsCanvas_FillRectangle(c, kWholePlane, R(5, 5, 60, 40), k, k, k, k, 1);
       }},
      {"rectangle: red top-left modulated by (255, 255, 255, 128)",
       [&] {
         ViewsRectangle* v = NewView<ViewsRectangle>(R(0, 0, 64, 48));
         ViewsRectangle_OnSetColorTL(v, red);
         ViewsRectangle_OnSetColor(v, C(255, 255, 255, 128));
         return VnBase<CoreView>(v);
       },
       255, 1, P(0, 0),
       [&](GraphicsCanvas* c) {
         const VnColor w = C(255, 255, 255, 128);
         // Red (255, 0, 0, 255) modulated by (255, 255, 255, 128) keeps its RGB, because each
         // channel is scaled by 255, and takes alpha 128. White corners modulated give Color
         // itself.
         GraphicsCanvas_FillRectangle(c, kWholePlane, R(0, 0, 64, 48), C(255, 0, 0, 128), w, w, w, 1);
       }},
      {"rectangle: corner colours as they are under a white Color, opacity 128",
       [&] {
         ViewsRectangle* v = NewView<ViewsRectangle>(R(0, 0, 64, 48));
         ViewsRectangle_OnSetColorTL(v, red);
         ViewsRectangle_OnSetColorTR(v, C(0, 255, 0));
         ViewsRectangle_OnSetColorBR(v, C(0, 0, 255, 100));
         ViewsRectangle_OnSetColorBL(v, C(255, 255, 0));
         return VnBase<CoreView>(v);
       },
       128, 1, P(0, 0),
       [&](GraphicsCanvas* c) {  // alphas x 129 >> 8
         // 255 × 129 = 32895, which >> 8 gives 128. The bottom-right alpha 100 × 129 = 12900 gives
         // 50.
         GraphicsCanvas_FillRectangle(c, kWholePlane, R(0, 0, 64, 48), C(255, 0, 0, 128), C(0, 255, 0, 128),
                                      C(0, 0, 255, 50), C(255, 255, 0, 128), 1);
       }},
      {"rectangle: opacity 0 multiplies the alpha by 1/256",
       [&] {
         ViewsRectangle* v = NewView<ViewsRectangle>(R(0, 0, 64, 48));
         ViewsRectangle_OnSetColor(v, red);
         return VnBase<CoreView>(v);
       },
       0, 0, P(0, 0),
       [&](GraphicsCanvas* c) {
         // Opacity 0 gives the factor 0 + 1 = 1, so 255 × 1 >> 8 = 0. Drawn unblended, the fill
         // still changes the canvas, as the check after the draw requires.
         GraphicsCanvas_FillRectangle(c, kWholePlane, R(0, 0, 64, 48), C(255, 0, 0, 0), C(255, 0, 0, 0),
                                      C(255, 0, 0, 0), C(255, 0, 0, 0), 0);
       }},
      {"rectangle without AlphaBlended draws unblended",
       [&] {
         ViewsRectangle* v = NewView<ViewsRectangle>(R(0, 0, 64, 48));
         ViewsRectangle_OnSetColor(v, C(0, 200, 0, 100));
         // Clearing the AlphaBlended state bit makes the view draw unblended even though
         // CoreView__Draw is called with Blend 1.
         VnBase<CoreView>(v)->ViewState &= ~CoreViewStateAlphaBlended;
         return VnBase<CoreView>(v);
       },
       255, 1, P(0, 0),
       [&](GraphicsCanvas* c) {
         const VnColor k = C(0, 200, 0, 100);
         GraphicsCanvas_FillRectangle(c, kWholePlane, R(0, 0, 64, 48), k, k, k, k, 0);
       }},
      {"border of width 3, opacity 128",
       [&] {
         ViewsBorder* v = NewView<ViewsBorder>(R(4, 6, 70, 50));
         ViewsBorder_OnSetWidth(v, 3);
         ViewsBorder_OnSetColor(v, C(250, 160, 20));
         return VnBase<CoreView>(v);
       },
       128, 1, P(2, 1),
       [&](GraphicsCanvas* c) {
         const VnColor k = C(250, 160, 20, 128);
         // Bounds (4, 6, 70, 50) moved by (2, 1) give (6, 7, 72, 51). The alpha is 255 × 129 >> 8
         // = 128.
         GraphicsCanvas_DrawBorder(c, kWholePlane, R(6, 7, 72, 51), 3, k, k, k, k, 1);
       }},
      {"frame: every edge, frame number of the bitmap",
       [&] {
         ViewsFrame* v = NewView<ViewsFrame>(R(3, 3, 75, 55));
         ViewsFrame_OnSetBitmap(v, frame);
         ViewsFrame_OnSetColor(v, C(255, 255, 255, 200));
         return VnBase<CoreView>(v);
       },
       200, 1, P(0, 0),
       [&](GraphicsCanvas* c) {  // 200 x 201 >> 8 = 157
         const VnColor k = C(255, 255, 255, 157);
         // Frame number 0, all edges 0x1F. The view's opacity 200 scales the alpha 200 of Color,
         // not 255.
         GraphicsCanvas_DrawBitmapFrame(c, kWholePlane, frame, 0, R(3, 3, 75, 55), 0x1F, k, k, k, k, 1);
       }},
      {"image at its own size with Opacity 128: copied with the alpha scaled",
       [&] {
         ViewsImage* v = NewView<ViewsImage>(R(0, 0, 80, 50));
         ViewsImage_OnSetBitmap(v, landscape);
         ViewsImage_OnSetOpacity(v, 128);
         return VnBase<CoreView>(v);
       },
       255, 1, P(0, 0),
       [&](GraphicsCanvas* c) {  // k = ((128 x 256) >> 8) + 1 = 129, 255 x 129 >> 8 = 128
         const VnColor k = C(255, 255, 255, 128);
         // The bounds equal the bitmap's 80 × 50, so the view copies rather than scales, and
         // Opacity alone fades the alpha.
         GraphicsCanvas_CopyBitmap(c, kWholePlane, landscape, 0, R(0, 0, 80, 50), P(0, 0), k, k, k, k, 1);
       }},
      {"image centred in larger bounds: copied from outside the bitmap",
       [&] {
         ViewsImage* v = NewView<ViewsImage>(R(0, 0, 90, 60));
         ViewsImage_OnSetBitmap(v, landscape);
         return VnBase<CoreView>(v);
       },
       255, 1, P(1, 2),
       [&](GraphicsCanvas* c) {
         // The default centred alignment puts 80 × 50 in 90 × 60 at (90 − 80) / 2 = 5 and (60 −
         // 50) / 2 = 5. So the source origin is (−5, −5), and the offset (1, 2) moves the
         // destination to (1, 2, 91, 62).
         GraphicsCanvas_CopyBitmap(c, kWholePlane, landscape, 0, R(1, 2, 91, 62), P(-5, -5), kWhite, kWhite,
                                   kWhite, kWhite, 1);
       }},
      {"image scaled to fit (factor 1.25) with Opacity 200 at opacity 100",
       [&] {
         ViewsImage* v = NewView<ViewsImage>(R(0, 0, 100, 70));
         ViewsImage_OnSetBitmap(v, landscape);
         ViewsImage_OnSetAlignment(v, 0x92);
         ViewsImage_OnSetOpacity(v, 200);
         return VnBase<CoreView>(v);
       },
       100, 1, P(0, 0),
       [&](GraphicsCanvas* c) {  // 80 x 50 -> 100 x 63 centred at y = 35 - 31
         // k = ((200 x 101) >> 8) + 1 = 79, alpha 255 x 79 >> 8 = 78
         const VnColor k = C(255, 255, 255, 78);
         // The factor is min(100 / 80, 70 / 50) = 1.25. The height becomes 50 × 1.25 = 62.5,
         // rounded to 63, and centring in 70 rows puts it at rows 4 to 67.
         GraphicsCanvas_ScaleBitmap(c, kWholePlane, landscape, 0, R(0, 4, 100, 67), R(0, 0, 80, 50), k, k, k,
                                    k, 1, 1);
       }},
      {"image stretched: scaled and filtered",
       [&] {
         ViewsImage* v = NewView<ViewsImage>(R(0, 0, 100, 70));
         ViewsImage_OnSetBitmap(v, landscape);
         ViewsImage_OnSetAlignment(v, 0x100);
         ViewsImage_OnSetColor(v, C(255, 200, 200));
         return VnBase<CoreView>(v);
       },
       255, 1, P(3, 0),
       [&](GraphicsCanvas* c) {
         const VnColor k = C(255, 200, 200);
         // Stretching ignores the aspect ratio: 80 × 50 fills the whole 100 × 70, moved 3 pixels
         // right by the offset. Color (255, 200, 200) passes unchanged at opacity 255.
         GraphicsCanvas_ScaleBitmap(c, kWholePlane, landscape, 0, R(3, 0, 103, 70), R(0, 0, 80, 50), k, k, k,
                                    k, 1, 1);
       }},
      {"wallpaper: the tile repeated from the top-left corner",
       [&] {
         ViewsWallpaper* v = NewView<ViewsWallpaper>(R(5, 5, 75, 55));
         ViewsWallpaper_OnSetBitmap(v, tile);
         return VnBase<CoreView>(v);
       },
       64, 1, P(0, 0),
       [&](GraphicsCanvas* c) {  // 255 x 65 >> 8 = 64
         const VnColor k = C(255, 255, 255, 64);
         // The whole 16 × 16 tile is repeated from the origin (0, 0) across the view's Bounds.
         GraphicsCanvas_TileBitmap(c, kWholePlane, tile, 0, R(5, 5, 75, 55), R(0, 0, 16, 16), P(0, 0), k, k, k,
                                   k, 1);
       }},
      {"stroke path: white, blended and antialiased whatever the view state",
       [&] {
         ViewsStrokePath* v = NewView<ViewsStrokePath>(R(2, 2, 70, 60));
         ViewsStrokePath_OnSetPath(v, path);
         ViewsStrokePath_OnSetWidth(v, 3.5f);
         VnBase<CoreView>(v)->ViewState &= ~CoreViewStateAlphaBlended;
         return VnBase<CoreView>(v);
       },
       100, 0, P(0, 0),
       [&](GraphicsCanvas* c) {  // (101 x 255) >> 8 = 100
         const VnColor k = C(255, 255, 255, 100);
         // The reference passes blend and antialiasing as 1 although the view's AlphaBlended bit
         // is cleared and Draw gets Blend 0. The stroke path ignores both.
         GraphicsCanvas_StrokePath(c, kWholePlane, path, R(2, 2, 70, 60), 0, P(0, 0), 3.5f, 0, 0, 0, 3.0f, k,
                                   k, k, k, 1, 1);
       }},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.Name);
    GraphicsCanvas* drawn = NewCanvas(110, 80);
    GraphicsCanvas* reference = NewCanvas(110, 80);
    // The same view is drawn through the generic CoreView__Draw entry, so the class's own draw
    // method is what is being compared.
    CoreView__Draw(c.View(), drawn, kWholePlane, c.Offset, c.Opacity, c.Blend);
    c.Reference(reference);
    const std::vector<uint32_t> a = Pixels(drawn);
    const std::vector<uint32_t> b = Pixels(reference);
    ASSERT_EQ(a.size(), b.size());
    size_t differing = 0;
    // Counting the differing pixels keeps the failure message short; comparing the vectors
    // directly would print the whole canvas.
    for (size_t i = 0; i < a.size(); i++) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0u);
    // Guards against a case passing only because both the view and the reference drew nothing.
    EXPECT_NE(a, Pixels(NewCanvas(110, 80))) << "the case draws something";
  }
}

TEST_F(PlainViews, AnUnscaledImageFadesWithItsOpacity) {
  ResourcesBitmap* landscape = Load(&TestLandscape);
  ViewsImage* image = NewView<ViewsImage>(R(0, 0, 80, 50));
  ViewsImage_OnSetBitmap(image, landscape);
  auto centre = [&](int32_t aOpacity) {
    ViewsImage_OnSetOpacity(image, aOpacity);
    GraphicsCanvas* canvas = NewCanvas(80, 50, C(0, 0, 0));
    CoreView__Draw(VnBase<CoreView>(image), canvas, kWholePlane, P(0, 0), 255, 1);
    // The canvas is black, so the blended blue channel grows with the image's alpha: about half at
    // Opacity 128, and 0 at Opacity 0, where ((0 × 256) >> 8) + 1 = 1 and 255 × 1 >> 8 = 0.
    return Pixels(canvas).at(45 * 80 + 40) & 0xFF;  // blue of the lake
  };
  const uint32_t full = centre(255);
  const uint32_t half = centre(128);
  const uint32_t none = centre(0);
  EXPECT_GT(full, 100u);
  // A tolerance of 2 allows for the >> 8 rounding in the alpha arithmetic.
  EXPECT_NEAR((double)half, full / 2.0, 2.0);
  EXPECT_EQ(none, 0u);
}

TEST_F(PlainViews, DrawNothingWithoutSomethingToShow) {
  ResourcesBitmap* landscape = Load(&TestLandscape);
  const std::vector<std::function<CoreView*()>> views = {
      [&] {  // a line whose points coincide
        ViewsLine* v = NewView<ViewsLine>();
        CoreLineView_OnSetPoint1(VnBase<CoreLineView>(v), P(10, 10));
        CoreLineView_OnSetPoint2(VnBase<CoreLineView>(v), P(10, 10));
        return VnBase<CoreView>(v);
      },
      [&] { return VnBase<CoreView>(NewView<ViewsFrame>(R(0, 0, 50, 50))); },
      [&] { return VnBase<CoreView>(NewView<ViewsImage>(R(0, 0, 50, 50))); },
      [&] { return VnBase<CoreView>(NewView<ViewsWallpaper>(R(0, 0, 50, 50))); },
      [&] { return VnBase<CoreView>(NewView<ViewsStrokePath>(R(0, 0, 50, 50))); },
      [&] {  // a frame number not below the bitmap's frames
        ViewsImage* v = NewView<ViewsImage>(R(0, 0, 50, 50));
        ViewsImage_OnSetBitmap(v, landscape);
        ViewsImage_OnSetFrameNumber(v, 1);
        return VnBase<CoreView>(v);
      },
      [&] {
        ViewsFrame* v = NewView<ViewsFrame>(R(0, 0, 50, 50));
        ViewsFrame_OnSetBitmap(v, landscape);
        ViewsFrame_OnSetFrameNumber(v, 3);
        return VnBase<CoreView>(v);
      },
      [&] {
        ViewsWallpaper* v = NewView<ViewsWallpaper>(R(0, 0, 50, 50));
        ViewsWallpaper_OnSetBitmap(v, landscape);
        ViewsWallpaper_OnSetFrameNumber(v, 1);
        return VnBase<CoreView>(v);
      },
      [&] {  // an image in bounds of no size, scaled
        ViewsImage* v = NewView<ViewsImage>(R(0, 0, 0, 0));
        ViewsImage_OnSetBitmap(v, landscape);
        ViewsImage_OnSetAlignment(v, 0x80);
        return VnBase<CoreView>(v);
      },
  };
  // Reference pixels of an untouched canvas; every view must leave its canvas exactly like this.
  const std::vector<uint32_t> ground = Pixels(NewCanvas(60, 60));
  for (size_t i = 0; i < views.size(); i++) {
    SCOPED_TRACE(i);
    GraphicsCanvas* canvas = NewCanvas(60, 60);
    CoreView__Draw(views[i](), canvas, kWholePlane, P(0, 0), 255, 1);
    EXPECT_EQ(Pixels(canvas), ground);
  }
}

// --- image content area -----------------------------------------------------------

struct ContentCase {
  // Alignment bits as the table comments name them: 0x80 fit, 0x40 fill, 0x100 stretch. With no
  // scaling, the low bits place the bitmap at its own size.
  VnRect Bounds;
  VnSet Alignment;
  VnRect Content;
};

TEST_F(PlainViews, TheImageContentFollowsAlignmentAndScaling) {
  // A bitmap of 20 x 10 (a canvas of that size).
  GraphicsCanvas* bitmap = Locked(VnNew<GraphicsCanvas>());
  // A canvas given only a frame size acts as a 20 × 10 bitmap; only its size matters for the
  // content area.
  ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(bitmap), P(20, 10));
  // Fit scales 20 × 10 by min(100 / 20, 100 / 10) = 5 to 100 × 50, and fill scales by the larger
  // factor 10 to 200 × 100. Unscaled and centred, the bitmap sits at (100 − 20) / 2 = 40 and (100
  // − 10) / 2 = 45. In 101 × 33 the halves 40.5 and 11.5 truncate to 40 and 11. In width 7 the
  // factor 0.35 makes the height 3.5, rounded up to 4.
  const std::vector<ContentCase> cases = {
      {R(0, 0, 100, 100), 0x80, R(0, 0, 100, 50)},    // fit: factor 5
      {R(0, 0, 100, 100), 0x90, R(0, 25, 100, 75)},   // ... centred vertically
      {R(0, 0, 100, 100), 0x40, R(0, 0, 200, 100)},   // fill: factor 10
      {R(0, 0, 100, 100), 0x42, R(-50, 0, 150, 100)}, // ... centred horizontally
      {R(0, 0, 100, 100), 0x44, R(-100, 0, 100, 100)},
      {R(0, 0, 100, 100), 0xC0, R(0, 0, 200, 100)},   // fill before fit
      {R(0, 0, 100, 100), 0x180, R(0, 0, 100, 50)},   // fit before stretch
      {R(0, 0, 100, 100), 0x100, R(0, 0, 100, 100)},  // stretch
      {R(0, 0, 100, 100), 0x00, R(0, 0, 20, 10)},     // own size, top left
      {R(0, 0, 100, 100), 0x12, R(40, 45, 60, 55)},
      {R(0, 0, 100, 100), 0x24, R(80, 90, 100, 100)},
      {R(0, 0, 100, 100), 0x16, R(80, 45, 100, 55)},  // right before centre
      {R(10, 20, 110, 120), 0x12, R(50, 65, 70, 75)}, // moved by the Bounds
      {R(0, 0, 101, 33), 0x12, R(40, 11, 60, 21)},    // halves truncated
      {R(0, 0, 30, 100), 0x80, R(0, 0, 30, 15)},      // factor 1.5
      {R(0, 0, 7, 100), 0x80, R(0, 0, 7, 4)},         // 0.35 -> 3.5 rounded up
  };
  ViewsImage* image = NewView<ViewsImage>();
  // Without a bitmap the content area is empty rather than derived from the Bounds.
  EXPECT_EQ(ViewsImage_GetContentArea(image), R(0, 0, 0, 0)) << "no bitmap";
  ViewsImage_OnSetBitmap(image, VnBase<ResourcesBitmap>(bitmap));
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "bounds " << c.Bounds << " alignment 0x" << std::hex
                                    << c.Alignment);
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(image), c.Bounds);
    ViewsImage_OnSetAlignment(image, c.Alignment);
    EXPECT_EQ(ViewsImage_GetContentArea(image), c.Content);
  }
  // A bitmap whose frame size is 0 also yields an empty content area, so scaling never divides by
  // a zero size.
  ResourcesBitmap__OnSetFrameSize(VnBase<ResourcesBitmap>(bitmap), P(0, 0));
  EXPECT_EQ(ViewsImage_GetContentArea(image), R(0, 0, 0, 0)) << "a frame size of 0";
}

TEST_F(PlainViews, AutoSizeGivesTheImageTheAreaOfItsContent) {
  GraphicsCanvas* bitmap = Locked(VnNew<GraphicsCanvas>());
  ResourcesBitmap* source = VnBase<ResourcesBitmap>(bitmap);
  ResourcesBitmap__OnSetFrameSize(source, P(20, 10));
  // Shown places the view in an owner, as the notification later in this test needs.
  ViewsImage* image = Shown(NewView<ViewsImage>(R(0, 0, 100, 100)));
  ViewsImage_OnSetAutoSize(image, 1);
  // With no bitmap there is no content to size to, so switching AutoSize on leaves the Bounds
  // alone.
  EXPECT_EQ(VnBase<CoreRectView>(image)->Bounds, R(0, 0, 100, 100)) << "no bitmap yet";
  ViewsImage_OnSetBitmap(image, source);
  // The default centred alignment puts 20 × 10 in 100 × 100 at (40, 45), and AutoSize shrinks the
  // Bounds to exactly that area.
  EXPECT_EQ(VnBase<CoreRectView>(image)->Bounds, R(40, 45, 60, 55));

  // A mutable bitmap that changes its size notifies: AutoSize applies again.
  ResourcesBitmap__OnSetFrameSize(source, P(10, 4));
  // Changing the frame size does not by itself reach the view. The observer notification,
  // delivered by the signal pass, makes AutoSize apply again.
  VnNotifyObjObservers(VnObj(bitmap), 0);
  RunSignals();
  // The new 10 × 4 is centred in the current Bounds (40, 45, 60, 55), not the first 100 × 100: 40
  // + (20 − 10) / 2 = 45 and 45 + (10 − 4) / 2 = 48.
  EXPECT_EQ(VnBase<CoreRectView>(image)->Bounds, R(45, 48, 55, 52));

  // Switched off and on with a bitmap: the Bounds become the content area.
  ViewsImage_OnSetAutoSize(image, 0);
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(image), R(0, 0, 50, 50));
  // Recorded calls are cleared so only what the next setter does is in view.
  vncoretest::gCalls.clear();
  ViewsImage_OnSetAutoSize(image, 1);
  // Switching AutoSize on centres 10 × 4 in the 50 × 50 Bounds: (50 − 10) / 2 = 20 and (50 − 4) /
  // 2 = 23.
  EXPECT_EQ(VnBase<CoreRectView>(image)->Bounds, R(20, 23, 30, 27));
}

// --- frame edges ----------------------------------------------------------------------

struct EdgeCase {
  const char* Name;
  // Edge bits as the case names show: 0x1F has all edges; removing 0x01 drops the left edge, 0x04
  // the right, 0x02 the top.
  VnSet Edges;
  int32_t Width;  // of the view; NoEdgesLimit.x is 60
  int32_t Red;    // columns of the left edge visible in the middle row
  int32_t Blue;   // columns of the right edge
  // Edge pixels found outside the view's columns; always 0, since the clip hides the slid parts.
  int32_t RedOutside;
};

TEST_F(PlainViews, MissingFrameEdgesSlideInPastTheNoEdgesLimit) {
  ResourcesBitmap* frame = Load(&TestMarkedFrame);  // 30 x 30: parts of 10 pixels
  // Pixel values of the left and right edge parts of the marked frame, as Pixels returns them;
  // counting exact matches isolates each edge.
  const uint32_t kRed = 0xFFD03030u;
  const uint32_t kBlue = 0xFF3050D0u;
  // The shift d is 10 minus the excess over the limit, and never below 0. At width 65 the excess
  // is 5, so d = 5 and 10 − 5 = 5 columns show. With both edges missing, d is split and the left
  // gets the smaller half: d = 5 gives 2 and 3, so 8 and 7 columns show.
  const std::vector<EdgeCase> cases = {
      {"no left edge, not wider than the limit", 0x1E, 60, 0, 10, 0},
      {"no left edge, 5 wider: d = 5, half of it in view", 0x1E, 65, 5, 10, 0},
      {"no left edge, 10 wider: d = 0, all of it", 0x1E, 70, 10, 10, 0},
      {"no left edge, 15 wider", 0x1E, 75, 10, 10, 0},
      {"no right edge, 5 wider", 0x1B, 65, 10, 5, 0},
      {"neither, 4 wider: d = 6 split 3 and 3", 0x1A, 64, 7, 7, 0},
      {"neither, 5 wider: d = 5 split 2 and 3", 0x1A, 65, 8, 7, 0},
      {"both edges: no limit applies", 0x1F, 62, 10, 10, 0},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Views span rows 10 to 70, so row 40 crosses the middle left and right edge parts.
    ViewsFrame* view = NewView<ViewsFrame>(R(20, 10, 20 + c.Width, 70));
    ViewsFrame_OnSetBitmap(view, frame);
    ViewsFrame_OnSetEdges(view, c.Edges);
    // Only the x limit of 60 is set; with y 0 the vertical edges are left alone.
    ViewsFrame_OnSetNoEdgesLimit(view, P(60, 0));
    GraphicsCanvas* canvas = NewCanvas(140, 80);
    CoreView__Draw(VnBase<CoreView>(view), canvas, kWholePlane, P(0, 0), 255, 1);
    const std::vector<uint32_t> pixels = Pixels(canvas);
    int32_t red = 0, blue = 0, outside = 0;
    for (int32_t x = 0; x < 140; x++) {
      const uint32_t p = pixels[40 * 140 + x];
      const bool inside = x >= 20 && x < 20 + c.Width;
      red += p == kRed && inside;
      blue += p == kBlue && inside;
      outside += (p == kRed || p == kBlue) && !inside;
    }
    EXPECT_EQ(red, c.Red);
    EXPECT_EQ(blue, c.Blue);
    EXPECT_EQ(outside, c.RedOutside) << "the clip keeps the slid edges out of view";
  }

  // Vertically the same with the top and bottom edges: no top, 4 higher.
  ViewsFrame* view = NewView<ViewsFrame>(R(10, 10, 60, 74));
  ViewsFrame_OnSetBitmap(view, frame);
  ViewsFrame_OnSetEdges(view, 0x1D);
  ViewsFrame_OnSetNoEdgesLimit(view, P(0, 60));
  GraphicsCanvas* canvas = NewCanvas(80, 90);
  CoreView__Draw(VnBase<CoreView>(view), canvas, kWholePlane, P(0, 0), 255, 1);
  const std::vector<uint32_t> pixels = Pixels(canvas);
  int32_t green = 0;
  for (int32_t y = 0; y < 90; y++) green += pixels[y * 80 + 35] == 0xFF30A040u;
  // Height 64 against the limit 60: d = 10 − 4 = 6, so 4 of the top edge's 10 rows show in column
  // 35.
  EXPECT_EQ(green, 4);  // d = 10 - 4 = 6: the top edge 6 rows above, 4 in view
}

// --- setters ---------------------------------------------------------------------------

struct SetterCase {
  const char* Name;
  std::function<CoreView*()> View;
  // Each call applies the same value, so a second call must find nothing to change.
  std::function<void(CoreView*)> Change;  // the same change each call
  // Set only for the line case, whose invalidation covers its clipping area rather than Bounds.
  bool Clipping;                          // invalidates the clipping area
};

TEST_F(PlainViews, SettersInvalidateOnlyChangesOfViewsShownInAnOwner) {
  ResourcesBitmap* frame = Load(&TestMarkedFrame);
  ResourcesBitmap* landscape = Load(&TestLandscape);
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  const VnRect b = R(10, 20, 60, 50);
  auto rect = [&]() { return VnBase<CoreView>(NewView<ViewsRectangle>(b)); };
  auto border = [&]() { return VnBase<CoreView>(NewView<ViewsBorder>(b)); };
  auto frameView = [&]() { return VnBase<CoreView>(NewView<ViewsFrame>(b)); };
  auto image = [&]() { return VnBase<CoreView>(NewView<ViewsImage>(b)); };
  auto wallpaper = [&]() { return VnBase<CoreView>(NewView<ViewsWallpaper>(b)); };
  auto stroke = [&]() {
    ViewsStrokePath* v = NewView<ViewsStrokePath>(b);
    ViewsStrokePath_OnSetPath(v, path);
    return VnBase<CoreView>(v);
  };
  const VnColor k = C(1, 2, 3, 4);
  const std::vector<SetterCase> cases = {
      {"line colour",
       [&] {
         ViewsLine* v = NewView<ViewsLine>();
         CoreLineView_OnSetPoint1(VnBase<CoreLineView>(v), P(10, 10));
         CoreLineView_OnSetPoint2(VnBase<CoreLineView>(v), P(50, 30));
         return VnBase<CoreView>(v);
       },
       [&](CoreView* v) { ViewsLine_OnSetColor(VnDown<ViewsLine>(v), k); }, true},
      {"rectangle Color", rect, [&](CoreView* v) { ViewsRectangle_OnSetColor(VnDown<ViewsRectangle>(v), k); }},
      {"rectangle ColorTL", rect, [&](CoreView* v) { ViewsRectangle_OnSetColorTL(VnDown<ViewsRectangle>(v), k); }},
      {"rectangle ColorTR", rect, [&](CoreView* v) { ViewsRectangle_OnSetColorTR(VnDown<ViewsRectangle>(v), k); }},
      {"rectangle ColorBR", rect, [&](CoreView* v) { ViewsRectangle_OnSetColorBR(VnDown<ViewsRectangle>(v), k); }},
      {"rectangle ColorBL", rect, [&](CoreView* v) { ViewsRectangle_OnSetColorBL(VnDown<ViewsRectangle>(v), k); }},
      {"border Width", border, [&](CoreView* v) { ViewsBorder_OnSetWidth(VnDown<ViewsBorder>(v), 4); }},
      {"border Color", border, [&](CoreView* v) { ViewsBorder_OnSetColor(VnDown<ViewsBorder>(v), k); }},
      {"frame Color", frameView, [&](CoreView* v) { ViewsFrame_OnSetColor(VnDown<ViewsFrame>(v), k); }},
      {"frame Edges", frameView, [&](CoreView* v) { ViewsFrame_OnSetEdges(VnDown<ViewsFrame>(v), 0xF); }},
      {"frame NoEdgesLimit without a left edge",
       [&] {
         CoreView* v = frameView();
         // Edges is written directly, not through the setter, so setup causes no invalidation;
         // without a left edge, a NoEdgesLimit change matters to drawing.
         VnDown<ViewsFrame>(v)->Edges = 0x1E;
         return v;
       },
       [&](CoreView* v) { ViewsFrame_OnSetNoEdgesLimit(VnDown<ViewsFrame>(v), P(30, 0)); }},
      {"frame Bitmap", frameView, [&](CoreView* v) { ViewsFrame_OnSetBitmap(VnDown<ViewsFrame>(v), frame); }},
      {"frame FrameNumber", frameView, [&](CoreView* v) { ViewsFrame_OnSetFrameNumber(VnDown<ViewsFrame>(v), 2); }},
      {"frame Animated", frameView, [&](CoreView* v) { ViewsFrame_OnSetAnimated(VnDown<ViewsFrame>(v), 1); }},
      {"image Color", image, [&](CoreView* v) { ViewsImage_OnSetColor(VnDown<ViewsImage>(v), k); }},
      {"image Alignment", image, [&](CoreView* v) { ViewsImage_OnSetAlignment(VnDown<ViewsImage>(v), 0x80); }},
      {"image Opacity", image, [&](CoreView* v) { ViewsImage_OnSetOpacity(VnDown<ViewsImage>(v), 7); }},
      {"image Bitmap", image, [&](CoreView* v) { ViewsImage_OnSetBitmap(VnDown<ViewsImage>(v), landscape); }},
      {"image FrameNumber", image, [&](CoreView* v) { ViewsImage_OnSetFrameNumber(VnDown<ViewsImage>(v), 1); }},
      {"image Animated", image, [&](CoreView* v) { ViewsImage_OnSetAnimated(VnDown<ViewsImage>(v), 1); }},
      {"wallpaper Color", wallpaper, [&](CoreView* v) { ViewsWallpaper_OnSetColor(VnDown<ViewsWallpaper>(v), k); }},
      {"wallpaper Bitmap", wallpaper,
       [&](CoreView* v) { ViewsWallpaper_OnSetBitmap(VnDown<ViewsWallpaper>(v), landscape); }},
      {"wallpaper FrameNumber", wallpaper,
       [&](CoreView* v) { ViewsWallpaper_OnSetFrameNumber(VnDown<ViewsWallpaper>(v), 1); }},
      {"wallpaper Animated", wallpaper,
       [&](CoreView* v) { ViewsWallpaper_OnSetAnimated(VnDown<ViewsWallpaper>(v), 1); }},
      {"stroke path Width with a path", stroke,
       [&](CoreView* v) { ViewsStrokePath_OnSetWidth(VnDown<ViewsStrokePath>(v), 2.5f); }},
      {"stroke path Path",
       [&] { return VnBase<CoreView>(NewView<ViewsStrokePath>(b)); },
       [&](CoreView* v) { ViewsStrokePath_OnSetPath(VnDown<ViewsStrokePath>(v), path); }},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Shown: the change invalidates the Bounds (the line: its clipping
    // area); the same value again does nothing.
    CoreView* view = Shown(c.View());
    // Captured before the change, since the expected invalidation is the area the view covered.
    const VnRect area = c.Clipping ? CoreView__GetClipping(view) : VnDown<CoreRectView>(view)->Bounds;
    c.Change(view);
    // Exactly one invalidation, of exactly that area; a setter that redrew twice or a larger area
    // fails here.
    EXPECT_EQ(Invalidations(), std::vector<VnRect>{area});
    vncoretest::gCalls.clear();
    c.Change(view);
    EXPECT_TRUE(Invalidations().empty()) << "unchanged";
    // Hidden, or in no owner: nothing to redraw.
    CoreView* hidden = Shown(c.View());
    // Hiding by clearing the Visible state bit gives a view that is in an owner but needs no
    // redraw.
    CoreView__ChangeViewState(hidden, 0, CoreViewStateVisible);
    vncoretest::gCalls.clear();
    c.Change(hidden);
    EXPECT_TRUE(Invalidations().empty()) << "hidden";
    // A fresh view that was never Shown has no owner to invalidate.
    c.Change(c.View());
    EXPECT_TRUE(Invalidations().empty()) << "in no owner";
    // Signals the setters posted are dropped so they cannot act in the next case.
    VnDiscardSignals();
  }
}

TEST_F(PlainViews, SettersClampAndKeepTheirSpecialRules) {
  ViewsBorder* border = Shown(NewView<ViewsBorder>(R(0, 0, 10, 10)));
  ViewsBorder_OnSetWidth(border, -3);
  // A negative border width is clamped to 0.
  EXPECT_EQ(border->Width, 0);
  // A property reference through the getter and setter, so the colour round-trips through the
  // accessor pair, not the field.
  VnRefOf<VnColor> color = VN_REF(border, ViewsBorder_OnGetColor, ViewsBorder_OnSetColor);
  VnOnSet(color, C(9, 8, 7));
  EXPECT_EQ(VnOnGet(color), C(9, 8, 7));

  ViewsStrokePath* stroke = Shown(NewView<ViewsStrokePath>(R(0, 0, 10, 10)));
  vncoretest::gCalls.clear();
  ViewsStrokePath_OnSetWidth(stroke, -1.5f);
  EXPECT_EQ(stroke->Width, 0.0f);
  // Without a path a stroke draws nothing, so the clamped width change invalidates nothing.
  EXPECT_TRUE(Invalidations().empty()) << "no path: nothing to redraw";

  ViewsImage* image = Shown(NewView<ViewsImage>(R(0, 0, 10, 10)));
  VnRefOf<int32_t> opacity = VN_REF(image, ViewsImage_OnGetOpacity, ViewsImage_OnSetOpacity);
  VnOnSet(opacity, -5);
  // Opacity is clamped to 0 to 255: −5 gives 0 and 300 gives 255.
  EXPECT_EQ(VnOnGet(opacity), 0);
  VnOnSet(opacity, 300);
  EXPECT_EQ(VnOnGet(opacity), 255);

  // Negative frame numbers are 0: unchanged while not animating.
  vncoretest::gCalls.clear();
  ViewsImage_OnSetFrameNumber(image, -4);
  EXPECT_EQ(image->FrameNumber, 0);
  // −4 clamps to 0, the value already held, so the setter sees no change and invalidates nothing.
  EXPECT_TRUE(Invalidations().empty());

  // AutoSize alone invalidates nothing (no bitmap: nothing changes).
  ViewsImage_OnSetAutoSize(image, 1);
  EXPECT_EQ(image->AutoSize, 1);
  EXPECT_TRUE(Invalidations().empty());

  // NoEdgesLimit: negative components are 0; with all four border edges a
  // change is stored and redraws nothing.
  ViewsFrame* frame = Shown(NewView<ViewsFrame>(R(0, 0, 10, 10)));
  ViewsFrame_OnSetNoEdgesLimit(frame, P(-4, 12));
  EXPECT_EQ(frame->NoEdgesLimit, P(0, 12));
  // With the default Edges 0x1F no edge is missing, so the limit never applies: it is stored
  // without a redraw.
  EXPECT_TRUE(Invalidations().empty());
  ViewsFrame_OnSetEdges(frame, 0x10);
  vncoretest::gCalls.clear();
  ViewsFrame_OnSetNoEdgesLimit(frame, P(5, -1));
  EXPECT_EQ(frame->NoEdgesLimit, P(5, 0));
  // With Edges 0x10 the border edges are missing, so the new limit changes the drawing and causes
  // one invalidation.
  EXPECT_EQ(Invalidations().size(), 1u);

  // The visibility setters work through the view state.
  ViewsRectangle* rectangle = Shown(NewView<ViewsRectangle>(R(0, 0, 10, 10)));
  ViewsRectangle_OnSetVisible(rectangle, 0);
  EXPECT_EQ(VnBase<CoreView>(rectangle)->ViewState & 1u, 0u);
  // A hidden view no longer draws, so the owner must redraw the area it covered.
  EXPECT_FALSE(Invalidations().empty()) << "the owner redraws the area it left";
  ViewsRectangle_OnSetVisible(rectangle, 1);
  EXPECT_EQ(VnBase<CoreView>(rectangle)->ViewState & 1u, 1u);
  ViewsFrame_OnSetVisible(frame, 0);
  EXPECT_EQ(VnBase<CoreView>(frame)->ViewState & 1u, 0u);
  ViewsImage_OnSetVisible(image, 0);
  EXPECT_EQ(ViewsImage_OnGetVisible(image), 0);
  ViewsImage_OnSetVisible(image, 1);
  EXPECT_EQ(ViewsImage_OnGetVisible(image), 1);
}

// --- observers -----------------------------------------------------------------------

TEST_F(PlainViews, ViewsObserveMutableBitmapsAndPaths) {
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  ResourcesBitmap* mutableBitmap = VnBase<ResourcesBitmap>(canvas);
  ResourcesBitmap__OnSetFrameSize(mutableBitmap, P(8, 8));
  ResourcesBitmap* landscape = Load(&TestLandscape);
  ViewsFrame* frame = Shown(NewView<ViewsFrame>(R(0, 0, 30, 30)));
  ViewsImage* image = Shown(NewView<ViewsImage>(R(40, 0, 70, 30)));
  ViewsWallpaper* wallpaper = Shown(NewView<ViewsWallpaper>(R(80, 0, 110, 30)));
  ViewsFrame_OnSetBitmap(frame, mutableBitmap);
  ViewsImage_OnSetBitmap(image, mutableBitmap);
  ViewsWallpaper_OnSetBitmap(wallpaper, mutableBitmap);
  vncoretest::gCalls.clear();
  // The canvas is mutable, so all three views observe it; one notification leads each view to
  // invalidate its Bounds once.
  VnNotifyObjObservers(VnObj(canvas), 0);
  RunSignals();
  EXPECT_EQ(Invalidations().size(), 3u) << "each view redraws its Bounds";

  // A resource bitmap is not observed; the views leave the canvas.
  ViewsFrame_OnSetBitmap(frame, landscape);
  ViewsImage_OnSetBitmap(image, landscape);
  ViewsWallpaper_OnSetBitmap(wallpaper, landscape);
  vncoretest::gCalls.clear();
  VnNotifyObjObservers(VnObj(canvas), 0);
  // After the switch to a resource bitmap, neither the old canvas nor the new bitmap reaches the
  // views.
  VnNotifyObjObservers(VnObj(landscape), 0);
  RunSignals();
  EXPECT_TRUE(Invalidations().empty());

  // A path notifies its view of every change.
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  ViewsStrokePath* stroke = Shown(NewView<ViewsStrokePath>(R(0, 40, 60, 90)));
  ViewsStrokePath_OnSetPath(stroke, path);
  // Signals from attaching the path are run first so they do not count among the invalidations
  // below.
  RunSignals();
  vncoretest::gCalls.clear();
  ASSERT_TRUE(GraphicsPath_InitSubPath(path, 0, 2));
  GraphicsPath_Begin(path, 0, 1.0f, 1.0f);
  GraphicsPath_AddLine(path, 0, 20.0f, 20.0f);
  RunSignals();
  // Each path change made while attached invalidates the view's Bounds once.
  EXPECT_EQ(Invalidations(), std::vector<VnRect>{R(0, 40, 60, 90)});
  ViewsStrokePath_OnSetPath(stroke, nullptr);
  vncoretest::gCalls.clear();
  GraphicsPath_AddLine(path, 0, 30.0f, 20.0f);
  RunSignals();
  // Setting the path to nullptr stops the old path's changes from reaching the view.
  EXPECT_TRUE(Invalidations().empty()) << "detached";
}

// --- frame animation ---------------------------------------------------------------

// The animated properties of one view class.
template <class T>
struct Animation {
  // Setter pointers let FromFrameTwo run one script for each animated class.
  void (*SetBitmap)(T*, ResourcesBitmap*);
  void (*SetAnimated)(T*, VnBool);
  void (*SetFrameNumber)(T*, int32_t);
};

class FrameAnimation : public PlainViews {
 protected:
  // The shared timer expires at the tick; the signal pass delivers.
  void TickAt(CoreTimer* aTimer, uint32_t aTick) {
    vntest::SetTicks(aTick);
    // Triggering the timer at the fake tick queues the views' steps; RunSignals delivers them.
    CoreTimer__Trigger(aTimer);
    RunSignals();
  }

  // 4 frames of 100 ms from frame 2: the first step shows frame 2 at once,
  // 250 ms later frame (2 + 2) mod 4 = 0 with StartTime 400 ms on; every
  // change of frame redraws the Bounds, a step within a frame nothing.
  template <class T>
  void FromFrameTwo(const Animation<T>& aAnimation) {
    T* view = Shown(NewView<T>(R(0, 0, 16, 16)));
    aAnimation.SetBitmap(view, Load(&TestSpinner));
    aAnimation.SetFrameNumber(view, 2);
    aAnimation.SetAnimated(view, 1);
    ASSERT_NE(view->Timer, nullptr);
    EXPECT_EQ(view->Timer, VnAutoObject<EffectsEffectTimerClass>(&EffectsEffectTimer));
    CoreTimer* timer = VnBase<CoreTimer>(view->Timer);
    // All animated views share this timer, which runs with a period of 15.
    EXPECT_EQ(timer->Period, 15);
    EXPECT_EQ(view->CurrentFrame, -1);
    vncoretest::gCalls.clear();
    // Switching Animated on posts the first step; until it runs, CurrentFrame stays −1.
    RunSignals();  // the step posted by the setter
    EXPECT_EQ(view->CurrentFrame, 2);
    // Frame 2 of 100 ms frames means the animation is treated as started 2 × 100 = 200 ms before
    // the timer's time. The cast matches the unsigned tick arithmetic.
    EXPECT_EQ((uint32_t)view->StartTime, timer->Time - 200u);
    EXPECT_EQ(Invalidations().size(), 1u);
    const int32_t start = view->StartTime;
    const uint32_t t0 = timer->Time;

    vncoretest::gCalls.clear();
    // Elapsed 200 + 60 = 260 ms is still within frame 2 (200 to 299).
    TickAt(timer, t0 + 60);
    EXPECT_EQ(view->CurrentFrame, 2);
    EXPECT_TRUE(Invalidations().empty()) << "the same frame";
    // Elapsed 350 ms falls in frame 3.
    TickAt(timer, t0 + 150);
    EXPECT_EQ(view->CurrentFrame, 3);
    // Elapsed 450 ms passes the 400 ms period, so StartTime moves on by 400 and the remaining 50
    // ms is in frame 0.
    TickAt(timer, t0 + 250);
    EXPECT_EQ(view->CurrentFrame, 0);
    EXPECT_EQ(view->StartTime, start + 400);
    EXPECT_EQ(Invalidations().size(), 2u);

    // A new frame number leaves a running animation alone.
    aAnimation.SetFrameNumber(view, 1);
    EXPECT_EQ(view->CurrentFrame, 0);
    // StartTime is now t0 − 200 + 400 = t0 + 200, so t0 + 370 is 170 ms in, frame 1. The
    // FrameNumber of 1 set just before played no part.
    TickAt(timer, t0 + 370);
    EXPECT_EQ(view->CurrentFrame, 1);

    // Switched off: the timer is let go, the still frame shows again.
    aAnimation.SetAnimated(view, 0);
    EXPECT_EQ(view->Timer, nullptr);
    EXPECT_EQ(view->CurrentFrame, -1);
    vncoretest::gCalls.clear();
    // The view has let go of the timer, so later ticks change nothing and redraw nothing.
    TickAt(timer, t0 + 500);
    EXPECT_EQ(view->CurrentFrame, -1);
    EXPECT_TRUE(Invalidations().empty());
  }
};

TEST_F(FrameAnimation, FollowsTheSharedEffectTimer) {
  {
    SCOPED_TRACE("frame");
    FromFrameTwo<ViewsFrame>({ViewsFrame_OnSetBitmap, ViewsFrame_OnSetAnimated, ViewsFrame_OnSetFrameNumber});
  }
  {
    SCOPED_TRACE("image");
    FromFrameTwo<ViewsImage>({ViewsImage_OnSetBitmap, ViewsImage_OnSetAnimated, ViewsImage_OnSetFrameNumber});
  }
  {
    SCOPED_TRACE("wallpaper");
    FromFrameTwo<ViewsWallpaper>(
        {ViewsWallpaper_OnSetBitmap, ViewsWallpaper_OnSetAnimated, ViewsWallpaper_OnSetFrameNumber});
  }
}

TEST_F(FrameAnimation, AFrameNumberBeyondTheFramesWrapsInTheFirstStep) {
  ViewsImage* image = Shown(NewView<ViewsImage>(R(0, 0, 16, 16)));
  ViewsImage_OnSetBitmap(image, Load(&TestSpinner));
  // 7 is past the spinner's 4 frames; the first step wraps it to 7 mod 4 = 3.
  ViewsImage_OnSetFrameNumber(image, 7);
  ViewsImage_OnSetAnimated(image, 1);
  RunSignals();
  EXPECT_EQ(image->CurrentFrame, 3);
  // Frame 3 puts the start 3 × 100 = 300 ms before the timer's time.
  EXPECT_EQ((uint32_t)image->StartTime, VnBase<CoreTimer>(image->Timer)->Time - 300u);
}

TEST_F(FrameAnimation, CrossesTheWrapOfTheTick) {
  // 0xFFFFFF60 is 2^32 − 160, so the tick wraps to 0 after 160 ms.
  const uint32_t start = 0xFFFFFF60u;  // 160 ms before the tick wraps
  vntest::SetTicks(start);
  ViewsImage* image = Shown(NewView<ViewsImage>(R(0, 0, 16, 16)));
  ViewsImage_OnSetBitmap(image, Load(&TestSpinner));
  ViewsImage_OnSetAnimated(image, 1);
  RunSignals();
  CoreTimer* timer = VnBase<CoreTimer>(image->Timer);
  EXPECT_EQ(image->CurrentFrame, 0);
  const std::vector<std::pair<uint32_t, int32_t>> steps = {
      {150, 1}, {210, 2}, {399, 3}, {400, 0}, {530, 1}, {100000, 0}};
  for (const auto& step : steps) {
    vntest::SetTicks(start + step.first);  // wraps past 0 after 160 ms
    CoreTimer__Trigger(timer);
    RunSignals();
    EXPECT_EQ(image->CurrentFrame, step.second) << "at " << step.first << " ms";
  }
}

TEST_F(FrameAnimation, ABitmapWithoutFramesToStepOrNoBitmapLetsTheTimerGo) {
  // One frame, no delay: the first step finds no period.
  ViewsImage* still = Shown(NewView<ViewsImage>(R(0, 0, 16, 16)));
  // A bitmap of one frame with no delay gives no period to animate over.
  ViewsImage_OnSetBitmap(still, Load(&TestCheckBadge));
  ViewsImage_OnSetAnimated(still, 1);
  EXPECT_NE(still->Timer, nullptr);
  RunSignals();
  // The first step finds no period and releases the timer, while Animated stays set.
  EXPECT_EQ(still->Timer, nullptr);
  EXPECT_EQ(still->Animated, 1) << "Animated stays set";
  EXPECT_EQ(still->CurrentFrame, -1);

  // The bitmap removed from a running animation: the restart's step finds
  // none.
  ViewsWallpaper* wallpaper = Shown(NewView<ViewsWallpaper>(R(0, 0, 16, 16)));
  ViewsWallpaper_OnSetBitmap(wallpaper, Load(&TestSpinner));
  ViewsWallpaper_OnSetAnimated(wallpaper, 1);
  RunSignals();
  ASSERT_NE(wallpaper->Timer, nullptr);
  // Removing the bitmap restarts the animation, and the restart's first step finds no bitmap and
  // releases the timer.
  ViewsWallpaper_OnSetBitmap(wallpaper, nullptr);
  RunSignals();
  EXPECT_EQ(wallpaper->Timer, nullptr);
  EXPECT_EQ(wallpaper->Animated, 1);

  // Nobody holds the shared timer any more: it is collected.
  const int32_t objects = VnNoOfObjects;
  // With no view holding the shared timer it is no longer referenced, so reclaiming memory lowers
  // the object count.
  VnReclaimMemory();
  EXPECT_LT(VnNoOfObjects, objects);
}

TEST_F(FrameAnimation, ANewBitmapRestartsARunningAnimation) {
  ViewsFrame* frame = Shown(NewView<ViewsFrame>(R(0, 0, 30, 30)));
  ViewsFrame_OnSetBitmap(frame, Load(&TestSpinner));
  ViewsFrame_OnSetAnimated(frame, 1);
  RunSignals();
  CoreTimer* timer = VnBase<CoreTimer>(frame->Timer);
  // With the animation starting at kStart, 230 ms of 100 ms frames is frame 2.
  TickAt(timer, kStart + 230);
  EXPECT_EQ(frame->CurrentFrame, 2);
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  ResourcesBitmap* other = VnBase<ResourcesBitmap>(canvas);
  ResourcesBitmap__OnSetFrameSize(other, P(8, 8));
  other->FrameDelay = 50;
  // A mutable bitmap made animated by hand: 3 frames of 50 ms each.
  other->NoOfFrames = 3;
  ViewsFrame_OnSetBitmap(frame, other);
  // A new bitmap resets CurrentFrame at once; the posted step picks the first frame.
  EXPECT_EQ(frame->CurrentFrame, -1);
  RunSignals();
  EXPECT_EQ(frame->CurrentFrame, 0) << "from FrameNumber 0 again";
  TickAt(timer, kStart + 340);  // 110 ms later
  // 110 ms into 50 ms frames is frame 110 / 50 = 2.
  EXPECT_EQ(frame->CurrentFrame, 2);
}

// --- golden screen -------------------------------------------------------------------

class PlainViewScreen : public vntest::ScreenTest {
 protected:
  template <class T>
  T* Add(VnRect aBounds) {
    // Unlike the fixture's helpers, no lock is taken: the root group holds each added view.
    T* view = VnNew<T>();
    if constexpr (VnDerivesFrom<T, CoreRectView>())
      CoreRectView__OnSetBounds(VnBase<CoreRectView>(view), aBounds);
    CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(view), 0);
    return view;
  }
};

TEST_F(PlainViewScreen, EveryPlainView) {
  ResourcesBitmap* tile = VnLoadResourceOf<ResourcesBitmap>(&TestDiamondTile);
  ResourcesBitmap* landscape = VnLoadResourceOf<ResourcesBitmap>(&TestLandscape);
  ResourcesBitmap* frame = VnLoadResourceOf<ResourcesBitmap>(&TestMarkedFrame);
  ResourcesBitmap* spinner = VnLoadResourceOf<ResourcesBitmap>(&TestSpinner);

  ViewsWallpaper* wallpaper = Add<ViewsWallpaper>(R(0, 0, 480, 272));
  ViewsWallpaper_OnSetBitmap(wallpaper, tile);
  ViewsWallpaper_OnSetColor(wallpaper, C(170, 170, 170));

  // Rectangles: a four-corner gradient, one modulated by a translucent
  // colour, and a translucent white one over both.
  ViewsRectangle* gradient = Add<ViewsRectangle>(R(16, 16, 176, 106));
  ViewsRectangle_OnSetColorTL(gradient, C(230, 40, 40));
  ViewsRectangle_OnSetColorTR(gradient, C(250, 220, 40));
  ViewsRectangle_OnSetColorBR(gradient, C(40, 80, 230));
  ViewsRectangle_OnSetColorBL(gradient, C(40, 190, 90));
  ViewsRectangle* modulated = Add<ViewsRectangle>(R(16, 112, 176, 136));
  ViewsRectangle_OnSetColorTL(modulated, C(255, 255, 255));
  ViewsRectangle_OnSetColorTR(modulated, C(0, 0, 0));
  ViewsRectangle_OnSetColorBR(modulated, C(0, 0, 0));
  // Alpha 254 instead of 255 makes this corner translucent, so the modulated rectangle blends
  // rather than copies.
  ViewsRectangle_OnSetColorBL(modulated, C(255, 255, 255, 254));
  ViewsRectangle_OnSetColor(modulated, C(255, 140, 0, 220));
  ViewsRectangle* veil = Add<ViewsRectangle>(R(120, 60, 220, 100));
  ViewsRectangle_OnSetColor(veil, C(255, 255, 255, 128));

  ViewsBorder* border = Add<ViewsBorder>(R(190, 16, 300, 106));
  ViewsBorder_OnSetWidth(border, 5);
  ViewsBorder_OnSetColor(border, C(255, 150, 20));

  // Frames: all nine parts, and one without its left edge, 5 pixels past
  // its NoEdgesLimit (the left edge half in view).
  ViewsFrame* full = Add<ViewsFrame>(R(316, 16, 464, 76));
  ViewsFrame_OnSetBitmap(full, frame);
  ViewsFrame* sliding = Add<ViewsFrame>(R(316, 84, 381, 136));
  ViewsFrame_OnSetBitmap(sliding, frame);
  ViewsFrame_OnSetEdges(sliding, 0x1E);
  ViewsFrame_OnSetNoEdgesLimit(sliding, P(60, 0));

  // Images: scaled to fit, copied at half opacity over the border, copied
  // opaque, and a frame of the spinner.
  ViewsImage* fitted = Add<ViewsImage>(R(16, 146, 176, 256));
  ViewsImage_OnSetBitmap(fitted, landscape);
  ViewsImage_OnSetAlignment(fitted, 0x92);
  ViewsImage* faded = Add<ViewsImage>(R(250, 60, 330, 110));
  ViewsImage_OnSetBitmap(faded, landscape);
  ViewsImage_OnSetOpacity(faded, 128);
  ViewsImage* copied = Add<ViewsImage>(R(190, 146, 270, 196));
  ViewsImage_OnSetBitmap(copied, landscape);
  ViewsImage* spin = Add<ViewsImage>(R(190, 210, 238, 258));
  ViewsImage_OnSetBitmap(spin, spinner);
  ViewsImage_OnSetFrameNumber(spin, 1);
  ViewsImage_OnSetAlignment(spin, 0x80);

  // A five-pointed star stroked 3 pixels wide, and a line.
  GraphicsPath* star = VnNew<GraphicsPath>();
  ASSERT_TRUE(GraphicsPath_InitSubPath(star, 0, 10));
  const float points[10][2] = {{60, 0},  {74, 40},  {118, 42}, {83, 68},  {96, 110},
                               {60, 85}, {24, 110}, {37, 68},  {2, 42},   {46, 40}};
  GraphicsPath_Begin(star, 0, points[0][0], points[0][1]);
  for (int i = 1; i < 10; i++) GraphicsPath_AddLine(star, 0, points[i][0], points[i][1]);
  GraphicsPath_AddLine(star, 0, points[0][0], points[0][1]);
  ViewsStrokePath* stroke = Add<ViewsStrokePath>(R(300, 146, 420, 258));
  ViewsStrokePath_OnSetPath(stroke, star);
  ViewsStrokePath_OnSetWidth(stroke, 3.0f);
  ViewsLine* line = Add<ViewsLine>(R(0, 0, 0, 0));
  CoreLineView_OnSetPoint1(VnBase<CoreLineView>(line), P(430, 150));
  CoreLineView_OnSetPoint2(VnBase<CoreLineView>(line), P(470, 260));
  ViewsLine_OnSetColor(line, C(0, 240, 255));

  // A second pass delivers signals the first one posts, such as bitmap-related updates queued
  // while views are processed.
  VnProcessSignals();
  VnProcessSignals();
  // The update must redraw some area; an empty update would leave nothing to compare with the
  // golden image.
  EXPECT_FALSE(VnIsRectEmpty(screen_.Update()));
  // The updated screen is compared with the stored golden image of this name.
  Golden("views_plain_screen");
}

// --- census --------------------------------------------------------------------------

TEST_F(PlainViews, Census) {
  // Checks the listed classes of the unit and the device base class against the census the support
  // helper keeps.
  vntest::ClassCensus({VN_CENSUS(ViewsLine), VN_CENSUS(ViewsRectangle), VN_CENSUS(ViewsBorder),
                       VN_CENSUS(ViewsFrame), VN_CENSUS(ViewsImage), VN_CENSUS(ViewsWallpaper),
                       VN_CENSUS(ViewsStrokePath), VN_CENSUS(TemplatesDeviceClass)});
}

}  // namespace
