// Bitmap objects of the unit Resources, loaded end to end: SVG pictures
// rendered and converted at build time, loaded through the variant table
// that bears the resource's name (VnLoadResourceOf), one object per
// resource while it lives, its engine bitmap freed and its registration
// dropped when it is collected; empty and failed loads, the read-only
// frame size, and the census of the classes.
#include <gtest/gtest.h>

#include <string>

#include "Resources.h"
#include "TestCheckBadge.h"
#include "TestSignalLamp.h"
#include "support/vnclass_census.h"
#include "support/vnclasslib_fixture.h"
#include "vngfx.h"

namespace {

class ResourcesBitmaps : public vntest::ClassLibraryTest {};

uint32_t PixelAt(const std::vector<uint32_t>& aPixels, int32_t aWidth, int32_t aX, int32_t aY) {
  return aPixels.at((size_t)(aY * aWidth + aX));
}

TEST_F(ResourcesBitmaps, LoadsThroughTheVariantTableThatBearsItsName) {
  const int32_t registry = VnResourcesMemory;
  ResourcesBitmap* badge = Locked(VnLoadResourceOf<ResourcesBitmap>(&TestCheckBadge));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(VnClassOf(VnObj(badge)), VN_CLASS(ResourcesBitmap));
  EXPECT_EQ(VnBase<CoreResource>(badge)->Resource, &TestCheckBadge_Descriptor);
  ASSERT_NE(badge->Handle, 0u);
  EXPECT_EQ(ResourcesBitmapHandle(badge)->Resource, &TestCheckBadge_Descriptor);
  EXPECT_EQ(badge->FrameSize.X, 24);
  EXPECT_EQ(badge->FrameSize.Y, 24);
  EXPECT_EQ(badge->NoOfFrames, 1);
  EXPECT_EQ(badge->FrameDelay, 0);
  EXPECT_EQ(badge->Animated, 0);
  EXPECT_EQ(badge->Mutable, 0);
  EXPECT_GT(VnResourcesMemory - registry, (int32_t)sizeof(VnResourceEntry));

  // The picture: a green disc on a transparent ground, a white check mark.
  const std::vector<uint32_t> pixels = vntest::FramePixels(ResourcesBitmapHandle(badge), 0);
  EXPECT_EQ(PixelAt(pixels, 24, 0, 0), 0x00000000u);
  EXPECT_EQ(PixelAt(pixels, 24, 12, 5), 0xFF2E9E44u);
  EXPECT_EQ(PixelAt(pixels, 24, 8, 14), 0xFFFFFFFFu);

  // Loading it again while it lives yields the same object.
  const int32_t objects = VnNoOfObjects;
  EXPECT_EQ(VnLoadResourceOf<ResourcesBitmap>(&TestCheckBadge), badge);
  EXPECT_EQ(VnNoOfObjects, objects);
}

TEST_F(ResourcesBitmaps, AnAnimatedResourceKeepsItsFramesAndDelay) {
  ResourcesBitmap* lamp = Locked(VnLoadResourceOf<ResourcesBitmap>(&TestSignalLamp));
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(lamp->Handle, 0u);
  EXPECT_EQ(lamp->NoOfFrames, 2);
  EXPECT_EQ(lamp->FrameDelay, 500);
  EXPECT_EQ(lamp->Animated, 1);
  EXPECT_EQ(lamp->FrameSize.X, 16);
  // Lit, then dark.
  EXPECT_EQ(PixelAt(vntest::FramePixels(ResourcesBitmapHandle(lamp), 0), 16, 8, 8), 0xFFFFB000u);
  EXPECT_EQ(PixelAt(vntest::FramePixels(ResourcesBitmapHandle(lamp), 1), 16, 8, 8), 0xFF5A4220u);
}

TEST_F(ResourcesBitmaps, ACollectedBitmapFreesItsEngineBitmapAndIsLoadedAnew) {
  const int32_t objects = VnNoOfObjects;
  ResourcesBitmap* badge = Locked(VnLoadResourceOf<ResourcesBitmap>(&TestCheckBadge));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(VnNoOfObjects, objects + 1);
  Unlock(badge);
  VnReclaimMemory();
  EXPECT_EQ(VnNoOfObjects, objects);
  // Not found in the registry any more: a new object is made and loaded.
  ResourcesBitmap* again = Locked(VnLoadResourceOf<ResourcesBitmap>(&TestCheckBadge));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(VnNoOfObjects, objects + 1);
  EXPECT_NE(again->Handle, 0u);
}

TEST_F(ResourcesBitmaps, WithoutOrWithABrokenResourceTheObjectStaysEmpty) {
  ResourcesBitmap* empty = Locked(VnNew<ResourcesBitmap>());
  EXPECT_EQ(empty->Handle, 0u);
  EXPECT_EQ(empty->NoOfFrames, 1);
  EXPECT_EQ(VnBase<CoreResource>(empty)->Resource, nullptr);

  static VnBitmapResource broken;
  broken = TestCheckBadge_Descriptor;
  broken.FrameWidth = 0;  // the engine refuses the frame size (the reader's checks are fatal)
  static const VnResourceVariantEntry entries[] = {{0, &broken}};
  static const VnVariantTable table = {entries, 1, nullptr};
  ResourcesBitmap* failed = Locked(VnLoadResourceOf<ResourcesBitmap>(&table));
  ASSERT_NE(failed, nullptr);
  EXPECT_NE(vntest::TakeConsole().find("VNTR ERROR: code: 179"), std::string::npos);
  EXPECT_EQ(failed->Handle, 0u);
  EXPECT_EQ(failed->FrameSize.X, 0);
  EXPECT_EQ(failed->FrameSize.Y, 0);
  EXPECT_EQ(failed->NoOfFrames, 1);
  EXPECT_EQ(failed->FrameDelay, 0);
  EXPECT_EQ(failed->Animated, 0);
  EXPECT_EQ(VnLoadResourceOf<ResourcesBitmap>(&table), failed) << "registered all the same";
}

TEST_F(ResourcesBitmaps, TheFrameSizeOfAResourceBitmapIsReadOnly) {
  ResourcesBitmap* badge = Locked(VnLoadResourceOf<ResourcesBitmap>(&TestCheckBadge));
  ResourcesBitmap__Update(badge);  // nothing to do for a resource
  EXPECT_EQ(badge->FrameSize.X, 24);
  VN_EXPECT_PANIC(ResourcesBitmap__OnSetFrameSize(badge, VnNewPoint(10, 10)));
  EXPECT_NE(vntest::Console().find("The property 'FrameSize' is READ ONLY."),
            std::string::npos)
      << vntest::Console();
  vntest::ClearConsole();
  EXPECT_EQ(badge->FrameSize.X, 24);
}

TEST_F(ResourcesBitmaps, Census) {
  vntest::ClassCensus(
      {VN_CENSUS(ResourcesBitmap), VN_CENSUS(ResourcesBitmap, &TestSignalLamp_Descriptor)});
}

}  // namespace
