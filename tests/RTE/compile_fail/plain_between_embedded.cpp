// expect: must follow each other in declaration order
// Plain data between two embedded objects: the collector's embedded walk
// would stop at it and a reachable object would be freed.
#include "fixture.h"

struct FixPair {
  XObject _Super;
  FixLeaf First;
  int32_t Gap;
  FixLeaf Second;
};
VN_DECLARE_CLASS(FixPair, XObject);
void FixPair__Init(FixPair*, XObject*, uintptr_t) {}
void FixPair__ReInit(FixPair*) {}
void FixPair__Done(FixPair*) {}
VN_DEFINE_CLASS(FixPair, "Fix::Pair", VN_EMBEDDED(First, Second), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
