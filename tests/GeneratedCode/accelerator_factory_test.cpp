// The accelerator's stress view: the random draws of a new item per kind
// (order and ranges, through the recording random source), recycling only
// below NoOfItems, the pulsing alpha, the first layout, the redraw loop
// that runs while the view is drawn, and the fatal index check.
#include <gtest/gtest.h>

#include <string>

#include "accelerator_fixture.h"

namespace {

using vntest::AcceleratorFixture;
using vntest::RandomRecorder;

class AcceleratorFactory : public AcceleratorFixture {};

// W = 360, H = 232: widths 120..240, heights 77..154, vertical speeds 1..5.
// Every draw answered with the lower end of its range, so the x range
// follows from the width drawn just before it.
TEST_F(AcceleratorFactory, DrawsOfANewItemPerKind) {
  struct Case {
    int32_t Kind;
    const char* Ranges;
    const char* Item;
    int32_t Step;
  };
  const Case cases[] = {
      {0, "120..240 77..154 0..240 0..255 0..255 0..255 -2..2 1..5",
       "pos (0,-77) size (120,77) color (0,0,0,255) speed (-2,1) kind 0", 9},
      {1, "120..240 77..154 0..240 0..255 0..255 0..255 -2..2 1..5",
       "pos (0,-77) size (120,77) color (0,0,0,170) speed (-2,1) kind 1", 9},
      {2, "0..200 -2..2 1..5", "pos (0,-120) size (160,120) color (255,255,255,255) speed (-2,1) kind 2",
       9},
      {3, "0..200 0..255 -5..5 -2..2 1..5",
       "pos (0,-120) size (160,120) color (255,255,255,0) speed (-2,1) kind 3", -5},
      {4, "0..200 -2..2 1..5", "pos (0,-160) size (160,160) color (255,255,255,255) speed (-2,1) kind 4",
       9},
      {5, "0..200 0..255 -5..5 -2..2 1..5",
       "pos (0,-160) size (160,160) color (255,255,255,0) speed (-2,1) kind 5", -5},
      {6, "0..30 0..255 0..255 0..255 -2..2 1..5",
       "pos (0,-80) size (330,80) color (0,0,0,170) speed (-2,1) kind 6", 9},
      // Any other kind: position, size and colour stay; speed and kind change.
      {7, "-2..2 1..5", "pos (7,8) size (1,2) color (1,2,3,4) speed (-2,1) kind 7", 9},
      {-1, "-2..2 1..5", "pos (7,8) size (1,2) color (1,2,3,4) speed (-2,1) kind -1", 9},
  };
  AcceleratorGraphicsFactory* factory = NewFactory();
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind));
    factory->ItemPos[63] = VnNewPoint(7, 8);
    factory->ItemSize[63] = VnNewPoint(1, 2);
    factory->ItemColor[63] = VnNewColor(1, 2, 3, 4);
    factory->ItemOpacityStep[63] = 9;
    factory->Kind = c.Kind;
    RandomRecorder recorder(RandomRecorder::Lowest);
    AcceleratorGraphicsFactory_RandomizeItem(factory, 63);
    EXPECT_EQ(recorder.TakeRanges(), c.Ranges);
    EXPECT_EQ(vntest::Item(factory, 63), c.Item);
    EXPECT_EQ(factory->ItemOpacityStep[63], c.Step);
  }
}

// The upper ends: the widest rectangle, the logo at the right edge, a step
// of +5 stored as a signed byte.
TEST_F(AcceleratorFactory, UpperEndsOfTheRanges) {
  AcceleratorGraphicsFactory* factory = NewFactory();
  RandomRecorder recorder(RandomRecorder::Highest);
  factory->Kind = 1;
  AcceleratorGraphicsFactory_RandomizeItem(factory, 0);
  EXPECT_EQ(recorder.TakeRanges(), "120..240 77..154 0..120 0..255 0..255 0..255 -2..2 1..5");
  EXPECT_EQ(vntest::Item(factory, 0), "pos (120,-154) size (240,154) color (255,255,255,170) speed (2,5) kind 1");
  factory->Kind = 6;
  AcceleratorGraphicsFactory_RandomizeItem(factory, 1);
  EXPECT_EQ(vntest::Item(factory, 1), "pos (30,-80) size (330,80) color (255,255,255,170) speed (2,5) kind 6");
  factory->Kind = 5;
  AcceleratorGraphicsFactory_RandomizeItem(factory, 2);
  EXPECT_EQ(factory->ItemOpacityStep[2], 5);
  EXPECT_EQ(vntest::Rgba(factory->ItemColor[2]), "(255,255,255,255)");
}

// One step moves the live items; an item that leaves at the bottom or
// sideways comes back above the area only below NoOfItems.
TEST_F(AcceleratorFactory, RecyclingOnlyBelowNoOfItems) {
  struct Case {
    const char* Name;
    VnPoint Pos;
    VnPoint Speed;
    int32_t Index;  // NoOfItems is 2
    const char* After;
  };
  const Case cases[] = {
      {"falls on", {10, 100}, {1, 3}, 0, "pos (11,103)"},
      {"at the bottom edge stays", {10, 229}, {0, 3}, 0, "pos (10,232)"},
      {"leaves at the bottom", {10, 230}, {0, 3}, 1, "pos (0,-120)"},
      {"leaves at the left", {-159, 10}, {-2, 1}, 0, "pos (0,-120)"},
      {"touches the left edge", {-158, 10}, {-2, 1}, 0, "pos (-160,11)"},
      {"leaves at the right", {359, 10}, {2, 1}, 1, "pos (0,-120)"},
      {"at the right edge stays", {358, 10}, {2, 1}, 1, "pos (360,11)"},
      {"dead above NoOfItems", {10, 230}, {0, 3}, 2, "pos (10,233)"},
      {"left sideways above NoOfItems", {359, 10}, {2, 1}, 5, "pos (361,233)"},
      {"already dead is not moved", {10, 300}, {0, 3}, 7, "pos (10,300)"},
  };
  AcceleratorGraphicsFactory* factory = NewFactory();
  factory->NoOfItems = 2;
  factory->Kind = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int i = 0; i < ACCELERATOR_MAX_ITEMS; i++) factory->ItemPos[i] = VnNewPoint(0, 1000);
    factory->ItemPos[c.Index] = c.Pos;
    factory->ItemSpeed[c.Index] = c.Speed;
    factory->ItemSize[c.Index] = VnNewPoint(160, 120);
    RandomRecorder recorder(RandomRecorder::Lowest);
    AcceleratorGraphicsFactory_TriggerNextRedraw(factory, nullptr);
    EXPECT_EQ("pos " + vntest::Pt(factory->ItemPos[c.Index]), c.After);
    // Items 0 and 1 at y 1000 are dead and recycled as well: three draws
    // each of kind 2 (x, speed), plus the item's own when it came back.
    const bool back = std::string(c.After) == "pos (0,-120)";
    const size_t expected = c.Index < 2 ? 3u * (back ? 2u : 1u) : 6u;
    EXPECT_EQ(recorder.Draws().size(), expected);
  }
}

// Kinds 3 and 5 pulse every item's alpha, live or not, turning back at 255
// and at 0; a step of 0 keeps it. Other kinds leave the alpha alone.
TEST_F(AcceleratorFactory, PulsingAlpha) {
  struct Case {
    int32_t Kind;
    int32_t Alpha;
    int8_t Step;
    int32_t AlphaAfter;
    int8_t StepAfter;
  };
  const Case cases[] = {
      {5, 100, 5, 105, 5},  {5, 100, -5, 95, -5}, {3, 250, 5, 255, 5}, {3, 253, 5, 255, -5},
      {5, 255, 1, 255, -1}, {3, 2, -5, 0, 5},     {5, 0, -1, 0, 1},    {3, 0, 0, 0, 0},
      {5, 128, 0, 128, 0},  {4, 100, 5, 100, 5},  {2, 100, 5, 100, 5}, {6, 253, 5, 253, 5},
  };
  AcceleratorGraphicsFactory* factory = NewFactory();
  factory->NoOfItems = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.Kind) + " alpha " + std::to_string(c.Alpha) + " step " +
                 std::to_string(c.Step));
    factory->Kind = c.Kind;
    factory->ItemPos[0] = VnNewPoint(0, 10);        // live
    factory->ItemPos[40] = VnNewPoint(0, kH + 50);  // dead
    for (int i : {0, 40}) {
      factory->ItemColor[i] = VnNewColor(255, 255, 255, c.Alpha);
      factory->ItemOpacityStep[i] = c.Step;
    }
    AcceleratorGraphicsFactory_TriggerNextRedraw(factory, nullptr);
    for (int i : {0, 40}) {
      EXPECT_EQ(factory->ItemColor[i].Alpha, c.AlphaAfter) << "item " << i;
      EXPECT_EQ(factory->ItemOpacityStep[i], c.StepAfter) << "item " << i;
    }
  }
}

// The first layout creates items 0 to NoOfItems - 1 and spreads them over
// the height: one more draw per item, 0 .. H - height.
TEST_F(AcceleratorFactory, LayoutSpreadsTheFirstItems) {
  AcceleratorGraphicsFactory* factory = NewFactory();
  factory->Kind = 4;
  factory->NoOfItems = 2;
  for (auto script : {RandomRecorder::Lowest, RandomRecorder::Highest}) {
    RandomRecorder recorder(script);
    CoreGroup__UpdateLayout(VnBase<CoreGroup>(factory), VnNewPoint(kW, kH));
    EXPECT_EQ(recorder.TakeRanges(), "0..200 -2..2 1..5 0..72 0..200 -2..2 1..5 0..72");
    const int32_t y = script == RandomRecorder::Lowest ? 0 : 72;
    EXPECT_EQ(factory->ItemPos[0].Y, y);
    EXPECT_EQ(factory->ItemPos[1].Y, y);
  }
  // The constructor's area and defaults: one item of kind 6.
  AcceleratorGraphicsFactory* fresh = VnNew<AcceleratorGraphicsFactory>();
  EXPECT_EQ(fresh->NoOfItems, 1);
  EXPECT_EQ(fresh->Kind, 6);
  const VnRect bounds = VnBase<CoreRectView>(fresh)->Bounds;
  EXPECT_EQ(vntest::Pt(VnNewPoint(bounds.X2 - bounds.X1, bounds.Y2 - bounds.Y1)), "(400,240)");
  EXPECT_EQ(vntest::Pt(fresh->AcceleratorLogo->FrameSize), "(330,80)");
}

// Drawn, the view queues its next step, which invalidates it again: a
// frame in every iteration of the main loop, bounded only by drawing; it
// stops when the view is no longer in the root.
TEST_F(AcceleratorFactory, RedrawLoopRunsWhileDrawn) {
  AcceleratorGraphicsFactory* factory = NewFactory();
  CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(factory), 0);
  screen_.Iterate();
  const int32_t start = screen_.Frames();
  for (int i = 0; i < 50; i++) screen_.Iterate();
  EXPECT_EQ(screen_.Frames() - start, 50);
  // Without advancing time, too: each iteration is one more frame.
  const int32_t before = screen_.Frames();
  screen_.Iterate();
  screen_.Iterate();
  EXPECT_EQ(screen_.Frames() - before, 2);
  CoreGroup__Remove(VnBase<CoreGroup>(root_), VnBase<CoreView>(factory));
  screen_.Iterate();
  const int32_t stopped = screen_.Frames();
  screen_.Run(50);
  EXPECT_EQ(screen_.Frames(), stopped);
}

// The animation step allocates nothing: 500 steps of 64 items that keep
// leaving and coming back, the invalidation reaching the root.
TEST_F(AcceleratorFactory, StepAllocatesNothing) {
  AcceleratorGraphicsFactory* factory = NewFactory();
  CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(factory), 0);
  screen_.Iterate();
  factory->Kind = 3;
  factory->NoOfItems = ACCELERATOR_MAX_ITEMS;
  for (VnPoint& pos : factory->ItemPos) pos.Y = kH + 1;  // all given a life at the first step
  auto allocations = [] {
    uint32_t small = 0, large = 0;
    VnGetHeapInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &small, &large, nullptr);
    return (uint64_t)small + large;
  };
  int32_t recycled = 0;
  const uint64_t before = allocations();
  for (int step = 0; step < 500; step++) {
    const int32_t y = factory->ItemPos[5].Y;
    AcceleratorGraphicsFactory_TriggerNextRedraw(factory, nullptr);
    recycled += factory->ItemPos[5].Y < y && step > 0;
  }
  EXPECT_EQ(allocations(), before);
  EXPECT_GT(recycled, 0) << "the items were recycled meanwhile";
}

// An index outside 0..63 ends in the documented fatal line and a panic.
TEST_F(AcceleratorFactory, IndexOutOfBoundsIsFatal) {
  AcceleratorGraphicsFactory* factory = NewFactory();
  for (int32_t index : {64, -1, 1000}) {
    SCOPED_TRACE(index);
    VN_EXPECT_PANIC(AcceleratorGraphicsFactory_RandomizeItem(factory, index));
    const std::string console = vntest::TakeConsole();
    const std::string head = "[FATAL ERROR in ../../GeneratedCode/Accelerator:";
    const std::string tail = "] Array index " + std::to_string(index) + " out of bounds 64";
    ASSERT_EQ(console.rfind(head, 0), 0u) << console;
    const size_t end = console.find(tail);
    ASSERT_NE(end, std::string::npos) << console;
    const std::string line = console.substr(head.size(), end - head.size());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_NE(console.find("PANIC: System halted"), std::string::npos);
  }
}

}  // namespace
