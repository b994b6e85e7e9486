// expect: VnBase: not an ancestor
// An upcast to a class that is not an ancestor.
#include "fixture.h"

FixOther* Up(FixRectView* aView) { return VnBase<FixOther>(aView); }
