// expect: must follow each other in declaration order
// A string left out of the lists but declared between two object
// references: the object range would cover it.
#include "fixture.h"

struct FixLink {
  XObject _Super;
  XObject* From;
  VnString Label;
  XObject* To;
};
VN_DECLARE_CLASS(FixLink, XObject);
void FixLink__Init(FixLink*, XObject*, uintptr_t) {}
void FixLink__ReInit(FixLink*) {}
void FixLink__Done(FixLink*) {}
VN_DEFINE_CLASS(FixLink, "Fix::Link", VN_EMBEDDED(), VN_OBJECTS(From, To), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());
