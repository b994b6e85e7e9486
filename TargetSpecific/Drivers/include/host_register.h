/*
 * Host model of a memory-mapped peripheral register.
 *
 * On the board a register is a volatile word at a fixed address. On the host
 * the board stand-in keeps each register the board layer touches in one of
 * these: reading and writing look the same in the source (`DWT->CYCCNT`,
 * `LCD->CTRL |= ...`), and the stand-in can attach a hook that models what
 * the hardware does on an access (a counter that runs with time, a reset bit
 * that clears itself, a timer that starts when enabled).
 */
#ifndef HOST_REGISTER_H
#define HOST_REGISTER_H

#if defined(__arm__)
#error "host_register.h is for the host stand-in only"
#endif

#include <stdint.h>

#include <atomic>

template <typename T>
class HostRegister {
 public:
  /* Hooks: Read returns the value a read yields (given the stored one);
     Write decides what a write stores (it may also act on the model). */
  typedef T (*ReadHook)(const HostRegister& aRegister);
  typedef void (*WriteHook)(HostRegister& aRegister, T aValue);

  constexpr HostRegister() : mValue(0), mRead(nullptr), mWrite(nullptr) {}
  HostRegister(const HostRegister&) = delete;
  HostRegister& operator=(const HostRegister&) = delete;

  operator T() const { return mRead ? mRead(*this) : mValue.load(); }
  HostRegister& operator=(T aValue) {
    if (mWrite)
      mWrite(*this, aValue);
    else
      mValue.store(aValue);
    return *this;
  }
  HostRegister& operator|=(T aValue) { return *this = static_cast<T>(static_cast<T>(*this) | aValue); }
  HostRegister& operator&=(T aValue) { return *this = static_cast<T>(static_cast<T>(*this) & aValue); }
  HostRegister& operator^=(T aValue) { return *this = static_cast<T>(static_cast<T>(*this) ^ aValue); }

  /* For the stand-in: the stored value without hooks, and the hooks. */
  T Stored() const { return mValue.load(); }
  void Store(T aValue) { mValue.store(aValue); }
  void SetHooks(ReadHook aRead, WriteHook aWrite) {
    mRead = aRead;
    mWrite = aWrite;
  }

 private:
  std::atomic<T> mValue;
  ReadHook mRead;
  WriteHook mWrite;
};

#endif /* HOST_REGISTER_H */
