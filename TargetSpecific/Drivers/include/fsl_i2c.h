/*
 * I2C master driver (FLEXCOMM in I2C mode).
 */
#ifndef FSL_I2C_H
#define FSL_I2C_H

#include "fsl_common.h"

typedef struct {
  bool enableMaster;
  uint32_t baudRate_Bps;
  bool enableTimeout;
} i2c_master_config_t;

#ifdef __cplusplus
extern "C" {
#endif

void I2C_MasterGetDefaultConfig(i2c_master_config_t* aConfig);
/* aSrcClock_Hz is the block's input clock; the baudRate_Bps asked for in aConfig is made from it. */
void I2C_MasterInit(I2C_Type* aBase, const i2c_master_config_t* aConfig, uint32_t aSrcClock_Hz);

#ifdef __cplusplus
}
#endif

#endif /* FSL_I2C_H */
