/*
 * General-purpose I/O pins.
 */
#ifndef FSL_GPIO_H
#define FSL_GPIO_H

#include "fsl_common.h"

typedef enum { kGPIO_DigitalInput = 0, kGPIO_DigitalOutput = 1 } gpio_pin_direction_t;

/* Settings for one pin, passed by pointer to GPIO_PinInit; outputLogic matters for a pin set as
   kGPIO_DigitalOutput. */
typedef struct {
  gpio_pin_direction_t pinDirection;
  uint8_t outputLogic; /* initial level of an output */
} gpio_pin_config_t;

#ifdef __cplusplus
extern "C" {
#endif

/* A pin is picked by aPort and aPin within the block at aBase, the same way GPIO_PinWrite picks
   it. */
void GPIO_PinInit(GPIO_Type* aBase, uint32_t aPort, uint32_t aPin, const gpio_pin_config_t* aConfig);
void GPIO_PinWrite(GPIO_Type* aBase, uint32_t aPort, uint32_t aPin, uint8_t aOutput);

#ifdef __cplusplus
}
#endif

#endif /* FSL_GPIO_H */
