/*
 * Device-driver hooks: empty in this firmware.
 */
#include "DeviceDriver.h"

void DeviceDriver_Initialize(void) {}

void DeviceDriver_Deinitialize(void) {}

int32_t DeviceDriver_ProcessData(void) { return 0; }
