/*
 * The LPC54608 as the board layer sees it: interrupt numbers, the core
 * peripherals (SysTick, the system control block, the debug and trace unit
 * with its cycle counter, the interrupt controller) and the device registers
 * that the board layer programs directly (system configuration, SPIFI status,
 * RTC, LCD controller control bits).
 *
 * Our own declarations, written from the processor architecture and the
 * device's register map for what the board layer uses; nothing more.
 *
 * On the board every register block is a struct of volatile words at its
 * bus address and the core functions are inline instructions. On the host
 * the blocks are objects of the board stand-in whose registers model the
 * hardware's reaction to an access (host_register.h), and the core functions
 * are the stand-in's interrupt controller.
 */
#ifndef LPC54608_H
#define LPC54608_H

#include <stdint.h>

#if defined(__arm__)
typedef volatile uint32_t reg32_t;
typedef volatile uint8_t reg8_t;
#define VN_REG_RESERVED(aName, aBytes) uint8_t aName[aBytes];
#else
#include "host_register.h"
typedef HostRegister<uint32_t> reg32_t;
typedef HostRegister<uint8_t> reg8_t;
#define VN_REG_RESERVED(aName, aBytes)
#endif

/*******************************************************************************
 * Interrupt and exception numbers
 ******************************************************************************/

typedef enum IRQn {
  PendSV_IRQn = -2,  /* exception 14 */
  SysTick_IRQn = -1, /* exception 15 */
  LCD_IRQn = 53      /* exception 69 */
} IRQn_Type;

/* Priority bits the interrupt controller implements (upper bits of a byte). */
#define __NVIC_PRIO_BITS 3

/* Core clock in Hz; 12 MHz from reset, 180 MHz after BOARD_BootClockPLL180M. */
#ifdef __cplusplus
extern "C" {
#endif
extern uint32_t SystemCoreClock;
#ifdef __cplusplus
}
#endif

/*******************************************************************************
 * Core peripherals
 ******************************************************************************/

typedef struct {
  reg32_t CTRL;  /* 0x00 control and status */
  reg32_t LOAD;  /* 0x04 reload value */
  reg32_t VAL;   /* 0x08 current value (a write clears it) */
  reg32_t CALIB; /* 0x0C calibration */
} SysTick_Type;

#define SysTick_CTRL_ENABLE_Msk (1U << 0)
#define SysTick_CTRL_TICKINT_Msk (1U << 1)
#define SysTick_CTRL_CLKSOURCE_Msk (1U << 2)
#define SysTick_CTRL_COUNTFLAG_Msk (1U << 16)
#define SysTick_LOAD_RELOAD_Msk 0xFFFFFFU

typedef struct {
  reg32_t CPUID; /* 0x00 */
  reg32_t ICSR;  /* 0x04 interrupt control and state */
  reg32_t VTOR;  /* 0x08 */
  reg32_t AIRCR; /* 0x0C */
  reg32_t SCR;   /* 0x10 */
  reg32_t CCR;   /* 0x14 */
#if defined(__arm__)
  reg8_t SHP[12]; /* 0x18 priorities of the system exceptions 4..15 */
#endif
} SCB_Type;

#define SCB_ICSR_PENDSVSET_Msk (1U << 28)

typedef struct {
  reg32_t DHCSR; /* 0x00 */
  reg32_t DCRSR; /* 0x04 */
  reg32_t DCRDR; /* 0x08 */
  reg32_t DEMCR; /* 0x0C exception and monitor control */
} CoreDebug_Type;

#define CoreDebug_DEMCR_TRCENA_Msk (1U << 24)

typedef struct {
  reg32_t CTRL;   /* 0x000 */
  reg32_t CYCCNT; /* 0x004 cycle counter */
  VN_REG_RESERVED(RESERVED0, 0xFA8)
  reg32_t LAR;    /* 0xFB0 lock access (write the CoreSight key to unlock) */
  reg32_t LSR;    /* 0xFB4 lock status */
} DWT_Type;

#define DWT_CTRL_CYCCNTENA_Msk (1U << 0)
#define DWT_LSR_SLI_Msk (1U << 0) /* a software lock is implemented */
#define DWT_LSR_SLK_Msk (1U << 1) /* ... and locked */
#define DWT_LAR_KEY 0xC5ACCE55U   /* the CoreSight unlock key */

/*******************************************************************************
 * Device registers the board layer programs directly
 ******************************************************************************/

typedef struct {
  VN_REG_RESERVED(RESERVED0, 0x220)
  reg32_t AHBCLKCTRLSET[3]; /* 0x220 set bits of the AHB clock controls 0..2 */
  VN_REG_RESERVED(RESERVED1, 0x2E0)
  reg32_t RTCOSCCTRL;       /* 0x50C RTC oscillator 32 kHz output control */
} SYSCON_Type;

#define SYSCON_AHBCLKCTRL0_GPIO2_MASK 0x10000U
#define SYSCON_RTCOSCCTRL_EN_MASK 0x1U

typedef struct {
  reg32_t CTRL;   /* 0x00 */
  reg32_t CMD;    /* 0x04 */
  reg32_t ADDR;   /* 0x08 */
  reg32_t IDATA;  /* 0x0C */
  reg32_t CLIMIT; /* 0x10 */
  reg32_t DATA;   /* 0x14 */
  reg32_t MCMD;   /* 0x18 */
  reg32_t STAT;   /* 0x1C status */
} SPIFI_Type;

#define SPIFI_STAT_MCINIT_MASK 0x1U
#define SPIFI_STAT_CMD_MASK 0x2U
#define SPIFI_STAT_RESET_MASK 0x10U /* write 1: abort the command; clears when done */

typedef struct {
  reg32_t CTRL;  /* 0x00 */
  reg32_t MATCH; /* 0x04 */
  reg32_t COUNT; /* 0x08 seconds counter */
  reg32_t WAKE;  /* 0x0C */
} RTC_Type;

#define RTC_CTRL_SWRESET_MASK 0x1U
#define RTC_CTRL_RTC_EN_MASK 0x80U
#define RTC_CTRL_RTC_OSC_PD_MASK 0x100U

typedef struct {
  reg32_t TIMH;    /* 0x00 horizontal timing */
  reg32_t TIMV;    /* 0x04 vertical timing */
  reg32_t POL;     /* 0x08 clock and signal polarity */
  reg32_t LE;      /* 0x0C line end */
  reg32_t UPBASE;  /* 0x10 upper panel frame base (board only; see LCDC_SetPanelAddr) */
  reg32_t LPBASE;  /* 0x14 lower panel frame base (board only) */
  reg32_t CTRL;    /* 0x18 control */
  reg32_t INTMSK;  /* 0x1C interrupt mask */
  reg32_t INTRAW;  /* 0x20 raw interrupt status */
  reg32_t INTSTAT; /* 0x24 masked interrupt status */
  reg32_t INTCLR;  /* 0x28 interrupt clear */
} LCD_Type;

#define LCD_CTRL_LCDEN_MASK 0x1U
#define LCD_CTRL_LCDBPP_SHIFT 1
#define LCD_CTRL_LCDBPP_MASK 0xEU
#define LCD_CTRL_LCDTFT_MASK 0x20U
#define LCD_CTRL_BGR_MASK 0x100U
#define LCD_CTRL_LCDPWR_MASK 0x800U
#define LCD_CTRL_LCDVCOMP_SHIFT 12
#define LCD_CTRL_LCDVCOMP_MASK 0x3000U
#define LCD_CTRL_LCDVCOMP(aValue) (((uint32_t)(aValue) << LCD_CTRL_LCDVCOMP_SHIFT) & LCD_CTRL_LCDVCOMP_MASK)

/* Peripherals driven only through the SDK drivers. */
typedef struct SCT_Type SCT_Type;
typedef struct I2C_Type I2C_Type;
typedef struct GPIO_Type GPIO_Type;

/*******************************************************************************
 * Where the blocks are
 ******************************************************************************/

#if defined(__arm__)

typedef struct {
  reg32_t ISER[8]; /* 0x000 */
  uint32_t RESERVED0[24];
  reg32_t ICER[8]; /* 0x080 */
  uint32_t RESERVED1[24];
  reg32_t ISPR[8]; /* 0x100 */
  uint32_t RESERVED2[24];
  reg32_t ICPR[8]; /* 0x180 */
  uint32_t RESERVED3[24];
  reg32_t IABR[8]; /* 0x200 */
  uint32_t RESERVED4[56];
  reg8_t IP[240]; /* 0x300 */
} NVIC_Type;

#define SysTick ((SysTick_Type*)0xE000E010U)
#define NVIC ((NVIC_Type*)0xE000E100U)
#define SCB ((SCB_Type*)0xE000ED00U)
#define CoreDebug ((CoreDebug_Type*)0xE000EDF0U)
#define DWT ((DWT_Type*)0xE0001000U)
#define SYSCON ((SYSCON_Type*)0x40000000U)
#define RTC ((RTC_Type*)0x4002C000U)
#define SPIFI0 ((SPIFI_Type*)0x40080000U)
#define LCD ((LCD_Type*)0x40083000U)
#define SCT0 ((SCT_Type*)0x40085000U)
#define I2C2 ((I2C_Type*)0x40088000U)
#define GPIO ((GPIO_Type*)0x4008C000U)

static inline void __DSB(void) { __asm volatile("dsb 0xF" ::: "memory"); }
static inline void __ISB(void) { __asm volatile("isb 0xF" ::: "memory"); }

/* The interrupt program status register: the active exception number, 0 in
   thread mode. */
static inline uint32_t __get_IPSR(void) {
  uint32_t result;
  __asm volatile("MRS %0, ipsr" : "=r"(result));
  return result;
}

static inline void NVIC_EnableIRQ(IRQn_Type aIrq) {
  if ((int32_t)aIrq >= 0) NVIC->ISER[(uint32_t)aIrq >> 5] = 1U << ((uint32_t)aIrq & 31U);
}

static inline void NVIC_DisableIRQ(IRQn_Type aIrq) {
  if ((int32_t)aIrq >= 0) {
    NVIC->ICER[(uint32_t)aIrq >> 5] = 1U << ((uint32_t)aIrq & 31U);
    __DSB();
    __ISB();
  }
}

/* Sets the priority level (0 highest .. 7 lowest). */
static inline void NVIC_SetPriority(IRQn_Type aIrq, uint32_t aPriority) {
  uint8_t value = (uint8_t)((aPriority << (8U - __NVIC_PRIO_BITS)) & 0xFFU);
  if ((int32_t)aIrq >= 0)
    NVIC->IP[(uint32_t)aIrq] = value;
  else
    SCB->SHP[((uint32_t)aIrq & 0xFU) - 4U] = value;
}

#else /* host: the board stand-in */

#include <atomic>

struct HostNvic;
extern SysTick_Type StandinSysTick;
extern SCB_Type StandinScb;
extern CoreDebug_Type StandinCoreDebug;
extern DWT_Type StandinDwt;
extern SYSCON_Type StandinSyscon;
extern RTC_Type StandinRtc;
extern SPIFI_Type StandinSpifi0;
extern LCD_Type StandinLcd;
extern SCT_Type StandinSct0;
extern I2C_Type StandinI2c2;
extern GPIO_Type StandinGpio;

#define SysTick (&StandinSysTick)
#define SCB (&StandinScb)
#define CoreDebug (&StandinCoreDebug)
#define DWT (&StandinDwt)
#define SYSCON (&StandinSyscon)
#define RTC (&StandinRtc)
#define SPIFI0 (&StandinSpifi0)
#define LCD (&StandinLcd)
#define SCT0 (&StandinSct0)
#define I2C2 (&StandinI2c2)
#define GPIO (&StandinGpio)

/* The stand-in shares its state through locks and atomics: the barriers
   only keep the compiler from moving accesses across them. */
static inline void __DSB(void) { std::atomic_signal_fence(std::memory_order_seq_cst); }
static inline void __ISB(void) { std::atomic_signal_fence(std::memory_order_seq_cst); }

extern "C" {
/* The active exception number of the calling thread: non-zero while it runs
   a handler of the stand-in's interrupt dispatcher. */
uint32_t __get_IPSR(void);
/* Unmasking delivers a pending interrupt before it returns; masking returns
   once no handler of that interrupt runs, and none starts until unmasked. */
void NVIC_EnableIRQ(IRQn_Type aIrq);
void NVIC_DisableIRQ(IRQn_Type aIrq);
void NVIC_SetPriority(IRQn_Type aIrq, uint32_t aPriority);
}

#endif

#endif /* LPC54608_H */
