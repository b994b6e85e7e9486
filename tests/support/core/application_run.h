// The application's root on a RootScreen in virtual time, for the tests of
// the units Application and Galvora: a run that skips the idle
// milliseconds (the main loop sleeps until the next timer is due), the
// screens stacked on the root, and a probe object whose slot counts its
// signals.
#ifndef VNTEST_CORE_APPLICATION_RUN_H
#define VNTEST_CORE_APPLICATION_RUN_H

#include <cstdint>
#include <functional>
#include <vector>

#include "Core.h"
#include "support/core/root_screen.h"

// Counts the signals of its slot and keeps the last sender.
struct ApplicationTestProbe {
  XObject _Super;
  XObject* LastSender;
  int32_t Signals;
};
VN_DECLARE_CLASS(ApplicationTestProbe, XObject);
void ApplicationTestProbe_onSignal(ApplicationTestProbe* _this, XObject* aSender);

namespace vntest {

// The panel's refresh period: a frame shown waits for the next vertical
// sync, so an iteration that drew one is followed by the next at the
// earliest this much later, as on the board.
constexpr uint32_t kFramePeriod = 16;

// Advances virtual time by aMilliseconds as the main loop would: while a
// signal is pending one millisecond at a time (a frame period after an
// iteration that drew a frame), otherwise straight to the next timer's
// expiry (at most to the end of the run); one iteration (timers, signals,
// screen update, heap check, collection) after each advance. Returns the
// iterations run.
uint32_t RunFast(RootScreen& aScreen, uint32_t aMilliseconds);
// The same, calling aAfterEach after every iteration.
uint32_t RunFast(RootScreen& aScreen, uint32_t aMilliseconds, const std::function<void()>& aAfterEach);

// The children of a group from the bottom up.
std::vector<CoreView*> ChildrenOf(CoreGroup* aGroup);

// The class name of an object ("Application::WasherScreen"), "null" for none.
const char* ClassNameOf(const XObject* aObject);

}  // namespace vntest

#endif
