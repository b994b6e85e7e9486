// Pixel-layer benchmarks of a one-byte frame-buffer driver (built once per
// driver: luma44_pixel_bench, index8_pixel_bench): opaque and blended solid
// fills, opaque and blended native copies on a 480 x 272 frame buffer,
// beside memset/memcpy of the same bytes, as a table of ns per pixel in the
// layout of pixel_bench (whose RGB565 rows are the figures to compare).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench_support.h"
#include "vnemul.h"
#include "vnpixdrv.h"

namespace {

constexpr int kW = 480;
constexpr int kH = 272;
constexpr double kPixels = double(kW) * kH;

// Both buffers hold one byte per pixel, filled from a fixed seed, so every run starts from the
// same contents.
struct Pictures {
  std::vector<uint8_t> fb, src;
  Pictures() : fb(kW * kH), src(kW * kH) {
    std::mt19937 g(42);
    for (auto& v : fb) v = static_cast<uint8_t>(g());
    for (auto& v : src) v = static_cast<uint8_t>(g());
  }
};

// Built on first use; main calls it before registration, so filling the buffers is not timed
// inside the first benchmark.
Pictures& P() {
  static Pictures p;
  return p;
}

// One byte per pixel: the next pixel of a row is 1 byte on and the next row is kW bytes on; the
// other fields stay zero.
VnSurfaceMemory Memory(void* aPixels) {
  VnSurfaceMemory m{};
  m.Pixel1 = aPixels;
  m.Pitch1X = 1;
  m.Pitch1Y = kW;
  return m;
}

VnGradient Colour(uint32_t aPacked) {
  VnGradient g;
  VnInitSingleColorGradient(aPacked, &g);
  return g;
}

// Runs the row worker over the whole kW x kH frame buffer on each iteration with a one-colour
// gradient; ClobberMemory keeps the compiler from dropping the writes, so the pixel work is what
// gets timed.
void Fill(benchmark::State& s, uint32_t aColour, VnFillRowProc aWorker) {
  VnSurfaceMemory m = Memory(P().fb.data());
  VnGradient g = Colour(aColour);
  for (auto _ : s) {
    VnEmulateFill(&m, 0, 0, kW, kH, &g, 0, 0, aWorker);
    benchmark::ClobberMemory();
  }
}
void OursFill(benchmark::State& s) { Fill(s, VnPackColor(64, 128, 192, 255), VnFillRowSolid); }
void OursFillBlend(benchmark::State& s) { Fill(s, VnPackColor(200, 100, 50, 128), VnFillRowSolidBlend); }
void MemsetFill(benchmark::State& s) {
  for (auto _ : s) {
    memset(P().fb.data(), 0x5A, P().fb.size());
    benchmark::ClobberMemory();
  }
}

// Copies the whole source over the whole frame buffer, both described by Memory, with the given
// row worker.
void Copy(benchmark::State& s, VnCopyRowProc aWorker) {
  VnSurfaceMemory d = Memory(P().fb.data()), src = Memory(P().src.data());
  VnGradient g = Colour(0xFF000000u);
  for (auto _ : s) {
    VnEmulateCopy(&d, &src, 0, 0, kW, kH, 0, 0, &g, 0, 0, aWorker);
    benchmark::ClobberMemory();
  }
}
void OursCopy(benchmark::State& s) { Copy(s, VnCopyNativeRow); }
void OursCopyBlend(benchmark::State& s) { Copy(s, VnCopyNativeRowBlend); }
void MemcpyCopy(benchmark::State& s) {
  for (auto _ : s) {
    memcpy(P().fb.data(), P().src.data(), P().fb.size());
    benchmark::ClobberMemory();
  }
}

// One row of the closing table; ours and theirs are the names given at registration, which are the
// keys for TableReporter::Find.
struct Pair {
  const char* title;
  const char* ours;
  const char* theirs;
};

const Pair kTable[] = {
    {"1 opaque fill vs memset of the same bytes", "fill/ours", "fill/memset"},
    {"2 solid alpha 128 over the frame buffer vs memset", "fill_blend/ours", "fill/memset"},
    {"3 native (mixed alpha) over the frame buffer vs memcpy", "copy_blend/ours", "copy/memcpy"},
    {"4 opaque native copy vs memcpy of the same bytes", "copy/ours", "copy/memcpy"},
};

}  // namespace

int main(int argc, char** argv) {
  P();
  benchmark::RegisterBenchmark("fill/ours", OursFill);
  benchmark::RegisterBenchmark("fill/memset", MemsetFill);
  benchmark::RegisterBenchmark("fill_blend/ours", OursFillBlend);
  benchmark::RegisterBenchmark("copy_blend/ours", OursCopyBlend);
  benchmark::RegisterBenchmark("copy/ours", OursCopy);
  benchmark::RegisterBenchmark("copy/memcpy", MemcpyCopy);
  // Unlike RunTable, no TableArguments defaults are added, so each benchmark runs once unless
  // repetitions are asked for on the command line.
  benchmark::Initialize(&argc, argv);
  vnbench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nPixel layer, %s driver (variant %u), 480 x 272 areas (ns per pixel)\n", VN_BENCH_DRIVER,
              static_cast<unsigned>(VnPixelDriverVariant));
  std::printf("%-64s %9s %9s %8s\n", "case", "ours", "theirs", "ratio");
  for (const Pair& p : kTable) {
    // Find gives ns per whole-area iteration; dividing by kPixels (130560) gives ns per pixel, so
    // 130560 ns becomes 1.000.
    const double ours = reporter.Find(p.ours) / kPixels, theirs = reporter.Find(p.theirs) / kPixels;
    // Find gives 0 for a benchmark that did not run (for instance one left out by a filter), so
    // that row is skipped rather than divided by zero.
    if (ours == 0 || theirs == 0) continue;
    std::printf("%-64s %9.3f %9.3f %8.2f\n", p.title, ours, theirs, ours / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
