// The fixture of a test on the screen: a root of 480 x 272 over the two
// frame buffers in virtual time (support/core/root_screen.h), started at
// tick 1000 with the board's start clock, an empty console and the
// runtime's random numbers as a fresh test program draws them; stopped at
// the end, the console still empty.
//
// A test's fixture derives from it, names its root class and the stale
// content of the frame buffers in the constructor where they are not a
// CoreRoot over magenta, and adds its own start (SetUpScreen, after the
// root is there) and end (TearDownScreen, before the screen stops).
#ifndef VNTEST_CORE_SCREEN_TEST_H
#define VNTEST_CORE_SCREEN_TEST_H

#include <gtest/gtest.h>

#include <vector>

#include "Core.h"
#include "support/core/root_screen.h"
#include "support/vntest.h"

namespace vntest {

// The runtime's random generator in a known state: its own seeding (from
// the clock, at the first draw of the program) done, then seeded with aSeed.
void SeedRandom(uint32_t aSeed);
// The generator as a fresh test program finds it: seeded from the board's
// start clock. A test that draws from it then sees the same numbers alone
// and after any other tests in the same program.
void RestartRandom();

// The centre of aView on the screen: its Bounds' centre with the origin of
// every owner below the root added.
inline VnPoint ScreenCentreOf(CoreView* aView) {
  const VnRect b = VnDown<CoreRectView>(aView)->Bounds;
  VnPoint at = VnNewPoint((b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2);
  for (CoreGroup* g = aView->Owner; g && VnBase<CoreView>(g)->Owner; g = VnBase<CoreView>(g)->Owner) {
    const VnRect o = VnDown<CoreRectView>(VnBase<CoreView>(g))->Bounds;
    at = VnMovePointPos(at, VnNewPoint(o.X1, o.Y1));
  }
  return at;
}

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(VnClass aRootClass = VN_CLASS(CoreRoot), uint16_t aStale = 0xF81F)
      : rootClass_(aRootClass), stale_(aStale) {}

  void SetUp() override;
  void TearDown() override;
  virtual void SetUpScreen() {}
  virtual void TearDownScreen() {}

  // Locks the object until the test ends.
  template <class T>
  T* Locked(T* aObject) {
    VnLockObject(VnObj(aObject));
    locked_.push_back(VnObj(aObject));
    return aObject;
  }
  // A view given its bounds and added to the root.
  template <class T>
  T* Place(T* aView, VnRect aBounds) {
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), aBounds);
    CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(aView), 0);
    return aView;
  }
  // The frame buffer shown now against the golden aName.
  void Golden(const char* aName) const;

  RootScreen screen_{AdvanceTicks};
  CoreRoot* root_ = nullptr;

 private:
  VnClass rootClass_;
  uint16_t stale_;
  std::vector<XObject*> locked_;
};

}  // namespace vntest

#endif
