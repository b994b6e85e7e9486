// A vertical list of text items mid-scroll on the root's frame buffers,
// against a golden image: the list scrolled by a distance that is not a
// multiple of the item height, so that the first and last visible items
// are cut by the list's edges; the same picture after scrolling far away
// and back in steps (the pooled views reloaded with other items).
#include <gtest/gtest.h>

#include <cstdio>

#include "Core.h"
#include "Resources.h"
#include "ResourcesFontMedium.h"
#include "Views.h"
#include "support/core/screen_test.h"
#include "support/vngolden.h"
#include "support/vntest.h"

// Fills the text items (OnLoadItem): "Item N" in the medium font, left
// aligned, at the offered size.
struct TestGoldenListLoader {
  XObject _Super;
};
VN_DECLARE_CLASS(TestGoldenListLoader, XObject);

void TestGoldenListLoader__Init(TestGoldenListLoader* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestGoldenListLoader__ReInit(TestGoldenListLoader* _this) { VnReInitSuper(_this); }
void TestGoldenListLoader__Done(TestGoldenListLoader* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestGoldenListLoader, "Test::GoldenListLoader", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(),
                VN_REFS(), VN_STRINGS());

static void TestGoldenListLoader_Load(TestGoldenListLoader*, XObject* aSender) {
  CoreVerticalList* list = VnCast<CoreVerticalList>(aSender);
  ASSERT_NE(list, nullptr);
  ViewsText* text = VnCast<ViewsText>(list->View);
  ASSERT_NE(text, nullptr);
  char label[32];
  std::snprintf(label, sizeof label, "Item %d", (int)list->Item);
  ViewsText_OnSetString(text, VnNewStringAnsi(label));
  ViewsText_OnSetFont(text, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  ViewsText_OnSetAlignment(text, ViewsTextAlignHorzLeft | ViewsTextAlignVertCenter);
  ViewsText_OnSetColor(text, (list->Item % 2) ? VnColor{255, 220, 120, 255} : VnColor{255, 255, 255, 255});
  CoreRectView* rect = VnBase<CoreRectView>(text);
  CoreRectView__OnSetBounds(rect, VnSetRectSize(rect->Bounds, list->ItemSize));
}

namespace {

constexpr int32_t kW = vntest::RootScreen::kWidth;
constexpr int32_t kH = vntest::RootScreen::kHeight;

class ListGolden : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override { loader_ = Locked(VnNew<TestGoldenListLoader>()); }

  TestGoldenListLoader* loader_ = nullptr;
};

// 50 items of 30 pixels in a list 220 pixels high, scrolled by 100: item
// 3 shows its lower 20 pixels at the top, item 10 its upper 20 at the
// bottom; nothing of the list spills over its bounds (the backdrop is
// larger by 10 pixels all round).
TEST_F(ListGolden, TextListMidScroll) {
  ViewsRectangle* screen = Place(VnNew<ViewsRectangle>(), VnRect{0, 0, kW, kH});
  ViewsRectangle_OnSetColor(screen, VnColor{20, 30, 60, 255});
  ViewsRectangle* backdrop = Place(VnNew<ViewsRectangle>(), VnRect{30, 20, 450, 260});
  ViewsRectangle_OnSetColor(backdrop, VnColor{60, 90, 150, 255});
  CoreVerticalList* list = Place(VnNew<CoreVerticalList>(), VnRect{40, 30, 440, 250});
  list->OnLoadItem = VN_SLOT(loader_, TestGoldenListLoader_Load);
  CoreVerticalList_OnSetItemHeight(list, 30);
  CoreVerticalList_OnSetNoOfItems(list, 50);
  CoreVerticalList_OnSetScrollOffset(list, -100);
  screen_.Run(10);
  ASSERT_GT(screen_.Frames(), 0);
  EXPECT_LE(list->HeadIndex, 3);
  EXPECT_GE(list->TailIndex, 10);
  vntest::ExpectGolden("list_text_mid_scroll", screen_.Front(), kW, kH, kW);

  // Far away and back in steps, each one drawn.
  for (int32_t offset : {-130, -400, -1000, -1270, -700, -160, -115, -100}) {
    CoreVerticalList_OnSetScrollOffset(list, offset);
    screen_.Run(10);
  }
  EXPECT_EQ(list->ScrollOffset, -100);
  vntest::ExpectGolden("list_text_mid_scroll", screen_.Front(), kW, kH, kW);
}

}  // namespace
