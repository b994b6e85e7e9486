// expect: in this order
// The ranges given in another order than the collector's.
#include "fixture.h"

struct FixHolder {
  XObject _Super;
  XObject* Item;
};
VN_DECLARE_CLASS(FixHolder, XObject);
void FixHolder__Init(FixHolder*, XObject*, uintptr_t) {}
void FixHolder__ReInit(FixHolder*) {}
void FixHolder__Done(FixHolder*) {}
VN_DEFINE_CLASS(FixHolder, "Fix::Holder", VN_OBJECTS(Item), VN_EMBEDDED(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
