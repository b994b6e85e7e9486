/*
 * Real-time clock driver.
 */
#ifndef FSL_RTC_H
#define FSL_RTC_H

#include "fsl_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Enables the RTC's register clock and releases it from software reset; the
   seconds counter keeps its value. */
void RTC_Init(RTC_Type* aBase);

#ifdef __cplusplus
}
#endif

#endif /* FSL_RTC_H */
