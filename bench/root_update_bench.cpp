// One screen update of the root: a full-screen tree of 100 views (ten rows
// of ten opaque views in ten groups) drawn into the back frame buffer the
// way the main loop draws it, for the whole screen and for one small
// region. Time per iteration is the time per frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "support/core/root_screen.h"
#include "support/core/test_views.h"
#include "support/vntest.h"

namespace {

// The screen with its tree, made once.
vntest::RootScreen& Screen() {
  static vntest::RootScreen* screen = [] {
    auto* s = new vntest::RootScreen(vntest::AdvanceTicks);
    if (!s->Start(VN_CLASS(CoreRoot))) return s;
    CoreGroup* root = VnBase<CoreGroup>(s->Root());
    const int32_t w = vntest::RootScreen::kWidth / 10;
    const int32_t h = vntest::RootScreen::kHeight / 10 + 1;
    for (int32_t row = 0; row < 10; row++) {
      CoreGroup* group = vntest::NewGroup(VnRect{0, row * h, vntest::RootScreen::kWidth, row * h + h});
      vntest::Add(root, group);
      for (int32_t column = 0; column < 10; column++) {
        const uint8_t shade = (uint8_t)(40 + 20 * ((row + column) % 10));
        const VnColor color = {shade, (uint8_t)(255 - shade), (uint8_t)(row * 25), 255};
        vntest::Add(group, vntest::NewTestView(row * 10 + column, VnRect{column * w, 0, column * w + w, h},
                                               color));
      }
    }
    s->Iterate(true);
    return s;
  }();
  return *screen;
}

void Frames(benchmark::State& aState, VnRect aArea) {
  vntest::RootScreen& screen = Screen();
  CoreRoot* root = screen.Root();
  if (root == nullptr) {
    aState.SkipWithError("the screen did not start");
    return;
  }
  int64_t pixels = 0;
  int32_t frame = 0;
  for (auto _ : aState) {
    CoreGroup__InvalidateArea(VnBase<CoreGroup>(root), aArea);
    const VnRect drawn = screen.Update();
    pixels += (int64_t)(drawn.X2 - drawn.X1) * (drawn.Y2 - drawn.Y1);
    if (++frame % 64 == 0) VnReclaimMemory();  // the canvases of the frames
  }
  aState.counters["pixels/frame"] = benchmark::Counter((double)pixels / (double)aState.iterations());
}

void BM_RootUpdateWholeScreen(benchmark::State& aState) {
  Frames(aState, VnRect{0, 0, vntest::RootScreen::kWidth, vntest::RootScreen::kHeight});
}
BENCHMARK(BM_RootUpdateWholeScreen)->Unit(benchmark::kNanosecond);

// 24 x 24 pixels across the corner of four views of two groups.
void BM_RootUpdateSmallRegion(benchmark::State& aState) {
  Frames(aState, VnRect{228, 15, 252, 39});
}
BENCHMARK(BM_RootUpdateSmallRegion)->Unit(benchmark::kNanosecond);

}  // namespace
