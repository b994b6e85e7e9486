// expect: VnSlots: the object is not of the slots' class
// Dispatch through the slot struct of a class the object does not belong
// to (a plain view read as a rectangle view).
#include "fixture.h"

void Bounce(FixView* aView) {
  VnSlots<FixRectView>(aView).OnSetBounds(nullptr, VnRect{0, 0, 1, 1});
}
