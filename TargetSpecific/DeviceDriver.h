/*
 * Device-driver hooks: where a device class of the application starts and
 * stops its driver and feeds the driver's data into the main loop. This
 * firmware's devices are simulated inside their classes, so the hooks are
 * empty. GUI thread.
 */
#ifndef DEVICEDRIVER_H
#define DEVICEDRIVER_H

#include <stdint.h>

/* Called once the invocation queue runs, before the root object exists. */
void DeviceDriver_Initialize(void);

/* Called at shut-down, after the root object is collected. */
void DeviceDriver_Deinitialize(void);

/* Called at the start of every main-loop iteration; non-zero when it
   produced work (counted as work done). Here: 0. */
int32_t DeviceDriver_ProcessData(void);

#endif /* DEVICEDRIVER_H */
