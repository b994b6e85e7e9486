/*
 * SCTimer: here one PWM output that dims the LCD backlight.
 */
#ifndef FSL_SCTIMER_H
#define FSL_SCTIMER_H

#include "fsl_common.h"

/* Counter settings read by SCTIMER_Init; a caller can have SCTIMER_GetDefaultConfig fill them
   first and then change only what it needs. */
typedef struct {
  uint8_t enableCounterUnify;
  uint8_t clockMode;
  uint8_t clockSelect;
  uint8_t enableBidirection_l;
  uint8_t enableBidirection_h;
  uint8_t prescale_l;
  uint8_t prescale_h;
  uint8_t outInitState;
} sctimer_config_t;

typedef enum {
  kSCTIMER_Out_0 = 0,
  kSCTIMER_Out_1,
  kSCTIMER_Out_2,
  kSCTIMER_Out_3,
  kSCTIMER_Out_4,
  kSCTIMER_Out_5,
  kSCTIMER_Out_6,
  kSCTIMER_Out_7,
  kSCTIMER_Out_8,
  kSCTIMER_Out_9
} sctimer_out_t;

typedef enum { kSCTIMER_LowTrue = 0, kSCTIMER_HighTrue = 1 } sctimer_pwm_level_select_t;
typedef enum { kSCTIMER_EdgeAlignedPwm = 0, kSCTIMER_CenterAlignedPwm = 1 } sctimer_pwm_mode_t;

/* One PWM signal for SCTIMER_SetupPwm: the output it drives, whether its active part is high or
   low, and how long that part lasts. */
typedef struct {
  sctimer_out_t output;
  sctimer_pwm_level_select_t level;
  /* The active part as a share of each period at aPwmFreq_Hz; for example, 25 at 1000 Hz is 250 us
     active in every 1 ms period. */
  uint8_t dutyCyclePercent; /* 1..100 */
} sctimer_pwm_signal_param_t;

#ifdef __cplusplus
extern "C" {
#endif

void SCTIMER_GetDefaultConfig(sctimer_config_t* aConfig);
status_t SCTIMER_Init(SCT_Type* aBase, const sctimer_config_t* aConfig);

/* Sets up one PWM signal; stores the event it uses through aEvent. */
status_t SCTIMER_SetupPwm(SCT_Type* aBase, const sctimer_pwm_signal_param_t* aParam,
                          sctimer_pwm_mode_t aMode, uint32_t aPwmFreq_Hz, uint32_t aSrcClock_Hz,
                          uint32_t* aEvent);

#ifdef __cplusplus
}
#endif

#endif /* FSL_SCTIMER_H */
