// expect: gives their values with VN_CLASS_SLOTS
// A class that adds a slot but gives no values: the new slot would be left
// empty (or taken from nowhere).
#include "fixture.h"

struct FixGroup {
  FixRectView _Super;
  int32_t Count;
};
struct FixGroupMethods : FixRectViewMethods {
  void (*Add)(FixGroup* _this, FixView* aView);
};
VN_DECLARE_CLASS_METHODS(FixGroup, FixRectView, FixGroupMethods);
void FixGroup__Init(FixGroup*, XObject*, uintptr_t) {}
void FixGroup__ReInit(FixGroup*) {}
void FixGroup__Done(FixGroup*) {}
VN_DEFINE_CLASS(FixGroup, "Fix::Group", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
