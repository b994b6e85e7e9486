/*
 * Counts the calls to onNotify and onSignal in Notified and Signalled, and stores the colour that
 * its getter and setter read and write.
 */
#include "support/core/washer_probe.h"

void WasherProbe__Init(WasherProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void WasherProbe__ReInit(WasherProbe* _this) { VnReInitSuper(_this); }
void WasherProbe__Done(WasherProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
// The sender is ignored, so only the number of calls is kept.
void WasherProbe_onNotify(WasherProbe* _this, XObject*) { _this->Notified++; }
void WasherProbe_onSignal(WasherProbe* _this, XObject*) { _this->Signalled++; }
VnColor WasherProbe_OnGetColor(WasherProbe* _this) { return _this->Color; }
void WasherProbe_OnSetColor(WasherProbe* _this, VnColor aValue) { _this->Color = aValue; }
VN_DEFINE_CLASS(WasherProbe, "Test::WasherProbe", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
