// The display adaptation: viewports, double-buffered updates, native
// surfaces and their locks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "gfxdisplay.h"
#include "support/vntest.h"
#include "vnemul.h"

namespace {
// Counts calls to the wait double below; SetUp resets it so each test starts from zero.
int gWaits = 0;
// Holds the address passed to each commit, in call order.
std::vector<void*> gCommits;
}  // namespace

// Board layer double: records the waits and commits of the display.
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) { gWaits++; }
// Both doubles are weak, so a strong definition of the same symbol linked into the test replaces
// them.
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { gCommits.push_back(aAddress); }

// Exact sizes are checked only where pointers are 32 bits; field order and the place of Back hold
// on every build.
TEST(DisplayRecords, FiguresOfTheBoard) {
#if UINTPTR_MAX == 0xFFFFFFFF
  EXPECT_EQ(sizeof(GfxSurface), 40u);
  EXPECT_EQ(sizeof(GfxViewport), 8u);
#endif
  // The documented field order.
  const size_t offsets[] = {offsetof(GfxSurface, Width),         offsetof(GfxSurface, Height),
                            offsetof(GfxSurface, Flags),         offsetof(GfxSurface, BytesPerPixel),
                            offsetof(GfxSurface, Format),        offsetof(GfxSurface, MemorySize),
                            offsetof(GfxSurface, Memory),        offsetof(GfxSurface, Pixel),
                            offsetof(GfxSurface, FrameBufferHeight), offsetof(GfxSurface, FrameBuffer)};
  // Each offset must be larger than the one before, so the ten fields sit in the listed order.
  for (size_t i = 1; i < sizeof(offsets) / sizeof(offsets[0]); i++) EXPECT_LT(offsets[i - 1], offsets[i]);
  // Back starts one pointer in, directly after the first field.
  EXPECT_EQ(offsetof(GfxViewport, Back), sizeof(GfxSurface*));
}

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    vntest::InitHeap();
    vntest::ClearConsole();
    gWaits = 0;
    gCommits.clear();
  }
};

namespace {
const char kPrefix[] = "[ERROR in ../../../PlatformPackage/RGB565/vnextgfx:";
// Builds the exact console text: the prefix, a line number, "] ", the message and CRLF.
std::string Msg(int line, const char* text) { return kPrefix + std::to_string(line) + "] " + text + "\r\n"; }
}  // namespace

TEST_F(Display, InitGfxClearsFramebufferPreservation) {
  VnPreserveFramebufferContent = 1;
  EXPECT_EQ(GfxInitGfx(nullptr), 1);
  // GfxInitGfx returns 1 and clears the preservation flag even when it was set.
  EXPECT_EQ(VnPreserveFramebufferContent, 0);
}

TEST_F(Display, ViewportSizeRulesAndMessages) {
  static uint16_t fb[2][480 * 4];
  int32_t base = VnResourcesMemory;
  // The application width of 481 exceeds the 480-pixel extent, so the viewport is refused with the
  // size message.
  GfxViewport* v = GfxInitViewport(481, 272, 0, 0, 480, 272, 0, 255, fb[0], fb[1], nullptr);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(vntest::TakeConsole(),
            Msg(189, "Size of framebuffer device (display size) does not match with given application size!"));
  // A height of 271 against 272 is refused too, while the smaller width below is accepted.
  EXPECT_EQ(GfxInitViewport(480, 271, 0, 0, 480, 272, 0, 255, fb[0], fb[1], nullptr), nullptr);
  vntest::ClearConsole();
  EXPECT_EQ(GfxInitViewport(480, 272, 0, 0, 480, 272, 0, 255, nullptr, fb[1], nullptr), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), Msg(198, "Invalid framebuffer address!"));
  EXPECT_EQ(GfxInitViewport(480, 272, 0, 0, 480, 272, 0, 255, fb[0], nullptr, nullptr), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), Msg(207, "Invalid double-buffer address!"));
  // None of the refused calls leaves memory allocated.
  EXPECT_EQ(VnResourcesMemory, base);

  // A smaller application width is accepted; the descriptors take the extent's.
  v = GfxInitViewport(400, 272, 0, 0, 480, 272, 0, 255, fb[0], fb[1], nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
  // The descriptors take the extent's 480 x 272, not the application's 400, and are marked as not
  // owning their pixels.
  EXPECT_EQ(v->Front->Width, 480);
  EXPECT_EQ(v->Front->Height, 272);
  EXPECT_EQ(v->Front->Flags, GFX_SURFACE_NOT_OWNED);
  EXPECT_EQ(v->Front->BytesPerPixel, 2);
  EXPECT_EQ(v->Front->Format, -1);
  EXPECT_EQ(v->Front->Pixel, fb[0]);
  EXPECT_EQ(v->Back->Pixel, fb[1]);
  EXPECT_EQ(v->Back->FrameBufferHeight, 272);
  // Only the viewport and two descriptors are counted; the framebuffers stay with the caller.
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(GfxViewport) + 2 * sizeof(GfxSurface)));
  GfxDoneViewport(v);
  EXPECT_EQ(VnResourcesMemory, base);
}

TEST_F(Display, ViewportOutOfMemoryPrintsTheMessage) {
  vntest::InitHeap(256);
  static uint16_t fb[2][8];
  // A 256-byte heap cannot hold the viewport and both descriptors; the message is searched for
  // because more output may surround it.
  EXPECT_EQ(GfxInitViewport(4, 2, 0, 0, 4, 2, 0, 0, fb[0], fb[1], nullptr), nullptr);
  std::string out = vntest::TakeConsole();
  EXPECT_NE(out.find("Could not allocate memory!\r\n"), std::string::npos) << out;
}

TEST_F(Display, UpdatesAlternateTheBuffersAndEmptyOnesDoNotSwap) {
  static uint16_t fb[2][480 * 2];
  int32_t base = VnResourcesMemory;
  GfxViewport* v = GfxInitViewport(480, 2, 0, 0, 480, 2, 0, 0, fb[0], fb[1], nullptr);
  ASSERT_NE(v, nullptr);
  // Each begin waits once for the board, then hands out Back, which holds the second buffer.
  GfxSurface* first = GfxBeginUpdate(v);
  EXPECT_EQ(gWaits, 1);
  EXPECT_EQ(first->Pixel, fb[1]);
  GfxEndUpdate(v, 0, 0, 480, 0);  // zero height: no swap, no commit
  // A negative width also ends the update without a commit or swap.
  GfxEndUpdate(v, 0, 0, -1, 2);
  EXPECT_TRUE(gCommits.empty());
  EXPECT_EQ(v->Back, first);
  // A full-size end commits Back's pixels, then Front and Back swap, so the next begin returns the
  // first buffer.
  GfxEndUpdate(v, 0, 0, 480, 2);
  ASSERT_EQ(gCommits.size(), 1u);
  EXPECT_EQ(gCommits[0], fb[1]);
  GfxSurface* second = GfxBeginUpdate(v);
  EXPECT_EQ(second->Pixel, fb[0]);  // the buffer shown before the first swap
  second->Height = 1;               // an update may narrow it; the end restores it
  GfxEndUpdate(v, 0, 0, 480, 2);
  ASSERT_EQ(gCommits.size(), 2u);
  EXPECT_EQ(gCommits[1], fb[0]);
  // After the swap the narrowed surface is Front, and its height is back at 2.
  EXPECT_EQ(v->Front->Height, 2);
  EXPECT_EQ(GfxBeginUpdate(v)->Pixel, fb[1]);
  EXPECT_EQ(GfxBeginUpdateArea(v, 0, 0, 10, 10), nullptr);
  EXPECT_EQ(vntest::TakeConsole(), Msg(436, "Partial screen update cannot be combined with double buffering!"));
  // Three begins plus the refused area begin make 4 waits, so the area call waits before it
  // refuses.
  EXPECT_EQ(gWaits, 4);
  GfxDoneViewport(v);
  EXPECT_EQ(VnResourcesMemory, base);
}

TEST_F(Display, GfxSurfacesAndLocks) {
  int32_t base = VnResourcesMemory;
  // Format 1 is refused without allocating.
  EXPECT_EQ(GfxCreateSurface(1, 4, 4), nullptr);
  EXPECT_EQ(VnResourcesMemory, base);
  GfxSurface* s = GfxCreateSurface(0, 6, 5);
  ASSERT_NE(s, nullptr);
  // Format 0 uses 4 bytes a pixel: 6 x 5 x 4 = 120 bytes, counted on top of the descriptor.
  EXPECT_EQ(s->MemorySize, 120);
  EXPECT_EQ(s->Pixel, s->Memory);
  EXPECT_EQ(s->Flags, 0);
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(GfxSurface)) + 120);
  VnSurfaceMemory m;
  // Every byte is set first, so the checks of Pixel2, Pitch2X and Clut show that the lock writes
  // them.
  memset(&m, 0xAB, sizeof(m));
  EXPECT_EQ(GfxLockSurface(s, 2, 3, 1, 1, 0, 0, 1, 1, 0, 0, &m), 1u);
  // The lock at (2, 3) starts 4 * (2 + 3 * 6) = 80 bytes in, with a row pitch of 6 * 4 = 24.
  EXPECT_EQ(m.Pixel1, static_cast<uint8_t*>(s->Pixel) + 4 * (2 + 3 * 6));
  EXPECT_EQ(m.Pitch1X, 4);
  EXPECT_EQ(m.Pitch1Y, 24);
  EXPECT_EQ(m.Pixel2, nullptr);
  EXPECT_EQ(m.Pitch2X, 0);
  EXPECT_EQ(m.Clut, nullptr);
  GfxUnlockSurface(s, 1, 2, 3, 1, 1, 0x83);
  GfxDestroySurface(s);
  GfxSurface* f = GfxCreateSurface(-1, 3, 3);
  ASSERT_NE(f, nullptr);
  // Format -1 gives 2 bytes a pixel.
  EXPECT_EQ(f->BytesPerPixel, 2);
  GfxDestroySurface(f);
  EXPECT_EQ(VnResourcesMemory, base);

  // There are 8 x 3 words, so a row is 32 bytes.
  std::vector<uint32_t> words(8 * 3);
  VnSurfaceMemory wm{};
  wm.Pixel1 = words.data();
  wm.Pitch1X = 2;
  wm.Pitch1Y = 32;
  EXPECT_EQ(GfxCreateConstSurface(0, 8, 3, &wm), nullptr);  // x pitch 2
  wm.Pitch1X = 4;
  EXPECT_EQ(GfxCreateConstSurface(-1, 8, 3, &wm), nullptr);
  wm.Pitch1Y = 36;  // a pitch the descriptor cannot keep
  // Only a row pitch of 32, which is 8 * 4, is accepted here.
  EXPECT_EQ(GfxCreateConstSurface(0, 8, 3, &wm), nullptr);
  wm.Pitch1Y = 32;
  GfxSurface* c = GfxCreateConstSurface(0, 8, 3, &wm);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Flags, GFX_SURFACE_NOT_OWNED);
  EXPECT_EQ(c->Pixel, words.data());
  // A const surface costs only its descriptor; the pixels remain in the caller's vector.
  EXPECT_EQ(VnResourcesMemory - base, static_cast<int32_t>(sizeof(GfxSurface)));
  GfxDestroySurface(c);  // frees only the descriptor
  EXPECT_EQ(VnResourcesMemory, base);
  EXPECT_EQ(VnVerifyHeap(), 1);
}
