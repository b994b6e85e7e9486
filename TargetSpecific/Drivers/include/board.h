/*
 * The LPCXpresso54608 board: pin set-up, boot clock, debug console and the
 * external SDRAM.
 */
#ifndef BOARD_H
#define BOARD_H

#include "fsl_common.h"

/* The external SDRAM: 8 MB at its bus address. On the host the stand-in maps
   it (at the board address where the host allows) and reports where. */
#define BOARD_SDRAM_SIZE 0x800000U
#if defined(__arm__)
#define BOARD_SDRAM_BASE ((uint8_t*)0xA0000000U)
#else
#ifdef __cplusplus
extern "C" {
#endif
uint8_t* BOARD_GetSdramBase(void);
/* The simulator asks the firmware to stop (see standin::RequestStop). */
bool BOARD_StopRequested(void);
#ifdef __cplusplus
}
#endif
#define BOARD_SDRAM_BASE (BOARD_GetSdramBase())
#endif

#ifdef __cplusplus
extern "C" {
#endif

void BOARD_InitPins(void);          /* pin multiplexing of the board */
void BOARD_BootClockPLL180M(void);  /* core clock from the PLL at 180 MHz */
void BOARD_InitDebugConsole(void);  /* the serial console at 115200 Bd */
void BOARD_InitSDRAM(void);         /* external memory controller and SDRAM */

#ifdef __cplusplus
}
#endif

#endif /* BOARD_H */
