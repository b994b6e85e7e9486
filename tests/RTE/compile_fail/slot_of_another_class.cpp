// expect: VN_SLOT: the method belongs to another class
// A slot that would call another class's method with this object.
#include "fixture.h"

VnSlot Make(FixView* aView) { return VN_SLOT(aView, FixOther_Changed); }
