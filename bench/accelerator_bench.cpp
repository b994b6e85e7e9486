// Frames per second of the accelerator demo's seven scenes on the root over
// the two frame buffers (no wait for the display), beside the same pixel
// work done by pixman in the same run: per frame the animation step of the
// stress view, then the background of its area and every live item filled
// or composited into an RGB565 buffer, clipped to the area, exactly as the
// engine is asked to (fills SRC or OVER, RGB565 copies SRC or OVER with a
// constant mask, native images OVER, the Alpha8 logo as the mask of a
// solid colour). Both sides animate the same items of the same view.
//
// Per scene: "main loop" is one whole iteration of the firmware's main loop
// (signals, screen update, heap check, collection) - the demo's frame
// rate; "update" is the signal step and screen update alone, collecting
// every 64 frames - the compositing the ratio compares with pixman.
//
// Unless given --no-callgrind, the program then runs itself under callgrind
// (valgrind, where installed) and prints the instructions per frame of each scene's update and pixman
// frame, counted over a fixed number of frames after a fixed warm-up:
// repeatable figures, independent of the machine's load. With
// --callgrind-only it prints those alone, without the timings.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Accelerator.h"
#include "bench_support.h"
#include "support/core/root_screen.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

constexpr int32_t kW = vntest::RootScreen::kWidth;
constexpr int32_t kH = vntest::RootScreen::kHeight;
constexpr int kScenes = 7;
// The item counts the application gives scenes 1 to 6 (scene 0 has 16).
constexpr int32_t kSceneItems = 6;
// Frames drawn after a scene change before measuring: the items of the
// scene before have left the area by then.
constexpr int kWarmUpFrames = 600;
const char* const kSceneNames[kScenes] = {"Rectangle Fill",          "Rectangle Blend",
                                          "RGB565 Bitmap",           "Native Bitmap",
                                          "RGB565 Bitmap + Opacity", "Native Bitmap + Opacity",
                                          "Alpha8 Bitmap"};

// The animation repeats every kCycle frames on both sides: the items as
// they were after the warm-up and the runtime's generator (the C library's)
// seeded again, so that the engine and pixman draw the very same frames.
constexpr int kCycle = 256;

struct ItemState {
  VnPoint ItemPos[ACCELERATOR_MAX_ITEMS];
  VnPoint ItemSpeed[ACCELERATOR_MAX_ITEMS];
  VnColor ItemColor[ACCELERATOR_MAX_ITEMS];
  VnPoint ItemSize[ACCELERATOR_MAX_ITEMS];
  int32_t ItemKind[ACCELERATOR_MAX_ITEMS];
  int8_t ItemOpacityStep[ACCELERATOR_MAX_ITEMS];
  int32_t NoOfItems;
  int32_t Kind;
};

template <class TFrom, class TTo>
void CopyItems(const TFrom& aFrom, TTo& aTo) {
  std::memcpy(aTo.ItemPos, aFrom.ItemPos, sizeof aTo.ItemPos);
  std::memcpy(aTo.ItemSpeed, aFrom.ItemSpeed, sizeof aTo.ItemSpeed);
  std::memcpy(aTo.ItemColor, aFrom.ItemColor, sizeof aTo.ItemColor);
  std::memcpy(aTo.ItemSize, aFrom.ItemSize, sizeof aTo.ItemSize);
  std::memcpy(aTo.ItemKind, aFrom.ItemKind, sizeof aTo.ItemKind);
  std::memcpy(aTo.ItemOpacityStep, aFrom.ItemOpacityStep, sizeof aTo.ItemOpacityStep);
  aTo.NoOfItems = aFrom.NoOfItems;
  aTo.Kind = aFrom.Kind;
}

// The source pictures of the unit, read back from the engine's bitmaps.
struct PixmanPictures {
  pixman_image_t* Copy[5] = {};
  pixman_image_t* Blend[7] = {};
  pixman_image_t* Logo = nullptr;
  pixman_image_t* Masks[256] = {};  // constant alpha 0..255
  std::vector<std::vector<uint8_t>> Storage;
};

pixman_image_t* PictureOf(PixmanPictures& aPictures, ResourcesBitmap* aBitmap, pixman_format_code_t aFormat,
                          int aBytes) {
  VnBitmap* bitmap = ResourcesBitmapHandle(aBitmap);
  const VnPoint size = bitmap->FrameSize;
  VnBitmapLock* lock = VnLockBitmap(bitmap, 0, VnRect{0, 0, size.X, size.Y}, 1, 0);
  if (!lock) return nullptr;
  const int stride = (size.X * aBytes + 3) & ~3;
  aPictures.Storage.emplace_back((size_t)stride * size.Y);
  std::vector<uint8_t>& pixels = aPictures.Storage.back();
  for (int32_t y = 0; y < size.Y; y++)
    std::memcpy(pixels.data() + (size_t)y * stride,
                static_cast<const uint8_t*>(lock->Pixel1) + (size_t)y * lock->PitchY1, (size_t)size.X * aBytes);
  VnUnlockBitmap(lock);
  return pixman_image_create_bits(aFormat, size.X, size.Y, reinterpret_cast<uint32_t*>(pixels.data()), stride);
}

pixman_color_t Premultiplied(VnColor aColor) {
  const uint32_t a = aColor.Alpha;
  auto channel = [a](uint32_t aValue) { return (uint16_t)((aValue * a + 127) / 255 * 257); };
  return pixman_color_t{channel(aColor.Red), channel(aColor.Green), channel(aColor.Blue), (uint16_t)(a * 257)};
}

// The demo on the root, its frame buffer as a pixman image for the pixman
// side, and the pictures.
struct Bench {
  vntest::RootScreen Screen{vntest::AdvanceTicks};
  AcceleratorAccelerator* Demo = nullptr;
  std::vector<uint16_t> Buffer = std::vector<uint16_t>((size_t)kW * kH);
  pixman_image_t* Destination = nullptr;
  PixmanPictures Pictures;
  std::map<uint32_t, pixman_image_t*> Solids;  // tint of the logo items
  int32_t Scene = -1;
  int64_t Frames = 0;
  ItemState Origin{};
  int Cycle = 0;

  // The start of the cycle again: the items and the generator.
  void Rewind() {
    CopyItems(Origin, Demo->Factory);
    std::srand(19);
    Cycle = 0;
  }
  void Step() {
    if (++Cycle == kCycle) Rewind();
  }

  bool Start() {
    vntest::SetTicks(1000);
    vntest::SetClock(1000000);
    if (!Screen.Start(VN_CLASS(CoreRoot))) return false;
    Demo = VnNew<AcceleratorAccelerator>();
    AcceleratorAccelerator_OnSetItemsScene1(Demo, kSceneItems);
    AcceleratorAccelerator_OnSetItemsScene2(Demo, kSceneItems);
    AcceleratorAccelerator_OnSetItemsScene3(Demo, kSceneItems);
    AcceleratorAccelerator_OnSetItemsScene4(Demo, kSceneItems);
    AcceleratorAccelerator_OnSetItemsScene5(Demo, kSceneItems);
    AcceleratorAccelerator_OnSetItemsScene6(Demo, kSceneItems);
    CoreRectView__OnSetBounds(VnBase<CoreRectView>(Demo), VnRect{0, 0, kW, kH});
    CoreGroup__Add(VnBase<CoreGroup>(Screen.Root()), VnBase<CoreView>(Demo), 0);
    Screen.Run(10);
    AcceleratorGraphicsFactory* f = &Demo->Factory;
    ResourcesBitmap* copies[5] = {f->AcceleratorImgCopy1, f->AcceleratorImgCopy2, f->AcceleratorImgCopy3,
                                  f->AcceleratorImgCopy4, f->AcceleratorImgCopy5};
    ResourcesBitmap* blends[7] = {f->AcceleratorImgBlend1, f->AcceleratorImgBlend2, f->AcceleratorImgBlend3,
                                  f->AcceleratorImgBlend4, f->AcceleratorImgBlend5, f->AcceleratorImgBlend6,
                                  f->AcceleratorImgBlend7};
    for (int i = 0; i < 5; i++) Pictures.Copy[i] = PictureOf(Pictures, copies[i], PIXMAN_r5g6b5, 2);
    for (int i = 0; i < 7; i++) Pictures.Blend[i] = PictureOf(Pictures, blends[i], PIXMAN_a8r8g8b8, 4);
    Pictures.Logo = PictureOf(Pictures, f->AcceleratorLogo, PIXMAN_a8, 1);
    for (int a = 0; a < 256; a++) {
      const pixman_color_t mask = {0, 0, 0, (uint16_t)(a * 257)};
      Pictures.Masks[a] = pixman_image_create_solid_fill(&mask);
    }
    Destination = pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(Buffer.data()),
                                           kW * 2);
    const VnRect area = VnBase<CoreRectView>(f)->Bounds;
    pixman_region32_t clip;
    pixman_region32_init_rect(&clip, area.X1, area.Y1, (unsigned)(area.X2 - area.X1),
                              (unsigned)(area.Y2 - area.Y1));
    pixman_image_set_clip_region32(Destination, &clip);
    pixman_region32_fini(&clip);
    return true;
  }

  // The scene shown, the items of the one before gone.
  void Show(int32_t aScene) {
    if (aScene == Scene) return;
    while (Demo->Scene != aScene) AcceleratorAccelerator_NextScene(Demo, nullptr);
    Scene = aScene;
    for (int i = 0; i < kWarmUpFrames; i++) Screen.Iterate();
    CopyItems(Demo->Factory, Origin);
  }

  void MainLoopFrame() {
    Step();
    Screen.Iterate();
  }

  void UpdateFrame() {
    Step();
    VnProcessTimers();
    VnProcessSignals();
    if (CoreRoot__DoesNeedUpdate(Screen.Root())) Screen.Update();
    if (++Frames % 64 == 0) VnReclaimMemory();
  }

  pixman_image_t* Solid(VnColor aColor) {
    const uint32_t key = (uint32_t)aColor.Red | (uint32_t)aColor.Green << 8 | (uint32_t)aColor.Blue << 16 |
                         (uint32_t)aColor.Alpha << 24;
    pixman_image_t*& image = Solids[key];
    if (!image) {
      const pixman_color_t color = Premultiplied(aColor);
      image = pixman_image_create_solid_fill(&color);
    }
    return image;
  }

  // One frame of the same work by pixman: the animation step, the
  // background of the area, the items.
  void PixmanFrame() {
    Step();
    AcceleratorGraphicsFactory* f = &Demo->Factory;
    AcceleratorGraphicsFactory_TriggerNextRedraw(f, nullptr);
    const VnRect area = VnBase<CoreRectView>(f)->Bounds;
    const pixman_color_t ground = Premultiplied(Demo->Background.Color);
    const pixman_box32_t box = {area.X1, area.Y1, area.X2, area.Y2};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, Destination, &ground, 1, &box);
    const int32_t height = area.Y2 - area.Y1;
    for (int i = 0; i < ACCELERATOR_MAX_ITEMS; i++) {
      const VnPoint pos = f->ItemPos[i];
      const int32_t kind = f->ItemKind[i];
      if (pos.Y > height || kind < 0 || kind > 6) continue;
      const int32_t x = area.X1 + pos.X;
      const int32_t y = area.Y1 + pos.Y;
      const VnPoint size = f->ItemSize[i];
      const VnColor color = f->ItemColor[i];
      switch (kind) {
        case 0:
        case 1: {
          const pixman_color_t fill = Premultiplied(color);
          const pixman_box32_t item = {x, y, x + size.X, y + size.Y};
          pixman_image_fill_boxes(color.Alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, Destination, &fill, 1,
                                  &item);
          break;
        }
        case 2:
        case 3:
          pixman_image_composite32(color.Alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, Pictures.Copy[i % 5],
                                   color.Alpha == 255 ? nullptr : Pictures.Masks[color.Alpha], Destination, 0,
                                   0, 0, 0, x, y, size.X, size.Y);
          break;
        case 4:
        case 5:
          pixman_image_composite32(PIXMAN_OP_OVER, Pictures.Blend[i % 7],
                                   color.Alpha == 255 ? nullptr : Pictures.Masks[color.Alpha], Destination, 0,
                                   0, 0, 0, x, y, size.X, size.Y);
          break;
        default:
          pixman_image_composite32(PIXMAN_OP_OVER, Solid(color), Pictures.Logo, Destination, 0, 0, 0, 0, x, y,
                                   size.X, size.Y);
          break;
      }
    }
  }
};

Bench& TheBench() {
  static Bench* bench = [] {
    Bench* b = new Bench;
    if (!b->Start()) {
      std::fprintf(stderr, "accelerator_bench: the screen did not start\n");
      std::exit(1);
    }
    return b;
  }();
  return *bench;
}

void MainLoop(benchmark::State& aState, int32_t aScene) {
  Bench& b = TheBench();
  b.Show(aScene);
  b.Rewind();
  for (auto _ : aState) b.MainLoopFrame();
}

void Update(benchmark::State& aState, int32_t aScene) {
  Bench& b = TheBench();
  b.Show(aScene);
  b.Rewind();
  for (auto _ : aState) b.UpdateFrame();
}

void Pixman(benchmark::State& aState, int32_t aScene) {
  Bench& b = TheBench();
  b.Show(aScene);
  b.Rewind();
  for (auto _ : aState) b.PixmanFrame();
}

std::string Name(int aScene, const char* aSide) { return "scene" + std::to_string(aScene) + "/" + aSide; }

// Keeps the median processor time per frame of every benchmark (ns) by
// the name it was registered with: seven developers share the machine, and
// the time the process ran is the figure least disturbed by the others.
class CpuTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& aRuns) override {
    for (const Run& run : aRuns)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        mNs[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(aRuns);
  }
  double Find(const std::string& aName) const {
    auto it = mNs.find(aName);
    return it == mNs.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> mNs;
};

// Under callgrind: per scene, a fixed number of update frames and of pixman
// frames, each dumped on its own.
constexpr int kCountedFrames = kCycle;

int RunCounted() {
  Bench& b = TheBench();
  for (int scene = 0; scene < kScenes; scene++) {
    b.Show(scene);
    b.Rewind();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < kCountedFrames; i++) b.UpdateFrame();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(Name(scene, "update").c_str());
    b.Rewind();
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < kCountedFrames; i++) b.PixmanFrame();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(Name(scene, "pixman").c_str());
  }
  return 0;
}

// Runs this program under callgrind and reads the instructions of each
// dump: name -> instructions per frame. When valgrind counted nothing,
// aWhy says why (its exit status and the last lines it printed).
std::map<std::string, double> CountInstructions(const char* aSelf, std::string* aWhy) {
  std::map<std::string, double> counts;
  char dir[] = "/tmp/vn_accelerator_callgrind_XXXXXX";
  if (!mkdtemp(dir)) return counts;
  const std::string out = std::string(dir) + "/callgrind.out";
  const std::string log = std::string(dir) + "/valgrind.log";
  const std::string command = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" + out +
                              " " + aSelf + " --counted >" + log + " 2>&1";
  const int status = std::system(command.c_str());
  if (status != 0) {
    std::ifstream file(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    *aWhy = "valgrind ended with exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) *aWhy = "valgrind did not run (not found)";
    for (size_t i = lines.size() > 6 ? lines.size() - 6 : 0; i < lines.size(); i++) *aWhy += "\n  " + lines[i];
    std::remove(log.c_str());
    rmdir(dir);
    return counts;
  }
  std::remove(log.c_str());
  for (int part = 1; part <= 2 * kScenes; part++) {
    std::ifstream file(out + "." + std::to_string(part));
    std::string line, name;
    double total = -1;
    while (std::getline(file, line)) {
      if (line.rfind("desc: Trigger: Client Request: ", 0) == 0) name = line.substr(31);
      if (line.rfind("totals: ", 0) == 0) total = std::atof(line.c_str() + 8);
      if (line.rfind("summary: ", 0) == 0 && total < 0) total = std::atof(line.c_str() + 9);
    }
    if (!name.empty() && total >= 0) counts[name] = total / kCountedFrames;
    std::remove((out + "." + std::to_string(part)).c_str());
  }
  std::remove(out.c_str());
  rmdir(dir);
  return counts;
}

// The instructions per frame of each scene's update and pixman frame under
// callgrind, one table; 1 when valgrind counted nothing (saying why).
int PrintInstructions(const char* aSelf) {
  std::string why = "valgrind counted nothing";
  const std::map<std::string, double> counts = CountInstructions(aSelf, &why);
  if (counts.empty()) {
    std::printf("\n(callgrind: %s)\n", why.c_str());
    return 1;
  }
  std::printf("\nInstructions per frame under callgrind (%d frames after %d of warm-up)\n", kCountedFrames,
              kWarmUpFrames);
  std::printf("%-26s %14s %14s %16s\n", "scene", "update", "pixman", "pixman/update");
  for (int scene = 0; scene < kScenes; scene++) {
    auto find = [&](const char* aSide) {
      auto it = counts.find(Name(scene, aSide));
      return it == counts.end() ? 0.0 : it->second;
    };
    const double update = find("update");
    const double pixman = find("pixman");
    std::printf("%d %-24s %14.0f %14.0f %15.2fx\n", scene, kSceneNames[scene], update, pixman,
                update > 0 ? pixman / update : 0.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool callgrind = true;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--counted") == 0) return RunCounted();
    // The instruction counts alone (cmake/figures.sh), without the timings.
    if (std::strcmp(argv[i], "--callgrind-only") == 0) return PrintInstructions(argv[0]);
    if (std::strcmp(argv[i], "--no-callgrind") == 0)
      callgrind = false;
    else
      rest.push_back(argv[i]);
  }
  for (int scene = 0; scene < kScenes; scene++) {
    // Whole cycles: both sides draw the same frames.
    benchmark::RegisterBenchmark(Name(scene, "main loop").c_str(), MainLoop, scene)->Iterations(4 * kCycle);
    benchmark::RegisterBenchmark(Name(scene, "update").c_str(), Update, scene)->Iterations(4 * kCycle);
    benchmark::RegisterBenchmark(Name(scene, "pixman").c_str(), Pixman, scene)->Iterations(4 * kCycle);
  }
  std::vector<char*> args = vnbench::TableArguments((int)rest.size(), rest.data());
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nAccelerator scenes, frames per second of processor time (median of 5), %d items in scenes 1-6\n",
              kSceneItems);
  std::printf("%-26s %12s %12s %12s %16s\n", "scene", "main loop", "update", "pixman", "update/pixman");
  for (int scene = 0; scene < kScenes; scene++) {
    const double loop = reporter.Find(Name(scene, "main loop"));
    const double update = reporter.Find(Name(scene, "update"));
    const double pixman = reporter.Find(Name(scene, "pixman"));
    auto fps = [](double aNs) { return aNs > 0 ? 1e9 / aNs : 0.0; };
    std::printf("%d %-24s %12.0f %12.0f %12.0f %15.2fx\n", scene, kSceneNames[scene], fps(loop), fps(update),
                fps(pixman), update > 0 ? pixman / update : 0.0);
  }
  if (callgrind) PrintInstructions(argv[0]);
  return 0;
}
