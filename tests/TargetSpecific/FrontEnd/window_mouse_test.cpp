// The window's mouse as finger 0: where it touches the panel, and what the
// touch controller reads of a press, its motion and its release, inside
// the window and outside it.
#include <gtest/gtest.h>

#include <ostream>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "fsl_ft5406.h"
#include "fsl_gpio.h"
#include "fsl_i2c.h"
#include "vnstandin.h"
#include "window_mouse.h"
#include "window_zoom.h"

namespace frontend {
void PrintTo(const PanelPoint& aPoint, std::ostream* aOut) { *aOut << aPoint.X << "," << aPoint.Y; }
}  // namespace frontend

namespace {

using frontend::PanelPoint;

// Where the held mouse touches the panel, at window pixels inside the
// window, on its edges and beyond each edge and corner.
TEST(WindowPointer, InsideUnderThePointerOutsideOnTheNearestEdge) {
  struct Case {
    int Zoom, X, Y;
    PanelPoint At;
  };
  const Case cases[] = {
      {3, 0, 0, {0, 0}},         {3, 2, 5, {0, 1}},          {3, 1439, 815, {479, 271}},
      {1, 479, 271, {479, 271}}, {8, 3839, 2175, {479, 271}}, {3, 1440, 100, {480, 33}},
      {3, 5000, 100, {480, 33}}, {3, 100, 816, {33, 272}},    {3, 1500, 900, {480, 272}},
      {3, 1390, -1, {463, 0}},   {3, -1, 300, {0, 100}},      {3, -2, -2, {0, 0}},
      {1, 480, 271, {480, 271}}, {1, -30, 300, {0, 272}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend::PointerPosition(c.X, c.Y, c.Zoom), c.At) << c.X << "," << c.Y << " zoom " << c.Zoom;
}

// Where a release lifts the finger: inside the window under the pointer;
// outside it, moved across the drag's course to the far side of the panel
// from the press. A press at (460,15) is on the home button, whose touch
// area reaches the panel's top and right edges and holds them.
TEST(WindowPointer, ReleaseOutsideTheWindowAwayFromThePress) {
  struct Case {
    const char* Name;
    int Zoom, X, Y;
    PanelPoint Pressed, Release;
  };
  const Case cases[] = {
      {"inside", 3, 1383, 48, {460, 15}, {461, 16}},
      {"home button, off the top", 3, 1390, -30, {460, 15}, {0, 0}},
      {"home button, off the right edge", 3, 1500, 60, {460, 15}, {480, 272}},
      {"down off the bottom from the left half", 3, 320, 900, {100, 100}, {480, 272}},
      {"sideways off the left edge from the upper half", 3, -60, 390, {300, 125}, {0, 272}},
      {"sideways off the right edge from the lower half", 3, 1500, 600, {300, 200}, {480, 0}},
      {"off the top left corner, as far up as sideways", 3, -10, -10, {10, 10}, {0, 272}},
      {"up off the top at zoom 1", 1, 200, -1, {200, 100}, {480, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend::ReleasePosition(c.X, c.Y, c.Zoom, c.Pressed), c.Release) << c.Name;

  // Any press and pointer at any zoom: a position the controller reports and
  // the board layer takes (0 to 480, 0 to 272); inside the window the pixel
  // under the pointer; outside it the pointer's position along the drag's
  // main direction and, across it, the panel's far end from the press.
  std::mt19937 random(53);
  for (int i = 0; i < 20000; i++) {
    const int zoom = 1 + (int)(random() % frontend::kMaxZoom);
    const int x = (int)(random() % 6000) - 2000, y = (int)(random() % 4000) - 1500;
    const PanelPoint pressed{(int)(random() % 480), (int)(random() % 272)};
    const PanelPoint pointer = frontend::PointerPosition(x, y, zoom);
    const PanelPoint release = frontend::ReleasePosition(x, y, zoom, pressed);
    const bool inside = x >= 0 && y >= 0 && x < 480 * zoom && y < 272 * zoom;
    const std::string where = std::to_string(x) + "," + std::to_string(y) + " zoom " + std::to_string(zoom);
    ASSERT_EQ(frontend::InWindow(x, y, zoom), inside) << where;
    for (const PanelPoint& at : {pointer, release})
      ASSERT_TRUE(at.X >= 0 && at.X <= 480 && at.Y >= 0 && at.Y <= 272) << where;
    if (inside) {
      ASSERT_EQ(pointer, (PanelPoint{x / zoom, y / zoom})) << where;
      ASSERT_EQ(release, pointer) << where;
    } else if (std::abs(x / zoom - pressed.X) >= std::abs(y / zoom - pressed.Y)) {
      ASSERT_EQ(release.X, pointer.X) << where;
      ASSERT_EQ(release.Y, pressed.Y < 136 ? 272 : 0) << where;
    } else {
      ASSERT_EQ(release.Y, pointer.Y) << where;
      ASSERT_EQ(release.X, pressed.X < 240 ? 480 : 0) << where;
    }
  }
}

class WindowMouse : public ::testing::Test {
 protected:
  ft5406_handle_t Controller{};
  void SetUp() override {
    standin::Reset(standin::TimeMode::Virtual);
    i2c_master_config_t bus;
    I2C_MasterGetDefaultConfig(&bus);
    I2C_MasterInit(I2C2, &bus, 12000000U);
    gpio_pin_config_t reset = {kGPIO_DigitalOutput, 1U};
    GPIO_PinInit(GPIO, 2U, 27U, &reset);
    ASSERT_EQ(FT5406_Init(&Controller, I2C2), kStatus_Success);
  }
  void TearDown() override { standin::Reset(standin::TimeMode::Virtual); }

  // One read of the controller: "none", or finger 0 as "down@x,y" or
  // "contact@x,y" in the display's axes.
  std::string ReadFinger() {
    touch_point_t points[FT5406_MAX_TOUCHES];
    int count = 0;
    if (FT5406_GetMultiTouch(&Controller, &count, points) != kStatus_Success) return "failed";
    if (count == 0) return "none";
    std::ostringstream text;
    text << (points[0].TOUCH_EVENT == kTouch_Down ? "down@" : "contact@") << points[0].TOUCH_Y << ','
         << points[0].TOUCH_X;
    return text.str();
  }
};

// The mouse in a window at zoom 3 over the controller, as a list of actions
// separated by commas: "p X Y" press, "m X Y" motion, "r X Y" release
// (window pixels), "P" the loop's pass (MouseFinger::Pump), "R" a read of
// the controller, whose result the case expects in order. A press at panel
// (460,15) is on the home button.
TEST_F(WindowMouse, ReleaseOutsideTheWindowIsReadAwayFromThePress) {
  struct Case {
    const char* Name;
    const char* Actions;
    const char* Reads;
  };
  const Case cases[] = {
      {"off the top: moved sideways, lifted after a read",
       "p 1380 45, R, m 1390 -30, r 1390 -30, P, R, P, R", "down@460,15 contact@0,0 none"},
      {"off the right edge: on the edge while held, moved down",
       "p 1380 45, R, m 1500 60, R, r 1500 60, P, R, P, R", "down@460,15 contact@480,20 contact@480,272 none"},
      {"off the left edge: moved down", "p 30 300, R, m -20 330, r -20 330, R, P, R",
       "down@10,100 contact@0,272 none"},
      {"off the bottom: moved sideways", "p 30 300, R, m 60 900, r 60 900, R, P, R", "down@10,100 contact@480,272 none"},
      {"off the top left corner", "p 30 30, R, r -10 -10, R, P, R", "down@10,10 contact@0,272 none"},
      {"released inside: lifted at once, where it was read", "p 1380 45, R, m 1383 48, r 1383 48, R",
       "down@460,15 none"},
      {"a click inside before a read: one press, then its release", "p 600 300, r 600 300, R, R",
       "down@200,100 none"},
      {"a press while the lifting waits waits behind it",
       "p 1380 45, R, r 1390 -30, p 600 300, m 630 330, R, P, R, R",
       "down@460,15 contact@0,0 none down@210,110"},
      {"motion with the button up touches nothing", "m 100 100, r 100 100, R", "none"},
  };
  for (const Case& c : cases) {
    SetUp();
    frontend::MouseFinger mouse(3);
    std::string reads;
    std::istringstream actions(c.Actions);
    std::string action;
    while (std::getline(actions, action, ',')) {
      std::istringstream fields(action);
      char kind = 0;
      int x = 0, y = 0;
      fields >> kind >> x >> y;
      if (kind == 'p') mouse.Press(x, y);
      if (kind == 'm') mouse.Move(x, y);
      if (kind == 'r') mouse.Release(x, y);
      if (kind == 'P') mouse.Pump();
      if (kind == 'R') reads += std::string(reads.empty() ? "" : " ") + ReadFinger();
    }
    EXPECT_EQ(reads, c.Reads) << c.Name;
  }
}

}  // namespace
