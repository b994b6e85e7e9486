/*
 * Defines the probe class whose slot keeps the last sender and counts its signals, and the
 * virtual-time helpers of the application tests. RunFast drives a RootScreen through AdvanceTicks
 * and Iterate, and jumps ahead to the next timer whenever no signal is pending. Two lookups list a
 * group's children and name an object's class.
 */
#include "support/core/application_run.h"

#include "support/vntest.h"

void ApplicationTestProbe__Init(ApplicationTestProbe* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void ApplicationTestProbe__ReInit(ApplicationTestProbe* _this) { VnReInitSuper(_this); }
void ApplicationTestProbe__Done(ApplicationTestProbe* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
void ApplicationTestProbe_onSignal(ApplicationTestProbe* _this, XObject* aSender) {
  _this->LastSender = aSender;
  _this->Signals++;
}
VN_DEFINE_CLASS(ApplicationTestProbe, "Test::ApplicationProbe", VN_EMBEDDED(), VN_OBJECTS(LastSender),
                VN_SLOTS(), VN_REFS(), VN_STRINGS());

namespace vntest {

uint32_t RunFast(RootScreen& aScreen, uint32_t aMilliseconds) {
  return RunFast(aScreen, aMilliseconds, [] {});
}

uint32_t RunFast(RootScreen& aScreen, uint32_t aMilliseconds, const std::function<void()>& aAfterEach) {
  uint32_t iterations = 0;
  // least is the shortest step of the next advance: 1 ms normally, kFramePeriod after an iteration
  // whose update drew a frame.
  uint32_t least = 1;
  while (aMilliseconds > 0) {
    uint32_t step = least;
    // Time may jump to the next timer only while no signal is pending; a non-positive expiry keeps
    // the minimal step. Example: with least 1 and next 250 the step is 250, and the clamp below
    // cuts it to the time left, say 100.
    if (!VnAnyPendingSignals()) {
      const int32_t next = VnNextTimerExpiration();
      if (next > 0 && (uint32_t)next > step) step = (uint32_t)next;
    }
    if (step > aMilliseconds) step = aMilliseconds;
    AdvanceTicks(step);
    aMilliseconds -= step;
    const int32_t frames = aScreen.Frames();
    aScreen.Iterate();
    aAfterEach();
    iterations++;
    // Comparing the frame count from before and after the iteration tells whether Iterate drew a
    // frame.
    least = aScreen.Frames() != frames ? kFramePeriod : 1;
  }
  return iterations;
}

std::vector<CoreView*> ChildrenOf(CoreGroup* aGroup) {
  std::vector<CoreView*> children;
  for (CoreView* view = aGroup->FirstView; view; view = view->NextView) children.push_back(view);
  return children;
}

const char* ClassNameOf(const XObject* aObject) {
  return aObject ? VnClassOf(const_cast<XObject*>(aObject))->Name : "null";
}

}  // namespace vntest
