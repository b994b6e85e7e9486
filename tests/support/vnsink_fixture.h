// A class-library test (support/vnclasslib_fixture.h) whose views are shown
// in a sink group of 400 x 300 (support/vncore_viewtest.h) that records what
// reaches it, in virtual time from the tick the test names.
#ifndef VNTEST_SINK_FIXTURE_H
#define VNTEST_SINK_FIXTURE_H

#include <cstdint>

#include "support/vnclasslib_fixture.h"
#include "support/vncore_viewtest.h"

namespace vncoretest {

class SinkViewTest : public vntest::ClassLibraryTest {
 protected:
  explicit SinkViewTest(uint32_t aStart) : start_(aStart) {}

  void SetUp() override {
    ClassLibraryTest::SetUp();
    vntest::SetTicks(start_);
    gCalls.clear();
    sink_ = Locked(NewSink(R(0, 0, 400, 300)));
  }
  void TearDown() override {
    VnDiscardSignals();
    gCalls.clear();
    ClassLibraryTest::TearDown();
  }

  // The posted signals run, 20 rounds at most.
  static void RunSignals() {
    for (int i = 0; i < 20 && VnProcessSignals(); i++) {
    }
  }
  // Adds the view to the sink, runs its signals and forgets the calls that
  // made.
  template <class T>
  T* Shown(T* aView) {
    CoreGroup__Add(VnBase<CoreGroup>(sink_), VnBase<CoreView>(aView), 0);
    RunSignals();
    gCalls.clear();
    return aView;
  }

  TestSinkGroup* sink_ = nullptr;

 private:
  uint32_t start_;
};

}  // namespace vncoretest

#endif
