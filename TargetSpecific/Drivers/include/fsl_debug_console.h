/*
 * The debug console on the board's serial port.
 */
#ifndef FSL_DEBUG_CONSOLE_H
#define FSL_DEBUG_CONSOLE_H

#include "fsl_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sends one character; returns it. */
int DbgConsole_Putchar(int aCharacter);

#ifdef __cplusplus
}
#endif

#endif /* FSL_DEBUG_CONSOLE_H */
