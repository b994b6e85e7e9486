// The firmware's boot root: its classes, what it draws on both frame
// buffers, and the marker the timer moves along the title bar.
#include <gtest/gtest.h>

#include "BootDemo.h"
#include "support/core/root_screen.h"
#include "support/vnclass_census.h"
#include "support/vntest.h"

namespace {

uint16_t Rgb565(int aR, int aG, int aB) { return (uint16_t)(((aR >> 3) << 11) | ((aG >> 2) << 5) | (aB >> 3)); }

TEST(BootDemoClasses, Census) {
  vntest::InitHeap();
  vntest::ClassCensus({VN_CENSUS(BootDemoPanel), VN_CENSUS(BootDemoRoot)});
  VnDiscardSignals();
  VnReclaimMemory();
}

TEST(BootDemo, DrawsItsPanelsOnBothBuffersAndMovesTheMarker) {
  vntest::SetTicks(1000);
  vntest::RootScreen screen{vntest::AdvanceTicks};
  ASSERT_TRUE(screen.Start(VN_CLASS(BootDemoRoot)));
  EXPECT_TRUE(VnCompRect(screen.Update(), VnNewRect(0, 0, 480, 272)) == 0);
  screen.Run(100);  // a few steps of the marker: the second buffer is drawn too

  const uint16_t background = Rgb565(16, 24, 48), bar = Rgb565(40, 60, 110), white = Rgb565(255, 255, 255);
  struct Probe {
    int X, Y;
    uint16_t Color;
  } probes[] = {{4, 260, background}, {470, 30, bar}, {90, 150, Rgb565(220, 90, 60)},
                {240, 150, Rgb565(70, 170, 90)}, {390, 150, Rgb565(230, 190, 60)}, {166, 56, background}};
  for (int b = 0; b < 2; b++)
    for (const Probe& p : probes)
      EXPECT_EQ(screen.Buffer(b)[p.Y * 480 + p.X], p.Color) << "buffer " << b << " at " << p.X << "," << p.Y;

  // The marker: 16 pixels wide from x = 16, 4 pixels further every 40 ms.
  BootDemoRoot* root = VnDown<BootDemoRoot>(screen.Root());
  VnRect marker = VnBase<CoreRectView>(&root->Marker)->Bounds;
  EXPECT_EQ(marker.X1, 16 + 4 * 2) << "after 100 ms";
  for (int x = 0; x < 480; x++) {
    uint16_t expected = x >= marker.X1 && x < marker.X2 ? white : bar;
    ASSERT_EQ(screen.Front()[20 * 480 + x], expected) << "front buffer, title bar at x " << x;
  }
  // Past the end of the bar the marker starts again.
  screen.Run(40 * 108);
  marker = VnBase<CoreRectView>(&root->Marker)->Bounds;
  EXPECT_GE(marker.X1, 16);
  EXPECT_LE(marker.X2, 448);
  screen.Stop();
}

}  // namespace
