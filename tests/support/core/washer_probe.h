// A test object of the washer tests: counts the notifications and signals
// it receives and holds a colour property that a reference can write.
#ifndef VNTEST_CORE_WASHER_PROBE_H
#define VNTEST_CORE_WASHER_PROBE_H

#include "vnrte.h"

struct WasherProbe {
  XObject _Super;
  int32_t Notified;
  int32_t Signalled;
  VnColor Color;
};
VN_DECLARE_CLASS(WasherProbe, XObject);

void WasherProbe_onNotify(WasherProbe* _this, XObject* aSender);
void WasherProbe_onSignal(WasherProbe* _this, XObject* aSender);
VnColor WasherProbe_OnGetColor(WasherProbe* _this);
void WasherProbe_OnSetColor(WasherProbe* _this, VnColor aValue);

#endif
