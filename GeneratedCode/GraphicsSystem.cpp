/*
 * Unit GraphicsSystem: the graphics-hardware device and its auto object.
 */
#include "GraphicsSystem.h"

// Runs the base class initialiser and then this class's own, and only after both sets
// AcceleratorActive to 1, so every device starts with accelerated drawing.
void GraphicsSystemDeviceClass__Init(GraphicsSystemDeviceClass* _this, XObject* aLink,
                                     uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->AcceleratorActive = 1;
}

void GraphicsSystemDeviceClass__ReInit(GraphicsSystemDeviceClass* _this) { VnReInitSuper(_this); }

// Teardown is the reverse of __Init: this class's own part first, then the base class.
void GraphicsSystemDeviceClass__Done(GraphicsSystemDeviceClass* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}

// Returns the stored flag as it is; no hardware state is read.
VnBool GraphicsSystemDeviceClass_OnGetAcceleratorActive(GraphicsSystemDeviceClass* _this) {
  return _this->AcceleratorActive;
}

void GraphicsSystemDeviceClass_OnSetAcceleratorActive(GraphicsSystemDeviceClass* _this,
                                                      VnBool aValue) {
  // The value is stored before observers are told, so any observer that reads the property through
  // the getter sees the new value.
  _this->AcceleratorActive = aValue;
  // The reference names this device together with the getter and setter pair, so only observers
  // attached to that same property reference are told.
  VnNotifyRefObservers(VN_REF(_this, GraphicsSystemDeviceClass_OnGetAcceleratorActive,
                              GraphicsSystemDeviceClass_OnSetAcceleratorActive)
                           .Untyped(),
                       0);
}

uint32_t GraphicsSystemDeviceClass_GetCpuLoad(GraphicsSystemDeviceClass* _this) {
  (void)_this;
  return 0;
}

VN_DEFINE_CLASS(GraphicsSystemDeviceClass, "GraphicsSystem::DeviceClass", VN_EMBEDDED(),
                VN_OBJECTS(), VN_SLOTS(), VN_REFS(), VN_STRINGS());

void GraphicsSystemDevice__Init(XObject* aObject) { (void)aObject; }

void GraphicsSystemDevice__ReInit(XObject* aObject) { (void)aObject; }

// The initialiser and re-initialiser of the single device object, which VnAutoObject reaches
// through the descriptor below.
static const VnAutoObjectProcs GraphicsSystemDeviceProcs = {GraphicsSystemDevice__Init,
                                                            GraphicsSystemDevice__ReInit};

const VnAutoObjectDescriptor GraphicsSystemDevice = {&GraphicsSystemDeviceProcs, 1, nullptr};
