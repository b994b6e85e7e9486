// The engine's public frame: configuration defaults, start-up and shut-down,
// the information record, viewports over the double-buffered display
// adaptation, and the palette stubs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfxdisplay.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

// The configuration globals as the program found them, before any test ran
// (they are constant-initialised, so this dynamic initialiser sees them).
struct Defaults {
  // Slot i here, expected[i] and names[i] in the InitialValues test must all refer to the same
  // global, so the three lists keep one order.
  int32_t Values[14];
};
// Read at namespace scope, so the values are taken before any test body runs. Later tests write
// VnPreserveFramebufferContent and VnUpdateCycle, so reading the globals inside the test would see
// changed values.
const Defaults kAtStart = {{VnLazyLoadBitmaps, VnLazyLoadBitmapsIfAnimatedOnly, VnDiscardBitmaps,
                            VnDiscardBitmapsIfAnimatedOnly, VnDiscardBitmapsIfNotUsedInCurrentUpdate,
                            VnDiscardBitmapsIfNotUsedInRecentUpdates, VnFullOffScreenBufferUpdate,
                            VnPreserveFramebufferContent, VnFullScreenUpdate, VnMaxSurfaceCacheSize,
                            VnMaxGlyphSurfaceWidth, VnMaxGlyphSurfaceHeight, VnMaxNoOfGlyphs,
                            VnMaxIssueTasks}};
// Each VnEndUpdate and each forced end of an update adds one to this counter, so only the value
// taken here is the start-up value.
const int32_t kUpdateCycleAtStart = VnUpdateCycle;
// Keeps only whether the pointer was null, which is the one thing the InitialValues test checks.
const bool kNoTaskTracingAtStart = VnPrintGfxTasks == nullptr;

// Builds the detail-free report form. For example, code 150 gives "VNTR ERROR: code: 150\r\n". A
// viewport report continues with ", info1:" after the number, so it never matches this line.
std::string ErrorLine(int code) {
  return "VNTR ERROR: code: " + std::to_string(code) + "\r\n";
}

// The console holds exactly one error report, of the code, without details.
bool OnlyError(const std::string& aConsole, int aCode) {
  // Position 0 requires the report to start the console. Searching again from index 1 skips that
  // first match, so any second report fails the check. Callers whose console begins with an
  // adaptation message pass the substring that starts at the report.
  return aConsole.find(ErrorLine(aCode)) == 0 && aConsole.find("VNTR ERROR", 1) == std::string::npos;
}

// The console holds exactly one error report of a viewport operation: its
// code, the viewport as info1, 0 as info2.
bool OnlyViewportError(const std::string& aConsole, int aCode, const void* aViewport) {
  // A second report anywhere fails. The first one must sit at index 0, as checked below.
  if (aConsole.find("VNTR ERROR", 1) != std::string::npos) return false;
  char line[96];
  // Builds the fixed prefix up to the viewport address. The code is an int, so the result stays
  // well inside 96 bytes.
  std::snprintf(line, sizeof line, "VNTR ERROR: code: %d, info1: ", aCode);
  std::size_t at = aConsole.find(line);
  if (at != 0) return false;
  // info2 has to be the literal 0 that ends the report.
  std::size_t end = aConsole.find(", info2: 0\r\n", at);
  if (end == std::string::npos) return false;
  // Takes the text between the prefix and ", info2". Its length is the distance from the report
  // start to the suffix, minus the prefix length.
  std::string address = aConsole.substr(at + std::strlen(line), end - at - std::strlen(line));
  // The address as the runtime prints it: hexadecimal, with or without 0x.
  unsigned long long value = std::strtoull(address.c_str(), nullptr, 16);
  // Text that strtoull cannot convert yields 0, and 0 equals only a null viewport.
  return value == reinterpret_cast<uintptr_t>(aViewport);
}

}  // namespace

// Compares the snapshot taken at start-up, not the globals' present values, so the test order does
// not matter.
TEST(GfxApiConfiguration, InitialValues) {
  const int32_t expected[14] = {1, 0, 1, 0, 0, 0, 0, 1, 0, 0x800000, 512, 512, 0, 100};
  const char* names[14] = {"VnLazyLoadBitmaps",
                           "VnLazyLoadBitmapsIfAnimatedOnly",
                           "VnDiscardBitmaps",
                           "VnDiscardBitmapsIfAnimatedOnly",
                           "VnDiscardBitmapsIfNotUsedInCurrentUpdate",
                           "VnDiscardBitmapsIfNotUsedInRecentUpdates",
                           "VnFullOffScreenBufferUpdate",
                           "VnPreserveFramebufferContent",
                           "VnFullScreenUpdate",
                           "VnMaxSurfaceCacheSize",
                           "VnMaxGlyphSurfaceWidth",
                           "VnMaxGlyphSurfaceHeight",
                           "VnMaxNoOfGlyphs",
                           "VnMaxIssueTasks"};
  // The name goes into the failure message so a mismatch tells which global differs.
  for (int i = 0; i < 14; i++) EXPECT_EQ(kAtStart.Values[i], expected[i]) << names[i];
  EXPECT_EQ(kUpdateCycleAtStart, 0);
  EXPECT_TRUE(kNoTaskTracingAtStart);
}

// Pins the record's byte layout, which the information test reads as raw bytes.
TEST(GfxApiRecords, InformationLayout) {
  // 48 is 36, where ColorFormatInfo starts, plus the 12 driver bytes that the information test
  // reads.
  EXPECT_EQ(sizeof(VnGraphicsEngineInfo), 48u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, Gradients), 4u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, Compression), 11u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, Reserved1), 12u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, NativeBitmapResources), 20u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, Reserved2), 24u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, NativeColorFormat), 28u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, ScreenColorFormat), 32u);
  EXPECT_EQ(offsetof(VnGraphicsEngineInfo, ColorFormatInfo), 36u);
}

TEST(GfxApiRecords, ViewportFieldsInOrder) {
  const size_t offsets[] = {offsetof(VnViewport, Width),       offsetof(VnViewport, Height),
                            offsetof(VnViewport, Bitmap),      offsetof(VnViewport, Frame),
                            offsetof(VnViewport, SurfaceSlot), offsetof(VnViewport, Surface),
                            offsetof(VnViewport, UpdateRect),  offsetof(VnViewport, Updating),
                            offsetof(VnViewport, UpdateProc),  offsetof(VnViewport, Display1),
                            offsetof(VnViewport, Display2),    offsetof(VnViewport, Display3),
                            offsetof(VnViewport, DisplayViewport)};
  // Only the relative order is checked here, pair by pair starting at the second field, with the
  // index naming the failing pair.
  for (size_t i = 1; i < sizeof(offsets) / sizeof(offsets[0]); i++) EXPECT_LT(offsets[i - 1], offsets[i]) << i;
  // Bitmap follows directly after the two int32 fields Width and Height, at 8 bytes. Frame and
  // SurfaceSlot then follow with no padding.
  EXPECT_EQ(offsetof(VnViewport, Bitmap), 2 * sizeof(int32_t));
  EXPECT_EQ(offsetof(VnViewport, Frame), offsetof(VnViewport, Bitmap) + sizeof(VnBitmap));
  EXPECT_EQ(offsetof(VnViewport, SurfaceSlot), offsetof(VnViewport, Frame) + sizeof(VnBitmapFrame));
}

/*******************************************************************************
 * Start-up and shut-down
 ******************************************************************************/

namespace {

// Module doubles that log their calls; the step named in gFailing fails.
std::vector<std::string> gCalls;
std::string gFailing;
// Records the argument received by the gfx, bidi and attrtext starts, in that order of slots.
uintptr_t gArgSeen[3];

// Logs the name before deciding, so a failing step still appears in the call list. For example,
// the "gfx" case expects just "gfx".
int32_t Step(const char* aName) {
  gCalls.push_back(aName);
  return gFailing == aName ? 0 : 1;
}
int32_t InitGfxDouble(void* aArg) {
  gArgSeen[0] = reinterpret_cast<uintptr_t>(aArg);
  return Step("gfx");
}
int32_t InitCoreDouble() { return Step("core"); }
void DoneCoreDouble() { gCalls.push_back("done core"); }
int32_t InitBitmapsDouble() { return Step("bitmaps"); }
void DoneBitmapsDouble() { gCalls.push_back("done bitmaps"); }
int32_t InitFontsDouble() { return Step("fonts"); }
void DoneFontsDouble() { gCalls.push_back("done fonts"); }
// The bidi start receives the caller's argument as an integer. The gfx start receives it as a
// pointer.
int32_t InitBidiDouble(uintptr_t aArg) {
  gArgSeen[1] = aArg;
  return Step("bidi");
}
int32_t InitAttrTextDouble(uintptr_t aArg) {
  gArgSeen[2] = aArg;
  return Step("attrtext");
}
int32_t InitTasksDouble() { return Step("tasks"); }

// A positional aggregate, so the entries must follow the field order of VnGfxModules: each start
// followed by its close, where one exists.
const VnGfxModules kDoubles = {InitGfxDouble,     InitCoreDouble, DoneCoreDouble,    InitBitmapsDouble,
                               DoneBitmapsDouble, InitFontsDouble, DoneFontsDouble, InitBidiDouble,
                               InitAttrTextDouble, InitTasksDouble};

// Puts the separator only between entries. For example, {"gfx","core"} joins to "gfx, core".
std::string Join(const std::vector<std::string>& aCalls) {
  std::string out;
  for (const auto& call : aCalls) out += (out.empty() ? "" : ", ") + call;
  return out;
}

}  // namespace

TEST(GfxApiStart, ModulesStartInOrderAndFailuresCloseWhatStarted) {
  struct Case {
    const char* Failing;
    int32_t Result;
    int Error;  // 0: none
    const char* Calls;
  };
  // The expected lists show closes in reverse start order, and only for core, bitmaps and fonts. A
  // failure in bidi, attrtext or tasks therefore closes fonts, bitmaps and core, while a gfx
  // failure closes nothing. Each failing step reports its own code.
  const Case cases[] = {
      {"", 1, 0, "gfx, core, bitmaps, fonts, bidi, attrtext, tasks"},
      {"gfx", 0, 101, "gfx"},
      {"core", 0, 105, "gfx, core"},
      {"bitmaps", 0, 106, "gfx, core, bitmaps, done core"},
      {"fonts", 0, 107, "gfx, core, bitmaps, fonts, done bitmaps, done core"},
      {"bidi", 0, 108, "gfx, core, bitmaps, fonts, bidi, done fonts, done bitmaps, done core"},
      {"attrtext", 0, 109,
       "gfx, core, bitmaps, fonts, bidi, attrtext, done fonts, done bitmaps, done core"},
      {"tasks", 0, 110,
       "gfx, core, bitmaps, fonts, bidi, attrtext, tasks, done fonts, done bitmaps, done core"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Failing);
    // Resets the log, the failing name, the argument slots and the console, so each case sees only
    // its own effects.
    gCalls.clear();
    gFailing = c.Failing;
    gArgSeen[0] = gArgSeen[1] = gArgSeen[2] = 0;
    vntest::ClearConsole();
    EXPECT_EQ(VnStartGfxModules(&kDoubles, 0x1234), c.Result);
    EXPECT_EQ(Join(gCalls), c.Calls);
    std::string console = vntest::TakeConsole();
    if (c.Error == 0) {
      EXPECT_EQ(console, "");
    } else {
      EXPECT_TRUE(OnlyError(console, c.Error)) << console;
    }
  }
  // The argument reaches every module start but the core's.
  gFailing.clear();
  // Runs with every step succeeding. Only the recorded arguments are checked, not the result.
  VnStartGfxModules(&kDoubles, 0x1234);
  EXPECT_EQ(gArgSeen[0], 0x1234u);
  EXPECT_EQ(gArgSeen[1], 0x1234u);
  EXPECT_EQ(gArgSeen[2], 0x1234u);
}

TEST(GfxApiStart, FailingFontReaderReportsAfterTheCloses) {
  // The font start fails: the closes come before the report, which is the
  // console's last output.
  std::vector<std::string> order;
  // The lambdas below must be captureless to convert to the module function-pointer fields, so
  // they reach the local vector through this static pointer.
  static std::vector<std::string>* log;
  log = &order;
  // Starts from the real module table, so gfx, core and bitmaps really start; only the three
  // entries below are replaced.
  VnGfxModules modules = VnGfxEngineModules;
  // Makes the font start fail, which triggers the closes of bitmaps and core.
  modules.InitFonts = [] { return int32_t{0}; };
  modules.DoneBitmaps = [] {
    // Captures the console at the moment of the close. An empty text after each "console: " proves
    // the error report was written later.
    log->push_back("bitmaps closed, console: " + vntest::Console());
  };
  modules.DoneCore = [] { log->push_back("core closed, console: " + vntest::Console()); };
  // The real modules allocate, so they need a heap before starting.
  vntest::InitHeap(8u << 20);
  vntest::ClearConsole();
  EXPECT_EQ(VnStartGfxModules(&modules, 0), 0);
  EXPECT_EQ(Join(order), "bitmaps closed, console: , core closed, console: ");
  EXPECT_TRUE(OnlyError(vntest::TakeConsole(), 107));
  // The core really started; stop it for the next tests.
  VnDoneGfxCore();
}

TEST(GfxApiStart, EngineStartsAndStopsWithItsOwnModules) {
  vntest::InitHeap(8u << 20);
  vntest::ClearConsole();
  const int32_t resources = VnResourcesMemory;
  // Set to 1 so the check below can see the display adaptation clear it to 0.
  VnPreserveFramebufferContent = 1;
  ASSERT_EQ(VnInitGraphicsEngine(0), 1);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // The display adaptation cleared it; the glyph-cache surface exists.
  EXPECT_EQ(VnPreserveFramebufferContent, 0);
  EXPECT_NE(VnGlyphCacheSurface, nullptr);
  VnDoneGraphicsEngine();
  EXPECT_EQ(VnGlyphCacheSurface, nullptr);
  // Shut-down returns the resources counter exactly to its value before start-up.
  EXPECT_EQ(VnResourcesMemory, resources);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // Restores 1, the start-up default recorded in InitialValues, for the tests that follow.
  VnPreserveFramebufferContent = 1;
}

/*******************************************************************************
 * Information and tracing
 ******************************************************************************/

TEST(GfxApiInfo, FilledOnceWithTheDriversFormats) {
  const VnGraphicsEngineInfo* info = VnGetGraphicsEngineInfo();
  ASSERT_NE(info, nullptr);
  // Version 0x000D0000 shifted right by 16 gives 0xD, that is 13, and its low byte is 0.
  EXPECT_EQ(info->Version, 0x000D0000u);
  EXPECT_EQ(info->Version >> 16, 13u);
  EXPECT_EQ(info->Version & 0xFF, 0u);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(info);
  // Bytes 4 to 11 span from Gradients to Compression, and each must be 1.
  for (int i = 4; i < 12; i++) EXPECT_EQ(bytes[i], 1) << "feature byte " << i;
  // The eight bytes of Reserved1, at offsets 12 to 19, stay zero.
  for (int i = 12; i < 20; i++) EXPECT_EQ(bytes[i], 0) << "byte " << i;
  for (int i = 20; i < 24; i++) EXPECT_EQ(bytes[i], 1) << "bitmap-resource byte " << i;
  EXPECT_EQ(info->Reserved2, 0u);
  // Variant 0x701: native RGBA8888, screen RGB565.
  EXPECT_EQ(VnPixelDriverVariant, 0x701u);
  EXPECT_EQ(info->NativeColorFormat, 1);
  EXPECT_EQ(info->ScreenColorFormat, 7);
  // The pixel driver's bytes: luminance unwritten, then the bit positions
  // and the premultiplication flag.
  const uint8_t driver[12] = {0, 16, 8, 0, 24, 11, 5, 0, 11, 5, 0, 1};
  // The 12 bytes run from offset 36 to 47, which ends the 48-byte record.
  for (int i = 0; i < 12; i++) EXPECT_EQ(info->ColorFormatInfo[i], driver[i]) << "byte " << 36 + i;

  // A second call returns the same record without filling it again.
  VnGraphicsEngineInfo* writable = const_cast<VnGraphicsEngineInfo*>(info);
  writable->NativeColorFormat = 99;
  writable->Blur = 7;
  EXPECT_EQ(VnGetGraphicsEngineInfo(), info);
  EXPECT_EQ(info->NativeColorFormat, 99);
  EXPECT_EQ(info->Blur, 7);
  // Puts the two fields back so later readers of the record see the driver's values.
  writable->NativeColorFormat = 1;
  writable->Blur = 1;
}

TEST(GfxApiInfo, FormatsOfEachDriverVariant) {
  struct Case {
    uint32_t Variant;
    int32_t Native, Screen;
  };
  // Per this table, 0x701 and 0x801 give native 1 with screens 7 and 8. The variants 1, 2, 6 and
  // 11 give a native format equal to the variant and screen 0. Every other listed variant gives 0
  // for both.
  const Case cases[] = {{0x701, 1, 7}, {0x801, 1, 8}, {1, 1, 0},     {2, 2, 0},
                        {6, 6, 0},     {11, 11, 0},   {0x601, 0, 0}, {7, 0, 0},
                        {12, 0, 0},    {0, 0, 0},     {0x702, 0, 0}};
  for (const Case& c : cases) {
    // Set to -1, a value no case expects, so an output the function never writes fails the check.
    int32_t native = -1, screen = -1;
    VnColorFormatsOfVariant(c.Variant, &native, &screen);
    EXPECT_EQ(native, c.Native) << std::hex << c.Variant;
    EXPECT_EQ(screen, c.Screen) << std::hex << c.Variant;
  }
}

TEST(GfxApiInfo, TaskTracingIsStoredAndRefused) {
  vntest::ClearConsole();
  // A captureless lambda converts to the procedure pointer type.
  VnPrintGfxTasksProc proc = [] {};
  // The pointer is stored even though the call reports code 190.
  VnEnableGfxTaskTracing(proc);
  EXPECT_EQ(VnPrintGfxTasks, proc);
  EXPECT_TRUE(OnlyError(vntest::TakeConsole(), 190));
  // Passing null clears the stored procedure; its console output is discarded below.
  VnEnableGfxTaskTracing(nullptr);
  EXPECT_EQ(VnPrintGfxTasks, nullptr);
  vntest::ClearConsole();
}

TEST(GfxApiPalette, StubsReturnZeroAndChangeNothing) {
  vntest::ClearConsole();
  const VnColor red{255, 0, 0, 255};
  // Covers the first, a middle, the last byte index and a negative one.
  for (int32_t index : {0, 1, 255, -1}) {
    VnColor c = VnIndexToColor(index);
    // The OR of the four channels is 0 only when every channel is 0.
    EXPECT_EQ(c.Red | c.Green | c.Blue | c.Alpha, 0);
    // Setting and freeing a user colour must not change what the index maps to afterwards.
    VnSetUserColor(index, red);
    VnFreeUserColor(index);
    c = VnIndexToColor(index);
    EXPECT_EQ(c.Red | c.Green | c.Blue | c.Alpha, 0);
  }
  EXPECT_EQ(VnColorToIndex(red), 0);
  EXPECT_EQ(VnAllocUserColor(red), 0);
  EXPECT_EQ(VnFindUserColor(red), 0);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

/*******************************************************************************
 * Viewports
 ******************************************************************************/

namespace {

// Small frame buffers: the adaptation needs the application height equal to
// the extent's and the width not above it.
constexpr int kW = 16;
constexpr int kH = 8;
// Two RGB565 frame buffers. A new viewport shows buffer 0 and draws into buffer 1, and each
// completed update swaps them.
uint16_t gFb[2][kW * kH];

struct UpdateCall {
  VnViewport* Viewport;
  GfxViewport* Display;
  void* Handles[3];
  VnRect Rect;
};
std::vector<UpdateCall> gUpdates;

// Stores the arguments of each call, with the last four forming the rectangle's corners.
int32_t RecordUpdate(VnViewport* aViewport, GfxViewport* aDisplay, void* a1, void* a2, void* a3,
                     int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  gUpdates.push_back(UpdateCall{aViewport, aDisplay, {a1, a2, a3}, VnRect{aX1, aY1, aX2, aY2}});
  return 12345;
}

class GfxViewports : public vngfxtest::GfxCore {
 protected:
  void SetUp() override {
    // base_ is taken after the core fixture's set-up, so each test compares memory use against the
    // state before its own viewports.
    vngfxtest::GfxCore::SetUp();
    gUpdates.clear();
    // Zeroed buffers make every pixel not drawn by the test read 0.
    std::memset(gFb, 0, sizeof gFb);
    base_ = VnResourcesMemory;
  }
  VnViewport* Open(VnUpdateProc aProc = RecordUpdate) {
    // The size equals the extent, kW by kH, which meets the adaptation's rules. Display3 is null,
    // so an update procedure receives null as its third handle.
    return VnInitViewport(VnPoint{kW, kH}, VnRect{0, 0, kW, kH}, 0, 255, gFb[0], gFb[1], nullptr,
                          aProc);
  }
  // The value of a frame-buffer pixel.
  static uint16_t Pixel(int aBuffer, int aX, int aY) { return gFb[aBuffer][aY * kW + aX]; }
  int32_t base_ = 0;
};

// A solid RGB565 red fill of the surface's area, recorded as the drawing
// operations do.
void FillRed(VnSurface* aSurface, int32_t aX1, int32_t aY1, int32_t aX2, int32_t aY2) {
  // Opaque pure red packs to 0xF800 in RGB565, the value the tests read back.
  vngfxtest::Fill(aSurface, aX1, aY1, aX2, aY2, VnPackColor(255, 0, 0, 255));
}

}  // namespace

TEST_F(GfxViewports, EmptySizeOrExtentIsRefused) {
  struct Case {
    VnPoint Size;
    VnRect Extent;
  };
  // In order: zero extent width, x1 equal to x2, zero extent height, reversed x, zero application
  // width, negative application height, and reversed y. Each one is refused with code 149.
  const Case cases[] = {{{kW, kH}, {0, 0, 0, kH}}, {{kW, kH}, {5, 0, 5, kH}}, {{kW, kH}, {0, 0, kW, 0}},
                        {{kW, kH}, {4, 0, 3, kH}}, {{0, kH}, {0, 0, kW, kH}}, {{kW, -1}, {0, 0, kW, kH}},
                        {{kW, kH}, {0, 3, kW, -5}}};
  for (const Case& c : cases) {
    vntest::ClearConsole();
    EXPECT_EQ(VnInitViewport(c.Size, c.Extent, 0, 255, gFb[0], gFb[1], nullptr, nullptr), nullptr);
    EXPECT_TRUE(OnlyError(vntest::TakeConsole(), 149));
  }
  // Refused viewports leave no allocation behind.
  EXPECT_EQ(VnResourcesMemory, base_);
}

TEST_F(GfxViewports, RefusalOfTheDisplayAdaptationAndLackOfMemory) {
  // An application wider than the extent: the adaptation's message, then 150.
  EXPECT_EQ(VnInitViewport(VnPoint{kW + 1, kH}, VnRect{0, 0, kW, kH}, 0, 255, gFb[0], gFb[1], nullptr,
                           nullptr),
            nullptr);
  std::string console = vntest::TakeConsole();
  EXPECT_EQ(console.find("[ERROR in ../../../PlatformPackage/RGB565/vnextgfx:189] "), 0u) << console;
  // The code 150 report comes after the adaptation's message, so it is checked from its own start.
  std::size_t at = console.find("VNTR ERROR");
  ASSERT_NE(at, std::string::npos) << console;
  EXPECT_TRUE(OnlyError(console.substr(at), 150)) << console;
  EXPECT_EQ(VnResourcesMemory, base_);
  // No buffer address.
  EXPECT_EQ(VnInitViewport(VnPoint{kW, kH}, VnRect{0, 0, kW, kH}, 0, 255, nullptr, gFb[1], nullptr,
                           nullptr),
            nullptr);
  console = vntest::TakeConsole();
  EXPECT_NE(console.find("Invalid framebuffer address!"), std::string::npos);
  // Searched anywhere, because the buffer-address message comes first.
  EXPECT_NE(console.find(ErrorLine(150)), std::string::npos);
  {
    // Allocation fails only inside this block, where opening reports code 26.
    vngfxtest::HeapExhaustion exhausted;
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(OnlyError(vntest::TakeConsole(), 26));
  }
  EXPECT_EQ(VnResourcesMemory, base_);
}

TEST_F(GfxViewports, NewViewportIsIdleWithItsBitmapOverTheSurface) {
  int handle3 = 0;
  VnViewport* v = VnInitViewport(VnPoint{kW, kH}, VnRect{0, 0, kW, kH}, 7, 1000, gFb[0], gFb[1],
                                 &handle3, RecordUpdate);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // Opening allocates exactly one viewport, one display viewport and two surface records.
  EXPECT_EQ(VnResourcesMemory - base_,
            static_cast<int32_t>(sizeof(VnViewport) + sizeof(GfxViewport) + 2 * sizeof(GfxSurface)));
  EXPECT_EQ(v->Width, kW);
  EXPECT_EQ(v->Height, kH);
  const VnBitmap& b = v->Bitmap;
  // While idle, the frame size and the surface size are 0. VnBeginUpdate sets them to the
  // viewport's size.
  EXPECT_EQ(b.Format, VnSurfaceFormatFrameBuffer);
  EXPECT_EQ(b.FrameSize.X, 0);
  EXPECT_EQ(b.FrameSize.Y, 0);
  EXPECT_EQ(b.FrameDelay, 0);
  EXPECT_EQ(b.NoOfFrames, 1);
  EXPECT_EQ(b.NoOfVirtFrames, 1);
  EXPECT_EQ(b.MappingTable, nullptr);
  EXPECT_EQ(b.Resource, nullptr);
  // These pointers point into the viewport record itself: the bitmap's frame list, surface list
  // and slot all lead to its embedded Surface.
  EXPECT_EQ(b.Frames, &v->Frame);
  EXPECT_EQ(b.NoOfSurfaces, 1);
  EXPECT_EQ(b.Surfaces, &v->SurfaceSlot);
  EXPECT_EQ(v->SurfaceSlot, &v->Surface);
  EXPECT_EQ(v->Frame.Surface, &v->Surface);
  EXPECT_EQ(v->Frame.OriginX, 0);
  EXPECT_EQ(v->Frame.OriginY, 0);
  EXPECT_TRUE(VnIsRectEmpty(v->Frame.OpaqueRect));
  const VnSurface& s = v->Surface;
  EXPECT_EQ(s.Format, VnSurfaceFormatFrameBuffer);
  EXPECT_EQ(s.UseCount, 1);
  EXPECT_EQ(s.RefCount, 1);
  EXPECT_EQ(s.Width, 0);
  EXPECT_EQ(s.Height, 0);
  EXPECT_EQ(s.Handle, nullptr);
  EXPECT_EQ(s.Issue, nullptr);
  // Not a member of the surface cache.
  for (VnSurface* c = VnSurfaceCacheHead; c; c = c->Older) EXPECT_NE(c, &v->Surface);
  EXPECT_EQ(v->UpdateRect.X1 | v->UpdateRect.Y1 | v->UpdateRect.X2 | v->UpdateRect.Y2, 0);
  EXPECT_EQ(v->Updating, 0);
  EXPECT_EQ(v->UpdateProc, RecordUpdate);
  EXPECT_EQ(v->Display1, gFb[0]);
  EXPECT_EQ(v->Display2, gFb[1]);
  EXPECT_EQ(v->Display3, &handle3);
  ASSERT_NE(v->DisplayViewport, nullptr);
  // Buffer 0 is shown first and buffer 1 is drawn into first.
  EXPECT_EQ(v->DisplayViewport->Front->Pixel, gFb[0]);
  EXPECT_EQ(v->DisplayViewport->Back->Pixel, gFb[1]);
  VnDoneViewport(v);
  EXPECT_EQ(VnResourcesMemory, base_);
  // A null viewport is accepted without a report.
  VnDoneViewport(nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(GfxViewports, FullUpdateDrawsTheBackBufferAndSwaps) {
  VnViewport* v = Open();
  ASSERT_NE(v, nullptr);
  GfxViewport* display = v->DisplayViewport;
  GfxSurface* back = display->Back;
  const int32_t cycle = VnUpdateCycle;

  // Begins a full update: the viewport's own bitmap is returned, sized to kW by kH, with its
  // surface handle set to the back buffer.
  VnBitmap* b = VnBeginUpdate(v);
  ASSERT_EQ(b, &v->Bitmap);
  EXPECT_EQ(b->FrameSize.X, kW);
  EXPECT_EQ(b->FrameSize.Y, kH);
  EXPECT_EQ(v->Surface.Width, kW);
  EXPECT_EQ(v->Surface.Height, kH);
  EXPECT_EQ(v->Surface.Handle, back);
  EXPECT_EQ(v->Updating, 1);
  EXPECT_EQ(v->UpdateRect.X2, kW);
  EXPECT_EQ(v->UpdateRect.Y2, kH);

  // A second begin is refused; the first update stays in progress.
  EXPECT_EQ(VnBeginUpdate(v), nullptr);
  EXPECT_TRUE(OnlyViewportError(vntest::TakeConsole(), 151, v));
  EXPECT_EQ(VnBeginUpdateArea(v, VnRect{0, 0, 4, 4}), nullptr);
  EXPECT_TRUE(OnlyViewportError(vntest::TakeConsole(), 152, v));
  EXPECT_EQ(v->Updating, 1);
  EXPECT_EQ(v->Surface.Handle, back);

  FillRed(&v->Surface, 2, 1, 6, 3);
  // Drawing is only recorded until the update ends, so the back buffer is still 0.
  EXPECT_EQ(Pixel(1, 2, 1), 0);  // recorded, not yet drawn
  // The area's X2 of 100 is clipped to the viewport, giving the X2 of kW that the procedure sees.
  VnEndUpdate(v, VnRect{1, 1, 100, 3});
  // Drawn before the swap; the drawn buffer is now shown.
  EXPECT_EQ(Pixel(1, 2, 1), 0xF800);
  EXPECT_EQ(Pixel(1, 5, 2), 0xF800);
  EXPECT_EQ(Pixel(1, 6, 2), 0);
  // The buffer that was shown stays untouched.
  EXPECT_EQ(Pixel(0, 2, 1), 0);
  // The swap makes the old back buffer the front.
  EXPECT_EQ(display->Front, back);
  EXPECT_EQ(display->Front->Pixel, gFb[1]);
  // The procedure sees the shown area, clipped to the update.
  ASSERT_EQ(gUpdates.size(), 1u);
  EXPECT_EQ(gUpdates[0].Viewport, v);
  EXPECT_EQ(gUpdates[0].Display, display);
  EXPECT_EQ(gUpdates[0].Handles[0], gFb[0]);
  EXPECT_EQ(gUpdates[0].Handles[1], gFb[1]);
  EXPECT_EQ(gUpdates[0].Handles[2], nullptr);
  EXPECT_EQ(gUpdates[0].Rect.X1, 1);
  EXPECT_EQ(gUpdates[0].Rect.Y1, 1);
  EXPECT_EQ(gUpdates[0].Rect.X2, kW);
  EXPECT_EQ(gUpdates[0].Rect.Y2, 3);
  EXPECT_EQ(VnUpdateCycle, cycle + 1);
  // Idle again.
  EXPECT_EQ(v->Updating, 0);
  EXPECT_EQ(b->FrameSize.X | b->FrameSize.Y, 0);
  EXPECT_EQ(v->Surface.Width | v->Surface.Height, 0);
  EXPECT_EQ(v->Surface.Handle, nullptr);
  EXPECT_EQ(v->UpdateRect.X1 | v->UpdateRect.Y1 | v->UpdateRect.X2 | v->UpdateRect.Y2, 0);
  EXPECT_EQ(v->Surface.UseCount, 1);
  EXPECT_EQ(v->Surface.RefCount, 1);

  // The next update draws into the other buffer.
  ASSERT_EQ(VnBeginUpdate(v), b);
  EXPECT_EQ(static_cast<GfxSurface*>(v->Surface.Handle)->Pixel, gFb[0]);
  FillRed(&v->Surface, 0, 0, 1, 1);
  VnEndUpdate(v, VnRect{0, 0, kW, kH});
  EXPECT_EQ(Pixel(0, 0, 0), 0xF800);
  EXPECT_EQ(display->Front->Pixel, gFb[0]);
  EXPECT_EQ(VnUpdateCycle, cycle + 2);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnDoneViewport(v);
}

TEST_F(GfxViewports, EndWithAnAreaOutsideTheUpdateShowsNothing) {
  VnViewport* v = Open();
  ASSERT_NE(v, nullptr);
  GfxViewport* display = v->DisplayViewport;
  GfxSurface* front = display->Front;
  const int32_t cycle = VnUpdateCycle;
  ASSERT_NE(VnBeginUpdate(v), nullptr);
  FillRed(&v->Surface, 0, 0, 2, 2);
  // This area starts at x = kW, so clipping it to the viewport leaves nothing.
  VnEndUpdate(v, VnRect{kW, 0, kW + 5, kH});
  // The drawing was still executed, the procedure called with an empty
  // rectangle and the update counted, but the buffers stay.
  EXPECT_EQ(Pixel(1, 1, 1), 0xF800);
  ASSERT_EQ(gUpdates.size(), 1u);
  EXPECT_TRUE(VnIsRectEmpty(gUpdates[0].Rect));
  EXPECT_EQ(VnUpdateCycle, cycle + 1);
  EXPECT_EQ(display->Front, front);
  EXPECT_EQ(v->Updating, 0);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnDoneViewport(v);
}

TEST_F(GfxViewports, EndWithoutAnUpdateIsReported) {
  VnViewport* v = Open();
  ASSERT_NE(v, nullptr);
  const int32_t cycle = VnUpdateCycle;
  VnEndUpdate(v, VnRect{0, 0, kW, kH});
  EXPECT_TRUE(OnlyViewportError(vntest::TakeConsole(), 153, v));
  // A null viewport is reported the same way, with an info1 that reads as 0.
  VnEndUpdate(nullptr, VnRect{0, 0, kW, kH});
  EXPECT_TRUE(OnlyViewportError(vntest::TakeConsole(), 153, nullptr));
  EXPECT_EQ(VnBeginUpdate(nullptr), nullptr);
  EXPECT_TRUE(OnlyViewportError(vntest::TakeConsole(), 151, nullptr));
  EXPECT_EQ(VnBeginUpdateArea(nullptr, VnRect{0, 0, 1, 1}), nullptr);
  EXPECT_TRUE(OnlyViewportError(vntest::TakeConsole(), 152, nullptr));
  // None of these refused calls reaches the procedure or counts a cycle.
  EXPECT_TRUE(gUpdates.empty());
  EXPECT_EQ(VnUpdateCycle, cycle);
  VnDoneViewport(v);
}

TEST_F(GfxViewports, PartialUpdatesAreRefusedByTheDoubleBufferedDisplay) {
  VnViewport* v = Open();
  ASSERT_NE(v, nullptr);
  // Wholly outside (or empty): null without a word.
  const VnRect outside[] = {{kW, 0, kW + 4, 4}, {-5, 0, 0, kH}, {0, kH, kW, kH + 1}, {3, 3, 3, 5}};
  for (const VnRect& area : outside) {
    EXPECT_EQ(VnBeginUpdateArea(v, area), nullptr);
    EXPECT_EQ(vntest::TakeConsole(), "");
  }
  // Any area that meets the viewport: the adaptation's message, then 155.
  const VnRect inside[] = {{0, 0, kW, kH}, {2, 2, 3, 3}, {-10, -10, 1, 1}};
  for (const VnRect& area : inside) {
    EXPECT_EQ(VnBeginUpdateArea(v, area), nullptr);
    std::string console = vntest::TakeConsole();
    EXPECT_EQ(console.find("[ERROR in ../../../PlatformPackage/RGB565/vnextgfx:436] "
                           "Partial screen update cannot be combined with double buffering!\r\n"),
              0u)
        << console;
    std::size_t at = console.find("VNTR ERROR");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(OnlyViewportError(console.substr(at), 155, v)) << console;
    EXPECT_EQ(v->Updating, 0);
  }
  // The viewport stayed idle: a full update begins.
  EXPECT_NE(VnBeginUpdate(v), nullptr);
  // Ends the full update with an empty area, so nothing is shown.
  VnEndUpdate(v, VnRect{0, 0, 0, 0});
  VnDoneViewport(v);
}

TEST_F(GfxViewports, ReleaseAndReconfigurationEndTheUpdateWithoutShowingIt) {
  VnViewport* v = Open();
  ASSERT_NE(v, nullptr);
  GfxViewport* display = v->DisplayViewport;
  GfxSurface* front = display->Front;
  const int32_t cycle = VnUpdateCycle;

  // Reconfiguration: idle -> nothing; updating -> ended with the empty area.
  EXPECT_EQ(VnConfigViewport(v, VnPoint{1, 2}), 0);
  EXPECT_EQ(VnUpdateCycle, cycle);
  EXPECT_EQ(VnConfigViewport(nullptr, VnPoint{0, 0}), 0);
  ASSERT_NE(VnBeginUpdate(v), nullptr);
  FillRed(&v->Surface, 0, 0, 1, 1);
  // Reconfiguring during an update ends it: the recorded fill is drawn and the procedure gets an
  // empty rectangle, but the buffers do not swap.
  EXPECT_EQ(VnConfigViewport(v, VnPoint{0, 0}), 0);
  EXPECT_EQ(v->Updating, 0);
  EXPECT_EQ(display->Front, front);
  EXPECT_EQ(Pixel(1, 0, 0), 0xF800);
  ASSERT_EQ(gUpdates.size(), 1u);
  EXPECT_TRUE(VnIsRectEmpty(gUpdates[0].Rect));
  EXPECT_EQ(VnUpdateCycle, cycle + 1);

  // Release during an update.
  ASSERT_NE(VnBeginUpdate(v), nullptr);
  FillRed(&v->Surface, 3, 3, 4, 4);
  // Measured after the update began, so the difference below counts only what the release frees.
  const int32_t before = VnResourcesMemory;
  VnDoneViewport(v);
  EXPECT_EQ(Pixel(1, 3, 3), 0xF800);
  EXPECT_EQ(gUpdates.size(), 2u);
  EXPECT_TRUE(VnIsRectEmpty(gUpdates[1].Rect));
  EXPECT_EQ(VnUpdateCycle, cycle + 2);
  // The records are released (the issue buffer stays with the core).
  EXPECT_EQ(before - VnResourcesMemory,
            static_cast<int32_t>(sizeof(VnViewport) + sizeof(GfxViewport) + 2 * sizeof(GfxSurface)));
  EXPECT_EQ(vntest::TakeConsole(), "");
}

TEST_F(GfxViewports, UpdateWithoutProcedure) {
  // Opens the viewport with no update procedure.
  VnViewport* v = Open(nullptr);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(VnBeginUpdate(v), nullptr);
  VnEndUpdate(v, VnRect{0, 0, kW, kH});
  // Without a procedure, the swap still happens.
  EXPECT_EQ(v->DisplayViewport->Front->Pixel, gFb[1]);
  EXPECT_EQ(vntest::TakeConsole(), "");
  VnDoneViewport(v);
}

/*******************************************************************************
 * Stack check
 ******************************************************************************/

TEST_F(GfxViewports, OperationsCheckTheStackExceptInformationTracingAndPalette) {
  VnViewport* v = Open();
  ASSERT_NE(v, nullptr);
  // A static array is used as the stack area, so the real stack lies outside the registered range
  // and the checked operations detect that.
  static char elsewhere[16];
  struct Range {
    // Registers the area on construction and clears it on destruction, so the check is active only
    // inside the scope of a Range.
    Range() { VnSetStackAddressArea(&elsewhere[0], &elsewhere[3]); }
    ~Range() { VnSetStackAddressArea(nullptr, nullptr); }
  };
  struct Op {
    const char* Name;
    std::function<void()> Call;
  };
  // Each call gets empty or null arguments. Even VnDoneViewport(nullptr), otherwise silent, must
  // panic, so the check comes before any argument handling.
  const Op checked[] = {
      {"VnInitGraphicsEngine", [] { VnInitGraphicsEngine(0); }},
      {"VnDoneGraphicsEngine", [] { VnDoneGraphicsEngine(); }},
      {"VnInitViewport", [] { VnInitViewport(VnPoint{0, 0}, VnRect{0, 0, 0, 0}, 0, 0, nullptr, nullptr, nullptr, nullptr); }},
      {"VnDoneViewport", [] { VnDoneViewport(nullptr); }},
      {"VnConfigViewport", [] { VnConfigViewport(nullptr, VnPoint{0, 0}); }},
      {"VnBeginUpdate", [] { VnBeginUpdate(nullptr); }},
      {"VnBeginUpdateArea", [] { VnBeginUpdateArea(nullptr, VnRect{0, 0, 0, 0}); }},
      {"VnEndUpdate", [] { VnEndUpdate(nullptr, VnRect{0, 0, 0, 0}); }},
  };
  for (const Op& op : checked) {
    vntest::ClearConsole();
    bool panicked;
    {
      Range range;
      panicked = vntest::Panics(op.Call);
    }
    EXPECT_TRUE(panicked) << op.Name;
    // Each panic leaves the code 395 report at the start of the console.
    EXPECT_EQ(vntest::TakeConsole().find(ErrorLine(395)), 0u) << op.Name;
  }
  vntest::ClearConsole();
  {
    Range range;
    // None of these calls checks the stack. Of them, only VnEnableGfxTaskTracing writes a report,
    // even when given null.
    EXPECT_FALSE(vntest::Panics([] {
      VnGetGraphicsEngineInfo();
      VnIndexToColor(0);
      VnColorToIndex(VnColor{0, 0, 0, 0});
      VnAllocUserColor(VnColor{0, 0, 0, 0});
      VnFreeUserColor(0);
      VnSetUserColor(0, VnColor{0, 0, 0, 0});
      VnFindUserColor(VnColor{0, 0, 0, 0});
      VnEnableGfxTaskTracing(nullptr);
    }));
  }
  // That tracing report with code 190 is the single report on the console.
  EXPECT_TRUE(OnlyError(vntest::TakeConsole(), 190));
  VnDoneViewport(v);
}
