/*
 * Defines CountingProbe: its init, reinit and done chain to XObject, and its notification slot
 * only increments Count, ignoring the sender.
 */
#include "support/core/counting_probe.h"

void CountingProbe__Init(CountingProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void CountingProbe__ReInit(CountingProbe* _this) { VnReInitSuper(_this); }
void CountingProbe__Done(CountingProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void CountingProbe_onNotify(CountingProbe* _this, XObject*) { _this->Count++; }
VN_DEFINE_CLASS(CountingProbe, "Test::CountingProbe", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());
