// expect: VnDown: the target does not derive
// A downcast to a class that does not derive from the object's.
#include "fixture.h"

FixOther* Down(FixView* aView) { return VnDown<FixOther>(aView); }
