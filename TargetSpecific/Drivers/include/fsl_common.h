/*
 * Status codes shared by the SDK drivers.
 */
#ifndef FSL_COMMON_H
#define FSL_COMMON_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "LPC54608.h"

typedef int32_t status_t;

enum {
  kStatus_Success = 0,
  kStatus_Fail = 1,
  kStatus_ReadOnly = 2,
  kStatus_OutOfRange = 3,
  kStatus_InvalidArgument = 4,
  kStatus_Timeout = 5
};

#endif /* FSL_COMMON_H */
