// expect: VnRangeSpec
// Slot values listed by position in the table's definition (where two slots
// of one type could be swapped unnoticed): the definition takes member
// ranges only; slot values are set by name with VN_CLASS_SLOTS.
#include "fixture.h"

struct FixPanel {
  FixView _Super;
};
VN_DECLARE_CLASS(FixPanel, FixView);
void FixPanel__Init(FixPanel*, XObject*, uintptr_t) {}
void FixPanel__ReInit(FixPanel*) {}
void FixPanel__Done(FixPanel*) {}
VN_DEFINE_CLASS(FixPanel, "Fix::Panel", {FixView_Hide, FixView_Draw}, VN_EMBEDDED(),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());
