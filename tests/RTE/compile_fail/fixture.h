// A small hierarchy for the files of this folder, each of which makes one
// mistake that the class-declaration helpers must refuse to compile.
#include "vnrte.h"

struct FixLeaf {
  XObject _Super;
  int32_t Id;
};
VN_DECLARE_CLASS(FixLeaf, XObject);

struct FixView {
  XObject _Super;
  XObject* Owner;
  int32_t State;
};
struct FixViewMethods {
  void (*Draw)(FixView* _this, int32_t aOpacity);
  void (*Hide)(FixView* _this, int32_t aHow);
};
VN_DECLARE_CLASS_METHODS(FixView, XObject, FixViewMethods);
void FixView_Draw(FixView* _this, int32_t aOpacity);
void FixView_Hide(FixView* _this, int32_t aHow);
// Both slots of FixView get their values by name here, so their order in FixViewMethods does not
// matter to the table.
VN_CLASS_SLOTS(FixView, m.Draw = FixView_Draw; m.Hide = FixView_Hide;);

// A class one level below FixView; its slot struct extends FixViewMethods, so Draw and Hide stay
// in front and OnSetBounds follows.
struct FixRectView {
  FixView _Super;
  VnRect Bounds;
};
struct FixRectViewMethods : FixViewMethods {
  void (*OnSetBounds)(FixRectView* _this, VnRect aValue);
};
VN_DECLARE_CLASS_METHODS(FixRectView, FixView, FixRectViewMethods);
// These are only declared; the other files pair them in VN_REF: OnGetBounds with OnSetBounds agree
// on VnRect, OnGetWidth with OnSetWidth on int32_t, and mixing the two pairs is the disagreeing
// case.
void FixRectView_OnSetBounds(FixRectView* _this, VnRect aValue);
VnRect FixRectView_OnGetBounds(FixRectView* _this);
int32_t FixRectView_OnGetWidth(FixRectView* _this);
void FixRectView_OnSetWidth(FixRectView* _this, int32_t aValue);
// Only the slot this level adds is given a value.
VN_CLASS_SLOTS(FixRectView, m.OnSetBounds = FixRectView_OnSetBounds;);

// FixOther derives straight from XObject and shares no base with the views, so casts and slots
// between it and a view must be refused.
struct FixOther {
  XObject _Super;
  int32_t Value;
};
VN_DECLARE_CLASS(FixOther, XObject);
void FixOther_Changed(FixOther* _this, XObject* aSender);
