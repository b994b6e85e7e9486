/*
 * Clock control: source selection, dividers and frequency queries.
 */
#ifndef FSL_CLOCK_H
#define FSL_CLOCK_H

#include "fsl_common.h"

/* Clock-source selections (the SDK's selector codes as the board uses them). */
typedef enum {
  kMAIN_CLK_to_SPIFI_CLK = 0x108,
  kFRO12M_to_FLEXCOMM0 = 0x10C,
  kFRO12M_to_FLEXCOMM2 = 0x10E,
  kFRO12M_to_FLEXCOMM9 = 0x115,
  kMAIN_CLK_to_LCD_CLK = 0x11C,
  kMAIN_CLK_to_SCT_CLK = 0x11D
} clock_attach_id_t;

/* Clock dividers. */
typedef enum {
  kCLOCK_DivSpifiClk = 0x2B,
  kCLOCK_DivSctClk = 0x2C,
  kCLOCK_DivLcdClk = 0x2D
} clock_div_name_t;

typedef enum {
  kCLOCK_CoreSysClk = 0, /* the core clock */
  kCLOCK_BusClk = 1      /* the bus clock (equal to the core clock here) */
} clock_name_t;

#ifdef __cplusplus
extern "C" {
#endif

/* Selects the source of a peripheral clock. */
void CLOCK_AttachClk(clock_attach_id_t aConnection);

/* Sets a divider to divide by aDividedBy (1 and up); aReset restarts it. */
void CLOCK_SetClkDiv(clock_div_name_t aName, uint32_t aDividedBy, bool aReset);

uint32_t CLOCK_GetFreq(clock_name_t aName);
uint32_t CLOCK_GetLcdClkFreq(void);
uint32_t CLOCK_GetSpifiClkFreq(void);

#ifdef __cplusplus
}
#endif

#endif /* FSL_CLOCK_H */
