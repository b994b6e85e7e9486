/*
 * SPIFI: the quad-SPI flash interface, here used in its memory-mapped read
 * mode.
 */
#ifndef FSL_SPIFI_H
#define FSL_SPIFI_H

#include "fsl_common.h"

typedef enum { kSPIFI_DataInput = 0, kSPIFI_DataOutput = 1 } spifi_data_direction_t;

/* Which parts of a command go over four lines. */
typedef enum {
  kSPIFI_CommandAllSerial = 0,
  kSPIFI_CommandDataQuad = 1,
  kSPIFI_CommandOpcodeSerial = 2,
  kSPIFI_CommandAllQuad = 3
} spifi_command_format_t;

/* Opcode and address bytes of a command. */
typedef enum {
  kSPIFI_CommandOpcodeOnly = 1,
  kSPIFI_CommandOpcodeAddrOneByte = 2,
  kSPIFI_CommandOpcodeAddrTwoBytes = 3,
  kSPIFI_CommandOpcodeAddrThreeBytes = 4,
  kSPIFI_CommandOpcodeAddrFourBytes = 5,
  kSPIFI_CommandNoOpcodeAddrThreeBytes = 6,
  kSPIFI_CommandNoOpcodeAddrFourBytes = 7
} spifi_command_type_t;

/* One command descriptor (8 bytes): data length, poll mode, direction,
   intermediate bytes, format, type, opcode. The enumerated fields are held
   in bytes. */
typedef struct {
  uint16_t dataLen;
  uint8_t isPollMode;
  uint8_t direction;         /* spifi_data_direction_t */
  uint8_t intermediateBytes;
  uint8_t format;            /* spifi_command_format_t */
  uint8_t type;              /* spifi_command_type_t */
  uint8_t opcode;
} spifi_command_t;

typedef struct {
  uint16_t timeout;
  uint8_t csHighTime;
  uint8_t disablePrefetch;
  uint8_t disableCachePrefech;
  uint8_t isFeedbackClock;
  uint8_t spiMode;
  uint8_t isReadFullClockCycle;
  uint8_t dualMode;
} spifi_config_t;

#ifdef __cplusplus
extern "C" {
#endif

void SPIFI_GetDefaultConfig(spifi_config_t* aConfig);
void SPIFI_Init(SPIFI_Type* aBase, const spifi_config_t* aConfig);

/* Enters the memory-mapped mode: reads of the flash window issue aCommand. */
void SPIFI_SetMemoryCommand(SPIFI_Type* aBase, const spifi_command_t* aCommand);

#ifdef __cplusplus
}
#endif

#endif /* FSL_SPIFI_H */
