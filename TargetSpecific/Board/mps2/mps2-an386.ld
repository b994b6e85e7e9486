/* Memory map of the emulated Cortex-M4 board (mps2-an386): code and
   read-only data in the 4 MiB at 0 (the vector table at its start), data
   and bss in the 4 MiB at 0x20000000, the C library's heap and the main
   stack in the 16 MiB at 0x21000000. */
MEMORY
{
  CODE (rx)  : ORIGIN = 0x00000000, LENGTH = 4M
  SRAM (rwx) : ORIGIN = 0x20000000, LENGTH = 4M
  BULK (rwx) : ORIGIN = 0x21000000, LENGTH = 16M
}

ENTRY(VnBoardReset)
__stack_top = ORIGIN(BULK) + LENGTH(BULK);

SECTIONS
{
  .text :
  {
    KEEP(*(.vectors))
    *(.text .text.*)
    . = ALIGN(4);
  } > CODE

  .rodata :
  {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __preinit_array_start = .;
    KEEP(*(.preinit_array))
    __preinit_array_end = .;
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    __fini_array_start = .;
    KEEP(*(.fini_array))
    KEEP(*(SORT(.fini_array.*)))
    __fini_array_end = .;
    . = ALIGN(4);
  } > CODE

  /* The converters' records of the sizes of the resource arrays
     (VN_RESOURCE_EXTENT), constants in the flash like the rest: the readers
     walk them between the two symbols. */
  VnResourceExtents : ALIGN(4)
  {
    __start_VnResourceExtents = .;
    KEEP(*(VnResourceExtents))
    __stop_VnResourceExtents = .;
  } > CODE

  /* The resources (bitmaps, fonts, string tables); on the board they live in
     the memory-mapped QSPI flash at 0x10000000. */
  .resources : ALIGN(4)
  {
    *(.SectionVnResource .SectionVnResource.*)
  } > CODE

  .ARM.extab : { *(.ARM.extab* .gnu.linkonce.armextab.*) } > CODE
  .ARM.exidx :
  {
    __exidx_start = .;
    *(.ARM.exidx* .gnu.linkonce.armexidx.*)
    __exidx_end = .;
  } > CODE

  __data_load = LOADADDR(.data);
  .data : ALIGN(8)
  {
    __data_start = .;
    *(.data .data.*)
    /* Records of resource arrays written at run time (the test programs'
       own slots), with the data that the start-up copies. */
    . = ALIGN(4);
    __start_VnResourceExtentSlots = .;
    KEEP(*(VnResourceExtentSlots))
    __stop_VnResourceExtentSlots = .;
    . = ALIGN(8);
    __data_end = .;
  } > SRAM AT > CODE

  .bss (NOLOAD) : ALIGN(8)
  {
    __bss_start__ = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(8);
    __bss_end__ = .;
  } > SRAM

  /* The C library's heap grows from the start of the 16 MiB towards the
     stack at its end. */
  end = ORIGIN(BULK);
  _end = ORIGIN(BULK);
}
