/*
 * Unit Templates of the class library: the device base class.
 */
#include "Templates.h"

// Only the base chain and this class's own initialiser run, since the class adds no members that
// would need a default.
void TemplatesDeviceClass__Init(TemplatesDeviceClass* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}

void TemplatesDeviceClass__ReInit(TemplatesDeviceClass* _this) { VnReInitSuper(_this); }

void TemplatesDeviceClass__Done(TemplatesDeviceClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

VN_DEFINE_CLASS(TemplatesDeviceClass, "Templates::DeviceClass", VN_EMBEDDED(), VN_OBJECTS(),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());
