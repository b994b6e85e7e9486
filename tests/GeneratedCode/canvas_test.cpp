// The unit Graphics: the canvas's three states (empty, owning, attached)
// with their throw texts, the owned bitmap made and cleared frame by frame
// on the first drawing, the skipped drawings, the 4096-pixel limit of warps
// and scales with its trace line, text offsets and orientations, the stroke
// style codes against the engine's caps and joins, one scene drawn through
// the canvas into the back frame buffer as the main loop does (golden),
// the warp matrix against the corners it maps, the path object and its
// observers, and the census.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Graphics.h"
#include "TestCheckBadge.h"
#include "TestSans.h"
#include "TestSignalLamp.h"
#include "gfxdisplay.h"
#include "support/core/counting_probe.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"
#include "support/vngolden.h"
#include "vngfx.h"
#include "support/vncore_viewtest.h"

namespace {

// Narrows each channel to uint8_t, with alpha 255 unless given, so the colour tables below can be
// written as plain ints.
VnColor C(int r, int g, int b, int a = 255) {
  return VnColor{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)a};
}
using vncoretest::R;
using vncoretest::P;

const VnColor kWhite = {255, 255, 255, 255};
const VnColor kRed = {255, 0, 0, 255};
// A clip rectangle far larger than any canvas or screen here, so clipping never cuts a drawing
// short and only the destination area matters.
const VnRect kAll = {-10000, -10000, 10000, 10000};

// The console without carriage returns.
std::string TakeLines() {
  // Later checks compare against texts ending in a bare "\n", so carriage returns are stripped
  // from whatever console text has been collected.
  std::string text = vntest::TakeConsole();
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// An empty vector counts as all zero, so a canvas with no engine bitmap (Pixels returns nothing)
// passes as "nothing drawn".
bool AllZero(const std::vector<uint32_t>& aPixels) {
  return std::all_of(aPixels.begin(), aPixels.end(), [](uint32_t p) { return p == 0; });
}

// Each test makes its own canvases; Locked keeps them from being collected until a test unlocks
// them and reclaims memory.
class Canvas : public vntest::ClassLibraryTest {
 protected:
  // Unhooks the task trace even when a test stops early, so RecordTask is never left writing into
  // a vector that went out of scope.
  void TearDown() override {
    VnTraceTasks(nullptr, nullptr, nullptr);
    ClassLibraryTest::TearDown();
  }

  // Only the frame size is set; the engine bitmap is made later, by the first drawing or by
  // ResourcesBitmap__Update.
  GraphicsCanvas* NewCanvas(int32_t aWidth, int32_t aHeight) {
    GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
    ResourcesBitmap__OnSetFrameSize(Bitmap(canvas), P(aWidth, aHeight));
    return canvas;
  }
  // The canvas derives from ResourcesBitmap, so its size, frames, handle and flags are read
  // through this base.
  static ResourcesBitmap* Bitmap(GraphicsCanvas* aCanvas) {
    return VnBase<ResourcesBitmap>(aCanvas);
  }
  // Null while the canvas has no engine bitmap, whether it is empty or its bitmap could not be
  // made.
  static VnBitmap* Engine(GraphicsCanvas* aCanvas) { return ResourcesBitmapHandle(Bitmap(aCanvas)); }
  // The canvas's pixels (its bitmap made first when there is none).
  static std::vector<uint32_t> Pixels(GraphicsCanvas* aCanvas, int32_t aFrame = 0) {
    ResourcesBitmap__Update(Bitmap(aCanvas));
    // An empty vector when even the update left no engine bitmap, for example after the size
    // collapsed to 0 x 0.
    return Engine(aCanvas) ? vntest::FramePixels(Engine(aCanvas), aFrame) : std::vector<uint32_t>();
  }
  static uint32_t PixelAt(GraphicsCanvas* aCanvas, int32_t aX, int32_t aY) {
    // Row-major index: on a 64-pixel-wide canvas (1, 1) is element 65; at() throws rather than
    // reading past the frame.
    return Pixels(aCanvas).at((size_t)(aY * Bitmap(aCanvas)->FrameSize.X + aX));
  }
  // The badge's frame 0 is the source in most drawing tests; the lamp has at least two frames,
  // since the scene copies frame 1.
  ResourcesBitmap* Badge() { return Locked(VnLoadResourceOf<ResourcesBitmap>(&TestCheckBadge)); }
  ResourcesBitmap* Lamp() { return Locked(VnLoadResourceOf<ResourcesBitmap>(&TestSignalLamp)); }
};

// --- states ------------------------------------------------------------------

TEST_F(Canvas, StartsEmptyAndMutable) {
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  const ResourcesBitmap* bitmap = Bitmap(canvas);
  // No engine bitmap exists yet; only a drawing or an update makes one.
  EXPECT_EQ(bitmap->Handle, 0u);
  EXPECT_EQ(bitmap->NoOfFrames, 1);
  EXPECT_EQ(bitmap->FrameDelay, 0);
  EXPECT_EQ(VnCompPoint(bitmap->FrameSize, P(0, 0)), 0);
  EXPECT_EQ(bitmap->Animated, 0);
  EXPECT_EQ(bitmap->Mutable, 1);
  EXPECT_EQ(VnBase<CoreResource>(canvas)->Resource, nullptr);
  EXPECT_EQ(canvas->Attached, 0);
  EXPECT_EQ(canvas->DstFrameNr, 0);
  EXPECT_EQ(canvas->DrawingRoot, nullptr);
  EXPECT_EQ(VnIsRectNull(canvas->InvalidArea), 1);
}

TEST_F(Canvas, AttachesAndDetachesABitmapFromOutside) {
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  // Null changes nothing; detaching without a bitmap throws.
  EXPECT_EQ(GraphicsCanvas__AttachBitmap(canvas, (VnBitmap*)nullptr), canvas);
  EXPECT_EQ(canvas->Attached, 0);
  EXPECT_EQ(Bitmap(canvas)->Handle, 0u);
  VN_EXPECT_PANIC(GraphicsCanvas__DetachBitmap(canvas));
  EXPECT_NE(TakeLines().find("No graphics engine bitmap attached to this canvas\n"),
            std::string::npos);

  // Arguments follow the checks below: 30 x 20 frames, a frame delay of 100 and 3 frames, all
  // copied into the canvas on attaching.
  VnBitmap* outside = VnCreateBitmap(VnSurfaceFormatNative, P(30, 20), 100, 3);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(GraphicsCanvas__AttachBitmap(canvas, outside), canvas);
  EXPECT_EQ(canvas->Attached, 1);
  EXPECT_EQ(Engine(canvas), outside);
  EXPECT_EQ(VnCompPoint(Bitmap(canvas)->FrameSize, P(30, 20)), 0);
  EXPECT_EQ(Bitmap(canvas)->FrameDelay, 100);
  EXPECT_EQ(Bitmap(canvas)->NoOfFrames, 3);
  // Animated is derived from the attached bitmap, which has several frames and a non-zero delay.
  EXPECT_EQ(Bitmap(canvas)->Animated, 1);

  // A second attach throws even with the same bitmap; the size that follows must stay as attached.
  VN_EXPECT_PANIC(GraphicsCanvas__AttachBitmap(canvas, outside));
  EXPECT_NE(TakeLines().find("The canvas is already initialized with a graphics engine bitmap\n"),
            std::string::npos);
  VN_EXPECT_PANIC(ResourcesBitmap__OnSetFrameSize(Bitmap(canvas), P(31, 20)));
  EXPECT_NE(TakeLines().find("Can not resize explicitly attached graphics engine bitmaps\n"),
            std::string::npos);
  EXPECT_EQ(VnCompPoint(Bitmap(canvas)->FrameSize, P(30, 20)), 0);
  // Setting the size the canvas already has is accepted, so only a real resize of an attached
  // bitmap throws.
  ResourcesBitmap__OnSetFrameSize(Bitmap(canvas), P(30, 20));  // unchanged: no throw

  // Drawing reaches the attached bitmap, which detaching leaves as it is.
  GraphicsCanvas_FillRectangle(canvas, kAll, R(0, 0, 5, 5), kRed, kRed, kRed, kRed, 0);
  EXPECT_EQ(GraphicsCanvas__DetachBitmap(canvas), canvas);
  EXPECT_EQ(canvas->Attached, 0);
  EXPECT_EQ(Bitmap(canvas)->Handle, 0u);
  EXPECT_EQ(VnCompPoint(Bitmap(canvas)->FrameSize, P(0, 0)), 0);
  EXPECT_EQ(Bitmap(canvas)->FrameDelay, 0);
  EXPECT_EQ(Bitmap(canvas)->NoOfFrames, 1);
  EXPECT_EQ(Bitmap(canvas)->Animated, 0);
  // kRed is 255, 0, 0 with alpha 255, which reads back as 0xFFFF0000 with alpha in the top byte;
  // the fill stayed in the outside bitmap after detaching.
  EXPECT_EQ(vntest::FramePixels(outside, 0).at(0), 0xFFFF0000u);

  // A canvas collected while attached forgets the bitmap without freeing it.
  GraphicsCanvas__AttachBitmap(canvas, outside);
  Unlock(canvas);
  VnReclaimMemory();
  EXPECT_EQ(vntest::FramePixels(outside, 0).at(0), 0xFFFF0000u);
  VnFreeBitmap(outside);
  EXPECT_EQ(TakeLines(), "");
}

// After the update the canvas owns an engine bitmap, which blocks attaching just as an attached
// one does.
TEST_F(Canvas, AnOwningCanvasCannotAttach) {
  GraphicsCanvas* canvas = NewCanvas(8, 8);
  ResourcesBitmap__Update(Bitmap(canvas));
  ASSERT_NE(Bitmap(canvas)->Handle, 0u);
  VnBitmap* outside = VnCreateBitmap(VnSurfaceFormatNative, P(4, 4), 0, 1);
  VN_EXPECT_PANIC(GraphicsCanvas__AttachBitmap(canvas, outside));
  EXPECT_NE(TakeLines().find("already initialized"), std::string::npos);
  EXPECT_EQ(canvas->Attached, 0);
  VnFreeBitmap(outside);
}

// One executed task: its kind, area and first colour.
struct Executed {
  int16_t Kind;
  VnRect Area;
  uint32_t Color;
};

// Called for each executed task with the list pointer given to VnTraceTasks as its second
// argument; only fill tasks have their first colour read.
void RecordTask(VnSurface* aSurface, VnTask* aTask, void* aList, void*) {
  (void)aSurface;
  uint32_t color = 0;
  if (aTask->Kind == VN_TASK_FILL) color = static_cast<VnFillTaskData*>(aTask->Data)->Colors[0];
  static_cast<std::vector<Executed>*>(aList)->push_back(
      {aTask->Kind, R(aTask->X1, aTask->Y1, aTask->X2, aTask->Y2), color});
}

TEST_F(Canvas, TheFirstDrawingMakesTheBitmapAndClearsEveryFrameLastFirst) {
  GraphicsCanvas* canvas = Locked(VnNew<GraphicsCanvas>());
  ResourcesBitmap* bitmap = Bitmap(canvas);
  // A zero width empties the whole size, so 0 x 5 is stored as 0 x 0.
  ResourcesBitmap__OnSetFrameSize(bitmap, P(0, 5));
  EXPECT_EQ(VnCompPoint(bitmap->FrameSize, P(0, 0)), 0);
  // The frame count is set before the size, so the bitmap made by the first drawing has three
  // frames.
  bitmap->NoOfFrames = 3;
  ResourcesBitmap__OnSetFrameSize(bitmap, P(100, 50));
  EXPECT_EQ(bitmap->Handle, 0u) << "made by the first drawing";
  // The red fill targets frame 1, which the clearing of the other frames must leave selected
  // afterwards.
  canvas->DstFrameNr = 1;

  std::vector<Executed> tasks;
  VnTraceTasks(RecordTask, &tasks, nullptr);
  GraphicsCanvas_FillRectangle(canvas, kAll, R(10, 10, 20, 20), kRed, kRed, kRed, kRed, 0);
  ASSERT_NE(bitmap->Handle, 0u);
  EXPECT_EQ(canvas->DstFrameNr, 1) << "restored after the clearing";
  EXPECT_EQ(VnIsRectNull(canvas->InvalidArea), 1);
  // Flushing runs the queued tasks while RecordTask is still hooked, so every one of them lands in
  // the list.
  VnFlushBitmap(Engine(canvas));
  VnTraceTasks(nullptr, nullptr, nullptr);

  // Transparent fills of frames 2, 1 and 0 (in pieces where the red one
  // hides them), then the red one in frame 1.
  const VnBitmap* engine = Engine(canvas);
  // The frames lie side by side in one engine surface; an area belongs to the frame whose 100 x 50
  // cell holds its top-left corner, and -1 means none does.
  auto frameOf = [&](const VnRect& aArea) {
    for (int32_t f = 0; f < engine->NoOfFrames; f++) {
      const VnBitmapFrame& frame = engine->Frames[f];
      if (aArea.X1 >= frame.OriginX && aArea.X1 < frame.OriginX + 100 &&
          aArea.Y1 >= frame.OriginY && aArea.Y1 < frame.OriginY + 50)
        return f;
    }
    return -1;
  };
  std::vector<int32_t> cleared;
  ASSERT_FALSE(tasks.empty());
  // All tasks but the last are checked; runs of the same frame collapse, so pieces in frames 2, 2,
  // 1, 1, 0 give {2, 1, 0}.
  for (size_t i = 0; i + 1 < tasks.size(); i++) {
    EXPECT_EQ(tasks[i].Kind, VN_TASK_FILL);
    EXPECT_EQ(tasks[i].Color, 0u);
    const int32_t f = frameOf(tasks[i].Area);
    if (cleared.empty() || cleared.back() != f) cleared.push_back(f);
  }
  EXPECT_EQ(cleared, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_NE(tasks.back().Color, 0u);
  EXPECT_EQ(frameOf(tasks.back().Area), 1);

  EXPECT_TRUE(AllZero(vntest::FramePixels(Engine(canvas), 0)));
  EXPECT_TRUE(AllZero(vntest::FramePixels(Engine(canvas), 2)));
  const std::vector<uint32_t> frame1 = vntest::FramePixels(Engine(canvas), 1);
  // Only the square from 10 to 19 in both directions is red; every other pixel of frame 1 stayed
  // transparent.
  for (int32_t y = 0; y < 50; y++)
    for (int32_t x = 0; x < 100; x++) {
      const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
      ASSERT_EQ(frame1[(size_t)(y * 100 + x)], inside ? 0xFFFF0000u : 0u) << x << ", " << y;
    }
}

TEST_F(Canvas, ANewFrameSizeFreesTheOwnedBitmapOnce) {
  GraphicsCanvas* canvas = NewCanvas(40, 30);
  ResourcesBitmap* bitmap = Bitmap(canvas);
  bitmap->FrameDelay = 100;
  bitmap->NoOfFrames = 2;
  ResourcesBitmap__Update(bitmap);
  ASSERT_NE(bitmap->Handle, 0u);
  // Resource memory while the canvas owns its 40 x 30, two-frame bitmap.
  const int32_t owning = VnResourcesMemory;
  // A different size frees the owned bitmap at once; the delay and two frames still make it
  // Animated.
  ResourcesBitmap__OnSetFrameSize(bitmap, P(60, 40));
  EXPECT_EQ(bitmap->Handle, 0u);
  EXPECT_EQ(bitmap->Animated, 1);
  const int32_t freed = VnResourcesMemory;
  EXPECT_LT(freed, owning);
  // The same size again frees nothing further, so the memory reading stays where it was.
  ResourcesBitmap__OnSetFrameSize(bitmap, P(60, 40));
  EXPECT_EQ(VnResourcesMemory, freed);
  // The next drawing remakes the bitmap at the new size with both frames.
  GraphicsCanvas_DrawLine(canvas, kAll, P(0, 0), P(10, 0), kWhite, kWhite, 0);
  ASSERT_NE(bitmap->Handle, 0u);
  EXPECT_EQ(VnCompPoint(Engine(canvas)->FrameSize, P(60, 40)), 0);
  EXPECT_EQ(Engine(canvas)->NoOfVirtFrames, 2);
  // An empty size: nothing to make, nothing drawn.
  ResourcesBitmap__OnSetFrameSize(bitmap, P(-4, 10));
  EXPECT_EQ(VnCompPoint(bitmap->FrameSize, P(0, 0)), 0);
  EXPECT_EQ(bitmap->Animated, 0);
  GraphicsCanvas_FillRectangle(canvas, kAll, R(0, 0, 5, 5), kRed, kRed, kRed, kRed, 0);
  EXPECT_EQ(bitmap->Handle, 0u);
}

TEST_F(Canvas, ABitmapThatCannotBeMadeLeavesTheCanvasEmpty) {
  // With two frames this asks for even more; making it fails with an error line, and the canvas
  // falls back to an empty size, delay 0 and one frame.
  GraphicsCanvas* canvas = NewCanvas(1500, 1500);  // more than the heap holds
  ResourcesBitmap* bitmap = Bitmap(canvas);
  bitmap->FrameDelay = 50;
  bitmap->NoOfFrames = 2;
  GraphicsCanvas_FillRectangle(canvas, kAll, R(0, 0, 5, 5), kRed, kRed, kRed, kRed, 0);
  EXPECT_NE(TakeLines().find("VNTR ERROR"), std::string::npos);
  EXPECT_EQ(bitmap->Handle, 0u);
  EXPECT_EQ(VnCompPoint(bitmap->FrameSize, P(0, 0)), 0);
  EXPECT_EQ(bitmap->FrameDelay, 0);
  EXPECT_EQ(bitmap->NoOfFrames, 1);
}

// --- drawing -----------------------------------------------------------------

TEST_F(Canvas, DrawingsWithoutSomethingToDrawAreSkipped) {
  GraphicsCanvas* canvas = NewCanvas(32, 32);
  ResourcesBitmap* badge = Badge();
  // A bitmap with no size and no engine bitmap; the path below has no engine record and the font
  // has no handle.
  ResourcesBitmap* empty = Locked(VnNew<ResourcesBitmap>());
  GraphicsPath* noPath = Locked(VnNew<GraphicsPath>());
  ResourcesFont noFont{};
  const VnString text = vntest::Str("Hello");
  struct Source {
    const char* Name;
    ResourcesBitmap* Bitmap;
    int32_t Frame;
  };
  using Draw = std::function<void(ResourcesBitmap*, int32_t)>;
  const VnRect whole = R(0, 0, 24, 24);
  const VnRect dst = R(0, 0, 32, 32);
  const VnColor w = kWhite;
  // Each operation takes a source bitmap and frame, so all five can be run against the same four
  // sources that must draw nothing.
  const std::vector<std::pair<const char*, Draw>> draws = {
      {"copy", [&](ResourcesBitmap* b, int32_t f) {
         GraphicsCanvas_CopyBitmap(canvas, kAll, b, f, dst, P(0, 0), w, w, w, w, 1);
       }},
      {"tile", [&](ResourcesBitmap* b, int32_t f) {
         GraphicsCanvas_TileBitmap(canvas, kAll, b, f, dst, whole, P(0, 0), w, w, w, w, 1);
       }},
      {"scale", [&](ResourcesBitmap* b, int32_t f) {
         GraphicsCanvas_ScaleBitmap(canvas, kAll, b, f, dst, whole, w, w, w, w, 1, 1);
       }},
      {"warp", [&](ResourcesBitmap* b, int32_t f) {
         // The destination corners (0,0), (32,0), (32,32) and (0,32), each with a z of 1.
         GraphicsCanvas_WarpBitmap(canvas, kAll, 0, 0, 1, 32, 0, 1, 32, 32, 1, 0, 32, 1, b, f, whole,
                                   w, w, w, w, 1, 1);
       }},
      {"frame", [&](ResourcesBitmap* b, int32_t f) {
         GraphicsCanvas_DrawBitmapFrame(canvas, kAll, b, f, dst, 0x1F, w, w, w, w, 1);
       }},
  };
  for (const auto& [name, draw] : draws) {
    // Null, unmade, a negative frame, and frame 1 of a bitmap whose only frame is 0.
    for (const Source& source : {Source{"null", nullptr, 0}, Source{"empty", empty, 0},
                                 Source{"frame -1", badge, -1}, Source{"frame 1 of 1", badge, 1}}) {
      draw(source.Bitmap, source.Frame);
      EXPECT_TRUE(AllZero(Pixels(canvas))) << name << " from " << source.Name;
    }
    draw(badge, 0);  // the control: drawn
    EXPECT_FALSE(AllZero(Pixels(canvas))) << name;
    // Clears back to transparent so the next operation starts from an all-zero canvas.
    GraphicsCanvas_FillRectangle(canvas, kAll, R(0, 0, 32, 32), C(0, 0, 0, 0), C(0, 0, 0, 0),
                                 C(0, 0, 0, 0), C(0, 0, 0, 0), 0);
  }
  // An edge set of 0 draws nothing, and neither do the path and text calls that follow.
  GraphicsCanvas_DrawBitmapFrame(canvas, kAll, badge, 0, R(0, 0, 32, 32), 0, kWhite, kWhite, kWhite,
                                 kWhite, 1);
  GraphicsCanvas_StrokePath(canvas, kAll, nullptr, R(0, 0, 32, 32), 0, P(0, 0), 4.0f, 1, 1, 1,
                            3.0f, kWhite, kWhite, kWhite, kWhite, 1, 1);
  GraphicsCanvas_StrokePath(canvas, kAll, noPath, R(0, 0, 32, 32), 0, P(0, 0), 4.0f, 1, 1, 1,
                            3.0f, kWhite, kWhite, kWhite, kWhite, 1, 1);
  GraphicsCanvas_DrawText(canvas, kAll, nullptr, text, 0, -1, R(0, 0, 32, 32), P(0, -14), 0, 0,
                          kWhite, kWhite, kWhite, kWhite, 1);
  GraphicsCanvas_DrawText(canvas, kAll, &noFont, text, 0, -1, R(0, 0, 32, 32), P(0, -14), 0, 0,
                          kWhite, kWhite, kWhite, kWhite, 1);
  EXPECT_TRUE(AllZero(Pixels(canvas))) << "empty edge set, no path, no font";
  EXPECT_EQ(TakeLines(), "");
}

TEST_F(Canvas, WarpsAndScalesBeyond4096PixelsAreOmittedWithATraceLine) {
  const std::string scaleTrace =
      "trace: \"ScaleBitmap() operation has been omitted due to the resulting area being wider "
      "or higher than 4069 pixel.\"\n";
  const std::string warpTrace =
      "trace: \"WarpBitmap() operation has been omitted due to the resulting area being wider "
      "or higher than 4069 pixel.\"\n";
  GraphicsCanvas* canvas = NewCanvas(64, 64);
  ResourcesBitmap* badge = Badge();
  const VnRect green = R(10, 3, 14, 7);  // a part of the badge's disc
  struct Case {
    bool Warp;
    float X1, Y1, X2, Y2;  // the destination: rectangle or bounds of the corners
    bool Omitted;
  };
  // Scales up to 4096 pixels wide or high are drawn and 4097 is omitted, in either order of the
  // corners; a warp spanning 4096.5 or 4097 (from -1 to 4096) is omitted too.
  const Case cases[] = {
      {false, 0, 0, 4096, 32, false}, {false, 0, 0, 4097, 32, true},  {false, 0, 0, 32, 4097, true},
      {false, 0, 0, 32, 4096, false}, {false, 4097, 0, 0, 32, true},   {false, 0, 4096, 32, 0, false},
      {true, 0, 0, 4096, 32, false},  {true, 0, 0, 4096.5f, 32, true}, {true, -1, 0, 4096, 32, true},
      {true, 0, -4096, 32, 0.5f, true}, {true, 0, 0, 32, 4096, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Warp ? "warp " : "scale ") << c.X1 << ", " << c.Y1
                                    << " - " << c.X2 << ", " << c.Y2);
    GraphicsCanvas_FillRectangle(canvas, kAll, R(0, 0, 64, 64), C(0, 0, 0, 0), C(0, 0, 0, 0),
                                 C(0, 0, 0, 0), C(0, 0, 0, 0), 0);
    // The warp corners run around the destination rectangle, each with z 1, so both kinds of call
    // cover the same area.
    if (c.Warp)
      GraphicsCanvas_WarpBitmap(canvas, kAll, c.X1, c.Y1, 1, c.X2, c.Y1, 1, c.X2, c.Y2, 1, c.X1,
                                c.Y2, 1, badge, 0, green, kWhite, kWhite, kWhite, kWhite, 0, 0);
    else
      GraphicsCanvas_ScaleBitmap(canvas, kAll, badge, 0,
                                 R((int32_t)c.X1, (int32_t)c.Y1, (int32_t)c.X2, (int32_t)c.Y2),
                                 green, kWhite, kWhite, kWhite, kWhite, 0, 0);
    const std::string console = TakeLines();
    if (c.Omitted) {
      EXPECT_EQ(console, c.Warp ? warpTrace : scaleTrace);
      EXPECT_TRUE(AllZero(Pixels(canvas)));
    } else {
      EXPECT_EQ(console, "");
      // Reversed rectangles check only the console; the others must show at (1, 1) the colour
      // copied from the part of the badge chosen above.
      if (c.X1 <= c.X2 && c.Y1 <= c.Y2) EXPECT_EQ(PixelAt(canvas, 1, 1), 0xFF2E9E44u);
    }
  }
}

TEST_F(Canvas, TextStartsAtItsOffsetAndTurnsByItsOrientationCode) {
  ResourcesFont font{};
  VnFont* engineFont = VnLoadFont(&TestSans_Descriptor);
  ASSERT_NE(engineFont, nullptr);
  // The ResourcesFont only wraps the engine font's handle, so the test frees the engine font
  // itself at the end.
  font.Handle = reinterpret_cast<VnHandle>(engineFont);
  const VnString hello = vntest::Str("Hello");
  auto drawn = [&](VnString aText, int32_t aOffset, int32_t aOrientation) {
    GraphicsCanvas* canvas = NewCanvas(64, 64);
    GraphicsCanvas_DrawText(canvas, kAll, &font, aText, aOffset, -1, R(8, 8, 56, 56),
                            P(0, -engineFont->Ascent), 0, aOrientation, kWhite, kWhite, kWhite,
                            kWhite, 1);
    return Pixels(canvas);
  };
  const std::vector<uint32_t> upright = drawn(hello, 0, 0);
  EXPECT_FALSE(AllZero(upright));
  // A negative offset is drawn like offset 0, giving the same pixels.
  EXPECT_EQ(drawn(hello, -3, 0), upright) << "a negative offset counts as 0";
  // Offset 4 into "Hello" starts at the 'o', so the pixels match drawing "o" alone.
  EXPECT_EQ(drawn(hello, 4, 0), drawn(vntest::Str("o"), 0, 0));
  EXPECT_TRUE(AllZero(drawn(hello, 5, 0))) << "an offset at the end draws nothing";
  EXPECT_TRUE(AllZero(drawn(hello, 9, 0)));
  EXPECT_EQ(drawn(hello, 0, 7), upright) << "unknown orientation codes draw at 0 degrees";
  // Codes 1 to 3 are passed to the engine as 90, 180 and 270 degrees, checked against a reference
  // canvas drawn straight through VnDrawText.
  for (int32_t code = 1; code <= 3; code++) {
    GraphicsCanvas* reference = NewCanvas(64, 64);
    ResourcesBitmap__Update(Bitmap(reference));
    VnDrawText(Engine(reference), engineFont, hello, -1, 0, kAll, R(8, 8, 56, 56),
               P(0, -engineFont->Ascent), 0, code * 90, kWhite, kWhite, kWhite, kWhite, 1);
    const std::vector<uint32_t> turned = drawn(hello, 0, code);
    EXPECT_EQ(turned, Pixels(reference)) << "code " << code;
    EXPECT_NE(turned, upright) << "code " << code;
  }
  VnFreeFont(engineFont);
}

TEST_F(Canvas, StrokeStyleCodesSelectTheEngineCapsAndJoins) {
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  // The stroke runs right from (12, 44), then up from (40, 44), so both end caps and the corner
  // join show.
  ASSERT_TRUE(GraphicsPath_InitSubPath(path, 0, 4));
  GraphicsPath_Begin(path, 0, 12.0f, 44.0f);
  GraphicsPath_AddLine(path, 0, 40.0f, 44.0f);
  GraphicsPath_AddLine(path, 0, 40.0f, 16.0f);
  struct Case {
    int32_t Start, End, Join;
    uint32_t Style;  // in the engine's terms
  };
  auto style = [](uint32_t aStart, uint32_t aEnd, uint32_t aJoin) {
    return VN_PATH_START_CAP(aStart) | VN_PATH_END_CAP(aEnd) | VN_PATH_JOIN(aJoin);
  };
  // Codes 1, 2 and 3 pick square, round and pointed caps and miter, round and bevel joins; the
  // out-of-range 0, 4 and -1 give style 0.
  const Case cases[] = {
      {1, 1, 1, style(VN_PATH_CAP_SQUARE, VN_PATH_CAP_SQUARE, VN_PATH_JOIN_MITER)},
      {2, 2, 2, style(VN_PATH_CAP_ROUND, VN_PATH_CAP_ROUND, VN_PATH_JOIN_ROUND)},
      {3, 3, 3, style(VN_PATH_CAP_POINTED, VN_PATH_CAP_POINTED, VN_PATH_JOIN_BEVEL)},
      {1, 3, 2, style(VN_PATH_CAP_SQUARE, VN_PATH_CAP_POINTED, VN_PATH_JOIN_ROUND)},
      {0, 4, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "codes " << c.Start << ", " << c.End << ", " << c.Join);
    GraphicsCanvas* canvas = NewCanvas(64, 64);
    GraphicsCanvas_StrokePath(canvas, kAll, path, R(0, 0, 64, 64), 0, P(0, 0), 10.0f, c.Start,
                              c.End, c.Join, 3.0f, kWhite, kWhite, kWhite, kWhite, 1, 1);
    GraphicsCanvas* reference = NewCanvas(64, 64);
    ResourcesBitmap__Update(Bitmap(reference));
    VnStrokePath(Engine(reference), GraphicsPathHandle(path), 0, kAll, R(0, 0, 64, 64), 0, P(0, 0),
                 10.0f, c.Style, 3.0f, kWhite, kWhite, kWhite, kWhite, 1, 1);
    // Whole canvases are compared, so any difference in caps or joins fails the case.
    EXPECT_EQ(Pixels(canvas), Pixels(reference));
  }
}

TEST_F(Canvas, ARoundCapIsRound) {
  // A horizontal stroke of width 10 ending at (40, 32): a round end covers
  // the pixel 4.3 pixels from its end point diagonally, a pointed one does
  // not; a square end covers the corner 5.7 pixels away, a round one not.
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  GraphicsPath_InitSubPath(path, 0, 1);
  GraphicsPath_Begin(path, 0, 20.0f, 32.0f);
  GraphicsPath_AddLine(path, 0, 40.0f, 32.0f);
  // Each call strokes a fresh canvas and returns the top byte, the pixel's alpha.
  auto alphaAt = [&](int32_t aCode, int32_t aX, int32_t aY) {
    GraphicsCanvas* canvas = NewCanvas(64, 64);
    GraphicsCanvas_StrokePath(canvas, kAll, path, R(0, 0, 64, 64), 0, P(0, 0), 10.0f, aCode, aCode,
                              0, 3.0f, kWhite, kWhite, kWhite, kWhite, 1, 1);
    return PixelAt(canvas, aX, aY) >> 24;
  };
  const int32_t kSquare = 1, kRound = 2, kPointed = 3;
  // Pixel (43, 29) has its centre at (43.5, 29.5), 3.5 and 2.5 from the end point, inside the
  // radius of 5; (44, 28) is 4.5 and 3.5 away.
  EXPECT_GE(alphaAt(kRound, 43, 29), 0xC0u);
  EXPECT_LE(alphaAt(kRound, 44, 28), 0x40u);
  EXPECT_LE(alphaAt(kPointed, 43, 29), 0x40u);
  EXPECT_GE(alphaAt(kSquare, 44, 28), 0xC0u);
  // (16, 34) is 3.5 before and 2.5 below the start point (20, 32), the same distance as at the
  // end.
  EXPECT_GE(alphaAt(kRound, 16, 34), 0xC0u) << "the start cap too";
}

// --- the scene ---------------------------------------------------------------

constexpr int32_t kScreenWidth = 480;
constexpr int32_t kScreenHeight = 272;
// Both buffers start from one known value, so the golden does not depend on what a previous test
// left in them.
uint16_t gFrameBuffers[2][kScreenWidth * kScreenHeight];

TEST_F(Canvas, SceneDrawnIntoTheBackFrameBuffer) {
  for (auto& buffer : gFrameBuffers)
    for (uint16_t& pixel : buffer) pixel = 0xF81F;
  VnViewport* viewport = VnInitViewport(P(kScreenWidth, kScreenHeight),
                                        R(0, 0, kScreenWidth, kScreenHeight), 0, 255,
                                        gFrameBuffers[0], gFrameBuffers[1], nullptr, nullptr);
  ASSERT_NE(viewport, nullptr);
  ResourcesBitmap* badge = Badge();
  ResourcesBitmap* lamp = Lamp();
  VnFont* engineFont = VnLoadFont(&TestSans_Descriptor);
  ResourcesFont font{};
  font.Handle = reinterpret_cast<VnHandle>(engineFont);

  // An owned canvas used as a source: a small framed swatch.
  GraphicsCanvas* swatch = NewCanvas(40, 40);
  GraphicsCanvas_FillRectangle(swatch, kAll, R(4, 4, 36, 36), C(40, 90, 200), C(40, 180, 220),
                               C(20, 60, 120), C(10, 30, 90), 0);
  GraphicsCanvas_DrawBorder(swatch, kAll, R(0, 0, 40, 40), 3, kWhite, kWhite, kWhite, kWhite, 0);

  GraphicsCanvas* screen = Locked(VnNew<GraphicsCanvas>());
  // The viewport hands out the back buffer as an engine bitmap; attaching it lets the canvas's
  // drawings go straight into it.
  VnBitmap* back = VnBeginUpdate(viewport);
  ASSERT_NE(back, nullptr);
  GraphicsCanvas__AttachBitmap(screen, back);
  const VnRect clip = R(0, 0, kScreenWidth, kScreenHeight);
  GraphicsCanvas_FillRectangle(screen, clip, clip, C(20, 24, 40), C(30, 30, 60), C(10, 10, 20),
                               C(16, 20, 36), 0);
  GraphicsCanvas_DrawBorder(screen, clip, R(8, 8, 472, 264), 2, C(200, 200, 220), C(120, 120, 160),
                            C(200, 200, 220), C(120, 120, 160), 1);
  GraphicsCanvas_DrawLine(screen, clip, P(20, 250), P(460, 210), C(255, 80, 80), C(80, 255, 80), 1);
  GraphicsCanvas_CopyBitmap(screen, clip, badge, 0, R(24, 24, 48, 48), P(0, 0), kWhite, kWhite,
                            kWhite, kWhite, 1);
  GraphicsCanvas_TileBitmap(screen, clip, badge, 0, R(60, 24, 180, 72), R(0, 0, 24, 24), P(6, 0),
                            C(255, 255, 255, 160), kWhite, kWhite, C(255, 255, 255, 160), 1);
  GraphicsCanvas_ScaleBitmap(screen, clip, badge, 0, R(200, 20, 296, 116), R(0, 0, 24, 24), kWhite,
                             kWhite, kWhite, kWhite, 1, 1);
  GraphicsCanvas_WarpBitmap(screen, clip, 320, 30, 1.0f, 440, 20, 0.8f, 450, 120, 0.8f, 310, 110,
                            1.0f, lamp, 0, R(0, 0, 16, 16), kWhite, kWhite, kWhite, kWhite, 1, 1);
  GraphicsCanvas_CopyBitmap(screen, clip, lamp, 1, R(24, 80, 40, 96), P(0, 0), kWhite, kWhite,
                            kWhite, kWhite, 1);
  GraphicsCanvas_DrawBitmapFrame(screen, clip, badge, 0, R(24, 120, 184, 180), 0x1F,
                                 C(255, 220, 160), C(255, 220, 160), C(255, 220, 160),
                                 C(255, 220, 160), 1);
  GraphicsCanvas_CopyBitmap(screen, clip, VnBase<ResourcesBitmap>(swatch), 0, R(200, 130, 240, 170),
                            P(0, 0), kWhite, kWhite, kWhite, kWhite, 1);
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  GraphicsPath_InitSubPath(path, 0, 8);
  GraphicsPath_Begin(path, 0, 0.0f, 40.0f);
  GraphicsPath_AddLine(path, 0, 40.0f, 0.0f);
  GraphicsPath_AddLine(path, 0, 80.0f, 40.0f);
  GraphicsPath_AddLine(path, 0, 120.0f, 0.0f);
  GraphicsCanvas_StrokePath(screen, clip, path, R(260, 130, 400, 180), 0, P(6, 4), 8.0f, 2, 2, 2,
                            3.0f, C(255, 200, 0), C(255, 120, 0), C(255, 60, 0), C(255, 160, 0), 1, 1);
  GraphicsCanvas_DrawText(screen, clip, &font, vntest::Str("Canvas"), 0, -1, R(24, 200, 300, 230),
                          P(0, -engineFont->Ascent), 0, 0, kWhite, kWhite, C(180, 200, 255),
                          C(180, 200, 255), 1);
  // Detaching before ending the update leaves the viewport's bitmap untouched and the canvas empty
  // again.
  GraphicsCanvas__DetachBitmap(screen);
  VnEndUpdate(viewport, clip);
  const GfxSurface* front = viewport->DisplayViewport->Front;
  // After the update the front buffer holds the finished scene, compared pixel for pixel with a
  // pitch of one screen row.
  vntest::ExpectGolden("canvas_scene", static_cast<const uint16_t*>(front->Pixel), kScreenWidth,
                       kScreenHeight, kScreenWidth);
  VnDoneViewport(viewport);
  VnFreeFont(engineFont);
  EXPECT_EQ(TakeLines(), "");
}

// --- warp matrix -------------------------------------------------------------

class WarpMatrix : public vntest::ClassLibraryTest {};

// The identity matrix has W0 0; CalculateZ returns 1 for it and leaves Z at 0.
TEST_F(WarpMatrix, StartsAsIdentityWhoseWeightIsZero) {
  GraphicsWarpMatrix* m = VnNew<GraphicsWarpMatrix>();
  const float expected[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float got[9] = {m->M11, m->M12, m->M13, m->M21, m->M22, m->M23, m->M31, m->M32, m->M33};
  for (int i = 0; i < 9; i++) EXPECT_EQ(got[i], expected[i]) << i;
  EXPECT_EQ(m->W0, 0.0f);
  EXPECT_EQ(m->IsIdentity, 1);
  EXPECT_EQ(GraphicsWarpMatrix_CalculateZ(m, 3.0f, 4.0f), 1);
  EXPECT_EQ(m->Z, 0.0f);
}

TEST_F(WarpMatrix, ASquareGivesAScaling) {
  GraphicsWarpMatrix* m = VnNew<GraphicsWarpMatrix>();
  // For a 10 x 10 square at the origin the quad gives a pure scaling by 10 with M33 0 and W0 1.
  EXPECT_EQ(GraphicsWarpMatrix_DeriveFromQuad(m, 0, 0, 10, 0, 10, 10, 0, 10), m);
  EXPECT_EQ(m->M11, 10.0f);
  EXPECT_EQ(m->M22, 10.0f);
  EXPECT_EQ(m->M12, 0.0f);
  EXPECT_EQ(m->M21, 0.0f);
  EXPECT_EQ(m->M13, 0.0f);
  EXPECT_EQ(m->M23, 0.0f);
  EXPECT_EQ(m->M31, 0.0f);
  EXPECT_EQ(m->M32, 0.0f);
  EXPECT_EQ(m->M33, 0.0f);
  EXPECT_EQ(m->W0, 1.0f);
  EXPECT_EQ(m->IsIdentity, 0);
}

TEST_F(WarpMatrix, MapsTheUnitSquareOntoEveryCornerOfTheQuad) {
  const float quads[][8] = {
      {0, 0, 10, 0, 10, 10, 0, 10},
      {30, 20, 220, 5, 260, 180, 10, 140},
      {100, 100, 140, 80, 150, 160, 90, 120},
      {-50, 10, 400, -30, 380, 300, -20, 260},
  };
  const float unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& q : quads) {
    GraphicsWarpMatrix* m = VnNew<GraphicsWarpMatrix>();
    ASSERT_EQ(GraphicsWarpMatrix_DeriveFromQuad(m, q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]), m);
    const float g = m->M31, h = m->M32;
    // Z at (u, v) works out as 1 + g*u + h*v, so the unit square's corners have these four
    // weights.
    const float weights[4] = {1.0f, 1.0f + g, 1.0f + g + h, 1.0f + h};
    for (int i = 0; i < 4; i++) {
      const float u = unit[i][0], v = unit[i][1];
      GraphicsWarpMatrix_CalculateZ(m, u, v);
      EXPECT_NEAR(m->Z, weights[i], 1e-6f);
      // Each corner maps by dividing the linear part by Z; for the square, corner (1, 1) gives 10
      // / 1 = 10 in both directions.
      const float x = (m->M11 * u + m->M12 * v + m->M13) / m->Z;
      const float y = (m->M21 * u + m->M22 * v + m->M23) / m->Z;
      // The tolerance grows with the coordinate: 0.001 times one plus its size, about 0.4 at 400.
      EXPECT_NEAR(x, q[2 * i], 1e-3f * (1.0f + std::fabs(q[2 * i]))) << "corner " << i + 1;
      EXPECT_NEAR(y, q[2 * i + 1], 1e-3f * (1.0f + std::fabs(q[2 * i + 1]))) << "corner " << i + 1;
    }
  }
}

TEST_F(WarpMatrix, ADegenerateQuadLeavesTheMatrixUnchanged) {
  GraphicsWarpMatrix* m = VnNew<GraphicsWarpMatrix>();
  ASSERT_EQ(GraphicsWarpMatrix_DeriveFromQuad(m, 0, 0, 10, 0, 10, 10, 0, 10), m);
  // Corners 2, 3 and 4 on one line.
  EXPECT_EQ(GraphicsWarpMatrix_DeriveFromQuad(m, 5, 5, 0, 0, 10, 10, 20, 20), nullptr);
  EXPECT_EQ(m->M11, 10.0f);
  EXPECT_EQ(m->M22, 10.0f);
  EXPECT_EQ(m->W0, 1.0f);
}

// --- path --------------------------------------------------------------------

class Path : public vntest::ClassLibraryTest {};

TEST_F(Path, MakesItsEngineRecordOnlyForSubPathZeroOrACount) {
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  EXPECT_EQ(path->Handle, 0u);
  // Without an engine record only sub-path 0 can start one; asking for sub-path 1 fails and still
  // makes none.
  EXPECT_FALSE(GraphicsPath_InitSubPath(path, 1, 10)) << "the engine received the null path";
  EXPECT_EQ(path->Handle, 0u);
  EXPECT_TRUE(GraphicsPath_InitSubPath(path, 0, 10));
  ASSERT_NE(path->Handle, 0u);
  EXPECT_EQ(VnGetMaxNoOfSubPaths(GraphicsPathHandle(path)), 1);
  GraphicsPath_Begin(path, 0, 1.5f, 2.5f);
  GraphicsPath_AddLine(path, 0, 7.0f, 9.0f);
  EXPECT_EQ(VnGetNoOfSubPathEdges(GraphicsPathHandle(path), 0), 1);
  // Node 0 is the start point (1.5, 2.5) and node 1 the end of the line (7, 9).
  EXPECT_EQ(VnGetSubPathNodeX(GraphicsPathHandle(path), 0, 1), 7.0f);
  EXPECT_EQ(VnGetSubPathNodeY(GraphicsPathHandle(path), 0, 0), 2.5f);

  // Another count replaces the whole path; a count <= 0 means 1.
  EXPECT_TRUE(GraphicsPath_SetMaxNoOfSubPaths(path, 3));
  EXPECT_EQ(VnGetMaxNoOfSubPaths(GraphicsPathHandle(path)), 3);
  EXPECT_EQ(VnGetNoOfSubPathEdges(GraphicsPathHandle(path), 0), 0);
  // Counts of 0 or less are taken as one sub-path.
  EXPECT_TRUE(GraphicsPath_SetMaxNoOfSubPaths(path, -2));
  EXPECT_EQ(VnGetMaxNoOfSubPaths(GraphicsPathHandle(path)), 1);
  VnProcessSignals();
}

TEST_F(Path, EveryChangeNotifiesItsObserversOnce) {
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  CountingProbe* probe = Locked(VnNew<CountingProbe>());
  // The probe counts deliveries; the attach call returns 1 when it succeeds.
  ASSERT_EQ(VnAttachObjObserver(VN_SLOT(probe, CountingProbe_onNotify), VnObj(path), 0), 1);
  struct Step {
    const char* Name;
    std::function<void()> Change;
    bool Notifies;
  };
  const Step steps[] = {
      {"set 2 sub-paths", [&] { EXPECT_TRUE(GraphicsPath_SetMaxNoOfSubPaths(path, 2)); }, true},
      {"set 2 again", [&] { EXPECT_TRUE(GraphicsPath_SetMaxNoOfSubPaths(path, 2)); }, false},
      {"init sub-path", [&] { EXPECT_TRUE(GraphicsPath_InitSubPath(path, 1, 4)); }, true},
      {"begin", [&] { GraphicsPath_Begin(path, 1, 0.0f, 0.0f); }, true},
      {"line", [&] { GraphicsPath_AddLine(path, 1, 5.0f, 5.0f); }, true},
      {"begin and lines", [&] {
         GraphicsPath_Begin(path, 1, 0.0f, 0.0f);
         GraphicsPath_AddLine(path, 1, 5.0f, 0.0f);
         GraphicsPath_AddLine(path, 1, 5.0f, 5.0f);
       }, true},
  };
  for (const Step& step : steps) {
    probe->Count = 0;
    step.Change();
    // A change queues a signal and processing delivers it; a Begin and two lines in one step still
    // deliver only once, while repeating the same count queues nothing.
    EXPECT_EQ(VnAnyPendingSignals() != 0, step.Notifies) << step.Name;
    VnProcessSignals();
    EXPECT_EQ(probe->Count, step.Notifies ? 1 : 0) << step.Name;
  }
}

TEST_F(Path, ACollectedPathFreesItsEngineRecord) {
  // Memory before the path exists; after collection it must come back to exactly this value, so
  // the record's memory is freed.
  const int32_t before = VnResourcesMemory;
  GraphicsPath* path = Locked(VnNew<GraphicsPath>());
  ASSERT_TRUE(GraphicsPath_InitSubPath(path, 0, 100));
  EXPECT_GT(VnResourcesMemory, before);
  VnProcessSignals();
  Unlock(path);
  VnReclaimMemory();
  EXPECT_EQ(VnResourcesMemory, before);
}

TEST_F(Path, Census) {
  // Class census for the three classes of the unit Graphics.
  vntest::ClassCensus(
      {VN_CENSUS(GraphicsCanvas), VN_CENSUS(GraphicsWarpMatrix), VN_CENSUS(GraphicsPath)});
}

}  // namespace
