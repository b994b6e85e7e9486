// Frames of a whole screen of the class library's views on the root in
// virtual time: a 480 x 272 screen of 200 views (ten rows of ten cells,
// each a rectangle under a text in the medium or small font or an image)
// redrawn whole and through one small invalid area; and a vertical list of
// 100 text items flung by a scripted touch and left to slide for 2 s of
// virtual time. Time is given per frame drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "Core.h"
#include "Resources.h"
#include "ResourcesFontMedium.h"
#include "ResourcesFontSmall.h"
#include "TestLandscape.h"
#include "Views.h"
#include "bench_support.h"
#include "support/core/root_screen.h"
#include "support/core/test_views.h"
#include "support/vntest.h"

// Fills the text items of the list (OnLoadItem): "Item N" in the medium
// font, at the offered size.
struct BenchListLoader {
  XObject _Super;
};
VN_DECLARE_CLASS(BenchListLoader, XObject);

void BenchListLoader__Init(BenchListLoader* _this, XObject* aLink, uintptr_t aArg) {
  VnInitSuper(_this, aLink, aArg);
  VnInitObjectClass(_this);
}
void BenchListLoader__ReInit(BenchListLoader* _this) { VnReInitSuper(_this); }
void BenchListLoader__Done(BenchListLoader* _this) {
  VnDoneObjectClass(_this);
  VnDoneSuper(_this);
}
VN_DEFINE_CLASS(BenchListLoader, "Bench::ListLoader", VN_EMBEDDED(), VN_OBJECTS(), VN_SLOTS(), VN_REFS(),
                VN_STRINGS());

static void BenchListLoader_Load(BenchListLoader*, XObject* aSender) {
  CoreVerticalList* list = VnCast<CoreVerticalList>(aSender);
  if (list == nullptr) return;
  ViewsText* text = VnCast<ViewsText>(list->View);
  if (text == nullptr) return;
  char label[32];
  std::snprintf(label, sizeof label, "Item %d", (int)list->Item);
  ViewsText_OnSetString(text, VnNewStringAnsi(label));
  ViewsText_OnSetFont(text, VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium));
  CoreRectView* rect = VnBase<CoreRectView>(text);
  CoreRectView__OnSetBounds(rect, VnSetRectSize(rect->Bounds, list->ItemSize));
}

namespace {

constexpr int32_t kW = vntest::RootScreen::kWidth;
constexpr int32_t kH = vntest::RootScreen::kHeight;

template <class TView>
void Add(CoreRoot* aRoot, TView* aView) {
  CoreGroup__Add(VnBase<CoreGroup>(aRoot), VnBase<CoreView>(aView), 0);
}
template <class TView>
TView* Placed(TView* aView, VnRect aBounds) {
  CoreRectView__OnSetBounds(VnBase<CoreRectView>(aView), aBounds);
  return aView;
}

// The screen of 200 views: every cell a rectangle, two thirds of them with
// a text (medium and small font by turns), the rest with an image. False
// when the screen did not start.
bool BuildViewScreen(vntest::RootScreen& aScreen) {
  if (!aScreen.Start(VN_CLASS(CoreRoot))) return false;
  CoreRoot* root = aScreen.Root();
  ResourcesFont* medium = VnLoadResourceOf<ResourcesFont>(&ResourcesFontMedium);
  ResourcesFont* small = VnLoadResourceOf<ResourcesFont>(&ResourcesFontSmall);
  ResourcesBitmap* landscape = VnLoadResourceOf<ResourcesBitmap>(&TestLandscape);
  const int32_t w = kW / 10;
  const int32_t h = kH / 10 + 1;
  for (int32_t row = 0; row < 10; row++) {
    for (int32_t column = 0; column < 10; column++) {
      const int32_t n = row * 10 + column;
      const VnRect cell = {column * w, row * h, column * w + w, row * h + h};
      const uint8_t shade = (uint8_t)(40 + 20 * ((row + column) % 10));
      ViewsRectangle* rect = Placed(VnNew<ViewsRectangle>(), cell);
      ViewsRectangle_OnSetColor(rect, VnColor{shade, (uint8_t)(255 - shade), (uint8_t)(row * 25), 255});
      Add(root, rect);
      if (n % 3 == 2) {
        ViewsImage* image = Placed(VnNew<ViewsImage>(), cell);
        ViewsImage_OnSetBitmap(image, landscape);
        Add(root, image);
      } else {
        ViewsText* text = Placed(VnNew<ViewsText>(), cell);
        char label[16];
        std::snprintf(label, sizeof label, "%c%d", 'A' + row, column);
        ViewsText_OnSetString(text, VnNewStringAnsi(label));
        ViewsText_OnSetFont(text, n % 2 ? small : medium);
        ViewsText_OnSetColor(text, VnColor{0, 0, 0, 255});
        Add(root, text);
      }
    }
  }
  aScreen.Run(10);
  return true;
}

void Frames(benchmark::State& aState, VnRect aArea) {
  vntest::SetTicks(1000);
  vntest::RootScreen screen(vntest::AdvanceTicks);
  if (!BuildViewScreen(screen)) {
    aState.SkipWithError("the screen did not start");
    return;
  }
  CoreRoot* root = screen.Root();
  int32_t views = 0;
  for (CoreView* v = VnBase<CoreGroup>(root)->FirstView; v; v = v->NextView) views++;
  int64_t pixels = 0;
  int32_t frame = 0;
  for (auto _ : aState) {
    CoreGroup__InvalidateArea(VnBase<CoreGroup>(root), aArea);
    const VnRect drawn = screen.Update();
    pixels += (int64_t)(drawn.X2 - drawn.X1) * (drawn.Y2 - drawn.Y1);
    if (++frame % 64 == 0) VnReclaimMemory();  // the canvases of the frames
  }
  aState.counters["pixels/frame"] = benchmark::Counter((double)pixels / (double)aState.iterations());
  aState.counters["views"] = views;
  screen.Stop();
}

void BM_ScreenWhole(benchmark::State& aState) { Frames(aState, VnRect{0, 0, kW, kH}); }
BENCHMARK(BM_ScreenWhole)->Unit(benchmark::kNanosecond);

// 24 x 24 pixels across the corner of four cells.
void BM_ScreenSmallRegion(benchmark::State& aState) { Frames(aState, VnRect{228, 15, 252, 39}); }
BENCHMARK(BM_ScreenSmallRegion)->Unit(benchmark::kNanosecond);

// A full-screen vertical list of 100 text items (24 pixels each) with a
// slide handler over it. Each iteration puts the list back at the top,
// flings it upwards with a fast drag and runs 2 s of virtual time, one
// main-loop iteration a millisecond; ns/frame is the wall time of those
// 2 s over the frames drawn in them.
void BM_ListFling(benchmark::State& aState) {
  vntest::SetTicks(1000);
  vntest::RootScreen screen(vntest::AdvanceTicks);
  if (!screen.Start(VN_CLASS(CoreRoot))) {
    aState.SkipWithError("the screen did not start");
    return;
  }
  BenchListLoader* loader = VnNew<BenchListLoader>();
  VnLockObject(VnObj(loader));
  CoreVerticalList* list = Placed(VnNew<CoreVerticalList>(), VnRect{0, 0, kW, kH});
  list->OnLoadItem = VN_SLOT(loader, BenchListLoader_Load);
  CoreVerticalList_OnSetNoOfItems(list, 100);
  Add(screen.Root(), list);
  CoreSlideTouchHandler* handler = Placed(VnNew<CoreSlideTouchHandler>(), VnRect{0, 0, kW, kH});
  handler->SlideHorz = 0;
  Add(screen.Root(), handler);
  CoreVerticalList_OnSetSlideHandler(list, handler);
  screen.Run(10);
  double ns = 0.0;
  int64_t frames = 0;
  int64_t travelled = 0;
  for (auto _ : aState) {
    aState.PauseTiming();
    CoreVerticalList_OnSetScrollOffset(list, 0);
    handler->Offset = VnPoint{0, 0};
    screen.Run(10);
    VnReclaimMemory();
    const int32_t before = screen.Frames();
    aState.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    screen.RunTouchScript("0 0 240 240 down\n10 0 240 200 move\n20 0 240 150 move\n30 0 240 100 move\n"
                          "35 0 240 100 up\n");
    screen.Run(2000 - 35);
    const auto end = std::chrono::steady_clock::now();
    ns += (double)std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    frames += screen.Frames() - before;
    travelled -= list->ScrollOffset;
  }
  aState.counters["frames"] = benchmark::Counter((double)frames / (double)aState.iterations());
  aState.counters["ns/frame"] = frames ? ns / (double)frames : 0.0;
  aState.counters["scrolled px"] = benchmark::Counter((double)travelled / (double)aState.iterations());
  VnUnlockObject(VnObj(loader));
  screen.Stop();
}
BENCHMARK(BM_ListFling)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
