// expect: compiles
// The control: everything the other files get wrong, done right.
#include "fixture.h"

// The members follow each other in the order of the ranges in VN_DEFINE_CLASS (embedded, objects,
// slots, refs, strings), and the plain data comes last, outside every range.
struct FixGroup {
  FixRectView _Super;
  FixLeaf First;
  FixLeaf Second;
  FixView* Focus;
  VnSlot OnUpdate;
  VnRefOf<int32_t> Outlet;
  VnString Caption;
  int32_t Count;
};
// Extends the slot struct of the direct base, not a shallower one, so OnSetBounds stays in the
// table.
struct FixGroupMethods : FixRectViewMethods {
  void (*Add)(FixGroup* _this, FixView* aView);
};
VN_DECLARE_CLASS_METHODS(FixGroup, FixRectView, FixGroupMethods);
void FixGroup_Draw(FixView* aThis, int32_t aOpacity);
void FixGroup_Add(FixGroup* _this, FixView* aView);
void FixGroup_Updated(FixGroup* _this, XObject* aSender);
// Overrides the inherited Draw and gives the new Add slot its value; both are given by name.
VN_CLASS_SLOTS(FixGroup, m.Draw = FixGroup_Draw; m.Add = FixGroup_Add;);

void FixGroup_Draw(FixView* aThis, int32_t aOpacity) {
  // Draw is reached through a FixView pointer, so VnDown gets the FixGroup back before the group's
  // own members are used.
  FixGroup* _this = VnDown<FixGroup>(aThis);
  VnSuperSlots<FixGroup>().Draw(aThis, aOpacity);
  VnSlots<FixView>(_this).Hide(VnBase<FixView>(_this), 0);
  VnSlot slot = VN_SLOT(_this, FixGroup_Updated);
  (void)slot;
  // Getter and setter agree on int32_t, the value type of the VnRefOf.
  VnRefOf<int32_t> width = VN_REF(_this, FixRectView_OnGetWidth, FixRectView_OnSetWidth);
  VnOnSet(width, VnOnGet(width) + 1);
}
void FixGroup__Init(FixGroup* _this, XObject* aLink, uintptr_t aArg) {
  // Runs the base level first, then sets this level's class, then initialises the embedded members
  // in declaration order.
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  VnInitMember(&_this->First, _this);
  VnInitMember(&_this->Second, _this);
}
void FixGroup__ReInit(FixGroup* _this) { VnReInitSuper(_this); }
// Undoes __Init in reverse: this level's class first, the embedded members last to first, the base
// level last.
void FixGroup__Done(FixGroup* _this) {
  VnDoneObjectClass(_this);
  VnDoneMember(&_this->Second);
  VnDoneMember(&_this->First);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(FixGroup, "Fix::Group", VN_EMBEDDED(First, Second), VN_OBJECTS(Focus),
                VN_SLOTS(OnUpdate), VN_REFS(Outlet), VN_STRINGS(Caption));
