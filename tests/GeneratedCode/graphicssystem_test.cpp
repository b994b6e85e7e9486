// The graphics-system device: one auto object, the accelerator switch true
// by default, its setter storing without comparison and notifying the
// property's observers at every write (the same value too), no processor
// load measured, and the census of the unit.
#include <gtest/gtest.h>

#include "GraphicsSystem.h"
#include "support/core/counting_probe.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"

namespace {

class GraphicsSystem : public vntest::ClassLibraryTest {};

TEST_F(GraphicsSystem, DeviceSwitchNotifiesAtEveryWrite) {
  GraphicsSystemDeviceClass* device =
      Locked(VnAutoObject<GraphicsSystemDeviceClass>(&GraphicsSystemDevice));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(VnAutoObject<GraphicsSystemDeviceClass>(&GraphicsSystemDevice), device);
  EXPECT_EQ(GraphicsSystemDeviceClass_OnGetAcceleratorActive(device), 1);
  EXPECT_EQ(GraphicsSystemDeviceClass_GetCpuLoad(device), 0u);

  CountingProbe* probe = Locked(VnNew<CountingProbe>());
  const VnRef ref = VN_REF(device, GraphicsSystemDeviceClass_OnGetAcceleratorActive,
                           GraphicsSystemDeviceClass_OnSetAcceleratorActive)
                        .Untyped();
  ASSERT_EQ(VnAttachRefObserver(VN_SLOT(probe, CountingProbe_onNotify), ref, 0), 1);
  const VnBool writes[] = {1, 1, 0, 0, 1};
  int32_t expected = 0;
  for (VnBool value : writes) {
    GraphicsSystemDeviceClass_OnSetAcceleratorActive(device, value);
    EXPECT_EQ(GraphicsSystemDeviceClass_OnGetAcceleratorActive(device), value);
    VnProcessSignals();
    EXPECT_EQ(probe->Count, ++expected) << "write " << expected;
  }
  VnDetachRefObserver(VN_SLOT(probe, CountingProbe_onNotify), ref, 0);
}

TEST_F(GraphicsSystem, Census) { vntest::ClassCensus({VN_CENSUS(GraphicsSystemDeviceClass)}); }

}  // namespace
