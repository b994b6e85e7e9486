// The washing-machine demo on a root of 480 x 272 in virtual time: a
// fixture that places a washer object (or one selector) in the root and
// touches it through the root's finger reports.
#ifndef VNTEST_CORE_WASHER_SCREEN_H
#define VNTEST_CORE_WASHER_SCREEN_H

#include <gtest/gtest.h>

#include <string>

#include "Washer.h"
#include "support/core/screen_test.h"
#include "support/vntest.h"

namespace vntest {

class WasherFixture : public ScreenTest {
 protected:
  // A new object of class T at aBounds, the top view of the root; the
  // posted signals of its construction have run.
  template <class T>
  T* Place(VnRect aBounds) {
    T* object = ScreenTest::Place(VnNew<T>(), aBounds);
    screen_.Iterate(true);
    return object;
  }
  WasherDeviceClass* Device() const;

  bool Down(int32_t aX, int32_t aY) { return screen_.Touch(0, aX, aY, 1); }
  bool Move(int32_t aX, int32_t aY) { return screen_.Touch(0, aX, aY, 2); }
  bool Up(int32_t aX, int32_t aY) { return screen_.Touch(0, aX, aY, 3); }
  // A press and a release 50 ms later at one point.
  void Tap(int32_t aX, int32_t aY);
  // A drag from (aX, aY1) to (aX, aY2) in 2-pixel steps of 5 ms, then the
  // release.
  void Fling(int32_t aX, int32_t aY1, int32_t aY2);
};

// The screen's front buffer as its golden image.
void ExpectWasherGolden(const RootScreen& aScreen, const char* aName);

}  // namespace vntest

#endif
