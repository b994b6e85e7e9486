/*
 * Board layer: the console on the debug UART.
 */
#include "vnbsp.h"

#include "fsl_debug_console.h"

void VnBspConsoleInit(void) {}

void VnBspConsoleDone(void) {}

void VnBspConsolePutCharacter(uint8_t aCharacter) { DbgConsole_Putchar(aCharacter); }
