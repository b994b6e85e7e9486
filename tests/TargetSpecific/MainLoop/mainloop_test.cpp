// The main loop on the board stand-in in virtual time with a plain CoreRoot
// as the application class, its calls into the root and the canvas logged
// (root_log.h): the initialisation steps and their failure, the clock rule,
// idle and busy iterations, touch dispatch, the piecewise update modes, the
// stop request and the shut-down.
#include <functional>
#include <string>
#include <vector>

#include "Core.h"
#include "MainLoop/root_log.h"
#include "MainLoop/seams.h"
#include "board_fixture.h"
#include "support/core/test_views.h"
#include "support/vntest.h"
#include "vnmain.h"
#include "vnmainstate.h"

using boardtest::RunOnBoard;

int VnFirmwareMain(void);

VnClass VnApplicationClass = VN_CLASS(CoreRoot);
extern const VnPoint VnScreenSize = {480, 272};

namespace {

std::string Label(const std::string& aText) { return aText + std::string(45 - aText.size(), ' '); }

// Console text without carriage returns and without the stand-in's own lines.
std::string Console() {
  std::string text, line;
  for (char c : standin::TakeConsole()) {
    if (c == '\r') continue;
    line += c;
    if (c == '\n') {
      if (line.rfind("[stand-in]", 0) != 0) text += line;
      line.clear();
    }
  }
  return text + line;
}

class MainLoop : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    VnSetStackAddressArea(nullptr, nullptr);  // the tests' own tasks run unchecked
    VnBspSystemInit();
    standin::TakeConsole();
    rootlog::Take();
    seams::Reset();
  }
  void TearDown() override {
    seams::Reset();
    VnSetStackAddressArea(nullptr, nullptr);
    BoardTest::TearDown();
  }

  // Runs aBody on the board between a successful VnInit and VnDone; with
  // aSettled the first iteration has drawn the whole screen and the log is
  // empty.
  void WithFirmware(const std::function<void()>& aBody, bool aSettled = true) {
    RunOnBoard([&] {
      ASSERT_EQ(VnInit(), 1) << Console();
      if (aSettled) {
        VnProcess();
        rootlog::Take();
      }
      aBody();
      VnDone();
    });
  }
};

void Invalidate(VnRect aArea) { CoreGroup__InvalidateArea(VnBase<CoreGroup>(RootObject), aArea); }

// Queues an invocation that does nothing: work for the next iteration.
void QueueWork() { VnInvoke([](void*) {}, nullptr); }

TEST_F(MainLoop, ClockBefore2001IsSetAndA2001ClockIsKept) {
  struct Case {
    uint32_t Reads;
    uint32_t Becomes;
  } cases[] = {{0, 1669042800}, {978307199, 1669042800}, {978307200, 978307200}, {1700000000, 1700000000}};
  for (const Case& c : cases) {
    standin::Reset(standin::TimeMode::Virtual);
    VnBspSystemInit();
    standin::SetRtcSeconds(c.Reads);
    uint32_t clock = 0;
    WithFirmware([&] { clock = VnBspClockGetTime(); }, false);
    EXPECT_EQ(clock, c.Becomes) << "clock read " << c.Reads;
  }
}

TEST_F(MainLoop, InitCreatesTheLockedRootAndTheViewport) {
  WithFirmware(
      [&] {
        ASSERT_NE(RootObject, nullptr);
        EXPECT_EQ(VnObj(RootObject)->_Class, VN_CLASS(CoreRoot));
        EXPECT_EQ(rootlog::Take(), std::vector<std::string>{"Initialize (480,272)"});
        VnRect bounds = VnBase<CoreRectView>(RootObject)->Bounds;
        EXPECT_EQ(VnCompRect(bounds, VnNewRect(0, 0, 480, 272)), 0);
        ASSERT_NE(Viewport, nullptr);
        EXPECT_EQ(Viewport->Width, 480);
        EXPECT_EQ(Viewport->Height, 272);
        EXPECT_EQ(DisplayInfo.FrameBufferAddress, VnBspSdramGetBase());
        // The root survives a collection: it is locked.
        int32_t objects = VnNoOfObjects;
        VnReclaimMemory();
        EXPECT_EQ(VnNoOfObjects, objects);
        // The configuration of the heap step.
        EXPECT_EQ(VnMaxStringCacheSize, 0x4000);
        EXPECT_EQ(VnMaxSurfaceCacheSize, 0x400000);
        EXPECT_EQ(VnMaxGlyphSurfaceWidth, 256);
        EXPECT_EQ(VnMaxGlyphSurfaceHeight, 256);
        EXPECT_EQ(VnMaxNoOfGlyphs, 0);
        EXPECT_EQ(VnMaxIssueTasks, 100);
        EXPECT_EQ(VnLazyLoadBitmaps + VnLazyLoadBitmapsIfAnimatedOnly + VnDiscardBitmaps +
                      VnDiscardBitmapsIfAnimatedOnly,
                  4);
        EXPECT_EQ(VnDiscardBitmapsIfNotUsedInCurrentUpdate + VnDiscardBitmapsIfNotUsedInRecentUpdates, 0);
      },
      false);
  EXPECT_EQ(RootObject, nullptr);
  EXPECT_EQ(Viewport, nullptr);
  EXPECT_EQ(VnNoOfObjects, 0);
}

TEST_F(MainLoop, TouchInitFailurePrintsFailedAndRunsNoMainLoop) {
  standin::TouchFailInit(true);
  standin::At(200, [] { standin::RequestStop(); });
  EXPECT_EQ(VnFirmwareMain(), 0);
  EXPECT_EQ(Console(), Label("Initialize Display...") + "[OK]\n" + Label("Initialize Touch Driver...") +
                           "VnBspTouchInit: Failed to initialize touch panel.\n[failed]\n");
  EXPECT_TRUE(rootlog::Take().empty());
  EXPECT_EQ(RootObject, nullptr);
  EXPECT_EQ(standin::Milliseconds(), 0u) << "the GUI thread waited: a main loop ran";
  VnBspDisplayDone(&DisplayInfo);  // started before the touch step failed
}

// The heap panics rather than return no object, so the root step fails only
// for an application class that is not a root: "[failed]", no viewport.
TEST_F(MainLoop, RootStepFailsForAClassThatIsNoRoot) {
  VnClass application = VnApplicationClass;
  VnApplicationClass = VN_CLASS(CoreTime);
  RunOnBoard([&] {
    EXPECT_EQ(VnInit(), 0);
    EXPECT_EQ(RootObject, nullptr);
    EXPECT_EQ(Viewport, nullptr);
    // What had started stays (the GUI thread just ends); released here for
    // the next test.
    VnReclaimMemory();
    VnDoneInvocations();
    VnDoneGraphicsEngine();
    VnDoneHeap();
    VnBspTouchDone();
    VnBspDisplayDone(&DisplayInfo);
  });
  VnApplicationClass = application;
  std::string console = Console();
  EXPECT_NE(console.find(Label("Create Vantrel Root Object...") + "[failed]\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("Create Vantrel Viewport..."), std::string::npos) << console;
  EXPECT_TRUE(console.size() >= 9 && console.compare(console.size() - 9, 9, "[failed]\n") == 0) << console;
}

TEST_F(MainLoop, FirstIterationDrawsTheWholeScreenAndSwaps) {
  WithFirmware(
      [&] {
        rootlog::Take();
        uint64_t frames = standin::LcdFrames();
        EXPECT_EQ(VnProcess(), 1);  // the root's posted first update is work
        EXPECT_EQ(rootlog::Take(), (std::vector<std::string>{"DoesNeedUpdate -> 1", "AttachBitmap bitmap",
                                                             "UpdateGE20 -> (0,0,480,272)", "DetachBitmap"}));
        // The swap shows the drawn buffer at the next frame.
        standin::Advance(40);
        EXPECT_GT(standin::LcdFrames(), frames);
        EXPECT_EQ(standin::LcdScannedAddress(), reinterpret_cast<uintptr_t>(DisplayInfo.DoubleBufferAddress));
      },
      false);
}

// An idle iteration waits until the next timer is due, at most 10 ms, and
// neither draws nor collects, even with an invalid area pending.
TEST_F(MainLoop, IdleIterationSleepsUntilTheNextTimerAndDrawsNothing) {
  WithFirmware([&] {
    struct Case {
      int32_t TimerMs;  // -1: no timer
      uint64_t SleepMs;
    } cases[] = {{-1, 10}, {25, 10}, {10, 10}, {4, 4}, {1, 1}};
    for (const Case& c : cases) {
      VnTimer* timer = VnCreateTimer([](void*) {}, nullptr);
      if (c.TimerMs >= 0) VnStartTimer(timer, c.TimerMs, 0);
      Invalidate(VnNewRect(0, 0, 10, 10));
      VnNew<CoreTime>();  // unreachable
      int32_t objects = VnNoOfObjects;
      uint64_t before = standin::Milliseconds();
      EXPECT_EQ(VnProcess(), 1);
      EXPECT_EQ(standin::Milliseconds() - before, c.SleepMs) << "timer in " << c.TimerMs << " ms";
      EXPECT_TRUE(rootlog::Take().empty());
      EXPECT_EQ(VnNoOfObjects, objects) << "an idle iteration collected";
      VnDestroyTimer(timer);
    }
  });
}

TEST_F(MainLoop, WorkWithoutInvalidAreaSkipsDrawingButCollects) {
  WithFirmware([&] {
    VnNew<CoreTime>();  // unreachable
    int32_t objects = VnNoOfObjects;
    QueueWork();
    uint64_t before = standin::Milliseconds();
    EXPECT_EQ(VnProcess(), 1);
    EXPECT_EQ(standin::Milliseconds(), before) << "an iteration with work slept";
    EXPECT_EQ(rootlog::Take(), std::vector<std::string>{"DoesNeedUpdate -> 0"});
    EXPECT_EQ(VnNoOfObjects, objects - 1);
  });
}

TEST_F(MainLoop, TouchDispatchInOrderSkipsUnknownStates) {
  WithFirmware([&] {
    seams::InjectTouchEvents({{10, 20, 0, 1}, {11, 21, 0, 2}, {50, 60, 1, 4}, {5, 5, 2, 0}, {12, 22, 0, 3},
                              {70, 80, 3, 1}});
    EXPECT_EQ(VnProcess(), 1);
    EXPECT_EQ(rootlog::Take({"Hitting", "Movement"}),
              (std::vector<std::string>{"Hitting 1 0 (10,20)", "Movement 0 (11,21)", "Hitting 0 0 (12,22)",
                                        "Hitting 1 3 (70,80)"}));
  });
}

// From the touch controller through the board layer to the root, and on to
// the view under the finger.
TEST_F(MainLoop, TouchFromTheControllerReachesTheViewUnderTheFinger) {
  WithFirmware([&] {
    vntest::Add(VnBase<CoreGroup>(RootObject),
                vntest::NewTestView(7, VnNewRect(80, 40, 200, 120), VnNewColor(200, 0, 0, 255), true));
    vntest::TakeViewEvents();
    uint64_t now = standin::Milliseconds();
    standin::ScheduleTouchScript({{uint32_t(now + 5), 0, 100, 50, standin::TouchState::Down},
                                  {uint32_t(now + 25), 0, 120, 60, standin::TouchState::Move},
                                  {uint32_t(now + 45), 0, 120, 60, standin::TouchState::Up}});
    while (standin::Milliseconds() < now + 60) VnProcess();
    EXPECT_EQ(rootlog::Take({"Hitting", "Movement"}),
              (std::vector<std::string>{"Hitting 1 0 (100,50)", "Movement 0 (120,60)", "Hitting 0 0 (120,60)"}));
    std::vector<std::string> events;
    for (const vntest::ViewEvent& e : vntest::TakeViewEvents())
      if (e.What == vntest::ViewEvent::Press || e.What == vntest::ViewEvent::Drag ||
          e.What == vntest::ViewEvent::Release)
        events.push_back(vntest::Describe(e));
    ASSERT_EQ(events.size(), 3u) << ::testing::PrintToString(events);
    EXPECT_EQ(events[0].rfind("press v7 f0", 0), 0u) << events[0];
    EXPECT_EQ(events[1].rfind("drag v7 f0", 0), 0u) << events[1];
    EXPECT_EQ(events[2].rfind("release v7 f0", 0), 0u) << events[2];
  });
}

// Modes 1 and 2: the board hands out update areas; the double-buffered
// display adaptation refuses every one (the begin gives null), and the
// iteration must then leave the area out instead of detaching a bitmap it
// never attached (which throws and halts the system).
TEST_F(MainLoop, PiecewiseUpdateLeavesOutAreasWhoseBeginFails) {
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    WithFirmware([&] {
      DisplayInfo.UpdateMode = mode;
      Invalidate(VnNewRect(0, 0, 20, 20));
      seams::HandOutUpdateAreas({VnNewRect(0, 0, 50, 50), VnNewRect(50, 0, 100, 50)});
      QueueWork();
      bool panicked = vntest::Panics([] { VnProcess(); });
      EXPECT_FALSE(panicked) << Console();
      std::vector<std::string> log = rootlog::Take();
      for (const std::string& line : log) EXPECT_EQ(line.find("Bitmap"), std::string::npos) << line;
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), "EndUpdate");
      EXPECT_NE(Console().find("VNTR ERROR: code: 155"), std::string::npos);
      seams::HandOutUpdateAreas({});
      DisplayInfo.UpdateMode = 0;
    });
  }
}

// Mode 2 passes every region, last first, to the board; mode 1 makes one
// pass that starts from the empty rectangle. Without areas from the board
// the root's begin and end still run once.
TEST_F(MainLoop, PiecewiseModesAskTheBoardForAreasOfEachRegion) {
  struct Case {
    int32_t Mode;
    std::vector<std::string> Log;
  } cases[] = {
      {1, {"DoesNeedUpdate -> 1", "BeginUpdate -> 2", "Area (0,0,0,0)", "EndUpdate"}},
      {2,
       {"DoesNeedUpdate -> 1", "BeginUpdate -> 2", "GetUpdateRegion 1 -> (100,100,120,130)",
        "Area (100,100,120,130)", "GetUpdateRegion 0 -> (0,0,20,20)", "Area (0,0,20,20)", "EndUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.Mode));
    WithFirmware([&] {
      // The frame buffers keep their content: the regions drawn before do
      // not come back.
      VnPreserveFramebufferContent = 1;
      DisplayInfo.UpdateMode = c.Mode;
      Invalidate(VnNewRect(0, 0, 20, 20));
      Invalidate(VnNewRect(100, 100, 120, 130));
      seams::LogUpdateAreaCalls(true);
      QueueWork();
      VnProcess();
      EXPECT_EQ(rootlog::Take(), c.Log);
      seams::LogUpdateAreaCalls(false);
      DisplayInfo.UpdateMode = 0;
      VnPreserveFramebufferContent = 0;
    });
  }
}

TEST_F(MainLoop, StopRequestMakesTheIterationReturnZero) {
  WithFirmware([&] {
    EXPECT_EQ(VnProcess(), 1);
    standin::RequestStop();
    EXPECT_EQ(VnProcess(), 0);
  });
}

}  // namespace
