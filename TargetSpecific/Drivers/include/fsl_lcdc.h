/*
 * LCD controller driver: panel timing, frame-buffer address and interrupts.
 */
#ifndef FSL_LCDC_H
#define FSL_LCDC_H

#include "fsl_common.h"

typedef enum {
  kLCDC_1BPP = 0,
  kLCDC_2BPP = 1,
  kLCDC_4BPP = 2,
  kLCDC_8BPP = 3,
  kLCDC_16BPP = 4,
  kLCDC_24BPP = 5,
  kLCDC_16BPP565 = 6,
  kLCDC_12BPP = 7
} lcdc_bpp_t;

typedef enum {
  kLCDC_DisplayTFT = 0x20, /* TFT panel (the control register's TFT bit) */
  kLCDC_DisplaySingleMonoSTN4Bit = 0x10,
  kLCDC_DisplaySingleColorSTN8Bit = 0
} lcdc_display_t;

typedef enum { kLCDC_LittleEndian = 0, kLCDC_BigEndian = 1, kLCDC_WinCeMode = 2 } lcdc_data_format_t;

/* Bits of the polarity flags. */
enum {
  kLCDC_InvertVsyncPolarity = 1U << 11,
  kLCDC_InvertHsyncPolarity = 1U << 12,
  kLCDC_InvertClkPolarity = 1U << 13,
  kLCDC_InvertDePolarity = 1U << 14
};

/* Interrupt bits (mask, raw and masked status, clear). */
enum {
  kLCDC_FifoUnderflowInterrupt = 1U << 1,
  kLCDC_BaseAddrUpdateInterrupt = 1U << 2,
  kLCDC_VerticalCompareInterrupt = 1U << 3,
  kLCDC_AhbErrorInterrupt = 1U << 4
};

typedef enum { kLCDC_UpperPanel = 0, kLCDC_LowerPanel = 1 } lcdc_panel_t;

/* Panel configuration. Frame addresses are bus addresses (pointer-sized). */
typedef struct {
  uint32_t panelClock_Hz;
  uint16_t ppl; /* pixels per line */
  uint8_t hsw;  /* horizontal sync width, front and back porch (pixel clocks) */
  uint8_t hfp;
  uint8_t hbp;
  uint16_t lpp; /* lines per panel */
  uint8_t vsw;  /* vertical sync width, front and back porch (lines) */
  uint8_t vfp;
  uint8_t vbp;
  uint8_t acBiasFreq;
  uint16_t polarityFlags;
  bool enableLineEnd;
  uint8_t lineEndDelay;
  uintptr_t upperPanelAddr;
  uintptr_t lowerPanelAddr;
  lcdc_bpp_t bpp;
  lcdc_data_format_t dataFormat;
  bool swapRedBlue;
  lcdc_display_t display;
} lcdc_config_t;

#ifdef __cplusplus
extern "C" {
#endif

void LCDC_GetDefaultConfig(lcdc_config_t* aConfig);

/* Programs timing, polarity, format and the panel addresses from a source
   clock of aSrcClock_Hz; the controller stays off. kStatus_Success, or
   kStatus_InvalidArgument when the panel clock cannot be made. */
status_t LCDC_Init(LCD_Type* aBase, const lcdc_config_t* aConfig, uint32_t aSrcClock_Hz);

/* Sets a panel's frame address; the controller takes it at its next frame. */
void LCDC_SetPanelAddr(LCD_Type* aBase, lcdc_panel_t aPanel, uintptr_t aAddress);

void LCDC_EnableInterrupts(LCD_Type* aBase, uint32_t aMask);
uint32_t LCDC_GetEnabledInterruptsPendingStatus(LCD_Type* aBase);
void LCDC_ClearInterruptsStatus(LCD_Type* aBase, uint32_t aMask);

#ifdef __cplusplus
}
#endif

#endif /* FSL_LCDC_H */
