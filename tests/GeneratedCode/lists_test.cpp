// Lists and outlines on a root in virtual time, with item views of the
// tests' own class: the views of a long list are the visible ones and a
// few ahead, each loaded once with the right item; stepwise and jump
// scrolling; the pool allocates nothing once warm; the item-count band;
// EnsureVisible at once and with an effect; a slide handler scrolling a
// list and an outline; the horizontal list with its paddings; misuse; the
// class census.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core.h"
#include "Effects.h"
#include "support/core/screen_test.h"
#include "support/core/test_views.h"
#include "support/vnclass_census.h"
#include "support/vncore_viewtest.h"
#include "support/vntest.h"

// An item view: the number of the item it shows and how often it was
// loaded.
struct TestListItem {
  CoreRectView _Super;
  int32_t ItemNo;
  int32_t Loads;
};
VN_DECLARE_CLASS(TestListItem, CoreRectView);

// Fills the item views of a list (OnLoadItem) and counts finished scrolls.
struct TestListLoader {
  XObject _Super;
};
VN_DECLARE_CLASS(TestListLoader, XObject);

namespace {
int32_t gItemsMade = 0;           // item views constructed
std::vector<int32_t> gLoads;      // items loaded, in order
int32_t gFinished = 0;            // EnsureVisible slots signalled
}  // namespace

void TestListItem__Init(TestListItem* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
  _this->ItemNo = -1;
  gItemsMade++;
}
void TestListItem__ReInit(TestListItem* _this) { VnReInitSuper(_this); }
void TestListItem__Done(TestListItem* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestListItem, "Test::ListItem", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

void TestListLoader__Init(TestListLoader* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void TestListLoader__ReInit(TestListLoader* _this) { VnReInitSuper(_this); }
void TestListLoader__Done(TestListLoader* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(TestListLoader, "Test::ListLoader", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

// The application's part of OnLoadItem: the item's number and the offered
// size (the list places the view).
static void TestListLoader_Load(TestListLoader*, XObject* aSender) {
  CoreView* view = nullptr;
  int32_t item = -1;
  VnPoint size = {0, 0};
  if (CoreVerticalList* list = VnCast<CoreVerticalList>(aSender)) {
    view = list->View;
    item = list->Item;
    size = list->ItemSize;
  } else if (CoreHorizontalList* row = VnCast<CoreHorizontalList>(aSender)) {
    view = row->View;
    item = row->Item;
    size = row->ItemSize;
  }
  TestListItem* entry = VnCast<TestListItem>(view);
  ASSERT_NE(entry, nullptr);
  entry->ItemNo = item;
  entry->Loads++;
  CoreRectView* rect = VnBase<CoreRectView>(entry);
  CoreRectView__OnSetBounds(rect, VnSetRectSize(rect->Bounds, size));
  gLoads.push_back(item);
}
static void TestListLoader_Finished(TestListLoader*, XObject*) { gFinished++; }

namespace {

using vncoretest::R;
using vncoretest::P;

std::vector<int32_t> TakeLoads() {
  std::vector<int32_t> out;
  out.swap(gLoads);
  return out;
}
std::vector<int32_t> Range(int32_t aFirst, int32_t aLast) {
  std::vector<int32_t> out;
  for (int32_t i = aFirst; i <= aLast; i++) out.push_back(i);
  return out;
}

class Lists : public vntest::ScreenTest {
 protected:
  void SetUpScreen() override {
    gItemsMade = 0;
    gLoads.clear();
    gFinished = 0;
    loader_ = Locked(VnNew<TestListLoader>());
  }
  template <class TView>
  void Add(TView* aView) {
    CoreGroup__Add(VnBase<CoreGroup>(root_), VnBase<CoreView>(aView), 0);
  }
  // A vertical list of aItems test items at (10, 20), 170 x 120 (the
  // default size), ItemHeight 24, updated.
  CoreVerticalList* NewList(int32_t aItems) {
    CoreVerticalList* list = VnNew<CoreVerticalList>();
    EXPECT_EQ(VnBase<CoreRectView>(list)->Bounds, R(0, 0, 170, 120));
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(list), R(10, 20, 180, 140));
    list->OnLoadItem = VN_SLOT(loader_, TestListLoader_Load);
    CoreVerticalList_OnSetItemClass(list, VN_CLASS(TestListItem));
    CoreVerticalList_OnSetNoOfItems(list, aItems);
    Add(list);
    Settle();
    return list;
  }
  void Settle() { screen_.Run(1); }
  void Scroll(CoreVerticalList* aList, int32_t aOffset) {
    CoreVerticalList_OnSetScrollOffset(aList, aOffset);
    Settle();
  }
  // The item views of a list, bottom to top.
  template <class TList>
  std::vector<TestListItem*> Items(TList* aList) {
    std::vector<TestListItem*> out;
    for (CoreView* v = VnBase<CoreGroup>(aList)->FirstView; v; v = v->NextView)
      out.push_back(VnDown<TestListItem>(v));
    return out;
  }
  // Every view shows the item of its place, at its item's position, with
  // the offered size.
  void ExpectConsistent(CoreVerticalList* aList) {
    const std::vector<TestListItem*> items = Items(aList);
    ASSERT_EQ((int32_t)items.size(), aList->TailIndex - aList->HeadIndex + 1);
    for (size_t i = 0; i < items.size(); i++) {
      const int32_t n = aList->HeadIndex + (int32_t)i;
      EXPECT_EQ(items[i]->ItemNo, n);
      EXPECT_EQ(VnBase<CoreRectView>(items[i])->Bounds,
                R(0, aList->ScrollOffset + n * 24, 170, aList->ScrollOffset + n * 24 + 24));
    }
    // The visible items all have views.
    if (aList->NoOfItems > 0) {
      const int32_t first = std::max(0, -aList->ScrollOffset / 24);
      const int32_t last = std::min(aList->NoOfItems - 1, (119 - aList->ScrollOffset) / 24);
      EXPECT_LE(aList->HeadIndex, first);
      EXPECT_GE(aList->TailIndex, last);
    }
  }

  TestListLoader* loader_ = nullptr;
};

// 100 items, 24 px each, in 120 px: seven views, for items 0 to 6 (the
// visible 0 to 4 and two ahead), each loaded once, the visible ones first.
TEST_F(Lists, LongListLoadsTheVisibleViewsOnce) {
  CoreVerticalList* list = NewList(100);
  EXPECT_EQ(gItemsMade, 7);
  EXPECT_EQ(TakeLoads(), Range(0, 6));
  EXPECT_EQ(list->HeadIndex, 0);
  EXPECT_EQ(list->TailIndex, 6);
  ExpectConsistent(list);
  for (TestListItem* item : Items(list)) EXPECT_EQ(item->Loads, 1);
  EXPECT_EQ(list->View, nullptr);
  EXPECT_EQ(list->Item, -1);
  EXPECT_FALSE(list->Updating);
  // An update without a change keeps everything.
  CoreGroup_InvalidateViewState(VnBase<CoreGroup>(list));
  Settle();
  EXPECT_TRUE(TakeLoads().empty());
}

// Scrolling item by item: the read-ahead covers the next items, so a step
// of one item height moves nothing; once the visible range passes the
// views kept, the views that left at the head move to the tail, each
// loaded once.
TEST_F(Lists, StepwiseScrolling) {
  CoreVerticalList* list = NewList(100);
  TakeLoads();
  struct Step {
    int32_t Offset, Head, Tail;
    std::vector<int32_t> Loads;
  };
  const Step steps[] = {
      {-24, 0, 6, {}},         {-48, 0, 6, {}},     {-72, 2, 9, {7, 8, 9}},
      {-96, 2, 9, {}},         {-120, 2, 9, {}},    {-144, 5, 12, {10, 11, 12}},
      {-130, 5, 12, {}},       {-100, 2, 10, {4, 2, 3}},  // the visible 4 first
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Offset);
    Scroll(list, s.Offset);
    EXPECT_EQ(list->HeadIndex, s.Head);
    EXPECT_EQ(list->TailIndex, s.Tail);
    EXPECT_EQ(TakeLoads(), s.Loads);
    ExpectConsistent(list);
  }
  // All the way down and up again, 7 px at a time: every update loads each
  // view at most once, and only items that had no view before.
  for (int pass = 0; pass < 2; pass++) {
    for (int32_t offset = pass == 0 ? -100 : -2280; pass == 0 ? offset >= -2280 : offset <= 0;
         offset += pass == 0 ? -7 : 7) {
      std::vector<int32_t> before;
      for (TestListItem* item : Items(list)) before.push_back(item->ItemNo);
      Scroll(list, offset);
      std::vector<int32_t> loads = TakeLoads();
      std::vector<int32_t> sorted = loads;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << offset;
      for (int32_t item : loads)
        EXPECT_EQ(std::count(before.begin(), before.end(), item), 0) << offset << " item " << item;
      ExpectConsistent(list);
    }
  }
  EXPECT_LE(gItemsMade, 9);
}

// A jump renumbers the views in place and reloads each once; views beyond
// the new range go to the pool.
TEST_F(Lists, JumpScrolling) {
  CoreVerticalList* list = NewList(100);
  TakeLoads();
  Scroll(list, -1200);
  EXPECT_EQ(list->HeadIndex, 49);
  EXPECT_EQ(list->TailIndex, 56);
  EXPECT_EQ(TakeLoads(), (std::vector<int32_t>{50, 51, 52, 53, 54, 49, 55, 56}));
  EXPECT_EQ(gItemsMade, 8);
  ExpectConsistent(list);
  Scroll(list, 0);
  EXPECT_EQ(list->HeadIndex, 0);
  EXPECT_EQ(list->TailIndex, 5);
  EXPECT_EQ(TakeLoads(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(list->PoolCount, 2);
  ExpectConsistent(list);
  Scroll(list, -2280);
  EXPECT_EQ(list->HeadIndex, 94);
  EXPECT_EQ(list->TailIndex, 99);
  EXPECT_EQ(TakeLoads().size(), 6u);
  ExpectConsistent(list);
  EXPECT_EQ(gItemsMade, 8);
  for (TestListItem* item : Items(list)) EXPECT_LE(item->Loads, 4);  // once per update
}

// Once warm, scrolling up and down creates no views and leaves the object
// count where it was.
TEST_F(Lists, PoolAllocatesNothingOnceWarm) {
  CoreVerticalList* list = NewList(100);
  std::vector<int32_t> objects;
  int32_t made = 0;
  for (int pass = 0; pass < 3; pass++) {
    for (int32_t offset = 0; offset >= -2280; offset -= 13) Scroll(list, offset);
    Scroll(list, -300);
    Scroll(list, -2000);
    for (int32_t offset = -2280; offset <= 0; offset += 17) Scroll(list, offset);
    Scroll(list, 0);
    VnReclaimMemory();
    objects.push_back(VnNoOfObjects);
    if (pass == 0) made = gItemsMade;
  }
  TakeLoads();
  EXPECT_EQ(gItemsMade, made);
  EXPECT_EQ(objects[1], objects[0]);
  EXPECT_EQ(objects[2], objects[0]);
  EXPECT_LE(list->PoolCount, list->PoolCapacity);
  ExpectConsistent(list);
}

// A smaller item count invalidates only the band of the items that went,
// and the views of the items left are kept, not loaded again; a larger one
// the band of the new items.
TEST_F(Lists, ItemCountInvalidatesItsBand) {
  CoreVerticalList* list = NewList(10);
  TakeLoads();
  screen_.Update();
  ASSERT_EQ(root_->RegionCount, 0);
  CoreVerticalList_OnSetNoOfItems(list, 3);
  ASSERT_EQ(root_->RegionCount, 1);
  EXPECT_EQ(root_->Regions[0], R(10, 20 + 72, 180, 140));  // items 3 to 9, within the list
  Settle();
  EXPECT_TRUE(TakeLoads().empty());
  EXPECT_EQ(list->TailIndex, 2);
  for (TestListItem* item : Items(list)) EXPECT_EQ(item->Loads, 1);
  screen_.Update();
  CoreVerticalList_OnSetNoOfItems(list, 4);
  ASSERT_EQ(root_->RegionCount, 1);
  EXPECT_EQ(root_->Regions[0], R(10, 20 + 72, 180, 20 + 96));
  Settle();
  EXPECT_EQ(TakeLoads(), (std::vector<int32_t>{3}));
  CoreVerticalList_OnSetNoOfItems(list, -5);
  EXPECT_EQ(list->NoOfItems, 0);
  Settle();
  EXPECT_EQ(VnBase<CoreGroup>(list)->FirstView, nullptr);
  EXPECT_EQ(list->TailIndex, list->HeadIndex - 1);
}

// EnsureVisible: an item in view signals at once; without an effect the
// list scrolls at once by the shortest distance; with an effect it runs to
// the new offset and signals at the end; the start of a slide stops it.
TEST_F(Lists, EnsureVisible) {
  CoreVerticalList* list = NewList(100);
  const VnSlot finished = VN_SLOT(loader_, TestListLoader_Finished);
  CoreVerticalList_EnsureVisible(list, 2, 1, nullptr, finished);
  EXPECT_EQ(gFinished, 1);
  EXPECT_EQ(list->ScrollOffset, 0);
  CoreVerticalList_EnsureVisible(list, 5, 0, nullptr, finished);  // 120 to 144: not even partly
  EXPECT_EQ(list->ScrollOffset, -24);                              // its bottom at the bottom
  EXPECT_EQ(gFinished, 2);
  CoreVerticalList_EnsureVisible(list, 100, 1, nullptr, finished);  // no such item
  EXPECT_EQ(gFinished, 2);
  CoreVerticalList_EnsureVisible(list, 20, 1, nullptr, finished);
  EXPECT_EQ(list->ScrollOffset, -384);
  Settle();
  ExpectConsistent(list);

  EffectsInt32Effect* effect = VnNew<EffectsInt32Effect>();
  VnLockObject(VnObj(effect));
  CoreVerticalList_EnsureVisible(list, 0, 1, effect, finished);
  EXPECT_EQ(list->ScrollEffect, effect);
  EXPECT_EQ(gFinished, 3);  // not yet
  int32_t last = list->ScrollOffset;
  for (int i = 0; i < 70 && gFinished == 3; i++) {
    screen_.Run(15);
    EXPECT_GE(list->ScrollOffset, last);
    last = list->ScrollOffset;
  }
  EXPECT_EQ(gFinished, 4);
  EXPECT_EQ(list->ScrollOffset, 0);
  EXPECT_EQ(list->ScrollEffect, nullptr);
  EXPECT_EQ(effect->Outlet.Object, nullptr);
  EXPECT_TRUE(VnIsSlotNull(VnBase<EffectsEffect>(effect)->InternalOnFinished));
  ExpectConsistent(list);

  CoreSlideTouchHandler* handler = VnNew<CoreSlideTouchHandler>();
  CoreVerticalList_OnSetSlideHandler(list, handler);
  CoreVerticalList_EnsureVisible(list, 50, 1, effect, finished);
  screen_.Run(100);
  const int32_t stopped = list->ScrollOffset;
  EXPECT_LT(stopped, 0);
  CoreVerticalList_onStartSlideSlot(list, VnObj(handler));
  EXPECT_EQ(list->ScrollEffect, nullptr);
  EXPECT_FALSE(VnBase<EffectsEffect>(effect)->Enabled);
  screen_.Run(1200);
  EXPECT_EQ(list->ScrollOffset, stopped);
  EXPECT_EQ(gFinished, 4);
  VnUnlockObject(VnObj(effect));
}

// A slide handler over the list scrolls it: the range is the items' area,
// the list follows the handler's offset, and a fling comes to rest within
// the range with views for what is visible.
TEST_F(Lists, SlideHandlerScrollsTheList) {
  CoreVerticalList* list = NewList(100);
  CoreSlideTouchHandler* handler = VnNew<CoreSlideTouchHandler>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(handler), R(10, 20, 180, 140));
  handler->SlideHorz = 0;
  Add(handler);
  CoreVerticalList_OnSetSlideHandler(list, handler);
  screen_.RunTouchScript("0 0 100 120 down\n20 0 100 90 move\n40 0 100 60 move\n60 0 100 20 move\n"
                         "300 0 100 20 up\n");
  EXPECT_EQ(handler->MaxOffset, P(0, 0));
  EXPECT_EQ(handler->MinOffset, P(0, -2280));
  EXPECT_EQ(list->ScrollOffset, -100);
  screen_.Run(600);
  EXPECT_EQ(list->ScrollOffset, -100);  // rested before the release: no fling
  ExpectConsistent(list);
  screen_.RunTouchScript("0 0 100 130 down\n10 0 100 100 move\n20 0 100 60 move\n30 0 100 20 move\n"
                         "35 0 100 20 up\n");
  screen_.Run(3000);
  EXPECT_FALSE(handler->Sliding);
  EXPECT_LT(list->ScrollOffset, -210);
  EXPECT_GE(list->ScrollOffset, -2280);
  EXPECT_EQ(list->ScrollOffset, handler->Offset.Y);
  ExpectConsistent(list);
}

// An outline with a slide handler: the content range, scrolling by the
// handler, a pure move of the outline, and the content area.
TEST_F(Lists, OutlineScrollsItsContent) {
  CoreOutline* outline = VnNew<CoreOutline>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(20, 20, 220, 120));
  CoreOutline_OnSetFormation(outline, 1);
  Add(outline);
  std::vector<TestView*> views;
  for (int i = 0; i < 3; i++) {
    TestView* view = vntest::NewTestView(i + 1, R(0, 0, 200, 60), VnColor{0, 0, 0, 0});
    VnBase<CoreView>(view)->Layout = 0x1D;  // as wide as the outline
    CoreView__ChangeViewState(VnBase<CoreView>(view), CoreViewStateEmbedded, 0);
    Add(view);
    views.push_back(view);
  }
  Settle();
  EXPECT_EQ(VnBase<CoreRectView>(views[2])->Bounds, R(20, 140, 220, 200));
  EXPECT_EQ(CoreOutline_GetContentArea(outline, CoreViewStateVisible), R(20, 20, 220, 200));
  CoreView__ChangeViewState(VnBase<CoreView>(views[2]), 0, CoreViewStateVisible);
  EXPECT_EQ(CoreOutline_GetContentArea(outline, CoreViewStateVisible), R(20, 20, 220, 140));
  CoreView__ChangeViewState(VnBase<CoreView>(views[2]), CoreViewStateVisible, 0);
  Settle();

  CoreSlideTouchHandler* handler = VnNew<CoreSlideTouchHandler>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(handler), R(20, 20, 220, 120));
  Add(handler);
  CoreOutline_OnSetSlideHandler(outline, handler);
  screen_.RunTouchScript("0 0 100 100 down\n20 0 100 80 move\n40 0 100 50 move\n400 0 100 50 up\n");
  EXPECT_EQ(handler->MaxOffset, P(0, 0));
  EXPECT_EQ(handler->MinOffset, P(0, -80));
  EXPECT_EQ(outline->ScrollOffset, P(0, -50));
  EXPECT_EQ(VnBase<CoreRectView>(views[0])->Bounds, R(20, -30, 220, 30));
  EXPECT_EQ(VnBase<CoreRectView>(views[2])->Bounds, R(20, 90, 220, 150));
  screen_.Run(600);
  // Moving the outline moves its content along.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(30, 20, 230, 120));
  EXPECT_EQ(VnBase<CoreRectView>(views[0])->Bounds, R(30, -30, 230, 30));
  EXPECT_EQ(CoreView__GetClipping(VnBase<CoreView>(outline)), R(30, 20, 230, 120));
  CoreView__ChangeViewState(VnBase<CoreView>(outline), CoreViewStateUnclipped, 0);
  EXPECT_EQ(CoreView__GetClipping(VnBase<CoreView>(outline)), R(30, -30, 230, 150));
  // A new size arranges the content again, scrolled as it is.
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(outline), R(30, 20, 130, 120));
  Settle();
  EXPECT_EQ(VnBase<CoreRectView>(views[1])->Bounds, R(30, 30, 130, 90));
}

// Add, Remove and Restack are not available in a list, and a slide handler
// serves one view only (a trace line names it, then the throw).
TEST_F(Lists, MisuseThrows) {
  CoreVerticalList* list = NewList(5);
  CoreHorizontalList* row = VnNew<CoreHorizontalList>();
  CoreView* view = VnBase<CoreView>(vntest::NewTestView(1, R(0, 0, 10, 10), VnColor{0, 0, 0, 0}));
  struct Case {
    const char* Message;
    std::function<void()> Misuse;
  };
  const Case cases[] = {
      {"The method Add() is not available in Core::VerticalList.",
       [&] { CoreGroup__Add(VnBase<CoreGroup>(list), view, 0); }},
      {"The method Remove() is not available in Core::VerticalList.",
       [&] { CoreGroup__Remove(VnBase<CoreGroup>(list), VnBase<CoreGroup>(list)->FirstView); }},
      {"The method Restack() is not available in Core::VerticalList.",
       [&] { CoreGroup__Restack(VnBase<CoreGroup>(list), VnBase<CoreGroup>(list)->FirstView, 1); }},
      {"The method Add() is not available in Core::HorizontalList.",
       [&] { CoreGroup__Add(VnBase<CoreGroup>(row), view, 0); }},
      {"The method Remove() is not available in Core::HorizontalList.",
       [&] { CoreGroup__Remove(VnBase<CoreGroup>(row), view); }},
      {"The method Restack() is not available in Core::HorizontalList.",
       [&] { CoreGroup__Restack(VnBase<CoreGroup>(row), view, -1); }},
  };
  for (const Case& c : cases) {
    vntest::ClearConsole();
    VN_EXPECT_PANIC(c.Misuse());
    EXPECT_EQ(vntest::TakeConsole(), std::string(c.Message) + "\r\n\r\nPANIC: System halted\r\n");
  }
  EXPECT_EQ(CoreGroup__FindSiblingView(VnBase<CoreGroup>(list), VnBase<CoreGroup>(list)->FirstView, 0),
            nullptr);

  CoreSlideTouchHandler* handler = VnNew<CoreSlideTouchHandler>();
  CoreVerticalList_OnSetSlideHandler(list, handler);
  CoreVerticalList_OnSetSlideHandler(list, handler);  // the same again: nothing
  CoreOutline* outline = VnNew<CoreOutline>();
  vntest::ClearConsole();
  VN_EXPECT_PANIC(CoreOutline_OnSetSlideHandler(outline, handler));
  const std::string console = vntest::TakeConsole();
  EXPECT_EQ(console.rfind("trace: \"The Slide Touch Handler:\", (Core::SlideTouchHandler)0x", 0), 0u)
      << console;
  EXPECT_NE(console.find(", \"is already connected with a view.\"\r\n"
                         "The Slide Touch Handler is already connected with a view to scroll its content."
                         "\r\n\r\nPANIC: System halted\r\n"),
            std::string::npos)
      << console;
  VN_EXPECT_PANIC(CoreHorizontalList_OnSetSlideHandler(row, handler));
  vntest::ClearConsole();
  // Disconnected from the list, the handler may serve the outline.
  CoreVerticalList_OnSetSlideHandler(list, nullptr);
  EXPECT_TRUE(VnIsSlotNull(handler->OnSlideConnection));
  CoreOutline_OnSetSlideHandler(outline, handler);
  EXPECT_EQ(handler->OnSlideConnection.Object, VnObj(outline));
}

// The horizontal list: items after PaddingLeft, the offered size, and a
// slide range that takes both paddings in.
TEST_F(Lists, HorizontalListWithPaddings) {
  CoreHorizontalList* row = VnNew<CoreHorizontalList>();
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(row), R(0, 100, 170, 140));
  row->OnLoadItem = VN_SLOT(loader_, TestListLoader_Load);
  CoreHorizontalList_OnSetItemWidth(row, 50);
  CoreHorizontalList_OnSetPaddingLeft(row, 10);
  CoreHorizontalList_OnSetPaddingRight(row, 20);
  CoreHorizontalList_OnSetItemClass(row, VN_CLASS(TestListItem));
  CoreHorizontalList_OnSetNoOfItems(row, 10);
  Add(row);
  Settle();
  EXPECT_EQ(TakeLoads(), Range(0, 4));
  const std::vector<TestListItem*> items = Items(row);
  ASSERT_EQ(items.size(), 5u);
  for (int32_t i = 0; i < 5; i++)
    EXPECT_EQ(VnBase<CoreRectView>(items[i])->Bounds, R(10 + 50 * i, 0, 60 + 50 * i, 40));
  EXPECT_EQ(CoreHorizontalList_GetItemsArea(row, 0, 9), R(10, 100, 510, 140));
  EXPECT_EQ(CoreHorizontalList_GetItemsArea(row, 5, 3), R(0, 0, 0, 0));
  CoreSlideTouchHandler* handler = VnNew<CoreSlideTouchHandler>();
  CoreHorizontalList_OnSetSlideHandler(row, handler);
  CoreHorizontalList_onStartSlideSlot(row, VnObj(handler));
  EXPECT_EQ(handler->MaxOffset, P(0, 0));
  EXPECT_EQ(handler->MinOffset, P(-360, 0));
  handler->Offset = P(-120, 0);
  CoreHorizontalList_onSlideSlot(row, VnObj(handler));
  Settle();
  EXPECT_EQ(row->ScrollOffset, -120);
  EXPECT_EQ(row->HeadIndex, 1);
  EXPECT_EQ(VnBase<CoreRectView>(Items(row)[0])->Bounds, R(-60, 0, -10, 40));
  // A new item class releases every view and empties the pool; a class
  // that is not a view class counts as none.
  CoreHorizontalList_OnSetItemClass(row, VN_CLASS(CoreTimer));
  EXPECT_EQ(row->ItemClass, nullptr);
  EXPECT_EQ(VnBase<CoreGroup>(row)->FirstView, nullptr);
  EXPECT_EQ(row->PoolHead, nullptr);
  EXPECT_EQ(row->PoolCount, 0);
  CoreHorizontalList_OnSetPaddingLeft(row, -3);
  EXPECT_EQ(row->PaddingLeft, 0);
  CoreHorizontalList_OnSetItemWidth(row, 0);
  EXPECT_EQ(row->ItemWidth, 1);
}

TEST_F(Lists, ClassCensus) {
  vntest::ClassCensus({VN_CENSUS(CoreOutline), VN_CENSUS(CoreVerticalList),
                       VN_CENSUS(CoreHorizontalList)});
  VnReclaimMemory();
  VnProcessSignals();
}

}  // namespace
