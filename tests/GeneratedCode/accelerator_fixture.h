// The fixture of the accelerator tests: a root of 480 x 272 in virtual
// time, a stress view on its own or the demo screen in the root, and
// readable forms of items, colours and texts.
#ifndef VNTEST_ACCELERATOR_FIXTURE_H
#define VNTEST_ACCELERATOR_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Accelerator.h"
#include "random_source.h"
#include "support/core/screen_test.h"
#include "support/vntest.h"

namespace vntest {

inline std::string Pt(VnPoint aPoint) {
  return "(" + std::to_string(aPoint.X) + "," + std::to_string(aPoint.Y) + ")";
}

inline std::string Rgba(VnColor aColor) {
  return "(" + std::to_string(aColor.Red) + "," + std::to_string(aColor.Green) + "," +
         std::to_string(aColor.Blue) + "," + std::to_string(aColor.Alpha) + ")";
}

// Position, size, colour, speed and kind of one item, as one line.
inline std::string Item(const AcceleratorGraphicsFactory* aFactory, int aIndex) {
  return "pos " + Pt(aFactory->ItemPos[aIndex]) + " size " + Pt(aFactory->ItemSize[aIndex]) +
         " color " + Rgba(aFactory->ItemColor[aIndex]) + " speed " +
         Pt(aFactory->ItemSpeed[aIndex]) + " kind " + std::to_string(aFactory->ItemKind[aIndex]);
}

class AcceleratorFixture : public ScreenTest {
 protected:
  // The stress view's area inside the demo screen: 360 x 232.
  static constexpr int32_t kW = 360;
  static constexpr int32_t kH = 232;

  // A stress view in no group, kept alive by the test, with the bounds it
  // has in the demo screen.
  AcceleratorGraphicsFactory* NewFactory() {
    AcceleratorGraphicsFactory* factory = Locked(VnNew<AcceleratorGraphicsFactory>());
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(factory), VnNewRect(0, 40, kW, 40 + kH));
    return factory;
  }

  // The demo screen as the application places it; its first layout done.
  AcceleratorAccelerator* NewDemo() {
    AcceleratorAccelerator* demo = Place(VnNew<AcceleratorAccelerator>(), VnNewRect(0, 0, 480, 272));
    screen_.Iterate();
    return demo;
  }

  static std::string Text(const ViewsText& aText) { return Utf8(aText.String); }
};

}  // namespace vntest

#endif
