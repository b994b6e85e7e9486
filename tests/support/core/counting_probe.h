// A test object that counts the signals and notifications it receives, for
// the tests that check how often an observer is told of a change.
#ifndef VNTEST_CORE_COUNTING_PROBE_H
#define VNTEST_CORE_COUNTING_PROBE_H

#include "vnrte.h"

struct CountingProbe {
  XObject _Super;
  int32_t Count;
};
VN_DECLARE_CLASS(CountingProbe, XObject);

void CountingProbe_onNotify(CountingProbe* _this, XObject* aSender);

#endif
