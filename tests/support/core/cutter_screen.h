// The paper-cutter screen on its own: a CutterCutter at (0,0)-(480,272) in a
// root of 480 x 272 under virtual time, with the board clock at 12:34 and a
// fresh device (the auto object is made anew for every fixture).
#ifndef VNTEST_CORE_CUTTER_SCREEN_H
#define VNTEST_CORE_CUTTER_SCREEN_H

#include <gtest/gtest.h>

#include <string>

#include "Cutter.h"
#include "support/core/screen_test.h"
#include "support/vntest.h"

namespace vntest {

class CutterScreen : public ScreenTest {
 protected:
  static constexpr int32_t kW = RootScreen::kWidth;
  static constexpr int32_t kH = RootScreen::kHeight;
  // The windows' animations and fades take 300 ms; this lets them end.
  static constexpr uint32_t kSettle = 400;

  void SetUpScreen() override {
    SetClock(12 * 3600 + 34 * 60);
    cutter_ = Place(VnNew<CutterCutter>(), VnRect{0, 0, kW, kH});
    device_ = cutter_->Device;
    screen_.Run(kSettle);
  }
  void TearDownScreen() override {
    cutter_ = nullptr;
    device_ = nullptr;
  }

  // A tap at (aX, aY): press, 50 ms, release, then the signals it posts.
  void Tap(int32_t aX, int32_t aY) {
    screen_.Touch(0, aX, aY, 1);
    screen_.Run(50);
    screen_.Touch(0, aX, aY, 3);
    screen_.Run(20);
  }
  template <class T>
  static VnRect BoundsOf(T* aView) {
    return VnBase<CoreRectView>(aView)->Bounds;
  }
  static std::string Text(const ViewsText& aText) { return Utf8(aText.String); }
  // The screen position of a point of aView's own coordinates (a group's
  // children are placed relative to its top-left corner).
  template <class T>
  static VnPoint OnScreen(T* aView, VnPoint aLocal) {
    for (CoreGroup* g = VnBase<CoreView>(aView)->Owner; g; g = VnBase<CoreView>(g)->Owner) {
      aLocal.X += VnBase<CoreRectView>(g)->Bounds.X1;
      aLocal.Y += VnBase<CoreRectView>(g)->Bounds.Y1;
    }
    return aLocal;
  }
  // A tap at the centre of aView.
  template <class T>
  void TapOn(T* aView) {
    const VnRect b = BoundsOf(aView);
    const VnPoint at = OnScreen(aView, VnPoint{(b.X1 + b.X2) / 2, (b.Y1 + b.Y2) / 2});
    Tap(at.X, at.Y);
  }
  // The layouts as the tests name them.
  void Programming() {
    CutterCutter_ProgrammingMode(cutter_, nullptr);
    screen_.Run(kSettle);
  }
  void Running() {
    CutterCutter_RunningMode(cutter_, nullptr);
    screen_.Run(kSettle);
  }

  CutterCutter* cutter_ = nullptr;
  CutterDeviceClass* device_ = nullptr;
};

}  // namespace vntest

#endif
