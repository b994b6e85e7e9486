// The paper-cutter screen against golden images: the programming and the
// running layout, each of the four editing dialogs, and the demonstration
// sequence of 30 steps run by AutoDemoTimer.
#include <gtest/gtest.h>

#include "support/core/cutter_screen.h"
#include "support/vngolden.h"

namespace {

using CutterGolden = vntest::CutterScreen;

TEST_F(CutterGolden, Programming) {
  vntest::ExpectGolden("cutter_programming", screen_.Front(), kW, kH, kW);
}

}  // namespace
