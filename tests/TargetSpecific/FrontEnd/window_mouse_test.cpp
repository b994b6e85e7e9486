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

// Any pointer at any zoom touches a position the controller reports and
// the board layer takes (0 to 480, 0 to 272): inside the window the pixel
// under the pointer; outside it each axis on its own held to the panel,
// the nearest edge where the pointer is beyond it, the pixel under the
// pointer where it is not. The release takes the same position: nothing
// moves the finger across the drag's course.
TEST(WindowPointer, AnyPointerIsHeldToThePanelAxisByAxis) {
  std::mt19937 random(53);
  auto axis = [](int aWindow, int aZoom, int aPanel) {
    return aWindow < 0 ? 0 : aWindow >= aPanel * aZoom ? aPanel : aWindow / aZoom;
  };
  for (int i = 0; i < 20000; i++) {
    const int zoom = 1 + (int)(random() % frontend::kMaxZoom);
    const int x = (int)(random() % 6000) - 2000, y = (int)(random() % 4000) - 1500;
    const PanelPoint pointer = frontend::PointerPosition(x, y, zoom);
    const bool inside = x >= 0 && y >= 0 && x < 480 * zoom && y < 272 * zoom;
    const std::string where = std::to_string(x) + "," + std::to_string(y) + " zoom " + std::to_string(zoom);
    ASSERT_EQ(frontend::InWindow(x, y, zoom), inside) << where;
    ASSERT_TRUE(pointer.X >= 0 && pointer.X <= 480 && pointer.Y >= 0 && pointer.Y <= 272) << where;
    if (inside) ASSERT_EQ(pointer, (PanelPoint{x / zoom, y / zoom})) << where;
    ASSERT_EQ(pointer, (PanelPoint{axis(x, zoom, 480), axis(y, zoom, 272)})) << where;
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
// (460,15) is on the home button. A release outside the window is read
// where the pointer is, held to the panel's edge, and lifted at the read
// after: never moved elsewhere.
TEST_F(WindowMouse, ReleaseOutsideTheWindowIsReadOnTheEdgeUnderThePointer) {
  struct Case {
    const char* Name;
    const char* Actions;
    const char* Reads;
  };
  const Case cases[] = {
      {"off the top: on the edge above the pointer, lifted after a read",
       "p 1380 45, R, m 1390 -30, r 1390 -30, P, R, P, R", "down@460,15 contact@463,0 none"},
      {"off the top, released before the motion was read: the release's position read first",
       "p 1380 45, R, m 1385 -5, r 1390 -30, P, R, P, R", "down@460,15 contact@463,0 none"},
      {"off the top, released without a motion: read there, then lifted",
       "p 1380 45, R, r 1390 -30, R, P, R", "down@460,15 contact@463,0 none"},
      {"off the right edge: on the edge while held and at the release",
       "p 1380 45, R, m 1500 60, R, r 1500 60, P, R, P, R", "down@460,15 contact@480,20 contact@480,20 none"},
      {"off the left edge", "p 30 300, R, m -20 330, r -20 330, R, P, R", "down@10,100 contact@0,110 none"},
      {"off the bottom", "p 30 300, R, m 60 900, r 60 900, R, P, R", "down@10,100 contact@20,272 none"},
      {"off the bottom right corner", "p 1430 800, R, r 1500 900, R, P, R", "down@476,266 contact@480,272 none"},
      {"off the top left corner", "p 30 30, R, r -10 -10, R, P, R", "down@10,10 contact@0,0 none"},
      {"released inside: lifted at once, where it was read", "p 1380 45, R, m 1383 48, r 1383 48, R",
       "down@460,15 none"},
      {"a click inside before a read: one press, then its release", "p 600 300, r 600 300, R, R",
       "down@200,100 none"},
      {"a press while the lifting waits waits behind it",
       "p 1380 45, R, r 1390 -30, p 600 300, m 630 330, R, P, R, R",
       "down@460,15 contact@463,0 none down@210,110"},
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
