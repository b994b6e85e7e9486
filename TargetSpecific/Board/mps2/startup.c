// Start-up code of the emulated Cortex-M4 board (mps2-an386): the vector
// table, the reset handler (floating-point unit on, data copied, bss
// cleared, semihosting opened, constructors run) and a fault handler that
// reports and ends the run through semihosting.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern uint32_t __stack_top;
extern uint32_t __data_load, __data_start, __data_end;
extern uint32_t __bss_start__, __bss_end__;

extern void initialise_monitor_handles(void);
extern void __libc_init_array(void);
extern int main(int, char**);

void VnBoardReset(void);
void VnBoardFault(void);

// newlib's constructor walk calls these; the start-up has no crti/crtn.
void _init(void) {}
void _fini(void) {}
// The handle of this program for the registration of static destructors
// (the start-up has no crtbegin).
void* __dso_handle = &__dso_handle;

__attribute__((section(".vectors"), used)) static void (*const gVectors[16])(void) = {
    (void (*)(void))&__stack_top,
    VnBoardReset,
    VnBoardFault,  // NMI
    VnBoardFault,  // hard fault
    VnBoardFault,  // memory management
    VnBoardFault,  // bus fault
    VnBoardFault,  // usage fault
    0, 0, 0, 0,
    VnBoardFault,  // SVCall
    VnBoardFault,  // debug monitor
    0,
    VnBoardFault,  // PendSV
    VnBoardFault,  // SysTick
};

void VnBoardReset(void) {
  // Full access to the coprocessors CP10 and CP11 (the single-precision unit).
  volatile uint32_t* cpacr = (volatile uint32_t*)0xE000ED88u;
  *cpacr |= 0xFu << 20;
  __asm volatile("dsb\n\tisb" ::: "memory");
  memcpy(&__data_start, &__data_load, (size_t)((char*)&__data_end - (char*)&__data_start));
  memset(&__bss_start__, 0, (size_t)((char*)&__bss_end__ - (char*)&__bss_start__));
  initialise_monitor_handles();
  __libc_init_array();
  static char name[] = "board";
  static char* argv[] = {name, 0};
  exit(main(1, argv));
}

void VnBoardFault(void) {
  uint32_t ipsr;
  __asm volatile("mrs %0, ipsr" : "=r"(ipsr));
  volatile uint32_t* scb = (volatile uint32_t*)0xE000ED28u;  // CFSR, HFSR at +4
  printf("\nfault: exception %lu, CFSR 0x%08lx, HFSR 0x%08lx\n", (unsigned long)ipsr,
         (unsigned long)scb[0], (unsigned long)scb[1]);
  exit(3);
}
