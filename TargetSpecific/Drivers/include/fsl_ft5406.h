/*
 * FT5406 capacitive touch controller on I2C: up to five touch points.
 */
#ifndef FSL_FT5406_H
#define FSL_FT5406_H

#include "fsl_common.h"

#define FT5406_MAX_TOUCHES 5

/* The event flag the controller reports with a point. */
typedef enum { kTouch_Down = 0, kTouch_Up = 1, kTouch_Contact = 2, kTouch_Reserved = 3 } touch_event_t;

/* One point: its event, the controller's touch identifier, and the 12-bit
   values of the controller's X and Y registers. */
typedef struct {
  touch_event_t TOUCH_EVENT;
  uint8_t TOUCH_ID;
  uint16_t TOUCH_X;
  uint16_t TOUCH_Y;
} touch_point_t;

typedef struct {
  I2C_Type* base;
} ft5406_handle_t;

#ifdef __cplusplus
extern "C" {
#endif

/* Resets the controller's registers over the bus and binds the handle.
   kStatus_Success, or an error when the controller does not answer. */
status_t FT5406_Init(ft5406_handle_t* aHandle, I2C_Type* aBase);

/* Reads the current points: their number through aCount and the points into
   aPoints. kStatus_Success, or an error of the bus transfer. */
status_t FT5406_GetMultiTouch(ft5406_handle_t* aHandle, int* aCount,
                              touch_point_t aPoints[FT5406_MAX_TOUCHES]);

#ifdef __cplusplus
}
#endif

#endif /* FSL_FT5406_H */
