// expect: disagree on the value type
// A property reference whose getter and setter are of different types.
#include "fixture.h"

VnRefOf<VnRect> Make(FixRectView* aView) {
  return VN_REF(aView, FixRectView_OnGetBounds, FixRectView_OnSetWidth);
}
