// A touch script's finger at the panel's edges and beyond them, as the
// headless front end replays it: the steps fed to the stand-in's
// controller at their times, the board layer's touch poll every
// millisecond.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TargetSpecific/board_fixture.h"
#include "vnbsp.h"
#include "vnstandin.h"

namespace {

using boardtest::RunOnBoard;

// The events of the polls of a script's run, as "TIME finger:state@x,y"
// joined by blanks (TIME the poll's millisecond).
std::string EventsOf(const std::string& aScript, uint32_t aMilliseconds) {
  std::vector<standin::TouchStep> steps;
  std::string error;
  EXPECT_TRUE(standin::ParseTouchScript(aScript, &steps, &error)) << error;
  std::ostringstream text;
  standin::Reset(standin::TimeMode::Virtual);
  standin::ScheduleTouchScript(steps);
  RunOnBoard([&] {
    VnDisplayInfo info{};
    info.DisplayWidth = 480;
    info.DisplayHeight = 272;
    ASSERT_EQ(VnBspTouchInit(480, 272, &info), 1);
    static const char* const states[] = {"?", "down", "move", "up"};
    for (uint32_t ms = 0; ms <= aMilliseconds; ms++) {
      VnTouchEvent* events = nullptr;
      const int32_t count = VnBspTouchGetEvents(&events);
      for (int32_t i = 0; i < count; i++)
        text << (text.tellp() ? " " : "") << ms << ' ' << events[i].Finger << ':' << states[events[i].State & 3]
             << '@' << events[i].X << ',' << events[i].Y;
      standin::Advance(1);
    }
    VnBspTouchDone();
  });
  standin::PowerOff();
  return text.str();
}

// A finger moved onto the panel's edge is read there; moved beyond any
// edge, the board layer skips the point and lifts the finger where it was
// last seen, and the script's own lifting later changes nothing.
TEST(TouchScript, APointBeyondThePanelLiftsTheFingerWhereItWasLastSeen) {
  struct Case {
    const char* Name;
    const char* Script;
    const char* Events;
  };
  const Case cases[] = {
      {"beyond the right edge", "10 0 400 100 down\n20 0 480 110 move\n30 0 520 120 move\n40 0 520 120 up\n",
       "10 0:down@400,100 20 0:move@480,110 30 0:up@480,110"},
      {"beyond the bottom edge", "10 0 200 250 down\n20 0 210 272 move\n30 0 220 300 move\n40 0 220 300 up\n",
       "10 0:down@200,250 20 0:move@210,272 30 0:up@210,272"},
      {"beyond the corner, back on the panel: a new press",
       "10 0 470 260 down\n20 0 500 290 move\n30 0 470 260 move\n40 0 470 260 up\n",
       "10 0:down@470,260 20 0:up@470,260 30 0:down@470,260 40 0:up@470,260"},
      {"onto the left edge, then beyond it",
       "10 0 20 100 down\n20 0 0 100 move\n30 0 -30 100 move\n40 0 -30 100 up\n",
       "10 0:down@20,100 20 0:move@0,100 30 0:up@0,100"},
      {"onto the top edge, then beyond it", "10 0 100 20 down\n20 0 100 0 move\n30 0 100 -30 move\n40 0 100 -30 up\n",
       "10 0:down@100,20 20 0:move@100,0 30 0:up@100,0"},
      {"pressed beyond the left edge: nothing", "10 0 -5 100 down\n20 0 -5 100 up\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EventsOf(c.Script, 60), c.Events) << c.Name;
}

}  // namespace
