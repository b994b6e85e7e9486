// Board layer: the touch controller and the finger tracker.
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "fsl_ft5406.h"

using boardtest::BoardTest;
using boardtest::RunOnBoard;
using standin::TouchState;

namespace {

class BspTouch : public BoardTest {
 protected:
  VnDisplayInfo Info{};
  void SetUp() override {
    BoardTest::SetUp();
    Info.DisplayWidth = 480;
    Info.DisplayHeight = 272;
  }
};

// The events of one poll as text: "finger:state@x,y" joined by blanks.
std::string Poll() {
  VnTouchEvent* events = nullptr;
  int32_t n = VnBspTouchGetEvents(&events);
  std::ostringstream text;
  static const char* states[] = {"?", "down", "move", "up"};
  for (int32_t i = 0; i < n; i++) {
    const VnTouchEvent& e = events[i];
    if (i) text << ' ';
    text << e.Finger << ':' << (e.State >= 1 && e.State <= 3 ? states[e.State] : "?") << '@' << e.X << ','
         << e.Y;
  }
  return text.str();
}

// One step of a poll sequence: at a tick (from the scheduler start), touch
// actions of the controller ("d ID X Y", "m ID X Y", "u ID", comma
// separated), then a poll and its expected events.
struct Step {
  uint32_t AtMs;
  const char* Touches;
  const char* Expected;
};

void Apply(const char* aTouches) {
  std::istringstream actions(aTouches);
  std::string action;
  while (std::getline(actions, action, ',')) {
    std::istringstream fields(action);
    char kind = 0;
    int id = 0, x = 0, y = 0;
    if (!(fields >> kind)) continue;
    fields >> id >> x >> y;
    standin::Touch(id, x, y, kind == 'd' ? TouchState::Down : kind == 'm' ? TouchState::Move : TouchState::Up);
  }
}

// Runs the steps as the GUI task, polling at each step's tick.
void RunSequence(VnDisplayInfo* aInfo, const std::vector<Step>& aSteps) {
  RunOnBoard([&] {
    ASSERT_EQ(VnBspTouchInit(480, 272, aInfo), 1);
    uint32_t start = VnBspOsGetTicks();
    for (const Step& step : aSteps) {
      while (VnBspOsGetTicks() - start < step.AtMs) standin::Advance(1);
      Apply(step.Touches);
      EXPECT_EQ(Poll(), step.Expected) << "poll at " << step.AtMs << " ms";
    }
    VnBspTouchDone();
  });
}

TEST_F(BspTouch, InitResetsAndStartsTheController) {
  standin::TakeCallLog();
  EXPECT_EQ(VnBspTouchInit(0, 0, &Info), 1);
  std::vector<std::string> expected = {
      "I2C_MasterInit(I2C2, 100000 Bd, source 12000000 Hz)",
      "GPIO_PinInit(2, 27, output, 0)",
      "GPIO_PinWrite(2, 27, 1)",
      "FT5406_Init(I2C2) ok",
  };
  EXPECT_EQ(standin::TakeCallLog(), expected);
  EXPECT_EQ(standin::TakeConsole(), "");
  VnBspTouchDone();
}

TEST_F(BspTouch, InitFailures) {
  EXPECT_EQ(VnBspTouchInit(480, 272, nullptr), 0);
  EXPECT_EQ(standin::TakeConsole(), "VnBspTouchInit: Invalid DisplayInfo!\r\n");
  EXPECT_TRUE(standin::TakeCallLog().empty());

  standin::TouchFailInit(true);
  EXPECT_EQ(VnBspTouchInit(480, 272, &Info), 0);
  EXPECT_EQ(standin::TakeConsole(), "VnBspTouchInit: Failed to initialize touch panel.\r\n");
  VnTouchEvent* events = reinterpret_cast<VnTouchEvent*>(&Info);
  EXPECT_EQ(VnBspTouchGetEvents(&events), 0);  // not initialised
  EXPECT_EQ(events, reinterpret_cast<VnTouchEvent*>(&Info));
}

TEST_F(BspTouch, WithoutInitNothingIsReadOrStored) {
  standin::Touch(0, 10, 10, TouchState::Down);
  VnTouchEvent* events = nullptr;
  EXPECT_EQ(VnBspTouchGetEvents(&events), 0);
  EXPECT_EQ(events, nullptr);
  EXPECT_EQ(standin::TouchReads(), 0u);
  ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
  VnBspTouchDone();
  EXPECT_EQ(VnBspTouchGetEvents(&events), 0);
  EXPECT_EQ(standin::TouchReads(), 0u);
}

// The controller reports the display's y in its X registers and x in its Y
// registers; the board layer swaps them back and scales to the display.
TEST_F(BspTouch, ControllerAxesAreSwapped) {
  ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
  standin::Touch(3, 300, 100, TouchState::Down);
  ft5406_handle_t handle{I2C2};
  touch_point_t points[FT5406_MAX_TOUCHES];
  int count = 0;
  ASSERT_EQ(FT5406_GetMultiTouch(&handle, &count, points), kStatus_Success);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(points[0].TOUCH_X, 100);
  EXPECT_EQ(points[0].TOUCH_Y, 300);
  EXPECT_EQ(points[0].TOUCH_ID, 3);
  EXPECT_EQ(points[0].TOUCH_EVENT, kTouch_Down);
  ASSERT_EQ(FT5406_GetMultiTouch(&handle, &count, points), kStatus_Success);
  EXPECT_EQ(points[0].TOUCH_EVENT, kTouch_Contact);
  standin::Touch(3, 0, 0, TouchState::Up);

  // On a display of half the size the points scale with it.
  VnDisplayInfo half{};
  half.DisplayWidth = 240;
  half.DisplayHeight = 136;
  RunSequence(&half, {{0, "d 3 300 100", "0:down@150,50"}, {10, "m 3 479 271", "0:move@239,135"}});
}

TEST_F(BspTouch, StillFingerMoveAndLift) {
  RunSequence(&Info, {
                         {0, "d 7 100 50", "0:down@100,50"},
                         {10, "", ""},
                         {20, "", ""},
                         {30, "m 7 101 50", "0:move@101,50"},
                         {40, "", ""},
                         {50, "m 7 101 49", "0:move@101,49"},
                         {60, "u 7", "0:up@101,49"},
                         {70, "", ""},
                     });
}

// Fingers keep their numbers while others come and go; events go in slot
// order.
TEST_F(BspTouch, SeveralFingers) {
  RunSequence(&Info, {
                         {0, "d 1 10 10, d 2 200 100", "0:down@10,10 1:down@200,100"},
                         {10, "u 1, m 2 210 100, d 3 400 250", "0:up@10,10 1:move@210,100 2:down@400,250"},
                         {20, "", ""},
                         {700, "d 4 100 200", "0:down@100,200"},
                         {710, "u 2, u 3, u 4", "0:up@100,200 1:up@210,100 2:up@400,250"},
                     });
}

// A touch near a finger released less than 500 ms ago (counted from the last
// poll that saw it) within 15 pixels in x and y takes its number again;
// otherwise the first free number. Finger 1 is last seen at tick 100 at
// (300, 200); finger 0 (at (50, 50)) lifts with it, so the first free number
// is 0.
TEST_F(BspTouch, RetouchKeepsTheNumberWithin500MsAnd15Pixels) {
  struct Case {
    uint32_t DelayMs;
    int Dx;
    int Dy;
    int Finger;
  } cases[] = {
      {200, 10, 0, 1},  {200, 0, 10, 1},  {200, -10, 10, 1}, {200, 15, -15, 1}, {499, 0, 0, 1},
      {500, 0, 0, 0},   {600, 0, 0, 0},   {200, 20, 0, 0},   {200, 0, -20, 0},  {200, 16, 0, 0},
      {200, 0, 16, 0},  {20, 15, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DelayMs << " ms, (" << c.Dx << ", " << c.Dy << ")");
    standin::Reset(standin::TimeMode::Virtual);
    std::string x = std::to_string(300 + c.Dx), y = std::to_string(200 + c.Dy);
    std::string touch = "d 9 " + x + " " + y;
    std::string expected = std::to_string(c.Finger) + ":down@" + x + "," + y;
    RunSequence(&Info, {
                           {90, "d 1 50 50, d 2 300 190", "0:down@50,50 1:down@300,190"},
                           {100, "m 2 300 200", "1:move@300,200"},
                           {110, "u 1, u 2", "0:up@50,50 1:up@300,200"},
                           {100 + c.DelayMs, touch.c_str(), expected.c_str()},
                       });
  }
}

// When several released fingers match, the new touch takes the number of
// the last of them: fingers 1 and 2 lift near (300, 200), finger 0 far away
// (the first free number).
TEST_F(BspTouch, RetouchTakesTheLastMatchingNumber) {
  RunSequence(&Info, {
                         {0, "d 1 50 50, d 2 300 200, d 3 306 204", "0:down@50,50 1:down@300,200 2:down@306,204"},
                         {10, "u 1, u 2, u 3", "0:up@50,50 1:up@300,200 2:up@306,204"},
                         {100, "d 4 303 202", "2:down@303,202"},
                     });
}

// The age of a release is compared across the wrap of the 32-bit tick.
TEST_F(BspTouch, RetouchAcrossTheTickWrap) {
  struct Case {
    uint32_t FirstTick;  // the tick count at the scheduler start
    uint32_t DelayMs;
    int Finger;
  } cases[] = {
      {0xFFFFFFFFu - 300, 200, 1},  // tick + 500 wraps, now does not yet
      {0xFFFFFFFFu - 650, 700, 0},  // now has wrapped, tick + 500 not
      {0xFFFFFFFFu - 650, 450, 1},
      {0xFFFFFFFFu - 150, 200, 1},  // released before the wrap, re-touched after it
      {0xFFFFFFFFu - 150, 600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.FirstTick << " after " << c.DelayMs << " ms");
    standin::Reset(standin::TimeMode::Virtual);
    standin::SetInitialTickCount(c.FirstTick);
    std::string expected = std::to_string(c.Finger) + ":down@305,200";
    RunSequence(&Info, {
                           {0, "d 1 50 50, d 2 300 200", "0:down@50,50 1:down@300,200"},
                           {10, "u 1, u 2", "0:up@50,50 1:up@300,200"},
                           {c.DelayMs, "d 5 305 200", expected.c_str()},
                       });
  }
}

// Slots never used hold tick 0 at (0, 0): a touch near the origin early on
// must get the first number, not the last never-used slot.
TEST_F(BspTouch, NeverUsedSlotsAreNotReused) {
  RunSequence(&Info, {
                         {100, "d 0 5 5", "0:down@5,5"},
                         {110, "d 1 3 8", "1:down@3,8"},
                     });
}

// With five fingers down a sixth point finds no slot: it is dropped until a
// slot frees.
TEST_F(BspTouch, SixthPointIsDropped) {
  RunSequence(&Info, {
                         {0, "d 0 10 10, d 1 60 10, d 2 110 10, d 3 160 10, d 4 210 10",
                          "0:down@10,10 1:down@60,10 2:down@110,10 3:down@160,10 4:down@210,10"},
                         {10, "d 5 400 200", ""},  // the controller reports five
                         {20, "u 2", "2:up@110,10"},  // now it reports the sixth: no slot
                         {30, "", "2:down@400,200"},
                         {40, "u 0, u 1, u 3, u 4, u 5", "0:up@10,10 1:up@60,10 2:up@400,200 3:up@160,10 4:up@210,10"},
                     });
}

// Points on the display's right and bottom edge (x = 480, y = 272) are
// accepted, beyond them skipped.
TEST_F(BspTouch, DisplayBoundsAreAccepted) {
  RunSequence(&Info, {
                         {0, "d 0 480 100", "0:down@480,100"},
                         {10, "d 1 100 272", "1:down@100,272"},
                         {20, "d 2 481 100, d 3 100 273", ""},
                         {30, "m 0 0 0", "0:move@0,0"},
                     });
}

// A read error reports itself and changes nothing: the slots stay as they
// were until the next good poll.
TEST_F(BspTouch, ReadErrorKeepsTheSlots) {
  RunOnBoard([&] {
    ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
    standin::Touch(0, 100, 100, TouchState::Down);
    EXPECT_EQ(Poll(), "0:down@100,100");
    standin::TakeConsole();

    standin::TouchFailReads(1);
    VnTouchEvent* events = nullptr;
    EXPECT_EQ(VnBspTouchGetEvents(&events), 0);
    EXPECT_EQ(events, nullptr);
    EXPECT_EQ(standin::TakeConsole(), "VnBspTouchGetEvents: error reading touch controller\r\n");
    standin::Advance(10);
    EXPECT_EQ(Poll(), "");  // still held: no second down, no up

    standin::TouchFailReads(1);
    standin::Touch(0, 0, 0, TouchState::Up);
    EXPECT_EQ(Poll(), "");
    standin::Advance(10);
    EXPECT_EQ(Poll(), "0:up@100,100");
    VnBspTouchDone();
  });
}

// A touch that lifts before a read has reported it is not lost: the read
// reports its press, the next one its release, for every identifier of the
// controller. A finger that touches again before the read that shows its
// lifting waits for that read, so presses and releases keep their order;
// five fingers tapping between two reads give five presses, then five
// releases. A sixth finger held back behind five is gone when it lifts
// unreported, as on the real controller.
TEST_F(BspTouch, TouchesBetweenTwoReadsAreAllReported) {
  for (int id = 0; id < 16; id++) {
    SCOPED_TRACE(testing::Message() << "identifier " << id);
    standin::Reset(standin::TimeMode::Virtual);
    const std::string f = std::to_string(id);
    const std::string tap = "d " + f + " 100 50, u " + f;
    const std::string twice = tap + ", d " + f + " 104 52, u " + f;
    const std::string moved = "d " + f + " 100 50, m " + f + " 120 60, u " + f;
    const std::string again = "u " + f + ", d " + f + " 300 200";
    RunSequence(&Info, {
                           {0, tap.c_str(), "0:down@100,50"},
                           {10, "", "0:up@100,50"},
                           {20, "", ""},
                           {30, twice.c_str(), "0:down@100,50"},
                           {40, "", "0:up@100,50"},
                           {50, "", "0:down@104,52"},
                           {60, "", "0:up@104,52"},
                           {70, moved.c_str(), "0:down@120,60"},
                           {80, "", "0:up@120,60"},
                           {1000, ("d " + f + " 10 10").c_str(), "0:down@10,10"},
                           {1010, again.c_str(), "0:up@10,10"},
                           {1020, "", "0:down@300,200"},
                           {1030, ("u " + f).c_str(), "0:up@300,200"},
                       });
  }
  standin::Reset(standin::TimeMode::Virtual);
  RunSequence(&Info, {
                         {0, "d 0 10 10, d 1 60 10, d 2 110 10, d 3 160 10, d 4 210 10, u 0, u 1, u 2, u 3, u 4",
                          "0:down@10,10 1:down@60,10 2:down@110,10 3:down@160,10 4:down@210,10"},
                         {10, "", "0:up@10,10 1:up@60,10 2:up@110,10 3:up@160,10 4:up@210,10"},
                         {1000, "d 0 10 10, d 1 60 10, d 2 110 10, d 3 160 10, d 4 210 10, d 5 400 200",
                          "0:down@10,10 1:down@60,10 2:down@110,10 3:down@160,10 4:down@210,10"},
                         {1010, "u 5", ""},
                         {1020, "u 0, u 1, u 2, u 3, u 4", "0:up@10,10 1:up@60,10 2:up@110,10 3:up@160,10 4:up@210,10"},
                         {1030, "", ""},
                     });
}

// Random presses, moves and releases of five fingers, any number of them
// between two reads of the controller: per finger, the reads show every
// press and every release in the order they came (a finger present with the
// event "down" is a press, a finger missing after being present a
// release), and once the fingers are lifted and read out none is left.
TEST_F(BspTouch, RandomTouchesReachTheReaderInOrder) {
  const uint32_t seed = 4611;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
  ft5406_handle_t handle{I2C2};
  std::map<int, std::string> sent, read;  // per identifier: "d" and "u" in order
  bool down[5] = {};
  bool present[5] = {};
  auto Read = [&] {
    touch_point_t points[FT5406_MAX_TOUCHES];
    int count = 0;
    ASSERT_EQ(FT5406_GetMultiTouch(&handle, &count, points), kStatus_Success);
    bool now[5] = {};
    for (int i = 0; i < count; i++) {
      const int id = points[i].TOUCH_ID;
      ASSERT_LT(id, 5);
      EXPECT_FALSE(now[id]) << "one point a finger";
      now[id] = true;
      EXPECT_EQ(points[i].TOUCH_EVENT == kTouch_Down, !present[id]) << "down exactly on the first report";
      if (!present[id]) read[id] += 'd';
    }
    for (int id = 0; id < 5; id++) {
      if (present[id] && !now[id]) read[id] += 'u';
      present[id] = now[id];
    }
  };
  for (int step = 0; step < 4000; step++) {
    const int id = (int)(random() % 5);
    const int x = (int)(random() % 480), y = (int)(random() % 272);
    switch (random() % 4) {
      case 0:
        if (!down[id]) sent[id] += 'd';
        down[id] = true;
        standin::Touch(id, x, y, TouchState::Down);
        break;
      case 1:
        standin::Touch(id, x, y, TouchState::Move);
        break;
      case 2:
        if (down[id]) sent[id] += 'u';
        down[id] = false;
        standin::Touch(id, 0, 0, TouchState::Up);
        break;
      default:
        Read();
        break;
    }
  }
  for (int id = 0; id < 5; id++) {
    if (down[id]) sent[id] += 'u';
    standin::Touch(id, 0, 0, TouchState::Up);
  }
  for (int i = 0; i < 4000 && read != sent; i++) Read();
  Read();
  for (int id = 0; id < 5; id++) {
    EXPECT_EQ(read[id], sent[id]) << "finger " << id;
    EXPECT_FALSE(present[id]);
  }
  EXPECT_GT(sent[0].size(), 100u);
  VnBspTouchDone();
}

// The points of one read of the controller as text: the identifier and "d"
// (down) or "c" (contact) of each, joined by blanks.
std::string ReadPoints() {
  ft5406_handle_t handle{I2C2};
  touch_point_t points[FT5406_MAX_TOUCHES];
  int count = 0;
  if (FT5406_GetMultiTouch(&handle, &count, points) != kStatus_Success) return "error";
  std::string text;
  for (int i = 0; i < count; i++) {
    if (i) text += ' ';
    text += std::to_string(points[i].TOUCH_ID) + (points[i].TOUCH_EVENT == kTouch_Down ? "d" : "c");
  }
  return text;
}

const char* const kFiveFingers = "d 0 10 10, d 1 60 10, d 2 110 10, d 3 160 10, d 4 210 10";

// A touch that a read has reported keeps its place in the controller's five
// until a read shows it lifted; a touch not yet reported gets a place only
// where one is left. With five places taken a sixth touch is held back, and
// one that lifts before it gets a place is gone. Starting the controller
// again forgets the lifted touches and reports those down anew.
TEST_F(BspTouch, AReportedTouchKeepsItsPlaceUntilItLifts) {
  struct Read {
    const char* Touches;  // as for Apply; "r" starts the controller again
    const char* Points;
  };
  struct Case {
    const char* Name;
    std::vector<Read> Reads;
  } cases[] = {
      {"finger 0 lifted and touched again as finger 5 touches",
       {{kFiveFingers, "0d 1d 2d 3d 4d"},
        {"u 0, d 0 300 200, d 5 400 200", "1c 2c 3c 4c 5d"},
        {"", "1c 2c 3c 4c 5c"},
        {"", "1c 2c 3c 4c 5c"},
        {"u 1", "2c 3c 4c 0d 5c"},
        {"u 5", "2c 3c 4c 0c"}}},
      {"a sixth held back, reported, then lifted and touched again",
       {{kFiveFingers, "0d 1d 2d 3d 4d"},
        {"d 5 400 200", "0c 1c 2c 3c 4c"},
        {"u 0", "1c 2c 3c 4c 5d"},
        {"u 5, d 5 410 210", "1c 2c 3c 4c"},
        {"", "1c 2c 3c 4c 5d"},
        {"u 5, d 5 420 220, u 5", "1c 2c 3c 4c"},
        {"", "1c 2c 3c 4c 5d"},
        {"", "1c 2c 3c 4c"}}},
      {"a sixth tapping behind five is dropped",
       {{kFiveFingers, "0d 1d 2d 3d 4d"},
        {"d 5 400 200, u 5", "0c 1c 2c 3c 4c"},
        {"u 0", "1c 2c 3c 4c"},
        {"", "1c 2c 3c 4c"}}},
      {"a restart",
       {{"d 0 10 10, d 1 60 10", "0d 1d"}, {"u 0, r", "1d"}, {"d 2 110 10, u 2, r", "1d"}, {"", "1c"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    standin::Reset(standin::TimeMode::Virtual);
    ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
    for (size_t i = 0; i < c.Reads.size(); i++) {
      std::string touches = c.Reads[i].Touches;
      const bool restart = touches.size() >= 1 && touches.back() == 'r';
      if (restart) touches.pop_back();
      Apply(touches.c_str());
      if (restart) {
        ft5406_handle_t handle{};
        ASSERT_EQ(FT5406_Init(&handle, I2C2), kStatus_Success);
      }
      EXPECT_EQ(ReadPoints(), c.Reads[i].Points) << "read " << i;
    }
    VnBspTouchDone();
  }
}

// The same through the board layer: no release of a finger still down, and
// a sixth finger's release and next press stay two events.
TEST_F(BspTouch, SixFingersThroughTheBoardLayer) {
  const char* downs = "0:down@10,10 1:down@60,10 2:down@110,10 3:down@160,10 4:down@210,10";
  // Finger 5 is reported as finger 0 lifts: the board layer has no free
  // number until that poll's release, so it takes number 0 at the next poll.
  RunSequence(&Info, {
                         {0, kFiveFingers, downs},
                         {10, "u 0, d 0 300 200, d 5 400 200", "0:up@10,10"},
                         {20, "", "0:down@400,200"},
                         {30, "", ""},
                         {40, "u 1", "1:up@60,10"},
                         {50, "", "1:down@300,200"},
                         {60, "", ""},
                         {70, "u 0, u 2, u 3, u 4, u 5", "0:up@400,200 1:up@300,200 2:up@110,10 3:up@160,10 4:up@210,10"},
                     });
  standin::Reset(standin::TimeMode::Virtual);
  RunSequence(&Info, {
                         {0, kFiveFingers, downs},
                         {10, "d 5 400 200", ""},
                         {20, "u 0", "0:up@10,10"},
                         {30, "", "0:down@400,200"},
                         {40, "u 5, d 5 300 100", "0:up@400,200"},
                         {50, "", "0:down@300,100"},
                         {60, "u 5, d 5 350 150, u 5", "0:up@300,100"},
                         {70, "", "0:down@350,150"},
                         {80, "", "0:up@350,150"},
                         {90, "", ""},
                     });
}

// The touches of a random sequence, and what a reader (the controller's
// reads or the board layer's events) has shown of them. Every position a
// touch takes is a pixel no touch took before, so a reported point names its
// touch. The reader must show each finger's touches in the order they came,
// each press once with the touch's position of the moment, and a release
// only of a touch that lifted. It may leave out a touch only where, at a
// read while that touch waited for its first report, six touches were in
// play: a touch is in play from its press until the reader shows its
// release, or, when the reader never shows it, until three reads after its
// lifting.
class TouchLedger {
 public:
  explicit TouchLedger(int aFingers) : mSent(aFingers), mNext(aFingers, 0), mShown(aFingers, -1), mDown(aFingers) {}

  int Fingers() const { return (int)mSent.size(); }

  // A random press, move or lift of a random finger, passed to the
  // controller.
  void Act(std::mt19937& aRandom) {
    const int finger = (int)(aRandom() % mSent.size());
    const unsigned action = aRandom() % 4;  // half of them presses
    if (action == 3) {
      if (mDown[finger]) mSent[finger].back().LiftRead = mReads;
      mDown[finger] = false;
      standin::Touch(finger, 0, 0, TouchState::Up);
      return;
    }
    // (a move of a lifted finger goes to a new pixel too)
    const int serial = (int)mFingerAt.size();
    const int x = serial % 481, y = serial / 481;
    if (!mDown[finger] && action < 2) {
      mSent[finger].push_back(Touch{x, y, -1, false});
      mDown[finger] = true;
    } else if (mDown[finger]) {
      mSent[finger].back().X = x;
      mSent[finger].back().Y = y;
    }
    mFingerAt.push_back(mDown[finger] ? finger : -1);
    standin::Touch(finger, x, y, action < 2 ? TouchState::Down : TouchState::Move);
  }

  // Before each read: marks the touches that wait for their first report
  // where six are in play.
  void BeforeRead() {
    int inPlay = 0;
    for (int finger = 0; finger < Fingers(); finger++) {
      inPlay += mShown[finger] >= 0;
      for (size_t k = mNext[finger]; k < mSent[finger].size(); k++) inPlay += InPlay(mSent[finger][k]);
    }
    if (inPlay >= 6)
      for (int finger = 0; finger < Fingers(); finger++)
        for (size_t k = mNext[finger]; k < mSent[finger].size(); k++) mSent[finger][k].Crowded = true;
    mReads++;
  }

  // The finger whose touch took the pixel, or -1.
  int FingerAt(int aX, int aY) const {
    const size_t serial = (size_t)aX + 481u * (size_t)aY;
    return aX >= 0 && aX <= 480 && serial < mFingerAt.size() ? mFingerAt[serial] : -1;
  }
  bool Shown(int aFinger) const { return mShown[aFinger] >= 0; }

  void Pressed(int aFinger, int aX, int aY) {
    ASSERT_GE(aFinger, 0) << "a press at (" << aX << ", " << aY << ") nobody made";
    ASSERT_LT(aFinger, Fingers());
    ASSERT_FALSE(Shown(aFinger)) << "finger " << aFinger << " pressed twice";
    std::vector<Touch>& sent = mSent[aFinger];
    size_t k = mNext[aFinger];
    while (k < sent.size() && !(sent[k].X == aX && sent[k].Y == aY)) {
      EXPECT_TRUE(sent[k].Crowded) << "finger " << aFinger << ": touch " << k << " lost";
      k++;
    }
    ASSERT_LT(k, sent.size()) << "finger " << aFinger << " pressed at (" << aX << ", " << aY
                              << "), not where its next touch is";
    mNext[aFinger] = k + 1;
    mShown[aFinger] = (int)k;
    mPresses++;
  }

  void Moved(int aFinger, int aX, int aY) {
    ASSERT_TRUE(Shown(aFinger)) << "finger " << aFinger << " moved before its press";
    const Touch& touch = mSent[aFinger][mShown[aFinger]];
    EXPECT_EQ(touch.LiftRead, -1) << "finger " << aFinger << " reported held after it lifted";
    EXPECT_TRUE(touch.X == aX && touch.Y == aY) << "finger " << aFinger << " at (" << aX << ", " << aY << ")";
  }

  void Released(int aFinger) {
    ASSERT_TRUE(Shown(aFinger)) << "finger " << aFinger << " released before its press";
    EXPECT_NE(mSent[aFinger][mShown[aFinger]].LiftRead, -1)
        << "finger " << aFinger << " released while it is down, read " << mReads;
    mShown[aFinger] = -1;
    mReleases++;
  }

  // Lifts every finger.
  void LiftAll() {
    for (int finger = 0; finger < Fingers(); finger++) {
      if (mDown[finger]) mSent[finger].back().LiftRead = mReads;
      mDown[finger] = false;
      standin::Touch(finger, 0, 0, TouchState::Up);
    }
  }

  // Once every finger is lifted and read out: nothing shown, and every touch
  // the reader left out was crowded.
  void CheckAllOut() const {
    for (int finger = 0; finger < Fingers(); finger++) {
      EXPECT_FALSE(Shown(finger)) << "finger " << finger << " still shown";
      for (size_t k = mNext[finger]; k < mSent[finger].size(); k++)
        EXPECT_TRUE(mSent[finger][k].Crowded) << "finger " << finger << ": touch " << k << " never reported";
    }
  }

  int Reads() const { return mReads; }
  int Presses() const { return mPresses; }
  int Releases() const { return mReleases; }
  int Touches() const {
    int n = 0;
    for (const std::vector<Touch>& sent : mSent) n += (int)sent.size();
    return n;
  }

 private:
  struct Touch {
    int X;
    int Y;
    int LiftRead;  // the reads before its lifting, -1 while down
    bool Crowded;
  };
  bool InPlay(const Touch& aTouch) const { return aTouch.LiftRead < 0 || mReads - aTouch.LiftRead <= 3; }

  std::vector<std::vector<Touch>> mSent;  // per finger, in order
  std::vector<size_t> mNext;              // per finger: its first touch not yet shown
  std::vector<int> mShown;                // per finger: the touch shown held, or -1
  std::vector<bool> mDown;
  std::vector<int> mFingerAt{-1};  // per pixel x + 481 y: the finger that took it, or -1;
                                   // the pixels are taken in that order, (0, 0) never
  int mReads = 0;
  int mPresses = 0;
  int mReleases = 0;
};

// A random sequence: the fingers, the seed, the steps, and the percentage of
// steps that read.
struct RandomTouchCase {
  int Fingers;
  uint32_t Seed;
  int Steps;
  unsigned ReadPercent;
};
const RandomTouchCase kRandomTouchCases[] = {
    {5, 7101, 4000, 25}, {6, 7102, 4000, 25}, {7, 7103, 4000, 20}, {10, 7104, 4000, 30}, {10, 7105, 4000, 10},
};

// One read of the controller checked against the ledger: at most five
// points, one a finger, "down" on a touch's first report and "contact"
// after.
void CheckControllerRead(TouchLedger& aLedger) {
  aLedger.BeforeRead();
  ft5406_handle_t handle{I2C2};
  touch_point_t points[FT5406_MAX_TOUCHES];
  int count = -1;
  ASSERT_EQ(FT5406_GetMultiTouch(&handle, &count, points), kStatus_Success);
  ASSERT_LE(count, FT5406_MAX_TOUCHES);
  bool seen[16] = {};
  for (int i = 0; i < count; i++) {
    const int finger = points[i].TOUCH_ID;
    const int x = points[i].TOUCH_Y, y = points[i].TOUCH_X;
    ASSERT_LT(finger, aLedger.Fingers());
    ASSERT_FALSE(seen[finger]) << "finger " << finger << " twice in a read";
    seen[finger] = true;
    EXPECT_EQ(points[i].TOUCH_EVENT == kTouch_Down, !aLedger.Shown(finger)) << "finger " << finger;
    if (aLedger.Shown(finger)) {
      aLedger.Moved(finger, x, y);
    } else {
      ASSERT_EQ(aLedger.FingerAt(x, y), finger);
      aLedger.Pressed(finger, x, y);
    }
  }
  for (int finger = 0; finger < aLedger.Fingers(); finger++)
    if (aLedger.Shown(finger) && !seen[finger]) aLedger.Released(finger);
}

// Random presses, moves and lifts of up to ten fingers between reads of the
// controller.
TEST_F(BspTouch, RandomFingersAtTheController) {
  int reads = 0;
  for (const RandomTouchCase& c : kRandomTouchCases) {
    SCOPED_TRACE(testing::Message() << c.Fingers << " fingers, seed " << c.Seed);
    standin::Reset(standin::TimeMode::Virtual);
    ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
    std::mt19937 random(c.Seed);
    TouchLedger ledger(c.Fingers);
    for (int step = 0; step < c.Steps && !HasFatalFailure(); step++) {
      if (random() % 100 < c.ReadPercent)
        CheckControllerRead(ledger);
      else
        ledger.Act(random);
    }
    ledger.LiftAll();
    for (int i = 0; i < 4 && !HasFatalFailure(); i++) CheckControllerRead(ledger);
    ledger.CheckAllOut();
    EXPECT_GT(ledger.Releases(), 100);
    EXPECT_GT(ledger.Presses(), ledger.Touches() / 2);
    reads += ledger.Reads();
    VnBspTouchDone();
  }
  EXPECT_GT(reads, 4000);
}

// The same sequences through the board layer, polled every 0 to 20 ms: its
// finger numbers stand for one touch each from press to release, every
// number goes down, moves and up in turn, and a release is of a touch that
// lifted.
TEST_F(BspTouch, RandomFingersAtTheBoardLayer) {
  int polls = 0;
  for (const RandomTouchCase& c : kRandomTouchCases) {
    SCOPED_TRACE(testing::Message() << c.Fingers << " fingers, seed " << c.Seed);
    standin::Reset(standin::TimeMode::Virtual);
    std::mt19937 random(c.Seed);
    TouchLedger ledger(c.Fingers);
    RunOnBoard([&] {
      ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
      int holder[5] = {-1, -1, -1, -1, -1};  // per finger number: the finger that holds it
      VnTouchEvent last[5] = {};
      auto poll = [&] {
        ledger.BeforeRead();
        VnTouchEvent* events = nullptr;
        const int32_t n = VnBspTouchGetEvents(&events);
        ASSERT_LE(n, 5);
        bool seen[5] = {};
        for (int32_t i = 0; i < n; i++) {
          const VnTouchEvent& e = events[i];
          ASSERT_TRUE(e.Finger >= 0 && e.Finger < 5);
          ASSERT_FALSE(seen[e.Finger]) << "number " << e.Finger << " twice in a poll";
          seen[e.Finger] = true;
          int& finger = holder[e.Finger];
          if (e.State == 1) {
            ASSERT_EQ(finger, -1) << "number " << e.Finger << " pressed twice";
            finger = ledger.FingerAt(e.X, e.Y);
            ledger.Pressed(finger, e.X, e.Y);
          } else if (e.State == 2) {
            ASSERT_NE(finger, -1) << "number " << e.Finger << " moved before its press";
            EXPECT_FALSE(e.X == last[e.Finger].X && e.Y == last[e.Finger].Y);
            EXPECT_EQ(ledger.FingerAt(e.X, e.Y), finger);
            ledger.Moved(finger, e.X, e.Y);
          } else {
            ASSERT_EQ(e.State, 3);
            ASSERT_NE(finger, -1) << "number " << e.Finger << " released before its press";
            EXPECT_TRUE(e.X == last[e.Finger].X && e.Y == last[e.Finger].Y);
            ledger.Released(finger);
            finger = -1;
          }
          last[e.Finger] = e;
        }
      };
      for (int step = 0; step < c.Steps && !HasFatalFailure(); step++) {
        if (random() % 100 < c.ReadPercent) {
          standin::Advance(random() % 21);
          poll();
        } else {
          ledger.Act(random);
        }
      }
      ledger.LiftAll();
      for (int i = 0; i < 4 && !HasFatalFailure(); i++) poll();
      VnBspTouchDone();
    });
    ledger.CheckAllOut();
    EXPECT_GT(ledger.Releases(), 100);
    EXPECT_GT(ledger.Presses(), ledger.Touches() / 3);
    polls += ledger.Reads();
  }
  EXPECT_GT(polls, 4000);
}

TEST_F(BspTouch, PollWithoutPointerStillTracks) {
  RunOnBoard([&] {
    ASSERT_EQ(VnBspTouchInit(480, 272, &Info), 1);
    standin::Touch(0, 100, 100, TouchState::Down);
    EXPECT_EQ(VnBspTouchGetEvents(nullptr), 1);
    EXPECT_EQ(Poll(), "");
    VnBspTouchDone();
  });
}

}  // namespace
