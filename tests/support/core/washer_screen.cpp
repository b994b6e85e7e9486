/*
 * Drives finger 0 of the root with press, move and release reports, running virtual time between
 * them.
 */
#include "support/core/washer_screen.h"

#include "support/vngolden.h"

namespace vntest {

WasherDeviceClass* WasherFixture::Device() const {
  return VnAutoObject<WasherDeviceClass>(&WasherDevice);
}

void WasherFixture::Tap(int32_t aX, int32_t aY) {
  Down(aX, aY);
  screen_.Run(50);
  Up(aX, aY);
}

void WasherFixture::Fling(int32_t aX, int32_t aY1, int32_t aY2) {
  Down(aX, aY1);
  const int32_t step = aY2 > aY1 ? 2 : -2;
  int32_t y = aY1;
  // Stops before passing the end: from 100 to 105 it moves to 102 and 104, then releases at 104;
  // equal ends give no move.
  while ((step > 0 && y + step <= aY2) || (step < 0 && y + step >= aY2)) {
    screen_.Run(5);
    y += step;
    Move(aX, y);
  }
  Up(aX, y);
}

void ExpectWasherGolden(const RootScreen& aScreen, const char* aName) {
  ExpectGolden(aName, aScreen.Front(), RootScreen::kWidth, RootScreen::kHeight, RootScreen::kWidth);
}

}  // namespace vntest
