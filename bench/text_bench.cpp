// Text benchmark: a screenful of text (14 rows of a 16-pixel font, glyphs
// already in the glyph cache) drawn onto the 480 x 272 RGB565 frame buffer
// by the engine (recording the text tasks and executing them), beside pixman
// compositing the same glyph coverage (OVER, solid colour, the glyph cache
// as a8 mask, one composite per glyph box) onto an r5g6b5 image. Prints a
// table of microseconds per screen and the ratio ours / theirs.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "TextSans.h"
#include "bench_support.h"
#include "gfxdisplay.h"
#include "support/vnframebuffer_bitmap.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"

namespace {

constexpr int kW = 480;
constexpr int kH = 272;
constexpr int kRows = 14;
constexpr int kRowHeight = 19;
constexpr VnColor kInk{250, 230, 120, 255};

const char16_t* const kLines[] = {
    u"The quick brown fox jumps over the lazy dog. 0123456789",
    u"Pack my box with five dozen liquor jugs! AVATAR To Ty We",
    u"Sphinx of black quartz, judge my vow; (a+b)*c = 42 % 7",
    u"How vexingly quick daft zebras jump: \u00C5ngstr\u00F6m \u00E9t\u00E9 \u00DF",
};

// One glyph box as pixman composites it: destination and atlas positions.
struct Box {
  int Dx, Dy, Cx, Cy, W, H;
};

// Called after every executed task: the visible part of each glyph box.
void CollectBoxes(VnSurface*, VnTask* aTask, void* aBoxes, void*) {
  if (aTask->Kind != VN_TASK_TEXT) return;
  std::vector<Box>* boxes = static_cast<std::vector<Box>*>(aBoxes);
  VnTextTaskData* d = static_cast<VnTextTaskData*>(aTask->Data);
  for (int i = 0; i < d->NoOfGlyphs; i++) {
    const VnTextTaskGlyph* g = VnTextTaskGlyphAt(d, i);
    int x1 = d->Rect.X1 + d->OffsetX + g->X, y1 = d->Rect.Y1 + d->OffsetY + g->Y;
    int x2 = x1 + g->Glyph->Width, y2 = y1 + g->Glyph->Height;
    int cx1 = std::max(x1, (int)aTask->X1), cy1 = std::max(y1, (int)aTask->Y1);
    int cx2 = std::min(x2, (int)aTask->X2), cy2 = std::min(y2, (int)aTask->Y2);
    if (cx1 >= cx2 || cy1 >= cy2) continue;
    boxes->push_back(
        Box{cx1, cy1, g->Glyph->CacheX + cx1 - x1, g->Glyph->CacheY + cy1 - y1, cx2 - cx1, cy2 - cy1});
  }
}

// The engine with one font and a frame-buffer bitmap as the viewport holds
// it (format -1, not in the surface cache).
struct Scene {
  VnFont* Font = nullptr;
  std::optional<vngfxtest::FrameBufferBitmap> Screen;  // once the core runs
  std::vector<Box> Boxes;
  std::vector<uint16_t> Theirs = std::vector<uint16_t>(kW * kH);
  uint8_t* Atlas = nullptr;
  int AtlasPitch = 0;

  Scene() {
    vntest::InitHeap(16u << 20);
    VnMaxGlyphSurfaceWidth = 256;
    VnMaxGlyphSurfaceHeight = 256;
    VnInitGfxCore();
    Font = VnLoadFont(&TextSans_Descriptor);
    Screen.emplace(kW, kH);

    // One screen drawn: the glyphs come into the cache, and the executed
    // text tasks give the boxes that pixman composites.
    VnTraceTasks(CollectBoxes, &Boxes, nullptr);
    Record();
    VnFlushTasks(&Screen->Surface);
    VnTraceTasks(nullptr, nullptr, nullptr);
    VnSurfaceLock lock;
    VnLockSurface(VnGlyphCacheSurface, 0, 0, VnGlyphCacheSurface->Width, VnGlyphCacheSurface->Height, 0, 0,
                  VN_LOCK_READ | VN_LOCK_NO_WAIT, &lock);
    Atlas = static_cast<uint8_t*>(lock.Memory.Pixel1);
    AtlasPitch = lock.Memory.Pitch1Y;
    VnUnlockSurface(VnGlyphCacheSurface, &lock);
  }

  void Record() {
    const VnRect screen{0, 0, kW, kH};
    for (int row = 0; row < kRows; row++) {
      const VnRect r{2, row * kRowHeight, kW, (row + 1) * kRowHeight};
      VnDrawText(&Screen->Bitmap, Font, kLines[row % 4], -1, 0, screen, r, VnPoint{0, -Font->Ascent}, 0, 0,
                 kInk, kInk, kInk, kInk, 1);
    }
  }
};

Scene& S() {
  static Scene s;
  return s;
}

void OursText(benchmark::State& aState) {
  Scene& s = S();
  for (auto _ : aState) {
    s.Record();
    VnFlushTasks(&s.Screen->Surface);
    benchmark::ClobberMemory();
  }
  aState.counters["glyphs"] = (double)s.Boxes.size();
}

void PixmanText(benchmark::State& aState) {
  Scene& s = S();
  pixman_color_t c = {static_cast<uint16_t>(kInk.Red << 8), static_cast<uint16_t>(kInk.Green << 8),
                      static_cast<uint16_t>(kInk.Blue << 8), 0xFFFF};
  pixman_image_t* src = pixman_image_create_solid_fill(&c);
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, VnGlyphCacheSurface->Width,
                                                  VnGlyphCacheSurface->Height,
                                                  reinterpret_cast<uint32_t*>(s.Atlas), s.AtlasPitch);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(s.Theirs.data()), kW * 2);
  for (auto _ : aState) {
    for (const Box& b : s.Boxes)
      pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, b.Cx, b.Cy, b.Dx, b.Dy, b.W, b.H);
    benchmark::ClobberMemory();
  }
  aState.counters["glyphs"] = (double)s.Boxes.size();
  pixman_image_unref(src);
  pixman_image_unref(mask);
  pixman_image_unref(dst);
}

}  // namespace

int main(int argc, char** argv) {
  S();
  benchmark::RegisterBenchmark("text/ours", OursText);
  benchmark::RegisterBenchmark("text/pixman", PixmanText);
  benchmark::Initialize(&argc, argv);
  vnbench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto o = reporter.ns.find("text/ours"), t = reporter.ns.find("text/pixman");
  if (o != reporter.ns.end() && t != reporter.ns.end()) {
    std::printf("\nA screen of cached text, %d rows, %zu glyphs, 480 x 272 RGB565 (us per screen)\n", kRows,
                S().Boxes.size());
    std::printf("%-64s %9s %9s %8s\n", "case", "ours", "theirs", "ratio");
    std::printf("%-64s %9.1f %9.1f %8.2f\n", "text (record + execute) vs pixman OVER n x a8->0565 per glyph",
                o->second / 1000.0, t->second / 1000.0, o->second / t->second);
  }
  benchmark::Shutdown();
  return 0;
}
