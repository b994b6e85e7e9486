// expect: must extend the slot struct of its base
// A class without slots under a base with slots: its table would have none,
// and a virtual call would read past it.
#include "fixture.h"

struct FixLabel {
  FixRectView _Super;
  int32_t Color;
};
VN_DECLARE_CLASS_METHODS(FixLabel, FixRectView, VnNoMethods);
