// expect: must extend the slot struct of its base
// The slot struct of a shallower base: the slots the direct base adds
// (OnSetBounds) would be missing from the table.
#include "fixture.h"

struct FixGroup {
  FixRectView _Super;
  int32_t Count;
};
VN_DECLARE_CLASS_METHODS(FixGroup, FixRectView, FixViewMethods);
