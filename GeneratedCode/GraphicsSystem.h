/*
 * Unit GraphicsSystem: the demos' model of the graphics hardware, a switch
 * that says whether drawing is accelerated and a processor-load query, and
 * its one instance.
 */
#ifndef GENERATED_GRAPHICSSYSTEM_H
#define GENERATED_GRAPHICSSYSTEM_H

#include "vnrte.h"
#include "Templates.h"

/* The graphics hardware as the accelerator demo sees it. */
struct GraphicsSystemDeviceClass {
  TemplatesDeviceClass _Super;
  VnBool AcceleratorActive;  /* drawing accelerated; default true            */
};

/* __Init: AcceleratorActive true. */
VN_DECLARE_CLASS(GraphicsSystemDeviceClass, TemplatesDeviceClass);

/* AcceleratorActive, read and written through a property reference. The
   setter stores the value without comparing it with the old one and then
   notifies the observers of the reference (device, getter, setter). */
VnBool GraphicsSystemDeviceClass_OnGetAcceleratorActive(GraphicsSystemDeviceClass* _this);
void GraphicsSystemDeviceClass_OnSetAcceleratorActive(GraphicsSystemDeviceClass* _this,
                                                      VnBool aValue);

/* The processor load in percent. Nothing measures it here: always 0. */
uint32_t GraphicsSystemDeviceClass_GetCpuLoad(GraphicsSystemDeviceClass* _this);

/* The one device: VnAutoObject<GraphicsSystemDeviceClass>(&GraphicsSystemDevice).
   Its initialiser and re-initialiser do nothing. */
extern const VnAutoObjectDescriptor GraphicsSystemDevice;
void GraphicsSystemDevice__Init(XObject* aObject);
void GraphicsSystemDevice__ReInit(XObject* aObject);

#endif
