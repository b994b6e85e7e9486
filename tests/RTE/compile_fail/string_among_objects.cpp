// expect: listed under another kind than its type
// A string inside the object-reference range: the collector would write its
// work-list word into the characters.
#include "fixture.h"

struct FixCaption {
  XObject _Super;
  XObject* Target;
  VnString Text;
};
VN_DECLARE_CLASS(FixCaption, XObject);
void FixCaption__Init(FixCaption*, XObject*, uintptr_t) {}
void FixCaption__ReInit(FixCaption*) {}
void FixCaption__Done(FixCaption*) {}
VN_DEFINE_CLASS(FixCaption, "Fix::Caption", VN_EMBEDDED(), VN_OBJECTS(Target, Text), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
