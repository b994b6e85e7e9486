/*
 * Board layer: the LCD on two RGB565 frame buffers in SDRAM, and the
 * frame-buffer swap synchronised with the LCD's vertical-compare interrupt.
 * A build for a one-byte frame buffer (VN_COLOR_FORMAT LumA44 or Index8)
 * runs the controller at 8 bits a pixel through its palette, the buffers at
 * the same addresses.
 */
#include <string.h>

#include <atomic>

#include "vnbsp.h"
#include "vncolorformat.h"

#include "board.h"
#include "fsl_clock.h"
#include "fsl_lcdc.h"
#include "fsl_sctimer.h"

#define DISPLAY_WIDTH 480
#define DISPLAY_HEIGHT 272

/* The frame-buffer semaphore (maximum 1, initially free) and the address of
   a front buffer handed to the LCD controller whose switch the vertical-
   compare interrupt has not confirmed yet (0 when none); the controller's
   address register holds it already. Both are shared with LCD_IRQHandler;
   the commit masks the LCD interrupt while it sets them. */
static void* LcdUpdateSemaphore = 0;
static std::atomic<uintptr_t> PendingFramebuffer(0);

int32_t VnBspDisplayInit(int32_t aWidth, int32_t aHeight, VnDisplayInfo* aInfo) {
  (void)aWidth;
  (void)aHeight;
  if (!aInfo) return 0;
  memset(aInfo, 0, sizeof(*aInfo));
  uint8_t* frameBuffer = VnBspSdramGetBase();

  /* Clocks of the backlight timer and the LCD controller. */
  CLOCK_AttachClk(kMAIN_CLK_to_SCT_CLK);
  CLOCK_SetClkDiv(kCLOCK_DivSctClk, 1U, true);
  CLOCK_AttachClk(kMAIN_CLK_to_LCD_CLK);
  CLOCK_SetClkDiv(kCLOCK_DivLcdClk, 2U, true);

  /* Backlight: 5 percent PWM at 1 kHz. */
  sctimer_config_t timerConfig;
  sctimer_pwm_signal_param_t pwm;
  uint32_t event;
  SCTIMER_GetDefaultConfig(&timerConfig);
  SCTIMER_Init(SCT0, &timerConfig);
  pwm.output = kSCTIMER_Out_5;
  pwm.level = kSCTIMER_HighTrue;
  pwm.dutyCyclePercent = 5U;
  SCTIMER_SetupPwm(SCT0, &pwm, kSCTIMER_CenterAlignedPwm, 1000U, CLOCK_GetFreq(kCLOCK_BusClk), &event);

  LcdUpdateSemaphore = VnBspOsSemaphoreCreate(1U, 1U);

  /* The panel: 480 x 272 at 9 MHz, RGB565 (or one byte a pixel) from the
     first frame buffer. */
  lcdc_config_t lcdConfig;
  LCDC_GetDefaultConfig(&lcdConfig);
  lcdConfig.panelClock_Hz = 9000000U;
  lcdConfig.ppl = DISPLAY_WIDTH;
  lcdConfig.hsw = 2U;
  lcdConfig.hfp = 8U;
  lcdConfig.hbp = 43U;
  lcdConfig.lpp = DISPLAY_HEIGHT;
  lcdConfig.vsw = 10U;
  lcdConfig.vfp = 4U;
  lcdConfig.vbp = 12U;
  lcdConfig.polarityFlags = kLCDC_InvertVsyncPolarity | kLCDC_InvertHsyncPolarity;
  lcdConfig.upperPanelAddr = (uintptr_t)frameBuffer;
#if VN_SCREEN_BYTES_PER_PIXEL == 1
  lcdConfig.bpp = kLCDC_8BPP;
#else
  lcdConfig.bpp = kLCDC_16BPP565;
#endif
  lcdConfig.display = kLCDC_DisplayTFT;
  lcdConfig.swapRedBlue = true;
  LCDC_Init(LCD, &lcdConfig, CLOCK_GetLcdClkFreq());

  /* Interrupt at the start of the vertical front porch. */
  LCD->CTRL = (LCD->CTRL & ~LCD_CTRL_LCDVCOMP_MASK) | LCD_CTRL_LCDVCOMP(3U);
  LCDC_EnableInterrupts(LCD, kLCDC_VerticalCompareInterrupt);
  NVIC_SetPriority(LCD_IRQn, 2U); /* 0x40 */
  NVIC_EnableIRQ(LCD_IRQn);
  LCD->CTRL |= LCD_CTRL_LCDEN_MASK | LCD_CTRL_LCDPWR_MASK;

  aInfo->FrameBufferAddress = frameBuffer;
  aInfo->DoubleBufferAddress = frameBuffer + DISPLAY_WIDTH * DISPLAY_HEIGHT * sizeof(uint16_t);
  aInfo->BufferWidth = DISPLAY_WIDTH;
  aInfo->BufferHeight = DISPLAY_HEIGHT;
  aInfo->DisplayWidth = DISPLAY_WIDTH;
  aInfo->DisplayHeight = DISPLAY_HEIGHT;
  aInfo->UpdateMode = 0;
  return 1;
}

void VnBspDisplayDone(VnDisplayInfo* aInfo) {
  (void)aInfo;
  /* The LCD stays on and keeps interrupting: forget the swap in progress
     with the semaphore, so that the handler never gives a deleted one. */
  NVIC_DisableIRQ(LCD_IRQn);
  void* semaphore = LcdUpdateSemaphore;
  LcdUpdateSemaphore = 0;
  PendingFramebuffer = 0;
  NVIC_EnableIRQ(LCD_IRQn);
  VnBspOsSemaphoreDestroy(semaphore);
}

int32_t VnBspDisplayGetUpdateArea(VnRect* aArea) {
  (void)aArea;
  return 0;
}

void VnBspDisplayWaitForCompletion(void) {
  VnBspClockCpuLoadSetIdle();
  while (PendingFramebuffer != 0) {
    if (VnBspOsSemaphoreWait(LcdUpdateSemaphore, 1000U) == 1) VnBspOsSemaphoreRelease(LcdUpdateSemaphore);
  }
  VnBspClockCpuLoadSetActive();
}

void VnBspDisplayCommitBuffer(void* aAddress) {
  /* The controller takes the new address at its next frame start, and only
     a vertical compare after this write is followed by such a start. So the
     address is written before the swap is published: a compare raised while
     the interrupt is masked but before the write (the core held up here)
     would otherwise confirm a swap whose frame still scans the old buffer. */
  LCDC_SetPanelAddr(LCD, kLCDC_UpperPanel, (uintptr_t)aAddress);
  NVIC_DisableIRQ(LCD_IRQn);
  __DSB();
  __ISB();
  PendingFramebuffer = (uintptr_t)aAddress;
  VnBspOsSemaphoreWait(LcdUpdateSemaphore, 0U);
  NVIC_EnableIRQ(LCD_IRQn);
}

extern "C" void LCD_IRQHandler(void) {
  uint32_t status = LCDC_GetEnabledInterruptsPendingStatus(LCD);
  LCDC_ClearInterruptsStatus(LCD, status);
  if ((status & kLCDC_VerticalCompareInterrupt) && PendingFramebuffer != 0) {
    VnBspOsSemaphoreRelease(LcdUpdateSemaphore);
    PendingFramebuffer = 0;
  }
}
